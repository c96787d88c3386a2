#include "theme/acc_card.h"

#include <QEvent>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QtMath>
#include <QPainter>

AccCard::AccCard(QWidget *parent, QRgb color) : QFrame(parent), m_decoration(AccDecor::card(color))
{
    setFrameShape(QFrame::NoFrame);
    setAttribute(Qt::WA_StyledBackground, false);
    setContentsMargins(1, 1, 1, 1); // the border
    watchParent();
}

void AccCard::setColor(QRgb color)
{
    if (m_decoration.fill == color)
        return;
    m_decoration.fill = color;
    update();
}

bool AccCard::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ParentChange:
        watchParent();
        break;
    case QEvent::Move:
        updateShadow(QRect(static_cast<QMoveEvent *>(event)->oldPos(), size()));
        updateShadow(geometry());
        break;
    case QEvent::Resize:
        updateShadow(QRect(pos(), static_cast<QResizeEvent *>(event)->oldSize()));
        updateShadow(geometry());
        break;
    case QEvent::Show:
    case QEvent::Hide:
        updateShadow(geometry());
        break;
    default:
        break;
    }
    return QFrame::event(event);
}

void AccCard::watchParent()
{
    if (m_watched == parentWidget())
        return;
    if (m_watched)
        m_watched->removeEventFilter(this);
    m_watched = parentWidget();
    if (m_watched)
        m_watched->installEventFilter(this);
}

void AccCard::updateShadow(const QRect &box)
{
    if (!m_watched || !m_decoration.hasShadow())
        return;
    const qreal reach = m_decoration.shadowBlur + qMax(qAbs(m_decoration.shadowOffset.x()), qAbs(m_decoration.shadowOffset.y()));
    const int margin = qCeil(reach) + 1;
    m_watched->update(box.adjusted(-margin, -margin, margin, margin));
}

bool AccCard::eventFilter(QObject *watched, QEvent *event)
{
    // Runs inside the parent's paint event, before the parent paints its own
    // content (which for a plain container is nothing).
    if (watched == m_watched && event->type() == QEvent::Paint && isVisible() && m_decoration.hasShadow()) {
        QPainter painter(m_watched);
        m_decoration.paintShadow(&painter, QRectF(geometry()));
    }
    return QFrame::eventFilter(watched, event);
}

void AccCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_decoration.paint(&painter, rect());
}
