/*
 * Draws a rounded text chip that fades between an unmarked and a marked look. A single number from
 * 0 to 1 holds the look: setMarked() starts an animation that moves it, each step stores the value
 * and asks for a repaint, and painting mixes the fill, border and text colours by it.
 */
#include "widgets/acc_filter_chip.h"

#include "theme/acc_colors.h"
#include "theme/acc_text.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace {

constexpr int kPaddingX = 12;
constexpr int kPaddingY = 7;
constexpr qreal kRadius = 10;
constexpr QRgb kUnmarkedText = AccColors::mutedText;
constexpr QRgb kUnmarkedFill = 0xFFF8FAFC;
constexpr QRgb kUnmarkedBorder = AccColors::border;

// The marked fill over white, so the change runs between two opaque colours.
QRgb markedFill()
{
    const QColor red = AccColors::color(AccColors::primary);
    // Lays 10% of the channel over 90% of white; adding 0.5 rounds, since int() cuts off the
    // fraction. A channel of 55 gives 5.5 + 229.5 + 0.5 = 235.5, so 235, and 255 stays 255.
    const auto over = [](int channel) { return int(channel * 0.10 + 255 * 0.90 + 0.5); };
    return qRgb(over(red.red()), over(red.green()), over(red.blue()));
}

} // namespace

AccFilterChip::AccFilterChip(const QString &text, QWidget *parent) : QAbstractButton(parent)
{
    setText(text);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(animationMs);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_progress = value.toReal();
        update();
    });
}

void AccFilterChip::setMarked(bool marked)
{
    if (marked == m_marked)
        return;
    m_marked = marked;
    m_animation->stop();
    // Nobody can see a fade on a hidden chip, so it takes the final look at once and does not
    // start fading when its page appears.
    if (!isVisible()) {
        m_progress = marked ? 1 : 0;
        update();
        return;
    }
    // Starts from the look as drawn now, so a change in mid-fade does not jump: unmarking at 0.6
    // runs from 0.6 down to 0.
    m_animation->setStartValue(m_progress);
    m_animation->setEndValue(marked ? 1.0 : 0.0);
    m_animation->start();
}

QFont AccFilterChip::chipFont() const
{
    return AccText::font(11, 700);
}

QSize AccFilterChip::sizeHint() const
{
    const QFontMetrics metrics(chipFont());
    // A text 60 wide in a font 14 high asks for 60 + 24 + 2 = 86 by 14 + 14 = 28.
    return {metrics.horizontalAdvance(text()) + 2 * kPaddingX + 2, metrics.height() + 2 * kPaddingY};
}

void AccFilterChip::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LayoutDirectionChange)
        updateGeometry();
    QAbstractButton::changeEvent(event);
}

void AccFilterChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal t = m_progress;
    // A one-pixel pen is centred on its path; moving the path in by half a pixel puts the border
    // on whole pixels inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(box, kRadius, kRadius);
    painter.fillPath(path, AccColors::mix(kUnmarkedFill, markedFill(), t));
    painter.setPen(QPen(AccColors::mix(kUnmarkedBorder, AccColors::withOpacity(AccColors::primary, 0.45), t), 1));
    painter.drawPath(path);
    painter.setFont(chipFont());
    painter.setPen(AccColors::mix(kUnmarkedText, AccColors::primary, t));
    // Set after the fill and the border are drawn, so a disabled chip fades its text alone.
    painter.setOpacity(isEnabled() ? 1.0 : 0.5);
    painter.drawText(rect(), Qt::AlignCenter, text());
    if (hasFocus()) {
        // Undoes the text's opacity, so the focus ring is drawn at full strength.
        painter.setOpacity(1);
        painter.setPen(QPen(AccColors::color(AccColors::primary), 1.5));
        painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), kRadius - 1, kRadius - 1);
    }
}
