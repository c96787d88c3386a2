#pragma once

#include "widgets/acc_accessibility.h"

#include <QAccessible>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

// What the program tells screen readers (accTell) while it lives, each event
// kept with what its object read at that moment: no screen reader runs in a
// test, and Qt tells it nothing without one, so only the program's own
// events are heard.
//
//   AccScreenReaderEar ear;
//   QTest::keyClick(table, Qt::Key_Right);
//   QCOMPARE(ear.focusNames(), QStringList{QStringLiteral("Edit")});
class AccScreenReaderEar
{
public:
    struct Heard
    {
        QAccessible::Event type;
        QAccessible::Role role;
        QString name;
        QPointer<QObject> object;
        int cursor = -1; // a caret's place (QAccessible::TextCaretMoved)
    };

    AccScreenReaderEar()
    {
        accListenToTold([this](QAccessibleEvent *event) { hear(event); });
    }
    ~AccScreenReaderEar() { accListenToTold(nullptr); }
    AccScreenReaderEar(const AccScreenReaderEar &) = delete;
    AccScreenReaderEar &operator=(const AccScreenReaderEar &) = delete;

    const QList<Heard> &heard() const { return m_heard; }
    void clear() { m_heard.clear(); }
    // The names heard with the focus, in order.
    QStringList focusNames() const { return namesOf(QAccessible::Focus); }
    QStringList namesOf(QAccessible::Event type) const
    {
        QStringList names;
        for (const Heard &heard : m_heard)
            if (heard.type == type)
                names << heard.name;
        return names;
    }
    // Whether `object` was told of with `type`.
    bool told(QObject *object, QAccessible::Event type) const
    {
        for (const Heard &heard : m_heard)
            if (heard.type == type && heard.object == object)
                return true;
        return false;
    }

private:
    void hear(QAccessibleEvent *event)
    {
        QAccessibleInterface *face = event->accessibleInterface();
        Heard heard{event->type(), face ? face->role() : QAccessible::NoRole,
                    face ? face->text(QAccessible::Name) : QString(), event->object()};
        if (event->type() == QAccessible::TextCaretMoved)
            heard.cursor = static_cast<QAccessibleTextCursorEvent *>(event)->cursorPosition();
        m_heard << heard;
    }

    QList<Heard> m_heard;
};
