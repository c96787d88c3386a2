#pragma once

#include "core/acc_json.h"
#include "widgets/acc_excel_button.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <QString>

#include <functional>

class QWidget;

// The spreadsheet actions of the module pages: the three toolbar buttons
// (export, import, download template) and what they do. The service builds
// and reads every workbook; these only save the bytes it sends and upload the
// file the user picks. Nothing is kept here: the page owns its busy flags
// and hands each action its callbacks:
//  - onStart and onDone switch the page's busy flag on and off;
//  - onMessage shows a short text (the page's snack bar);
//  - onSuccess is what the page does after an import (reload its list);
//    any of these four may be left empty;
//  - fetch and upload make the request (an ExcelApi operation with the
//    page's filters). They are kept alive until the action ends, so a
//    capturing lambda is safe here.
//
// `context` is the page. The export's and the template's reads belong to
// it (accRun): they are aborted when it is destroyed. When it is destroyed
// while an action waits, the action ends quietly and calls none of its
// callbacks (they belong to the page). Every failure is caught and shown through onMessage; an action
// never throws, so a page may start one from a slot and not await it.
//
//   m_export = AccExcelHelper::exportButton(false, this, true, [this] { exportList(); });
//   ...
//   QCoro::Task<> PurchasesPage::exportList()
//   {
//       co_await AccExcelHelper::saveExport(this, QStringLiteral("purchases"),
//           [this] { return m_api.excel().exportPurchases(); },
//           [this] { setExporting(false); }, [this](const QString &text) { showAccSnackBar(this, text); },
//           [this] { setExporting(true); });
//   }
class AccExcelHelper
{
public:
    using Fetch = std::function<QCoro::Task<QByteArray>()>;
    using Upload = std::function<QCoro::Task<AccJsonObject>(QString filePath)>;
    using Callback = std::function<void()>;
    using MessageCallback = std::function<void(const QString &text)>;

    // The three buttons, parented to `context`. `busy` shows the spinner,
    // `enabled` false draws the button disabled, and a press runs
    // `onPressed` only while it is enabled. The page keeps the button up to
    // date with setBusy() and setEnabled().
    static AccExcelButton *exportButton(bool busy, QWidget *context, bool enabled, Callback onPressed,
                                        bool compact = false);
    static AccExcelButton *importButton(bool busy, QWidget *context, bool enabled, Callback onPressed,
                                        bool compact = false);
    static AccExcelButton *templateButton(bool busy, QWidget *context, bool enabled, Callback onPressed,
                                          bool compact = false);

    // Fetches an export, then asks where to save it under the name
    // "<fileStem>-yyyy-MM-dd_HHmm.xlsx" (the local time at which the bytes
    // arrived) and writes it there; "excel.exportExcelDone" when saved.
    // A cancelled dialog discards the bytes and shows nothing.
    static QCoro::Task<> saveExport(QWidget *context, QString fileStem, Fetch fetch, Callback onDone,
                                    MessageCallback onMessage, Callback onStart);
    // Asks for a workbook (xlsx, xls, csv) and uploads it; shows the answer
    // (see importMessage) and runs onSuccess. A cancelled dialog starts
    // nothing: not even onStart.
    static QCoro::Task<> importFile(QWidget *context, Callback onDone, MessageCallback onMessage, Callback onStart,
                                    Callback onSuccess, Upload upload);
    // As saveExport, for an empty import template offered as `fileName`;
    // "excel.templateSaved" when saved.
    static QCoro::Task<> downloadTemplate(QWidget *context, Fetch fetch, QString fileName, Callback onDone,
                                          MessageCallback onMessage, Callback onStart);

    // The course of every saved workbook, for an export with texts and a
    // name of its own (a statement): runs onStart, fetches, asks where to
    // save under the title of `titleKey` proposing `fileName` (".xlsx"
    // added to the answer as withXlsxExtension says, asking before it
    // replaces a file under the completed name), writes the bytes and shows
    // the label `doneKey`. A cancelled dialog discards the bytes and shows
    // nothing; onDone ends every course that started.
    static QCoro::Task<> saveFetched(QWidget *context, QString titleKey, QString fileName, Fetch fetch,
                                     QString doneKey, Callback onDone, MessageCallback onMessage, Callback onStart);

    // The course itself, as a task for an action (AccSheetActions): fetches,
    // asks where to save under the title of `titleKey` proposing
    // `fileName()` (named once the bytes have arrived), writes them and
    // answers the label `doneKey`; a cancelled dialog answers "" and a
    // failure throws. Nothing once `context` has gone.
    static QCoro::Task<QString> fetchToFile(QWidget *context, QString titleKey, std::function<QString()> fileName,
                                            Fetch fetch, QString doneKey);

    // The name an export is offered under at `now`.
    static QString exportFileName(const QString &fileStem, const QDateTime &now);
    // The confirmed path with ".xlsx" added unless it already ends so (in any
    // case): "report.xls" becomes "report.xls.xlsx".
    static QString withXlsxExtension(const QString &path);
    // The text shown after an import: the answer's "message" as text (else
    // "excel.importExcelDone", or "excel.importExcelDoneWithErrors" when the
    // answer lists errors), then, when "errors" is a list with entries, its
    // first three entries as text, one per line.
    static QString importMessage(const AccJsonObject &answer);
};
