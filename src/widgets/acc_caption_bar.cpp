/*
 * Builds a window's title and its three control buttons, and applies presses on them to a target
 * window. The target is looked up through target() at the moment of each action, so setTarget can
 * change it without reconnecting anything. Glyph and tooltips depend on the target's state and are
 * refreshed by syncWindowState, while a language change renews the texts alone.
 */
#include "widgets/acc_caption_bar.h"

#include "l10n/acc_l10n.h"
#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "theme/acc_text.h"
#include "widgets/acc_window_drag.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

namespace {

constexpr int iconSize = 16;
constexpr QRgb closeHover = 0xFFE81123;
constexpr AccTextStyle captionTitleStyle{12, 600, AccColors::text, 0};

// A caption glyph in the text colour, white while the pointer is over the
// close button.
QIcon captionIcon(char16_t glyph, bool whiteOnHover)
{
    QIcon icon(accIconPixmap(glyph, AccColors::color(AccColors::text), iconSize));
    // The Normal pixmap above serves the other modes too; only Active gets the white one.
    if (whiteOnHover)
        icon.addPixmap(accIconPixmap(glyph, Qt::white, iconSize), QIcon::Active);
    return icon;
}

} // namespace

AccCaptionBar::AccCaptionBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("accCaptionBar"));
    // The caption keeps its order whatever the language.
    setLayoutDirection(Qt::LeftToRight);
    setFixedHeight(barHeight);
    // A child widget paints its palette's Window colour only with this on.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, AccColors::color(background));
    setPalette(palette);
    // The close rules win over the general ones because an id selector is more specific. The
    // leading byte of the other two colours is alpha: 0x14 is 20 of 255, about 8%, and 0x24 is 36,
    // about 14%, so a press shows stronger than a hover.
    setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 0; padding: 0; }"
                                 "QToolButton:hover { background-color: %1; }"
                                 "QToolButton:pressed { background-color: %2; }"
                                 "QToolButton#accCaptionClose:hover, QToolButton#accCaptionClose:pressed"
                                 " { background-color: %3; }")
                      .arg(AccColors::css(0x141C1C1E), AccColors::css(0x241C1C1E), AccColors::css(closeHover)));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 0, 0, 0);
    layout->setSpacing(0);
    m_title = accStyledLabel(QString(), captionTitleStyle, this);
    m_title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter | Qt::AlignAbsolute);
    // Lets presses and double clicks over the title reach the bar itself, which handles them.
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(m_title, 1);

    m_minimize = addButton(AccIcons::minimize, "accCaptionMinimize");
    m_maximize = addButton(AccIcons::maximize, "accCaptionMaximize");
    m_close = addButton(AccIcons::close, "accCaptionClose");
    // Replaces the plain icon from addButton, since the dark glyph would sit on the red hover
    // fill.
    m_close->setIcon(captionIcon(AccIcons::close, true));
    connect(m_minimize, &QToolButton::clicked, this, [this] { target()->showMinimized(); });
    connect(m_maximize, &QToolButton::clicked, this, &AccCaptionBar::toggleMaximized);
    connect(m_close, &QToolButton::clicked, this, [this] { target()->close(); });

    m_drag = new AccWindowDrag(this);
    // The handler uses the title and all three buttons, so they are created before it is
    // registered.
    accOnLocaleChanged(this, [this] {
        m_title->setText(accT(QStringLiteral("app.title")));
        relabelButtons();
    });
}

QWidget *AccCaptionBar::target() const
{
    // The QPointer turns null when the target is destroyed, and the bar then acts on its own
    // window again.
    return m_target ? m_target.data() : window();
}

void AccCaptionBar::setTarget(QWidget *window)
{
    m_target = window;
    m_drag->setTarget(window);
    // The new target may already be maximised, so the glyph is brought in line at once.
    syncWindowState();
}

// The buttons' tooltips, which name them for screen readers too.
void AccCaptionBar::relabelButtons()
{
    const bool maximized = target()->isMaximized();
    m_minimize->setToolTip(accT(QStringLiteral("shell.minimizeWindow")));
    m_maximize->setToolTip(accT(maximized ? QStringLiteral("shell.restoreWindow") : QStringLiteral("shell.maximizeWindow")));
    m_close->setToolTip(accT(QStringLiteral("shell.closeWindow")));
}

QToolButton *AccCaptionBar::addButton(char16_t glyph, const char *name)
{
    auto *button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(buttonWidth, barHeight);
    button->setIconSize(QSize(iconSize, iconSize));
    button->setIcon(captionIcon(glyph, false));
    // Appends to the row, so the order of the addButton calls is the order on screen.
    layout()->addWidget(button);
    return button;
}

void AccCaptionBar::syncWindowState()
{
    const bool maximized = target()->isMaximized();
    m_maximize->setIcon(captionIcon(maximized ? AccIcons::restore : AccIcons::maximize, false));
    relabelButtons();
}

// Only changes the window; the glyph and tooltip follow when syncWindowState is called.
void AccCaptionBar::toggleMaximized()
{
    QWidget *top = target();
    if (top->isMaximized())
        top->showNormal();
    else
        top->showMaximized();
}

void AccCaptionBar::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void AccCaptionBar::mouseDoubleClickEvent(QMouseEvent *event)
{
    // For other buttons Qt's base handler calls mousePressEvent, so the override above still
    // accepts the event.
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseDoubleClickEvent(event);
    toggleMaximized();
    event->accept();
}
