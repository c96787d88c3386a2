#include "screens/modules/purchases/acc_purchase_form_state.h"

#include "core/acc_api_client.h"
#include "core/acc_json_coercion.h"
#include "domain/mappers/acc_dto_mappers.h"
#include "l10n/acc_locale_controller.h"
#include "services/acc_api.h"
#include "domain/repositories/acc_purchases_repository.h"
#include "support/acc_service_bench.h"
#include "utils/acc_clock.h"
#include "utils/acc_dates.h"

#include <QtTest>

#include <algorithm>

#include <memory>
#include <optional>

using Text = AccPurchaseFormState::Text;

namespace {

// The demo service, signed in, with the repositories over it.
struct Bench
{
    // Declaration order is initialisation order: the reference, the pointer and the repositories
    // below are all taken from this service, so it has to come first, and it is destroyed last.
    AccServiceBench service{AccServiceBenchOptions{.demo = true}};
    AccStandin &standin = service.standin();
    AccApi *api = &service.api();
    std::optional<AccRepositories> repositories = AccRepositories::load(service.api());

    // Builds a form without loading it, which is enough for tests of typed values and totals.
    // Tests declare the bench before the form, so the form is destroyed while the service and
    // repositories still exist.
    std::unique_ptr<AccPurchaseFormState> form(AccPurchaseFormState::Options options = {})
    {
        return std::make_unique<AccPurchaseFormState>(*repositories, std::move(options));
    }

    // A form over `record` (none: a new invoice) with its set-up loaded.
    std::unique_ptr<AccPurchaseFormState> loaded(const AccJson &record = AccJson(), bool returnView = false)
    {
        AccPurchaseFormState::Options options;
        options.initialRecord = record;
        options.returnView = returnView;
        auto state = form(std::move(options));
        // Runs the load to its end before returning. The outcome is not checked here, because
        // setupRefusals also uses this helper for loads that end in an error; tests that need a
        // good load check loadError themselves.
        accRunTask(state->loadSetup());
        return state;
    }
};

// Turns a row's text into a JSON value. Callers hold the result in a named local before taking
// asMap of it, so the parsed object lives through the calls that use the pointer.
AccJson json(const char *text)
{
    return AccJson::parse(text);
}

// The offered record whose "code" is `code`.
const AccJsonObject *byCode(const QList<AccJsonObject> &records, const QString &code)
{
    // The loop variable must be a reference: the address returned is that of the list's own
    // element, and it holds only as long as that list is left unchanged.
    for (const AccJsonObject &record : records) {
        if (asString(record, "code") == code)
            return &record;
    }
    // Null is also what setCurrency takes for "no currency", so a misspelt code shows up as a
    // failed comparison in the caller.
    return nullptr;
}

// Twelve significant digits without trailing zeros: 20.0 gives "20" and 2.5 gives "2.5", while the
// last-digit noise of a cost multiplied by a rate is rounded away.
QString number(double value)
{
    return QString::number(value, 'g', 12);
}

// "item sku «name» qty × cost [unit]" for each line, joined by " | ".
QString describe(const QList<AccPurchaseLineDraft> &lines)
{
    // An empty list gives an empty string, which is what the rows of storedRecords without lines
    // expect.
    QStringList parts;
    for (const AccPurchaseLineDraft &line : lines) {
        // The numeric id fills %1 in its own call; the five strings then go in together, so a
        // percent sign inside a name or unit is not taken for a later placeholder.
        parts << QStringLiteral("%1 %2 «%3» %4 × %5 [%6]")
                     .arg(line.itemId())
                     .arg(line.sku(), line.name(), number(line.qty()), number(line.unitCostIqd()), line.unitLabel());
    }
    return parts.join(QStringLiteral(" | "));
}

// A line of one fixed item, where only quantity and cost vary. The cost is in IQD whatever
// currency the form has chosen.
AccPurchaseLineDraft line(double qty, double unitCostIqd)
{
    return AccPurchaseLineDraft(1, QStringLiteral("RICE-01"), QStringLiteral("Rice"), qty, unitCostIqd,
                                QStringLiteral("KG"));
}

} // namespace

// QtTest runs each private slot as a test and feeds it from the slot of the same name ending in
// _data, if there is one. The init and cleanup slots run around each row, not just around each
// function, so one row's locale cannot reach the next.
class TstAccPurchaseFormState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void newInvoiceStartsFromTheClock();
    void titleIsToldOnceAfterTheFirstFrame();
    void setupAsksTogetherAndOffersCurrenciesWithCash();
    void setupReadsGoOutTogether();
    void setupRefusals_data();
    void setupRefusals();
    void failedReloadKeepsTheListsAndRetryStartsAfresh();
    void stateGoneStopsTheLoad();
    void ratesFollowTheRule_data();
    void ratesFollowTheRule();
    void totals_data();
    void totals();
    void currencyChangeKeepsTheDiscount();
    void percentSetsTheDiscount_data();
    void percentSetsTheDiscount();
    void storedPurchaseFillsTheForm();
    void storedRecords_data();
    void storedRecords();
    void embeddedNotes_data();
    void embeddedNotes();
    void unitLabels_data();
    void unitLabels();
    void addingEditingAndRemovingLines();
};

void TstAccPurchaseFormState::init()
{
    // Some tests switch this shared locale to Arabic, Persian or Turkish and do not put it back,
    // so English is set again here before the error texts and unit names are compared.
    AccLocaleController::instance()->setLocale(AccLocale::en);
    // A fixed moment makes the generated numbers and default dates predictable. Its parts differ
    // enough that a swapped month, day or time would show in the text.
    AccClock::set([] { return QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59)); });
}

void TstAccPurchaseFormState::cleanup()
{
    // Hands over an empty function so that the fixed time set in init does not stay installed
    // after the test.
    AccClock::set({});
}

void TstAccPurchaseFormState::newInvoiceStartsFromTheClock()
{
    Bench bench;
    const auto state = bench.form();
    // The number is built from the clock as year, month with day, and time: 2025, 1231 and 235959.
    QCOMPARE(state->documentNo(), QStringLiteral("PUR-2025-1231-235959"));
    QCOMPARE(state->invoiceDateText(), QStringLiteral("2025-12-31"));
    QCOMPARE(state->dueDateText(), QStringLiteral("2025-12-31"));
    // The untouched form holds "1"; choosing a currency writes the rate with a decimal, such as
    // "1.0", as currencyChangeKeepsTheDiscount shows.
    QCOMPARE(state->rateText(), QStringLiteral("1"));
    QCOMPARE(state->discountPercentText(), QStringLiteral("0"));
    QCOMPARE(state->discountValueText(), QStringLiteral("0"));
    QCOMPARE(state->invoiceId(), std::nullopt);
    // The state counts as loading from its construction on, so a screen drawn before loadSetup
    // runs does not look like a finished, empty form.
    QVERIFY(state->loading());
    QCOMPARE(bench.standin.count(), 0); // nothing is asked before loadSetup
}

void TstAccPurchaseFormState::titleIsToldOnceAfterTheFirstFrame()
{
    Bench bench;
    QStringList told;
    AccPurchaseFormState::Options options;
    // The lambda writes to the local list by reference, so the list is declared before the state
    // that holds the callback.
    options.onDocumentTitle = [&told](const QString &title) { told << title; };
    const auto state = bench.form(std::move(options));
    // Construction alone must not call the host; the title waits for afterFirstFrame, and the
    // second call below has to add nothing.
    QVERIFY(told.isEmpty());
    state->afterFirstFrame();
    state->afterFirstFrame();
    QCOMPARE(told, QStringList{QStringLiteral("PUR-2025-1231-235959")});

    // A host without the callback (the operations history) is told nothing.
    bench.form()->afterFirstFrame();
}

void TstAccPurchaseFormState::setupAsksTogetherAndOffersCurrenciesWithCash()
{
    Bench bench;
    int redraws = 0;
    const auto state = bench.form();
    // Counting starts before the load so that the change announcing the start of loading is
    // included.
    connect(state.get(), &AccPurchaseFormState::changed, state.get(), [&redraws] { ++redraws; });
    accRunTask(state->loadSetup());

    // The five reads go out together (their order is not theirs to keep).
    QList<QByteArray> targets;
    for (const AccRecordedRequest &request : bench.standin.requests())
        targets << request.verb + ' ' + request.target;
    std::sort(targets.begin(), targets.end());
    // Targets are compared with their query strings: the form asks for one page of 200 items and
    // for suppliers with their balances. The list is written in sorted order to match the sort
    // above.
    QCOMPARE(targets, (QList<QByteArray>{"GET /api/v1/accounting/cash/accounts",
                                         "GET /api/v1/accounting/exchange-rates",
                                         "GET /api/v1/accounting/items?page=1&per_page=200",
                                         "GET /api/v1/accounting/suppliers?with_balance=1",
                                         "GET /api/v1/accounting/warehouses"}));
    QVERIFY(!state->loading());
    QCOMPARE(state->loadError(), std::nullopt);
    QCOMPARE(redraws, 2); // loading on, then the result
    QCOMPARE(state->warehouses().size(), 3);
    QCOMPARE(state->suppliers().size(), 5);
    QCOMPARE(state->items().size(), 11); // the inactive item is not offered
    // The euro has a rate but no cash account.
    QStringList codes;
    for (const AccJsonObject &currency : state->currencies())
        codes << asString(currency, "code").value_or(QString());
    // A currency is offered only when the rates and the cash accounts both know it, so of the
    // demo's currencies two remain.
    QCOMPARE(codes, (QStringList{QStringLiteral("IQD"), QStringLiteral("USD")}));
    // For a new invoice the load fills the lists but chooses nothing; the user has to pick.
    QVERIFY(!state->warehouse() && !state->supplier() && !state->currency());
    QVERIFY(!state->linkedCashAccount());
    // Without a currency even a non-zero amount is shown as a dash, since there is no code or rate
    // to show it with.
    QCOMPARE(state->footerAmount(1000), QStringLiteral("—"));

    state->setCurrency(byCode(state->currencies(), QStringLiteral("USD")));
    // The cash account is not chosen separately: it follows from the currency set above.
    QVERIFY(state->linkedCashAccount());
    QCOMPARE(asString(*state->linkedCashAccount(), "code"), QStringLiteral("CASH-USD"));
}

// The five set-up reads are in flight at once: none waits for another.
void TstAccPurchaseFormState::setupReadsGoOutTogether()
{
    Bench bench;
    // Scripts are matched on the path alone, so the items and suppliers entries apply although the
    // real requests carry a query.
    const QList<QPair<QByteArray, QByteArray>> reads{
        {"/api/v1/accounting/warehouses", R"({"warehouses": []})"},
        {"/api/v1/accounting/suppliers", R"({"suppliers": []})"},
        {"/api/v1/accounting/items", R"({"items": [], "meta": {"total": 0}})"},
        {"/api/v1/accounting/exchange-rates", R"({"currencies": []})"},
        {"/api/v1/accounting/cash/accounts", R"({"accounts": []})"},
    };
    for (const auto &[path, body] : reads) {
        AccStandinReply held;
        held.body = body;
        bench.standin.script("GET", path, held.heldBack());
    }
    const auto state = bench.form();
    // The task is kept in a local instead of being run to its end, because the load has to stand
    // still while the replies are held.
    QCoro::Task<> load = state->loadSetup();
    // With no reply released, five held requests can only mean that none waited for another. A
    // load that asked in turn would stay at one and this wait would fail.
    QVERIFY(accWaitUntil([&] { return bench.standin.heldCount() == 5; }));
    QCOMPARE(bench.standin.count(), 5);
    QVERIFY(state->loading());
    QCOMPARE(bench.standin.releaseHeld(), 5);
    accRunTask(std::move(load));
    QVERIFY(!state->loading());
    // The answers lack currencies too, yet the message speaks of warehouses and items, so that
    // check comes before the one for cash accounts.
    QCOMPARE(state->loadError(), std::optional<QString>(QStringLiteral("Add a warehouse and items first")));
}

// Each row replaces one answer of the demo service and leaves the other four as they are, so the
// outcome comes from that answer alone.
void TstAccPurchaseFormState::setupRefusals_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("error"); // empty: it loads

    QTest::newRow("no active item") << QByteArray("/api/v1/accounting/items") << 200
                                    << QByteArray(R"({"items": [], "meta": {"total": 0}})")
                                    << QStringLiteral("Add a warehouse and items first");
    QTest::newRow("no warehouse") << QByteArray("/api/v1/accounting/warehouses") << 200
                                  << QByteArray(R"({"warehouses": []})")
                                  << QStringLiteral("Add a warehouse and items first");
    // Neither account can be paired with a listed currency: one names GBP and the other has no
    // currency_code. The second also checks that a missing code is passed over instead of breaking
    // the load.
    QTest::newRow("no currency with a cash account")
        << QByteArray("/api/v1/accounting/cash/accounts") << 200
        << QByteArray(R"({"accounts": [{"id": 9, "code": "C-GBP", "currency_code": "GBP"}, {"id": 8, "code": "C-X"}]})")
        << QStringLiteral("Add a cash account per currency in Cash");
    // An empty supplier list is accepted, unlike empty warehouses or items.
    QTest::newRow("no supplier still loads") << QByteArray("/api/v1/accounting/suppliers") << 200
                                             << QByteArray(R"({"suppliers": []})") << QString();
    // The service's own message is shown as it came, behind the status in brackets, even though
    // the form runs in English.
    QTest::newRow("refused with a message") << QByteArray("/api/v1/accounting/exchange-rates") << 503
                                            << QByteArray(R"({"message": "الخدمة متوقفة للصيانة"})")
                                            << QStringLiteral("[503] الخدمة متوقفة للصيانة");
}

void TstAccPurchaseFormState::setupRefusals()
{
    QFETCH(QByteArray, path);
    QFETCH(int, status);
    QFETCH(QByteArray, answer);
    QFETCH(QString, error);
    Bench bench;
    bench.standin.script("GET", path, status, answer);
    // The record names a warehouse and currency of the demo, so whether they end up chosen tells
    // whether the record was applied.
    const auto state = bench.loaded(json(R"({"id": 1, "warehouse": {"id": 1}, "currency_code": "USD"})"));
    QVERIFY(!state->loading());
    QCOMPARE(state->loadError().value_or(QString()), error);
    // The stored purchase is applied only to a loaded set-up.
    QCOMPARE(state->warehouse() != nullptr, error.isEmpty());
    // Holds also for rows whose rates and accounts were answered well: a refused first load fills
    // no list in part.
    QCOMPARE(state->currencies().isEmpty(), !error.isEmpty());
}

void TstAccPurchaseFormState::failedReloadKeepsTheListsAndRetryStartsAfresh()
{
    Bench bench;
    const auto state = bench.loaded();
    // The choices point into the state's own lists, as a screen's selection would; the good reload
    // at the end has to clear them.
    state->setWarehouse(&state->warehouses().first());
    state->setSupplier(&state->suppliers().first());

    bench.standin.script("GET", "/api/v1/accounting/cash/accounts", 500, R"({"message": "Server error"})");
    accRunTask(state->loadSetup());
    QCOMPARE(state->loadError(), std::optional<QString>(QStringLiteral("[500] Server error")));
    // The warehouses were answered well this time and only the accounts failed; the lists of the
    // first load remain usable in either case.
    QCOMPARE(state->warehouses().size(), 3);
    QCOMPARE(state->currencies().size(), 2);

    // A failure that is not an answer of the service shows its text too.
    bench.standin.clearScripts();
    // Status 200 with a number where a name belongs: the request succeeds and the failure comes
    // from reading the answer.
    bench.standin.script("GET", "/api/v1/accounting/warehouses", 200, R"({"warehouses": [{"id": 1, "name": 5}]})");
    accRunTask(state->loadSetup());
    // Only the presence of a text is checked, since its wording belongs to the reader that failed.
    QVERIFY(!state->loadError().value_or(QString()).isEmpty());
    QCOMPARE(state->warehouses().size(), 3);

    bench.standin.clearScripts();
    accRunTask(state->loadSetup());
    QCOMPARE(state->loadError(), std::nullopt);
    QVERIFY(!state->warehouse() && !state->supplier()); // the choices start afresh
}

void TstAccPurchaseFormState::stateGoneStopsTheLoad()
{
    Bench bench;
    // Only this reply is held, so the load is certain to be unfinished when the state is
    // destroyed.
    bench.standin.script("GET", "/api/v1/accounting/suppliers",
                         AccStandinReply::json(200, json(R"({"suppliers": []})")).heldBack());
    auto state = bench.form();
    // The test owns the task, so it can still watch the load after the state is gone.
    QCoro::Task<> load = state->loadSetup();
    QVERIFY(accWaitUntil([&] { return bench.standin.heldCount() == 1; }));
    // The five reads have all arrived (on a busy machine the last ones come
    // after the held one).
    QVERIFY(accWaitUntil([&] { return bench.standin.count() == 5; }));
    // Destroys the state in the middle of its load. Both waits above must have passed, or a
    // request still on its way would make the final count uncertain.
    state.reset();
    // The reads in flight end with the state; nothing reaches it.
    QVERIFY(accWaitUntil([&] { return load.isReady(); }));
    // The held reply is not released in this test, so its connection can only close because the
    // client side dropped the request.
    QVERIFY(accWaitUntil([&] { return bench.standin.heldOpen() == 0; }));
    QCOMPARE(bench.standin.count(), 5); // no request after the state went away
}

// The rule tested: IQD counts as 1; otherwise a typed rate is used if it reads as a positive
// number, then the record's exchange_rate, then its rate, and at last 1. With no currency the
// typed text is used.
void TstAccPurchaseFormState::ratesFollowTheRule_data()
{
    QTest::addColumn<QByteArray>("currency"); // "null": none chosen
    QTest::addColumn<QString>("rateText");
    QTest::addColumn<double>("rate");

    QTest::newRow("no currency: the typed rate") << QByteArray("null") << QStringLiteral("1460") << 1460.0;
    QTest::newRow("no currency: the start text") << QByteArray("null") << QStringLiteral("1") << 1.0;
    // The lower-case code still counts as IQD, and neither the record's rate nor the typed text
    // can move it from 1.
    QTest::newRow("IQD whatever the text") << QByteArray(R"({"code": "iqd", "rate": 1480})")
                                           << QStringLiteral("1480") << 1.0;
    // The two rates differ so that a fallback to 1480 proves exchange_rate is preferred to rate.
    const QByteArray usd = R"({"code": "USD", "exchange_rate": 1480, "rate": 1300})";
    QTest::newRow("USD typed") << usd << QStringLiteral(" 1500 ") << 1500.0;
    QTest::newRow("USD typed with grouping") << usd << QStringLiteral("1,500") << 1500.0;
    QTest::newRow("USD 0: the record") << usd << QStringLiteral("0") << 1480.0;
    QTest::newRow("USD negative: the record") << usd << QStringLiteral("-5") << 1480.0;
    QTest::newRow("USD letters: the record") << usd << QStringLiteral("abc") << 1480.0;
    QTest::newRow("USD blank: the record") << usd << QString() << 1480.0;
    // A comma is accepted only as thousands grouping. In "1,500" it is dropped and gives 1500,
    // while "1,5" is no valid group, so the text is unreadable and 1480 applies.
    QTest::newRow("USD decimal comma: the record") << usd << QStringLiteral("1,5") << 1480.0;
    // A null exchange_rate counts as absent, and the rate that replaces it may be stored as text.
    QTest::newRow("record rate when exchange_rate is null")
        << QByteArray(R"({"code": "USD", "exchange_rate": null, "rate": "1460"})") << QStringLiteral("0") << 1460.0;
    // A rate of 0 in the record is no more usable than a typed 0, so the last fallback applies.
    QTest::newRow("no record rate: 1") << QByteArray(R"({"code": "USD", "rate": 0})") << QStringLiteral("abc")
                                       << 1.0;
}

void TstAccPurchaseFormState::ratesFollowTheRule()
{
    QFETCH(QByteArray, currency);
    QFETCH(QString, rateText);
    QFETCH(double, rate);
    Bench bench;
    const auto state = bench.form();
    const AccJson record = json(currency.constData());
    state->setCurrency(asMap(record));
    // Must follow setCurrency, which writes the currency's own rate into this text and would
    // replace the typed one.
    state->setText(Text::rate, rateText);
    QCOMPARE(state->exchangeRate(), rate);
}

// The discount column is typed in the chosen currency; subtotal, grandTotal and discountToSave are
// in IQD; the text columns are amounts turned into the chosen currency for display.
void TstAccPurchaseFormState::totals_data()
{
    QTest::addColumn<QByteArray>("currency");
    QTest::addColumn<double>("qty");
    QTest::addColumn<double>("unitCostIqd");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QString>("unitPrice"); // as the lines show it
    QTest::addColumn<QString>("lineTotal");
    QTest::addColumn<double>("subtotal");
    QTest::addColumn<double>("grandTotal");
    QTest::addColumn<double>("discountToSave");
    QTest::addColumn<QString>("footerGrandTotal");
    QTest::addColumn<bool>("discountInvalid");

    const QByteArray iqd = R"({"code": "IQD"})";
    const QByteArray usd = R"({"code": "USD", "exchange_rate": 1480})";
    // 1000 / 1480 is 0.676, shown as 0.68, and 3000 / 1480 is 2.027, shown as 2.03. Multiplying
    // the rounded price would give 2.04, so the line total has to come from the IQD amount.
    QTest::newRow("3 × 1000 IQD at 1480") << usd << 3.0 << 1000.0 << QStringLiteral("0") << QStringLiteral("0.68")
                                          << QStringLiteral("2.03") << 3000.0 << 3000.0 << 0.0
                                          << QStringLiteral("2.03 USD") << false;
    // 5 dollars at 1480 are 7400 IQD, taken from 14800 to leave 7400, which the footer shows as 5
    // dollars again.
    QTest::newRow("dollar discount in IQD") << usd << 1.0 << 14800.0 << QStringLiteral("5") << QStringLiteral("10")
                                            << QStringLiteral("10") << 14800.0 << 7400.0 << 7400.0
                                            << QStringLiteral("5 USD") << false;
    // Marked: save and post refuse it.
    QTest::newRow("discount above the subtotal is marked") << iqd << 2.0 << 1000.0 << QStringLiteral("5000")
                                                           << QStringLiteral("1,000") << QStringLiteral("2,000")
                                                           << 2000.0 << 0.0 << 2000.0 << QStringLiteral("0 IQD")
                                                           << true;
    // The limit is inclusive: a discount of exactly 2000 on 2000 brings the total to 0 without
    // being marked.
    QTest::newRow("discount equal to the subtotal") << iqd << 2.0 << 1000.0 << QStringLiteral("2,000")
                                                    << QStringLiteral("1,000") << QStringLiteral("2,000") << 2000.0
                                                    << 0.0 << 2000.0 << QStringLiteral("0 IQD") << false;
    // The displayed total follows the typed sign, 2000 + 500 = 2500, while the amount to save is
    // held at 0. The mark is what tells the user.
    QTest::newRow("negative discount is marked") << iqd << 2.0 << 1000.0 << QStringLiteral("-500")
                                                 << QStringLiteral("1,000") << QStringLiteral("2,000") << 2000.0
                                                 << 2500.0 << 0.0 << QStringLiteral("2,500 IQD") << true;
    // Reading only up to the comma would take off 1 and leave 1999; the grouped text has to count
    // as 1500.
    QTest::newRow("grouped discount counts in full")
        << iqd << 2.0 << 1000.0 << QStringLiteral("1,500") << QStringLiteral("1,000") << QStringLiteral("2,000")
        << 2000.0 << 500.0 << 1500.0 << QStringLiteral("500 IQD") << false;
    QTest::newRow("blank discount is none") << iqd << 2.0 << 1000.0 << QStringLiteral(" ") << QStringLiteral("1,000")
                                            << QStringLiteral("2,000") << 2000.0 << 2000.0 << 0.0
                                            << QStringLiteral("2,000 IQD") << false;
    // For the totals this text counts as 0, just as a blank does; the mark alone separates a
    // mistyped discount from none.
    QTest::newRow("unreadable discount is marked") << iqd << 2.0 << 1000.0 << QStringLiteral("1,5")
                                                   << QStringLiteral("1,000") << QStringLiteral("2,000") << 2000.0
                                                   << 2000.0 << 0.0 << QStringLiteral("2,000 IQD") << true;
    // The lines fall back to plain IQD amounts, while the footer, which needs a currency code,
    // shows a dash.
    QTest::newRow("no currency: no footer amounts")
        << QByteArray("null") << 2.0 << 1000.0 << QStringLiteral("0") << QStringLiteral("1,000")
        << QStringLiteral("2,000") << 2000.0 << 2000.0 << 0.0 << QStringLiteral("—") << false;
}

void TstAccPurchaseFormState::totals()
{
    QFETCH(QByteArray, currency);
    QFETCH(double, qty);
    QFETCH(double, unitCostIqd);
    QFETCH(QString, discount);
    QFETCH(QString, unitPrice);
    QFETCH(QString, lineTotal);
    QFETCH(double, subtotal);
    QFETCH(double, grandTotal);
    QFETCH(double, discountToSave);
    QFETCH(QString, footerGrandTotal);
    QFETCH(bool, discountInvalid);
    Bench bench;
    const auto state = bench.form();
    const AccJson record = json(currency.constData());
    // The record goes straight to the form without a load: the arithmetic uses the chosen
    // currency, not the offered list.
    state->setCurrency(asMap(record));
    state->applyAddedLine(line(qty, unitCostIqd));
    // Typed after the currency is chosen, because a change of currency would convert the amount
    // already in the field.
    state->setText(Text::discountValue, discount);

    QCOMPARE(state->displayAmount(unitCostIqd), unitPrice);
    QCOMPARE(state->displayAmount(state->lines().first().totalIqd()), lineTotal);
    // QCOMPARE on doubles allows a tiny relative difference, so results of divisions and products
    // need not match to the last bit. An expected 0 has to be met exactly.
    QCOMPARE(state->subtotal(), subtotal);
    QCOMPARE(state->grandTotal(), grandTotal);
    QCOMPARE(state->discountToSave(), discountToSave);
    QCOMPARE(state->footerAmount(state->grandTotal()), footerGrandTotal);
    QCOMPARE(state->discountValueInvalid(), discountInvalid);
}

void TstAccPurchaseFormState::currencyChangeKeepsTheDiscount()
{
    Bench bench;
    const auto state = bench.loaded();
    QList<Text> written;
    connect(state.get(), &AccPurchaseFormState::textChanged, state.get(), [&written](Text which) { written << which; });
    const AccJsonObject *iqd = byCode(state->currencies(), QStringLiteral("IQD"));
    const AccJsonObject *usd = byCode(state->currencies(), QStringLiteral("USD"));
    state->setCurrency(iqd);
    state->applyAddedLine(line(2, 14800));
    state->setText(Text::discountValue, QStringLiteral("14800"));
    // Drops the notices of the preparation, so the list holds only what the next change of
    // currency writes.
    written.clear();

    // The discount keeps its worth, not its digits: 14800 IQD at a rate of 1 become 14800 / 1480 =
    // 10 dollars.
    state->setCurrency(usd);
    QCOMPARE(state->rateText(), QStringLiteral("1480.0"));
    QCOMPARE(state->discountValueText(), QStringLiteral("10"));
    QCOMPARE(written, (QList<Text>{Text::rate, Text::discountValue})); // the fields are told
    QCOMPARE(state->subtotal(), 29600.0); // lines keep their IQD costs
    QCOMPARE(state->displayAmount(state->subtotal()), QStringLiteral("20"));

    // The way back multiplies again: 10 dollars at 1480 are 14800 IQD, so a round trip loses
    // nothing here.
    state->setCurrency(iqd);
    QCOMPARE(state->rateText(), QStringLiteral("1.0"));
    QCOMPARE(state->discountValueText(), QStringLiteral("14800"));

    // With no currency the rate returns to the start text. Since IQD also counted as 1, the
    // discount stays the same.
    state->setCurrency(nullptr);
    QCOMPARE(state->rateText(), QStringLiteral("1"));
    QCOMPARE(state->discountValueText(), QStringLiteral("14800"));

    // A typed discount that does not read is left for the user to mend.
    state->setText(Text::discountValue, QStringLiteral("1,5"));
    state->setCurrency(usd);
    QCOMPARE(state->discountValueText(), QStringLiteral("1,5"));
}

// The percentage is taken from the subtotal in the chosen currency, rounded to two decimals and
// written into the discount field, where it then acts like a typed amount.
void TstAccPurchaseFormState::percentSetsTheDiscount_data()
{
    QTest::addColumn<QByteArray>("currency");
    QTest::addColumn<QString>("rateText"); // empty: the currency's own
    QTest::addColumn<double>("subtotal");
    QTest::addColumn<QString>("percent");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<double>("grandTotal");

    const QByteArray iqd = R"({"code": "IQD"})";
    QTest::newRow("5 % of 50,000 IQD") << iqd << QString() << 50000.0 << QStringLiteral("5")
                                       << QStringLiteral("2500") << 47500.0;
    // The typed 1460 is used instead of the record's 1480: 1,460,000 / 1460 is 1000 dollars, 10 %
    // is 100, and 100 × 1460 = 146,000 IQD come off.
    QTest::newRow("10 % of 1,460,000 in USD at 1460")
        << QByteArray(R"({"code": "USD", "exchange_rate": 1480})") << QStringLiteral("1460") << 1460000.0
        << QStringLiteral("10") << QStringLiteral("100") << 1314000.0;
    QTest::newRow("two decimals at most") << iqd << QString() << 100.0 << QStringLiteral("33.333")
                                          << QStringLiteral("33.33") << 66.67;
    // 0.125 lies exactly between two cents. Rounding halves to the even digit would give 0.12, so
    // this row fixes the direction.
    QTest::newRow("a half cent rounds up") << iqd << QString() << 100.0 << QStringLiteral("0.125")
                                           << QStringLiteral("0.13") << 99.87;
    // 10 % of 65.98 is 6.598, rounded to 6.60 and written without the trailing zero; 65.98 - 6.6
    // leaves 59.38 dollars. The record has no rate, so the typed one is the only source.
    QTest::newRow("10 % of 65.98 in USD at 1460")
        << QByteArray(R"({"code": "USD"})") << QStringLiteral("1460") << 65.98 * 1460 << QStringLiteral("10")
        << QStringLiteral("6.6") << 59.38 * 1460;
    // A percentage of 0 does not clear an amount typed before: 50000 - 777 = 49223.
    QTest::newRow("0 leaves the amount") << iqd << QString() << 50000.0 << QStringLiteral("0")
                                         << QStringLiteral("777") << 49223.0;
    QTest::newRow("blank leaves the amount") << iqd << QString() << 50000.0 << QString() << QStringLiteral("777")
                                             << 49223.0;
    QTest::newRow("letters leave the amount") << iqd << QString() << 50000.0 << QStringLiteral("abc")
                                              << QStringLiteral("777") << 49223.0;
    // The text is read neither as 1.5 nor as 15; like letters, it leaves the amount alone.
    QTest::newRow("decimal comma leaves the amount") << iqd << QString() << 50000.0 << QStringLiteral("1,5")
                                                     << QStringLiteral("777") << 49223.0;
}

void TstAccPurchaseFormState::percentSetsTheDiscount()
{
    QFETCH(QByteArray, currency);
    QFETCH(QString, rateText);
    QFETCH(double, subtotal);
    QFETCH(QString, percent);
    QFETCH(QString, discount);
    QFETCH(double, grandTotal);
    Bench bench;
    const auto state = bench.form();
    const AccJson record = json(currency.constData());
    state->setCurrency(asMap(record));
    if (!rateText.isEmpty())
        state->setText(Text::rate, rateText);
    state->applyAddedLine(line(1, subtotal));
    // A recognisable amount no percentage here produces, so the rows that must leave the field
    // alone can be told from those that rewrite it.
    state->setText(Text::discountValue, QStringLiteral("777"));
    // Comes last because setting the percentage works out the discount at once, from the lines and
    // the rate present at that moment.
    state->setText(Text::discountPercent, percent);
    QCOMPARE(state->discountValueText(), discount);
    QCOMPARE(state->grandTotal(), grandTotal);
}

void TstAccPurchaseFormState::storedPurchaseFillsTheForm()
{
    // The demo's dollar draft, fetched as the purchases list does, opened in
    // Arabic although its notes were written in English.
    AccLocaleController::instance()->setLocale(AccLocale::ar);
    Bench bench;
    // The purchase passes through the mapper and back to JSON, so the form gets a record of the
    // shape the application hands it and not a hand-written one.
    const AccJson record = toDto(accRunTask(bench.repositories->purchases().getPurchase(1))).toJson();
    const auto state = bench.loaded(record);

    QCOMPARE(state->invoiceId(), std::optional<qint64>(1));
    QCOMPARE(state->documentNo(), QStringLiteral("PUR-2026-0601-101500"));
    QCOMPARE(state->invoiceDateText(), QStringLiteral("2026-06-01"));
    QCOMPARE(state->supplierInvoiceNoText(), QStringLiteral("A-17"));
    QCOMPARE(state->dueDateText(), QStringLiteral("2026-07-01"));
    // Only the free text is left: the labelled supplier number and due date were taken out of the
    // notes into their own fields, as embeddedNotes checks in detail.
    QCOMPARE(state->notesText(), QStringLiteral("paid in cash"));
    QCOMPARE(state->rateText(), QStringLiteral("1480.0"));
    QCOMPARE(state->currencyCode(), QStringLiteral("USD"));
    QCOMPARE(asString(*state->warehouse(), "code"), QStringLiteral("MAIN"));
    QCOMPARE(asString(*state->supplier(), "code"), QStringLiteral("S-002"));
    // Stored costs are in the invoice's currency and are turned into IQD at its rate: 1.5 dollars
    // × 1480 = 2220 and 2.25 × 1480 = 3330. Names and units follow the Arabic locale.
    QCOMPARE(describe(state->lines()), QStringLiteral("1 RICE-01 «رز بسمتي» 20 × 2220 [KG — كيلوغرام] | "
                                                      "2 OIL-01 «زيت زهرة الشمس» 10 × 3330 [L — لتر]"));
    QCOMPARE(state->discountValueText(), QStringLiteral("5"));
    // 20 × 2220 + 10 × 3330 = 77,700 IQD, which is 52.5 dollars; less the discount of 5 this
    // leaves 47.5.
    QCOMPARE(state->footerAmount(state->grandTotal()), QStringLiteral("47.5 USD"));
}

void TstAccPurchaseFormState::storedRecords_data()
{
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<bool>("returnView");
    QTest::addColumn<QString>("documentNo");
    QTest::addColumn<QString>("invoiceDate");
    QTest::addColumn<QString>("rateText");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("warehouse"); // the chosen one's code, or its name
    QTest::addColumn<QString>("supplier");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QString>("lines");

    // Neither id is in the demo lists, so the form falls back to the objects inside the record; an
    // old purchase still shows whom it came from. The time of day is cut from the invoice date.
    QTest::newRow("unlisted warehouse and supplier keep their own records")
        << QByteArray(R"({"id": 4, "invoice_no": "P-4", "invoice_date": "2026-02-03T09:00:00",
                          "warehouse": {"id": 99, "code": "OLD"}, "supplier": {"id": 77, "name": "Gone Ltd"},
                          "currency_code": "IQD", "exchange_rate": 1, "discount": 250,
                          "lines": [{"item_id": 1, "item": {"id": 1, "sku": "RICE-01", "name": "Rice"},
                                     "qty": 2, "unit_cost": 1500}]})")
        << false << QStringLiteral("P-4") << QStringLiteral("2026-02-03") << QStringLiteral("1.0")
        << QStringLiteral("IQD") << QStringLiteral("OLD") << QStringLiteral("Gone Ltd") << QStringLiteral("250")
        // without its own unit the line takes the loaded item's
        << QStringLiteral("1 RICE-01 «Rice» 2 × 1500 [KG — Kilogram]");
    // The record gives only ids, so the code and name must come from the loaded lists. A missing
    // currency_code is taken as IQD, though the rate text still shows the stored figure, and a
    // missing date falls back to the clock.
    QTest::newRow("listed warehouse and supplier come from the lists")
        << QByteArray(R"({"id": 5, "invoice_no": "P-5", "warehouse": {"id": 2}, "supplier": {"id": 1},
                          "exchange_rate": "1460", "lines": []})")
        << false << QStringLiteral("P-5") << QStringLiteral("2025-12-31") << QStringLiteral("1460.0")
        << QStringLiteral("IQD") << QStringLiteral("KITCHEN") << QStringLiteral("شركة الرافدين للمواد الغذائية")
        << QStringLiteral("0") << QString();
    // The euro is not offered, but the record's rate still converts the cost: 2 × 1600 = 3200.
    // Quantity and cost stored as text, and a numeric sku, are read as well.
    QTest::newRow("a currency without cash account stays unchosen")
        << QByteArray(R"({"id": 6, "invoice_no": "P-6", "currency_code": "EUR", "exchange_rate": 1600,
                          "discount": 5, "lines": [{"item": {"id": 42, "sku": 7, "name": "Saffron"},
                                                    "qty": "2.5", "unit_cost": "2"}]})")
        << false << QStringLiteral("P-6") << QStringLiteral("2025-12-31") << QStringLiteral("1600.0") << QString()
        << QString() << QString() << QStringLiteral("5")
        // no item_id: the item's id; no unit anywhere: "—"
        << QStringLiteral("42 7 «Saffron» 2.5 × 3200 [—]");
    // A blank number gives way to a new one from the clock, and "usd" finds USD. The absent rate
    // becomes 1.0, not the 1480 of the list. An unreadable discount or cost counts as 0, and a
    // missing name shows as a dash.
    QTest::newRow("blank number, absent rate, unreadable figures")
        << QByteArray(R"({"id": "7", "invoice_no": "  ", "currency_code": "usd", "discount": "abc",
                          "lines": [{"item_id": "3", "item": {"id": 3, "unit": {"code": "KG"}},
                                     "qty": 4, "unit_cost": "abc"}]})")
        << false << QStringLiteral("PUR-2025-1231-235959") << QStringLiteral("2025-12-31") << QStringLiteral("1.0")
        << QStringLiteral("USD") << QString() << QString() << QStringLiteral("0")
        << QStringLiteral("3  «—» 4 × 0 [KG]");
    // The number gets a RET- prefix and the date is that of the reversal. The first line shows the
    // 10 returned, not the 50 bought or 40 left; the second, with 0 returned, is dropped; the
    // third has no reversed_qty and keeps its full 48.
    QTest::newRow("return view")
        << QByteArray(R"({"id": 3, "invoice_no": "PUR-9", "invoice_date": "2026-05-10",
                          "reversal_draft": {"reversal_date": " 2026-05-12 "}, "currency_code": "IQD",
                          "lines": [{"id": 1, "item_id": 5, "qty": 50, "reversed_qty": 10, "remaining_qty": 40,
                                     "unit_cost": 900},
                                    {"id": 2, "item_id": 6, "qty": 25, "reversed_qty": 0, "unit_cost": 1100},
                                    {"id": 3, "item_id": 7, "qty": 48, "unit_cost": 500}]})")
        << true << QStringLiteral("RET-PUR-9") << QStringLiteral("2026-05-12") << QStringLiteral("1.0")
        << QStringLiteral("IQD") << QString() << QString() << QStringLiteral("0")
        << QStringLiteral("5  «—» 10 × 900 [KG — Kilogram] | 7  «—» 48 × 500 [PCS — Piece]");
    // The prefix is put before the number made from the clock, and without a reversal draft the
    // date is the clock's too.
    QTest::newRow("return view of an invoice without number")
        << QByteArray(R"({"id": 8, "currency_code": "IQD", "lines": [{"item_id": 5, "qty": 1, "unit_cost": 1}]})")
        << true << QStringLiteral("RET-PUR-2025-1231-235959") << QStringLiteral("2025-12-31")
        << QStringLiteral("1.0") << QStringLiteral("IQD") << QString() << QString() << QStringLiteral("0")
        << QStringLiteral("5  «—» 1 × 1 [KG — Kilogram]");
}

void TstAccPurchaseFormState::storedRecords()
{
    QFETCH(QByteArray, record);
    QFETCH(bool, returnView);
    QFETCH(QString, documentNo);
    QFETCH(QString, invoiceDate);
    QFETCH(QString, rateText);
    QFETCH(QString, currency);
    QFETCH(QString, warehouse);
    QFETCH(QString, supplier);
    QFETCH(QString, discount);
    QFETCH(QString, lines);
    Bench bench;
    const auto state = bench.loaded(json(record.constData()), returnView);
    QCOMPARE(state->loadError(), std::nullopt);
    QCOMPARE(state->documentNo(), documentNo);
    QCOMPARE(state->invoiceDateText(), invoiceDate);
    QCOMPARE(state->rateText(), rateText);
    QCOMPARE(state->currencyCode(), currency);
    // Rows without a warehouse or supplier expect an empty text, so a missing choice is turned
    // into one before comparing. The warehouse is compared by code and the supplier by name.
    QCOMPARE(state->warehouse() ? asString(*state->warehouse(), "code").value_or(QString()) : QString(), warehouse);
    QCOMPARE(state->supplier() ? asString(*state->supplier(), "name").value_or(QString()) : QString(), supplier);
    QCOMPARE(state->discountValueText(), discount);
    QCOMPARE(describe(state->lines()), lines);
}

// Notes can carry the supplier's invoice number and the due date as labelled lines. The rows check
// that the labels are found whatever language they were written in, and what remains as free
// notes.
void TstAccPurchaseFormState::embeddedNotes_data()
{
    QTest::addColumn<int>("locale");
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QString>("supplierInvoiceNo");
    QTest::addColumn<QString>("dueDate");
    QTest::addColumn<QString>("freeNotes");

    const QString english = QStringLiteral("Supplier invoice no.: A-17\nDue date: 2026-07-01\npaid in cash");
    QTest::newRow("English notes in English") << int(AccLocale::en) << english << QStringLiteral("A-17")
                                              << QStringLiteral("2026-07-01") << QStringLiteral("paid in cash");
    QTest::newRow("English notes in Arabic") << int(AccLocale::ar) << english << QStringLiteral("A-17")
                                             << QStringLiteral("2026-07-01") << QStringLiteral("paid in cash");
    QTest::newRow("only the labelled lines") << int(AccLocale::en)
                                             << QStringLiteral("Supplier invoice no.: A-17\nDue date: 2026-07-01")
                                             << QStringLiteral("A-17") << QStringLiteral("2026-07-01") << QString();
    // This text has no space after the first colon and one at the end of the value; both forms
    // have to give a clean "T-5".
    QTest::newRow("Turkish labels as stored, opened in Persian")
        << int(AccLocale::fa) << QStringLiteral("Tedarikçi Fatura Hayır.:T-5 \nDue Tarih: 2026-01-02")
        << QStringLiteral("T-5") << QStringLiteral("2026-01-02") << QString();
    // One note mixes labels of two languages, so each line is matched on its own. The value keeps
    // its own letters and digits.
    QTest::newRow("Kurdish and Persian labels, opened in Turkish")
        << int(AccLocale::tr) << QStringLiteral("ژمارەی پسوولەی دابینکەر: ک-٣\nسررسید: 2026-03-04")
        << QStringLiteral("ک-٣") << QStringLiteral("2026-03-04") << QString();
    // A-2 replaces A-1, and the free lines are trimmed and joined without the blank ones between
    // them. With no due date among the lines, the form's start date stays.
    QTest::newRow("a later line wins, blank lines go")
        << int(AccLocale::en) << QStringLiteral("  \nSupplier invoice no.: A-1\n first \n\nSupplier invoice no.: A-2\nsecond")
        << QStringLiteral("A-2") << QStringLiteral("2025-12-31") << QStringLiteral("first\nsecond");
    // The colon is part of the label: without it the lines stay in the notes and the two fields
    // keep their start values.
    QTest::newRow("a label without its colon is a note")
        << int(AccLocale::en) << QStringLiteral("Supplier invoice no. A-17\nDue date 2026-07-01")
        << QString() << QStringLiteral("2025-12-31") << QStringLiteral("Supplier invoice no. A-17\nDue date 2026-07-01");
    QTest::newRow("blank notes change nothing") << int(AccLocale::en) << QStringLiteral(" \n ") << QString()
                                                << QStringLiteral("2025-12-31") << QStringLiteral("kept");
}

void TstAccPurchaseFormState::embeddedNotes()
{
    QFETCH(int, locale);
    QFETCH(QString, notes);
    QFETCH(QString, supplierInvoiceNo);
    QFETCH(QString, dueDate);
    QFETCH(QString, freeNotes);
    AccLocaleController::instance()->setLocale(AccLocale(AccLocale::Value(locale)));
    Bench bench;
    const auto state = bench.form();
    // The word "kept" marks the one row that needs notes already in the form, to show that blank
    // input does not wipe them.
    if (freeNotes == u"kept")
        state->setText(Text::notes, freeNotes);
    state->parseEmbeddedNotes(notes);
    QCOMPARE(state->supplierInvoiceNoText(), supplierInvoiceNo);
    QCOMPARE(state->dueDateText(), dueDate);
    QCOMPARE(state->notesText(), freeNotes);
}

void TstAccPurchaseFormState::unitLabels_data()
{
    QTest::addColumn<QByteArray>("unit");
    QTest::addColumn<QString>("label");
    // The code is trimmed and the name is the one for the locale passed in, here name_en.
    QTest::newRow("code and name") << QByteArray(R"({"code": " KG ", "name_en": "Kilogram", "name_ar": "كيلوغرام"})")
                                   << QStringLiteral("KG — Kilogram");
    QTest::newRow("code only") << QByteArray(R"({"code": "KG"})") << QStringLiteral("KG");
    QTest::newRow("name only") << QByteArray(R"({"name": "Box"})") << QStringLiteral("Box");
    QTest::newRow("neither") << QByteArray(R"({"id": 3})") << QStringLiteral("—");
}

void TstAccPurchaseFormState::unitLabels()
{
    QFETCH(QByteArray, unit);
    QFETCH(QString, label);
    const AccJson record = json(unit.constData());
    // The call needs no form and takes the locale as an argument, so the shared locale plays no
    // part. Each row must be a JSON object, because the result of asMap is dereferenced unchecked.
    QCOMPARE(AccPurchaseFormState::formatUnitMap(*asMap(record), AccLocale::en), label);
}

void TstAccPurchaseFormState::addingEditingAndRemovingLines()
{
    Bench bench;
    const auto state = bench.form();
    state->applyAddedLine(line(1, 100));
    state->applyAddedLine(line(2, 100));
    // An added line goes to the end and becomes the selected one. The two lines are of the same
    // item, and they stay separate.
    QCOMPARE(state->selectedLineIndex(), std::optional<int>(1));
    // With an index the line replaces the one at that place and is selected: 5 × 100 + 2 × 100 =
    // 700. An insertion would have given 800.
    state->applyAddedLine(line(5, 100), 0);
    QCOMPARE(state->selectedLineIndex(), std::optional<int>(0));
    QCOMPARE(state->lines().first().qty(), 5.0);
    QCOMPARE(state->subtotal(), 700.0);
    // Selects the last line, so that removing it leaves the index 1 with no line behind it.
    state->setSelectedLineIndex(1);
    state->removeLineAt(1);
    QCOMPARE(state->selectedLineIndex(), std::nullopt); // it pointed past the end
    QCOMPARE(state->lines().size(), 1);
}

// Creates the application object and runs the slots. The moc output is included after the class
// because a Q_OBJECT class defined in a source file needs its generated code in the same unit,
// below the full definition.
QTEST_MAIN(TstAccPurchaseFormState)
#include "tst_acc_purchase_form_state.moc"
