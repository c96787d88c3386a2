/*
 * Declares the inventory repository that reaches stock data through the service facade. Reads and
 * saves yield entities, while deletions and batch postings yield an empty task whose only news is
 * that it finished or threw. Callers await each task before they rely on its effect, for example a
 * posting before the list is read again.
 */
#pragma once

#include "domain/repositories/acc_inventory_repository.h"

// Declared, not included: files that use this header do not depend on the facade's own header.
class AccApi;

// Stock over the facade. Holds nothing but the facade, which must outlive it.
class AccInventoryRepositoryImpl final : public AccInventoryRepository
{
public:
    explicit AccInventoryRepositoryImpl(AccApi &api)
        : m_api(api)
    {
    }

    QCoro::Task<QList<InventoryStockEntity>> listInventory(qint64 warehouseId) override;

    // The default belongs to this declaration and is not inherited from the interface or passed on
    // to it. With true here, listItems() on this class asks for active items; inactive ones need
    // an explicit false.
    QCoro::Task<QList<ItemEntity>> listItems(bool activeOnly = true) override;
    QCoro::Task<ItemEntity> createItem(AccJsonObject body) override;
    QCoro::Task<ItemEntity> updateItem(qint64 id, AccJsonObject body) override;
    QCoro::Task<> deleteItem(qint64 id) override;

    QCoro::Task<QList<UnitEntity>> listUnits() override;
    QCoro::Task<UnitEntity> createUnit(AccJsonObject body) override;
    QCoro::Task<UnitEntity> updateUnit(qint64 id, AccJsonObject body) override;
    QCoro::Task<> deleteUnit(qint64 id) override;

    QCoro::Task<QList<WarehouseEntity>> listWarehouses() override;
    QCoro::Task<WarehouseEntity> createWarehouse(AccJsonObject body) override;
    QCoro::Task<WarehouseEntity> updateWarehouse(qint64 id, AccJsonObject body) override;
    QCoro::Task<> deleteWarehouse(qint64 id) override;

    QCoro::Task<QList<TransferEntity>> listTransfers() override;
    QCoro::Task<TransferEntity> getTransfer(qint64 id) override;
    QCoro::Task<TransferEntity> createTransfer(AccJsonObject body) override;
    QCoro::Task<TransferEntity> updateTransfer(qint64 id, AccJsonObject body) override;
    QCoro::Task<> deleteTransfer(qint64 id) override;
    QCoro::Task<> postTransfers(QList<qint64> ids) override;

    QCoro::Task<StockCountsSetupEntity> getStockCountsSetup() override;
    QCoro::Task<StockCountEntity> getStockCount(qint64 id) override;
    QCoro::Task<StockCountEntity> createStockCount(AccJsonObject body) override;
    QCoro::Task<StockCountEntity> updateStockCount(qint64 id, AccJsonObject body) override;
    QCoro::Task<> postStockCounts(QList<qint64> ids) override;

private:
    AccApi &m_api;
};
