#pragma once

#include <QWidget>

// An invisible strip along an edge (or a square at a corner) of a frameless
// window that resizes the window from that side.
class AccResizeGrip : public QWidget
{
    Q_OBJECT

public:
    // The thickness of an edge strip; corners are twice as large each way.
    static constexpr int thickness = 5;

    AccResizeGrip(Qt::Edges edges, QWidget *window);

    Qt::Edges edges() const { return m_edges; }
    // Places the grip on its side of the window's rectangle, above the content.
    void place();

private:
    Qt::Edges m_edges;
};
