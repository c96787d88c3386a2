#pragma once

#include "domain/entities/acc_session_entities.h"

#include <QCoroTask>
#include <QString>

// Signing in and out, and the boot summary.
//
// Like every repository, it catches nothing: AccApiException and the
// transport exceptions reach the caller unchanged.
class AccAuthRepository
{
public:
    virtual ~AccAuthRepository() = default;

    // The actor's rights and the restaurant's name; the token is kept by the
    // facade's client.
    virtual QCoro::Task<SessionEntity> login(QString loginId, QString password) = 0;
    virtual QCoro::Task<> logout() = 0;
    virtual QCoro::Task<BootstrapEntity> bootstrap() = 0;
};
