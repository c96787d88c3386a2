/*
 * Fetches reports from the accounting service and reads each answer into a result type. A report
 * method fills an AccQuery with the period and any filters of its own, then passes it to fetch
 * with a fixed path. fetch makes the request and returns raw JSON, which accReadAs reads as the
 * type the method names. Several reports share AccReportGenericResult.
 */
#include "services/api/acc_reports_api.h"

#include "core/acc_api_client.h"
#include "core/acc_query.h"
#include "services/api/acc_endpoint.h"

namespace {

// "from" and "to" whenever given, empty or not.
void addPeriod(AccQuery &query, const std::optional<QString> &from, const std::optional<QString> &to)
{
    // The test is for a given value, not for a non-empty one, so accAddIfNotEmpty can't take its
    // place: it would drop the empty bound.
    if (from)
        query.add("from", *from);
    if (to)
        query.add("to", *to);
}

// For reports that take nothing but a period. The others call addPeriod on their own query, so
// both ways treat empty bounds alike.
AccQuery periodQuery(const AccPeriod &period)
{
    AccQuery query;
    addPeriod(query, period.from, period.to);
    return query;
}

} // namespace

ReportsApi::ReportsApi(AccApiClient &client)
    : m_client(client)
{
}

// query is a reference to a caller's local or temporary. This function isn't a coroutine, so the
// full address is built before it returns; reading query after a suspension would find it gone.
QCoro::Task<AccJsonObject> ReportsApi::fetch(const char *path, const AccQuery &query)
{
    return m_client.get(accEndpoint(path) + query.toString());
}

QCoro::Task<AccReportDailyResult> ReportsApi::reportDaily(AccPeriod period)
{
    return accReadAs<AccReportDailyResult>(fetch("reports/daily", periodQuery(period)));
}

QCoro::Task<AccReportSalesResult> ReportsApi::reportSales(AccPeriod period)
{
    return accReadAs<AccReportSalesResult>(fetch("reports/sales", periodQuery(period)));
}

QCoro::Task<AccReportItemSalesResult> ReportsApi::reportItemSales(AccItemSalesQuery sales)
{
    AccQuery query;
    // The limit is fixed here, and the caller's query can't change it.
    query.add("limit", 500);
    addPeriod(query, sales.from, sales.to);
    // Blanks are cut for the test and for the value: " Bar " is sent as "Bar", and a station of
    // blanks alone is left out.
    if (sales.station && !sales.station->trimmed().isEmpty())
        query.add("station", sales.station->trimmed());
    return accReadAs<AccReportItemSalesResult>(fetch("reports/item-sales", query));
}

QCoro::Task<AccReportPurchasesResult> ReportsApi::reportPurchases(AccPurchasesReportQuery purchases)
{
    AccQuery query;
    addPeriod(query, purchases.from, purchases.to);
    // The comparison is exact and minds upper and lower case, so "All" would be sent as a status.
    if (!purchases.paymentStatus.isEmpty() && purchases.paymentStatus != QLatin1String("all"))
        query.add("payment_status", purchases.paymentStatus);
    // An id of 0 or below counts as no supplier: 0 adds nothing, 7 adds supplier_id=7.
    if (purchases.supplierId && *purchases.supplierId > 0)
        query.add("supplier_id", *purchases.supplierId);
    return accReadAs<AccReportPurchasesResult>(fetch("reports/purchases", query));
}

QCoro::Task<AccReportMaterialQuantitiesResult> ReportsApi::reportMaterialQuantities(AccPeriod period)
{
    AccQuery query;
    query.add("limit", 0);
    addPeriod(query, period.from, period.to);
    return accReadAs<AccReportMaterialQuantitiesResult>(fetch("reports/material-quantities", query));
}

QCoro::Task<AccReportCashResult> ReportsApi::reportCash(AccPeriod period)
{
    return accReadAs<AccReportCashResult>(fetch("reports/cash", periodQuery(period)));
}

QCoro::Task<AccReportGenericResult> ReportsApi::reportHospitality(AccPeriod period)
{
    return accReadAs<AccReportGenericResult>(fetch("reports/hospitality", periodQuery(period)));
}

QCoro::Task<AccReportGenericResult> ReportsApi::reportDebt(AccDebtReportQuery debt)
{
    AccQuery query;
    // The flag is sent both ways, so false reaches the service as 0 and isn't left to a default.
    query.add("include_payments", debt.includePayments ? 1 : 0);
    addPeriod(query, debt.from, debt.to);
    // There is no check for an id above 0 here, unlike the supplier in reportPurchases.
    accAddIfGiven(query, QStringLiteral("debt_account_id"), debt.debtAccountId);
    return accReadAs<AccReportGenericResult>(fetch("reports/debt", query));
}

QCoro::Task<AccReportGenericResult> ReportsApi::reportWaste(AccPeriod period)
{
    return accReadAs<AccReportGenericResult>(fetch("reports/waste", periodQuery(period)));
}

QCoro::Task<AccReportGenericResult> ReportsApi::reportExpensesByType(AccExpensesByTypeQuery expenses)
{
    AccQuery query;
    addPeriod(query, expenses.from, expenses.to);
    accAddIfGiven(query, QStringLiteral("expense_type_id"), expenses.expenseTypeId);
    return accReadAs<AccReportGenericResult>(fetch("reports/expenses-by-type", query));
}

QCoro::Task<AccReportGenericResult> ReportsApi::reportReceiptsByType(AccReceiptsByTypeQuery receipts)
{
    AccQuery query;
    addPeriod(query, receipts.from, receipts.to);
    accAddIfGiven(query, QStringLiteral("receipt_type_id"), receipts.receiptTypeId);
    return accReadAs<AccReportGenericResult>(fetch("reports/receipts-by-type", query));
}

QCoro::Task<AccReportGenericResult> ReportsApi::reportCurrencyExchange(AccPeriod period)
{
    return accReadAs<AccReportGenericResult>(fetch("reports/currency-exchange", periodQuery(period)));
}
