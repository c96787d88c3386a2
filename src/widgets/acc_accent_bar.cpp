/*
 * Paints a fixed-size rounded bar in the theme's primary colour, looked up at each repaint.
 */
#include "widgets/acc_accent_bar.h"

#include "theme/acc_colors.h"

#include <QPainter>

AccAccentBar::AccAccentBar(int height, QWidget *parent) : QWidget(parent)
{
    setFixedSize(thickness, height);
}

void AccAccentBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The default pen would outline the shape.
    painter.setPen(Qt::NoPen);
    painter.setBrush(AccColors::color(AccColors::primary));
    painter.drawRoundedRect(QRectF(rect()), 2, 2);
}
