#pragma once

#include "core/acc_json.h"
#include "models/acc_json_record.h"
#include "models/acc_warehouse.h"

// The answer of a warehouse save.
struct AccWarehouseResponse
{
    // The object under "warehouse"; an empty record when absent or not an object.
    AccWarehouse warehouse;
    // A copy of the whole answer.
    AccJsonRecord raw;

    static AccWarehouseResponse fromJson(const AccJsonObject &answer);
    AccJsonObject toJson() const { return raw.toJson(); }
};
