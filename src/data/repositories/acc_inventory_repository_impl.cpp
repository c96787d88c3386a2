/*
 * Passes stock, item, unit, warehouse, transfer and stock count calls to the facade and maps the
 * answers to entities. Calls that wait for an answer are coroutines: they suspend at co_await,
 * then map the result and finish. Deletions and the two batch postings yield no value, so they
 * forward the facade's task without a coroutine of their own. No input is checked here, so ids,
 * flags and bodies go on as the caller gave them.
 */
#include "data/repositories/acc_inventory_repository_impl.h"

#include "domain/mappers/acc_dto_mappers.h"
#include "services/acc_api.h"

#include <utility>

QCoro::Task<QList<InventoryStockEntity>> AccInventoryRepositoryImpl::listInventory(qint64 warehouseId)
{
    // The warehouse id goes on unchanged, with no default put in here, so what a zero id means is
    // not decided in this class.
    co_return toEntities(co_await m_api.listInventory(warehouseId));
}

// ---- items ----

QCoro::Task<QList<ItemEntity>> AccInventoryRepositoryImpl::listItems(bool activeOnly)
{
    co_return toEntities(co_await m_api.listItems(activeOnly));
}

QCoro::Task<ItemEntity> AccInventoryRepositoryImpl::createItem(AccJsonObject body)
{
    // The created item is mapped from the service's answer, not from the body sent, so the caller
    // should go on with the returned entity.
    co_return toEntity(co_await m_api.createItem(std::move(body)));
}

QCoro::Task<ItemEntity> AccInventoryRepositoryImpl::updateItem(qint64 id, AccJsonObject body)
{
    co_return toEntity(co_await m_api.updateItem(id, std::move(body)));
}

QCoro::Task<> AccInventoryRepositoryImpl::deleteItem(qint64 id)
{
    // Success is the task finishing without an exception; there is no entity to look at.
    return m_api.deleteItem(id);
}

// ---- units ----

QCoro::Task<QList<UnitEntity>> AccInventoryRepositoryImpl::listUnits()
{
    co_return toEntities(co_await m_api.listUnits());
}

QCoro::Task<UnitEntity> AccInventoryRepositoryImpl::createUnit(AccJsonObject body)
{
    co_return toEntity(co_await m_api.createUnit(std::move(body)));
}

QCoro::Task<UnitEntity> AccInventoryRepositoryImpl::updateUnit(qint64 id, AccJsonObject body)
{
    co_return toEntity(co_await m_api.updateUnit(id, std::move(body)));
}

QCoro::Task<> AccInventoryRepositoryImpl::deleteUnit(qint64 id)
{
    return m_api.deleteUnit(id);
}

// ---- warehouses ----

QCoro::Task<QList<WarehouseEntity>> AccInventoryRepositoryImpl::listWarehouses()
{
    co_return toEntities(co_await m_api.listWarehouses());
}

QCoro::Task<WarehouseEntity> AccInventoryRepositoryImpl::createWarehouse(AccJsonObject body)
{
    co_return toEntity(co_await m_api.createWarehouse(std::move(body)));
}

QCoro::Task<WarehouseEntity> AccInventoryRepositoryImpl::updateWarehouse(qint64 id,
                                                                         AccJsonObject body)
{
    // The id is passed beside the body and is not written into it here, so the body alone does not
    // say which warehouse is meant.
    co_return toEntity(co_await m_api.updateWarehouse(id, std::move(body)));
}

QCoro::Task<> AccInventoryRepositoryImpl::deleteWarehouse(qint64 id)
{
    return m_api.deleteWarehouse(id);
}

// ---- transfers ----

QCoro::Task<QList<TransferEntity>> AccInventoryRepositoryImpl::listTransfers()
{
    co_return toEntities(co_await m_api.listTransfers());
}

QCoro::Task<TransferEntity> AccInventoryRepositoryImpl::getTransfer(qint64 id)
{
    co_return toEntity(co_await m_api.getTransfer(id));
}

QCoro::Task<TransferEntity> AccInventoryRepositoryImpl::createTransfer(AccJsonObject body)
{
    co_return toEntity(co_await m_api.createTransfer(std::move(body)));
}

QCoro::Task<TransferEntity> AccInventoryRepositoryImpl::updateTransfer(qint64 id,
                                                                       AccJsonObject body)
{
    co_return toEntity(co_await m_api.updateTransfer(id, std::move(body)));
}

QCoro::Task<> AccInventoryRepositoryImpl::deleteTransfer(qint64 id)
{
    return m_api.deleteTransfer(id);
}

QCoro::Task<> AccInventoryRepositoryImpl::postTransfers(QList<qint64> ids)
{
    // Nothing comes back for the single transfers, so a caller that needs their state after
    // posting reads them again with listTransfers or getTransfer. The list is moved on whole and
    // not split into one call for each id.
    return m_api.postTransfers(std::move(ids));
}

// ---- stock counts ----

QCoro::Task<StockCountsSetupEntity> AccInventoryRepositoryImpl::getStockCountsSetup()
{
    // The setup is one object, so it is mapped with toEntity although the method's name is in the
    // plural.
    co_return toEntity(co_await m_api.getStockCountsSetup());
}

QCoro::Task<StockCountEntity> AccInventoryRepositoryImpl::getStockCount(qint64 id)
{
    co_return toEntity(co_await m_api.getStockCount(id));
}

QCoro::Task<StockCountEntity> AccInventoryRepositoryImpl::createStockCount(AccJsonObject body)
{
    co_return toEntity(co_await m_api.createStockCount(std::move(body)));
}

QCoro::Task<StockCountEntity> AccInventoryRepositoryImpl::updateStockCount(qint64 id,
                                                                           AccJsonObject body)
{
    co_return toEntity(co_await m_api.updateStockCount(id, std::move(body)));
}

QCoro::Task<> AccInventoryRepositoryImpl::postStockCounts(QList<qint64> ids)
{
    // As with postTransfers, the whole list is one call and one failure stands for the batch.
    return m_api.postStockCounts(std::move(ids));
}
