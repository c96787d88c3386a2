#pragma once

#include "core/acc_json.h"
#include "l10n/acc_locale.h"
#include "l10n/acc_localized_name.h"
#include "models/acc_stock_issue_line_draft.h"
#include "models/acc_stock_count_line_draft.h"
#include "models/acc_stock_line_draft.h"
#include "widgets/acc_line_dialog.h"

#include <QList>
#include <QString>

#include <optional>

// The names of a stock document's lines after a change of language.

// A copy of `line` under `name`.
inline AccStockLineDraft accLineRenamed(const AccStockLineDraft &line, const QString &name)
{
    return AccStockLineDraft(line.itemId(), line.sku(), name, line.qty(), line.availableQty());
}

inline AccStockIssueLineDraft accLineRenamed(const AccStockIssueLineDraft &line, const QString &name)
{
    return AccStockIssueLineDraft(line.itemId(), line.sku(), name, line.qty(), line.systemQty(), line.countedQty(),
                                  line.unitValuation(), line.valuationEstimated(), line.availableQty());
}

inline AccStockCountLineDraft accLineRenamed(const AccStockCountLineDraft &line, const QString &name)
{
    return AccStockCountLineDraft(line.itemId(), line.sku(), name, line.systemQty(), line.countedQty(),
                                  line.firstPurchasePrice(), line.lastPurchasePrice(), line.lastPurchaseQty(),
                                  line.avgPurchasePriceMonth(), line.unitValuation(), line.hasStoredValuation());
}

// Each of `lines` whose item is among `items` takes the item's name in
// `locale`, as a line added in that language would; the others keep theirs.
// Whether any line changed.
template<class Line>
bool accRenameLines(QList<Line> &lines, const QList<AccJsonObject> &items, AccLocale locale)
{
    bool changed = false;
    for (Line &line : lines) {
        const std::optional<AccJsonObject> item = accLineItemById(items, line.itemId());
        if (!item)
            continue;
        const QString name = AccLocalizedName::resolve(*item, locale);
        if (name == line.name())
            continue;
        line = accLineRenamed(line, name);
        changed = true;
    }
    return changed;
}
