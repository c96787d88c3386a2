#include "services/api/acc_auth_api.h"

#include "core/acc_api_client.h"

#include <exception>
#include <utility>

AuthApi::AuthApi(AccApiClient &client, ActorCallback onActor)
    : m_client(client), m_onActor(std::move(onActor))
{
}

QCoro::Task<LoginResult> AuthApi::login(QString loginId, QString password)
{
    const std::string login = loginId.trimmed().toStdString();
    AccJsonObject body;
    body["login"] = login;
    body["email"] = login; // the service takes an e-mail address or a staff name under either key
    body["password"] = password.toStdString();
    body["device_name"] = "Windows Accounting";

    const QString path = QStringLiteral("/api/v1/accounting/auth/login");
    AccJsonAnswer answer = co_await m_client.postAnswer(path, std::move(body), false);
    const LoginResult result(std::move(answer.body), answer.statusCode);
    if (const std::optional<QString> token = result.token())
        co_await m_client.saveToken(*token);
    m_onActor(result.actor());
    co_return result;
}

QCoro::Task<> AuthApi::logout()
{
    const std::optional<QString> token = co_await m_client.getToken();
    if (token) {
        const QString path = QStringLiteral("/api/v1/accounting/auth/logout");
        try {
            co_await m_client.post(path, AccJsonObject());
        } catch (const std::exception &) {
            // Signing out locally does not depend on the service.
        }
    }
    m_onActor(std::nullopt);
    co_await m_client.saveToken(std::nullopt);
}

QCoro::Task<BootstrapResult> AuthApi::bootstrap()
{
    const QString path = QStringLiteral("/api/v1/accounting/bootstrap");
    const std::optional<QString> session = co_await m_client.getToken();
    AccJsonAnswer answer = co_await m_client.getAnswer(path);
    const BootstrapResult result(std::move(answer.body), answer.statusCode);
    // A summary that arrives after a sign-out, or after another sign-in, no
    // longer names whoever is signed in now.
    if (co_await m_client.getToken() == session)
        m_onActor(result.actor());
    co_return result;
}
