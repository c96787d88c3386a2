#pragma once

#include "core/acc_json.h"
#include "data/repositories/acc_repositories.h"
#include "data/repositories/acc_written_record.h"
#include "models/acc_stock_issue_line_draft.h"
#include "models/acc_stock_line_draft.h"
#include "printing/acc_stock_issue_document.h"
#include "screens/modules/production/acc_issue_form_support.h"
#include "screens/modules/production/acc_stock_issue_kind.h"
#include "widgets/acc_host.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The data and the rules of a stock issue form (manufacturing or waste, its
// kind), without widgets: the warehouses and items it offers, the draft's
// date, notes and warehouse (and the waste type), its lines with their
// valuations, the stock of the chosen warehouse, the totals, and the tasks
// that reach the service (save, post, delete, export, print). The form page
// owns one, draws it and runs its tasks as its actions (busy states,
// questions and the texts of their outcome are the page's); tests drive it
// against the stand-in service. Where the kinds differ, AccStockIssueKindInfo
// says how.
//
// A draft opens new (the set-up is read, nothing else), stored (`draftId`:
// the set-up, then the draft and the stock of its warehouse; a draft that
// cannot be read shows the failure with a retry, never an empty new draft)
// or with the record it is handed.
//
// The stock test: a line whose quantity is more than 0.0001 above what is
// available of its item (0 when the warehouse holds none) stops a save. Only
// the answer for the warehouse still chosen applies; a failed stock request
// shows its text and leaves the stock empty, so the test stays strict.
//
//   AccStockIssueFormState::Options options;
//   options.draftId = id;                            // none for a new draft
//   options.host = host();                           // texts, the line dialog, the preview
//   m_state = new AccStockIssueFormState(AccStockIssueKind::waste, repositories, std::move(options), this);
//   connect(m_state, &AccStockIssueFormState::changed, this, &Page::redraw);
//   m_state->loadSetup();                            // also the retry of the error state
class AccStockIssueFormState : public QObject
{
    Q_OBJECT

public:
    // The draft to open, the record to show, view-only, the host, the brand
    // to print, and what the page calls (onClose and):
    struct Options : AccIssueFormOptions
    {
        // Told after a successful post, before onClose.
        std::function<void()> onSaved;
    };

    // Today's date (a waste draft of type "damage"); a given initial record
    // is applied at once. Nothing is requested yet.
    AccStockIssueFormState(AccStockIssueKind kind, AccRepositories repositories, Options options,
                           QObject *parent = nullptr);
    ~AccStockIssueFormState() override;

    const AccStockIssueKindInfo &kind() const { return m_kind; }
    // "<area>.<name>" in the current language.
    QString text(const char *name) const;

    // ---- start ---------------------------------------------------------------------

    // Reads the warehouses, then the first 200 active items; either list
    // empty ends with "<area>.noSetup". A stored draft is then read and
    // applied, the stock of its warehouse and (valued lines) its missing
    // valuations follow. Also the retry of the error state.
    void loadSetup();

    // ---- state -----------------------------------------------------------------------

    // A line quantity may stand this much above the available quantity.
    static constexpr double qtyTolerance = 0.0001;

    bool viewOnly() const { return m_options.viewOnly; }
    bool loading() const { return m_setup->loading(); }
    // Why the form cannot show, in the current language; none when it can.
    std::optional<QString> errorText() const { return m_setup->errorText(); }
    bool ready() const { return !loading() && !errorText(); }

    const QString &dateText() const { return m_dateText; }
    void setDateText(const QString &text);
    const QString &notesText() const { return m_notesText; }
    void setNotesText(const QString &text);

    const QList<AccJsonObject> &warehouses() const { return m_setup->warehouses(); }
    const QList<AccJsonObject> &items() const { return m_setup->items(); }
    const std::optional<AccJsonObject> &selectedWarehouse() const { return m_warehouse; }

    const QHash<qint64, double> &availableQtyByItemId() const { return m_stock->quantities(); }
    bool stockLoading() const { return m_stock->loading(); }
    // Reads the stock of the chosen warehouse again; only the latest
    // request's answer applies.
    void reloadAvailableQty();

    std::optional<int> selectedLineIndex() const { return m_selectedLine; }
    // A tap: selects the line, or clears the selection when it is the one
    // selected. Nothing in the view-only form.
    void tapLine(int index);
    void setSelectedLineIndex(std::optional<int> index);
    // Whether the line dialog is open (or a new line's figures are read).
    bool addingLine() const { return m_addingLine; }

    const Options &options() const { return m_options; }

    // The stored draft's id: the one opened or the one the first save made.
    std::optional<qint64> draftId() const;
    // No draft id at all: the first save creates one.
    bool createMode() const { return !draftId(); }
    // Whether leaving would drop something. Manufacturing: the form differs
    // from the draft as it was opened or last stored (never when view-only).
    // Waste: a new draft with lines, or a stored draft changed since it was
    // opened.
    bool hasChanges() const;

    // A new warehouse from the lookup (none: cleared): the set-up's warehouse
    // of that id, else the map itself. The lines stay; the selection goes and
    // the stock of the new warehouse is read.
    void setWarehouse(const std::optional<AccJsonObject> &warehouse);
    // "code — name" of the chosen warehouse, else (manufacturing) of the last
    // applied draft's, else "—".
    QString warehouseText() const;
    // The last applied draft's "source_ref" ("manual" by its label), "—"
    // when missing.
    QString sourceText() const;
    // What the service last returned for this draft; none before.
    const std::optional<AccJsonObject> &lastDraft() const { return m_lastDraft; }

    // The waste type as it travels, kept as stored even when it is none of
    // the four (then the menu shows "damage").
    const QString &wasteType() const { return m_wasteType; }
    // A choice of the menu; an empty one is "damage".
    void setWasteType(const QString &type);

    const QList<AccStockIssueLineDraft> &lines() const { return m_lines; }
    bool lineExceedsAvailable(const AccStockIssueLineDraft &line) const;
    double totalQty() const;
    // Valued lines: the lines' value, else (not above 0) the service's total
    // of the draft. Otherwise quantity × the loaded draft's valuation of each
    // line's item (0 without).
    double totalValue() const;
    // The valuation of a line: its own, or its item's from the loaded draft.
    std::optional<double> lineValuation(const AccStockIssueLineDraft &line) const;
    // Whether a line's valuation, and so the total, is the form's estimate
    // (read from the item's figures, not stored with the draft yet).
    bool valueEstimated() const;
    // Valuations of a loaded draft's lines are being read.
    bool fillingValuations() const { return m_filling; }

    // ---- lines -----------------------------------------------------------------------

    // Opens the line dialog for a new line, or for the line at `editIndex`
    // (which becomes the selection); without a warehouse tells
    // "<area>.warehouseRequired". Nothing while view-only, or while a line is
    // being added.
    QCoro::Task<> openAddLine(std::optional<int> editIndex = std::nullopt);
    // Puts a line the dialog gave into the lines: appended (refused with
    // "<area>.itemDuplicate" when its item is on a line) or in place of the
    // line at `editIndex`. Valued lines: the edited line gives it its
    // valuation (when above 0) and its system and counted quantities; a line
    // without a valuation waits for the item's. Waste: an edit whose line is
    // gone is appended. Gives whether the line was put.
    QCoro::Task<bool> putLine(AccStockLineDraft line, std::optional<int> editIndex);
    // Removes the line at `index` without asking: the selection goes with
    // it, moves up when it stood below it, else stays.
    void deleteLine(int index);

    // ---- tasks -----------------------------------------------------------------------

    // The first problem of the form in the current language, none when it can
    // be saved; `date` gets the date as it goes out (yyyy-MM-dd).
    std::optional<QString> validationProblem(QString *date) const;
    std::optional<QString> saveProblem() const;
    // The body of create and update: "warehouse_id", "issue_date",
    // "waste_type" (waste), "notes" (null when blank; manufacturing: the
    // hidden shortage note while the field is empty), "lines".
    AccJsonObject buildPayload(const QString &date) const;
    // Creates (POST) or updates (PATCH) the draft and gives its id, which is
    // the form's from then on (manufacturing: the answer is applied). A
    // problem of saveProblem(), or a create answer without an id, fails with
    // its text; a failure keeps the form as it is.
    QCoro::Task<qint64> save();
    // Posts the stored draft (manufacturing); gives the answer's message,
    // else "manufacturingIssue.postSuccess".
    QCoro::Task<QString> post();
    // Deletes the stored draft (nothing without one; manufacturing).
    QCoro::Task<> deleteDraft();
    // The last write sent, and what it left once its answer was lost: a new
    // draft looked for among the drafts read again (found, the form becomes
    // it), a stored one read again, a post by its status. Failures reach the
    // caller.
    AccIssueSent lastSent() const { return m_lastSent; }
    QCoro::Task<AccWrittenRecord> settleLost();
    // After a delete whose answer was lost: the draft read again (gone: deleted).
    QCoro::Task<AccWrittenRecord> settleDelete() const;
    // Why there is nothing to export: "wasteIssue.exportSaveFirst" without a
    // stored draft.
    std::optional<QString> exportProblem() const;
    // Offers the stored draft as a workbook ("waste-issue-<id>-…"), telling
    // the workbook's own texts; nothing without a stored draft.
    QCoro::Task<> exportExcel();

    // What print shows. Manufacturing: the last applied draft, else the form
    // as it stands ("manual" source, a draft); either way the valuations the
    // form estimated stand on their lines, and in the total, as estimates.
    // Waste: the document as the form shows it; a stored draft names its own
    // creator, a new one the signed-in person.
    AccStockIssuePrint printRecord() const;
    // Why there is nothing to print: "<area>.noLines" without lines when the
    // kind needs them.
    std::optional<QString> printProblem() const;
    // Opens the print preview of printRecord() over the host; ends when it
    // closes.
    QCoro::Task<> print();

    // ---- rules -----------------------------------------------------------------------

    // A note the service writes on a draft it made from a count's shortage.
    static bool isAutoShortageNote(const QString &notes);
    // The four waste types, in the order of the menu.
    static QStringList wasteTypes();

    // The lines the form holds.
    int lineCount() const { return int(m_lines.size()); }

Q_SIGNALS:
    // Anything shown may have changed: draw again.
    void changed();

private:
    // A new warehouse from the lookup (none: cleared): the set-up's
    // warehouse of that id, else the map itself. The lines stay; the
    // selection goes and the stock of the new warehouse is read.
    void takeWarehouse(const std::optional<AccJsonObject> &warehouse);
    AccHost *host() const;
    void tell(const QString &text) const;
    void applySetup(const std::optional<AccJsonObject> &draft);
    void applyDraft(const AccJsonObject &draft, bool refineLocale);
    void applyStock(const std::optional<QString> &failure);
    // What a save would store, to tell a changed form from the one opened.
    AccJsonObject storedFields() const;
    AccStockIssuePrint withEstimates(AccStockIssuePrint issue) const;
    QCoro::Task<std::optional<double>> fetchValuation(qint64 itemId);
    QCoro::Task<> fillMissingValuations();

    const AccStockIssueKindInfo &m_kind;
    AccRepositories m_repositories;
    AccIssueSetupReader *m_setup = nullptr;
    AccIssueStock *m_stock = nullptr;
    std::optional<AccJsonObject> m_warehouse;
    QString m_dateText;
    QString m_notesText;
    std::optional<int> m_selectedLine;
    bool m_addingLine = false;
    AccIssueSent m_lastSent = AccIssueSent::nothing;
    // The body of the last save sent.
    std::optional<AccJsonObject> m_sent;
    Options m_options;
    std::optional<qint64> m_ownId;
    // The notes of the last applied draft when they were a shortage note.
    std::optional<AccJson> m_hiddenNote;
    std::optional<AccJsonObject> m_lastDraft;
    // What the form held when it was opened or last stored.
    std::optional<AccJsonObject> m_openedFields;
    double m_serviceTotalValue = 0;
    QString m_wasteType;
    // The loaded draft's valuations by item, for lines that hold none.
    QHash<qint64, double> m_unitValuations;
    std::optional<QString> m_createdByName;
    QList<AccStockIssueLineDraft> m_lines;
    bool m_filling = false;
};
