/*
 * Turns each cash operation into one request and, except for the currency exchange, wraps the
 * answer in a typed result. Cash accounts go through a collection helper because they follow the
 * plain list, create and update pattern; the other operations build their own paths and call the
 * client directly. None of the methods is a coroutine: path and body are complete before the
 * client is called, and the caller gets the resulting task.
 */
#include "services/api/acc_cash_api.h"

#include "core/acc_api_client.h"
#include "core/acc_query.h"
#include "services/api/acc_endpoint.h"

#include <utility>

CashApi::CashApi(AccApiClient &client)
    : m_client(client),
      m_cashAccounts(client, "cash/accounts")
{
}

QCoro::Task<AccCashSetupResult> CashApi::getCashSetup()
{
    return m_cashAccounts.list<AccCashSetupResult>();
}

QCoro::Task<AccCashAccountResponse> CashApi::createCashAccount(AccJsonObject body)
{
    return m_cashAccounts.create<AccCashAccountResponse>(std::move(body));
}

QCoro::Task<AccCashAccountResponse> CashApi::updateCashAccount(qint64 id, AccJsonObject body)
{
    return m_cashAccounts.update<AccCashAccountResponse>(id, std::move(body));
}

QCoro::Task<AccJsonObject> CashApi::exchangeCurrency(AccJsonObject body)
{
    return m_client.post(accEndpoint("cash/exchange"), std::move(body));
}

QCoro::Task<AccExchangeRatesResult> CashApi::getExchangeRates()
{
    // The rates are addressed as one resource without an id, so the read and the update below
    // share this bare path.
    return accReadAs<AccExchangeRatesResult>(m_client.get(accEndpoint("exchange-rates")));
}

QCoro::Task<AccExchangeRatesUpdateResult> CashApi::updateExchangeRates(AccJsonObject body)
{
    return accReadAs<AccExchangeRatesUpdateResult>(m_client.patch(accEndpoint("exchange-rates"), std::move(body)));
}

QCoro::Task<AccVouchersListResult> CashApi::listVouchers(AccVouchersQuery vouchers)
{
    AccQuery query;
    accAddIfNotEmpty(query, QStringLiteral("type"), vouchers.type);
    accAddIfNotEmpty(query, QStringLiteral("from"), vouchers.from);
    accAddIfNotEmpty(query, QStringLiteral("to"), vouchers.to);
    return accReadAs<AccVouchersListResult>(m_client.get(accEndpoint("vouchers") + query.toString()));
}

QCoro::Task<AccPosSalesListResult> CashApi::listPosSales(AccPeriod period)
{
    AccQuery query;
    // Sent even when no period is given, so the choice of status is not left to the service.
    query.add("status", "all");
    accAddIfNotEmpty(query, QStringLiteral("from"), period.from);
    accAddIfNotEmpty(query, QStringLiteral("to"), period.to);
    return accReadAs<AccPosSalesListResult>(m_client.get(accEndpoint("pos-sales") + query.toString()));
}

QCoro::Task<AccPosSalesPostResult> CashApi::postPosSales(QString date)
{
    AccJsonObject body;
    body.emplace("date", date.toStdString());
    return accReadAs<AccPosSalesPostResult>(m_client.post(accEndpoint("pos-sales/post"), std::move(body)));
}

QCoro::Task<AccPosSalesPostResult> CashApi::postPosSalesBatch(QStringList dates)
{
    // Starting from an explicit array makes an empty list of dates go out as [] and not as null.
    AccJson list = AccJson::array();
    for (const QString &date : dates)
        list.push_back(date.toStdString());
    AccJsonObject body;
    body.emplace("dates", std::move(list));
    // The path is that of the single-date post; the key, "dates" instead of "date", tells the two
    // requests apart.
    return accReadAs<AccPosSalesPostResult>(m_client.post(accEndpoint("pos-sales/post"), std::move(body)));
}
