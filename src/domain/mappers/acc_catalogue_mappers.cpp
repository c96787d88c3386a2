/*
 * Converts stock items, warehouses and units between service records and domain entities, and
 * unwraps the answers that carry one saved record. The three pairs follow one pattern: typed
 * fields and names are read out, extraFromJson keeps the rest, and toDto writes typed fields,
 * names and extra in that order. That order matters for "name", which is both written by putNames
 * and kept in extra: the later write restores the row's own text.
 */
#include "domain/mappers/acc_catalogue_mappers.h"

#include "domain/mappers/acc_dto_writer.h"

ItemEntity toEntity(const AccItem &item)
{
    // namesFromJson raises LocalizedNamesTypeError for a name that is not text. Nothing here
    // catches it, so one such row also ends the mapping of a whole list through toEntities.
    return ItemEntity(item.id(), item.sku(), namesFromJson(item.json()), item.unitId(),
                      item.isActive(),
                      extraFromJson(item.json(), {"id", "sku", "name_ar", "name_ku", "unit_id",
                                                  "is_active"}));
}

ItemEntity toEntity(const AccItemResponse &response)
{
    return toEntity(response.item);
}

AccItem toDto(const ItemEntity &item)
{
    // An unset sku leaves its key out of the record, while "is_active" is written even when false.
    return AccItem(AccDtoWriter()
                       .putIfSet("id", item.id())
                       .putIfSet("sku", item.sku())
                       .putNames(item.names())
                       .putIfSet("unit_id", item.unitId())
                       .put("is_active", item.isActive())
                       .putExtra(item.extra())
                       .take());
}

WarehouseEntity toEntity(const AccWarehouse &warehouse)
{
    // A warehouse without a code gets empty text here, and toDto then writes "code" as an empty
    // string instead of leaving it out.
    return WarehouseEntity(warehouse.id(), warehouse.code().value_or(QString()),
                           namesFromJson(warehouse.json()), warehouse.isActive(),
                           warehouse.isDefault(),
                           extraFromJson(warehouse.json(), {"id", "code", "name_ar", "name_ku",
                                                            "is_active", "is_default"}));
}

WarehouseEntity toEntity(const AccWarehouseResponse &response)
{
    return toEntity(response.warehouse);
}

AccWarehouse toDto(const WarehouseEntity &warehouse)
{
    return AccWarehouse(AccDtoWriter()
                            .putIfSet("id", warehouse.id())
                            .put("code", warehouse.code())
                            .putNames(warehouse.names())
                            .put("is_active", warehouse.isActive())
                            .put("is_default", warehouse.isDefault())
                            .putExtra(warehouse.extra())
                            .take());
}

UnitEntity toEntity(const AccUnit &unit)
{
    return UnitEntity(unit.id(), unit.code().value_or(QString()), namesFromJson(unit.json()),
                      unit.isActive(),
                      extraFromJson(unit.json(), {"id", "code", "name_ar", "name_ku",
                                                  "is_active"}));
}

UnitEntity toEntity(const AccUnitResponse &response)
{
    return toEntity(response.unit);
}

AccUnit toDto(const UnitEntity &unit)
{
    // The keys come out in the order of these calls, with the extra keys after them, not in the
    // order of the original row.
    return AccUnit(AccDtoWriter()
                       .putIfSet("id", unit.id())
                       .put("code", unit.code())
                       .putNames(unit.names())
                       .put("is_active", unit.isActive())
                       .putExtra(unit.extra())
                       .take());
}
