#pragma once

#include "core/acc_json.h"
#include "data/repositories/acc_repositories.h"
#include "data/repositories/acc_written_record.h"
#include "models/acc_purchase.h"
#include "models/acc_queries.h"
#include "widgets/acc_action.h"

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The data and the rules of the purchase returns page, without widgets: the
// posted invoice open for a return, the kind of return (the whole remaining
// quantity, or chosen quantities of chosen lines), its date and notes, one
// quantity text per invoice line, the return summary, and what saving and
// posting send. The catalog owns one and declares its actions; the page
// draws it; tests drive it against the stand-in service.
//
// Amounts are the invoice's own: a line's "unit_cost" in the invoice's
// "currency_code", nothing converted. Quantities that may still be returned
// ("remaining_qty") are the service's; nothing here computes them.
//
//   AccPurchaseReversalState::Options options;
//   options.onFormOpenChanged = onFormOpenChanged;   // the shell's callback
//   options.loadCatalog = [this] { return loadCatalog(); };
//   m_state = new AccPurchaseReversalState(repositories, std::move(options), this);
//   connect(m_state, &AccPurchaseReversalState::changed, this, &Page::redraw);
//   connect(m_state, &AccPurchaseReversalState::qtyTextChanged, this, &Page::showQtyText);
//   m_state->applyPurchase(invoice);                 // a picked invoice or a catalog row
//   .refuse = [this] { return m_state->prepare(); }, // the Save action
//   .task = [this] { return m_state->storeDraft(); },
class AccPurchaseReversalState : public QObject
{
    Q_OBJECT

public:
    // What the return takes back: every remaining quantity, or the typed ones.
    enum class Mode { full, partial };
    Q_ENUM(Mode)

    // The texts the user edits, each shown in one input field. `invoice` is
    // the catalog's invoice field, which shows the open invoice's number.
    enum class Text { invoice, notes, reversalDate };
    Q_ENUM(Text)

    struct Options
    {
        // Told true when an invoice is opened in the form and false when the
        // form is closed.
        std::function<void(bool open)> onFormOpenChanged;
        // Loads the catalog of pending return drafts. Closing the form starts
        // it without waiting; a post waits for it. Its failures are its own:
        // one that escapes is dropped here.
        std::function<QCoro::Task<>()> loadCatalog;
    };

    // The return amount and the number of lines to return.
    struct Summary
    {
        double amount = 0;
        int lineCount = 0;
    };

    // The return as it goes out: the invoice, what it returns, and the
    // summary the question before a post shows.
    struct Outgoing
    {
        qint64 invoiceId = 0;
        AccPurchaseReversal reversal;
        Summary summary;
    };

    // No invoice is open; the return date is today.
    AccPurchaseReversalState(AccRepositories repositories, Options options, QObject *parent = nullptr);
    ~AccPurchaseReversalState() override;

    // ---- state -------------------------------------------------------------------

    // The invoice open in the form; none while the catalog is shown.
    const std::optional<AccPurchase> &openedInvoice() const { return m_openedInvoice; }
    // The open invoice's lines, each an object (an element that is not one
    // reads as an empty object); empty without an invoice or a list.
    QList<AccJsonObject> lines() const;

    Mode mode() const { return m_mode; }
    // Changes the mode; the typed quantities stay as they are.
    void setMode(Mode mode);

    QString text(Text which) const;
    // Replaces a text; a change is announced by textChanged and changed.
    void setText(Text which, const QString &value);
    QString invoiceText() const { return text(Text::invoice); }
    QString notesText() const { return text(Text::notes); }
    QString reversalDateText() const { return text(Text::reversalDate); }

    // The ids of the open invoice's lines, one quantity field each, ascending.
    QList<qint64> qtyFieldIds() const { return m_qtyFields.keys(); }
    bool hasQtyField(qint64 lineId) const { return m_qtyFields.contains(lineId); }
    // The quantity typed for the line; "" without a field.
    QString qtyText(qint64 lineId) const { return m_qtyFields.value(lineId); }
    // Replaces the typed quantity of a line that has a field (qtyTextChanged
    // and changed); nothing for another id.
    void setQtyText(qint64 lineId, const QString &text);

    // ---- opening and closing -----------------------------------------------------

    // Opens `invoice` in the form (none closes it): the invoice field shows
    // its number, its lines get their quantity fields, and its stored draft
    // fills the form (without one: a full return dated today, no notes).
    // Then onFormOpenChanged is told whether an invoice is open.
    void applyPurchase(std::optional<AccPurchase> invoice);
    // Puts the invoice's "reversal_draft" into the form: the mode (full only
    // for the JSON true of "is_full"), the date (today when absent), the
    // notes and the quantities of the draft lines that name a line with a
    // field. Without a draft: a full return dated today, no notes. Every
    // quantity the draft does not name is emptied.
    void applyDraftToForm(const AccPurchase &invoice);
    // Keeps exactly one quantity field per line id of the open invoice: the
    // fields of other ids go, new ids get an empty one, the others keep their
    // text.
    void syncQtyFields();
    // For the catalog load that finds the open invoice among its rows: the
    // row becomes the open invoice and its stored draft is shown again. The
    // shell is not told.
    void refreshOpenedInvoice(const AccPurchase &row);
    // Closes the form without saving and starts a catalog load.
    void clearInvoice();

    // ---- quantities and summary --------------------------------------------------

    // The line's id: a whole number, a real cut to its integer part, or a
    // text of an integer; none otherwise.
    static std::optional<qint64> lineId(const AccJsonObject &line);
    // What the line returns: its "remaining_qty" in full mode; in partial
    // mode the number typed in its field, 0 for a blank or unreadable text
    // and for a line without an id or a field.
    double lineReturnQty(const AccJsonObject &line) const;
    // The field of the line becomes `remainingQty`; the mode stays.
    void fillLineRemaining(qint64 lineId, double remainingQty);
    // Every line with something remaining and a field gets its remaining
    // quantity; the others keep their text.
    void fillAllRemaining();

    // The amount and the lines to return. A line counts when its return
    // quantity is above 0 and at most 0.0001 above its remaining quantity;
    // its amount is quantity × "unit_cost", less its share of the invoice's
    // "discount" (by "subtotal", when both are above 0). Nothing is rounded.
    Summary returnSummary() const;
    // The lines of a partial return, {"line_id", "qty"} in the invoice's
    // order, for every line with an id and a return quantity above 0; none
    // when there is none.
    std::optional<QList<AccJsonObject>> collectPartialLines() const;
    // In partial mode, why the typed quantities cannot be sent: the first
    // line (in the invoice's order) whose text is not a number
    // ("purchaseReversal.qtyInvalid") or is more than 0.0001 above its
    // remaining quantity ("purchaseReversal.qtyAboveRemaining"), the line
    // named in the text. None when every quantity may go, and in full mode.
    // Save and post refuse with it; printing the form does too.
    std::optional<QString> quantityProblem() const;

    // ---- saving and posting ------------------------------------------------------

    // Why the form can be neither saved nor posted, in the current language:
    // no open invoice with an id ("purchaseReversal.selectInvoice"), a
    // quantityProblem, nothing to return ("purchaseReversal.qtyRequired"),
    // a typed date that is not one ("common.dateInvalid"; a readable one is
    // written back as yyyy-MM-dd). An empty date and blank notes are
    // allowed. None when it can: the return as it goes out is then kept, and
    // it is what storeDraft and postDraft send and postQuestion shows, even
    // if the form changes meanwhile.
    std::optional<QString> prepare();
    // The question before a post, with the line count and the amount of the
    // kept return.
    AccActionQuestion postQuestion() const;
    // Stores the kept return as the invoice's draft; posts it as the
    // invoice's return (none kept: the form as it stands, when prepare()
    // lets it go). A problem, a refusal or a failure throws; the form stays.
    QCoro::Task<> storeDraft();
    QCoro::Task<> postDraft();
    // After a store whose answer was lost: the invoice read again, its draft
    // holding the kept return or not. Failures reach the caller.
    QCoro::Task<AccWrittenRecord> settleDraft() const;

    // ---- formats -----------------------------------------------------------------

    // "#,##0.##" with English digits (2.5, 3, 1,250.75).
    static QString formatQty(double qty);
    // formatQty of the amount, a blank and the code ("12,500 IQD").
    static QString formatMoney(const QString &currencyCode, double amount);
    // The open invoice's "currency_code", trimmed; "IQD" when absent or blank.
    QString currencyCode() const;
    // The line's item as the messages name it: its code and its name in the
    // current language, joined by " — "; "—" when it has neither.
    static QString lineLabel(const AccJsonObject &line);

Q_SIGNALS:
    // Anything shown may have changed: draw again.
    void changed();
    // One text has a new value (typed, or written by the state itself).
    void textChanged(AccPurchaseReversalState::Text which);
    // The quantity text of one line has a new value.
    void qtyTextChanged(qint64 lineId);

private:
    void writeText(Text which, const QString &value);
    void writeQtyText(qint64 lineId, const QString &text);
    void emptyQtyFields();
    void putQtyFields();
    void putDraft(const AccPurchase &invoice);
    // Runs the catalog loader, when there is one, and swallows its failures.
    QCoro::Task<> loadCatalogQuietly();

    AccRepositories m_repositories;
    Options m_options;
    std::optional<AccPurchase> m_openedInvoice;
    Mode m_mode = Mode::full;
    QString m_texts[3];
    QMap<qint64, QString> m_qtyFields;
    std::optional<Outgoing> m_outgoing;
};
