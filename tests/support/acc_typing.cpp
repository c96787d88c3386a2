/*
 * Sends text to a widget as synchronous key press and release events, one pair per code point, so
 * a surrogate pair travels together in one event.
 */
#include "acc_typing.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

void accTypeText(QWidget *widget, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        QString unit(text[i]);
        if (text[i].isHighSurrogate() && i + 1 < text.size())
            unit += text[++i];
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, unit);
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, unit);
        QApplication::sendEvent(widget, &release);
    }
}
