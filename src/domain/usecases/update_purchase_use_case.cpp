/*
 * Passes the id and the body on to the repository's updatePurchase() and returns that task
 * directly, unchecked.
 */
#include "domain/usecases/update_purchase_use_case.h"

#include <utility>

UpdatePurchaseUseCase::UpdatePurchaseUseCase(std::shared_ptr<AccPurchasesRepository> purchases)
    : m_purchases(std::move(purchases))
{
}

QCoro::Task<PurchaseEntity> UpdatePurchaseUseCase::execute(qint64 id, AccJsonObject body) const
{
    return m_purchases->updatePurchase(id, std::move(body));
}
