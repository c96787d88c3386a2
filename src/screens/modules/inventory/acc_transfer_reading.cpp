/*
 * Loads what a transfer form needs and turns a stored transfer's JSON into values the form can
 * hold. The two coroutines ask the inventory repository and return JSON maps or an
 * item-to-quantity hash; the other functions are synchronous and work on the data passed in. The
 * lists from accReadTransferSetup can go to accTransferWarehouse and accTransferLines, which match
 * them by id, and the hash from accReadTransferStock can supply the lines' available quantities.
 */
#include "screens/modules/inventory/acc_transfer_reading.h"

#include "core/acc_json_coercion.h"
#include "domain/mappers/acc_dto_mappers.h"
#include "domain/repositories/acc_inventory_repository.h"
#include "l10n/acc_localized_name.h"
#include "screens/shared/acc_warehouse_stock.h"
#include "utils/acc_number_format.h"

#include <utility>

namespace {

// The result points into `records`, so it is valid only while that list lives unchanged. The first
// match wins when an id occurs twice.
const AccJsonObject *recordById(const QList<AccJsonObject> &records, qint64 id)
{
    for (const AccJsonObject &record : records) {
        if (accWholeNumber(accJsonFind(record, "id")) == id)
            return &record;
    }
    return nullptr;
}

} // namespace

QCoro::Task<AccTransferSetup> accReadTransferSetup(AccRepositories repositories, std::optional<qint64> transferId)
{
    // The reads are started before the first co_await. A QCoro task runs as soon as it is created,
    // so the requests overlap instead of queueing.
    QCoro::Task<QList<WarehouseEntity>> warehouses = repositories.inventory().listWarehouses();
    QCoro::Task<QList<ItemEntity>> items = repositories.inventory().listItems(true);
    std::optional<QCoro::Task<TransferEntity>> transfer;
    if (transferId)
        transfer.emplace(repositories.inventory().getTransfer(*transferId));
    AccTransferSetup setup;
    setup.warehouses = accEntityObjects(co_await std::move(warehouses));
    setup.items = accEntityObjects(co_await std::move(items));
    // usable() has an answer only once both lists are in. With one warehouse, `setup.transfer`
    // stays empty although an id was given.
    if (transfer && setup.usable()) {
        const TransferEntity stored = co_await std::move(*transfer);
        setup.transfer = toDto(stored).toJson();
    }
    co_return setup;
}

QCoro::Task<QHash<qint64, double>> accReadTransferStock(AccRepositories repositories, qint64 warehouseId)
{
    QCoro::Task<QList<InventoryStockEntity>> reading = repositories.inventory().listInventory(warehouseId);
    const QList<InventoryStockEntity> rows = co_await std::move(reading);
    co_return accStockQuantities(accEntityObjects(rows));
}

std::optional<QString> accTransferText(const AccJsonObject &transfer, const char *key)
{
    const AccJson *value = accJsonFind(transfer, key);
    if (!value || value->is_null())
        return std::nullopt;
    if (value->is_string())
        return QString::fromStdString(value->get<std::string>());
    // dump() gives the number's JSON form: 12 becomes "12" and 1.5 becomes "1.5".
    if (value->is_number())
        return QString::fromStdString(value->dump());
    return std::nullopt;
}

AccJson accTransferWarehouse(const QList<AccJsonObject> &warehouses, const AccJsonObject &transfer, const char *key,
                             const char *otherKey)
{
    const AccJsonObject *object = asMap(transfer, key);
    if (!object)
        object = asMap(transfer, otherKey);
    if (!object)
        return AccJson();
    const AccJsonObject *known = recordById(warehouses, accWholeNumber(accJsonFind(*object, "id")));
    return known ? *known : *object;
}

QList<AccStockLineDraft> accTransferLines(const QList<AccJsonObject> &lineMaps, const QList<AccJsonObject> &items,
                                             const QHash<qint64, double> &available, AccLocale locale)
{
    QList<AccStockLineDraft> lines;
    lines.reserve(lineMaps.size());
    for (const AccJsonObject &line : lineMaps) {
        const AccJsonObject *item = asMap(line, "item");
        // An embedded "item" object wins over "item_id": with item id 7 and item_id 9, the line
        // counts as item 7.
        const qint64 itemId = accWholeNumber(item ? accJsonFind(*item, "id") : accJsonFind(line, "item_id"));
        const AccJsonObject *named = item ? item : recordById(items, itemId);
        const QString sku = named ? asString(*named, "sku").value_or(QString()) : QString();
        const QString name = named ? AccLocalizedName::resolve(*named, locale) : accDash;
        const AccJson *qty = accJsonFind(line, "qty");
        // The available quantity is not shared out between lines: with 10 on hand, two lines of
        // one item both get 10.
        lines.append(AccStockLineDraft(itemId, sku, name, qty ? asDouble(*qty).value_or(0) : 0,
                                          available.value(itemId, 0)));
    }
    return lines;
}
