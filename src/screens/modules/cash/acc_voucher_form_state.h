#pragma once

#include "core/acc_json.h"
#include "data/repositories/acc_repositories.h"
#include "data/repositories/acc_written_record.h"
#include "screens/modules/cash/acc_voucher_setup.h"
#include "widgets/acc_host.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

// Whom a voucher is with: a supplier, a general party classified by a type,
// or a debt account (shown as "Customer"). The order is that of the options
// on screen.
enum class AccVoucherPartyMode { supplier, general, customer };

// How a save of the voucher dialog ended: the service stored the voucher.
// `record` is the stored voucher as the service answered it, to print; none
// when the answer did not hold it (the list must still be reloaded, but
// there is nothing to print).
struct AccVoucherSaved
{
    std::optional<AccJsonObject> record;
    // What the list tells once the dialog has closed ("Saved" when empty):
    // a voucher found stored after its answer was lost names its number.
    QString told = {};
};

// The data and the rules of the expense and receipt voucher forms, without
// widgets: the texts typed, the party and currency chosen, what follows from
// them (the amount in words, the IQD equivalent, the cash account), the
// checks and the body of a save, the store itself and the print of a stored
// voucher. The form's screen (AccVoucherFormPanel) draws one; its dialog
// declares the Save action that checks, stores and tells.
//
//   AccVoucherFormState::Options options{.kind = AccVoucherKind::expense, .setup = setup,
//                                        .initialRecord = expense, .host = m_host.get()};
//   m_state = new AccVoucherFormState(repositories, std::move(options), this);
//   connect(m_state, &AccVoucherFormState::changed, this, &Panel::redraw);
//
// Amounts are in the voucher's own currency; the rate counts IQD per unit
// and the IQD equivalent is only shown, never sent.
class AccVoucherFormState : public QObject
{
    Q_OBJECT

public:
    // The texts the user edits. The payee is never a field of its own: it is
    // the chosen supplier's name, or the payee stored on an expense.
    enum class Text { date, amount, rate, amountWords, description, payee };
    Q_ENUM(Text)

    struct Options
    {
        AccVoucherKind kind = AccVoucherKind::expense;
        // The cost centre shown, and the brand printed.
        QString restaurantName = {};
        AccVoucherSetup setup = {};
        // The stored voucher to edit or show (the service's object); null
        // for a new one.
        AccJson initialRecord = {};
        bool viewOnly = false;
        // Where the print preview opens; without one nothing is shown.
        AccHost *host = nullptr;
    };

    // Fills the form from the stored voucher, or starts a new one: today,
    // mode general, rate "1", no currency.
    AccVoucherFormState(AccRepositories repositories, Options options, QObject *parent = nullptr);
    ~AccVoucherFormState() override;

    AccVoucherKind kind() const { return m_options.kind; }
    bool isExpense() const { return m_options.kind == AccVoucherKind::expense; }
    // "expenses" or "receipts": where the labels of this kind stand.
    QString labelArea() const;
    // The label key of `name` in this kind's area ("expenses.fieldDate").
    QString labelKey(const char *name) const;
    bool viewOnly() const { return m_options.viewOnly; }
    const AccVoucherSetup &setup() const { return m_options.setup; }
    const QString &restaurantName() const { return m_options.restaurantName; }
    const AccJson &initialRecord() const { return m_options.initialRecord; }
    // The stored voucher's id; none for a new one (0 when it has no readable id).
    std::optional<qint64> recordId() const { return m_recordId; }

    QString text(Text which) const { return m_texts[int(which)]; }
    // Replaces a text the user typed. A new amount writes the amount in words
    // again; a change of the chosen party's text is the field's to report
    // (setSupplier and the others).
    void setText(Text which, const QString &value);

    // Writes the amount in words again in the current language.
    void followLanguage();

    AccVoucherPartyMode mode() const { return m_mode; }
    // Chooses a mode (also the one already chosen) and drops the choices the
    // new mode does not keep: supplier keeps the supplier (and the payee),
    // general keeps the type, customer keeps the debt account.
    void setMode(AccVoucherPartyMode mode);

    // The chosen rows; null when none is chosen.
    const AccJsonObject *type() const { return asObject(m_type); }
    const AccJsonObject *supplier() const { return asObject(m_supplier); }
    const AccJsonObject *debtAccount() const { return asObject(m_debtAccount); }
    const AccJsonObject *currency() const { return asObject(m_currency); }
    // A copy of `row` becomes the choice; null clears it. A supplier also
    // sets the payee to its name (cleared with it).
    void setType(const AccJsonObject *row);
    void setSupplier(const AccJsonObject *row);
    void setDebtAccount(const AccJsonObject *row);
    // Changes the currency; the rate text becomes its rate ("1480.0"; "1"
    // without one) and the amount in words follows.
    void setCurrency(const AccJsonObject *row);

    // ---- what follows from the form ---------------------------------------------

    // The typed amount (G1: "1,500" is 1500); 0 when it does not read.
    double amountValue() const;
    // The typed rate when it reads as a number above 0; else 1.
    double rateValue() const;
    // No currency is chosen, or it is IQD.
    bool isIqd() const;
    // The chosen currency's code trimmed; "IQD" without one (or without a code).
    QString currencyCode() const;
    // The amount in IQD: 0 for no amount, the amount itself in IQD, else the
    // amount at rateValue().
    double equivalentIqd() const;
    // "148,000.00 IQD".
    QString equivalentText() const;
    // The cash account of the chosen currency; null without a currency or
    // when that currency has none.
    const AccJsonObject *linkedCashAccount() const;
    // The code beside the party's name: the type's code, the supplier's or
    // the debt account's id; "—" when none is chosen.
    QString partyAccountCode() const;
    // No list to choose a party from: the form shows "noTypesOrSuppliers"
    // (an expense without types, suppliers and debt accounts) or
    // "noSetup" (a receipt without suppliers, debt accounts and currencies,
    // outside general mode) in place of its fields.
    std::optional<QString> setupMissingKey() const;
    // The label key of the header's title.
    QString titleKey() const;

    // ---- actions -------------------------------------------------------------------

    // The label key of the first check that fails, in order: the date (a
    // readable date is written back as yyyy-MM-dd), a currency, an amount
    // above 0, a rate above 0 for a currency other than IQD, the currency's
    // cash account, the party of the mode. None when the voucher may be saved.
    std::optional<QString> problem();
    // The body of the save (keys in the service's order).
    AccJsonObject requestBody() const;
    // Sends the voucher as it stands (requestBody()): created without a
    // record id, updated with one; the expense through the purchases
    // repository, the receipt through the service's own request. Gives the
    // stored voucher as the service answered it. Failures reach the caller.
    QCoro::Task<AccVoucherSaved> store();
    // After a store whose answer was lost: the vouchers of the date it sent,
    // read again, and the one it made (or the one it changed, still holding
    // what it sent): found, it is stored (the voucher); none, not stored;
    // several, unsure. Failures reach the caller.
    QCoro::Task<AccWrittenRecord> findStored() const;
    // Opens the print preview of the voucher as it was handed in (no
    // re-read) and ends when it closes; nothing for a new voucher. Failures
    // reach the caller (the page's print action tells them).
    QCoro::Task<> print();

    // The lookup text of a type: its name in the current language.
    static QString typeDisplay(const AccJsonObject &row);

Q_SIGNALS:
    // Anything shown may have changed: draw again.
    void changed();
    // One text has a new value (typed, or written by the form itself).
    void textChanged(AccVoucherFormState::Text which);

private:
    static const AccJsonObject *asObject(const AccJson &value);
    void applyRecord(const AccJsonObject &record);
    void writeText(Text which, const QString &value);
    void syncAmountDerived();

    AccRepositories m_repositories;
    Options m_options;
    std::optional<qint64> m_recordId;
    // The body of the last store sent.
    std::optional<AccJsonObject> m_sent;
    QString m_texts[6];
    AccVoucherPartyMode m_mode = AccVoucherPartyMode::general;
    AccJson m_type;        // null or the chosen object
    AccJson m_supplier;
    AccJson m_debtAccount;
    AccJson m_currency;
};
