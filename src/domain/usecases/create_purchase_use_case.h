#pragma once

#include "core/acc_json.h"
#include "domain/repositories/acc_purchases_repository.h"

#include <QCoroTask>

#include <memory>

// Saves a new purchase invoice; the saved purchase of the answer.
class CreatePurchaseUseCase
{
public:
    explicit CreatePurchaseUseCase(std::shared_ptr<AccPurchasesRepository> purchases);

    QCoro::Task<PurchaseEntity> execute(AccJsonObject body) const;

private:
    std::shared_ptr<AccPurchasesRepository> m_purchases;
};
