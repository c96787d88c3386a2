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

    QCoro::Task<ReportEntity> reportDaily(std::optional<QString> from = {},
                                          std::optional<QString> to = {}) override;
    QCoro::Task<ReportEntity> reportSales(std::optional<QString> from = {},
                                          std::optional<QString> to = {}) override;
    QCoro::Task<ReportEntity> reportCash(std::optional<QString> from = {},
                                         std::optional<QString> to = {}) override;
    QCoro::Task<ReportEntity> reportMaterialQuantities(std::optional<QString> from = {},
                                                       std::optional<QString> to = {}) override;
    QCoro::Task<ReportEntity> reportItemSales(std::optional<QString> from = {},
                                              std::optional<QString> station = {},
                                              std::optional<QString> to = {}) override;
    QCoro::Task<ReportEntity> reportPurchases(std::optional<QString> from, QString paymentStatus,
                                              std::optional<qint64> supplierId,
                                              std::optional<QString> to) override;

private:
    AccApi &m_api;
};
