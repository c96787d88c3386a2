#pragma once

#include "core/acc_async.h"
#include "core/acc_json.h"
#include "data/repositories/acc_repositories.h"
#include "models/acc_purchase.h"
#include "screens/modules/purchases/acc_purchase_reversal_state.h"
#include "widgets/acc_action.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRgb>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The purchase returns page without its widgets: the catalog of invoices on
// which a return draft waits to be posted, its selection and its actions
// (open, post, delete and print a draft, pick another invoice), over the
// return form of AccPurchaseReversalState, which it owns. The page draws
// both; tests drive them against the stand-in service.
//
//   AccPurchaseReversalCatalog::Options options;
//   options.host = m_host.get();                     // questions, messages, the picker and prints (the page)
//   options.restaurantName = context.restaurantName;
//   options.onFormOpenChanged = context.onFormOpenChanged;
//   m_catalog = new AccPurchaseReversalCatalog(repositories, std::move(options), this);
//   connect(m_catalog, &AccPurchaseReversalCatalog::changed, this, &Page::redraw);
//   connect(m_catalog->form(), &AccPurchaseReversalState::changed, this, &Page::redraw);
//   m_catalog->loadCatalog();                        // at start; Retry
//
// The selection is kept by the row's id: a row without an integer "id" cannot
// be selected. Loads are numbered, so only the latest one's answer counts.
class AccPurchaseReversalCatalog : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        // Where questions, messages, the picker and the print preview go:
        // the page, or a test's script. Without one nothing is shown.
        AccHost *host = nullptr;
        // Printed as the brand of return invoices.
        QString restaurantName;
        // Told true when an invoice is opened in the form and false when the
        // form is closed.
        std::function<void(bool open)> onFormOpenChanged;
    };

    // The value and the quantity of a stored return draft.
    struct ReturnTotals
    {
        double value = 0;
        double qty = 0;
    };

    // Loading, nothing listed, no invoice open.
    AccPurchaseReversalCatalog(AccRepositories repositories, Options options, QObject *parent = nullptr);
    ~AccPurchaseReversalCatalog() override;

    // The return form (the invoice open for a return).
    AccPurchaseReversalState *form() const { return m_form; }

    // ---- the catalog -------------------------------------------------------------

    // The invoices carrying a return draft, in the service's order.
    const QList<AccPurchase> &rows() const { return m_rows; }
    // A load started with no invoice open runs.
    bool loading() const { return m_loading; }
    // The text of the last failed load started with no invoice open; none
    // once a load starts again.
    const std::optional<QString> &errorText() const { return m_errorText; }

    // Loads the catalog: the pending drafts of the service, kept when they
    // carry a draft. With no invoice open the load shows as loading, its
    // failure as errorText (the rows stay) and the selection is cleared; with
    // one open a failure is dropped, and the open invoice's row, when listed,
    // shows its stored draft again in the form. Never throws.
    QCoro::Task<> loadCatalog();

    // ---- selection -----------------------------------------------------------------

    // The selected row's index in rows(); -1 with none.
    int selectedIndex() const;
    std::optional<qint64> selectedId() const { return m_selectedId; }
    // A click on a row: selects it, or clears the selection when it is the
    // selected one.
    void tapRow(int index);
    // A double click: opens the row as listed in the form.
    void openRow(int index);

    // What the catalog's buttons may do now: Print with a row selected, Post
    // with a row carrying a draft and no post running, Delete the same with
    // no save or delete running.
    bool canPrint() const;
    bool canPost() const;
    bool canDelete() const;
    // A print is running (its invoice is being fetched or its preview is open).
    bool printing() const { return m_runner->isRunning(QStringLiteral("print")); }
    // A delete is running (its question is open or its request runs).
    bool deleting() const { return !m_runner->canStart(QStringLiteral("delete"), {}); }

    // ---- actions -------------------------------------------------------------------

    // The catalog's buttons, in order (print, post, delete), on the selected
    // row; the page makes them with AccActionButtons over runner(). A press
    // without a row they can act on tells "purchaseReversal.selectInvoice".
    QList<AccAction<>> actions();
    // Runs the actions (in the catalog's request scope, through its host).
    AccActionRunner *runner() const { return m_runner; }

    // Opens the picker of reversible invoices on the form's invoice text
    // (trimmed), then opens the chosen invoice (openPicked).
    QCoro::Task<> openInvoicePicker();
    // Opens a row the picker gave: fetched whole when it has an id (a failed
    // fetch shows its text and opens the row as listed).
    QCoro::Task<> openPicked(AccPurchase row);
    // Asks, then deletes the selected row's draft; on success shows
    // "purchaseReversal.draftDeleted", clears the selection and reloads.
    QCoro::Task<> deleteSelectedDraft();
    // Opens the selected row with its draft and posts it (the form asks first).
    QCoro::Task<> postSelectedDraft();
    // Prints the selected row's return.
    QCoro::Task<> printSelectedCatalog();
    // Prints the return of a catalog row: the invoice is fetched; the return
    // is the form's when that invoice is open in it (refused as saving would
    // refuse it), else the stored draft's. Nothing for a row without an id;
    // "purchaseReversal.qtyRequired" when nothing would be returned.
    QCoro::Task<> printPurchase(AccPurchase row);
    // The form's return lines: every line of the open invoice whose return
    // quantity is above 0, in the invoice's order.
    QList<AccJsonObject> buildReturnLinesForPrint() const;

    // ---- rules ---------------------------------------------------------------------

    // The rows carrying a draft, in order.
    static QList<AccPurchase> filterCatalogPurchases(const QList<AccPurchase> &rows);
    // Whether the invoice's "reversal_draft" is an object.
    static bool hasDraft(const AccPurchase &invoice);
    // A copy of the invoice line with "qty" replaced by `qty` and
    // "line_total" = qty × "unit_cost" (0 without one); the discount is not
    // taken off.
    static AccJsonObject returnLine(const AccJsonObject &line, double qty);
    // The return lines a stored draft describes: every line with something
    // remaining for a full draft ("is_full" the JSON true), else the draft's
    // lines that name a line of the invoice with a quantity above 0, in the
    // draft's order (the remaining quantity is not checked).
    static QList<AccJsonObject> returnLinesFromDraft(const AccJsonObject &invoice, const AccJsonObject &draft);
    // What the row's stored draft returns: each line's quantity × unit cost,
    // less its share of the invoice's "discount" by "subtotal" (when both are
    // above 0); unrounded. 0 and 0 without a draft.
    static ReturnTotals catalogReturnTotals(const AccPurchase &row);

    // The word and the colour of an invoice's status: "partially_reversed"
    // amber, "reversed" red, anything else (none too) green "posted".
    static QString statusLabel(const std::optional<QString> &status);
    static QRgb statusColor(const std::optional<QString> &status);
    // In the catalog a row carrying a draft shows "purchaseReversal.statusDraft"
    // in amber instead.
    static QString catalogStatusLabel(const AccPurchase &row);
    static QRgb catalogStatusColor(const AccPurchase &row);
    // The "name" of the row's `key` object ("supplier", "warehouse"), trimmed;
    // "—" without one.
    static QString nameOf(const AccPurchase &row, const char *key);
    // The open invoice's total as its header shows it: in its currency
    // ("IQD" when absent), a stored IQD amount converted by the rate
    // (CurrencyMath::listRowDisplayAmount).
    static QString formatRowTotal(const AccPurchase &invoice);

Q_SIGNALS:
    // Anything the catalog shows may have changed: draw again.
    void changed();

private:
    const AccPurchase *selectedRow() const;
    // The selected row when it carries a draft.
    const AccPurchase *selectedDraft() const;
    // The print of `row` (the selected one when none): fetched, then previewed.
    AccAction<> printAction(std::optional<AccPurchase> row);
    // The return of `row` as the form or its stored draft says, from the
    // fetched invoice, in the preview.
    QCoro::Task<> printFetched(AccPurchase row, AccJsonObject invoice);
    // Deletes the draft of invoice `id` and loads the catalog again, the form
    // saving meanwhile; the text to tell (none when the form began saving
    // while the question was open).
    QCoro::Task<QString> removeDraft(qint64 id);
    AccHost *host() const;
    void showMessage(const QString &text) const;

    AccRepositories m_repositories;
    Options m_options;
    AccPurchaseReversalState *m_form = nullptr;
    QList<AccPurchase> m_rows;
    bool m_loading = true;
    std::optional<QString> m_errorText;
    std::optional<qint64> m_selectedId;
    AccLoadTicket m_loads;
    AccActionRunner *m_runner = nullptr;
};
