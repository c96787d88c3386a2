/*
 * Builds one card in the constructor and afterwards only updates it in place. setMessage is where
 * the pieces meet: it reads the tone, the session watch and the sign-in action shared by the
 * cards, decides whether the sign-in button shows, and sizes the text area. Set the tone before
 * the message, since setTone alone does not repeat that decision. The flag setMessage leaves
 * behind also arms an automatic run of the stored action when the session is renewed.
 */
#include "widgets/acc_empty_state.h"

#include "core/acc_session_watch.h"
#include "core/acc_text_limits.h"
#include "l10n/acc_l10n.h"
#include "theme/acc_card.h"
#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "theme/acc_text.h"
#include "theme/acc_theme.h"
#include "utils/acc_number_format.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

constexpr AccTextStyle kMessageText{15, 800, AccColors::text, 1.35};
constexpr int kCircle = 56;
constexpr int kIconSize = 28;
constexpr int kMessageMaxHeight = 120;

// The tinted circle behind the icon.
class ToneCircle : public QWidget
{
public:
    explicit ToneCircle(QWidget *parent) : QWidget(parent) { setFixedSize(kCircle, kCircle); }
    void setColor(QColor color)
    {
        m_color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        painter.drawEllipse(rect());
    }

private:
    QColor m_color;
};

} // namespace

AccEmptyState::AccEmptyState(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("accEmptyState"));
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_card = new AccCard(this);
    m_card->setFixedWidth(maxWidth);
    m_card->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Maximum);
    outer->addWidget(m_card, 0, Qt::AlignCenter);

    auto *column = new QVBoxLayout(m_card);
    column->setContentsMargins(24, 28, 24, 28);
    column->setSpacing(0);
    m_circle = new ToneCircle(m_card);
    auto *circleLayout = new QVBoxLayout(m_circle);
    circleLayout->setContentsMargins(0, 0, 0, 0);
    m_icon = new QLabel(m_circle);
    m_icon->setAlignment(Qt::AlignCenter);
    circleLayout->addWidget(m_icon);
    column->addWidget(m_circle, 0, Qt::AlignHCenter);
    column->addSpacing(14);

    m_messageLabel = new QLabel(m_card);
    m_messageLabel->setObjectName(QStringLiteral("accEmptyStateMessage"));
    // Otherwise QLabel guesses the format and renders a message that looks like HTML as markup.
    m_messageLabel->setTextFormat(Qt::PlainText);
    m_messageLabel->setWordWrap(true);
    m_messageLabel->setAlignment(Qt::AlignCenter);
    kMessageText.applyTo(m_messageLabel);
    m_messageArea = new QScrollArea(m_card);
    m_messageArea->setFrameShape(QFrame::NoFrame);
    m_messageArea->setWidgetResizable(true);
    m_messageArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // QScrollArea::setWidget makes the label fill its own background, which would cover the card;
    // the second selector reaches the label, a grandchild of the area through its viewport.
    m_messageArea->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    m_messageArea->setWidget(m_messageLabel);
    m_messageArea->setMaximumHeight(kMessageMaxHeight);
    column->addWidget(m_messageArea);

    // The action, and beside it the way back to the sign-in when the service
    // has forgotten the session (a retry cannot succeed then).
    m_buttons = new QWidget(m_card);
    auto *buttons = new QHBoxLayout(m_buttons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(8);
    m_button = new QPushButton(m_buttons);
    m_button->setObjectName(QStringLiteral("accEmptyStateAction"));
    accSetButtonKind(m_button, AccButtonKind::filled);
    m_button->setCursor(Qt::PointingHandCursor);
    connect(m_button, &QPushButton::clicked, this, [this] {
        if (m_action)
            m_action();
    });
    buttons->addWidget(m_button);
    m_signInButton = new QPushButton(m_buttons);
    m_signInButton->setObjectName(QStringLiteral("accEmptyStateSignIn"));
    accSetButtonKind(m_signInButton, AccButtonKind::outlined);
    m_signInButton->setCursor(Qt::PointingHandCursor);
    m_signInButton->hide();
    // Owner and action are read at the click, not captured here, so an action registered after
    // this card was built still works, and once the owner is destroyed a click does nothing.
    connect(m_signInButton, &QPushButton::clicked, this, [] {
        if (signInOwner() && signInAction())
            signInAction()();
    });
    buttons->addWidget(m_signInButton);
    m_buttons->hide();
    // setAction finds this spacer as the item right before m_buttons and calls spacerItem() on it;
    // a widget inserted between the two would make that null.
    column->addSpacing(16);
    column->addWidget(m_buttons, 0, Qt::AlignHCenter);

    updateIcon();
    accOnLocaleChanged(this, [this] { relabel(); });
    connect(AccSessionWatch::instance(), &AccSessionWatch::renewed, this, [this] {
        // The flag is cleared before the other two tests, so a renewal uses it up even on a hidden
        // card, which does not catch up when shown later. isHidden() is about the card itself:
        // inside a hidden parent the action still runs.
        if (!std::exchange(m_failedForSession, false) || !m_action || isHidden())
            return;
        // A copy: the retry may rebuild what holds this card.
        const std::function<void()> retry = m_action;
        retry();
    });
}

QRgb AccEmptyState::toneColor(AccEmptyTone tone)
{
    return tone == AccEmptyTone::error ? AccColors::error : AccColors::mutedText;
}

QColor AccEmptyState::iconColor() const
{
    return AccColors::color(AccColors::withOpacity(toneColor(m_tone), 0.85));
}

void AccEmptyState::setIcon(char16_t glyph)
{
    m_glyph = glyph;
    updateIcon();
}

QPointer<QObject> &AccEmptyState::signInOwner()
{
    static QPointer<QObject> owner;
    return owner;
}

std::function<void()> &AccEmptyState::signInAction()
{
    static std::function<void()> action;
    return action;
}

void AccEmptyState::setSignInAction(QObject *owner, std::function<void()> action)
{
    // Replaces the earlier registration. Cards already showing keep their sign-in button as it is
    // until their next setMessage.
    signInOwner() = owner;
    signInAction() = std::move(action);
}

void AccEmptyState::setMessage(const QString &message)
{
    // A failure of a forgotten session: the sign-in beside the retry.
    m_failedForSession = m_tone == AccEmptyTone::error && AccSessionWatch::refused();
    // The button lives inside m_buttons, so without an action it stays invisible even when this
    // turns it on.
    m_signInButton->setVisible(m_failedForSession && signInOwner() && signInAction());
    m_message = message;
    // Dates and codes inside right-to-left text keep their order.
    m_messageLabel->setText(accIsolateLtrRuns(accShownText(message, AccTextKind::note)));
    // As high as the text up to 120 pixels; taller text scrolls.
    const int width = std::max(1, m_card->width() - 48);
    // (A label without text has no height for a width: -1.)
    m_messageArea->setFixedHeight(std::clamp(m_messageLabel->heightForWidth(width), 0, kMessageMaxHeight));
}

void AccEmptyState::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // At most 400 wide, narrower in a narrow space.
    const int width = std::max(120, std::min(maxWidth, this->width()));
    // A new width wraps the text differently, so its height is worked out again; setMessage then
    // also checks the session anew for the sign-in button.
    if (width != m_card->width()) {
        m_card->setFixedWidth(width);
        setMessage(m_message);
    }
}

void AccEmptyState::setAction(std::function<void()> action)
{
    m_action = std::move(action);
    m_buttons->setVisible(bool(m_action));
    if (QLayout *column = m_card->layout())
        column->itemAt(column->indexOf(m_buttons) - 1)->spacerItem()->changeSize(0, m_action ? 16 : 0);
}

void AccEmptyState::setActionLabel(std::optional<QString> label)
{
    m_actionLabel = std::move(label);
    relabel();
}

void AccEmptyState::setTone(AccEmptyTone tone)
{
    m_tone = tone;
    updateIcon();
}

void AccEmptyState::relabel()
{
    // A label given by the caller is finished text and survives a language change as it is; only
    // the fallback is translated again.
    m_button->setText(m_actionLabel ? *m_actionLabel : accT(QStringLiteral("common.retry")));
    m_signInButton->setText(accT(QStringLiteral("login.button")));
}

void AccEmptyState::updateIcon()
{
    // The cast holds because the constructor puts a ToneCircle in m_circle and nothing replaces
    // it; the header knows it only as a QWidget.
    static_cast<ToneCircle *>(m_circle)->setColor(AccColors::color(AccColors::withOpacity(toneColor(m_tone), 0.1)));
    m_icon->setPixmap(accIconPixmap(m_glyph, iconColor(), kIconSize));
}
