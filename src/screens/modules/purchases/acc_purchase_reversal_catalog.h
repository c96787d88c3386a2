#pragma once

#include "core/acc_async.h"
#include "core/acc_json.h"
#include "core/acc_settled.h"
#include "data/repositories/acc_repositories.h"
#include "models/acc_purchase.h"
#include "printing/acc_purchase_printer.h"
#include "screens/modules/purchases/acc_purchase_reversal_state.h"
#include "widgets/acc_action.h"
#include "widgets/acc_host.h"
#include "widgets/acc_list_page.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRgb>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The purchase returns page without its widgets: the load of the invoices
// on which a return draft waits to be posted, the actions on one of them
// (open, post, delete and print a draft, pick another invoice) and the
// form's save, over the return form of AccPurchaseReversalState, which it
// owns. Every action runs on one runner, the list's: the busy states are
// its. The page shows the invoices in the kit's list and draws the form;
// tests drive both against the stand-in service.
//
//   AccPurchaseReversalCatalog::Options options;
//   options.host = m_host.get();                     // the picker and prints (the page)
//   options.runner = list->runner();                 // questions and messages too
//   options.restaurantName = context.restaurantName;
//   options.onFormOpenChanged = context.onFormOpenChanged;
//   options.reloadList = [list] { return list->reloaded(); };
//   m_catalog = new AccPurchaseReversalCatalog(repositories, std::move(options), this);
//   list->setUp<AccPurchase>({.load = [catalog](AccListQuery) { return catalog->load(); },
//                             .onLoaded = [catalog](const QList<AccPurchase> &rows) { catalog->loaded(rows); },
//                             .actions = {catalog->actions() ...}, ...});
class AccPurchaseReversalCatalog : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        // Where the picker and the print preview go, and the messages of the
        // picker and the print: the page, or a test's script. Without one
        // nothing is shown.
        AccHost *host = nullptr;
        // Runs the actions (the list's runner); their questions and messages
        // go to its host. Required.
        AccActionRunner *runner = nullptr;
        // Printed as the brand of return invoices.
        QString restaurantName;
        // Told true when an invoice is opened in the form and false when the
        // form is closed.
        std::function<void(bool open)> onFormOpenChanged;
        // Loads the list of drafts again and ends when it has (after a
        // delete, a post, and when the form closes). Never throws.
        std::function<QCoro::Task<>()> reloadList;
    };

    // The value and the quantity of a stored return draft.
    struct ReturnTotals
    {
        double value = 0;
        double qty = 0;
    };

    // No invoice open.
    AccPurchaseReversalCatalog(AccRepositories repositories, Options options, QObject *parent = nullptr);
    ~AccPurchaseReversalCatalog() override;

    // The return form (the invoice open for a return).
    AccPurchaseReversalState *form() const { return m_form; }

    // ---- the list ----------------------------------------------------------------

    // One load of the list: the service's pending drafts, kept when they
    // carry a draft, in the service's order.
    QCoro::Task<AccListAnswer<AccPurchase>> load() const;
    // Told the rows of each load the list applies: the open invoice's row,
    // when listed, shows its stored draft again in the form.
    void loaded(const QList<AccPurchase> &rows);
    // Loads the list again (reloadList); ends when it has.
    QCoro::Task<> loadCatalog();
    // A double click: opens the row as listed in the form.
    void openRow(const AccPurchase &row);

    // ---- actions -------------------------------------------------------------------

    // A draft is being saved or deleted; a return is being posted.
    bool saving() const;
    bool posting() const;

    // The list's actions on a row, in order:
    // - "print" (a row with an id): the row's return, see printPurchase;
    // - "post" (a row with a draft, no post running): opens the row with its
    //   draft in the form and posts it as postAction does;
    // - "delete" (a row with a draft, no save running): asks, deletes the
    //   draft and reloads the list, then tells "purchaseReversal.draftDeleted".
    // A toolbar press without a row tells "purchaseReversal.selectInvoice".
    QList<AccAction<AccPurchase>> actions();
    // The form's Save ("save", resting while a save, a delete or a post
    // runs): refused with the form's problem (AccPurchaseReversalState::
    // prepare), stores the draft, tells "purchaseReversal.draftSaved" and
    // closes the form. A refusal or a failure tells its text and keeps it.
    AccAction<> saveAction();
    // The post of the open form ("post"; nothing while a save or a post
    // runs): refused with the form's problem, asks with the line count and
    // the amount, posts, closes the form, waits for the list to load again
    // and tells "purchaseReversal.success". A refusal or a failure tells its
    // text and keeps the form.
    AccAction<> postAction();
    // Runs saveAction or postAction as a press does.
    QCoro::Task<> save();
    QCoro::Task<> post();

    // Opens the picker of reversible invoices on the form's invoice text
    // (trimmed), then opens the chosen invoice (openPicked).
    QCoro::Task<> openInvoicePicker();
    // Opens a row the picker gave: fetched whole when it has an id (a failed
    // fetch shows its text and opens the row as listed).
    QCoro::Task<> openPicked(AccPurchase row);
    // Prints the return of a catalog row: the invoice is fetched; the return
    // is the form's when that invoice is open in it (refused as saving would
    // refuse it), else the stored draft's. Nothing for a row without an id;
    // "purchaseReversal.qtyRequired" when nothing would be returned. A failed
    // fetch throws (the action shows it).
    QCoro::Task<> printPurchase(AccPurchase row);
    // The form's return lines: every line of the open invoice whose return
    // quantity is above 0, in the invoice's order.
    QList<AccPurchaseReturnLine> buildReturnLinesForPrint() const;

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
    // The "name" of the row's `key` object ("supplier"), trimmed; "—"
    // without one.
    static QString nameOf(const AccPurchase &row, const char *key);
    // The open invoice's total as its header shows it: in its currency
    // ("IQD" when absent), a stored IQD amount converted by the rate
    // (CurrencyMath::listRowDisplayAmount).
    static QString formatRowTotal(const AccPurchase &invoice);

private:
    // The return of `row` as the form or its stored draft says, from the
    // fetched invoice, in the preview.
    QCoro::Task<> printFetched(AccPurchase row, AccJsonObject invoice);
    // Posts the kept return, closes the form and loads the list again; the
    // text to tell.
    QCoro::Task<QString> postForm();
    // A post whose answer was lost: the catalog read again shows where the
    // return stands.
    QCoro::Task<AccSettled> settlePost();
    // Deletes the draft of invoice `id` and loads the list again; the text
    // to tell (none when the form began saving while the question was open).
    QCoro::Task<QString> removeDraft(qint64 id);
    AccHost *host() const;
    void showMessage(const QString &text) const;

    AccRepositories m_repositories;
    Options m_options;
    AccPurchaseReversalState *m_form = nullptr;
};
