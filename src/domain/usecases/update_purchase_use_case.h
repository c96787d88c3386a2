#pragma once

#include "core/acc_json.h"
#include "domain/repositories/acc_purchases_repository.h"

#include <QCoroTask>

#include <memory>

// Saves changes to a purchase invoice; the saved purchase of the answer.
class UpdatePurchaseUseCase
{
public:
    explicit UpdatePurchaseUseCase(std::shared_ptr<AccPurchasesRepository> purchases);

    QCoro::Task<PurchaseEntity> execute(qint64 id, AccJsonObject body) const;

private:
    std::shared_ptr<AccPurchasesRepository> m_purchases;
};
