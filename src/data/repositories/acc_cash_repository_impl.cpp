/*
 * Carries cash calls to the facade and maps each answer before the caller gets it. Setup, rates
 * and accounts come back as entities, POS sales as snapshots. When the facade's task throws, the
 * mapper is not reached and the failure comes out where the caller awaits.
 */
#include "data/repositories/acc_cash_repository_impl.h"

#include "domain/mappers/acc_dto_mappers.h"
#include "services/acc_api.h"

#include <utility>

QCoro::Task<CashSetupEntity> AccCashRepositoryImpl::getCashSetup()
{
    co_return toEntity(co_await m_api.getCashSetup());
}

QCoro::Task<ExchangeRatesEntity> AccCashRepositoryImpl::getExchangeRates()
{
    co_return toEntity(co_await m_api.getExchangeRates());
}

QCoro::Task<ExchangeRatesEntity> AccCashRepositoryImpl::updateExchangeRates(AccJsonObject body)
{
    co_return toEntity(co_await m_api.updateExchangeRates(std::move(body)));
}

QCoro::Task<CashAccountEntity> AccCashRepositoryImpl::createCashAccount(AccJsonObject body)
{
    co_return toEntity(co_await m_api.createCashAccount(std::move(body)));
}

QCoro::Task<CashAccountEntity> AccCashRepositoryImpl::updateCashAccount(qint64 id,
                                                                        AccJsonObject body)
{
    co_return toEntity(co_await m_api.updateCashAccount(id, std::move(body)));
}

// ---- POS sales ----

QCoro::Task<JsonSnapshot> AccCashRepositoryImpl::listPosSales(AccPosSalesQuery query)
{
    // The service is always asked for the shifts of every status.
    AccPeriod period{.from = std::move(query.from), .to = std::move(query.to)};
    // Just the two bounds were moved out of the query, so whatever else it holds stays behind and
    // does not narrow the listing.
    co_return toSnapshot(co_await m_api.listPosSales(std::move(period)));
}

QCoro::Task<JsonSnapshot> AccCashRepositoryImpl::postPosSales(QString date)
{
    co_return toSnapshot(co_await m_api.postPosSales(std::move(date)));
}

QCoro::Task<JsonSnapshot> AccCashRepositoryImpl::postPosSalesBatch(QStringList dates)
{
    // One facade call carries the whole list, and one snapshot answers for all its dates.
    co_return toSnapshot(co_await m_api.postPosSalesBatch(std::move(dates)));
}
