/*
 * Opens an address through QDesktopServices, leaving the choice of program to the desktop.
 */
#include "utils/acc_desktop_url_opener.h"

#include <QDesktopServices>
#include <QUrl>

void accOpenUrlOnDesktop(const QUrl &url)
{
    QDesktopServices::openUrl(url);
}
