#include "utils/acc_desktop_url_opener.h"

#include "services/acc_app_update_check.h"

#include <QDesktopServices>

void accInstallDesktopUrlOpener()
{
    AccAppUpdateCheck::setUrlOpener([](const QUrl &url) { QDesktopServices::openUrl(url); });
}
