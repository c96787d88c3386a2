/*
 * Shares a document by letting the user save a copy as a PDF file, unless setCurrent has installed
 * another bridge, which current then returns instead.
 */
#include "printing/preview/acc_share_bridge.h"

#include "l10n/acc_l10n.h"
#include "utils/acc_file_write.h"
#include "widgets/acc_file_dialogs.h"

#include <optional>

namespace {

AccShareBridge *&installedShareBridge()
{
    static AccShareBridge *bridge = nullptr;
    return bridge;
}

} // namespace

AccShareBridge &AccShareBridge::current()
{
    static AccSaveCopyShareBridge system;
    AccShareBridge *installed = installedShareBridge();
    return installed ? *installed : system;
}

void AccShareBridge::setCurrent(AccShareBridge *bridge)
{
    // Null brings back the built-in one.
    installedShareBridge() = bridge;
}

QCoro::Task<> AccSaveCopyShareBridge::share(QWidget *parent, QByteArray pdf, QString fileName)
{
    AccSaveFileRequest request{accT(QStringLiteral("print.shareDocument")), std::move(fileName), {QStringLiteral("pdf")}};
    // No path means nothing was chosen: the function ends quietly and no file is written.
    const std::optional<QString> path = co_await AccFileDialogs::saveFile(parent, std::move(request));
    if (path)
        accWriteFile(*path, pdf);
}
