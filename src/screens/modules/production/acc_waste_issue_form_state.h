#pragma once

#include "core/acc_async.h"
#include "core/acc_json.h"
#include "data/repositories/acc_repositories.h"
#include "models/acc_stock_line_draft.h"
#include "printing/acc_stock_issue_document.h"
#include "screens/modules/production/acc_issue_form_core.h"
#include "screens/modules/production/acc_issue_form_support.h"
#include "widgets/acc_host.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

// The data and the rules of the waste issue form, without widgets: the
// warehouses and items it offers, the draft's date, warehouse, waste type and
// notes, its lines, the stock of the chosen warehouse, the totals, whether
// it holds changes, and the tasks that reach the service (save, export,
// print). Posting and deleting belong to the list. The form page owns one,
// draws it and runs its tasks as its actions (busy states, questions and the
// texts of their outcome are the page's); tests drive it against the
// stand-in service.
//
// A draft opens new (the set-up is read, then nothing), stored (`draftId`:
// the set-up, then the draft and the stock of its warehouse; a draft that
// cannot be read shows the failure with a retry, never a new empty draft) or
// with the record it is handed (shown at once; the set-up read behind it).
//
// The stock test: a line whose quantity is more than 0.0001 above what is
// available of its item (the line's own figure, else the warehouse's, else
// 0) stops a save. Only the answer for the warehouse still chosen applies; a
// failed stock request shows its text and leaves the stock empty.
//
// The value: only valuations read from a loaded draft's lines count, so a
// line typed in the form counts 0 until the stored draft is read again.
//
//   AccWasteIssueFormState::Options options;
//   options.draftId = id;                            // none for a new draft
//   options.host = host();                           // texts, the line dialog, the preview
//   m_state = new AccWasteIssueFormState(repositories, std::move(options), this);
//   connect(m_state, &AccWasteIssueFormState::changed, this, &Page::redraw);
//   m_state->loadSetup();                            // also the retry of the error state
class AccWasteIssueFormState : public AccIssueFormCore
{
    Q_OBJECT

public:
    // The draft to open, the record to show, view-only, the host and the
    // brand to print (onClose is the page's).
    using Options = AccIssueFormOptions;

    // Today's date, type "damage"; a given initial record is applied at
    // once. Nothing is requested yet.
    AccWasteIssueFormState(AccRepositories repositories, Options options, QObject *parent = nullptr);
    ~AccWasteIssueFormState() override;

    // ---- start ---------------------------------------------------------------------

    // Reads the warehouses, then the first 200 active items; either list
    // empty ends with "wasteIssue.noSetup". A stored draft is then read and
    // applied, then the stock of its warehouse. An initial record is applied
    // again with the items' names in the current language. Also the retry of
    // the error state.
    void loadSetup();

    // ---- state -----------------------------------------------------------------------

    // Whether leaving would drop something: a new draft with lines, or a
    // stored draft changed since it was opened.
    bool hasChanges() const;

    // The stored draft's id: the one applied or the one the first save made.
    std::optional<qint64> draftId() const { return m_draftId; }

    // The waste type as it travels, kept as stored even when it is none of
    // the four (then the menu shows "damage").
    const QString &wasteType() const { return m_wasteType; }
    // A choice of the menu; an empty one is "damage".
    void setWasteType(const QString &type);

    // A new warehouse from the lookup (none: cleared): the set-up's warehouse
    // of that id, else the map itself. The lines stay; the selection goes and
    // the stock of the new warehouse is read.
    void setWarehouse(const std::optional<AccJsonObject> &warehouse);
    // "code — name" of the chosen warehouse as stored; "—" without one.
    QString warehouseText() const;

    const QList<AccStockLineDraft> &lines() const { return m_lines; }
    bool lineExceedsAvailable(const AccStockLineDraft &line) const;
    double totalQty() const;
    // Quantity × the loaded draft's valuation of each line's item (0 without).
    double totalValue() const;
    std::optional<double> unitValuation(qint64 itemId) const;

    // ---- lines -----------------------------------------------------------------------

    // Opens the line dialog for a new line, or (`editIndex`, which becomes
    // the selection) for that line; without a warehouse tells
    // "wasteIssue.warehouseRequired". Nothing while view-only or while the
    // dialog is open.
    QCoro::Task<> openAddLine(std::optional<int> editIndex = std::nullopt);
    // Puts a line the dialog gave: an edited one (`edit`) in place of the
    // selected line (appended when none is), whatever other line holds its
    // item; a new one appended unless its item is on a line
    // ("wasteIssue.itemDuplicate"). Gives whether the line was put.
    bool putLine(const AccStockLineDraft &line, bool edit);
    // Removes the line at `index` without asking: the selection goes with
    // it, moves up when it stood below it, else stays.
    void deleteLine(int index);

    // ---- tasks -----------------------------------------------------------------------

    // The first problem of the form in the current language, none when it can
    // be saved; `date` gets the date as it goes out (yyyy-MM-dd).
    std::optional<QString> validationProblem(QString *date) const;
    std::optional<QString> saveProblem() const;
    // The body of create and update: "warehouse_id", "issue_date",
    // "waste_type", "notes" (null when blank), "lines".
    AccJsonObject buildPayload(const QString &date) const;
    // Creates (POST) or updates (PATCH) the draft and gives its id, which is
    // the form's from then on. A problem of saveProblem(), or a create answer
    // without an id, fails with its text; a failure keeps the form as it is.
    QCoro::Task<qint64> save();
    // After a save whose answer was lost: a new draft looked for among the
    // drafts read again (found, the form becomes it), a stored one read
    // again. Failures reach the caller.
    QCoro::Task<AccWrittenRecord> settleSave();
    // Why there is nothing to export: "wasteIssue.exportSaveFirst" without a
    // stored draft.
    std::optional<QString> exportProblem() const;
    // Offers the stored draft as a workbook ("waste-issue-<id>-…"), telling
    // the workbook's own texts; nothing without a stored draft.
    QCoro::Task<> exportExcel();
    // The document as the form shows it, for the printer; a stored draft
    // names its own creator, a new one the signed-in person.
    AccStockIssuePrint printRecord() const;
    // Why there is nothing to print: "wasteIssue.noLines" without lines.
    std::optional<QString> printProblem() const;
    // Opens the print preview of printRecord() over the host until it
    // closes; nothing without lines.
    QCoro::Task<> print();

    // ---- rules -----------------------------------------------------------------------

    // The four waste types, in the order of the menu.
    static QStringList wasteTypes();

    int lineCount() const override { return int(m_lines.size()); }

private:
    void applySetup(const std::optional<AccJsonObject> &draft);
    void applyDraft(const AccJsonObject &draft, bool refineLocale);
    void applyStock(const std::optional<QString> &failure);
    // What a save would store, to tell a changed form from the one opened.
    AccJsonObject storedFields() const;

    // The body of the last save sent, and whether it made the draft.
    std::optional<AccJsonObject> m_sent;
    bool m_sentNew = false;
    Options m_options;
    std::optional<qint64> m_draftId;
    QString m_wasteType;
    QHash<qint64, double> m_unitValuations;
    QList<AccStockLineDraft> m_lines;
    // The stored draft's fields as it was opened, and who made it.
    std::optional<AccJsonObject> m_openedFields;
    std::optional<QString> m_createdByName;
};
