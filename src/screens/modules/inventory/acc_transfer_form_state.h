#pragma once

#include "core/acc_async.h"
#include "core/acc_json.h"
#include "data/repositories/acc_repositories.h"
#include "data/repositories/acc_written_record.h"
#include "models/acc_stock_line_draft.h"
#include "widgets/acc_host.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

// The data and the rules of the transfer form, without widgets: the
// warehouses and items it offers, the reference number, date, notes, the two
// warehouses, the lines with the stock of the source warehouse beside them,
// the search over the lines and the highlighted line, and the tasks that
// store the transfer and put a line the dialog gave into the lines. The form
// page owns one, draws it and declares the actions that run its tasks;
// tests drive it against the stand-in service.
//
// The stock test: while the stock of the current source is known, a line
// whose quantity is more than 0.0001 above what the source holds of its item
// exceeds, and a save is refused while any line does. Only the answer for the
// warehouse that is still the source is applied; until it has come the lines
// are not tested. A failed stock request shows its text with a retry
// (stockError) and a save is refused with that text until the stock came.
//
// A stored transfer that is not a draft (its "status" is present and is not
// "draft") opens view-only: nothing can be changed or saved.
//
//   AccTransferFormState::Options options;
//   options.transferId = id;                       // none for a new transfer
//   options.host = page->host();                   // messages and the line dialog
//   m_state = new AccTransferFormState(repositories, std::move(options), page);
//   connect(m_state, &AccTransferFormState::changed, page, &Page::refresh);
//   m_state->loadSetup();                          // also the retry of the error state
class AccTransferFormState : public QObject
{
    Q_OBJECT

public:
    // The texts the user edits, each shown in one input field.
    enum class Text { date, notes, lineSearch };
    Q_ENUM(Text)

    struct Options
    {
        // The stored transfer to open; none for a new one.
        std::optional<qint64> transferId;
        // Opened read-only whatever the stored transfer says.
        bool viewOnly = false;
        // Where messages and the line dialog go: the page, or a test's
        // script. Without one nothing is told or opened.
        AccHost *host = nullptr;
        // For the page: told after a successful save, before onClose.
        std::function<void()> onSaved;
        // For the page: closes the form; it may destroy the page.
        std::function<void()> onClose;
    };

    // A line quantity may stand this much above the available quantity.
    static constexpr double qtyTolerance = 0.0001;

    // A fresh reference number and today's date; nothing is requested yet.
    AccTransferFormState(AccRepositories repositories, Options options, QObject *parent = nullptr);
    ~AccTransferFormState() override;

    // ---- start -------------------------------------------------------------------

    // Loads the warehouses, the first 200 active items and, for a stored
    // transfer, the transfer, side by side; then the stock of its source.
    // Fewer than 2 warehouses or no item ends with "transfers.noSetup", a
    // failed request with its text. Its reads end with the state.
    void loadSetup();

    // ---- state -------------------------------------------------------------------

    bool loading() const { return m_loading; }
    // Why the set-up did not load, in the current language; none when it did.
    std::optional<QString> loadError() const;
    // Nothing can be changed: a stored transfer that is not a draft, or a
    // form opened read-only.
    bool viewOnly() const { return m_viewOnly; }
    // The id of the loaded transfer; none for a new one.
    std::optional<qint64> editingTransferId() const { return m_editingTransferId; }

    const QString &referenceNo() const { return m_referenceNo; }
    QString text(Text which) const { return m_texts[int(which)]; }
    // Replaces a text; a change is announced by textChanged and changed. A
    // search that hides the highlighted line clears the highlight.
    void setText(Text which, const QString &value);

    const QList<AccJsonObject> &warehouses() const { return m_warehouses; }
    const QList<AccJsonObject> &items() const { return m_items; }
    // The chosen warehouses; null when none is chosen.
    const AccJsonObject *fromWarehouse() const;
    const AccJsonObject *toWarehouse() const;
    // A new source (null: none). A destination equal to it is dropped without
    // a word, the highlight is cleared and the stock of the new source is
    // fetched; lines whose quantity then exceeds it are reported.
    void setFromWarehouse(const AccJsonObject *warehouse);
    // A new destination (null: none); one equal to the source is refused with
    // "transfers.sameWarehouse" and changes nothing (false).
    bool setToWarehouse(const AccJsonObject *warehouse);

    const QList<AccStockLineDraft> &lines() const { return m_lines; }
    const QHash<qint64, double> &availableQtyByItemId() const { return m_availableQtyByItemId; }
    // The stock of the source is known and the lines are tested against it.
    bool stockCheckActive() const { return m_stockCheckActive; }
    // The stock of the source is being fetched.
    bool stockLoading() const { return m_stockLoading; }
    // The text of a failed stock request for the current source; none once
    // its stock came.
    const std::optional<QString> &stockError() const { return m_stockError; }
    // Fetches the stock of the current source again (the retry beside the
    // failure's text).
    void reloadAvailableQty();

    // The quantity shown beside a line: its own available quantity, else the
    // source's stock of its item, else 0.
    double lineAvailable(const AccStockLineDraft &line) const;
    bool lineExceedsAvailable(const AccStockLineDraft &line) const;
    bool hasStockWarnings() const;
    double totalQty() const;
    // Whether leaving stores the form first: it holds a line, or it is a
    // stored transfer (stored again as it stands).
    bool hasChanges() const;

    // ---- lines -------------------------------------------------------------------

    std::optional<int> selectedLineIndex() const { return m_selectedLineIndex; }
    void setSelectedLineIndex(std::optional<int> index);
    // Indices of the lines whose code or name holds the trimmed search text
    // (any letter case); every index for an empty search.
    QList<int> visibleLineIndices() const;
    // Where the highlighted line stands among the visible ones; none when it
    // is not shown.
    std::optional<int> selectedVisiblePosition() const;
    // Arrow keys: moves the highlight `step` visible rows (from no highlight,
    // Down takes the first row and Up the last), held within the rows.
    void moveSelection(int step);

    // Puts a line the dialog gave into the lines: a new one (no `edit`) is
    // appended and highlighted unless its item is already on a line; a
    // changed one replaces the line at `editIndex` (else the highlighted one,
    // else the first that is `edit` or has its item) unless another line has
    // its item. A refusal shows "transfers.itemDuplicate", changes nothing
    // and gives false.
    bool applyLineFromDialog(const AccStockLineDraft &line, const std::optional<AccStockLineDraft> &edit,
                             std::optional<int> editIndex);
    // Why no line can be added or changed now: "transfers.selectWarehousesFirst"
    // without both warehouses; none when it can.
    std::optional<QString> addLineProblem() const;
    // Opens the line dialog for a new line, or for the line at `editIndex`,
    // and puts its answer into the lines; an addLineProblem() is told
    // instead. Nothing opens while view-only or loading.
    QCoro::Task<> openAddLine(std::optional<int> editIndex = std::nullopt);
    // Removes the line at `index` when it is still `line` (the one that was
    // asked about); the highlight then falls on the line that takes its place.
    void removeLine(int index, const AccStockLineDraft &line);

    // ---- storing -----------------------------------------------------------------

    // The first problem that keeps the form from being stored (reference,
    // date, source, destination, different warehouses, a line, the stock of
    // the source read, the stock test) in the current language; none when
    // it can be.
    std::optional<QString> saveProblem() const;
    // Stores the form: POST for a new transfer (as a draft), PATCH for a
    // loaded one; the date field then holds the date as it was sent. A
    // saveProblem() fails with its text and sends nothing; any failure keeps
    // everything entered.
    QCoro::Task<> save();
    // After a save whose answer was lost: a new transfer looked for among the
    // transfers by its reference, a loaded one read again. Failures reach
    // the caller.
    QCoro::Task<AccWrittenRecord> settleLost() const;

    // The body sent by save, keys in order: "reference_no", "from_warehouse_id",
    // "to_warehouse_id", "transfer_date", "notes" (null when blank), "lines"
    // ({"item_id", "qty"} each). `date` is the date as it goes out.
    AccJsonObject requestBody(const QString &date) const;

    // "TRF-yyyy-MMdd-HHmmss" of the program's clock.
    static QString generateReferenceNo();

Q_SIGNALS:
    // Anything shown may have changed: draw again.
    void changed();
    // One text has a new value (typed, or written by the form itself).
    void textChanged(AccTransferFormState::Text which);

private:
    void applyLoadedTransfer(const AccJsonObject &transfer, QList<AccJsonObject> items,
                             QList<AccJsonObject> warehouses);
    void applyAvailableQtyToLines();
    void syncSelectedLineIndex();
    void writeText(Text which, const QString &value);
    std::optional<QString> problemOf(QString *date) const;
    AccHost *host() const;
    void tell(const QString &text) const;

    AccRepositories m_repositories;
    Options m_options;
    QString m_referenceNo;
    QString m_texts[3];
    QList<AccJsonObject> m_warehouses;
    QList<AccJsonObject> m_items;
    AccJson m_from; // null or the chosen object
    AccJson m_to;
    QList<AccStockLineDraft> m_lines;
    QHash<qint64, double> m_availableQtyByItemId;
    std::optional<int> m_selectedLineIndex;
    bool m_loading = true;
    std::optional<QString> m_loadErrorKey;  // a label key, shown in the current language
    std::optional<QString> m_loadErrorText; // the text of a failure
    bool m_viewOnly = false;
    bool m_stockCheckActive = false;
    bool m_stockLoading = false;
    std::optional<QString> m_stockError;
    std::optional<qint64> m_editingTransferId;
    // The body of the last save sent.
    std::optional<AccJsonObject> m_sent;
    AccLoadTicket m_setupLoads;
    AccLoadTicket m_stockLoads;
};
