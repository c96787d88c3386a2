#pragma once

#include "core/acc_async.h"
#include "core/acc_json.h"
#include "data/repositories/acc_repositories.h"
#include "data/repositories/acc_written_record.h"
#include "models/acc_manufacturing_issue_draft.h"
#include "models/acc_stock_count_line_draft.h"
#include "screens/modules/inventory/acc_stock_count_lines.h"
#include "screens/modules/inventory/acc_stock_count_records.h"
#include "widgets/acc_host.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <optional>

// The data and the rules of the stock count form, without widgets: what the
// form offers (warehouses, the first 200 active items, whether an opening
// count is still allowed), the count's header (reference, date, type,
// warehouse, notes), its lines with the search over them and the selected
// line, the system quantities of the chosen warehouse, every total, and the
// tasks that store the count, hand its shortage to manufacturing and print
// it. The form page owns one, draws it and runs its tasks as actions.
//
// A stored count whose "status" is present and not "draft" (a posted count)
// is shown view-only, as the operations history shows a count.
//
//   AccStockCountFormState::Options options;
//   options.countId = 7;                               // none for a new count
//   options.host = host();                             // texts and the print preview (the page)
//   m_state = new AccStockCountFormState(repositories, std::move(options), this);
//   connect(m_state, &AccStockCountFormState::changed, this, &Page::refresh);
//   m_state->loadSetup();                              // also the retry of the failed view
class AccStockCountFormState : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        // The stored count to open; none for a new count.
        std::optional<qint64> countId;
        // The stored count's map, shown at once (the operations history).
        AccJson initialRecord;
        // Shown without any editing, saving or sending.
        bool viewOnly = false;
        // Where texts, the print options and the preview go: the page, or a
        // test's script. Without one nothing is told or shown.
        AccHost *host = nullptr;
        // For the page: leaving the form, a count stored, opening the
        // manufacturing issue draft made of the shortage.
        std::function<void()> onClose;
        std::function<void()> onSaved;
        std::function<void(qint64)> openManufacturingIssue;
        // The brand printed on the count sheet.
        QString restaurantName;
    };

    static constexpr const char *opening = "opening";
    static constexpr const char *periodic = "periodic";

    // A new count gets a fresh reference and today's date; a given initial
    // record is applied at once. Nothing is requested yet.
    AccStockCountFormState(AccRepositories repositories, Options options, QObject *parent = nullptr);

    // ---- loading -----------------------------------------------------------------

    // Loads the set-up (no warehouse or no item: "stockCounts.noSetup"), then
    // a stored count without its record, the form loading meanwhile (never an
    // empty new count). A failure shows its text in the failed view; this is
    // also its retry. Answers of an older load are dropped.
    void loadSetup();

    // ---- state -------------------------------------------------------------------

    const Options &options() const { return m_options; }
    // View-only: asked by the host, or the count is posted.
    bool viewOnly() const { return m_options.viewOnly || m_posted; }
    // The applied count's "status" is present and is not "draft".
    bool posted() const { return m_posted; }
    bool loading() const { return m_loading; }
    // Why the form cannot show, in the current language; none when it can.
    std::optional<QString> errorText() const;
    bool ready() const { return !m_loading && !errorText(); }

    const QString &referenceNo() const { return m_referenceNo; }
    std::optional<qint64> countId() const { return m_countId; }
    bool openingAvailable() const { return m_openingAvailable; }
    bool isOpeningCount() const { return m_isOpeningCount; }
    const QString &countType() const { return m_countType; }
    // The type cannot be chosen: a stored opening count, or no opening count allowed.
    bool typeReadOnly() const { return m_isOpeningCount || !m_openingAvailable; }
    // A choice of the type selector. Choosing "opening" while it is not
    // allowed shows "stockCounts.openingUsed" and changes nothing.
    void chooseCountType(const QString &type);

    const QString &dateText() const { return m_dateText; }
    void setDateText(const QString &text);
    const QString &notesText() const { return m_notesText; }
    void setNotesText(const QString &text);

    const QList<AccJsonObject> &warehouses() const { return m_warehouses; }
    const QList<AccJsonObject> &items() const { return m_items; }
    const std::optional<AccJsonObject> &selectedWarehouse() const { return m_selectedWarehouse; }
    std::optional<qint64> selectedWarehouseId() const;
    // A new warehouse (none: cleared). The selection goes; the system
    // quantities are fetched again and, unless view-only, replace every
    // line's system quantity.
    void setWarehouse(const std::optional<AccJsonObject> &warehouse);
    const QHash<qint64, double> &systemQtyByItemId() const { return m_systemQtyByItemId; }
    // A request for system quantities is under way.
    bool loadingSystemQty() const { return m_systemQtyLoading; }
    // Fetches the stock of the selected warehouse (emptied at once without
    // one); only the latest answer is applied, a failure keeps the quantities
    // held and shows its text. With `applyToLines` every line's system
    // quantity follows (0 for an item not held). `then` runs once the
    // request has ended, either way, while the state lives.
    void reloadSystemQty(bool applyToLines, std::function<void()> then = {});

    // ---- lines -------------------------------------------------------------------

    const QList<AccStockCountLineDraft> &lines() const { return m_lines; }
    const QString &lineSearch() const { return m_lineSearch; }
    // A new search: a selected line it hides is no longer selected.
    void setLineSearch(const QString &text);
    // The positions in lines() of the lines whose code or name holds the
    // trimmed search (any letter case), in order; all without a search.
    QList<int> visibleLineIndices() const;

    std::optional<int> selectedLineIndex() const { return m_selectedLineIndex; }
    void setSelectedLineIndex(std::optional<int> index);
    // The selected line's place among the visible lines; none when no line
    // is selected or it is hidden.
    std::optional<int> selectedVisibleIndex() const;

    // The line a returned line must merge into (accStockCountMergeTarget).
    std::optional<int> mergeTargetFor(const AccStockCountLineDraft &line, std::optional<int> editIndex) const
    {
        return accStockCountMergeTarget(m_lines, line, editIndex);
    }
    // Places a returned line: in place of the line at a valid `editIndex`
    // (which becomes selected), else at the end (the selection stays).
    void placeLine(const AccStockCountLineDraft &line, std::optional<int> editIndex);
    // Merges `line` into the line at `target` (accMergeStockCountLine); the
    // merged line becomes selected.
    void mergeLine(int target, const AccStockCountLineDraft &line, std::optional<int> editIndex);
    void removeLineAt(int index);

    bool hasSurplusLines() const { return accStockCountAnySurplus(m_lines); }
    bool hasShortageLines() const { return accStockCountAnyShortage(m_lines); }
    QList<AccStockCountLineDraft> shortageLines() const { return accStockCountShortage(m_lines); }
    AccStockCountTotals totals() const { return accStockCountTotals(m_lines); }

    // ---- tasks --------------------------------------------------------------------

    // The body of a save: "reference_no", "count_type", "warehouse_id",
    // "count_date" (yyyy-MM-dd), "notes" (null when blank), "lines" and, for
    // a new count, "post": false.
    AccJsonObject saveBody() const;
    // The body of the shortage hand-over: "warehouse_id", "issue_date" (today
    // when the date is empty), "source_ref" (left out when blank) and the
    // shortage lines.
    AccJsonObject shortageBody() const;

    // Why the count cannot be stored, in the current language; the checks in
    // order: a reference, a date, a calendar date, a warehouse, a line.
    std::optional<QString> saveProblem() const;
    // Stores the count as a draft (accStoreStockCount), the date written
    // back as yyyy-MM-dd first. Throws the problem (nothing sent) or the
    // service's failure, keeping everything entered.
    QCoro::Task<> save();
    // After a save whose answer was lost: a new count looked for among the
    // counts of its date by its reference, a stored one read again. Failures
    // reach the caller.
    QCoro::Task<AccWrittenRecord> settleSave() const;
    // Leaving would drop something: the count has lines or is stored.
    bool hasChanges() const;

    // Why the shortage cannot be handed over: no warehouse, sent, none short.
    std::optional<QString> shortageProblem() const;
    // Sends the shortage lines to a new manufacturing issue draft; once
    // sent, the shortage counts as sent. The service's answer.
    QCoro::Task<AccManufacturingIssueDraftResponse> sendShortage();
    // The text of a failed hand-over: a refusal saying the shortage was sent
    // already ("already", "مسبقاً") also marks it sent.
    QString shortageFailureText(std::exception_ptr failure);
    // After a hand-over whose answer was lost: the manufacturing drafts read
    // again, one of this count's reference found is the one it made (the
    // shortage then counts as sent).
    QCoro::Task<AccWrittenRecord> settleShortage();
    bool shortageSent() const { return m_shortageSent; }
    // Whether a manufacturing issue already carries this count's reference as
    // its "source_ref"; a failure leaves the flag as it was, silently.
    void refreshShortageSentFlag();

    // Prints the stored count (accPrintStockCount); nothing while unstored.
    QCoro::Task<> print();

Q_SIGNALS:
    // Anything shown changed.
    void changed();

private:
    // The set-up of load `load` arrived: the form is filled in, or the
    // stored count fetched (its failure goes to `failed`).
    void applySetup(quint64 load, AccStockCountSetup setup, const std::function<void(const QString &)> &failed);
    void applyCountJson(const AccJsonObject &count, bool refineLocale);
    void syncSelectedLineIndex();
    AccHost *host() const;

    AccRepositories m_repositories;
    Options m_options;

    QString m_referenceNo;
    std::optional<qint64> m_countId;
    // The body of the last save sent.
    std::optional<AccJsonObject> m_sent;
    bool m_openingAvailable = true;
    bool m_isOpeningCount = false;
    bool m_posted = false;
    QString m_dateText;
    QString m_notesText;
    QString m_lineSearch;
    QString m_countType = QString::fromLatin1(periodic);
    QList<AccJsonObject> m_warehouses;
    QList<AccJsonObject> m_items;
    std::optional<AccJsonObject> m_selectedWarehouse;
    QList<AccStockCountLineDraft> m_lines;
    QHash<qint64, double> m_systemQtyByItemId;
    std::optional<int> m_selectedLineIndex;
    bool m_loading = true;
    std::optional<QString> m_errorKey;
    std::optional<QString> m_errorText;
    bool m_shortageSent = false;

    AccLoadTicket m_loads;
    AccLoadTicket m_systemQtyLoads;
    bool m_systemQtyLoading = false;
};
