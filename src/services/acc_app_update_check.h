#pragma once

#include "models/acc_app_update_status.h"

#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class AccApiClient;

// Asks the service, without a session token, whether a newer release of the
// program exists, and opens the download address of one.
class AccAppUpdateCheck
{
public:
    // Hands a web address to the system's default handler (the browser).
    using UrlOpener = std::function<void(const QUrl &url)>;

    explicit AccAppUpdateCheck(AccApiClient &client);

    // Never fails: no connection, a refusal or an unreadable answer all give
    // AccAppUpdateStatus::ok(), so an unreachable service never blocks work.
    QCoro::Task<AccAppUpdateStatus> check();

    // The version of this build, "0.1.1" if it was built without one.
    static QString installedVersion();

    // Hands an absolute http or https address to `opener`; anything else
    // (none, blanks, a relative address, another scheme) opens nothing, and
    // so does an empty opener. Never fails, even when the opener throws.
    static void openDownloadUrl(const std::optional<QString> &url, const UrlOpener &opener);

private:
    AccApiClient &m_client;
};
