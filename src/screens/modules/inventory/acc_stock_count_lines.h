#pragma once

#include "core/acc_json.h"
#include "models/acc_stock_count_line_draft.h"

#include <QHash>
#include <QList>

#include <optional>

// The arithmetic of a stock count's lines, apart from the form.

// Totals over every line, hidden ones too.
struct AccStockCountTotals
{
    double variance = 0;
    double systemValue = 0;
    double countedValue = 0;
    double varianceValue = 0;
};
AccStockCountTotals accStockCountTotals(const QList<AccStockCountLineDraft> &lines);

// Whether a line counts more than the books hold, or less.
bool accStockCountAnySurplus(const QList<AccStockCountLineDraft> &lines);
bool accStockCountAnyShortage(const QList<AccStockCountLineDraft> &lines);

// The lines counted short of the books, in order.
QList<AccStockCountLineDraft> accStockCountShortage(const QList<AccStockCountLineDraft> &lines);

// The line that a returned line must merge into: the first line of its
// item, unless that is the edited line itself (`editIndex`); none when the
// line can be placed directly.
std::optional<int> accStockCountMergeTarget(const QList<AccStockCountLineDraft> &lines,
                                            const AccStockCountLineDraft &line, std::optional<int> editIndex);

// Merges `line` into the line at `target` (its counted quantity added); with
// a valid `editIndex` other than `target` the edited line goes. The merged
// line's new place; none (nothing changed) for a `target` out of range.
std::optional<int> accMergeStockCountLine(QList<AccStockCountLineDraft> &lines, int target,
                                          const AccStockCountLineDraft &line, std::optional<int> editIndex);

// Every line's system quantity from `quantities` (0 for an item missing).
void accSetSystemQuantities(QList<AccStockCountLineDraft> &lines, const QHash<qint64, double> &quantities);

// The "lines" of a save, and of the shortage hand-over (the shortage lines).
AccJson accStockCountSaveLines(const QList<AccStockCountLineDraft> &lines);
AccJson accStockCountShortageLines(const QList<AccStockCountLineDraft> &lines);
