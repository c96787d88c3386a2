/*
 * Turns the objects under "warehouses" into a list of warehouse records.
 */
#include "models/acc_warehouses_list_result.h"

#include "models/acc_record_reading.h"

AccWarehousesListResult AccWarehousesListResult::fromJson(const AccJsonObject &answer)
{
    return {accRecordsAt<AccWarehouse>(answer, "warehouses")};
}
