#include "services/acc_api.h"

#include "config.h"
#include "services/acc_app_update_check.h"

#include <utility>

std::unique_ptr<AccApi> AccApi::load()
{
    return withBaseUrl(AccApiSettings::loadBaseUrl());
}

std::unique_ptr<AccApi> AccApi::withBaseUrl(const QString &baseUrl)
{
    return std::unique_ptr<AccApi>(new AccApi(resolveApiBase(baseUrl)));
}

AccApi::AccApi(const QString &baseUrl)
    : m_client(baseUrl),
      m_reports(m_client),
      m_purchases(m_client),
      m_inventory(m_client),
      m_customers(m_client),
      m_cash(m_client),
      m_excel(m_client),
      m_auth(m_client, [this](const std::optional<AccActor> &actor) { applyActorName(actor); })
{
}

QCoro::Task<> AccApi::saveToken(std::optional<QString> token)
{
    return m_client.saveToken(std::move(token));
}

void AccApi::setRequestLocale(const QString &code)
{
    m_client.setRequestLocale(code);
}

QCoro::Task<AccAppUpdateStatus> AccApi::checkAppUpdate()
{
    AccAppUpdateCheck check(m_client);
    co_return co_await check.check();
}

void AccApi::applyActorName(const std::optional<AccActor> &actor)
{
    if (!actor) {
        m_createdByName.reset();
        return;
    }
    const QString name = actor->name().trimmed();
    if (!name.isEmpty())
        m_createdByName = name;
}

// ---- Auth forwarders ----

QCoro::Task<LoginResult> AccApi::login(QString loginId, QString password)
{
    return m_auth.login(std::move(loginId), std::move(password));
}

QCoro::Task<> AccApi::logout()
{
    return m_auth.logout();
}

QCoro::Task<BootstrapResult> AccApi::bootstrap()
{
    return m_auth.bootstrap();
}

// ---- Reports forwarders ----

// ---- Purchases forwarders ----

// ---- Inventory forwarders ----

// ---- Customers forwarders ----

// ---- Cash forwarders ----
