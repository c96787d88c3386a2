/*
 * Reads unit fields from the record's JSON at each call, and builds units from a save or list
 * answer.
 */
#include "models/acc_unit.h"

#include "models/acc_record_reading.h"

std::optional<qint64> AccUnit::id() const
{
    return asInt(json(), "id");
}

std::optional<QString> AccUnit::code() const
{
    return asString(json(), "code");
}

std::optional<QString> AccUnit::name() const
{
    return asString(json(), "name");
}

bool AccUnit::isActive() const
{
    return asBool(json(), "is_active", true);
}

AccUnitResponse AccUnitResponse::fromJson(const AccJsonObject &answer)
{
    // The initializers follow the struct's member order: the record, then the whole answer.
    return {accRecordAt<AccUnit>(answer, "unit"), AccJsonRecord(answer)};
}

AccUnitsListResult AccUnitsListResult::fromJson(const AccJsonObject &answer)
{
    return {accRecordsAt<AccUnit>(answer, "units")};
}
