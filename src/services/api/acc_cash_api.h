#pragma once

#include "core/acc_json.h"
#include "models/acc_cash_account.h"
#include "models/acc_currency.h"
#include "models/acc_pos_sales.h"
#include "models/acc_queries.h"
#include "models/acc_voucher.h"
#include "services/api/acc_collection.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

class AccApiClient;

// Cash accounts in their currencies, the exchange between them, the exchange
// rates against the Iraqi dinar, the voucher journal and the point-of-sale
// shifts. Failures are those of AccApiClient, unchanged.
class CashApi
{
public:
    explicit CashApi(AccApiClient &client);

    QCoro::Task<AccCashSetupResult> getCashSetup();
    QCoro::Task<AccCashAccountResponse> createCashAccount(AccJsonObject body);
    QCoro::Task<AccCashAccountResponse> updateCashAccount(qint64 id, AccJsonObject body);
    // The answer object as it came.
    QCoro::Task<AccJsonObject> exchangeCurrency(AccJsonObject body);

    QCoro::Task<AccExchangeRatesResult> getExchangeRates();
    QCoro::Task<AccExchangeRatesUpdateResult> updateExchangeRates(AccJsonObject body);

    // vouchers?type&from&to, each only when not empty.
    QCoro::Task<AccVouchersListResult> listVouchers(AccVouchersQuery query = {});

    // pos-sales?status=all&from&to.
    QCoro::Task<AccPosSalesListResult> listPosSales(AccPeriod period = {});
    // {"date": date}
    QCoro::Task<AccPosSalesPostResult> postPosSales(QString date);
    // {"dates": [...]} in the caller's order.
    QCoro::Task<AccPosSalesPostResult> postPosSalesBatch(QStringList dates);

private:
    AccApiClient &m_client;
    AccCollection m_cashAccounts;
};
