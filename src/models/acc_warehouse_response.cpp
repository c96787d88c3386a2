/*
 * Splits a warehouse save answer into record and whole answer.
 */
#include "models/acc_warehouse_response.h"

#include "models/acc_record_reading.h"

AccWarehouseResponse AccWarehouseResponse::fromJson(const AccJsonObject &answer)
{
    return {accRecordAt<AccWarehouse>(answer, "warehouse"), AccJsonRecord(answer)};
}
