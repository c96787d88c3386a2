#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

class QWidget;

// Makes a widget of a frameless window a handle that moves the window (no
// edges) or resizes it on the given edges while the left button drags it. The
// window system is asked first (startSystemMove/Resize); when it declines, the
// drag follows the mouse by hand until the button is let go; by hand, a
// maximised or full-screen window stays put. A move starts only once the
// pointer has travelled the drag distance, so that the handle still gets a
// double click.
//
//   new AccWindowDrag(captionBar);                                  // moves
//   new AccWindowDrag(grip, Qt::BottomEdge | Qt::RightEdge);         // resizes
class AccWindowDrag : public QObject
{
    Q_OBJECT

public:
    // Owned by `handle`.
    explicit AccWindowDrag(QWidget *handle, Qt::Edges edges = {});

    Qt::Edges edges() const { return m_edges; }
    // True while the drag follows the mouse by hand.
    bool isManual() const { return !m_window.isNull(); }
    // The window that moves: the handle's own unless set (a dialog's caption
    // moves the window below the dialog).
    void setTarget(QWidget *window) { m_target = window; }

    // `start` moved (no edges) or resized on `edges` by `delta`, never smaller
    // than `minimum`: a side that would pass the minimum stops there while the
    // opposite side stays put.
    static QRect dragged(const QRect &start, Qt::Edges edges, QPoint delta, QSize minimum);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void begin(QPoint globalPos);
    void follow(QPoint globalPos);

    QWidget *m_handle;
    Qt::Edges m_edges;
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_target;
    QPoint m_pressPos;
    QRect m_startGeometry;
    // A move handle was pressed and the move waits for the pointer to travel.
    bool m_pending = false;
};
