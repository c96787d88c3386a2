#pragma once

#include <QList>

// How a list table shares its width out over its columns (pure functions, no
// widgets; AccDataTable applies them).
//
//   const QList<qreal> widths = accColumnWidths({{36, 32}, {120, 80}, {140, 96}}, 600);
//   // 72.97, 243.24, 283.78: in proportion to the preferred widths, filling 600
//
// A column's preferred width is also its weight. With room to spare the
// columns stretch in proportion until they fill the available width exactly;
// when room is short they shrink in proportion, but none below its minimum;
// when even the minimums do not fit, every column keeps the larger of its
// preferred width and its minimum and the table scrolls sideways.

struct AccColumnSpan
{
    qreal width = 0;     // preferred width and weight, logical pixels
    qreal minWidth = 40; // never narrower than this
};

// The widest a user can drag a column.
constexpr qreal accMaxDraggedColumnWidth = 960;

// The widths in use for `available` pixels (see above). Columns whose share
// falls strictly below their minimum are fixed at the minimum, one pass over
// the columns after another (each fix at once reducing what the later columns
// of the same pass share), until a pass fixes none; the rest share what is left.
QList<qreal> accColumnWidths(const QList<AccColumnSpan> &columns, qreal available);

// The table's width: the sum of `widths` or `available`, whichever is larger.
qreal accTableWidth(const QList<qreal> &widths, qreal available);

// Whether the columns need more than `available` (by more than half a pixel),
// so the table scrolls sideways.
bool accTableScrollsSideways(const QList<qreal> &widths, qreal available);

// A column dragged by `movement` pixels (positive: towards the end side; the
// caller negates a right-to-left drag): `width` plus the movement, held
// between `minWidth` and accMaxDraggedColumnWidth.
qreal accDraggedColumnWidth(qreal width, qreal movement, qreal minWidth);

// Whole-pixel widths for `widths` laid side by side: each column edge is
// rounded, so the pixel widths add up to the rounded total.
QList<int> accPixelColumnWidths(const QList<qreal> &widths);
