#pragma once

#include "domain/repositories/acc_auth_repository.h"

class AccApi;

// Signing in and out over the facade. Holds nothing but the facade, which
// must outlive it.
class AccAuthRepositoryImpl final : public AccAuthRepository
{
public:
    explicit AccAuthRepositoryImpl(AccApi &api)
        : m_api(api)
    {
    }

    QCoro::Task<SessionEntity> login(QString loginId, QString password) override;
    QCoro::Task<> logout() override;
    QCoro::Task<BootstrapEntity> bootstrap() override;

private:
    AccApi &m_api;
};
