#pragma once

#include <QList>
#include <QWidget>

// The next `count` stops of the Tab key after `from`, in its window's Tab
// order: the widgets after it that Tab reaches (shown, enabled, taking the
// focus by Tab), fewer when the order comes round to `from` first.
inline QList<QWidget *> accTabStopsAfter(QWidget *from, int count)
{
    QList<QWidget *> stops;
    const QWidget *window = from->window();
    for (QWidget *widget = from->nextInFocusChain(); widget != from && stops.size() < count;
         widget = widget->nextInFocusChain()) {
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisibleTo(window) && widget->isEnabled())
            stops.append(widget);
    }
    return stops;
}
