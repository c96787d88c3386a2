/*
 * Fills the state object of a real voucher dialog, runs the dialog's save and compares what comes
 * out. The demo service and the two set-ups are loaded once and shared; make() then builds a
 * dialog from a copy of the matching set-up and hands out the state that dialog owns. Results are
 * read from three places: the messages told to m_host, the write requests the service recorded,
 * and m_saved, which grows when the dialog is accepted. Those three carry over between tests, so
 * init() has to empty them, and a state pointer is good only until the next make() or cleanup().
 */
#include "screens/modules/cash/acc_voucher_form_state.h"
#include "screens/modules/cash/acc_voucher_form_dialog.h"

#include "core/acc_json_coercion.h"
#include "data/repositories/acc_repositories.h"
#include "l10n/acc_l10n.h"
#include "printing/acc_amount_words.h"
#include "support/acc_form_test_bench.h"
#include "support/acc_scripted_host.h"
#include "support/acc_service_bench.h"
#include "support/acc_standin.h"
#include "support/acc_standin_demo.h"
#include "support/acc_test_runner.h"

#include <QDateTime>
#include <QDialog>
#include <QList>
#include <QString>
#include <QtTest>

#include <memory>
#include <optional>

using Text = AccVoucherFormState::Text;
using Mode = AccVoucherPartyMode;
using Kind = AccVoucherKind;

// QTest::addColumn and QFETCH carry values in a QVariant, so both enums are declared as
// meta-types, at global scope and ahead of the first table that uses them.
Q_DECLARE_METATYPE(AccVoucherKind)
Q_DECLARE_METATYPE(AccVoucherPartyMode)

// The expense and receipt voucher form without widgets, against the demo
// service: how it opens, its checks in order, the figures that follow from
// the currency and the amount, the bodies it sends, what a change of mode
// drops, and how a save ends.
class TestAccVoucherFormState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    // QtTest calls init() and cleanup() around every data row, not just around every function, so
    // the rows of a table cannot influence one another through the form or the recorded requests.
    void init();
    void cleanup();
    void cleanupTestCase();
    void newVoucherStartsEmpty();
    void setupLoadsTheFiveListsInTurn();
    void checksInOrder_data();
    void checksInOrder();
    void currencyGivesRateWordsAndEquivalent();
    void bodies_data();
    void bodies();
    void storedVouchers_data();
    void storedVouchers();
    void modeChanges_data();
    void modeChanges();
    void droppedSupplierDropsThePayee();
    void saveEnds();

private:
    // The form of a voucher dialog, its Save run through the scripted host.
    AccVoucherFormState *make(Kind kind, AccJson record = {});
    // The result points into rows, so that list has to outlive it; it is null when no entry
    // matches.
    const AccJsonObject *row(const QList<AccJsonObject> &rows, const char *key, const char *value) const;
    QList<AccRecordedRequest> writes() const;

    // Started in initTestCase() and kept until cleanupTestCase(); the repositories talk to the
    // service this bench runs.
    std::unique_ptr<AccServiceBench> m_bench;
    std::optional<AccRepositories> m_repositories;
    // Read once per run. make() copies one of them into the options, so what a test does to its
    // form does not reach the next one.
    AccVoucherSetup m_expenseSetup;
    AccVoucherSetup m_receiptSetup;
    // Declared ahead of m_form on purpose: members are destroyed in reverse order, and the dialog
    // has been given a pointer to this host.
    AccScriptedHost m_host;
    std::unique_ptr<AccVoucherFormDialog> m_form;
    // One entry for every time a dialog is accepted, so an empty list means that no save ended as
    // stored.
    QList<AccVoucherSaved> m_saved;
};

namespace {

// These serve both as the expected request paths and as the keys under which saveEnds() scripts
// its answers.
const QByteArray kExpenses = "/api/v1/accounting/expenses";
const QByteArray kReceipts = "/api/v1/accounting/receipts";

} // namespace

void TestAccVoucherFormState::initTestCase()
{
    accStartFormBench(m_bench, m_repositories);
    // accRunTask() runs the coroutine to its end, so both set-ups are complete before the first
    // test starts.
    m_expenseSetup = accRunTask(AccVoucherSetup::load(*m_repositories, Kind::expense));
    m_receiptSetup = accRunTask(AccVoucherSetup::load(*m_repositories, Kind::receipt));
}

void TestAccVoucherFormState::init()
{
    // The clock is set to a known moment because a new voucher takes today's date:
    // newVoucherStartsEmpty() expects "2026-03-05" from it.
    accBeginFormTest(*m_bench, QDateTime(QDate(2026, 3, 5), QTime(9, 30)));
    // setupLoadsTheFiveListsInTurn() compares the whole list of recorded targets, so nothing may
    // remain from initTestCase() or an earlier row.
    m_bench->standin().clearRequests();
    m_host.clear();
    m_saved.clear();
}

void TestAccVoucherFormState::cleanup()
{
    // Settling comes first, so that no answer is still on its way to a form that has just been
    // destroyed.
    QVERIFY(m_bench->settle(10000));
    m_form.reset();
    accEndFormTest();
}

void TestAccVoucherFormState::cleanupTestCase()
{
    accStopFormBench(m_bench, m_repositories);
}

// The dialog is created without a parent and is not shown; the tests work on its state and call
// save() directly. Calling make() again replaces m_form, which destroys the earlier dialog
// together with the state returned for it. A null record, the default, makes a new voucher.
AccVoucherFormState *TestAccVoucherFormState::make(Kind kind, AccJson record)
{
    AccVoucherFormState::Options options;
    options.kind = kind;
    options.restaurantName = QStringLiteral("Diwan");
    options.setup = kind == Kind::expense ? m_expenseSetup : m_receiptSetup;
    options.initialRecord = std::move(record);
    options.host = &m_host;
    // The options are moved into the dialog and must not be read after this line.
    m_form = std::make_unique<AccVoucherFormDialog>(nullptr, *m_repositories, std::move(options));
    AccVoucherFormDialog *form = m_form.get();
    // The form is sender and context at once, so the connection ends with it and the captured
    // pointer cannot outlive the dialog. The dereference relies on an accepted dialog having a
    // saved result, with or without a record in it.
    QObject::connect(form, &QDialog::accepted, form, [this, form] { m_saved << *form->savedResult(); });
    return form->state();
}

const AccJsonObject *TestAccVoucherFormState::row(const QList<AccJsonObject> &rows, const char *key,
                                                  const char *value) const
{
    for (const AccJsonObject &candidate : rows) {
        // Comparing as text lets one helper serve codes and ids alike: bodies() finds the type
        // with id 2 by asking for "2".
        if (asString(candidate, key) == QLatin1String(value))
            return &candidate;
    }
    return nullptr;
}

QList<AccRecordedRequest> TestAccVoucherFormState::writes() const
{
    return accWriteRequests(m_bench->standin());
}

void TestAccVoucherFormState::newVoucherStartsEmpty()
{
    // Both kinds must open alike, although their label keys and lists differ.
    for (const Kind kind : {Kind::expense, Kind::receipt}) {
        const auto state = make(kind);
        QCOMPARE(state->text(Text::date), QStringLiteral("2026-03-05"));
        QCOMPARE(state->mode(), Mode::general);
        QCOMPARE(state->text(Text::rate), QStringLiteral("1"));
        QVERIFY(!state->currency());
        QVERIFY(!state->recordId());
        // With no currency chosen the form counts as dinar, which is why the rate is "1" and the
        // equivalent is already given in IQD.
        QVERIFY(state->isIqd());
        QCOMPARE(state->equivalentText(), QStringLiteral("0.00 IQD"));
        // The dash stands for "no party chosen"; a chosen supplier or debt account puts its code
        // here instead.
        QCOMPARE(state->partyAccountCode(), QStringLiteral("\u2014"));
        // A new voucher takes its title from "formTitle"; storedVouchers() expects "edit" once
        // there is a record.
        QCOMPARE(state->titleKey(), state->labelKey("formTitle"));
        QVERIFY(!state->setupMissingKey());
    }
}

// Types (active only), suppliers, debt accounts, cash accounts and rates, one
// after another; only currencies with a cash account are offered.
void TestAccVoucherFormState::setupLoadsTheFiveListsInTurn()
{
    // Loaded afresh although m_receiptSetup exists, because init() has cleared the requests that
    // the first load left behind.
    const AccVoucherSetup setup = accRunTask(AccVoucherSetup::load(*m_repositories, Kind::receipt));
    QStringList targets;
    for (const AccRecordedRequest &request : m_bench->standin().requests())
        targets << QString::fromUtf8(request.target);
    // The order is part of the check, since this load sends one request after another. Debt
    // accounts are asked for without balances here, whereas the list page asks for them with
    // with_balance=1.
    QCOMPARE(targets, (QStringList{QStringLiteral("/api/v1/accounting/receipt-types?active_only=1"),
                                   QStringLiteral("/api/v1/accounting/suppliers?with_balance=1"),
                                   QStringLiteral("/api/v1/accounting/debt-accounts"),
                                   QStringLiteral("/api/v1/accounting/cash/accounts"),
                                   QStringLiteral("/api/v1/accounting/exchange-rates")}));
    QCOMPARE(setup.types.size(), 9); // the active ones
    QCOMPARE(setup.debtAccounts.size(), 3);
    QStringList codes;
    for (const AccJsonObject &currency : setup.currencies)
        codes << asString(currency, "code").value_or(QString());
    QCOMPARE(codes, (QStringList{QStringLiteral("IQD"), QStringLiteral("USD")}));
    // The code is given in lower case to show that the lookup of a cash account ignores case.
    QVERIFY(AccCashByCurrency::forCode(setup.cashByCurrency, QStringLiteral("usd")));
}

// Each case fills the form up to one gap; Save tells that gap's text and
// sends nothing.
void TestAccVoucherFormState::checksInOrder_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("currency"); // "" for none
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("rate"); // typed after the currency; "-" keeps it
    QTest::addColumn<Mode>("mode");
    // True fills type, supplier and debt account together, so that the party cannot be the gap
    // whatever the mode.
    QTest::addColumn<bool>("party");
    QTest::addColumn<QString>("message");

    const Kind e = Kind::expense;
    const Kind r = Kind::receipt;
    QTest::newRow("blank date") << e << "" << "IQD" << "100" << "-" << Mode::general << true << "Date is required";
    // The text has the right shape but February 2026 ends on the 28th, so it gets a different
    // message from a blank date.
    QTest::newRow("no 30 February") << e << "2026-02-30" << "IQD" << "100" << "-" << Mode::general << true
                                    << "Enter a valid date";
    // The short date passes the date check, which is why the currency is the first thing missed.
    // The end of checksInOrder() also looks at how this date is rewritten.
    QTest::newRow("no currency") << e << "2026-3-7" << "" << "100" << "-" << Mode::general << true << "Select currency";
    QTest::newRow("amount 0") << e << "2026-03-07" << "IQD" << "0" << "-" << Mode::general << true << "Invalid amount";
    // A comma is accepted as a thousands separator, not as a decimal point: "1,5" is refused,
    // while "1,500" in the "no type" row gets past the amount check and stops at the type.
    QTest::newRow("amount 1,5") << e << "2026-03-07" << "IQD" << "1,5" << "-" << Mode::general << true
                                << "Invalid amount";
    // Choosing USD fills in a rate, so the empty text typed afterwards is what makes the rate
    // invalid.
    QTest::newRow("USD rate emptied") << e << "2026-03-07" << "USD" << "100" << "" << Mode::general << true
                                      << "Enter a valid exchange rate";
    QTest::newRow("USD rate 0") << e << "2026-03-07" << "USD" << "100" << "0" << Mode::general << true
                                << "Enter a valid exchange rate";
    QTest::newRow("USD rate 1,5") << r << "2026-03-07" << "USD" << "100" << "1,5" << Mode::general << true
                                  << "Enter a valid exchange rate";
    // The rate 1600 that comes with the currency is valid, so the check that stops the save is the
    // one for a cash account. The two kinds word this message differently.
    QTest::newRow("EUR without cash") << e << "2026-03-07" << "EUR" << "100" << "-" << Mode::general << true
                                      << "No cash account for this currency — create it in Cash";
    QTest::newRow("receipt EUR without cash") << r << "2026-03-07" << "EUR" << "100" << "-" << Mode::general << true
                                              << "No cash account for this currency — create one under Cash";
    QTest::newRow("no type") << e << "2026-03-07" << "IQD" << "1,500" << "-" << Mode::general << false
                             << "Select expense type";
    // An expense in supplier mode is content with either a supplier or a payee, so both have to be
    // missing here. A receipt needs the supplier itself, as "receipt no supplier" shows.
    QTest::newRow("no supplier, no payee") << e << "2026-03-07" << "IQD" << "100" << "-" << Mode::supplier << false
                                           << "Select supplier or enter payee name";
    QTest::newRow("no debt account") << e << "2026-03-07" << "IQD" << "100" << "-" << Mode::customer << false
                                     << "Select a debt account";
    QTest::newRow("receipt no type") << r << "2026-03-07" << "IQD" << "100" << "-" << Mode::general << false
                                     << "Select a receipt type";
    QTest::newRow("receipt no supplier") << r << "2026-03-07" << "IQD" << "100" << "-" << Mode::supplier << false
                                         << "Select a supplier";
    QTest::newRow("receipt no debt account") << r << "2026-03-07" << "IQD" << "100" << "-" << Mode::customer << false
                                             << "Select a debt account";
}

void TestAccVoucherFormState::checksInOrder()
{
    QFETCH(Kind, kind);
    QFETCH(QString, date);
    QFETCH(QString, currency);
    QFETCH(QString, amount);
    QFETCH(QString, rate);
    QFETCH(Mode, mode);
    QFETCH(bool, party);
    QFETCH(QString, message);

    const auto state = make(kind);
    const AccVoucherSetup &setup = state->setup();
    state->setText(Text::date, date);
    // EUR has a rate but no cash account, so it is not offered: a stored
    // voucher can still carry it.
    const AccJsonObject euro{{"code", "EUR"}, {"exchange_rate", 1600}};
    if (currency == u"EUR")
        state->setCurrency(&euro);
    else if (!currency.isEmpty())
        state->setCurrency(row(setup.currencies, "code", currency.toUtf8().constData()));
    // Amount and rate are typed after the currency, because choosing a currency overwrites the
    // rate text.
    state->setText(Text::amount, amount);
    if (rate != u"-")
        state->setText(Text::rate, rate);
    // The mode is set ahead of the party because setMode() drops the choices that do not belong to
    // the new mode. The three setters below can then be the same for every row.
    state->setMode(mode);
    if (party) {
        state->setType(&setup.types.first());
        state->setSupplier(&setup.suppliers.first());
        state->setDebtAccount(&setup.debtAccounts.first());
    }
    accRunTask(m_form->save());
    // Comparing the whole list proves that exactly one message was told: the first failing check
    // ends the save, and later ones stay silent.
    QCOMPARE(m_host.told(), QStringList{message});
    QVERIFY(writes().isEmpty());
    QVERIFY(m_saved.isEmpty());
    // A save refused by a check must leave the form ready for the next attempt.
    QVERIFY(!m_form->busy());
    // A date that reads is written back in the service's form.
    if (date == u"2026-3-7")
        QCOMPARE(state->text(Text::date), QStringLiteral("2026-03-07"));
}

void TestAccVoucherFormState::currencyGivesRateWordsAndEquivalent()
{
    const auto state = make(Kind::expense);
    const QList<AccJsonObject> &currencies = state->setup().currencies;
    state->setCurrency(row(currencies, "code", "USD"));
    // The rate comes from the currency's own entry and is written as a decimal, hence "1480.0" and
    // not "1480".
    QCOMPARE(state->text(Text::rate), QStringLiteral("1480.0"));
    QVERIFY(!state->isIqd());
    state->setText(Text::amount, QStringLiteral("100"));
    // 100 at the rate 1480 gives 148,000, shown with two decimals and the dinar code.
    QCOMPARE(state->equivalentText(), QStringLiteral("148,000.00 IQD"));
    // The expected text comes from the same function the form should use, so this checks that the
    // right currency and amount reach it. The next line rules out that both sides agree merely by
    // being empty.
    QCOMPARE(state->text(Text::amountWords), accAmountToWords(AccLocale::en, QStringLiteral("USD"), 100));
    QVERIFY(!state->text(Text::amountWords).isEmpty());
    // A typed rate only changes the equivalent; "1,480.5" reads as 1480.5.
    state->setText(Text::rate, QStringLiteral("1,480.5"));
    // 100 x 1480.5 = 148,050.
    QCOMPARE(state->equivalentText(), QStringLiteral("148,050.00 IQD"));
    // An unreadable or blank rate has no equivalent, never the amount at the
    // rate 1 (Save refuses it).
    state->setText(Text::rate, QStringLiteral("abc"));
    QCOMPARE(state->equivalentText(), QStringLiteral("\u2014"));
    state->setText(Text::rate, QString());
    QCOMPARE(state->equivalentText(), QStringLiteral("\u2014"));
    // "1,500" is fifteen hundred.
    state->setText(Text::amount, QStringLiteral("1,500"));
    QCOMPARE(state->amountValue(), 1500.0);

    state->setCurrency(row(currencies, "code", "IQD"));
    // The rate text was blank at this point; choosing IQD replaces it with the dinar's own rate
    // and rewrites the words for the amount already typed, 1500.
    QCOMPARE(state->text(Text::rate), QStringLiteral("1.0"));
    QVERIFY(state->isIqd());
    QCOMPARE(state->text(Text::amountWords), accAmountToWords(AccLocale::en, QStringLiteral("IQD"), 1500));
    QCOMPARE(state->equivalentText(), QStringLiteral("1,500.00 IQD"));
    state->setText(Text::amount, QString());
    // Clearing the amount clears its words too; they must not go on describing the old figure.
    QCOMPARE(state->text(Text::amountWords), QString());
}

// The exact body: keys in order, amounts and rates as decimals, ids as
// integers; a new voucher is POSTed, a stored one PATCHed at its id.
void TestAccVoucherFormState::bodies_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<qint64>("storedId"); // 0: a new voucher
    QTest::addColumn<QByteArray>("verb");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("body");

    // The payee is not typed by the test: it is the name of the second supplier, which the form
    // copies when the supplier is chosen. WORDS is replaced by the real amount in words in
    // bodies().
    QTest::newRow("expense supplier, new")
        << Kind::expense << Mode::supplier << qint64(0) << QByteArray("POST") << kExpenses
        << QByteArray(R"({"expense_date":"2026-03-07","amount":250.5,"currency_code":"USD","exchange_rate":1480.0,)"
                      R"("amount_in_words":"WORDS","notes":"Crates","supplier_id":2,"payee":"Erbil Fresh Produce"})");
    // The type and supplier are set in this row as well, yet only the debt account may appear: the
    // body carries the party of the current mode.
    QTest::newRow("expense customer, stored")
        << Kind::expense << Mode::customer << qint64(1) << QByteArray("PATCH") << kExpenses + "/1"
        << QByteArray(R"({"expense_date":"2026-03-07","amount":250.5,"currency_code":"USD","exchange_rate":1480.0,)"
                      R"("amount_in_words":"WORDS","notes":"Crates","debt_account_id":2})");
    QTest::newRow("expense general, new")
        << Kind::expense << Mode::general << qint64(0) << QByteArray("POST") << kExpenses
        << QByteArray(R"({"expense_date":"2026-03-07","amount":250.5,"currency_code":"USD","exchange_rate":1480.0,)"
                      R"("amount_in_words":"WORDS","notes":"Crates","expense_type_id":2})");
    // The same choices as in the first row, but a receipt sends no payee key.
    QTest::newRow("receipt supplier, new: no payee")
        << Kind::receipt << Mode::supplier << qint64(0) << QByteArray("POST") << kReceipts
        << QByteArray(R"({"receipt_date":"2026-03-07","amount":250.5,"currency_code":"USD","exchange_rate":1480.0,)"
                      R"("amount_in_words":"WORDS","notes":"Crates","supplier_id":2})");
    QTest::newRow("receipt general, stored")
        << Kind::receipt << Mode::general << qint64(1) << QByteArray("PATCH") << kReceipts + "/1"
        << QByteArray(R"({"receipt_date":"2026-03-07","amount":250.5,"currency_code":"USD","exchange_rate":1480.0,)"
                      R"("amount_in_words":"WORDS","notes":"Crates","receipt_type_id":2})");
}

void TestAccVoucherFormState::bodies()
{
    QFETCH(Kind, kind);
    QFETCH(Mode, mode);
    QFETCH(qint64, storedId);
    QFETCH(QByteArray, verb);
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, body);

    AccJson record;
    // A stored id takes the voucher of that kind from the demo data; with 0 the record stays null
    // and the form makes a new voucher.
    if (storedId)
        record = accDemoVoucher(m_bench->standin(), kind == Kind::expense, storedId);
    const auto state = make(kind, record);
    const AccVoucherSetup &setup = state->setup();
    // Typed without leading zeros, yet the body must hold "2026-03-07".
    state->setText(Text::date, QStringLiteral("2026-3-7"));
    state->setCurrency(row(setup.currencies, "code", "USD"));
    state->setText(Text::amount, QStringLiteral("250.5"));
    // The surrounding blanks and the line break must be gone in the body, which expects
    // "notes":"Crates".
    state->setText(Text::description, QStringLiteral("  Crates \n"));
    // All three party choices are made after the mode, in every row, so the body shows which of
    // them the mode lets through.
    state->setMode(mode);
    state->setType(row(setup.types, "id", "2"));
    state->setSupplier(&setup.suppliers.at(1));
    state->setDebtAccount(&setup.debtAccounts.at(1));
    accRunTask(m_form->save());

    QCOMPARE(m_host.told(), QStringList());
    const QList<AccRecordedRequest> sent = writes();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().verb, verb);
    QCOMPARE(sent.first().path, path);
    const QString words = accAmountToWords(AccLocale::en, QStringLiteral("USD"), 250.5);
    // The bodies are compared as text and not as parsed JSON, so the order of keys and the form of
    // numbers such as 1480.0 count too.
    QCOMPARE(QString::fromUtf8(sent.first().body), QString::fromUtf8(body).replace(QStringLiteral("WORDS"), words));
    // The dialog is handed the stored voucher as the service answered it.
    QCOMPARE(m_saved.size(), 1);
    // Checked ahead of the next two lines, which dereference the record; a failed QVERIFY leaves
    // the function.
    QVERIFY(m_saved.first().record);
    QCOMPARE(asDouble(*m_saved.first().record, "amount"), 250.5);
    QCOMPARE(asString(*m_saved.first().record, "status"), QStringLiteral("draft"));
}

// A stored voucher opens as it was stored, and saving it untouched sends its
// figures and currency again.
void TestAccVoucherFormState::storedVouchers_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<QString>("amountText");
    QTest::addColumn<QString>("rateText");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("told"); // "" when the save goes through
    QTest::addColumn<QByteArrayList>("bodyParts");

    // The debt account decides the mode although party_mode says "general". The lower-case code
    // comes out as "IQD", and the whole numbers 1500 and 1 are shown without decimals but sent as
    // 1500.0 and 1.0.
    QTest::newRow("type and debt account: customer")
        << Kind::expense
        << QByteArray(R"({"id":1,"expense_date":"2026-03-02","amount":1500,"currency_code":"iqd","exchange_rate":1,)"
                      R"("expense_type_id":1,"debt_account_id":3,"party_mode":"general"})")
        << Mode::customer << "1500" << "1" << "IQD" << ""
        << QByteArrayList{R"("amount":1500.0,"currency_code":"IQD","exchange_rate":1.0,)", R"("debt_account_id":3})"};
    // The amount arrives as text and must keep its three decimals. Supplier id 0 means no
    // supplier, so the payee alone puts the voucher in supplier mode, and it is sent trimmed. The
    // stored rate 1475.25 stays, although the currency list now gives 1480.
    QTest::newRow("expense 1234.567 unchanged")
        << Kind::expense
        << QByteArray(R"({"id":1,"expense_date":"2026-03-02T10:00:00","amount":"1234.567","currency_code":"USD",)"
                      R"("exchange_rate":1475.25,"supplier_id":0,"payee":" Abu Ali "})")
        << Mode::supplier << "1234.567" << "1475.25" << "USD" << ""
        << QByteArrayList{R"("amount":1234.567,"currency_code":"USD","exchange_rate":1475.25,)",
                          R"(,"payee":"Abu Ali"})"};
    // The stored mode is read without regard to case or surrounding blanks. Here it names the
    // supplier and wins over the debt account, unlike the first row. Without a stored rate the
    // form shows "1".
    QTest::newRow("receipt SUPPLIER and debt account: supplier, 2500.75 unchanged")
        << Kind::receipt
        << QByteArray(R"({"id":1,"receipt_date":"2026-03-03","amount":2500.75,"currency_code":"IQD",)"
                      R"("party_mode":" SUPPLIER ","supplier_id":3,"debt_account_id":2})")
        << Mode::supplier << "2500.75" << "1" << "IQD" << ""
        << QByteArrayList{R"("amount":2500.75,)", R"(,"supplier_id":3})"};
    // A type id of 0 is no type, so an untouched save stops at the type check.
    QTest::newRow("receipt general, type 0: no type")
        << Kind::receipt
        << QByteArray(R"({"id":1,"receipt_date":"2026-03-03","amount":10,"currency_code":"IQD","receipt_type_id":0})")
        << Mode::general << "10" << "1" << "IQD" << "Select a receipt type" << QByteArrayList();
    // The pound is not among the offered currencies, yet code and rate must survive the opening;
    // the save then stops for want of a cash account.
    QTest::newRow("unlisted currency keeps its code")
        << Kind::expense
        << QByteArray(R"({"id":1,"expense_date":"2026-03-02","amount":20,"currency_code":"GBP","exchange_rate":1850,)"
                      R"("expense_type_id":1})")
        << Mode::general << "20" << "1850" << "GBP" << "No cash account for this currency — create it in Cash"
        << QByteArrayList();
}

void TestAccVoucherFormState::storedVouchers()
{
    QFETCH(Kind, kind);
    QFETCH(QByteArray, record);
    QFETCH(Mode, mode);
    QFETCH(QString, amountText);
    QFETCH(QString, rateText);
    QFETCH(QString, code);
    QFETCH(QString, told);
    QFETCH(QByteArrayList, bodyParts);

    const auto state = make(kind, AccJson::parse(record.toStdString()));
    QCOMPARE(state->mode(), mode);
    // The records above all have the id 1; -1 makes a missing id fail the comparison.
    QCOMPARE(state->recordId().value_or(-1), qint64(1));
    QCOMPARE(state->titleKey(), state->labelKey("edit"));
    QCOMPARE(state->text(Text::amount), amountText);
    QCOMPARE(state->text(Text::rate), rateText);
    QCOMPARE(state->currencyCode(), code);
    if (mode == Mode::customer)
        QCOMPARE(state->partyAccountCode(), QStringLiteral("3"));
    accRunTask(m_form->save());
    // Rows with a message end here: the save was refused and there is no body to look into.
    if (!told.isEmpty()) {
        QCOMPARE(m_host.told(), QStringList{told});
        QVERIFY(writes().isEmpty());
        return;
    }
    QCOMPARE(m_host.told(), QStringList());
    QCOMPARE(writes().size(), 1);
    // Only fragments are compared; the closing brace in some of them proves that no further key
    // follows. The body is printed when a fragment is not found.
    for (const QByteArray &part : bodyParts)
        QVERIFY2(writes().first().body.contains(part), writes().first().body.constData());
}

void TestAccVoucherFormState::modeChanges_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<bool>("keepsType");
    QTest::addColumn<bool>("keepsSupplier");
    QTest::addColumn<bool>("keepsDebtAccount");

    // Six rows, three modes for each kind; a mode keeps the one choice that belongs to it and
    // drops the other two.
    for (const Kind kind : {Kind::expense, Kind::receipt}) {
        const char *name = kind == Kind::expense ? "expense" : "receipt";
        QTest::addRow("%s supplier", name) << kind << Mode::supplier << false << true << false;
        QTest::addRow("%s general", name) << kind << Mode::general << true << false << false;
        QTest::addRow("%s customer", name) << kind << Mode::customer << false << false << true;
    }
}

void TestAccVoucherFormState::modeChanges()
{
    QFETCH(Kind, kind);
    QFETCH(Mode, mode);
    QFETCH(bool, keepsType);
    QFETCH(bool, keepsSupplier);
    QFETCH(bool, keepsDebtAccount);

    const auto state = make(kind);
    const AccVoucherSetup &setup = state->setup();
    // All three can be set while the form is still in its starting mode, general, so the setMode()
    // below has something to drop.
    state->setType(&setup.types.first());
    state->setSupplier(&setup.suppliers.first());
    state->setDebtAccount(&setup.debtAccounts.first());
    // The mode already chosen clears as well.
    state->setMode(mode);
    // Setting the mode a second time must not lose the choice that the first call kept.
    state->setMode(mode);
    QCOMPARE(bool(state->type()), keepsType);
    QCOMPARE(bool(state->supplier()), keepsSupplier);
    QCOMPARE(bool(state->debtAccount()), keepsDebtAccount);
    // The payee was filled in by the expense's supplier and has to go when the supplier goes.
    if (kind == Kind::expense)
        QCOMPARE(state->text(Text::payee).isEmpty(), !keepsSupplier);
    // Supplier, away and back: the supplier is gone.
    state->setMode(Mode::general);
    state->setMode(Mode::supplier);
    QVERIFY(!state->supplier());
}

// A supplier chosen and dropped again (typed over) takes its payee along.
void TestAccVoucherFormState::droppedSupplierDropsThePayee()
{
    const auto state = make(Kind::expense);
    const AccVoucherSetup &setup = state->setup();
    // Currency and amount are filled in so that the save at the end gets as far as the party
    // check.
    state->setCurrency(row(setup.currencies, "code", "IQD"));
    state->setText(Text::amount, QStringLiteral("100"));
    state->setMode(Mode::supplier);
    state->setSupplier(&setup.suppliers.at(1));
    QCOMPARE(state->text(Text::payee), QStringLiteral("Erbil Fresh Produce"));
    QCOMPARE(state->partyAccountCode(), QStringLiteral("2"));
    state->setSupplier(nullptr);
    QCOMPARE(state->text(Text::payee), QString());
    // Had the payee stayed behind, this save would have gone through, because a payee alone is
    // enough for an expense.
    accRunTask(m_form->save());
    QCOMPARE(m_host.told(), QStringList{QStringLiteral("Select supplier or enter payee name")});
}

// A second Save while one runs sends nothing; a refusal keeps the form; an
// answer without the voucher is told, and still ends as stored, without a
// record.
void TestAccVoucherFormState::saveEnds()
{
    AccStandin &standin = m_bench->standin();
    const auto state = make(Kind::expense);
    const AccVoucherSetup &setup = state->setup();
    state->setCurrency(row(setup.currencies, "code", "IQD"));
    state->setText(Text::amount, QStringLiteral("75000"));
    state->setType(&setup.types.first());

    // The refusal is held back until releaseHeld(), which keeps the first save running for as long
    // as the test needs it.
    standin.script("POST", kExpenses, AccStandinReply::message(422, QStringLiteral("Closed period")).heldBack());
    // A QCoro task starts running when it is called, so the form is busy at once. The task is kept
    // to be finished further down.
    QCoro::Task<> first = m_form->save();
    QVERIFY(m_form->busy());
    // This returns while the first answer is still held, so the second save does not wait for the
    // first one.
    accRunTask(m_form->save());
    // The request has to reach the service before there is anything to release.
    QVERIFY(accWaitUntil([&standin] { return standin.heldCount() == 1; }));
    QCOMPARE(standin.releaseHeld(), 1);
    accRunTask(std::move(first));
    // One write after two saves: the second sent nothing.
    QCOMPARE(writes().size(), 1);
    QCOMPARE(m_host.told(), QStringList{QStringLiteral("Closed period")});
    QVERIFY(!m_form->busy());
    QVERIFY(m_saved.isEmpty());
    QCOMPARE(state->text(Text::amount), QStringLiteral("75000"));
    QVERIFY(state->type());

    m_host.clear();
    // The service reports success with 201 but sends no voucher in its answer.
    standin.scriptJson("POST", kExpenses, {{"message", "ok"}}, 201);
    accRunTask(m_form->save());
    QCOMPARE(m_host.told(), QStringList{accT(QStringLiteral("expenses.savedUnread"))});
    // The dialog is accepted although the record is empty, so whoever opened it still learns that
    // something was stored.
    QCOMPARE(m_saved.size(), 1);
    QVERIFY(!m_saved.first().record);
    QVERIFY(!m_form->busy());
}

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// below it.
QTEST_MAIN(TestAccVoucherFormState)
#include "tst_acc_voucher_form_state.moc"
