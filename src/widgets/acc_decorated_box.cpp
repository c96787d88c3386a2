/*
 * Leaves all drawing to the stored AccBoxDecoration, given the widget's whole rectangle at each
 * repaint; setDecoration swaps it and schedules a repaint.
 */
#include "widgets/acc_decorated_box.h"

#include <QPainter>

AccDecoratedBox::AccDecoratedBox(const AccBoxDecoration &decoration, QWidget *parent)
    : QWidget(parent), m_decoration(decoration)
{
}

void AccDecoratedBox::setDecoration(const AccBoxDecoration &decoration)
{
    m_decoration = decoration;
    update();
}

void AccDecoratedBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_decoration.paint(&painter, rect());
}
