#pragma once

#include "domain/repositories/acc_reports_repository.h"

class AccApi;

// The reports over the facade, each kept whole. Holds nothing but the facade,
// which must outlive it.
class AccReportsRepositoryImpl final : public AccReportsRepository
{
public:
    explicit AccReportsRepositoryImpl(AccApi &api)
        : m_api(api)
    {
    }

    QCoro::Task<ReportEntity> reportDaily(AccPeriod period = {}) override;
    QCoro::Task<ReportEntity> reportSales(AccPeriod period = {}) override;
    QCoro::Task<ReportEntity> reportCash(AccPeriod period = {}) override;
    QCoro::Task<ReportEntity> reportMaterialQuantities(AccPeriod period = {}) override;
    QCoro::Task<ReportEntity> reportItemSales(AccItemSalesQuery query = {}) override;
    QCoro::Task<ReportEntity> reportPurchases(AccPurchasesReportQuery query) override;

private:
    AccApi &m_api;
};
