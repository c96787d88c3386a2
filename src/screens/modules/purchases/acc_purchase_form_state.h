#pragma once

#include "core/acc_async.h"
#include "core/acc_json.h"
#include "core/acc_json_coercion.h"
#include "data/repositories/acc_repositories.h"
#include "data/repositories/acc_written_record.h"
#include "l10n/acc_locale.h"
#include "models/acc_purchase_line_draft.h"
#include "screens/modules/purchases/acc_purchase_amounts.h"
#include "screens/modules/purchases/acc_purchase_form_setup.h"
#include "screens/modules/purchases/acc_purchase_record.h"
#include "widgets/acc_host.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>


// The data and the rules of the purchase invoice form, without widgets: what
// the form offers (warehouses, suppliers, items, currencies with a cash
// account), what is chosen and typed, the lines, every amount derived from
// them, and the plain tasks that store, post and print the invoice. The form
// page owns one, draws it and declares the actions that run those tasks;
// tests drive it against the stand-in service.
//
// Money is held in IQD: each line's unit cost and the subtotal are IQD
// amounts. The discount is typed in the invoice's currency and read into IQD
// at the effective rate. Nothing derived is cached: every figure is computed
// from the state when asked.
//
//   AccPurchaseFormState::Options options;
//   options.initialRecord = purchase.toJson();        // none for a new invoice
//   options.host = host();                             // where the print preview opens
//   m_state = new AccPurchaseFormState(repositories, std::move(options), this);
//   connect(m_state, &AccPurchaseFormState::changed, this, &Page::refresh);
//   m_state->loadSetup();                              // also the retry of the error state
//   .refuse = [state] { return state->saveProblem(); }, .task = [state] { return state->store(); }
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
        // Where the print preview opens: the page's host, or a test's
        // script; without one nothing is shown.
        AccHost *host = nullptr;
        // For the page: told after a save that closes the form and after a
        // post, before onClose; none for the operations history.
        std::function<void()> onSaved;
        // For the page: closes the form and returns to the host, which may
        // destroy the form from inside it.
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

    QString text(Text which) const { return m_texts[int(which)]; }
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

    const QList<AccJsonObject> &warehouses() const { return m_setup.warehouses; }
    const QList<AccJsonObject> &suppliers() const { return m_setup.suppliers; }
    // The first 200 active items.
    const QList<AccJsonObject> &items() const { return m_setup.items; }
    // The currencies that have a cash account.
    const QList<AccJsonObject> &currencies() const { return m_setup.currencies; }

    // The chosen records; null when none is chosen.
    const AccJsonObject *warehouse() const { return asMap(m_warehouse); }
    const AccJsonObject *supplier() const { return asMap(m_supplier); }
    const AccJsonObject *currency() const { return asMap(m_currency); }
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

    // ---- tasks -------------------------------------------------------------------

    // What stops a save, in the current language: first the invoice date,
    // then the due date (each readable one is written back as yyyy-MM-dd),
    // then the choices in order: warehouse, supplier, currency, its cash
    // account, a line, a total an amount may hold, a readable discount. None
    // when the invoice can be stored.
    std::optional<QString> saveProblem();
    // The label key of what is wrong with the invoice date (blank or not a
    // date), or none; a readable date is written back as yyyy-MM-dd.
    std::optional<QString> validateInvoiceDate();
    // The same for the due date, which may be blank.
    std::optional<QString> validateDueDate();
    // Stores the invoice as it stands (saveProblem() none): the first store
    // creates it (POST) and keeps the new id, every later one updates it
    // (PATCH). The body carries the effective rate, and the discount and
    // unit costs in the invoice's currency at that rate; the supplier's
    // invoice number, a due date other than the invoice date and the notes go
    // into "notes" (AccPurchaseNotes). A problem, a refusal, any other
    // failure and a created purchase without an id fail with their text and
    // keep everything entered.
    QCoro::Task<> store();
    // Posts the stored invoice; a refusal fails with its text and leaves it
    // stored as a draft.
    QCoro::Task<> post();

    // The last write sent: the invoice created or changed, or posted.
    enum class Sent { nothing, create, update, post };
    Sent lastSent() const { return m_lastSent; }
    // After the last write lost its answer: the service read again. A
    // create is looked for among the purchases of its date (by its number):
    // found, the form becomes that invoice (its id; a later store changes
    // it). A change is settled by the invoice read again, a post by its
    // status. Failures reach the caller.
    QCoro::Task<AccWrittenRecord> settleLost();
    // Prints the stored copy of the invoice, or its return in return view,
    // fetched from the service (unsaved edits are not printed), and ends when
    // its preview closes. A failed fetch or preview fails with its text.
    QCoro::Task<> print();

    // ---- figures (AccPurchaseAmounts) ---------------------------------------------

    AccPurchaseAmounts amounts() const { return {currency(), rateText(), m_lines, discountValueText()}; }
    QString currencyCode() const { return amounts().currencyCode(); }
    bool isIqd() const { return amounts().isIqd(); }
    double exchangeRate() const { return amounts().exchangeRate(); }
    double iqdToDisplay(double amountIqd) const { return amounts().iqdToDisplay(amountIqd); }
    double displayToIqd(double amount) const { return amounts().displayToIqd(amount); }
    double subtotal() const { return amounts().subtotal(); }
    double discountValueIqd() const { return amounts().discountValueIqd(); }
    double grandTotal() const { return amounts().grandTotal(); }
    double discountToSave() const { return amounts().discountToSave(); }
    // Its field is marked with the text, and save and post refuse with it.
    std::optional<QString> discountProblem() const { return amounts().discountProblem(); }
    bool discountValueInvalid() const { return discountProblem().has_value(); }
    // Save asks first.
    bool discountTakesTheSubtotal() const { return amounts().discountTakesTheSubtotal(); }
    QString displayAmount(double amountIqd) const { return amounts().displayAmount(amountIqd); }
    QString footerAmount(double amountIqd) const { return amounts().footerAmount(amountIqd); }
    // The cash account of the chosen currency; null without one.
    const AccJsonObject *linkedCashAccount() const;

    // "KG — Kilogram" (accPurchaseUnitText).
    static QString formatUnitMap(const AccJsonObject &unit, AccLocale locale) { return accPurchaseUnitText(unit, locale); }
    // The first record whose "id" reads as `id`; null when none does.
    static const AccJsonObject *findById(const QList<AccJsonObject> &records, qint64 id)
    {
        return accPurchaseRecordById(records, id);
    }

    // Fills the supplier's invoice number, the due date and the notes from
    // stored notes (AccPurchaseNotes::read); what they do not hold stays.
    void parseEmbeddedNotes(const std::optional<QString> &notes);

Q_SIGNALS:
    // Anything shown may have changed: draw again.
    void changed();
    // One text has a new value (typed, or written by the form itself).
    void textChanged(AccPurchaseFormState::Text which);

private:
    void applySetup(AccPurchaseFormSetup setup);
    void applyInitialPurchase(const AccJsonObject &record);
    void syncDiscountFromPercent();
    void writeText(Text which, const QString &value);
    // The label key of the first choice that is missing, or none.
    std::optional<QString> choiceProblem() const;
    AccJsonObject requestBody(const QString &invoiceDate) const;

    AccRepositories m_repositories;
    Options m_options;
    QString m_documentNo;
    std::optional<qint64> m_invoiceId;
    Sent m_lastSent = Sent::nothing;
    std::optional<AccJsonObject> m_sent;
    std::optional<int> m_selectedLineIndex;
    QString m_texts[7];
    AccPurchaseFormSetup m_setup;
    AccJson m_warehouse; // null or the chosen object
    AccJson m_supplier;
    AccJson m_currency;
    QList<AccPurchaseLineDraft> m_lines;
    bool m_loading = true;
    std::optional<QString> m_loadErrorKey;  // a label key, shown in the current language
    std::optional<QString> m_loadErrorText; // the text of a failure
    bool m_titleReported = false;
    AccLoadTicket m_loads;
};
