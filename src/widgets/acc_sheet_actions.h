#pragma once

#include "widgets/acc_excel_helper.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class AccActionRunner;
class AccExcelButton;
class AccHost;
class QWidget;

// The spreadsheet buttons of a list page (template, import, export, through
// AccExcelHelper) with their busy states, so that a page only declares its
// requests:
//
//   m_sheets = new AccSheetActions(this, {
//       .exportStem = QStringLiteral("units"),
//       .exportList = [api] { return api->excel().exportUnits(); },
//       .templateName = QStringLiteral("units-import-template.xlsx"),
//       .importTemplate = [api] { return api->excel().unitsImportTemplate(); },
//       .importFile = [api](QString path) { return api->excel().importUnits(std::move(path)); },
//       .imported = [this] { reload(); },
//   });
//   ... .actions = {m_sheets->buttons()} ...
//   connect(this, &AccListPage::shownChanged, this, [this] { m_sheets->update(isLoading(), !shownIds().isEmpty()); });
//
// A button exists only for a declared action (its request set). The three
// are kit actions (AccAction) run by the list's runner (the page's own when
// it is no list, or the runner given): each button spins while its own
// action runs and rests while the list loads or its action runs (a second
// press does nothing); export also rests while the list has no rows. Their
// texts, done or failed, show in the page's snack bar.
class AccSheetActions : public QObject
{
    Q_OBJECT

public:
    struct Setup
    {
        // Export: the file stem of the offered name and the request.
        QString exportStem = {};
        AccExcelHelper::Fetch exportList = {};
        // Shown by an export asked for while the list has no rows.
        QString exportEmptyKey = {};
        // Asked before an export starts, instead of whether the list has
        // rows (the page's own check, such as its filters' dates): false
        // starts nothing (it has told why).
        std::function<bool()> exportReady = {};
        // The name the export is offered under, when not the stem's dated
        // one (a statement names its supplier and period).
        std::function<QString()> exportName = {};
        // A page's own export texts: the button's label and the save
        // dialog's title, and the message once saved (the spreadsheet
        // kit's texts when not set).
        QString exportLabelKey = {};
        QString exportDoneKey = {};
        // The import template: the offered file name and the request.
        QString templateName = {};
        AccExcelHelper::Fetch importTemplate = {};
        // Import: the upload, and what follows a completed one (a reload).
        AccExcelHelper::Upload importFile = {};
        std::function<void()> imported = {};
        // The small buttons of a toolbar with many actions.
        bool compact = false;
    };

    // The actions run on `runner` when given, else on the runner of `page`
    // when it is a list page, else on one of their own for `page`.
    AccSheetActions(QWidget *page, Setup setup, AccActionRunner *runner = nullptr);
    ~AccSheetActions() override;

    AccExcelButton *templateButton() const { return m_template; }
    AccExcelButton *importButton() const { return m_import; }
    AccExcelButton *exportButton() const { return m_export; }
    // The declared buttons, in the toolbar's order: template, import, export.
    QList<QWidget *> buttons() const;

    bool isExporting() const;
    bool isImporting() const;
    bool isDownloadingTemplate() const;

    // Another stem for the offered name (a page whose export follows a choice).
    void setExportStem(const QString &stem) { m_setup.exportStem = stem; }

    // What the buttons depend on: whether the list loads, whether it has rows.
    void update(bool loading, bool hasRows);

    // The buttons' actions. An export does nothing while one runs or the list
    // loads; without rows it shows exportEmptyKey (when set) instead. It
    // ends when the file is saved, or the export failed or was let go. The
    // import asks for its file first: it turns once one is chosen.
    QCoro::Task<> exportList();
    QCoro::Task<> importList();
    QCoro::Task<> downloadTemplate();

Q_SIGNALS:
    // An action started or ended.
    void busyChanged();

private:
    void refresh();

    QWidget *m_page;
    Setup m_setup;
    // The host of a runner of their own.
    std::unique_ptr<AccHost> m_host;
    AccActionRunner *m_runner = nullptr;
    AccExcelButton *m_template = nullptr;
    AccExcelButton *m_import = nullptr;
    AccExcelButton *m_export = nullptr;
    bool m_loading = true;
    bool m_hasRows = false;
};
