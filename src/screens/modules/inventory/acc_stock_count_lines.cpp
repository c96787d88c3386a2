/*
 * Sums, filters, merges and converts the lines of a stock count, keeping no state of its own. Most
 * functions read the list and return something new; accMergeStockCountLine and
 * accSetSystemQuantities change the caller's list in place. A merge takes two calls:
 * accStockCountMergeTarget finds the index, then accMergeStockCountLine applies it, so the list
 * must not change between them and both need the same `editIndex`.
 */
#include "screens/modules/inventory/acc_stock_count_lines.h"

#include <algorithm>

AccStockCountTotals accStockCountTotals(const QList<AccStockCountLineDraft> &lines)
{
    AccStockCountTotals totals;
    for (const AccStockCountLineDraft &line : lines) {
        // Variances of opposite sign cancel: +3 and -3 total 0. A zero total therefore doesn't
        // prove that the lines match the books; the two checks below look line by line for that
        // reason.
        totals.variance += line.variance();
        totals.systemValue += line.systemValue();
        totals.countedValue += line.countedValue();
        totals.varianceValue += line.varianceValue();
    }
    return totals;
}

bool accStockCountAnySurplus(const QList<AccStockCountLineDraft> &lines)
{
    return std::any_of(lines.begin(), lines.end(), [](const AccStockCountLineDraft &line) { return line.isSurplus(); });
}

bool accStockCountAnyShortage(const QList<AccStockCountLineDraft> &lines)
{
    return std::any_of(lines.begin(), lines.end(), [](const AccStockCountLineDraft &line) { return line.isShortage(); });
}

QList<AccStockCountLineDraft> accStockCountShortage(const QList<AccStockCountLineDraft> &lines)
{
    QList<AccStockCountLineDraft> shortage;
    for (const AccStockCountLineDraft &line : lines) {
        if (line.isShortage())
            shortage.append(line);
    }
    return shortage;
}

std::optional<int> accStockCountMergeTarget(const QList<AccStockCountLineDraft> &lines,
                                            const AccStockCountLineDraft &line, std::optional<int> editIndex)
{
    for (int i = 0; i < lines.size(); ++i) {
        // The first line of the item settles the answer, even if a later one has it too. With
        // items 5, 7, 5 and `editIndex` 2, a line of item 5 gives 0, while with `editIndex` 0 it
        // gives none.
        if (lines.at(i).itemId() == line.itemId())
            return editIndex && *editIndex == i ? std::nullopt : std::optional<int>(i);
    }
    return std::nullopt;
}

std::optional<int> accMergeStockCountLine(QList<AccStockCountLineDraft> &lines, int target,
                                          const AccStockCountLineDraft &line, std::optional<int> editIndex)
{
    if (target < 0 || target >= lines.size())
        return std::nullopt;
    // The merge comes before the removal below, because `target` counts places in the list as
    // passed in.
    lines[target] = lines.at(target).mergedWith(line);
    int merged = target;
    if (editIndex && *editIndex >= 0 && *editIndex < lines.size() && *editIndex != target) {
        lines.removeAt(*editIndex);
        // The merged line moved up when the edited line stood before it.
        if (*editIndex < target)
            --merged;
    }
    return merged;
}

void accSetSystemQuantities(QList<AccStockCountLineDraft> &lines, const QHash<qint64, double> &quantities)
{
    for (AccStockCountLineDraft &line : lines) {
        // The draft is built anew from its own values with the system quantity replaced. A value
        // added to this constructor must be passed on here too, or the line loses it when
        // quantities are refreshed.
        line = AccStockCountLineDraft(line.itemId(), line.sku(), line.name(), quantities.value(line.itemId(), 0),
                                      line.countedQty(), line.firstPurchasePrice(), line.lastPurchasePrice(),
                                      line.lastPurchaseQty(), line.avgPurchasePriceMonth(), line.unitValuation(),
                                      line.hasStoredValuation());
    }
}

AccJson accStockCountSaveLines(const QList<AccStockCountLineDraft> &lines)
{
    AccJson saved = AccJson::array();
    for (const AccStockCountLineDraft &line : lines)
        saved.push_back(line.toSaveJson());
    return saved;
}

AccJson accStockCountShortageLines(const QList<AccStockCountLineDraft> &lines)
{
    AccJson shortage = AccJson::array();
    for (const AccStockCountLineDraft &line : accStockCountShortage(lines))
        shortage.push_back(line.toShortageJson());
    return shortage;
}
