/*
 * Turns the status it is given into one of three views around the wrapped screen: nothing extra, a
 * closable banner with a countdown, or a card that blocks the screen. New answers, ticks, locale
 * changes and closing the banner all end in refresh(), which works out texts and visibility from
 * m_status, m_remainingSeconds and m_dismissed and hands the blocking to block(). The time left is
 * held apart from the status, so that ticks can lower it between two answers. The banner and the
 * overlay are null until they must first show, so code that touches their labels or buttons has to
 * check them first.
 */
#include "screens/acc_app_update_gate.h"

#include "core/acc_text_limits.h"
#include "l10n/acc_l10n.h"
#include "services/acc_app_update_check.h"
#include "theme/acc_breakpoints.h"
#include "theme/acc_card.h"
#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "theme/acc_text.h"
#include "theme/acc_theme.h"
#include "widgets/acc_accessibility.h"
#include "widgets/acc_filled_box.h"

#include <QApplication>
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr QRgb kBannerRemaining = 0xFF9A3412;
// Black at 72 percent.
constexpr QRgb kOverlay = 0xB8000000;
// The card's width limit; a narrower gate keeps kCardInset free on both sides instead (see
// placeCard()).
constexpr int kCardMaxWidth = 440;
constexpr int kCardInset = 16;

// Ticks until it is destroyed, since a QTimer repeats by default. Each start() adds another
// connection, so a second call would run a tick callback twice per timeout; startCountdownIfDue()
// prevents that by asking isActive() first.
class AccQtCountdownTimer : public AccCountdownTimer
{
public:
    void start(int intervalMs, std::function<void()> onTick) override
    {
        // The timer is also the context object, so the connection and the callback it holds go
        // away with the timer.
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, std::move(onTick));
        m_timer.start(intervalMs);
    }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

// The label starts empty; refresh() fills it after the banner or the card has been built.
QLabel *wrappedLabel(const char *name, const AccTextStyle &style, QWidget *parent)
{
    QLabel *label = accStyledLabel(QString(), style, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    return label;
}

} // namespace

std::unique_ptr<AccCountdownTimer> accQtCountdownTimer()
{
    return std::make_unique<AccQtCountdownTimer>();
}

// `child` must not be null, because block() uses it unchecked. `onRecheck` may be empty: it is
// tested before each call.
AccAppUpdateGate::AccAppUpdateGate(QWidget *child, std::function<void()> onRecheck,
                                   AccAppUpdateCheck::UrlOpener openUrl, const AccAppUpdateStatus &status,
                                   std::unique_ptr<AccCountdownTimer> timer, QWidget *parent)
    : QWidget(parent)
    , m_child(child)
    , m_onRecheck(std::move(onRecheck))
    , m_openUrl(std::move(openUrl))
    , m_status(status)
    , m_timer(timer ? std::move(timer) : accQtCountdownTimer())
    , m_remainingSeconds(status.secondsRemaining())
{
    setObjectName(QStringLiteral("updateGate"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The grace banner goes above the screen, built the first time it must show.
    column->addWidget(m_child, 1);

    // Starts ticking only when the first status is already a grace status with time left;
    // otherwise a later setStatus() does it.
    startCountdownIfDue();
    accOnLocaleChanged(this, [this] { refresh(); });
}

AccAppUpdateGate::~AccAppUpdateGate() = default;

// Called from refresh() only while m_banner is null. It leaves the texts empty, and refresh() sets
// them right after.
void AccAppUpdateGate::buildBanner()
{
    m_banner = new AccFilledBox(AccColors::noticeFill, this, AccColors::noticeBorder);
    m_banner->setObjectName(QStringLiteral("updateBanner"));
    auto *row = new QHBoxLayout(m_banner);
    row->setContentsMargins(12, 10, 12, 11);
    row->setSpacing(10);
    row->addWidget(accIconLabel(AccIcons::info, AccColors::noticeAccent, 22, m_banner), 0, Qt::AlignTop);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_bannerTitle = wrappedLabel("updateBannerTitle", AccTextStyle{13, 800, AccColors::text, 0}, m_banner);
    m_bannerBody = wrappedLabel("updateBannerBody", AccTextStyle{12, 400, AccColors::text, 0}, m_banner);
    m_bannerRemaining = wrappedLabel("updateBannerRemaining", AccTextStyle{12, 700, kBannerRemaining, 0}, m_banner);
    texts->addWidget(m_bannerTitle);
    texts->addWidget(m_bannerBody);
    texts->addWidget(m_bannerRemaining);
    // Texts and the download beside each other; on narrow windows one below the other.
    m_bannerMain = new QBoxLayout(QBoxLayout::LeftToRight);
    m_bannerMain->setSpacing(4);
    m_bannerMain->addLayout(texts, 1);
    row->addLayout(m_bannerMain, 1);

    m_bannerDownload = new QPushButton(m_banner);
    m_bannerDownload->setObjectName(QStringLiteral("updateBannerDownload"));
    accSetButtonKind(m_bannerDownload, AccButtonKind::text);
    connect(m_bannerDownload, &QPushButton::clicked, this, &AccAppUpdateGate::openDownload);
    m_bannerMain->addWidget(m_bannerDownload, 0, Qt::AlignVCenter);

    auto *close = new QToolButton(m_banner);
    close->setObjectName(QStringLiteral("updateBannerClose"));
    close->setIcon(accIcon(AccIcons::close, AccColors::color(AccColors::text), 20));
    close->setIconSize(QSize(20, 20));
    // Closing hides the banner but leaves the countdown running. A further grace answer does not
    // bring the banner back; only a forced answer that differs in phase or time clears
    // m_dismissed.
    connect(close, &QToolButton::clicked, this, [this] {
        m_dismissed = true;
        refresh();
    });
    accOnLocaleChanged(close, [close] { close->setToolTip(accT(QStringLiteral("common.cancel"))); });
    row->addWidget(close, 0, Qt::AlignTop);

    // Index 0 puts the banner above the screen. The cast holds because the constructor installs a
    // QVBoxLayout.
    static_cast<QBoxLayout *>(layout())->insertWidget(0, m_banner);
    // Tab reaches the banner before the screen below it.
    accPlaceInTabOrder(m_banner, this);
    // The gate may have had its final size long before the banner existed, so no resize event can
    // be counted on to arrange it.
    arrangeBanner();
}

void AccAppUpdateGate::arrangeBanner()
{
    const bool narrow = AccBreakpoints(width()).isNarrow();
    m_bannerMain->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    m_bannerMain->setAlignment(m_bannerDownload, narrow ? Qt::AlignLeft : Qt::AlignVCenter);
}

// The overlay is a plain child outside the gate's layout, so that it can cover both banner and
// screen; placeCard() gives it its geometry. It stays hidden until block() shows it.
QWidget *AccAppUpdateGate::buildOverlay()
{
    auto *overlay = new AccFilledBox(kOverlay, this);
    overlay->setObjectName(QStringLiteral("updateOverlay"));
    // Mouse events that the overlay leaves unhandled would otherwise pass on to the gate, its
    // parent.
    overlay->setAttribute(Qt::WA_NoMousePropagation);
    overlay->hide();

    m_card = new AccCard(overlay);
    m_card->setObjectName(QStringLiteral("updateCard"));
    auto *column = new QVBoxLayout(m_card);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(12);
    column->addWidget(accIconLabel(AccIcons::systemUpdateAlt, AccColors::primary, 48, m_card), 0, Qt::AlignHCenter);
    m_cardTitle = wrappedLabel("updateCardTitle", AccTextStyle{20, 800, AccColors::text, 0}, m_card);
    m_cardTitle->setAlignment(Qt::AlignCenter);
    m_cardBody = wrappedLabel("updateCardBody", AccTextStyle{13, 400, AccColors::text, 0}, m_card);
    m_cardBody->setAlignment(Qt::AlignCenter);
    column->addWidget(m_cardTitle);
    column->addWidget(m_cardBody);
    column->addSpacing(4);

    m_cardDownload = new QPushButton(m_card);
    m_cardDownload->setObjectName(QStringLiteral("updateCardDownload"));
    accSetButtonKind(m_cardDownload, AccButtonKind::filled);
    m_cardDownload->setIcon(accIcon(AccIcons::download, Qt::white, 18));
    m_cardDownload->setIconSize(QSize(18, 18));
    connect(m_cardDownload, &QPushButton::clicked, this, &AccAppUpdateGate::openDownload);
    column->addWidget(m_cardDownload);

    m_cardRecheck = new QPushButton(m_card);
    m_cardRecheck->setObjectName(QStringLiteral("updateCardRecheck"));
    accSetButtonKind(m_cardRecheck, AccButtonKind::text);
    connect(m_cardRecheck, &QPushButton::clicked, this, [this] {
        if (m_onRecheck)
            m_onRecheck();
    });
    column->addWidget(m_cardRecheck, 0, Qt::AlignHCenter);
    return overlay;
}

// Reads the address at the moment of the click, so both download buttons follow the latest status
// without being connected again.
void AccAppUpdateGate::openDownload()
{
    AccAppUpdateCheck::openDownloadUrl(m_status.downloadUrl(), m_openUrl);
}

void AccAppUpdateGate::setStatus(const AccAppUpdateStatus &status)
{
    // Must be worked out before m_status is overwritten. An answer with the same phase and seconds
    // keeps the local countdown: if 3600 arrives twice and the ticks have reached 3000 in between,
    // 3000 stays.
    const bool changed = status.phase() != m_status.phase() || status.secondsRemaining() != m_status.secondsRemaining();
    m_status = status;
    if (changed) {
        m_remainingSeconds = status.secondsRemaining();
        // A forced answer cancels an earlier closing, so the banner can show again if the phase
        // later goes back to grace.
        if (status.isForced())
            m_dismissed = false;
        startCountdownIfDue();
    }
    // Runs even when phase and time are unchanged, because the message or the latest version may
    // differ.
    refresh();
}

bool AccAppUpdateGate::isCountingDown() const
{
    return m_timer->isActive();
}

// Without an available update the phase does not matter: even "forced" shows nothing then.
bool AccAppUpdateGate::showsNothing() const
{
    return !m_status.updateAvailable() || m_status.phase() == QLatin1String("ok");
}

bool AccAppUpdateGate::isBannerShown() const
{
    return !showsNothing() && !m_status.isForced() && !m_dismissed;
}

bool AccAppUpdateGate::isBlocking() const
{
    return m_blocked;
}

QString AccAppUpdateGate::bodyText() const
{
    const QString message = m_status.message().value_or(QString()).trimmed();
    if (!message.isEmpty())
        return accShownText(message, AccTextKind::note);
    // Any phase but "forced" takes the grace text. That includes "ok", since refresh() asks for
    // the body before it knows whether anything shows.
    const QString key = m_status.phase() == QLatin1String("forced") ? QStringLiteral("update.forcedBody")
                                                                    : QStringLiteral("update.graceBody");
    return accT(key, {{QStringLiteral("v"), accShownText(m_status.latestVersion().value_or(QString()))}});
}

QString AccAppUpdateGate::remainingText() const
{
    // The locally counted time wins over the status. A count that has reached 0 stays 0, because
    // value_or() replaces only a missing value.
    const qint64 seconds = m_remainingSeconds.value_or(m_status.secondsRemaining().value_or(0));
    if (seconds < 1)
        return QString();
    // 3700 seconds give 1 hour and 1 minute. Below an hour, 59 seconds or less would give 0
    // minutes and are shown as 1, so that a running countdown never reads as zero.
    const qint64 hours = seconds / 3600;
    const qint64 minutes = (seconds % 3600) / 60;
    if (hours > 0) {
        return accT(QStringLiteral("update.remainingHm"),
                    {{QStringLiteral("h"), QString::number(hours)}, {QStringLiteral("m"), QString::number(minutes)}});
    }
    return accT(QStringLiteral("update.remainingM"),
                {{QStringLiteral("m"), QString::number(minutes == 0 ? 1 : minutes)}});
}

// Does nothing outside grace, without time left, or while the timer runs. A timer that is already
// active keeps its rhythm when a new time arrives, so the first step after that can come sooner
// than 30 seconds.
void AccAppUpdateGate::startCountdownIfDue()
{
    if (!m_status.isGrace() || m_remainingSeconds.value_or(0) <= 0 || m_timer->isActive())
        return;
    // Capturing `this` is sound because the gate owns the timer through m_timer.
    m_timer->start(tickSeconds * 1000, [this] { tick(); });
}

void AccAppUpdateGate::tick()
{
    // A status without a time leaves nothing to count down.
    if (!m_remainingSeconds)
        return;
    // The stored time is held at 0 while `next` may go below it. From 45 the ticks give 15, then
    // -15, which is stored as 0 and asks for a new check.
    const qint64 next = *m_remainingSeconds - tickSeconds;
    m_remainingSeconds = std::max<qint64>(next, 0);
    // Comes before the recheck: the callback may lead straight to setStatus(), whose result must
    // not be followed by leftovers of this tick.
    refresh();
    if (next <= 0 && m_onRecheck)
        m_onRecheck();
}

// Safe to repeat: it derives everything from the current state, so callers only change members and
// then call it.
void AccAppUpdateGate::refresh()
{
    const QString body = bodyText();
    // The banner and the card are built the first time they must show, not
    // held from sign-in on: most runs never see them.
    if (isBannerShown() && !m_banner)
        buildBanner();
    if (m_banner) {
        // The texts are set even while the banner is hidden, which keeps them in step with status
        // and language.
        m_banner->setVisible(isBannerShown());
        m_bannerTitle->setText(accT(QStringLiteral("update.graceTitle")));
        m_bannerBody->setText(body);
        m_bannerRemaining->setText(remainingText());
        m_bannerRemaining->setVisible(m_remainingSeconds.value_or(0) > 0);
        m_bannerDownload->setText(accT(QStringLiteral("update.download")));
    }

    // The overlay has to exist before block(true), which uses it and the card's button unchecked.
    const bool blocked = !showsNothing() && m_status.isForced();
    if (blocked && !m_overlay)
        m_overlay = buildOverlay();
    if (m_overlay) {
        m_cardTitle->setText(accT(QStringLiteral("update.forcedTitle")));
        m_cardBody->setText(body);
        m_cardDownload->setText(accT(QStringLiteral("update.download")));
        m_cardRecheck->setText(accT(QStringLiteral("update.recheck")));
    }
    block(blocked);
}

// Focus and the enabled state change only on a switch between free and blocked. Repeating the
// blocked branch would overwrite the remembered focus with the card's own.
void AccAppUpdateGate::block(bool blocked)
{
    if (blocked == m_blocked) {
        // Still blocked, but the texts may have changed, and with them the card's height.
        if (blocked)
            placeCard();
        return;
    }
    m_blocked = blocked;
    if (blocked) {
        // Has to be read before the screen is disabled, since that takes the focus away. Focus
        // outside the child is not remembered, and the QPointer turns null if the widget is
        // destroyed while blocked.
        QWidget *focus = QApplication::focusWidget();
        m_focusBeforeBlock = focus && m_child->isAncestorOf(focus) ? focus : nullptr;
        m_overlay->show();
        // A banner built after the overlay would otherwise be stacked above it.
        m_overlay->raise();
        placeCard();
        // A disabled screen takes neither pointer nor keyboard input, and its
        // shortcuts do not fire.
        m_child->setEnabled(false);
        m_cardDownload->setFocus(Qt::OtherFocusReason);
    } else {
        m_overlay->hide();
        // Enabling comes first, because a disabled widget does not accept the focus.
        m_child->setEnabled(true);
        if (m_focusBeforeBlock)
            m_focusBeforeBlock->setFocus(Qt::OtherFocusReason);
        m_focusBeforeBlock = nullptr;
    }
}

void AccAppUpdateGate::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_banner)
        arrangeBanner();
    // No layout manages the overlay, so each resize has to place it again.
    placeCard();
}

void AccAppUpdateGate::placeCard()
{
    if (!m_overlay)
        return;
    m_overlay->setGeometry(rect());
    // A gate 1000 wide gives a card of 440, one 400 wide gives 400 - 32 = 368, and below 32 the
    // width is held at 0.
    const int width = std::max(0, std::min(kCardMaxWidth, this->width() - 2 * kCardInset));
    QLayout *layout = m_card->layout();
    // Brings the layout up to date with texts that were just set, so that the height asked for
    // next is the current one.
    layout->activate();
    // The wrapped labels make the height depend on the width, so the plain size hint serves only
    // when no item has that dependence.
    const int height = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : layout->totalSizeHint().height();
    // Centres the card, but a card taller than the gate starts at 0, which keeps its top in view
    // and lets the bottom run out.
    m_card->setGeometry((this->width() - width) / 2, std::max(0, (this->height() - height) / 2), width, height);
}
