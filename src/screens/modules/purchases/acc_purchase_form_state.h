#pragma once

#include "core/acc_async.h"
#include "core/acc_json.h"
#include "data/repositories/acc_repositories.h"
#include "l10n/acc_locale.h"
#include "models/acc_purchase_line_draft.h"
#include "utils/acc_cash_by_currency.h"
#include "widgets/acc_host.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>


// The data and the rules of the purchase invoice form, without widgets: what
// the form offers (warehouses, suppliers, items, currencies with a cash
// account), what is chosen and typed, the lines, and every amount derived from
// them, and the actions that reach the service or leave the form: save,
// post, print and back. The form page owns one and draws it; tests drive it
// against the stand-in service.
//
// Money is held in IQD: each line's unit cost and the subtotal are IQD
// amounts. The discount is typed in the invoice's currency and read into IQD
// at the effective rate. Nothing derived is cached: every figure is computed
// from the state when asked.
//
//   AccPurchaseFormState::Options options;
//   options.initialRecord = purchase.toJson();        // none for a new invoice
//   options.onDocumentTitle = [this](const QString &title) { ... };
//   options.host = m_host.get();                       // messages, questions and the preview (the page)
//   options.onSaved = onSaved;                         // the host's callbacks
//   options.onClose = onClose;
//   options.restaurantName = restaurantName;           // printed at the top of the invoice
//   m_state = new AccPurchaseFormState(repositories, std::move(options), this);
//   connect(m_state, &AccPurchaseFormState::changed, this, &Page::redraw);
//   connect(m_state, &AccPurchaseFormState::textChanged, this, &Page::showText);
//   m_state->loadSetup();                              // also the retry of the error state
//   // once shown: QTimer::singleShot(0, m_state, &AccPurchaseFormState::afterFirstFrame);
//   m_state->save();                                   // the top bar's Save (also post, print, back)
class AccPurchaseFormState : public QObject
{
    Q_OBJECT

public:
    // The texts the user edits, each shown in one input field.
    enum class Text { invoiceDate, dueDate, rate, supplierInvoiceNo, notes, discountPercent, discountValue };
    Q_ENUM(Text)

    struct Options
    {
        // The stored purchase to open (the service's purchase object); null
        // for a new invoice.
        AccJson initialRecord;
        // Shown without editing, saving, posting or adding.
        bool viewOnly = false;
        // The purchase shown as its return: "RET-" number, return date,
        // returned quantities.
        bool returnView = false;
        // Told the document number once, after the first frame.
        std::function<void(const QString &)> onDocumentTitle;
        // Where messages, questions and the print preview go: the page, or
        // a test's script. Without one nothing is asked (no), told or
        // shown; the actions still run.
        AccHost *host = nullptr;
        // Told after a save that closes the form and after a post, before
        // onClose; none for the operations history.
        std::function<void()> onSaved;
        // Closes the form and returns to the host. The host may destroy the
        // state from inside it.
        std::function<void()> onClose;
        // The brand printed at the top of the invoice, as the shell gives it.
        QString restaurantName;
    };

    // Starts the form: for a new invoice a fresh document number and today
    // as invoice and due date; for a stored one its id, number ("invoice_no",
    // a fresh number when blank), invoice date (also the due date until the
    // notes say otherwise) and stored rate. Nothing is requested yet.
    AccPurchaseFormState(AccRepositories repositories, Options options, QObject *parent = nullptr);
    ~AccPurchaseFormState() override;

    // ---- start -------------------------------------------------------------------

    // Loads what the form offers, the five requests together: the warehouses,
    // the suppliers with their balances, page 1 of the active items (200), the
    // exchange rates and the cash accounts. Only currencies with a cash account
    // are offered. Then the choices start empty and the stored purchase, when
    // there is one, is applied. No warehouse or no item ends with
    // "purchases.noSetup", no currency with a cash account with
    // "expenses.noCashAccounts", a failed request with its text; the lists
    // keep what they held. It never throws, its reads end with the state, and
    // an answer that comes after a newer load started is dropped.
    QCoro::Task<> loadSetup();

    // Tells onDocumentTitle the document number, the first time only. The page
    // calls it once it has been drawn (a zero-delay timer after showing).
    void afterFirstFrame();

    // ---- state -------------------------------------------------------------------

    bool viewOnly() const { return m_options.viewOnly; }
    bool returnView() const { return m_options.returnView; }

    // The number shown in the header and sent as "invoice_no".
    const QString &documentNo() const { return m_documentNo; }
    // The stored purchase's id; none while a new invoice is unsaved.
    std::optional<qint64> invoiceId() const { return m_invoiceId; }
    void setInvoiceId(qint64 id);

    QString text(Text which) const;
    // Replaces a text. A changed text is announced by textChanged and
    // changed; a changed discount percent also recomputes the discount value.
    void setText(Text which, const QString &value);
    QString invoiceDateText() const { return text(Text::invoiceDate); }
    QString dueDateText() const { return text(Text::dueDate); }
    QString rateText() const { return text(Text::rate); }
    QString supplierInvoiceNoText() const { return text(Text::supplierInvoiceNo); }
    QString notesText() const { return text(Text::notes); }
    QString discountPercentText() const { return text(Text::discountPercent); }
    QString discountValueText() const { return text(Text::discountValue); }

    const QList<AccJsonObject> &warehouses() const { return m_warehouses; }
    const QList<AccJsonObject> &suppliers() const { return m_suppliers; }
    // The first 200 active items.
    const QList<AccJsonObject> &items() const { return m_items; }
    // The currencies that have a cash account.
    const QList<AccJsonObject> &currencies() const { return m_currencies; }
    const AccCashByCurrency::Index &cashByCurrency() const { return m_cashByCurrency; }

    // The chosen records; null when none is chosen.
    const AccJsonObject *warehouse() const;
    const AccJsonObject *supplier() const;
    const AccJsonObject *currency() const;
    // A copy of `record` becomes the choice; null clears it.
    void setWarehouse(const AccJsonObject *record);
    void setSupplier(const AccJsonObject *record);
    // Changes the currency. The lines keep their IQD costs and the discount
    // keeps its IQD value: the rate text becomes the new currency's rate
    // ("1" without one) and the discount text that value in the new currency.
    // A discount text that does not read stays as typed.
    void setCurrency(const AccJsonObject *record);

    const QList<AccPurchaseLineDraft> &lines() const { return m_lines; }
    // Appends `line` and selects it, or, with `editIndex`, puts it in place of
    // that line and selects it there.
    void applyAddedLine(const AccPurchaseLineDraft &line, std::optional<int> editIndex = std::nullopt);
    void removeLineAt(int index);

    std::optional<int> selectedLineIndex() const { return m_selectedLineIndex; }
    void setSelectedLineIndex(std::optional<int> index);
    // Drops a selection that no longer points at a line.
    void syncSelectedLineIndex();

    bool loading() const { return m_loading; }
    // Why the set-up did not load, in the current language; none when it did.
    std::optional<QString> loadError() const;
    // A save or a post is running.
    bool busy() const { return m_busy; }
    void setBusy(bool busy);

    // A print is running (the stored copy is being fetched, or its preview
    // is open); a second print does nothing meanwhile.
    bool printing() const { return m_printing; }

    // ---- actions -----------------------------------------------------------------

    // Stores the invoice: the first save creates it (POST) and keeps the new
    // id, every later one updates it (PATCH). First the dates are checked
    // (and rewritten as yyyy-MM-dd), then the choices in order: warehouse,
    // supplier, currency, its cash account, a line, a readable discount; the
    // first problem is shown and nothing is sent. A discount that takes the
    // whole subtotal asks once whether to store an invoice of 0; no sends
    // nothing and keeps the form as it is. The body carries the
    // effective rate, and the discount and unit costs in the invoice's
    // currency at that rate; the supplier's invoice number, a due date other
    // than the invoice date and the notes go into "notes" as labelled lines
    // of the current language. With `closeOnSuccess` the host is told
    // onSaved and onClose. A refusal or any other failure (also a created
    // purchase without an id) shows its text, keeps everything entered and
    // gives false; so does a state that went away meanwhile. Never throws.
    QCoro::Task<bool> save(bool closeOnSuccess = true);
    // Checks the invoice date, then the due date; shows the first problem and
    // gives false.
    bool validateDatesForSave();
    // The label key of what is wrong with the invoice date (blank or not a
    // date), or none; a readable date is written back as yyyy-MM-dd.
    std::optional<QString> validateInvoiceDate();
    // The same for the due date, which may be blank.
    std::optional<QString> validateDueDate();
    // Asks, then saves (keeping the form open; save asks its own question of
    // a total of 0) and posts the stored invoice;
    // on success tells onSaved and onClose. A refused post shows its text and
    // leaves the invoice stored as a draft and open. Does nothing while busy.
    QCoro::Task<> postInvoice();
    // Prints the stored invoice, or its return in return view. A new invoice
    // is saved first and stays open. The copy printed is fetched from the
    // service, so unsaved edits of a stored invoice are not printed. A failed
    // fetch or preview shows its text. Does nothing while busy or printing.
    QCoro::Task<> printInvoice();
    // Leaves the form: asks first when it is editable and holds a line, then
    // tells onClose. Does nothing while busy.
    QCoro::Task<> handleBack();

    // ---- value rules -------------------------------------------------------------

    // The chosen currency's "code", trimmed, in its own letter case; "" without
    // a currency.
    QString currencyCode() const;
    // A currency is chosen and it is IQD.
    bool isIqd() const;
    // The rate of the invoice: 1 for IQD; else the typed rate when it is a
    // number above 0; else the currency's own rate ("exchange_rate", or
    // "rate") when above 0; else 1. Without a currency the typed rate decides.
    double exchangeRate() const;
    // IQD to the invoice currency and back, at exchangeRate().
    double iqdToDisplay(double amountIqd) const;
    double displayToIqd(double amount) const;

    // Totals, all in IQD. The discount value reads as 0 when it is blank or
    // unreadable; the grand total and the discount to save are never below 0,
    // so the discount to save lies between 0 and the subtotal.
    double subtotal() const;
    double discountValueIqd() const;
    double grandTotal() const;
    double discountToSave() const;
    // What is wrong with the discount text, as a label key: neither blank nor
    // a number ("1,5") or below 0, "purchases.discountInvalid"; above the
    // subtotal (equal is allowed), "purchases.discountAboveSubtotal". Its
    // field is marked with the text, and save and post refuse with it.
    std::optional<QString> discountProblem() const;
    bool discountValueInvalid() const;
    // The discount, as typed, is the whole subtotal of an invoice with lines:
    // the invoice would be stored with a total of 0, so save asks first.
    bool discountTakesTheSubtotal() const;

    // The cash account of the chosen currency; null without one.
    const AccJsonObject *linkedCashAccount() const;

    // An IQD amount in the invoice currency, "#,##0.##" with English digits:
    // line prices and totals.
    QString displayAmount(double amountIqd) const;
    // displayAmount, a blank and the currency code ("1,250.5 USD"); "—"
    // without a currency.
    QString footerAmount(double amountIqd) const;

    // "KG — Kilogram": the unit's trimmed "code" and its name in `locale`; the
    // code alone when it has no name, the name (or "—") when it has no code.
    static QString formatUnitMap(const AccJsonObject &unit, AccLocale locale);
    // The unit label of a stored line: its item's own "unit", else the unit of
    // the loaded item with that id, else "—".
    QString lineUnitLabel(const AccJsonObject &item, qint64 itemId) const;

    // "PUR-yyyy-MMdd-HHmmss" of the program's clock.
    static QString generateDocumentNo();
    // A rate as the rate field shows it: the input form with at least one
    // decimal ("1460.0", "1.0", "1460.25").
    static QString rateInputText(double rate);
    // The date of a service value as "yyyy-MM-dd"; today for none or a blank.
    static QString isoDateField(const AccJson &value);
    // The first record whose "id" reads as `id`; null when none does.
    static const AccJsonObject *findById(const QList<AccJsonObject> &records, qint64 id);

    // Splits stored notes into the supplier's invoice number, the due date and
    // the free notes. A line "<label>: value" with the label of
    // "purchases.fieldSupplierInvoiceNo" or "purchases.fieldDueDate" in any of
    // the five languages fills that field; the other non-blank lines, when
    // there are any, become the notes. Blank or none changes nothing.
    void parseEmbeddedNotes(const std::optional<QString> &notes);

Q_SIGNALS:
    // Anything shown may have changed: draw again.
    void changed();
    // One text has a new value (typed, or written by the form itself).
    void textChanged(AccPurchaseFormState::Text which);

private:
    struct Setup;
    static QCoro::Task<Setup> readSetup(AccRepositories repositories);
    void applySetup(Setup setup);
    void applyInitialPurchase(const AccJsonObject &record);
    void syncDiscountFromPercent();
    void writeText(Text which, const QString &value);
    double recordRate() const;
    // The label key of the first choice that is missing, or none.
    std::optional<QString> choiceProblem() const;
    AccJsonObject requestBody(const QString &invoiceDate) const;
    QCoro::Task<> printStored(AccJsonObject record);
    // Asks `text` with Cancel and `confirmText` (also the title); nothing
    // else is asked or started meanwhile. True for a yes while no save or
    // post runs; false as well when the state went away.
    QCoro::Task<bool> askFirst(QString confirmText, QString text);
    AccHost *host() const;
    void tell(const QString &text) const;
    // Tells onSaved (when given) and onClose; false when the state went away.
    bool tellSavedAndClose(bool saved);

    AccRepositories m_repositories;
    Options m_options;
    QString m_documentNo;
    std::optional<qint64> m_invoiceId;
    std::optional<int> m_selectedLineIndex;
    QString m_texts[7];
    QList<AccJsonObject> m_warehouses;
    QList<AccJsonObject> m_suppliers;
    QList<AccJsonObject> m_items;
    QList<AccJsonObject> m_currencies;
    AccCashByCurrency::Index m_cashByCurrency;
    AccJson m_warehouse; // null or the chosen object
    AccJson m_supplier;
    AccJson m_currency;
    QList<AccPurchaseLineDraft> m_lines;
    bool m_loading = true;
    std::optional<QString> m_loadErrorKey;  // a label key, shown in the current language
    std::optional<QString> m_loadErrorText; // the text of a failure
    bool m_busy = false;
    bool m_printing = false;
    bool m_asking = false; // a question of post or back is open
    bool m_titleReported = false;
    AccLoadTicket m_loads;
};
