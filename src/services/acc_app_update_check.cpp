/*
 * Asks the service through a public request whether a newer release exists, and turns a failed
 * request or an unreadable answer into an "ok" status. A separate static step vets a download
 * address before it reaches the caller's opener. The two steps share no state, so whoever receives
 * the status has to pass the address on.
 */
#include "services/acc_app_update_check.h"

#include "core/acc_api_client.h"
#include "core/acc_query.h"

#include <exception>

AccAppUpdateCheck::AccAppUpdateCheck(AccApiClient &client) : m_client(client) {}

QCoro::Task<AccAppUpdateStatus> AccAppUpdateCheck::check()
{
    AccQuery query;
    query.add(QStringLiteral("product"), QStringLiteral("accounting"))
        .add(QStringLiteral("platform"), QStringLiteral("windows"))
        .add(QStringLiteral("current_version"), installedVersion());
    const QString path = QStringLiteral("/api/v1/app-updates/check") + query.toString();
    try {
        co_return AccAppUpdateStatus::fromJson(co_await m_client.getPublic(path));
    } catch (const std::exception &) {
        co_return AccAppUpdateStatus::ok();
    }
}

QString AccAppUpdateCheck::installedVersion()
{
    const QString version = QStringLiteral(ACC_APP_VERSION).trimmed();
    return version.isEmpty() ? QStringLiteral("0.1.1") : version;
}

void AccAppUpdateCheck::openDownloadUrl(const std::optional<QString> &url, const UrlOpener &opener)
{
    const QString text = url.value_or(QString()).trimmed();
    if (text.isEmpty())
        return;
    const QUrl address(text, QUrl::StrictMode);
    const QString scheme = address.scheme();
    if (!address.isValid() || address.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return;
    if (opener) {
        try {
            opener(address);
        } catch (const std::exception &) {
            // A browser that will not start is no reason to stop the program.
        }
    }
}
