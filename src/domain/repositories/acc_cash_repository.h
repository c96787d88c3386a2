#pragma once

#include "core/acc_json.h"
#include "domain/entities/acc_cash_entities.h"
#include "domain/value_objects/acc_json_snapshot.h"
#include "models/acc_queries.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Cash accounts, exchange rates and the point-of-sale shifts.
//
// Nothing is caught: AccApiException and the transport exceptions reach the
// caller unchanged.
class AccCashRepository
{
public:
    virtual ~AccCashRepository() = default;

    // The cash accounts and the currencies new accounts may use.
    virtual QCoro::Task<CashSetupEntity> getCashSetup() = 0;
    virtual QCoro::Task<ExchangeRatesEntity> getExchangeRates() = 0;
    virtual QCoro::Task<ExchangeRatesEntity> updateExchangeRates(AccJsonObject body) = 0;
    // The saved account of the answer.
    virtual QCoro::Task<CashAccountEntity> createCashAccount(AccJsonObject body) = 0;
    virtual QCoro::Task<CashAccountEntity> updateCashAccount(qint64 id, AccJsonObject body) = 0;

    // The shifts of the period, of every status: `status` is not sent (the
    // POS sales page passes "all").
    virtual QCoro::Task<JsonSnapshot> listPosSales(AccPosSalesQuery query) = 0;
    virtual QCoro::Task<JsonSnapshot> postPosSales(QString date) = 0;
    virtual QCoro::Task<JsonSnapshot> postPosSalesBatch(QStringList dates) = 0;
};
