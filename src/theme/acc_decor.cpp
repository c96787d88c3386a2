#include "theme/acc_decor.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <QtMath>

namespace {

bool isWhole(qreal value)
{
    return qFuzzyCompare(value + 1, qreal(qRound(value)) + 1);
}

// Fill and border as one shape.
void paintShape(const AccBoxDecoration &decoration, QPainter *painter, const QRectF &rect)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    // The border is drawn inside the box: its middle line runs half a width in.
    const bool border = decoration.hasBorder();
    const qreal inset = border ? decoration.borderWidth / 2.0 : 0.0;
    const QRectF box = rect.adjusted(inset, inset, -inset, -inset);
    const qreal r = qMax<qreal>(0, decoration.radius - inset);
    painter->setPen(border ? QPen(AccColors::color(decoration.borderColor), decoration.borderWidth)
                           : QPen(Qt::NoPen));
    painter->setBrush(qAlpha(decoration.fill) > 0 ? QBrush(AccColors::color(decoration.fill)) : QBrush(Qt::NoBrush));
    painter->drawRoundedRect(box, r, r);
    painter->restore();
}

// A tall box whose straight middle is whole pixels of its border and fill
// (an opaque fill, no border or an opaque one of whole pixels, a box on the
// pixel grid): the rounded ends as the shape, clipped to their bands, and the
// middle as plain boxes. False, painting nothing, for any other box.
bool paintTallOpaque(const AccBoxDecoration &decoration, QPainter *painter, const QRectF &rect)
{
    const QTransform &transform = painter->deviceTransform();
    const bool hasBorder = decoration.hasBorder();
    if (qAlpha(decoration.fill) != 255
        || (hasBorder && (qAlpha(decoration.borderColor) != 255 || !isWhole(decoration.borderWidth)))
        || transform.type() > QTransform::TxTranslate || !isWhole(transform.dx()) || !isWhole(transform.dy())
        || !isWhole(rect.x()) || !isWhole(rect.y()) || !isWhole(rect.width()) || !isWhole(rect.height()))
        return false;
    const int border = hasBorder ? qRound(decoration.borderWidth) : 0;
    const QRect box = rect.toRect();
    const int band = qCeil(decoration.radius) + border + 1;
    if (box.height() < 4 * band || box.width() <= 2 * border)
        return false;
    for (const QRect &end : {QRect(box.left(), box.top(), box.width(), band),
                             QRect(box.left(), box.bottom() + 1 - band, box.width(), band)}) {
        painter->save();
        painter->setClipRect(end, Qt::IntersectClip);
        paintShape(decoration, painter, rect);
        painter->restore();
    }
    const QRect middle(box.left(), box.top() + band, box.width(), box.height() - 2 * band);
    if (border > 0)
        painter->fillRect(middle, AccColors::color(decoration.borderColor));
    painter->fillRect(middle.adjusted(border, 0, -border, 0), AccColors::color(decoration.fill));
    return true;
}

} // namespace

void AccBoxDecoration::paint(QPainter *painter, const QRectF &rect) const
{
    if (!painter || rect.isEmpty())
        return;
    // A tall box drawn as one shape is filled line by line, which the raster
    // engine spreads over threads at a cost above the work itself: its
    // straight middle is filled as plain boxes instead, the same pixels.
    if (!paintTallOpaque(*this, painter, rect))
        paintShape(*this, painter, rect);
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
