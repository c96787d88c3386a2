#pragma once

#include "core/acc_json.h"
#include "models/acc_warehouse.h"

#include <QList>

// The answer of the warehouse list (not paged).
struct AccWarehousesListResult
{
    // One record per object under "warehouses", in the answer's order.
    QList<AccWarehouse> warehouses;

    static AccWarehousesListResult fromJson(const AccJsonObject &answer);
};
