/*
 * Turns one warehouse's stock rows into a lookup from item id to quantity. accReadWarehouseStock
 * awaits the inventory list, converts the entities to JSON objects and hands them to
 * accStockQuantities, which reads nested ids through accWholeNumber. Nothing is kept between
 * calls.
 */
#include "screens/shared/acc_warehouse_stock.h"

#include "core/acc_json_coercion.h"
#include "domain/entities/acc_stock_entities.h"
#include "domain/mappers/acc_dto_mappers.h"
#include "domain/repositories/acc_inventory_repository.h"

#include <cmath>
#include <optional>
#include <utility>

qint64 accWholeNumber(const AccJson *value)
{
    if (!value)
        return 0;
    if (const std::optional<qint64> whole = asInt(*value))
        return *whole;
    const std::optional<double> real = asDouble(*value);
    // 9.2e18 lies just under 2^63 (about 9.223e18), so a finite value below it fits; 12.9 becomes
    // 12 and -3.7 becomes -3.
    if (!real || std::abs(*real) >= 9.2e18)
        return 0;
    return qint64(std::trunc(*real));
}

QHash<qint64, double> accStockQuantities(const QList<AccJsonObject> &stockRows)
{
    QHash<qint64, double> quantities;
    for (const AccJsonObject &row : stockRows) {
        const AccJsonObject *item = asMap(row, "item");
        // A row that has an "item" object never falls back to "item_id", even when the nested id
        // comes out as 0.
        const qint64 itemId = item ? accWholeNumber(accJsonFind(*item, "id")) : asInt(row, "item_id").value_or(0);
        if (itemId == 0)
            continue;
        const AccJson *qty = accJsonFind(row, "qty");
        quantities.insert(itemId, qty ? asDouble(*qty).value_or(0) : 0);
    }
    return quantities;
}

QCoro::Task<QHash<qint64, double>> accReadWarehouseStock(AccRepositories repositories, qint64 warehouseId)
{
    QCoro::Task<QList<InventoryStockEntity>> reading = repositories.inventory().listInventory(warehouseId);
    const QList<InventoryStockEntity> rows = co_await std::move(reading);
    co_return accStockQuantities(accEntityObjects(rows));
}
