#pragma once

#include "core/acc_json.h"
#include "models/acc_json_record.h"
#include "models/acc_stock_count.h"

// The answer of a stock count read or save.
struct AccStockCountResponse
{
    // The object under "count"; an empty record when absent or not an object.
    AccStockCount count;
    // A copy of the whole answer.
    AccJsonRecord raw;

    static AccStockCountResponse fromJson(const AccJsonObject &answer);
    AccJsonObject toJson() const { return raw.toJson(); }
};
