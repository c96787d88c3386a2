#pragma once

#include "domain/entities/acc_report_entity.h"
#include "models/acc_queries.h"

#include <QCoroTask>
#include <QString>
#include <QtGlobal>

#include <optional>

// The reports that the dashboard and the reports page read whole. Dates are
// "yyyy-MM-dd"; an absent date leaves the period to the service.
//
// Nothing is caught: AccApiException and the transport exceptions reach the
// caller unchanged.
class AccReportsRepository
{
public:
    virtual ~AccReportsRepository() = default;

    virtual QCoro::Task<ReportEntity> reportDaily(AccPeriod period = {}) = 0;
    virtual QCoro::Task<ReportEntity> reportSales(AccPeriod period = {}) = 0;
    virtual QCoro::Task<ReportEntity> reportCash(AccPeriod period = {}) = 0;
    virtual QCoro::Task<ReportEntity> reportMaterialQuantities(AccPeriod period = {}) = 0;
    virtual QCoro::Task<ReportEntity> reportItemSales(AccItemSalesQuery query = {}) = 0;
    virtual QCoro::Task<ReportEntity> reportPurchases(AccPurchasesReportQuery query) = 0;
};
