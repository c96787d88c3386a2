/*
 * Gives typed access to a stock count held as JSON, and splits the service's answers into typed
 * counts and a copy of the whole.
 */
#include "models/acc_stock_count.h"

#include "models/acc_record_reading.h"

std::optional<qint64> AccStockCount::id() const
{
    return asInt(json(), "id");
}

std::optional<QString> AccStockCount::status() const
{
    return asString(json(), "status");
}

std::optional<QString> AccStockCount::type() const
{
    return asString(json(), "type");
}

AccStockCountResponse AccStockCountResponse::fromJson(const AccJsonObject &answer)
{
    return {accRecordAt<AccStockCount>(answer, "count"), AccJsonRecord(answer)};
}

AccStockCountsSetupResult AccStockCountsSetupResult::fromJson(const AccJsonObject &answer)
{
    // The braces fill the members in declaration order: the counts, the flag, the raw copy.
    return {accRecordsAt<AccStockCount>(answer, "counts"),
            asBool(answer, "opening_count_available", false), AccJsonRecord(answer)};
}
