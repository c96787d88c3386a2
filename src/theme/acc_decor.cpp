#include "theme/acc_decor.h"

#include <QPainter>
#include <QPainterPath>

void AccBoxDecoration::paint(QPainter *painter, const QRectF &rect) const
{
    if (!painter || rect.isEmpty())
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    // The border is drawn inside the box: its middle line runs half a width in.
    const qreal inset = hasBorder() ? borderWidth / 2.0 : 0.0;
    const QRectF box = rect.adjusted(inset, inset, -inset, -inset);
    const qreal r = qMax<qreal>(0, radius - inset);
    painter->setPen(hasBorder() ? QPen(AccColors::color(borderColor), borderWidth) : QPen(Qt::NoPen));
    painter->setBrush(qAlpha(fill) > 0 ? QBrush(AccColors::color(fill)) : QBrush(Qt::NoBrush));
    painter->drawRoundedRect(box, r, r);
    painter->restore();
}

void AccBoxDecoration::paintShadow(QPainter *painter, const QRectF &rect) const
{
    if (!painter || rect.isEmpty() || !hasShadow())
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(Qt::NoPen);
    constexpr int rings = 6;
    const QRectF box = rect.translated(shadowOffset);
    QColor color = AccColors::color(shadowColor);
    color.setAlphaF(color.alphaF() * 2 / rings);
    painter->setBrush(color);
    for (int ring = 1; ring <= rings; ++ring) {
        const qreal spread = shadowBlur / 2 * ring / rings;
        painter->drawRoundedRect(box.adjusted(-spread, -spread, spread, spread), radius + spread, radius + spread);
    }
    painter->restore();
}

QString AccBoxDecoration::css() const
{
    QString text = QStringLiteral("background-color: %1; border-radius: %2px;")
                       .arg(qAlpha(fill) > 0 ? AccColors::css(fill) : QStringLiteral("transparent"))
                       .arg(qRound(radius));
    if (hasBorder())
        text += QStringLiteral(" border: %1px solid %2;").arg(qRound(borderWidth)).arg(AccColors::css(borderColor));
    else
        text += QStringLiteral(" border: none;");
    return text;
}

AccBoxDecoration AccDecor::card(QRgb color)
{
    AccBoxDecoration decoration;
    decoration.fill = color;
    decoration.borderColor = AccColors::border;
    decoration.borderWidth = 1;
    decoration.radius = 12;
    decoration.shadowColor = AccColors::cardShadow;
    decoration.shadowOffset = QPointF(0, 2);
    decoration.shadowBlur = 12;
    return decoration;
}

AccBoxDecoration AccDecor::sidebarItem(bool hovered, bool selected)
{
    AccBoxDecoration decoration;
    decoration.radius = 10;
    if (selected) {
        decoration.fill = AccColors::sidebarSelected;
        decoration.borderColor = AccColors::border;
        decoration.borderWidth = 1;
    } else if (hovered) {
        decoration.fill = AccColors::sidebarHovered;
    }
    return decoration;
}
