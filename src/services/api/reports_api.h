#pragma once

#include "models/acc_report_results.h"

#include <QCoroTask>
#include <QString>

#include <optional>

class AccApiClient;
class AccQuery;

// The twelve reports the service computes. Each sends one GET and keeps the
// whole answer.
//
// Unlike the other groups, "from" and "to" are sent whenever they are given,
// also when empty ("from="). Every query value goes through the one query
// encoder. Failures are those of AccApiClient, unchanged.
class ReportsApi
{
public:
    explicit ReportsApi(AccApiClient &client);

    QCoro::Task<AccReportDailyResult> reportDaily(std::optional<QString> from = {}, std::optional<QString> to = {});
    QCoro::Task<AccReportSalesResult> reportSales(std::optional<QString> from = {}, std::optional<QString> to = {});
    // item-sales?limit=500&from&to&station (the station trimmed, only when not blank).
    QCoro::Task<AccReportItemSalesResult> reportItemSales(std::optional<QString> from = {},
                                                          std::optional<QString> station = {},
                                                          std::optional<QString> to = {});
    // purchases?from&to&payment_status&supplier_id: no payment status for
    // "all" or an empty one, no supplier id unless above 0.
    QCoro::Task<AccReportPurchasesResult> reportPurchases(std::optional<QString> from, std::optional<QString> to,
                                                          QString paymentStatus,
                                                          std::optional<qint64> supplierId = {});
    // material-quantities?limit=0&from&to.
    QCoro::Task<AccReportMaterialQuantitiesResult> reportMaterialQuantities(std::optional<QString> from = {},
                                                                            std::optional<QString> to = {});
    QCoro::Task<AccReportCashResult> reportCash(std::optional<QString> from = {}, std::optional<QString> to = {});
    QCoro::Task<AccReportGenericResult> reportHospitality(std::optional<QString> from = {},
                                                          std::optional<QString> to = {});
    // debt?include_payments=1|0&from&to&debt_account_id.
    QCoro::Task<AccReportGenericResult> reportDebt(std::optional<qint64> debtAccountId, std::optional<QString> from,
                                                   std::optional<QString> to, bool includePayments);
    QCoro::Task<AccReportGenericResult> reportWaste(std::optional<QString> from = {}, std::optional<QString> to = {});
    // expenses-by-type?from&to&expense_type_id.
    QCoro::Task<AccReportGenericResult> reportExpensesByType(std::optional<qint64> expenseTypeId = {},
                                                             std::optional<QString> from = {},
                                                             std::optional<QString> to = {});
    // receipts-by-type?from&to&receipt_type_id.
    QCoro::Task<AccReportGenericResult> reportReceiptsByType(std::optional<qint64> receiptTypeId = {},
                                                             std::optional<QString> from = {},
                                                             std::optional<QString> to = {});
    QCoro::Task<AccReportGenericResult> reportCurrencyExchange(std::optional<QString> from = {},
                                                               std::optional<QString> to = {});

private:
    // GET <path> with the query.
    QCoro::Task<AccJsonObject> fetch(const char *path, const AccQuery &query);

    AccApiClient &m_client;
};
