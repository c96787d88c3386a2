/*
 * Reads warehouse fields from the record's JSON at each call, and builds warehouses from a save or
 * list answer.
 */
#include "models/acc_warehouse.h"

#include "models/acc_record_reading.h"

std::optional<qint64> AccWarehouse::id() const
{
    return asInt(json(), "id");
}

std::optional<QString> AccWarehouse::code() const
{
    return asString(json(), "code");
}

bool AccWarehouse::isActive() const
{
    return asBool(json(), "is_active", true);
}

bool AccWarehouse::isDefault() const
{
    // The fallback is the opposite of isActive's: with neither key present, a warehouse is active
    // but not the default.
    return asBool(json(), "is_default", false);
}

AccWarehouseResponse AccWarehouseResponse::fromJson(const AccJsonObject &answer)
{
    return {accRecordAt<AccWarehouse>(answer, "warehouse"), AccJsonRecord(answer)};
}

AccWarehousesListResult AccWarehousesListResult::fromJson(const AccJsonObject &answer)
{
    return {accRecordsAt<AccWarehouse>(answer, "warehouses")};
}
