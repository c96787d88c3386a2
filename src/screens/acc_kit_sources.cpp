/*
 * Adapts service calls to the function types the item pickers and the warehouse filter take: each
 * returned function starts a coroutine that awaits a list and converts it row by row, keeping its
 * order.
 */
#include "screens/acc_kit_sources.h"

#include "domain/mappers/acc_catalogue_mappers.h"
#include "domain/repositories/acc_inventory_repository.h"
#include "models/acc_item.h"
#include "services/acc_api.h"

#include <QList>

#include <utility>

namespace {

QCoro::Task<AccPickerRows> itemObjects(QCoro::Task<QList<AccItem>> request)
{
    const QList<AccItem> items = co_await std::move(request);
    AccPickerRows rows;
    rows.reserve(items.size());
    for (const AccItem &item : items)
        rows.append(item.toJson());
    co_return rows;
}

// The parameter is a value, so the coroutine's frame keeps its own copy across the co_await, even
// if the function that started it is destroyed meanwhile.
QCoro::Task<QList<AccJsonObject>> warehouseObjects(AccRepositories repositories)
{
    const QList<WarehouseEntity> entities = co_await repositories.inventory().listWarehouses();
    QList<AccJsonObject> rows;
    rows.reserve(entities.size());
    for (const WarehouseEntity &entity : entities)
        rows.append(toDto(entity).json());
    co_return rows;
}

} // namespace

AccPickerSearch accItemSearch(AccApi &api)
{
    return [api = &api](QString query) { return itemObjects(api->suggestItems(std::move(query))); };
}

AccWarehouseFilterButton::Load accWarehouseList(AccRepositories repositories)
{
    return [repositories = std::move(repositories)] { return warehouseObjects(repositories); };
}
