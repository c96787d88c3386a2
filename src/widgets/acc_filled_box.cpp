/*
 * Paints its whole rectangle in one colour and, when the line colour is not fully transparent, a
 * strip over the bottom pixel row; a new fill value schedules a repaint.
 */
#include "widgets/acc_filled_box.h"

#include <QPainter>

AccFilledBox::AccFilledBox(QRgb fill, QWidget *parent, QRgb bottomLine)
    : QWidget(parent)
    , m_fill(fill)
    , m_bottomLine(bottomLine)
{
}

void AccFilledBox::setFill(QRgb fill)
{
    if (fill == m_fill)
        return;
    m_fill = fill;
    update();
}

void AccFilledBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), AccColors::color(m_fill));
    if (qAlpha(m_bottomLine) > 0)
        painter.fillRect(QRect(0, height() - 1, width(), 1), AccColors::color(m_bottomLine));
}
