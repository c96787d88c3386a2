#pragma once

#include "domain/repositories/acc_cash_repository.h"

class AccApi;

// Cash accounts, exchange rates and POS sales over the facade. Holds nothing
// but the facade, which must outlive it.
class AccCashRepositoryImpl final : public AccCashRepository
{
public:
    explicit AccCashRepositoryImpl(AccApi &api)
        : m_api(api)
    {
    }

    QCoro::Task<CashSetupEntity> getCashSetup() override;
    QCoro::Task<ExchangeRatesEntity> getExchangeRates() override;
    QCoro::Task<ExchangeRatesEntity> updateExchangeRates(AccJsonObject body) override;
    QCoro::Task<CashAccountEntity> createCashAccount(AccJsonObject body) override;
    QCoro::Task<CashAccountEntity> updateCashAccount(qint64 id, AccJsonObject body) override;

    QCoro::Task<JsonSnapshot> listPosSales(AccPosSalesQuery query) override;
    QCoro::Task<JsonSnapshot> postPosSales(QString date) override;
    QCoro::Task<JsonSnapshot> postPosSalesBatch(QStringList dates) override;

private:
    AccApi &m_api;
};
