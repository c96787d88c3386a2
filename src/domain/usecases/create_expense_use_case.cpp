/*
 * Passes the body on to the repository's createExpense() and returns that task directly, adding no
 * checks.
 */
#include "domain/usecases/create_expense_use_case.h"

#include <utility>

CreateExpenseUseCase::CreateExpenseUseCase(std::shared_ptr<AccPurchasesRepository> purchases)
    : m_purchases(std::move(purchases))
{
}

QCoro::Task<ExpenseEntity> CreateExpenseUseCase::execute(AccJsonObject body) const
{
    return m_purchases->createExpense(std::move(body));
}
