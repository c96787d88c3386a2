#pragma once

#include <QObject>
#include <QPointF>

class QMouseEvent;
class QWidget;

// Keeps the presses of a double click on the side of a dialog, question,
// picker or menu that they were meant for. When one of those opens or
// closes under a press or release of the pointer, a press that follows
// within the double-click interval at the place where it did (within the
// double-click distance) is swallowed, with its release: the second press of
// the double click that closed a question never lands on the table beneath
// (selecting the row under the pointer), the second press of the double
// click on a picker's row never selects a word in the field beneath, and the
// second press of the double click that opened a question never closes it
// again. A press elsewhere, or later, goes through as ever; so does the
// press beside an open menu or drop-down list that closes it, which the
// window system may hand on to what lies there, with its release.
//
// One filter on the application, installed when the application starts.
// The times are the events' own (those of the window system; a test's
// simulated clock alike).
class AccPressGuard : public QObject
{
    Q_OBJECT

public:
    static AccPressGuard *instance();
    // Installs the guard on the application (done at start; again does
    // nothing).
    static void install();

    // Whether a window of this kind counts: a dialog, a question, a picker,
    // a pop-up menu or drop-down list.
    static bool guards(const QWidget *window);
    // How many presses it has swallowed (for tests).
    int swallowed() const { return m_swallowed; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    AccPressGuard() = default;
    void noteButton(const QMouseEvent *mouse, bool pressed);
    void arm();
    bool swallows(const QMouseEvent *mouse);

    // The last press or release of a pointer button seen.
    bool m_seenButton = false;
    bool m_lastWasPress = false;
    Qt::MouseButton m_lastButton = Qt::NoButton;
    quint64 m_lastTime = 0;
    QPointF m_lastPos;
    // Armed: presses near m_armPos up to the interval after m_armTime go.
    bool m_armed = false;
    quint64 m_armTime = 0;
    QPointF m_armPos;
    // The release of a swallowed press (or of the press under which a
    // window closed) goes too; its button.
    Qt::MouseButton m_releaseToSwallow = Qt::NoButton;
    quint64 m_swallowedTime = 0;
    int m_swallowed = 0;
};
