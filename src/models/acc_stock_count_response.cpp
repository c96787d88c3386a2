/*
 * Pairs the count read from the answer with a copy of the whole.
 */
#include "models/acc_stock_count_response.h"

#include "models/acc_record_reading.h"

AccStockCountResponse AccStockCountResponse::fromJson(const AccJsonObject &answer)
{
    return {accRecordAt<AccStockCount>(answer, "count"), AccJsonRecord(answer)};
}
