/*
 * Passes the body on to the repository's createTransfer() and returns that task directly, adding
 * no checks.
 */
#include "domain/usecases/transfer_stock_use_case.h"

#include <utility>

TransferStockUseCase::TransferStockUseCase(std::shared_ptr<AccInventoryRepository> inventory)
    : m_inventory(std::move(inventory))
{
}

QCoro::Task<TransferEntity> TransferStockUseCase::execute(AccJsonObject body) const
{
    return m_inventory->createTransfer(std::move(body));
}
