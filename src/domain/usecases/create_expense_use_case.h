#pragma once

#include "core/acc_json.h"
#include "domain/repositories/acc_purchases_repository.h"

#include <QCoroTask>

#include <memory>

// Saves a new expense; the expense of the answer.
class CreateExpenseUseCase
{
public:
    explicit CreateExpenseUseCase(std::shared_ptr<AccPurchasesRepository> purchases);

    QCoro::Task<ExpenseEntity> execute(AccJsonObject body) const;

private:
    std::shared_ptr<AccPurchasesRepository> m_purchases;
};
