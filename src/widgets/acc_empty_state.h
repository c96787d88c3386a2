#pragma once

#include <QPointer>
#include <QRgb>
#include <QWidget>

#include <functional>
#include <optional>

class AccCard;
class QLabel;
class QPushButton;
class QScrollArea;

// The colour of an empty state: grey for an empty list, red for a failure.
enum class AccEmptyTone
{
    neutral,
    error,
};

// The message card of an empty list or a failure, centred in its space and
// at most 400 wide: a tinted circle with an icon, the message (plain text,
// scrolling past 120 pixels) and, when an action is given, a filled button;
// a failure while the service has forgotten the session also offers the
// sign-in beside it, and once the same person has signed in again
// (AccSessionWatch::renewed) its action (the retry of a read) runs by
// itself while the card is not hidden.
//
//   auto *state = new AccEmptyState(this);
//   state->setIcon(AccIcons::errorOutline);
//   state->setTone(AccEmptyTone::error);
//   state->setMessage(text);
//   state->setAction([this] { reload(); });   // labelled "common.retry" unless setActionLabel()
class AccEmptyState : public QWidget
{
    Q_OBJECT

public:
    static constexpr int maxWidth = 400;

    explicit AccEmptyState(QWidget *parent = nullptr);

    static QRgb toneColor(AccEmptyTone tone);

    void setIcon(char16_t glyph);
    QString message() const { return m_message; }
    void setMessage(const QString &message);
    // No action (an empty function): no button.
    void setAction(std::function<void()> action);
    // The button's text; none: "common.retry".
    void setActionLabel(std::optional<QString> label);
    AccEmptyTone tone() const { return m_tone; }
    void setTone(AccEmptyTone tone);

    // What the sign-in button beside a failure's action does while the
    // service has forgotten the session (AccSessionWatch): the shell sets it
    // (`owner` is the shell; none once it is gone).
    static void setSignInAction(QObject *owner, std::function<void()> action);

    // For tests and pages: the button (hidden without an action) and the card.
    QPushButton *actionButton() const { return m_button; }
    // Shown beside the action on a failure of a forgotten session.
    QPushButton *signInButton() const { return m_signInButton; }
    AccCard *card() const { return m_card; }
    // The colour the icon is drawn in (the tone's, at alpha 0.85).
    QColor iconColor() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    static QPointer<QObject> &signInOwner();
    static std::function<void()> &signInAction();
    void relabel();
    void updateIcon();

    AccCard *m_card = nullptr;
    QWidget *m_circle = nullptr;
    QLabel *m_icon = nullptr;
    QScrollArea *m_messageArea = nullptr;
    QLabel *m_messageLabel = nullptr;
    QWidget *m_buttons = nullptr;
    QPushButton *m_button = nullptr;
    QPushButton *m_signInButton = nullptr;
    char16_t m_glyph = 0xe88e;
    QString m_message;
    std::function<void()> m_action;
    std::optional<QString> m_actionLabel;
    AccEmptyTone m_tone = AccEmptyTone::neutral;
    // The failure shown came while the service had forgotten the session.
    bool m_failedForSession = false;
};
