#pragma once

#include "domain/repositories/acc_inventory_repository.h"

#include <QCoroTask>

#include <memory>

// The stock rows of one warehouse, in the service's order.
class GetInventoryListUseCase
{
public:
    explicit GetInventoryListUseCase(std::shared_ptr<AccInventoryRepository> inventory);

    QCoro::Task<QList<InventoryStockEntity>> execute(qint64 warehouseId) const;

private:
    std::shared_ptr<AccInventoryRepository> m_inventory;
};
