/*
 * Passes sign-in, sign-out and bootstrap to the facade and maps the answers to entities; sign-out
 * has nothing to map and hands back the facade's own task.
 */
#include "data/repositories/acc_auth_repository_impl.h"

#include "domain/mappers/acc_dto_mappers.h"
#include "services/acc_api.h"

#include <utility>

QCoro::Task<SessionEntity> AccAuthRepositoryImpl::login(QString loginId, QString password)
{
    co_return toEntity(co_await m_api.login(std::move(loginId), std::move(password)));
}

QCoro::Task<> AccAuthRepositoryImpl::logout()
{
    return m_api.logout();
}

QCoro::Task<BootstrapEntity> AccAuthRepositoryImpl::bootstrap()
{
    co_return toEntity(co_await m_api.bootstrap());
}
