#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QList>
#include <QMouseEvent>
#include <QPoint>
#include <QWidget>

// Mouse events delivered straight to a widget (and on to its parents while
// no one accepts them, as Qt does), with a global position of the test's
// choosing: a drag whose target moves under the mouse stays exact.
//
//   accSendMouse(header, QEvent::MouseButtonPress, {10, 10});
//   accSendMouse(header, QEvent::MouseMove, {10, 10}, header->mapToGlobal(QPoint(10, 10)) + QPoint(300, 0));
//
// `timestamp` is the event's time in milliseconds (what tells a double click
// from two clicks).
inline void accSendMouse(QWidget *widget, QEvent::Type type, QPoint local, QPoint global = QPoint(-1, -1),
                         quint64 timestamp = 0)
{
    if (global == QPoint(-1, -1))
        global = widget->mapToGlobal(local);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(local), QPointF(global), button, buttons, Qt::NoModifier);
    event.setTimestamp(timestamp);
    QApplication::sendEvent(widget, &event);
}

// A press, moves in steps to `offset` and a release, all on `widget`.
inline void accDragBy(QWidget *widget, QPoint local, QPoint offset, int steps = 4)
{
    const QPoint start = widget->mapToGlobal(local);
    accSendMouse(widget, QEvent::MouseButtonPress, local, start);
    for (int step = 1; step <= steps; ++step)
        accSendMouse(widget, QEvent::MouseMove, local, start + offset * step / steps);
    accSendMouse(widget, QEvent::MouseButtonRelease, local, start + offset);
}

// Where each shown button of `window` is on the screen, in the order found:
// a form whose buttons jump as a line comes or goes shows another list.
inline QList<QPoint> accButtonPlaces(QWidget *window)
{
    QList<QPoint> places;
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
        if (button->isVisible())
            places << button->mapToGlobal(QPoint(0, 0));
    return places;
}

// Runs the layout passes a change asked for, those they ask for in turn
// (a dialog fits its panel to its content a pass later) included.
inline void accSettleLayouts()
{
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::processEvents();
}
