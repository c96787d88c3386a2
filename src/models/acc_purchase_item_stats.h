#pragma once

#include "models/acc_json_record.h"
#include "models/acc_tagged_record.h"

// An item's purchase figures as the service computes them. The callers read
// its numbers from json(): "last_purchase_qty", "last_purchase_price",
// "first_purchase_price", "avg_purchase_price", "avg_purchase_price_month",
// "avg_cost", "available_qty", "unit_valuation".
using AccPurchaseItemStats = AccTaggedRecord<struct AccPurchaseItemStatsTag>;

// The answer of the item statistics request.
struct AccPurchaseItemStatsResult
{
    AccPurchaseItemStats stats; // the object under "stats"; empty when absent
    AccJsonRecord raw;          // the whole answer

    static AccPurchaseItemStatsResult fromJson(const AccJsonObject &answer);
    AccJsonObject toJson() const { return raw.toJson(); }
};
