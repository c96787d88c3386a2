/*
 * Draws a one-line label with an optional leading icon on a rounded background. Size, cut text and
 * painting all build on the same font, padding and icon share, so a change to one of these reaches
 * all three. Setters that affect the size announce new geometry as well as a repaint. The tooltip
 * carries the full label while the drawn one is cut.
 */
#include "widgets/acc_info_pill.h"

#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "theme/acc_text.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

#include <cmath>

namespace {

constexpr int kPillIconSize = 12;
constexpr int kIconGap = 4;

} // namespace

AccInfoPill::AccInfoPill(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("accInfoPill"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void AccInfoPill::setLabel(const QString &label)
{
    m_label = label;
    // A new label can leave the pill's size as it was, and then no resize would refresh the
    // tooltip.
    updateToolTip();
    updateGeometry();
    update();
}

void AccInfoPill::setIcon(char16_t glyph)
{
    m_glyph = glyph;
    updateGeometry();
    update();
}

void AccInfoPill::setColors(QRgb foreground, QRgb background)
{
    m_foreground = foreground;
    m_background = background;
    update();
}

void AccInfoPill::setCompact(bool compact)
{
    m_compact = compact;
    updateGeometry();
    update();
}

void AccInfoPill::setContentWidth(std::optional<int> width)
{
    m_width = width;
    updateGeometry();
    update();
}

QFont AccInfoPill::labelFont() const
{
    return AccText::font(m_compact ? 10 : 11, 700);
}

QMargins AccInfoPill::padding() const
{
    return m_compact ? QMargins(6, 2, 6, 2) : QMargins(10, 4, 10, 4);
}

int AccInfoPill::iconPart() const
{
    return showsIcon() ? kPillIconSize + kIconGap : 0;
}

QSize AccInfoPill::sizeHint() const
{
    const QFontMetrics metrics(labelFont());
    // A set width includes the icon. Without one, a 40 pixel label with an icon needs 12 + 4 + 40
    // = 56, and the normal padding makes that 76.
    const int content = m_width ? *m_width : iconPart() + int(std::ceil(metrics.horizontalAdvance(m_label)));
    const int height = std::max(metrics.height(), showsIcon() ? kPillIconSize : 0);
    const QMargins pad = padding();
    return QSize(content + pad.left() + pad.right(), height + pad.top() + pad.bottom());
}

QString AccInfoPill::shownLabel() const
{
    const QRect content = rect().marginsRemoved(padding());
    // A pill squeezed below its padding and icon would give a negative width, so it stops at zero.
    return QFontMetrics(labelFont()).elidedText(m_label, Qt::ElideRight, std::max(0, content.width() - iconPart()));
}

void AccInfoPill::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AccColors::color(m_background));
    const qreal radius = height() / 2.0;
    painter.drawRoundedRect(QRectF(rect()), radius, radius);

    const QRect content = rect().marginsRemoved(padding());
    const Qt::LayoutDirection direction = layoutDirection();
    int start = content.x();
    if (showsIcon()) {
        // QRect's center rounds down for an even height, hence the + 1: content from y 4 and 16
        // high has its center at 11, so the icon starts at 6 with 2 pixels free above and below.
        const QRect box(start, content.center().y() - kPillIconSize / 2 + 1, kPillIconSize, kPillIconSize);
        painter.drawPixmap(QStyle::visualRect(direction, content, box),
                           accIconPixmap(m_glyph, AccColors::color(m_foreground), kPillIconSize));
        start += iconPart();
    }
    const QString shown = shownLabel();
    painter.setFont(labelFont());
    painter.setPen(AccColors::color(m_foreground));
    // QRect's right edge is its last pixel, hence the + 1. Both boxes are worked out left to right
    // and then mirrored inside the content for a right-to-left layout.
    const QRect textBox = QStyle::visualRect(direction, content, QRect(start, content.y(), content.right() - start + 1,
                                                                       content.height()));
    painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeading | Qt::TextSingleLine, shown);
}

void AccInfoPill::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateToolTip();
}

void AccInfoPill::updateToolTip()
{
    // Escaped because Qt tooltips can show rich text, and a label's own tags must not act as
    // markup.
    setToolTip(shownLabel() == m_label ? QString() : m_label.toHtmlEscaped());
}
