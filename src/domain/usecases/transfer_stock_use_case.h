#pragma once

#include "core/acc_json.h"
#include "domain/repositories/acc_inventory_repository.h"

#include <QCoroTask>

#include <memory>

// Saves a new transfer between warehouses; the saved transfer of the answer.
class TransferStockUseCase
{
public:
    explicit TransferStockUseCase(std::shared_ptr<AccInventoryRepository> inventory);

    QCoro::Task<TransferEntity> execute(AccJsonObject body) const;

private:
    std::shared_ptr<AccInventoryRepository> m_inventory;
};
