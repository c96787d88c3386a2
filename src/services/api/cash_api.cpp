/*
 * Sends the requests for cash accounts, currency exchange, exchange rates, vouchers and
 * point-of-sale sales. The methods are coroutines that await the client's answer and then wrap it
 * in a result type, except exchangeCurrency, which passes the raw JSON on. Addresses are written
 * out in full here, and the ones used by more than one method are constants.
 */
#include "services/api/cash_api.h"

#include "core/acc_api_client.h"
#include "core/acc_query.h"

#include <utility>

namespace {

// Reading and creating use this address as it is; updating adds the account's id.
const QString kCashAccounts = QStringLiteral("/api/v1/accounting/cash/accounts");
const QString kExchangeRates = QStringLiteral("/api/v1/accounting/exchange-rates");
// Single and batch posting share this address and differ only in the body.
const QString kPosSalesPost = QStringLiteral("/api/v1/accounting/pos-sales/post");

// The key is read as Latin-1, so it must be a plain name. A missing or empty value adds no pair.
void addNonEmpty(AccQuery &query, const char *key, const std::optional<QString> &value)
{
    if (value && !value->isEmpty())
        query.add(QString::fromLatin1(key), *value);
}

} // namespace

CashApi::CashApi(AccApiClient &client)
    : m_client(client)
{
}

QCoro::Task<AccCashSetupResult> CashApi::getCashSetup()
{
    co_return AccCashSetupResult::fromJson(co_await m_client.get(kCashAccounts));
}

QCoro::Task<AccCashAccountResponse> CashApi::createCashAccount(AccJsonObject body)
{
    co_return AccCashAccountResponse::fromJson(co_await m_client.post(kCashAccounts, std::move(body)));
}

QCoro::Task<AccCashAccountResponse> CashApi::updateCashAccount(qint64 id, AccJsonObject body)
{
    // Id 12 gives /api/v1/accounting/cash/accounts/12.
    const QString path = kCashAccounts + QLatin1Char('/') + QString::number(id);
    co_return AccCashAccountResponse::fromJson(co_await m_client.patch(path, std::move(body)));
}

QCoro::Task<AccJsonObject> CashApi::exchangeCurrency(AccJsonObject body)
{
    // No result type is applied, so the caller has to read the fields from the JSON itself.
    co_return co_await m_client.post(QStringLiteral("/api/v1/accounting/cash/exchange"), std::move(body));
}

QCoro::Task<AccExchangeRatesResult> CashApi::getExchangeRates()
{
    co_return AccExchangeRatesResult::fromJson(co_await m_client.get(kExchangeRates));
}

QCoro::Task<AccExchangeRatesUpdateResult> CashApi::updateExchangeRates(AccJsonObject body)
{
    co_return AccExchangeRatesUpdateResult(co_await m_client.patch(kExchangeRates, std::move(body)));
}

QCoro::Task<AccVouchersListResult> CashApi::listVouchers(std::optional<QString> from, std::optional<QString> to,
                                                         std::optional<QString> type)
{
    // The pairs are added as type, from, to, which isn't the order of the parameters. All three
    // are optional texts, so swapped arguments would still compile.
    AccQuery query;
    addNonEmpty(query, "type", type);
    addNonEmpty(query, "from", from);
    addNonEmpty(query, "to", to);
    const QString path = QStringLiteral("/api/v1/accounting/vouchers") + query.toString();
    co_return AccVouchersListResult::fromJson(co_await m_client.get(path));
}

QCoro::Task<AccPosSalesListResult> CashApi::listPosSales(std::optional<QString> from, std::optional<QString> to)
{
    AccQuery query;
    // The status is fixed to "all" and the caller has no way to narrow it.
    query.add("status", "all");
    addNonEmpty(query, "from", from);
    addNonEmpty(query, "to", to);
    const QString path = QStringLiteral("/api/v1/accounting/pos-sales") + query.toString();
    co_return AccPosSalesListResult(co_await m_client.get(path));
}

QCoro::Task<AccPosSalesPostResult> CashApi::postPosSales(QString date)
{
    AccJsonObject body;
    // One day goes under "date" as a plain text; the batch form uses "dates" with an array. The
    // text is sent without a check of its format, even when empty.
    body.emplace("date", date.toStdString());
    co_return AccPosSalesPostResult(co_await m_client.post(kPosSalesPost, std::move(body)));
}

QCoro::Task<AccPosSalesPostResult> CashApi::postPosSalesBatch(QStringList dates)
{
    // Dates keep the caller's order and duplicates stay in. An empty list still sends a request,
    // with an empty array.
    AccJson list = AccJson::array();
    for (const QString &date : dates)
        list.push_back(date.toStdString());
    AccJsonObject body;
    body.emplace("dates", std::move(list));
    co_return AccPosSalesPostResult(co_await m_client.post(kPosSalesPost, std::move(body)));
}
