#pragma once

#include "core/acc_async.h"
#include "core/acc_json.h"
#include "data/repositories/acc_repositories.h"
#include "models/acc_manufacturing_issue_line_draft.h"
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

#include <functional>
#include <optional>

// The data and the rules of the manufacturing issue form, without widgets:
// the warehouses and items it offers, the draft's date, notes and warehouse,
// its lines with their valuations, the stock of the chosen warehouse, the
// totals, and the tasks that reach the service (save, post, delete, print).
// The form page owns one, draws it and runs its tasks as its actions (busy
// states, questions and the texts of their outcome are the page's); tests
// drive it against the stand-in service.
//
// A draft opens in one of three ways: new (the set-up is read, nothing
// else), stored (`draftId`: the set-up, then the draft, the stock of its
// warehouse and, one by one in line order, the valuations its lines lack),
// or view-only with the record it is handed (nothing is read).
//
// The stock test: a line whose quantity is more than 0.0001 above what the
// warehouse holds of its item (0 when it holds none) stops a save. Only the
// answer for the warehouse still chosen applies; a failed stock request
// shows its text and leaves the stock empty, so the test stays strict.
//
// Notes the service wrote on a draft it made from a count's shortage are not
// shown; while the field stays empty a save sends them back unchanged.
//
//   AccManufacturingIssueFormState::Options options;
//   options.draftId = id;                            // none for a new draft
//   options.host = host();                           // texts, the line dialog, the preview
//   m_state = new AccManufacturingIssueFormState(repositories, std::move(options), this);
//   connect(m_state, &AccManufacturingIssueFormState::changed, this, &Page::redraw);
//   m_state->loadSetup();                            // also the retry of the error state
class AccManufacturingIssueFormState : public AccIssueFormCore
{
    Q_OBJECT

public:
    // The draft to open, the record to show (with viewOnly: nothing is
    // read), the host, the brand to print, and what the page calls (onClose
    // and):
    struct Options : AccIssueFormOptions
    {
        // Told after a successful post, before onClose.
        std::function<void()> onSaved;
    };

    // Today's date; a given initial record is applied at once. Nothing is
    // requested yet.
    AccManufacturingIssueFormState(AccRepositories repositories, Options options, QObject *parent = nullptr);
    ~AccManufacturingIssueFormState() override;

    // ---- start ---------------------------------------------------------------------

    // Reads the warehouses, then the first 200 active items; either list
    // empty ends with "manufacturingIssue.noSetup". A stored draft is then
    // read and applied (a failure shows its text, never an empty new draft),
    // its warehouse's stock and its missing valuations follow. View-only:
    // nothing is read. Also the retry of the error state.
    void loadSetup();

    // ---- state -----------------------------------------------------------------------

    const Options &options() const { return m_options; }

    // The stored draft's id: the one opened or the one the first save made.
    std::optional<qint64> draftId() const;
    // No draft id at all: the first save creates one.
    bool createMode() const { return !draftId(); }
    // The form holds what its draft does not (yet): it differs from the
    // draft as it was opened or last stored, or from a new draft as it
    // started. Nothing in the view-only form.
    bool hasChanges() const;

    // A new warehouse from the lookup (none: cleared): the setup's warehouse
    // of that id, else the map itself. The lines stay; the selection goes and
    // the stock of the new warehouse is read.
    void setWarehouse(const std::optional<AccJsonObject> &warehouse);
    // The read-only warehouse text of a stored draft: "code — name" of the
    // chosen warehouse, else of the last applied draft's, else "—".
    QString warehouseText() const;
    // The last applied draft's "source_ref" ("manual" by its label), "—"
    // when missing.
    QString sourceText() const;
    // What the service last returned for this draft; none before.
    const std::optional<AccJsonObject> &lastDraft() const { return m_lastDraft; }

    const QList<AccManufacturingIssueLineDraft> &lines() const { return m_lines; }
    bool lineExceedsAvailable(const AccManufacturingIssueLineDraft &line) const;
    double totalQty() const;
    // The lines' value, else (not above 0) the service's total of the draft.
    double totalValue() const;
    // Whether a line's valuation, and so the total, is the form's estimate
    // (read from the item's figures, not stored with the draft yet).
    bool valueEstimated() const;
    // Valuations of a loaded draft's lines are being read.
    bool fillingValuations() const { return m_filling; }

    // ---- lines -----------------------------------------------------------------------

    // Opens the line dialog for a new line, or for the line at `editIndex`;
    // without a warehouse tells "manufacturingIssue.warehouseRequired".
    // Nothing while view-only, or while a line is being added.
    QCoro::Task<> openAddLine(std::optional<int> editIndex = std::nullopt);
    // Puts a line the dialog gave into the lines: appended (refused with
    // "manufacturingIssue.itemDuplicate" when its item is on a line) or in place of
    // the line at `editIndex`, which gives it its valuation (when above 0)
    // and its system and counted quantities. A line without a valuation
    // waits for the item's. Gives whether the line was put.
    QCoro::Task<bool> putLine(AccStockLineDraft line, std::optional<int> editIndex);
    // Removes the selected line at once.
    void deleteSelectedLine();

    // ---- tasks -----------------------------------------------------------------------

    // The first problem of the form in the current language, none when it can
    // be saved; `date` gets the date as it goes out.
    std::optional<QString> validationProblem(QString *date) const;
    std::optional<QString> saveProblem() const;
    // The body of create and update: "warehouse_id", "issue_date", "notes"
    // (the hidden shortage note while the field is empty, else null when
    // empty), "lines".
    AccJsonObject buildPayload(const QString &date) const;
    // Creates (POST) or updates (PATCH) the draft and applies the answer. A
    // problem of saveProblem(), or a create answer without an id, fails with
    // its text; a failure keeps the form as it is.
    QCoro::Task<> save();
    // Posts the stored draft; gives the answer's message, else
    // "manufacturingIssue.postSuccess".
    QCoro::Task<QString> post();
    // Deletes the stored draft (nothing without one).
    QCoro::Task<> deleteDraft();
    // The last write sent, and what it left once its answer was lost: a new
    // draft looked for among the drafts read again (found, the form becomes
    // it), a stored one read again, a post by its status. Failures reach the
    // caller.
    AccIssueSent lastSent() const { return m_lastSent; }
    QCoro::Task<AccWrittenRecord> settleLost();
    // After a delete whose answer was lost: the draft read again (gone: deleted).
    QCoro::Task<AccWrittenRecord> settleDelete() const;

    // What print shows: the last applied draft, else the form as it stands
    // ("manual" source, a draft). Either way the valuations the form
    // estimated stand on their lines, and in the total, as estimates, as the
    // form shows them.
    AccStockIssuePrint printRecord() const;
    // Opens the print preview of printRecord() over the host; ends when it
    // closes.
    QCoro::Task<> print();

    // ---- rules -----------------------------------------------------------------------

    // A note the service writes on a draft it made from a count's shortage.
    static bool isAutoShortageNote(const QString &notes);
    // An id of the service: an integer, another number truncated, a text
    // read as an integer; 0 for anything else.
    static qint64 idOf(const AccJson *value);

    int lineCount() const override { return int(m_lines.size()); }

private:
    void applySetup(const std::optional<AccJsonObject> &draft);
    void applyDraft(const AccJsonObject &draft, bool refineLocale);
    AccStockIssuePrint withEstimates(AccStockIssuePrint issue) const;
    QCoro::Task<std::optional<double>> fetchValuation(qint64 itemId);
    QCoro::Task<> fillMissingValuations();

    AccIssueSent m_lastSent = AccIssueSent::nothing;
    std::optional<AccJsonObject> m_sent;
    Options m_options;
    std::optional<qint64> m_ownId;
    // The notes of the last applied draft when they were a shortage note.
    std::optional<AccJson> m_hiddenNote;
    std::optional<AccJsonObject> m_lastDraft;
    // What the form held when it was opened or last stored.
    AccJsonObject m_openedFields;
    double m_serviceTotalValue = 0;
    QList<AccManufacturingIssueLineDraft> m_lines;
    bool m_filling = false;
};
