#pragma once

#include "models/acc_app_update_status.h"
#include "services/acc_app_update_check.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QBoxLayout;
class QLabel;
class QPushButton;

// The ticks of the update gate's countdown. The gate starts it at most once
// and stops it by destroying it; tests hand in their own to tick at will.
class AccCountdownTimer
{
public:
    virtual ~AccCountdownTimer() = default;
    virtual void start(int intervalMs, std::function<void()> onTick) = 0;
    virtual bool isActive() const = 0;
};

// The countdown's ticks from a QTimer.
std::unique_ptr<AccCountdownTimer> accQtCountdownTimer();

// Wraps the shell's screen and shows what the update check asks for:
// - nothing more while no update is available or the phase is "ok";
// - "grace" (and any phase other than "ok" and "forced"): a banner above the
//   screen with the countdown to the deadline, until the user closes it;
// - "forced": a card over the dimmed screen that offers only the download and
//   a new check. The screen stays visible but takes no input at all, neither
//   pointer nor keyboard (shortcuts included), and the focus moves to the card.
//
// While the grace countdown runs, the time left falls by 30 seconds every 30
// seconds; from 0 on, every tick asks for a new check (`onRecheck`).
class AccAppUpdateGate : public QWidget
{
    Q_OBJECT

public:
    static constexpr int tickSeconds = 30;

    // `child` becomes the gate's child; the download buttons hand the address
    // to `openUrl`. Without `timer` the gate counts with a QTimer.
    AccAppUpdateGate(QWidget *child, std::function<void()> onRecheck, AccAppUpdateCheck::UrlOpener openUrl,
                     const AccAppUpdateStatus &status = AccAppUpdateStatus::ok(),
                     std::unique_ptr<AccCountdownTimer> timer = nullptr, QWidget *parent = nullptr);
    ~AccAppUpdateGate() override;

    // A new answer of the update check.
    void setStatus(const AccAppUpdateStatus &status);
    const AccAppUpdateStatus &status() const { return m_status; }

    QWidget *child() const { return m_child; }
    std::optional<qint64> remainingSeconds() const { return m_remainingSeconds; }
    bool isDismissed() const { return m_dismissed; }
    bool isCountingDown() const;
    bool isBannerShown() const;
    // The forced card is shown and the screen behind it is blocked.
    bool isBlocking() const;

    // The service's message when it is not blank, else the standard text of the phase.
    QString bodyText() const;
    // "Time left before lock: …", or empty when there is no time left.
    QString remainingText() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    bool showsNothing() const;
    void startCountdownIfDue();
    void tick();
    void refresh();
    void block(bool blocked);
    void buildBanner();
    void arrangeBanner();
    QWidget *buildOverlay();
    void placeCard();
    void openDownload();

    QWidget *m_child;
    std::function<void()> m_onRecheck;
    AccAppUpdateCheck::UrlOpener m_openUrl;
    AccAppUpdateStatus m_status;
    std::unique_ptr<AccCountdownTimer> m_timer;
    std::optional<qint64> m_remainingSeconds;
    bool m_dismissed = false;
    bool m_blocked = false;
    QPointer<QWidget> m_focusBeforeBlock;

    QWidget *m_banner = nullptr;
    QBoxLayout *m_bannerMain = nullptr;
    QLabel *m_bannerTitle = nullptr;
    QLabel *m_bannerBody = nullptr;
    QLabel *m_bannerRemaining = nullptr;
    QPushButton *m_bannerDownload = nullptr;

    QWidget *m_overlay = nullptr;
    QWidget *m_card = nullptr;
    QLabel *m_cardTitle = nullptr;
    QLabel *m_cardBody = nullptr;
    QPushButton *m_cardDownload = nullptr;
    QPushButton *m_cardRecheck = nullptr;
};
