/*
 * Runs each report by handing its period or query to the facade and mapping the answer with
 * toEntity. The reports here share one result type, ReportEntity, whatever their input, and keep
 * nothing between calls, so asking again fetches again.
 */
#include "data/repositories/acc_reports_repository_impl.h"

#include "domain/mappers/acc_dto_mappers.h"
#include "services/acc_api.h"

#include <utility>

QCoro::Task<ReportEntity> AccReportsRepositoryImpl::reportDaily(AccPeriod period)
{
    co_return toEntity(co_await m_api.reportDaily(std::move(period)));
}

QCoro::Task<ReportEntity> AccReportsRepositoryImpl::reportSales(AccPeriod period)
{
    co_return toEntity(co_await m_api.reportSales(std::move(period)));
}

QCoro::Task<ReportEntity> AccReportsRepositoryImpl::reportCash(AccPeriod period)
{
    co_return toEntity(co_await m_api.reportCash(std::move(period)));
}

QCoro::Task<ReportEntity> AccReportsRepositoryImpl::reportMaterialQuantities(AccPeriod period)
{
    co_return toEntity(co_await m_api.reportMaterialQuantities(std::move(period)));
}

QCoro::Task<ReportEntity> AccReportsRepositoryImpl::reportItemSales(AccItemSalesQuery query)
{
    // Takes a query of its own in place of AccPeriod and passes it on without reading it.
    co_return toEntity(co_await m_api.reportItemSales(std::move(query)));
}

QCoro::Task<ReportEntity> AccReportsRepositoryImpl::reportPurchases(AccPurchasesReportQuery query)
{
    co_return toEntity(co_await m_api.reportPurchases(std::move(query)));
}
