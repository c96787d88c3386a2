/*
 * Plain arithmetic on lists of widths, without state. A layout shares the available width out as
 * fractions, and those fractions are then turned into whole pixels by rounding the edges between
 * columns instead of the widths themselves.
 */
#include "widgets/acc_column_widths.h"

#include <QtMath>

#include <algorithm>

QList<qreal> accColumnWidths(const QList<AccColumnSpan> &columns, qreal available)
{
    qreal minimums = 0;
    for (const AccColumnSpan &column : columns)
        minimums += column.minWidth;

    QList<qreal> widths(columns.size(), 0);
    if (available > 0 && available < minimums) {
        for (qsizetype i = 0; i < columns.size(); ++i)
            widths[i] = std::max(columns[i].width, columns[i].minWidth);
        return widths;
    }

    QList<bool> fixed(columns.size(), false);
    qreal weights = 0;
    for (const AccColumnSpan &column : columns)
        weights += column.width;
    qreal rest = available;

    bool fixedAny = true;
    // A further pass runs only after one that fixed a column, so the loop ends. With {100, 90} and
    // {100, 40} in 140, the first share is 70, below 90, so it is fixed; the second then gets the
    // remaining 50.
    while (fixedAny) {
        fixedAny = false;
        for (qsizetype i = 0; i < columns.size(); ++i) {
            if (fixed[i] || weights <= 0)
                continue;
            const qreal share = rest * columns[i].width / weights;
            if (share < columns[i].minWidth) {
                fixed[i] = true;
                fixedAny = true;
                widths[i] = columns[i].minWidth;
                weights -= columns[i].width;
                rest -= columns[i].minWidth;
            }
        }
    }
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (!fixed[i] && weights > 0)
            widths[i] = columns[i].width * rest / weights;
    return widths;
}

qreal accTableWidth(const QList<qreal> &widths, qreal available)
{
    qreal sum = 0;
    for (const qreal width : widths)
        sum += width;
    return std::max(sum, available);
}

bool accTableScrollsSideways(const QList<qreal> &widths, qreal available)
{
    return accTableWidth(widths, available) > available + 0.5;
}

qreal accDraggedColumnWidth(qreal width, qreal movement, qreal minWidth)
{
    // std::clamp needs its lower bound not above its upper one, hence the raised limit for a
    // minimum over 960.
    return std::clamp(width + movement, minWidth, std::max(minWidth, accMaxDraggedColumnWidth));
}

QList<int> accPixelColumnWidths(const QList<qreal> &widths)
{
    QList<int> pixels;
    pixels.reserve(widths.size());
    qreal edge = 0;
    int previous = 0;
    for (const qreal width : widths) {
        edge += width;
        // Three widths of 33.4 have edges 33.4, 66.8 and 100.2, which gives 33, 34 and 33:
        // together 100, where rounding each width would give 99.
        const int rounded = qRound(edge);
        pixels.append(std::max(0, rounded - previous));
        previous = std::max(previous, rounded);
    }
    return pixels;
}
