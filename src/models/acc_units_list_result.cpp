/*
 * Turns the objects under "units" into unit records, in order.
 */
#include "models/acc_units_list_result.h"

#include "models/acc_record_reading.h"

AccUnitsListResult AccUnitsListResult::fromJson(const AccJsonObject &answer)
{
    return {accRecordsAt<AccUnit>(answer, "units")};
}
