#pragma once

#include "domain/entities/report_entity.h"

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

    virtual QCoro::Task<ReportEntity> reportDaily(std::optional<QString> from = {},
                                                  std::optional<QString> to = {}) = 0;
    virtual QCoro::Task<ReportEntity> reportSales(std::optional<QString> from = {},
                                                  std::optional<QString> to = {}) = 0;
    virtual QCoro::Task<ReportEntity> reportCash(std::optional<QString> from = {},
                                                 std::optional<QString> to = {}) = 0;
    virtual QCoro::Task<ReportEntity> reportMaterialQuantities(std::optional<QString> from = {},
                                                               std::optional<QString> to = {}) = 0;
    virtual QCoro::Task<ReportEntity> reportItemSales(std::optional<QString> from = {},
                                                      std::optional<QString> station = {},
                                                      std::optional<QString> to = {}) = 0;
    virtual QCoro::Task<ReportEntity> reportPurchases(std::optional<QString> from,
                                                      QString paymentStatus,
                                                      std::optional<qint64> supplierId,
                                                      std::optional<QString> to) = 0;
};
