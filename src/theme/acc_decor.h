#pragma once

#include "theme/acc_colors.h"

#include <QPointF>
#include <QString>

class QPainter;
class QRectF;

// A box look: fill, border, rounded corners and an optional soft shadow.
struct AccBoxDecoration
{
    QRgb fill = 0x00000000;
    QRgb borderColor = 0x00000000;
    qreal borderWidth = 0;
    qreal radius = 0;
    QRgb shadowColor = 0x00000000;
    QPointF shadowOffset;
    qreal shadowBlur = 0;

    bool hasBorder() const { return borderWidth > 0 && qAlpha(borderColor) > 0; }
    bool hasShadow() const { return qAlpha(shadowColor) > 0 && shadowBlur > 0; }
    // Fill and border inside `rect` (the shadow is drawn by whoever owns the
    // space around the box, see AccCard).
    void paint(QPainter *painter, const QRectF &rect) const;
    // The soft shadow of a box at `rect`: rings of growing size, darkest at
    // the box's edge, fading over the blur radius. Cheap enough to repaint.
    void paintShadow(QPainter *painter, const QRectF &rect) const;
    // Fill, border and corners as style sheet declarations.
    QString css() const;
};

// The shared box looks.
struct AccDecor
{
    // White (or `color`), a 1-pixel hairline border, corners of 12 and a soft
    // shadow 2 pixels down.
    static AccBoxDecoration card(QRgb color = AccColors::surface);
    // An entry of the sidebar: the selected look wins over the hovered one.
    static AccBoxDecoration sidebarItem(bool hovered, bool selected);
};
