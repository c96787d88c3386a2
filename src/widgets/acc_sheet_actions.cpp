/*
 * Offers up to three spreadsheet buttons for a page (template, import, export) and runs their work
 * as keyed actions on one AccActionRunner. The setup decides which buttons exist: a function left
 * empty means no button, and the matching method then does nothing. Button states come from two
 * sources that meet in refresh(): the runner's changed signal, and the loading and row flags the
 * page passes to update(). The page therefore has to call update() whenever either flag changes.
 */
#include "widgets/acc_sheet_actions.h"

#include "core/acc_async.h"
#include "l10n/acc_l10n.h"
#include "theme/acc_icons.h"
#include "utils/acc_clock.h"
#include "widgets/acc_action.h"
#include "widgets/acc_excel_button.h"
#include "widgets/acc_file_dialogs.h"
#include "widgets/acc_host.h"
#include "widgets/acc_list_page.h"

#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <utility>

namespace {

// The actions' keys on the runner they share with the list's own actions.
const QString kTemplate = QStringLiteral("sheetTemplate");
const QString kImport = QStringLiteral("sheetImport");
const QString kExport = QStringLiteral("sheetExport");

} // namespace

AccSheetActions::AccSheetActions(QWidget *page, Setup setup, AccActionRunner *runner)
    : QObject(page), m_page(page), m_setup(std::move(setup)), m_runner(runner)
{
    // A runner passed in comes first, then that of the list page, so that these actions share its
    // state with the page's own; only a page with neither gets a runner and host made here.
    if (!m_runner) {
        if (auto *list = qobject_cast<AccListPage *>(page)) {
            m_runner = list->runner();
        } else {
            m_host = std::make_unique<AccWidgetHost>(page);
            m_runner = new AccActionRunner(page, m_host.get());
        }
    }
    connect(m_runner, &AccActionRunner::changed, this, [this] {
        refresh();
        Q_EMIT busyChanged();
    });
    if (m_setup.importTemplate)
        m_template = AccExcelHelper::templateButton(false, page, false, [this] { downloadTemplate(); },
                                                    m_setup.compact);
    if (m_setup.importFile)
        m_import = AccExcelHelper::importButton(false, page, false, [this] { importList(); }, m_setup.compact);
    if (m_setup.exportList && m_setup.exportLabelKey.isEmpty())
        m_export = AccExcelHelper::exportButton(false, page, false, [this] { exportList(); }, m_setup.compact);
    // An export with a label of its own is built directly instead of through the helper. It starts
    // disabled and stays so until a refresh() finds rows, no loading and a runner that can start
    // it.
    if (m_setup.exportList && !m_setup.exportLabelKey.isEmpty()) {
        m_export = new AccExcelButton(AccIcons::download, m_setup.exportLabelKey, m_setup.compact, page);
        m_export->setEnabled(false);
        connect(m_export, &QPushButton::clicked, this, [this] { exportList(); });
    }
}

AccSheetActions::~AccSheetActions() = default;

QList<QWidget *> AccSheetActions::buttons() const
{
    QList<QWidget *> buttons;
    // Template, import, export is the order in which the page receives them; buttons that were not
    // made are left out.
    for (AccExcelButton *button : {m_template, m_import, m_export}) {
        if (button)
            buttons << button;
    }
    return buttons;
}

bool AccSheetActions::isExporting() const
{
    return m_runner->isRunning(kExport);
}

bool AccSheetActions::isImporting() const
{
    return m_runner->isRunning(kImport);
}

bool AccSheetActions::isDownloadingTemplate() const
{
    return m_runner->isRunning(kTemplate);
}

void AccSheetActions::update(bool loading, bool hasRows)
{
    // Both flags are kept because refresh() also runs on the runner's changes, when the page
    // passes nothing.
    m_loading = loading;
    m_hasRows = hasRows;
    refresh();
}

void AccSheetActions::refresh()
{
    if (m_template) {
        m_template->setBusy(m_runner->isBusy(kTemplate));
        m_template->setEnabled(!m_loading && m_runner->canStart(kTemplate, {}));
    }
    if (m_import) {
        m_import->setBusy(m_runner->isBusy(kImport));
        m_import->setEnabled(!m_loading && m_runner->canStart(kImport, {}));
    }
    if (m_export) {
        m_export->setBusy(m_runner->isBusy(kExport));
        // Only the export needs rows; a template or an import is of use to an empty list too. The
        // page's exportReady check is not asked here but when the export starts.
        m_export->setEnabled(!m_loading && m_runner->canStart(kExport, {}) && m_hasRows);
    }
}

QCoro::Task<> AccSheetActions::exportList()
{
    if (!m_setup.exportList)
        return accDone();
    // Any one of the three makes the texts count as the page's own. With just exportDoneKey set,
    // the title stays the common one, yet the file name is already fixed at the start.
    const bool ownTexts = !m_setup.exportLabelKey.isEmpty() || !m_setup.exportDoneKey.isEmpty() || m_setup.exportName;
    const QString titleKey = m_setup.exportLabelKey.isEmpty() ? QStringLiteral("excel.exportExcel")
                                                              : m_setup.exportLabelKey;
    const QString doneKey = m_setup.exportDoneKey.isEmpty() ? QStringLiteral("excel.exportExcelDone")
                                                            : m_setup.exportDoneKey;
    return m_runner->run({
        .key = kExport,
        .enabled = [this] { return !m_loading; },
        // The page's own check, else whether the list has rows.
        .refuse = [this]() -> std::optional<QString> {
            // No value lets the export go ahead, while a string refuses it, even an empty one. If
            // the page has its own check, that alone decides and m_hasRows is not looked at.
            if (m_setup.exportReady)
                return m_setup.exportReady() ? std::nullopt : std::optional<QString>(QString());
            if (m_hasRows)
                return std::nullopt;
            return m_setup.exportEmptyKey.isEmpty() ? QString() : accT(m_setup.exportEmptyKey);
        },
        .answer =
            [page = QPointer<QWidget>(m_page), setup = m_setup, ownTexts, titleKey, doneKey] {
                // An export of the kit's own texts is named by the stem and
                // the time its bytes arrive; one of the page's own texts, as
                // it starts.
                std::function<QString()> fileName = [stem = setup.exportStem] {
                    return AccExcelHelper::exportFileName(stem, AccClock::now());
                };
                // The name is computed once, in the capture, and then repeated; without exportName
                // it is the stem with the time of this moment. The function above instead reads
                // the clock each time it is called.
                if (ownTexts)
                    fileName = [name = setup.exportName ? setup.exportName() : fileName()] { return name; };
                return AccExcelHelper::fetchToFile(page, titleKey, std::move(fileName), setup.exportList, doneKey);
            },
    });
}

QCoro::Task<> AccSheetActions::importList()
{
    // Checked before the dialog opens, so that the user is not asked for a file while an import
    // cannot start.
    if (!m_setup.importFile || !m_runner->canStart(kImport, {}))
        co_return;
    // The file first: the button turns only once one is chosen, and a
    // cancelled dialog starts nothing.
    const QPointer<QWidget> page(m_page);
    // The page or this object may be destroyed while the dialog is open. Both are checked after
    // the wait, before m_setup and m_runner are used again.
    const QPointer<AccSheetActions> self(this);
    AccOpenFileRequest request{accT(QStringLiteral("excel.importExcel")),
                               {QStringLiteral("xlsx"), QStringLiteral("xls"), QStringLiteral("csv")}};
    const std::optional<QString> path = co_await AccFileDialogs::openFile(page, std::move(request));
    if (!self || !page || !path || path->isEmpty())
        co_return;
    QCoro::Task<> importing = m_runner->run({
        .key = kImport,
        // An empty file holds nothing to import: it is not sent.
        .refuse = [file = *path]() -> std::optional<QString> {
            // (A file gone meanwhile fails in the upload, naming it.)
            if (const QFileInfo chosen(file); !chosen.exists() || chosen.size() > 0)
                return std::nullopt;
            return accT(QStringLiteral("excel.importFileEmpty"));
        },
        .answer = [upload = m_setup.importFile, file = *path] {
            // The upload function and the path were copied into the capture, so the answer does
            // not reach back into this object for them.
            return accAnswerText(upload(file), &AccExcelHelper::importMessage);
        },
        .then = m_setup.imported,
    });
    // Waiting here keeps the returned task unfinished until the import has ended, not merely until
    // a file is chosen.
    co_await std::move(importing);
}

QCoro::Task<> AccSheetActions::downloadTemplate()
{
    if (!m_setup.importTemplate)
        return accDone();
    // The page is held by a guarded pointer, and the fetch function and file name are copied, so
    // the download does not depend on this object staying alive for them.
    return m_runner->run({
        .key = kTemplate,
        .answer = [page = QPointer<QWidget>(m_page), fetch = m_setup.importTemplate, name = m_setup.templateName] {
            return AccExcelHelper::fetchToFile(page, QStringLiteral("excel.downloadTemplate"),
                                               [name] { return name; }, fetch, QStringLiteral("excel.templateSaved"));
        },
    });
}
