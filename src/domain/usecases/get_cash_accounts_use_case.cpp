/*
 * Returns the task of the repository's getCashSetup() as it is, keeping no result here.
 */
#include "domain/usecases/get_cash_accounts_use_case.h"

#include <utility>

GetCashAccountsUseCase::GetCashAccountsUseCase(std::shared_ptr<AccCashRepository> cash)
    : m_cash(std::move(cash))
{
}

QCoro::Task<CashSetupEntity> GetCashAccountsUseCase::execute() const
{
    return m_cash->getCashSetup();
}
