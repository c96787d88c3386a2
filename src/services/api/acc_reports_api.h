#pragma once

#include "models/acc_queries.h"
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

    QCoro::Task<AccReportDailyResult> reportDaily(AccPeriod period = {});
    QCoro::Task<AccReportSalesResult> reportSales(AccPeriod period = {});
    // item-sales?limit=500&from&to&station (the station trimmed, only when not blank).
    QCoro::Task<AccReportItemSalesResult> reportItemSales(AccItemSalesQuery query = {});
    // purchases?from&to&payment_status&supplier_id: no payment status for
    // "all" or an empty one, no supplier id unless above 0.
    QCoro::Task<AccReportPurchasesResult> reportPurchases(AccPurchasesReportQuery query);
    // material-quantities?limit=0&from&to.
    QCoro::Task<AccReportMaterialQuantitiesResult> reportMaterialQuantities(AccPeriod period = {});
    QCoro::Task<AccReportCashResult> reportCash(AccPeriod period = {});
    QCoro::Task<AccReportGenericResult> reportHospitality(AccPeriod period = {});
    // debt?include_payments=1|0&from&to&debt_account_id.
    QCoro::Task<AccReportGenericResult> reportDebt(AccDebtReportQuery query);
    QCoro::Task<AccReportGenericResult> reportWaste(AccPeriod period = {});
    // expenses-by-type?from&to&expense_type_id.
    QCoro::Task<AccReportGenericResult> reportExpensesByType(AccExpensesByTypeQuery query = {});
    // receipts-by-type?from&to&receipt_type_id.
    QCoro::Task<AccReportGenericResult> reportReceiptsByType(AccReceiptsByTypeQuery query = {});
    QCoro::Task<AccReportGenericResult> reportCurrencyExchange(AccPeriod period = {});

private:
    // GET <path> with the query.
    QCoro::Task<AccJsonObject> fetch(const char *path, const AccQuery &query);

    AccApiClient &m_client;
};
