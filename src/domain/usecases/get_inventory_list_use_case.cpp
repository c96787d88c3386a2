/*
 * Returns the task of the repository's listInventory() for the given warehouse id, without sorting
 * or filtering the rows.
 */
#include "domain/usecases/get_inventory_list_use_case.h"

#include <utility>

GetInventoryListUseCase::GetInventoryListUseCase(std::shared_ptr<AccInventoryRepository> inventory)
    : m_inventory(std::move(inventory))
{
}

QCoro::Task<QList<InventoryStockEntity>> GetInventoryListUseCase::execute(qint64 warehouseId) const
{
    return m_inventory->listInventory(warehouseId);
}
