#pragma once

#include "core/acc_async.h"
#include "core/acc_json.h"
#include "data/repositories/acc_repositories.h"
#include "models/acc_stock_count_line_draft.h"
#include "widgets/acc_host.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class ItemEntity;
class StockCountsSetupEntity;
class WarehouseEntity;

// The data and the rules of the stock count form, without widgets: what the
// form offers (warehouses, the first 200 active items, whether an opening
// count is still allowed), the count's header (reference, date, type,
// warehouse, notes), its lines with the search over them and the selected
// line, the system quantities of the chosen warehouse, and every total. The
// form page owns one and draws it; tests drive it against the stand-in.
//
// A stored count whose "status" is present and not "draft" (a posted count)
// is shown view-only, as the operations history shows a count.
//
//   AccStockCountFormState::Options options;
//   options.countId = 7;                               // none for a new count
//   options.host = m_host.get();                       // questions, texts, the print preview (the page)
//   options.onClose = onClose;
//   m_state = new AccStockCountFormState(repositories, std::move(options), this);
//   connect(m_state, &AccStockCountFormState::changed, this, &Page::redraw);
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
        // Where questions, messages and the print preview go: the page, or a
        // test's script. Without one nothing is asked (no), told or shown.
        AccHost *host = nullptr;
        // Closes the form and returns to the host.
        std::function<void()> onClose;
        // Told after a successful save.
        std::function<void()> onSaved;
        // Asked to open the manufacturing issue draft with that id.
        std::function<void(qint64)> openManufacturingIssue;
        // The brand printed on the count sheet.
        QString restaurantName;
    };

    static constexpr const char *opening = "opening";
    static constexpr const char *periodic = "periodic";

    // A new count gets a fresh reference and today's date; a given initial
    // record is applied at once. Nothing is requested yet.
    AccStockCountFormState(AccRepositories repositories, Options options, QObject *parent = nullptr);
    ~AccStockCountFormState() override;

    // ---- loading -----------------------------------------------------------------

    // Loads what the form offers, one request after the other: the
    // warehouses, page 1 of the active items (200) and the stock counts'
    // setup (whether an opening count is allowed). No warehouse or no item
    // ends with "stockCounts.noSetup". A stored count (`countId` without an
    // initial record) is then fetched: the form stays loading meanwhile and
    // a failed fetch shows its text (never an empty new count). Every
    // failure shows its text in the failed view; this is also its retry.
    // Never throws; answers after the state went away or after a newer load
    // started are dropped.
    void loadSetup();

    // "CNT-" year "-" MMdd "-" HHmmss of the program's clock.
    static QString generateReferenceNo();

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
    // Fetches the stock of the selected warehouse. Only the answer for the
    // latest request is applied. A failure keeps the quantities held and
    // shows its text. Without a warehouse the map empties at once. With
    // `applyToLines` every line's system quantity follows (0 for an item the
    // warehouse does not hold). `then` runs once the request has ended, either
    // way, while the state lives.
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

    // The line that a returned line must merge into: the first line of its
    // item, unless that is the edited line itself (`editIndex`); none when
    // the line can be placed directly.
    std::optional<int> mergeTargetFor(const AccStockCountLineDraft &line, std::optional<int> editIndex) const;
    // Places a returned line: in place of the line at a valid `editIndex`
    // (which becomes selected), else at the end (the selection stays).
    void placeLine(const AccStockCountLineDraft &line, std::optional<int> editIndex);
    // Merges `line` into the line at `target` (its counted quantity added);
    // with a valid `editIndex` the edited line goes. The merged line becomes
    // selected.
    void mergeLine(int target, const AccStockCountLineDraft &line, std::optional<int> editIndex);
    void removeLineAt(int index);

    bool hasSurplusLines() const;
    bool hasShortageLines() const;
    QList<AccStockCountLineDraft> shortageLines() const;

    // Totals over every line, hidden ones too.
    double totalVariance() const;
    double totalSystemValue() const;
    double totalCountedValue() const;
    double totalVarianceValue() const;

    // ---- actions -----------------------------------------------------------------

    // The body of a save: "reference_no", "count_type", "warehouse_id",
    // "count_date" (yyyy-MM-dd), "notes" (null when blank), "lines" and, for
    // a new count, "post": false.
    AccJsonObject saveBody() const;
    // The body of the shortage hand-over: "warehouse_id", "issue_date" (today
    // when the date is empty), "source_ref" (left out when blank) and the
    // shortage lines.
    AccJsonObject shortageBody() const;

    // Stores the count as a draft: a new count is created (POST), a stored
    // one updated (PATCH). First the checks, in order: a reference, a
    // calendar date (written back as yyyy-MM-dd), a warehouse, a line; the
    // first problem is shown and nothing is sent. On success "Saved" shows,
    // the host is told onSaved and onClose, and it gives true. Every failure
    // shows its text, keeps everything entered and gives false. Nothing while
    // saving or view-only.
    QCoro::Task<bool> save();
    // The back button: nothing while saving; a view-only form (a posted
    // count) or an empty new count closes at once with no request; otherwise
    // leaving saves, and the form closes only when the save succeeds.
    QCoro::Task<> handleBack();
    // Asks, then sends the shortage lines to a new manufacturing issue
    // draft; on success the shortage counts as sent and, when the answer
    // names the draft, openManufacturingIssue is asked to open it. A refusal
    // saying the shortage was sent already ("already", "مسبقاً") also counts
    // as sent. Every failure shows its text and clears the busy flag.
    QCoro::Task<> sendShortageToManufacturing();
    // Whether a manufacturing issue already carries this count's reference as
    // its "source_ref"; a failure leaves the flag as it was, silently.
    void refreshShortageSentFlag();
    // Asks the print options, fetches the stored count and prints it. A
    // failure shows its text. A second print does nothing while one runs.
    void printCount();
    bool printing() const { return m_printing; }

    // ---- busy flags (the actions that leave the form) ----------------------------

    bool saving() const { return m_saving; }
    void setSaving(bool saving);
    bool sendingShortage() const { return m_sendingShortage; }
    bool shortageSent() const { return m_shortageSent; }

Q_SIGNALS:
    // Anything shown changed.
    void changed();

private:
    struct Setup;
    static QCoro::Task<Setup> readSetup(AccRepositories repositories);
    // The set-up lists of load `load` arrived: the form is filled in, or the
    // stored count fetched (its failure goes to `failed`).
    void applySetup(quint64 load, const QList<WarehouseEntity> &warehouseRows, const QList<ItemEntity> &itemRows,
                    const StockCountsSetupEntity &setup, const std::function<void(const QString &)> &failed);
    void applyCountJson(const AccJsonObject &count, bool refineLocale);
    void applySystemQtyToLines();
    void syncSelectedLineIndex();
    AccHost *host() const;
    void tell(const QString &text);
    std::optional<AccJsonObject> findWarehouse(const AccJsonObject *warehouse) const;

    AccRepositories m_repositories;
    Options m_options;

    QString m_referenceNo;
    std::optional<qint64> m_countId;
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
    bool m_saving = false;
    bool m_sendingShortage = false;
    bool m_shortageSent = false;
    bool m_printing = false;

    AccLoadTicket m_loads;
    AccLoadTicket m_systemQtyLoads;
    bool m_systemQtyLoading = false;
};
