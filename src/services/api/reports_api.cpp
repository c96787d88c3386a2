#include "services/api/reports_api.h"

#include "core/acc_api_client.h"
#include "core/acc_query.h"

namespace {

QString reportPath(const QString &slug)
{
    return QStringLiteral("/api/v1/accounting/reports/") + slug;
}

// "from" and "to" whenever given, empty or not.
void addPeriod(AccQuery &query, const std::optional<QString> &from, const std::optional<QString> &to)
{
    if (from)
        query.add("from", *from);
    if (to)
        query.add("to", *to);
}

} // namespace

ReportsApi::ReportsApi(AccApiClient &client)
    : m_client(client)
{
}

QCoro::Task<AccJsonObject> ReportsApi::fetchPeriod(QString slug, std::optional<QString> from,
                                                   std::optional<QString> to)
{
    AccQuery query;
    addPeriod(query, from, to);
    co_return co_await m_client.get(reportPath(slug) + query.toString());
}

QCoro::Task<AccJsonObject> ReportsApi::fetchByType(QString slug, QString typeKey, std::optional<qint64> typeId,
                                                   std::optional<QString> from, std::optional<QString> to)
{
    AccQuery query;
    addPeriod(query, from, to);
    if (typeId)
        query.add(typeKey, *typeId);
    co_return co_await m_client.get(reportPath(slug) + query.toString());
}

QCoro::Task<AccReportDailyResult> ReportsApi::reportDaily(std::optional<QString> from, std::optional<QString> to)
{
    co_return AccReportDailyResult(co_await fetchPeriod(QStringLiteral("daily"), from, to));
}

QCoro::Task<AccReportSalesResult> ReportsApi::reportSales(std::optional<QString> from, std::optional<QString> to)
{
    co_return AccReportSalesResult(co_await fetchPeriod(QStringLiteral("sales"), from, to));
}

QCoro::Task<AccReportItemSalesResult> ReportsApi::reportItemSales(std::optional<QString> from,
                                                                  std::optional<QString> station,
                                                                  std::optional<QString> to)
{
    AccQuery query;
    query.add("limit", 500);
    addPeriod(query, from, to);
    if (station && !station->trimmed().isEmpty())
        query.add("station", station->trimmed());
    const QString path = reportPath(QStringLiteral("item-sales")) + query.toString();
    co_return AccReportItemSalesResult(co_await m_client.get(path));
}

QCoro::Task<AccReportPurchasesResult> ReportsApi::reportPurchases(std::optional<QString> from,
                                                                  std::optional<QString> to, QString paymentStatus,
                                                                  std::optional<qint64> supplierId)
{
    AccQuery query;
    addPeriod(query, from, to);
    if (!paymentStatus.isEmpty() && paymentStatus != QLatin1String("all"))
        query.add("payment_status", paymentStatus);
    if (supplierId && *supplierId > 0)
        query.add("supplier_id", *supplierId);
    const QString path = reportPath(QStringLiteral("purchases")) + query.toString();
    co_return AccReportPurchasesResult(co_await m_client.get(path));
}

QCoro::Task<AccReportMaterialQuantitiesResult> ReportsApi::reportMaterialQuantities(std::optional<QString> from,
                                                                                    std::optional<QString> to)
{
    AccQuery query;
    query.add("limit", 0);
    addPeriod(query, from, to);
    const QString path = reportPath(QStringLiteral("material-quantities")) + query.toString();
    co_return AccReportMaterialQuantitiesResult(co_await m_client.get(path));
}

QCoro::Task<AccReportCashResult> ReportsApi::reportCash(std::optional<QString> from, std::optional<QString> to)
{
    co_return AccReportCashResult(co_await fetchPeriod(QStringLiteral("cash"), from, to));
}

QCoro::Task<AccReportGenericResult> ReportsApi::reportHospitality(std::optional<QString> from,
                                                                  std::optional<QString> to)
{
    co_return AccReportGenericResult(co_await fetchPeriod(QStringLiteral("hospitality"), from, to));
}

QCoro::Task<AccReportGenericResult> ReportsApi::reportDebt(std::optional<qint64> debtAccountId,
                                                           std::optional<QString> from, std::optional<QString> to,
                                                           bool includePayments)
{
    AccQuery query;
    query.add("include_payments", includePayments ? 1 : 0);
    addPeriod(query, from, to);
    if (debtAccountId)
        query.add("debt_account_id", *debtAccountId);
    const QString path = reportPath(QStringLiteral("debt")) + query.toString();
    co_return AccReportGenericResult(co_await m_client.get(path));
}

QCoro::Task<AccReportGenericResult> ReportsApi::reportWaste(std::optional<QString> from, std::optional<QString> to)
{
    co_return AccReportGenericResult(co_await fetchPeriod(QStringLiteral("waste"), from, to));
}

QCoro::Task<AccReportGenericResult> ReportsApi::reportExpensesByType(std::optional<qint64> expenseTypeId,
                                                                     std::optional<QString> from,
                                                                     std::optional<QString> to)
{
    const QString slug = QStringLiteral("expenses-by-type");
    const QString typeKey = QStringLiteral("expense_type_id");
    co_return AccReportGenericResult(co_await fetchByType(slug, typeKey, expenseTypeId, from, to));
}

QCoro::Task<AccReportGenericResult> ReportsApi::reportReceiptsByType(std::optional<qint64> receiptTypeId,
                                                                     std::optional<QString> from,
                                                                     std::optional<QString> to)
{
    const QString slug = QStringLiteral("receipts-by-type");
    const QString typeKey = QStringLiteral("receipt_type_id");
    co_return AccReportGenericResult(co_await fetchByType(slug, typeKey, receiptTypeId, from, to));
}

QCoro::Task<AccReportGenericResult> ReportsApi::reportCurrencyExchange(std::optional<QString> from,
                                                                       std::optional<QString> to)
{
    co_return AccReportGenericResult(co_await fetchPeriod(QStringLiteral("currency-exchange"), from, to));
}
