/*
 * Reads one warehouse's stock through the inventory list use case and hands the rows to
 * AccTransferFormState, which builds the map from item id to quantity.
 */
#include "screens/modules/inventory/acc_warehouse_stock_reader.h"

#include "core/acc_json.h"
#include "domain/mappers/acc_dto_mappers.h"
#include "domain/usecases/acc_use_cases.h"
#include "screens/modules/inventory/acc_transfer_form_state.h"

#include <QList>

#include <utility>

QCoro::Task<QHash<qint64, double>> accReadWarehouseStock(AccRepositories repositories, qint64 warehouseId)
{
    QCoro::Task<QList<InventoryStockEntity>> reading = repositories.useCases().getInventoryList().execute(warehouseId);
    const QList<InventoryStockEntity> rows = co_await std::move(reading);
    QList<AccJsonObject> records;
    records.reserve(rows.size());
    // The entities are turned back into JSON because availableQtyMap() takes its records in that
    // form.
    for (const InventoryStockEntity &row : rows)
        records.append(toDto(row).toJson());
    co_return AccTransferFormState::availableQtyMap(records);
}
