/*
 * Passes the body on to the repository's createPurchase() and returns that task directly, adding
 * no checks.
 */
#include "domain/usecases/create_purchase_use_case.h"

#include <utility>

CreatePurchaseUseCase::CreatePurchaseUseCase(std::shared_ptr<AccPurchasesRepository> purchases)
    : m_purchases(std::move(purchases))
{
}

QCoro::Task<PurchaseEntity> CreatePurchaseUseCase::execute(AccJsonObject body) const
{
    return m_purchases->createPurchase(std::move(body));
}
