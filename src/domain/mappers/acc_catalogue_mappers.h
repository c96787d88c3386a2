#pragma once

#include "domain/entities/acc_catalogue_entities.h"
#include "models/acc_item.h"
#include "models/acc_unit.h"
#include "models/acc_warehouse.h"

// Stock items, warehouses and units: records to entities and back. The plain
// "name" stays in extra() as the service sent it: the names keep only what
// they can show, and the way back must not lose the original.

ItemEntity toEntity(const AccItem &item);
// The saved item of the answer.
ItemEntity toEntity(const AccItemResponse &response);
AccItem toDto(const ItemEntity &item);

WarehouseEntity toEntity(const AccWarehouse &warehouse);
WarehouseEntity toEntity(const AccWarehouseResponse &response);
AccWarehouse toDto(const WarehouseEntity &warehouse);

UnitEntity toEntity(const AccUnit &unit);
UnitEntity toEntity(const AccUnitResponse &response);
AccUnit toDto(const UnitEntity &unit);
