#pragma once

#include "domain/repositories/acc_cash_repository.h"

#include <QCoroTask>

#include <memory>

// The cash accounts with the currencies new accounts may use.
class GetCashAccountsUseCase
{
public:
    explicit GetCashAccountsUseCase(std::shared_ptr<AccCashRepository> cash);

    QCoro::Task<CashSetupEntity> execute() const;

private:
    std::shared_ptr<AccCashRepository> m_cash;
};
