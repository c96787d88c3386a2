/*
 * Checks the cash side of the accounting client from both ends: which HTTP request each call
 * sends, and how the JSON that comes back is read into result records. Table rows pair a call with
 * the verb, target and body expected of it, first for the CashApi group and then for the AccApi
 * facade on top of it. The reading tests script an answer for a verb and path on the bench's
 * standin, run the coroutine to its end with accRunTask and inspect the record. One bench serves
 * the whole class, so scripts set by one test are still there in the next unless they are replaced
 * or cleared.
 */
#include "core/acc_json_coercion.h"
#include "services/api/acc_cash_api.h"
#include "support/acc_request_table.h"
#include "support/acc_service_bench.h"
#include "support/acc_test_runner.h"

#include <QtTest>

#include <memory>

using Call = AccCall<CashApi>;
// Qt Test stores column values as QVariant, so every type used in addColumn and QFETCH that Qt
// does not know itself has to be declared as a metatype, and at global scope.
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(Call)
using AccFacadeCall = AccCall<AccApi>;
// Separate from Call because these rows take an AccApi rather than a CashApi; the two tables
// therefore cannot share a column type.
Q_DECLARE_METATYPE(AccFacadeCall)

class TstCashApi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the first test, not once per row. A test that depends on a path having no
    // earlier script must call clearScripts itself, as readsEmptyAnswers does.
    void initTestCase()
    {
        m_bench = std::make_unique<AccServiceBench>();
    }

    // The types are passed as template arguments with no values, so a result type is covered here
    // just by being named; a new one has to be added to the list by hand.
    void resultsCanBeReplaced()
    {
        accAssignEach<AccCashSetupResult, AccCashAccountResponse, AccExchangeRatesResult, AccVouchersListResult>();
    }

    // Each row streams the call first and then verb, target and body, so the "call" column must be
    // added before accAddRequestColumns adds the others.
    void sendsExactRequest_data()
    {
        QTest::addColumn<Call>("call");
        accAddRequestColumns();
        // Expected body of the GET rows: empty text, meaning that no body goes out.
        const QByteArray none;

        QTest::newRow("cash setup")
            << Call([](CashApi &api) { return accDropResult(api.getCashSetup()); })
            << QByteArray("GET") << QByteArray("/api/v1/accounting/cash/accounts") << none;
        QTest::newRow("create cash account")
            << Call([](CashApi &api) {
                   return accDropResult(api.createCashAccount(accObject(R"({"currency_code": "USD", "opening_balance": 0})")));
               })
            << QByteArray("POST") << QByteArray("/api/v1/accounting/cash/accounts")
            << QByteArray(R"({"currency_code": "USD", "opening_balance": 0})");
        QTest::newRow("update cash account")
            << Call([](CashApi &api) { return accDropResult(api.updateCashAccount(3, accObject(R"({"is_active": false})"))); })
            << QByteArray("PATCH") << QByteArray("/api/v1/accounting/cash/accounts/3")
            << QByteArray(R"({"is_active": false})");
        // The text sent and the text expected break their lines at different places but hold the
        // same keys in the same order. The null under "notes" must arrive as a null and not be
        // dropped.
        QTest::newRow("exchange")
            << Call([](CashApi &api) {
                   return accDropResult(api.exchangeCurrency(accObject(R"({"from_currency": "USD", "to_currency": "IQD",
                       "from_amount": 100, "to_amount": 145000, "voucher_date": "2025-03-01", "notes": null,
                       "exchange_rate": 1450})")));
               })
            << QByteArray("POST") << QByteArray("/api/v1/accounting/cash/exchange")
            << QByteArray(R"({"from_currency": "USD", "to_currency": "IQD", "from_amount": 100, "to_amount": 145000,
                             "voucher_date": "2025-03-01", "notes": null, "exchange_rate": 1450})");
        QTest::newRow("exchange rates")
            << Call([](CashApi &api) { return accDropResult(api.getExchangeRates()); })
            << QByteArray("GET") << QByteArray("/api/v1/accounting/exchange-rates") << none;
        QTest::newRow("update exchange rates")
            << Call([](CashApi &api) {
                   return accDropResult(api.updateExchangeRates(
                       accObject(R"({"exchange_rates": {"USD": 1450, "EUR": 1580.5}, "pos_usd_rate": 1450})")));
               })
            << QByteArray("PATCH") << QByteArray("/api/v1/accounting/exchange-rates")
            << QByteArray(R"({"exchange_rates": {"USD": 1450, "EUR": 1580.5}, "pos_usd_rate": 1450})");
        // Called without an argument, the filter adds nothing, and the target must not even end in
        // a bare question mark.
        QTest::newRow("vouchers, no filters")
            << Call([](CashApi &api) { return accDropResult(api.listVouchers()); })
            << QByteArray("GET") << QByteArray("/api/v1/accounting/vouchers") << none;
        // The initializers have to follow the member order from, to, type, because C++ requires
        // this of designated initializers. The query order is a different one, with type in front,
        // and is fixed by the expected target.
        QTest::newRow("vouchers, type then from then to")
            << Call([](CashApi &api) {
                   return accDropResult(api.listVouchers({.from = QStringLiteral("2025-03-01"),
                                                       .to = QStringLiteral("2025-03-31"),
                                                       .type = QStringLiteral("receipt")}));
               })
            << QByteArray("GET")
            << QByteArray("/api/v1/accounting/vouchers?type=receipt&from=2025-03-01&to=2025-03-31") << none;
        // A null QString counts as not given: from and type vanish from the query with their keys,
        // which leaves to=2025-03-31 alone.
        QTest::newRow("vouchers, empty texts left out")
            << Call([](CashApi &api) {
                   return accDropResult(api.listVouchers({.from = QString(), .to = QStringLiteral("2025-03-31"), .type = QString()}));
               })
            << QByteArray("GET") << QByteArray("/api/v1/accounting/vouchers?to=2025-03-31") << none;
        // Unlike the voucher list, this request carries a query even without a period, since
        // status=all is sent in both cases.
        QTest::newRow("pos sales, no period")
            << Call([](CashApi &api) { return accDropResult(api.listPosSales()); })
            << QByteArray("GET") << QByteArray("/api/v1/accounting/pos-sales?status=all") << none;
        QTest::newRow("pos sales, period")
            << Call([](CashApi &api) {
                   return accDropResult(api.listPosSales({.from = QStringLiteral("2025-03-01"), .to = QStringLiteral("2025-03-31")}));
               })
            << QByteArray("GET")
            << QByteArray("/api/v1/accounting/pos-sales?status=all&from=2025-03-01&to=2025-03-31") << none;
        // A single day goes out as text under "date", whereas the batch call sends a list under
        // "dates" to the same path.
        QTest::newRow("post one pos day")
            << Call([](CashApi &api) { return accDropResult(api.postPosSales(QStringLiteral("2025-03-02"))); })
            << QByteArray("POST") << QByteArray("/api/v1/accounting/pos-sales/post")
            << QByteArray(R"({"date": "2025-03-02"})");
        // The later day comes first on purpose of the check: sorting the days on the way out would
        // give 03-02 before 03-05 and fail the row.
        QTest::newRow("post pos days in the caller's order")
            << Call([](CashApi &api) {
                   return accDropResult(api.postPosSalesBatch({QStringLiteral("2025-03-05"), QStringLiteral("2025-03-02")}));
               })
            << QByteArray("POST") << QByteArray("/api/v1/accounting/pos-sales/post")
            << QByteArray(R"({"dates": ["2025-03-05", "2025-03-02"]})");
    }

    // The name given to QFETCH must match the column title, "call". The other columns are not
    // fetched here, only the call is handed on to accCheckRequest.
    void sendsExactRequest()
    {
        QFETCH(Call, call);
        accCheckRequest(m_bench->standin(), m_bench->api().cash(), call);
    }

    // The same kind of table, but the calls go in through AccApi itself instead of its cash()
    // group, so it covers the forwarding of arguments as well as the final request.
    void facadeSendsExactRequest_data()
    {
        QTest::addColumn<AccFacadeCall>("call");
        accAddRequestColumns();
        const QByteArray none;

        QTest::newRow("cash accounts")
            << AccFacadeCall([](AccApi &api) { return accDropResult(api.listCashAccounts()); })
            << QByteArray("GET") << QByteArray("/api/v1/accounting/cash/accounts") << none;
        // Currencies have no path of their own here; the facade gets them by asking for the
        // exchange rates and taking the list out of that answer.
        QTest::newRow("currencies")
            << AccFacadeCall([](AccApi &api) { return accDropResult(api.listCurrencies()); })
            << QByteArray("GET") << QByteArray("/api/v1/accounting/exchange-rates") << none;
        QTest::newRow("update cash account")
            << AccFacadeCall([](AccApi &api) { return accDropResult(api.updateCashAccount(2, accObject(R"({"name": "Till"})"))); })
            << QByteArray("PATCH") << QByteArray("/api/v1/accounting/cash/accounts/2") << QByteArray(R"({"name": "Till"})");
        QTest::newRow("update exchange rates")
            << AccFacadeCall([](AccApi &api) {
                   return accDropResult(api.updateExchangeRates(accObject(R"({"exchange_rates": {"USD": 1450}})")));
               })
            << QByteArray("PATCH") << QByteArray("/api/v1/accounting/exchange-rates")
            << QByteArray(R"({"exchange_rates": {"USD": 1450}})");
        // With just a start given, from follows status=all and no to key appears.
        QTest::newRow("pos sales of a period")
            << AccFacadeCall([](AccApi &api) { return accDropResult(api.listPosSales({.from = QStringLiteral("2025-03-01")})); })
            << QByteArray("GET") << QByteArray("/api/v1/accounting/pos-sales?status=all&from=2025-03-01") << none;
        QTest::newRow("post one pos day")
            << AccFacadeCall([](AccApi &api) { return accDropResult(api.postPosSales(QStringLiteral("2025-03-01"))); })
            << QByteArray("POST") << QByteArray("/api/v1/accounting/pos-sales/post")
            << QByteArray(R"({"date": "2025-03-01"})");
        QTest::newRow("post pos days")
            << AccFacadeCall([](AccApi &api) {
                   return accDropResult(api.postPosSalesBatch({QStringLiteral("2025-03-02"), QStringLiteral("2025-03-01")}));
               })
            << QByteArray("POST") << QByteArray("/api/v1/accounting/pos-sales/post")
            << QByteArray(R"({"dates": ["2025-03-02", "2025-03-01"]})");
    }

    void facadeSendsExactRequest()
    {
        QFETCH(AccFacadeCall, call);
        accCheckRequest(m_bench->standin(), m_bench->api(), call);
    }

    // Covers what the facade strips away: the service answers with an object, and the caller gets
    // just the list inside it, "accounts" in one case and "currencies" in the other.
    void facadeReturnsThePartAsked()
    {
        m_bench->standin().scriptJson("GET", "/api/v1/accounting/cash/accounts", AccJson::parse(R"({
            "accounts": [{"id": 1, "currency_code": "USD"}, {"id": 2}], "available_currencies": []})"));
        const QList<AccCashAccount> accounts = accRunTask(m_bench->api().listCashAccounts());
        QCOMPARE(accounts.size(), 2);
        QCOMPARE(accounts.at(0).currencyCode(), std::optional<QString>(QStringLiteral("USD")));
        QCOMPARE(accounts.at(1).id(), std::optional<qint64>(2));

        // This row has "exchange_rate" and no "rate", so the 1580 read below comes through the
        // fallback that readsCurrencyRate_data sets out.
        m_bench->standin().scriptJson("GET", "/api/v1/accounting/exchange-rates", AccJson::parse(R"({
            "currencies": [{"code": "EUR", "exchange_rate": 1580}]})"));
        const QList<AccCurrency> currencies = accRunTask(m_bench->api().listCurrencies());
        QCOMPARE(currencies.size(), 1);
        QCOMPARE(currencies.at(0).rate(), std::optional<double>(1580));
    }

    // One answer mixes well-formed values, values of the wrong type and entries that are no
    // records, to fix how lenient the reading is.
    void readsCashSetup()
    {
        // The id and balance are numbers written as text, is_active is the word "no" and
        // is_default is the number 1. They must be read as 4, 1250000.25, false and true.
        const AccJson answer = AccJson::parse(R"({
            "accounts": [
                {"id": "4", "name": "Main till", "balance": "1250000.25", "currency_code": "IQD",
                 "is_active": "no", "is_default": 1, "code": "C-1", "opening_balance": 0},
                "junk",
                {"id": 5}
            ],
            "available_currencies": [{"code": "EUR"}, 3],
            "extra": true})");
        m_bench->standin().scriptJson("GET", "/api/v1/accounting/cash/accounts", answer);
        const AccCashSetupResult setup = accRunTask(m_bench->api().cash().getCashSetup());
        // Three entries were sent, but "junk" is not an object and is skipped, so {"id": 5} moves
        // up to index 1.
        QCOMPARE(setup.accounts.size(), 2);
        const AccCashAccount &main = setup.accounts.at(0);
        QCOMPARE(main.id(), std::optional<qint64>(4));
        QCOMPARE(main.name(), std::optional<QString>(QStringLiteral("Main till")));
        QCOMPARE(main.balance(), std::optional<double>(1250000.25));
        QCOMPARE(main.currencyCode(), std::optional<QString>(QStringLiteral("IQD")));
        QCOMPARE(main.isActive(), false);
        QCOMPARE(main.isDefault(), true);
        const AccCashAccount &bare = setup.accounts.at(1);
        // Missing texts and numbers are reported as empty optionals, not as empty text or zero, so
        // a caller can tell an absent balance from a balance of 0.
        QVERIFY(!bare.name());
        QVERIFY(!bare.balance());
        QVERIFY(!bare.currencyCode());
        // The flags are plain bools with opposite defaults: an account without the keys is active
        // but is not the default one.
        QCOMPARE(bare.isActive(), true);
        QCOMPARE(bare.isDefault(), false);
        QCOMPARE(setup.availableCurrencies.size(), 1);
        QCOMPARE(asString(setup.availableCurrencies.at(0).json(), "code"), std::optional<QString>(QStringLiteral("EUR")));
        // toJson returns the answer as received, with "junk", the stray 3 and the unknown "extra"
        // key still in it, although the typed lists leave the first two out.
        QCOMPARE(accDumped(setup.toJson()), accDumped(answer));
    }

    // The flag is the text "0", which must read as inactive. The request body is left empty
    // because the scripted answer alone decides what is read.
    void readsSavedCashAccount()
    {
        m_bench->standin().scriptJson("PATCH", "/api/v1/accounting/cash/accounts/4",
                             AccJson::parse(R"({"account": {"id": 4, "is_active": "0"}, "message": "ok"})"));
        const AccCashAccountResponse saved = accRunTask(m_bench->api().cash().updateCashAccount(4, {}));
        QCOMPARE(saved.account.id(), std::optional<qint64>(4));
        QCOMPARE(saved.account.isActive(), false);
        // Keys with no typed field, such as "message", stay reachable through raw.
        QCOMPARE(asString(saved.raw.json(), "message"), std::optional<QString>(QStringLiteral("ok")));
    }

    // Fixes the order in which the two rate keys are consulted, and which states of "rate" let
    // "exchange_rate" take over.
    void readsCurrencyRate_data()
    {
        QTest::addColumn<QByteArray>("currency");
        QTest::addColumn<std::optional<double>>("rate");
        QTest::newRow("rate") << QByteArray(R"({"rate": 1450})") << std::optional<double>(1450);
        QTest::newRow("rate wins over exchange_rate")
            << QByteArray(R"({"rate": 1450, "exchange_rate": 1300})") << std::optional<double>(1450);
        QTest::newRow("null rate falls back") << QByteArray(R"({"rate": null, "exchange_rate": "1310.5"})")
                                              << std::optional<double>(1310.5);
        QTest::newRow("absent rate falls back") << QByteArray(R"({"exchange_rate": 1300})")
                                                << std::optional<double>(1300);
        QTest::newRow("text rate") << QByteArray(R"({"rate": "1450"})") << std::optional<double>(1450);
        // The fallback depends on "rate" being absent or null, not on its being unreadable. With
        // "soon" the result is therefore empty, and 1300 is not used.
        QTest::newRow("unreadable rate does not fall back")
            << QByteArray(R"({"rate": "soon", "exchange_rate": 1300})") << std::optional<double>();
        QTest::newRow("no rate at all") << QByteArray("{}") << std::optional<double>();
    }

    void readsCurrencyRate()
    {
        QFETCH(QByteArray, currency);
        QFETCH(std::optional<double>, rate);
        // Wraps the row's currency in a one-element list. AccJson::array spells the list out, so
        // the currency stays an element of it.
        const AccJson answer = {{"currencies", AccJson::array({AccJson::parse(currency.toStdString())})}};
        m_bench->standin().scriptJson("GET", "/api/v1/accounting/exchange-rates", answer);
        const AccExchangeRatesResult rates = accRunTask(m_bench->api().cash().getExchangeRates());
        // The currency is kept even when its rate cannot be read; only the rate is empty, as with
        // "{}" in the last row of the table.
        QCOMPARE(rates.currencies.size(), 1);
        QCOMPARE(rates.currencies.at(0).rate(), rate);
    }

    void readsExchangeRates()
    {
        // The null entry is no currency and gets skipped, while {"code": "IQD"} counts although it
        // has nothing but a code.
        const AccJson answer = AccJson::parse(R"({
            "base_currency": "IQD", "pos_usd_rate": 1450,
            "currencies": [{"code": "USD", "name": "US Dollar", "rate": 1450, "is_default": "yes"},
                           {"code": "IQD"}, null]})");
        m_bench->standin().scriptJson("GET", "/api/v1/accounting/exchange-rates", answer);
        const AccExchangeRatesResult rates = accRunTask(m_bench->api().cash().getExchangeRates());
        QCOMPARE(rates.currencies.size(), 2);
        QCOMPARE(rates.currencies.at(0).code(), std::optional<QString>(QStringLiteral("USD")));
        QCOMPARE(rates.currencies.at(0).name(), std::optional<QString>(QStringLiteral("US Dollar")));
        QCOMPARE(rates.currencies.at(0).isDefault(), true);
        QVERIFY(!rates.currencies.at(1).name());
        QCOMPARE(rates.currencies.at(1).isDefault(), false);
        // The dump still includes the null entry and the top-level keys, which shows that it is
        // not rebuilt from the two currencies that were read.
        QCOMPARE(accDumped(rates.toJson()), accDumped(answer));
    }

    void readsJournalAndPosAnswers()
    {
        // The empty list between the two vouchers is not an object, so it is skipped and P-2 ends
        // up at index 1.
        m_bench->standin().scriptJson("GET", "/api/v1/accounting/vouchers", AccJson::parse(R"({
            "vouchers": [{"voucher_no": "R-1", "voucher_type": "receipt", "amount": "5000"}, [], {"voucher_no": "P-2"}]})"));
        const AccVouchersListResult journal = accRunTask(m_bench->api().cash().listVouchers());
        QCOMPARE(journal.vouchers.size(), 2);
        QCOMPARE(asString(journal.vouchers.at(0).json(), "voucher_type"), std::optional<QString>(QStringLiteral("receipt")));
        QCOMPARE(asString(journal.vouchers.at(1).json(), "voucher_no"), std::optional<QString>(QStringLiteral("P-2")));

        const AccJson shifts = AccJson::parse(R"({"shifts": [{"shift_date": "2025-03-02", "pending_count": 3}]})");
        // The script names the query too, matching the status=all that listPosSales adds when it
        // is given no period.
        m_bench->standin().scriptJson("GET", "/api/v1/accounting/pos-sales?status=all", shifts);
        QCOMPARE(accDumped(accRunTask(m_bench->api().cash().listPosSales()).toJson()), accDumped(shifts));

        const AccJson posted = AccJson::parse(R"({"message": "Posted", "posted_count": 2})");
        m_bench->standin().scriptJson("POST", "/api/v1/accounting/pos-sales/post", posted);
        QCOMPARE(accDumped(accRunTask(m_bench->api().cash().postPosSales(QStringLiteral("2025-03-02"))).toJson()), accDumped(posted));

        const AccJson exchanged = AccJson::parse(R"({"message": "Exchanged", "voucher": {"id": 9}})");
        m_bench->standin().scriptJson("POST", "/api/v1/accounting/cash/exchange", exchanged);
        // exchangeCurrency hands back JSON directly rather than a record, hence no toJson call
        // here, unlike the two checks above.
        QCOMPARE(accDumped(accRunTask(m_bench->api().cash().exchangeCurrency({}))), accDumped(exchanged));
    }

    // Lists that are missing or of the wrong type must read as empty and not raise an error.
    void readsEmptyAnswers()
    {
        // Drops what earlier tests scripted on the shared bench, so that the answers below are the
        // only ones in place.
        m_bench->standin().clearScripts();
        const AccJson empty = AccJson::object();
        m_bench->standin().scriptJson("GET", "/api/v1/accounting/cash/accounts", empty);
        // Three wrong shapes follow: text where the account object belongs, then an object and a
        // number where lists belong.
        m_bench->standin().scriptJson("POST", "/api/v1/accounting/cash/accounts", AccJson::parse(R"({"account": "x"})"));
        m_bench->standin().scriptJson("GET", "/api/v1/accounting/exchange-rates", AccJson::parse(R"({"currencies": {}})"));
        m_bench->standin().scriptJson("GET", "/api/v1/accounting/vouchers", AccJson::parse(R"({"vouchers": 0})"));

        const AccCashSetupResult setup = accRunTask(m_bench->api().cash().getCashSetup());
        QVERIFY(setup.accounts.isEmpty());
        QVERIFY(setup.availableCurrencies.isEmpty());
        const AccCashAccountResponse saved = accRunTask(m_bench->api().cash().createCashAccount({}));
        // The text "x" gives an account without content instead of a failure, and the flags then
        // fall back to the same defaults as for a missing key.
        QVERIFY(saved.account.json().empty());
        QVERIFY(!saved.account.id());
        QCOMPARE(saved.account.isActive(), true);
        QCOMPARE(saved.account.isDefault(), false);
        QVERIFY(accRunTask(m_bench->api().cash().getExchangeRates()).currencies.isEmpty());
        QVERIFY(accRunTask(m_bench->api().cash().listVouchers()).vouchers.isEmpty());
    }

private:
    // Created in initTestCase and released together with the test object; everything reached
    // through standin() or api() belongs to it.
    std::unique_ptr<AccServiceBench> m_bench;
};

QTEST_GUILESS_MAIN(TstCashApi)
#include "tst_acc_cash_api.moc"
