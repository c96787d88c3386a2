/*
 * Reads the listed counts and the opening flag, and keeps the whole answer beside them.
 */
#include "models/acc_stock_counts_setup_result.h"

#include "models/acc_record_reading.h"

AccStockCountsSetupResult AccStockCountsSetupResult::fromJson(const AccJsonObject &answer)
{
    return {accRecordsAt<AccStockCount>(answer, "counts"),
            asBool(answer, "opening_count_available", false), AccJsonRecord(answer)};
}
