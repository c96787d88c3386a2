/*
 * Requests accounting reports with GET and reads each answer into a result type. Every report
 * method builds a query, usually from the optional period, passes it with a fixed path to fetch,
 * and wraps the resulting task in accReadAs. Reports with their own layout have their own result
 * type, and the others share AccReportGenericResult. No report depends on another having been
 * loaded.
 */
#include "services/api/reports_api.h"

#include "core/acc_api_client.h"
#include "core/acc_query.h"
#include "services/api/acc_endpoint.h"

namespace {

// "from" and "to" whenever given, empty or not.
void addPeriod(AccQuery &query, const std::optional<QString> &from, const std::optional<QString> &to)
{
    // Tests presence only: a given but empty text still adds the parameter. A caller that wants an
    // open start or end must pass nullopt, not an empty string.
    if (from)
        query.add("from", *from);
    if (to)
        query.add("to", *to);
}

// Used by reports that begin with the period; those that put another parameter first create the
// query themselves and call addPeriod.
AccQuery periodQuery(const std::optional<QString> &from, const std::optional<QString> &to)
{
    AccQuery query;
    addPeriod(query, from, to);
    return query;
}

} // namespace

// The client is held by reference and must outlive this object.
ReportsApi::ReportsApi(AccApiClient &client)
    : m_client(client)
{
}

QCoro::Task<AccJsonObject> ReportsApi::fetch(const char *path, const AccQuery &query)
{
    // This is a plain function, not a coroutine: the path and query are turned into one string
    // before it returns. That is why callers may pass a temporary query by reference.
    return m_client.get(accEndpoint(path) + query.toString());
}

QCoro::Task<AccReportDailyResult> ReportsApi::reportDaily(std::optional<QString> from, std::optional<QString> to)
{
    // With from given as "2024-05-01" and to missing, only "from" is sent.
    return accReadAs<AccReportDailyResult>(fetch("reports/daily", periodQuery(from, to)));
}

QCoro::Task<AccReportSalesResult> ReportsApi::reportSales(std::optional<QString> from, std::optional<QString> to)
{
    return accReadAs<AccReportSalesResult>(fetch("reports/sales", periodQuery(from, to)));
}

QCoro::Task<AccReportItemSalesResult> ReportsApi::reportItemSales(std::optional<QString> from,
                                                                  std::optional<QString> station,
                                                                  std::optional<QString> to)
{
    // The row limit is fixed at 500 and callers get no sign from here that it was reached.
    AccQuery query;
    query.add("limit", 500);
    addPeriod(query, from, to);
    // A station of blanks counts as no station, and any other is sent trimmed, so " bar " becomes
    // "bar".
    if (station && !station->trimmed().isEmpty())
        query.add("station", station->trimmed());
    return accReadAs<AccReportItemSalesResult>(fetch("reports/item-sales", query));
}

QCoro::Task<AccReportPurchasesResult> ReportsApi::reportPurchases(std::optional<QString> from,
                                                                  std::optional<QString> to, QString paymentStatus,
                                                                  std::optional<qint64> supplierId)
{
    // Both an empty payment status and "all" mean no filter, so the parameter is left out. The
    // comparison is case-sensitive: "All" would be sent as a value.
    AccQuery query = periodQuery(from, to);
    if (!paymentStatus.isEmpty() && paymentStatus != QLatin1String("all"))
        query.add("payment_status", paymentStatus);
    // 0 and negative ids are treated like a missing supplier, so a selector may use 0 for its "no
    // supplier" entry.
    if (supplierId && *supplierId > 0)
        query.add("supplier_id", *supplierId);
    return accReadAs<AccReportPurchasesResult>(fetch("reports/purchases", query));
}

QCoro::Task<AccReportMaterialQuantitiesResult> ReportsApi::reportMaterialQuantities(std::optional<QString> from,
                                                                                    std::optional<QString> to)
{
    AccQuery query;
    // The limit is sent explicitly as 0 rather than left out, so the server's default for a
    // missing limit does not apply.
    query.add("limit", 0);
    addPeriod(query, from, to);
    return accReadAs<AccReportMaterialQuantitiesResult>(fetch("reports/material-quantities", query));
}

QCoro::Task<AccReportCashResult> ReportsApi::reportCash(std::optional<QString> from, std::optional<QString> to)
{
    // The period is the only filter for this report.
    return accReadAs<AccReportCashResult>(fetch("reports/cash", periodQuery(from, to)));
}

QCoro::Task<AccReportGenericResult> ReportsApi::reportHospitality(std::optional<QString> from,
                                                                  std::optional<QString> to)
{
    // Read into the generic result, as are the debt, waste, by-type and currency reports, so a
    // change to that type touches all of them.
    return accReadAs<AccReportGenericResult>(fetch("reports/hospitality", periodQuery(from, to)));
}

QCoro::Task<AccReportGenericResult> ReportsApi::reportDebt(std::optional<qint64> debtAccountId,
                                                           std::optional<QString> from, std::optional<QString> to,
                                                           bool includePayments)
{
    AccQuery query;
    // Sent as 1 or 0 on every call, so leaving payments out is an explicit request and not a
    // reliance on a default.
    query.add("include_payments", includePayments ? 1 : 0);
    addPeriod(query, from, to);
    // The optional id is handed over unopened; accAddIfGiven decides whether it is added.
    accAddIfGiven(query, QStringLiteral("debt_account_id"), debtAccountId);
    return accReadAs<AccReportGenericResult>(fetch("reports/debt", query));
}

QCoro::Task<AccReportGenericResult> ReportsApi::reportWaste(std::optional<QString> from, std::optional<QString> to)
{
    return accReadAs<AccReportGenericResult>(fetch("reports/waste", periodQuery(from, to)));
}

QCoro::Task<AccReportGenericResult> ReportsApi::reportExpensesByType(std::optional<qint64> expenseTypeId,
                                                                     std::optional<QString> from,
                                                                     std::optional<QString> to)
{
    // The period comes first, then the type. The key here is expense_type_id, and
    // reportReceiptsByType differs only in its key, path and argument.
    AccQuery query = periodQuery(from, to);
    accAddIfGiven(query, QStringLiteral("expense_type_id"), expenseTypeId);
    return accReadAs<AccReportGenericResult>(fetch("reports/expenses-by-type", query));
}

QCoro::Task<AccReportGenericResult> ReportsApi::reportReceiptsByType(std::optional<qint64> receiptTypeId,
                                                                     std::optional<QString> from,
                                                                     std::optional<QString> to)
{
    // The id refers to a receipt type; an expense type id has the same C++ type and would be
    // accepted without complaint.
    AccQuery query = periodQuery(from, to);
    accAddIfGiven(query, QStringLiteral("receipt_type_id"), receiptTypeId);
    return accReadAs<AccReportGenericResult>(fetch("reports/receipts-by-type", query));
}

QCoro::Task<AccReportGenericResult> ReportsApi::reportCurrencyExchange(std::optional<QString> from,
                                                                       std::optional<QString> to)
{
    // The temporary query is used up inside fetch, before the returned task is awaited.
    return accReadAs<AccReportGenericResult>(fetch("reports/currency-exchange", periodQuery(from, to)));
}
