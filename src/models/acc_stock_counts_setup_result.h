#pragma once

#include "core/acc_json.h"
#include "models/acc_json_record.h"
#include "models/acc_stock_count.h"

#include <QList>

// The answer of the stock count list.
struct AccStockCountsSetupResult
{
    // One record per object under "counts", in the answer's order.
    QList<AccStockCount> counts;
    // Whether an opening count may still be made ("opening_count_available",
    // read as a flag; false when absent).
    bool openingCountAvailable = false;
    // A copy of the whole answer.
    AccJsonRecord raw;

    static AccStockCountsSetupResult fromJson(const AccJsonObject &answer);
    AccJsonObject toJson() const { return raw.toJson(); }
};
