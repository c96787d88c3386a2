#include "data/repositories/acc_reports_repository_impl.h"

#include "domain/mappers/acc_dto_mappers.h"
#include "services/acc_api.h"

#include <utility>

QCoro::Task<ReportEntity> AccReportsRepositoryImpl::reportDaily(std::optional<QString> from,
                                                                std::optional<QString> to)
{
    co_return toEntity(co_await m_api.reportDaily(std::move(from), std::move(to)));
}

QCoro::Task<ReportEntity> AccReportsRepositoryImpl::reportSales(std::optional<QString> from,
                                                                std::optional<QString> to)
{
    co_return toEntity(co_await m_api.reportSales(std::move(from), std::move(to)));
}

QCoro::Task<ReportEntity> AccReportsRepositoryImpl::reportCash(std::optional<QString> from,
                                                               std::optional<QString> to)
{
    co_return toEntity(co_await m_api.reportCash(std::move(from), std::move(to)));
}

QCoro::Task<ReportEntity> AccReportsRepositoryImpl::reportMaterialQuantities(
    std::optional<QString> from, std::optional<QString> to)
{
    co_return toEntity(co_await m_api.reportMaterialQuantities(std::move(from), std::move(to)));
}

QCoro::Task<ReportEntity> AccReportsRepositoryImpl::reportItemSales(std::optional<QString> from,
                                                                    std::optional<QString> station,
                                                                    std::optional<QString> to)
{
    co_return toEntity(
        co_await m_api.reportItemSales(std::move(from), std::move(station), std::move(to)));
}

QCoro::Task<ReportEntity> AccReportsRepositoryImpl::reportPurchases(std::optional<QString> from,
                                                                    QString paymentStatus,
                                                                    std::optional<qint64> supplierId,
                                                                    std::optional<QString> to)
{
    co_return toEntity(co_await m_api.reportPurchases(std::move(from), std::move(to),
                                                      std::move(paymentStatus), supplierId));
}
