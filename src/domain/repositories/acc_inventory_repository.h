#pragma once

#include "core/acc_json.h"
#include "domain/entities/acc_catalogue_entities.h"
#include "domain/entities/acc_stock_entities.h"

#include <QCoroTask>
#include <QList>
#include <QtGlobal>

// Items, units, warehouses, stock on hand, transfers and stock counts.
//
// Lists come in the service's order. Saves return the saved row of the
// answer. Nothing is caught: AccApiException and the transport exceptions
// reach the caller unchanged.
class AccInventoryRepository
{
public:
    virtual ~AccInventoryRepository() = default;

    // The stock rows of one warehouse, unpaged, without search or low-stock filter.
    virtual QCoro::Task<QList<InventoryStockEntity>> listInventory(qint64 warehouseId) = 0;

    // The first 200 items (at most 200 come back).
    virtual QCoro::Task<QList<ItemEntity>> listItems(bool activeOnly = true) = 0;
    virtual QCoro::Task<ItemEntity> createItem(AccJsonObject body) = 0;
    virtual QCoro::Task<ItemEntity> updateItem(qint64 id, AccJsonObject body) = 0;
    virtual QCoro::Task<> deleteItem(qint64 id) = 0;

    virtual QCoro::Task<QList<UnitEntity>> listUnits() = 0;
    virtual QCoro::Task<UnitEntity> createUnit(AccJsonObject body) = 0;
    virtual QCoro::Task<UnitEntity> updateUnit(qint64 id, AccJsonObject body) = 0;
    virtual QCoro::Task<> deleteUnit(qint64 id) = 0;

    virtual QCoro::Task<QList<WarehouseEntity>> listWarehouses() = 0;
    virtual QCoro::Task<WarehouseEntity> createWarehouse(AccJsonObject body) = 0;
    virtual QCoro::Task<WarehouseEntity> updateWarehouse(qint64 id, AccJsonObject body) = 0;
    virtual QCoro::Task<> deleteWarehouse(qint64 id) = 0;

    virtual QCoro::Task<QList<TransferEntity>> listTransfers() = 0;
    virtual QCoro::Task<TransferEntity> getTransfer(qint64 id) = 0;
    virtual QCoro::Task<TransferEntity> createTransfer(AccJsonObject body) = 0;
    virtual QCoro::Task<TransferEntity> updateTransfer(qint64 id, AccJsonObject body) = 0;
    virtual QCoro::Task<> deleteTransfer(qint64 id) = 0;
    virtual QCoro::Task<> postTransfers(QList<qint64> ids) = 0;

    // Every stock count without filters, and whether an opening count may be made.
    virtual QCoro::Task<StockCountsSetupEntity> getStockCountsSetup() = 0;
    virtual QCoro::Task<StockCountEntity> getStockCount(qint64 id) = 0;
    virtual QCoro::Task<StockCountEntity> createStockCount(AccJsonObject body) = 0;
    virtual QCoro::Task<StockCountEntity> updateStockCount(qint64 id, AccJsonObject body) = 0;
    virtual QCoro::Task<> postStockCounts(QList<qint64> ids) = 0;
};
