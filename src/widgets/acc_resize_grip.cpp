/*
 * Turns a child widget at one side or corner of a window into a resize handle. The edges given at
 * construction pick the cursor and go to an AccWindowDrag, and place() works out the rectangle
 * from the parent's size at that moment, so it has to be called again after the window is resized.
 */
#include "widgets/acc_resize_grip.h"

#include "widgets/acc_window_drag.h"

namespace {

Qt::CursorShape cursorFor(Qt::Edges edges)
{
    const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
    const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
    if (horizontal && vertical) {
        const bool falling = edges == (Qt::TopEdge | Qt::LeftEdge) || edges == (Qt::BottomEdge | Qt::RightEdge);
        return falling ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
    }
    return horizontal ? Qt::SizeHorCursor : Qt::SizeVerCursor;
}

} // namespace

AccResizeGrip::AccResizeGrip(Qt::Edges edges, QWidget *window) : QWidget(window), m_edges(edges)
{
    setCursor(cursorFor(edges));
    new AccWindowDrag(this, edges);
}

void AccResizeGrip::place()
{
    const QWidget *top = parentWidget();
    const int corner = 2 * thickness;
    const bool left = m_edges & Qt::LeftEdge;
    const bool right = m_edges & Qt::RightEdge;
    const bool upper = m_edges & Qt::TopEdge;
    const bool lower = m_edges & Qt::BottomEdge;
    const bool isCorner = (left || right) && (upper || lower);
    // Strips leave the corner squares free: with a thickness of 5 a corner is 10 by 10, so the top
    // strip of a window 800 wide starts at x = 10 and is 780 wide.
    const int w = isCorner ? corner : (left || right) ? thickness : top->width() - 2 * corner;
    const int h = isCorner ? corner : (upper || lower) ? thickness : top->height() - 2 * corner;
    const int x = left ? 0 : right ? top->width() - w : corner;
    const int y = upper ? 0 : lower ? top->height() - h : corner;
    setGeometry(x, y, w, h);
    raise();
}
