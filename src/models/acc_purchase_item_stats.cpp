/*
 * Pairs the typed figures under "stats" with the raw answer that toJson() returns.
 */
#include "models/acc_purchase_item_stats.h"

#include "models/acc_record_reading.h"

AccPurchaseItemStatsResult AccPurchaseItemStatsResult::fromJson(const AccJsonObject &answer)
{
    return {accRecordAt<AccPurchaseItemStats>(answer, "stats"), AccJsonRecord(answer)};
}
