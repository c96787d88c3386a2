#include "theme/acc_card.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>

AccCard::AccCard(QWidget *parent, QRgb color) : QFrame(parent), m_decoration(AccDecor::card(color))
{
    setFrameShape(QFrame::NoFrame);
    setAttribute(Qt::WA_StyledBackground, false);
    setContentsMargins(1, 1, 1, 1); // the border
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(AccColors::color(m_decoration.shadowColor));
    shadow->setOffset(m_decoration.shadowOffset);
    shadow->setBlurRadius(m_decoration.shadowBlur);
    setGraphicsEffect(shadow);
}

void AccCard::setColor(QRgb color)
{
    if (m_decoration.fill == color)
        return;
    m_decoration.fill = color;
    update();
}

void AccCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_decoration.paint(&painter, rect());
}
