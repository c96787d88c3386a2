/*
 * Filters the mouse events of the handle and turns a left press into a move or a resize. begin()
 * offers the drag to the window system and, if that declines, records the window, the press point
 * and the start geometry, from which follow() works out each new position. m_pending marks a move
 * still waiting for the pointer to travel; a set m_window marks a drag followed by hand.
 */
#include "widgets/acc_window_drag.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

AccWindowDrag::AccWindowDrag(QWidget *handle, Qt::Edges edges) : QObject(handle), m_handle(handle), m_edges(edges)
{
    handle->installEventFilter(this);
}

bool AccWindowDrag::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_handle)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        if (m_edges) {
            begin(mouse->globalPosition().toPoint());
        } else {
            // A move starts once the pointer has travelled with the button
            // held: a window system that takes the move over would swallow
            // the second press of a double click (which maximises).
            m_window.clear();
            m_pending = true;
            m_pressPos = mouse->globalPosition().toPoint();
        }
        return true;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint at = mouse->globalPosition().toPoint();
        // The distance is the sum of both axes: with a drag distance of 10, a pointer 6 across and
        // 4 down starts the move.
        if (m_pending && (mouse->buttons() & Qt::LeftButton)
            && (at - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
            m_pending = false;
            const QPoint pressed = m_pressPos;
            // Starts from the press point, not from `at`, so a move by hand also covers the
            // distance already travelled.
            begin(pressed);
        }
        if (!isManual())
            return false;
        follow(at);
        return true;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Hide:
        // Ends both the waiting and the manual state, yet passes the event on so that the handle
        // still gets it.
        m_pending = false;
        m_window.clear();
        return false;
    default:
        return false;
    }
}

void AccWindowDrag::begin(QPoint globalPos)
{
    m_window.clear();
    // A target that was never set or has been destroyed gives way to the handle's own window.
    QWidget *window = m_target ? m_target.data() : m_handle->window();
    // The window system may also restore a maximised window that is dragged.
    if (QWindow *handle = window->windowHandle()) {
        const bool started = m_edges ? handle->startSystemResize(m_edges) : handle->startSystemMove();
        if (started)
            return;
    }
    if (window->isMaximized() || window->isFullScreen())
        return;
    m_window = window;
    m_pressPos = globalPos;
    m_startGeometry = window->geometry();
}

void AccWindowDrag::follow(QPoint globalPos)
{
    // Measured from the press, not from the last event, so an edge held at the minimum meets the
    // pointer again when it comes back.
    const QRect target = dragged(m_startGeometry, m_edges, globalPos - m_pressPos, m_window->minimumSize());
    if (m_edges)
        m_window->setGeometry(target);
    else
        m_window->move(target.topLeft());
}

QRect AccWindowDrag::dragged(const QRect &start, Qt::Edges edges, QPoint delta, QSize minimum)
{
    if (!edges)
        return start.translated(delta);
    // QRect's right and bottom are inclusive, hence the ones below. With left 100, width 300
    // (right 399) and minimum width 200, the left edge stops at 399 + 1 - 200 = 200.
    QRect rect = start;
    if (edges & Qt::LeftEdge)
        rect.setLeft(qMin(start.left() + delta.x(), start.right() + 1 - minimum.width()));
    if (edges & Qt::RightEdge)
        rect.setRight(qMax(start.right() + delta.x(), start.left() + minimum.width() - 1));
    if (edges & Qt::TopEdge)
        rect.setTop(qMin(start.top() + delta.y(), start.bottom() + 1 - minimum.height()));
    if (edges & Qt::BottomEdge)
        rect.setBottom(qMax(start.bottom() + delta.y(), start.top() + minimum.height() - 1));
    return rect;
}
