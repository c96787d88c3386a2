#pragma once

#include "models/acc_stock_count_line_draft.h"

#include <QString>

#include <array>

// Which lines of a stock count a printed count sheet holds. The print options
// dialog asks for it; the stock count printer keeps the lines it accepts.
enum class AccStockCountPrintFilter
{
    all,      // every line
    positive, // variance above the tolerance (surplus)
    negative, // variance below minus the tolerance (shortage)
    nonZero,  // either
};

// The four choices in the order they are offered.
inline constexpr std::array<AccStockCountPrintFilter, 4> kAccStockCountPrintFilters = {
    AccStockCountPrintFilter::all, AccStockCountPrintFilter::positive, AccStockCountPrintFilter::negative,
    AccStockCountPrintFilter::nonZero};

// The value's name: "all", "positive", "negative", "nonZero".
inline QString accStockCountPrintFilterName(AccStockCountPrintFilter filter)
{
    switch (filter) {
    case AccStockCountPrintFilter::positive:
        return QStringLiteral("positive");
    case AccStockCountPrintFilter::negative:
        return QStringLiteral("negative");
    case AccStockCountPrintFilter::nonZero:
        return QStringLiteral("nonZero");
    case AccStockCountPrintFilter::all:
        break;
    }
    return QStringLiteral("all");
}

// The text form: "AccStockCountPrintFilter." and the name.
inline QString accStockCountPrintFilterText(AccStockCountPrintFilter filter)
{
    return QStringLiteral("AccStockCountPrintFilter.") + accStockCountPrintFilterName(filter);
}

// The label key of the choice ("stockCounts.printFilterAll" ...).
inline QString accStockCountPrintFilterLabelKey(AccStockCountPrintFilter filter)
{
    QString name = accStockCountPrintFilterName(filter);
    name[0] = name[0].toUpper();
    return QStringLiteral("stockCounts.printFilter") + name;
}

// Whether a line whose counted less system quantity is `variance` is printed.
inline bool accStockCountPrintFilterKeeps(AccStockCountPrintFilter filter, double variance)
{
    switch (filter) {
    case AccStockCountPrintFilter::positive:
        return variance > kAccStockCountVarianceTolerance;
    case AccStockCountPrintFilter::negative:
        return variance < -kAccStockCountVarianceTolerance;
    case AccStockCountPrintFilter::nonZero:
        return variance > kAccStockCountVarianceTolerance || variance < -kAccStockCountVarianceTolerance;
    case AccStockCountPrintFilter::all:
        break;
    }
    return true;
}
