/*
 * Splits a unit save answer into record and whole answer.
 */
#include "models/acc_unit_response.h"

#include "models/acc_record_reading.h"

AccUnitResponse AccUnitResponse::fromJson(const AccJsonObject &answer)
{
    return {accRecordAt<AccUnit>(answer, "unit"), AccJsonRecord(answer)};
}
