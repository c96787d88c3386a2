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

    // Opens an absolute http or https address; anything else (none, blanks, a
    // relative address, another scheme) opens nothing. Never fails.
    static void openDownloadUrl(const std::optional<QString> &url);

    // Replaces the opener (the interface installs the desktop's; tests install
    // their own) and returns the one it replaces. Without one nothing opens.
    static UrlOpener setUrlOpener(UrlOpener opener);

private:
    AccApiClient &m_client;
};
