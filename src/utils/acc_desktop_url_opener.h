#pragma once

// Lets AccAppUpdateCheck::openDownloadUrl open addresses in the desktop's
// default browser. The start-up calls it once.
void accInstallDesktopUrlOpener();
