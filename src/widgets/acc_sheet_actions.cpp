#include "widgets/acc_sheet_actions.h"

#include "l10n/acc_l10n.h"
#include "theme/acc_snack_bar.h"
#include "theme/acc_icons.h"
#include "utils/acc_clock.h"
#include "widgets/acc_excel_button.h"

#include <QPointer>
#include <QWidget>

AccSheetActions::AccSheetActions(QWidget *page, Setup setup) : QObject(page), m_page(page), m_setup(std::move(setup))
{
    if (m_setup.importTemplate)
        m_template = AccExcelHelper::templateButton(false, page, false, [this] { downloadTemplate(); },
                                                    m_setup.compact);
    if (m_setup.importFile)
        m_import = AccExcelHelper::importButton(false, page, false, [this] { importList(); }, m_setup.compact);
    if (m_setup.exportList && m_setup.exportLabelKey.isEmpty())
        m_export = AccExcelHelper::exportButton(false, page, false, [this] { exportList(); }, m_setup.compact);
    if (m_setup.exportList && !m_setup.exportLabelKey.isEmpty()) {
        m_export = new AccExcelButton(AccIcons::download, m_setup.exportLabelKey, m_setup.compact, page);
        m_export->setEnabled(false);
        connect(m_export, &QPushButton::clicked, this, [this] { exportList(); });
    }
}

QList<QWidget *> AccSheetActions::buttons() const
{
    QList<QWidget *> buttons;
    for (AccExcelButton *button : {m_template, m_import, m_export}) {
        if (button)
            buttons << button;
    }
    return buttons;
}

void AccSheetActions::update(bool loading, bool hasRows)
{
    m_loading = loading;
    m_hasRows = hasRows;
    refresh();
}

void AccSheetActions::refresh()
{
    if (m_template) {
        m_template->setBusy(m_downloadingTemplate);
        m_template->setEnabled(!m_loading && !m_downloadingTemplate);
    }
    if (m_import) {
        m_import->setBusy(m_importing);
        m_import->setEnabled(!m_loading && !m_importing);
    }
    if (m_export) {
        m_export->setBusy(m_exporting);
        m_export->setEnabled(!m_loading && !m_exporting && m_hasRows);
    }
}

AccExcelHelper::Callback AccSheetActions::busySetter(bool AccSheetActions::*flag, bool busy)
{
    return [self = QPointer<AccSheetActions>(this), flag, busy] {
        if (!self)
            return;
        self.data()->*flag = busy;
        self->refresh();
        Q_EMIT self->busyChanged();
    };
}

// The actions run on their own (AccExcelHelper never throws) and call none
// of their callbacks once the page is gone.

QCoro::Task<> AccSheetActions::exportList()
{
    if (!m_setup.exportList || m_exporting || m_loading)
        co_return;
    if (m_setup.exportReady) {
        if (!m_setup.exportReady())
            co_return;
    } else if (!m_hasRows) {
        if (!m_setup.exportEmptyKey.isEmpty())
            showAccSnackBar(m_page, accT(m_setup.exportEmptyKey));
        co_return;
    }
    // Named first: g++ 12 destroys a temporary of a co_await expression twice.
    const QPointer<QWidget> page(m_page);
    AccExcelHelper::Callback onDone = busySetter(&AccSheetActions::m_exporting, false);
    AccExcelHelper::MessageCallback onMessage = [page](const QString &text) { showAccSnackBar(page, text); };
    AccExcelHelper::Callback onStart = busySetter(&AccSheetActions::m_exporting, true);
    if (m_setup.exportLabelKey.isEmpty() && m_setup.exportDoneKey.isEmpty() && !m_setup.exportName) {
        QCoro::Task<> saving = AccExcelHelper::saveExport(m_page, m_setup.exportStem, m_setup.exportList,
                                                          std::move(onDone), std::move(onMessage), std::move(onStart));
        co_await std::move(saving);
        co_return;
    }
    const QString titleKey = m_setup.exportLabelKey.isEmpty() ? QStringLiteral("excel.exportExcel")
                                                              : m_setup.exportLabelKey;
    const QString doneKey = m_setup.exportDoneKey.isEmpty() ? QStringLiteral("excel.exportExcelDone")
                                                            : m_setup.exportDoneKey;
    const QString fileName = m_setup.exportName ? m_setup.exportName()
                                                : AccExcelHelper::exportFileName(m_setup.exportStem, AccClock::now());
    QCoro::Task<> saving = AccExcelHelper::saveFetched(
        m_page, titleKey, fileName, m_setup.exportList,
        doneKey, std::move(onDone), std::move(onMessage), std::move(onStart));
    co_await std::move(saving);
}

void AccSheetActions::importList()
{
    if (!m_setup.importFile || m_importing)
        return;
    const QPointer<QWidget> page(m_page);
    AccExcelHelper::importFile(
        m_page, busySetter(&AccSheetActions::m_importing, false),
        [page](const QString &text) { showAccSnackBar(page, text); }, busySetter(&AccSheetActions::m_importing, true),
        [self = QPointer<AccSheetActions>(this)] {
            if (self && self->m_setup.imported)
                self->m_setup.imported();
        },
        m_setup.importFile);
}

void AccSheetActions::downloadTemplate()
{
    if (!m_setup.importTemplate || m_downloadingTemplate)
        return;
    const QPointer<QWidget> page(m_page);
    AccExcelHelper::downloadTemplate(
        m_page, m_setup.importTemplate, m_setup.templateName, busySetter(&AccSheetActions::m_downloadingTemplate, false),
        [page](const QString &text) { showAccSnackBar(page, text); },
        busySetter(&AccSheetActions::m_downloadingTemplate, true));
}
