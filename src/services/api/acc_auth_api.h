#pragma once

#include "models/acc_actor.h"
#include "models/acc_bootstrap_result.h"
#include "models/acc_login_result.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

class AccApiClient;

// Signing in and out of the service, and the boot summary.
class AuthApi
{
public:
    // Told the actor of every sign-in and boot answer, and none at sign-out.
    using ActorCallback = std::function<void(const std::optional<AccActor> &actor)>;

    AuthApi(AccApiClient &client, ActorCallback onActor);

    // Sent without a token and without the request language. Keeps the token
    // of the answer, if it has one; a refusal leaves the stored token as it was.
    QCoro::Task<LoginResult> login(QString loginId, QString password);
    // Tells the service when signed in (a failure of that is ignored), then
    // forgets the actor and the token. Always completes.
    QCoro::Task<> logout();
    // The actor of the answer becomes the signed-in name only while the
    // sign-in the request started under still holds.
    QCoro::Task<BootstrapResult> bootstrap();

private:
    AccApiClient &m_client;
    ActorCallback m_onActor;
};
