#include "core/acc_api_exception.h"
#include "core/acc_json_coercion.h"
#include "core/acc_transport_exception.h"
#include "models/acc_customer_models.h"
#include "models/acc_inventory_stock.h"
#include "models/acc_queries.h"
#include "services/acc_api.h"
#include "services/api/acc_excel_api.h"
#include "support/acc_call_table.h"
#include "support/acc_service_bench.h"
#include "support/acc_standin_sheet.h"

#include <QCommandLineParser>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The demo data set answers the client's own requests, so that the program
// can be run against it.
class TstAccStandinDemo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls this before each test function and again before each of its data rows. The
    // literal ids used below, such as purchase 2 or supplier 5, rely on the data being new at that
    // moment.
    void init()
    {
        m_bench = std::make_unique<AccServiceBench>(AccServiceBenchOptions{.demo = true, .signedIn = false});
        m_standin = &m_bench->standin();
        m_api = &m_bench->api();
    }

    // Also runs after a failed row. The borrowed pointers are cleared before the bench that owns
    // their targets is destroyed.
    void cleanup()
    {
        m_api = nullptr;
        m_standin = nullptr;
        m_bench.reset();
    }

    // One part of the credentials is wrong in each row. The last row shows that the password is
    // compared as typed, blank included, while signInBootAndSignOut() shows that blanks around the
    // login are forgiven.
    void wrongCredentialsAreRefused_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("password");
        QTest::newRow("wrong password") << QString::fromLatin1(kAccDemoLogin) << QStringLiteral("demo12345");
        QTest::newRow("unknown login") << QStringLiteral("nobody") << QString::fromLatin1(kAccDemoPassword);
        QTest::newRow("password with a blank") << QString::fromLatin1(kAccDemoLogin)
                                               << QString::fromLatin1(kAccDemoPassword) + QLatin1Char(' ');
    }
    void wrongCredentialsAreRefused()
    {
        QFETCH(QString, login);
        QFETCH(QString, password);
        try {
            accRunTask(m_api->login(login, password));
            QFAIL("the demo must refuse these credentials");
        } catch (const AccApiException &e) {
            // Either status counts as a refusal; the message is what has to match exactly.
            QVERIFY(e.statusCode() == 422 || e.statusCode() == 401);
            QCOMPARE(e.message(), QStringLiteral("بيانات الدخول غير صحيحة"));
        }
        QCOMPARE(m_api->createdByName(), std::nullopt);
        // With no token kept, the client refuses by itself: the count below is still 1, the login
        // attempt, so this call did not reach the server.
        QVERIFY_THROWS_EXCEPTION(AccApiException, accRunTask(m_api->bootstrap()));
        QCOMPARE(m_standin->count(), 1);
    }

    void signInBootAndSignOut()
    {
        // The login carries blanks on both sides and is still accepted.
        const LoginResult login = accRunTask(
            m_api->login(QStringLiteral("  demo "), QString::fromLatin1(kAccDemoPassword)));
        QVERIFY(login.token().has_value());
        QCOMPARE(login.actor().permissions(), QStringList({"acc.manage"}));
        QVERIFY(!login.restaurant().name().isEmpty());
        // Compared as optionals, so a missing name fails the check instead of being dereferenced.
        // The same form is used for optional values throughout these tests.
        QCOMPARE(m_api->createdByName(), std::optional<QString>(login.actor().name()));

        // The boot runs with the token that login() left in the client; nothing is passed by hand.
        const BootstrapResult boot = accRunTask(m_api->bootstrap());
        QCOMPARE(boot.restaurant().name(), login.restaurant().name());
        QVERIFY(boot.summary().items().has_value());
        QVERIFY(boot.cash().has_value());
        QCOMPARE(boot.cash()->currencyCode(), std::optional<QString>(QStringLiteral("IQD")));
        QVERIFY(!boot.modules().isEmpty());

        accRunTask(m_api->logout());
        // Signing out is a request of its own and not just a matter of forgetting the token on
        // this side.
        QCOMPARE(m_standin->last().path, QByteArray("/api/v1/accounting/auth/logout"));
        // The name taken from the sign-in is gone together with the session.
        QCOMPARE(m_api->createdByName(), std::nullopt);

        // The demo has taken the token back: it is no good any more.
        accRunTask(m_api->saveToken(*login.token()));
        try {
            accRunTask(m_api->bootstrap());
            QFAIL("a token taken back must be refused");
        } catch (const AccApiException &e) {
            QCOMPARE(e.statusCode(), 401);
        }
        // The request did arrive, so the 401 is the server's answer to the old token and not the
        // client's own check for a missing one.
        QCOMPARE(m_standin->last().path, QByteArray("/api/v1/accounting/bootstrap"));
    }

    void bootNeedsATokenItIssued()
    {
        // A saved token is enough for the client to send the request. That is why the count below
        // is 1 here, whereas the same call without a token sends nothing.
        accRunTask(m_api->saveToken(QStringLiteral("made-up")));
        QVERIFY_THROWS_EXCEPTION(AccApiException, accRunTask(m_api->bootstrap()));
        QCOMPARE(m_standin->count(), 1);
        QVERIFY_THROWS_EXCEPTION(AccApiException, accRunTask(m_api->client().post(
                                                      QStringLiteral("/api/v1/accounting/auth/logout"), {})));
    }

    // The cashier signs in with the cash desk's rights, and the boot says so.
    void cashierHasTheCashDesksRights()
    {
        // Compares rights from three places: the actor in the login answer, the boot's own list
        // and the actor inside the boot. They must be equal, or the screens would depend on which
        // one they read.
        const LoginResult login = accRunTask(m_api->login(QString::fromLatin1(kAccDemoCashierLogin),
                                                          QString::fromLatin1(kAccDemoCashierPassword)));
        QVERIFY(login.token().has_value());
        QVERIFY(!login.actor().permissions().contains(QStringLiteral("acc.manage")));
        QVERIFY(login.actor().permissions().contains(QStringLiteral("acc.cash")));
        const BootstrapResult boot = accRunTask(m_api->bootstrap());
        QCOMPARE(boot.permissions(), login.actor().permissions());
        QCOMPARE(boot.actor().permissions(), login.actor().permissions());
    }

    // The routes that try trouble by hand: every session forgotten (each
    // signed call refused from then on), the next write done with its answer
    // lost, and the next write dropped unstored. Each asks and is answered
    // itself.
    void troubleRoutes()
    {
        signIn();
        AccApiClient &client = m_api->client();
        // The routes under /standin/ steer the server itself and lie outside the
        // /api/v1/accounting paths that the client normally uses.
        accRunTask(client.post(QStringLiteral("/standin/lose-next-answer"), {}));
        // The write went out but no answer came back, so the client cannot tell success from
        // failure and says so with a separate exception type.
        QVERIFY_THROWS_EXCEPTION(
            AccOutcomeUnknownException,
            accRunTask(client.post(QStringLiteral("/api/v1/accounting/suppliers"), AccJsonObject{{"name", "Hawre"}, {"phone", "07501112233"}})));
        // One request, not two: a write of unknown outcome is not sent again, since a repeat could
        // store the supplier twice.
        QCOMPARE(m_standin->requestsTo("/api/v1/accounting/suppliers"), 1);
        // Done all the same.
        QCOMPARE(m_standin->collection("suppliers").rows().back()["name"], AccJson("Hawre"));

        // Counted after the first supplier was stored, so the comparisons below concern the
        // dropped write alone.
        const std::size_t suppliers = m_standin->collection("suppliers").rows().size();
        const AccJsonObject soran{{"name", "Soran"}, {"phone", "07501114455"}};
        accRunTask(client.post(QStringLiteral("/standin/drop-next-write"), {}));
        QVERIFY_THROWS_EXCEPTION(AccOutcomeUnknownException,
                                 accRunTask(client.post(QStringLiteral("/api/v1/accounting/suppliers"), soran)));
        // The first supplier's request and this one; the dropped write is not repeated either.
        // From the client's side both cases look the same, and just the server's rows tell them
        // apart.
        QCOMPARE(m_standin->requestsTo("/api/v1/accounting/suppliers"), 2);
        // Nothing stored; the next write is stored again.
        QCOMPARE(m_standin->collection("suppliers").rows().size(), suppliers);
        accRunTask(client.post(QStringLiteral("/api/v1/accounting/suppliers"), soran));
        QCOMPARE(m_standin->collection("suppliers").rows().size(), suppliers + 1);

        accRunTask(client.post(QStringLiteral("/standin/forget-sessions"), {}));
        try {
            accRunTask(m_api->bootstrap());
            QFAIL("a forgotten session must be refused");
        } catch (const AccApiException &e) {
            // The refusal must be recognisable as an ended session, which calls for a new sign-in,
            // and not as an ordinary error.
            QVERIFY(e.sessionEnded());
        }
        // Forgetting the sessions leaves the accounts in place, so signing in again is enough to
        // go on.
        signIn();
        accRunTask(m_api->bootstrap());
    }

    // The expected lists follow the order of the demo items. They are kept in two halves because
    // the inactive NAP-01 stands between SUG-01 and MILK-01 and shows up when no filter is sent.
    void itemSuggestionsSearchTheItems_data()
    {
        QTest::addColumn<QString>("query"); // the query as sent, after the path
        QTest::addColumn<QStringList>("skus");
        const QStringList first{"RICE-01", "OIL-01", "CHK-01", "TOM-01", "FLR-01", "SUG-01", "COLA-01"};
        const QStringList last{"MILK-01", "OLIVE-01", "CHS-01", "CUP-01"};
        QTest::newRow("no text: every active item") << QStringLiteral("limit=50&active_only=1") << first + last;
        QTest::newRow("no filter: inactive ones too")
            << QString() << first + QStringList{"NAP-01"} + last;
        QTest::newRow("SKU in another case") << QStringLiteral("q=rice&limit=50&active_only=1") << QStringList{"RICE-01"};
        // The percent sequences are the UTF-8 bytes of the two Arabic letters, as they would stand
        // in a real address; in the next row "+" stands for a blank.
        QTest::newRow("Arabic name") << QStringLiteral("q=%D8%B1%D8%B2&limit=50&active_only=1") << QStringList{"RICE-01"};
        QTest::newRow("English name with a blank") << QStringLiteral("q=whole+chicken&limit=50&active_only=1")
                                                   << QStringList{"CHK-01"};
        // Part of a barcode is enough, and two items share this beginning.
        QTest::newRow("barcode") << QStringLiteral("q=628110&limit=50&active_only=1")
                                 << QStringList{"COLA-01", "CUP-01"};
        // The text finds the item but active_only removes it, so the answer is an empty list and
        // not an error.
        QTest::newRow("inactive item left out") << QStringLiteral("q=napkin&limit=50&active_only=1") << QStringList{};
        // The limit counts matches, not items looked at: RICE-01 stands first but does not match,
        // then OIL-01 and CHK-01 (its name has "whole") fill the two places. TOM-01 holds an "o"
        // as well but comes too late.
        QTest::newRow("limit") << QStringLiteral("q=o&limit=2&active_only=1") << QStringList{"OIL-01", "CHK-01"};
    }
    void itemSuggestionsSearchTheItems()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, skus);
        accRunTask(m_api->login(QString::fromLatin1(kAccDemoLogin), QString::fromLatin1(kAccDemoPassword)));
        QString path = QStringLiteral("/api/v1/accounting/items/suggest");
        // The query goes into the path exactly as the row spells it, so the server's own decoding
        // is tested. An empty one leaves out the question mark too.
        if (!query.isEmpty())
            path += QLatin1Char('?') + query;
        const AccJsonObject answer = accRunTask(m_api->client().get(path));
        QStringList found;
        // An item without a SKU would add an empty text and so fail the comparison instead of
        // being passed over.
        for (const AccJsonObject &item : mapList(answer, "items"))
            found << asString(item, "sku").value_or(QString());
        QCOMPARE(found, skus);
    }

    void itemSuggestionsNeedASignIn()
    {
        accRunTask(m_api->saveToken(QStringLiteral("made-up")));
        QVERIFY_THROWS_EXCEPTION(AccApiException, accRunTask(m_api->suggestItems(QStringLiteral("rice"))));
        // Shows that the call was sent and then refused by the server, rather than stopped in the
        // client.
        QCOMPARE(m_standin->last().path, QByteArray("/api/v1/accounting/items/suggest"));
    }

    void updateCheckAnswersThePhase_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("grace");
        QTest::addColumn<bool>("forced");
        QTest::newRow("default") << QStringList() << false << false;
        QTest::newRow("ok") << QStringList({"--update", "ok"}) << false << false;
        QTest::newRow("grace") << QStringList({"--update", "grace"}) << true << false;
        QTest::newRow("forced") << QStringList({"--update", "forced"}) << false << true;
    }
    void updateCheckAnswersThePhase()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, grace);
        QFETCH(bool, forced);
        QCommandLineParser parser;
        accAddDemoOptions(parser);
        // parse() expects the program name as its first entry, hence the extra text. Unlike
        // process(), it reports a bad option by returning false and does not end the program.
        QVERIFY(parser.parse(QStringList(QStringLiteral("acc-standin")) + arguments));
        // The bench made in init() already has its demo data with default options, so this test
        // builds a second one without it and installs the data with the parsed options.
        AccServiceBench bench({.signedIn = false});
        accInstallDemoData(bench.standin(), parser);

        // Asked without signing in: the check has to work before a user is known.
        const AccAppUpdateStatus status = accRunTask(bench.api().checkAppUpdate());

        QCOMPARE(status.isGrace(), grace);
        QCOMPARE(status.isForced(), forced);
        // An update counts as available in both phases; they differ in whether time is left.
        // Worked through the rows: "grace" gives true, true, false and "forced" gives true, false,
        // true for available, grace and forced.
        QCOMPARE(status.updateAvailable(), grace || forced);
        if (grace)
            QVERIFY(status.secondsRemaining().value_or(0) > 0);
        if (grace || forced) {
            QVERIFY(status.downloadUrl().has_value());
            QVERIFY(status.latestVersion().has_value());
        }
    }

    // The item list filters, then pages: active items only unless asked, "q"
    // in the code, the names or the barcode.
    void itemsAreFilteredAndPaged_data()
    {
        QTest::addColumn<bool>("activeOnly");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("perPage");
        QTest::addColumn<QString>("q");
        QTest::addColumn<QStringList>("skus");
        // The number of items that pass the filters over all pages, which may be larger than the
        // list of this page.
        QTest::addColumn<qint64>("total");
        QTest::newRow("active, one page") << true << 1 << 200 << QString()
                                          << QStringList{"RICE-01", "OIL-01", "CHK-01", "TOM-01", "FLR-01", "SUG-01",
                                                         "COLA-01", "MILK-01", "OLIVE-01", "CHS-01", "CUP-01"}
                                          << qint64(11);
        // With three to a page, page 2 holds the fourth to sixth of the twelve items. Twelve is
        // the eleven active ones and NAP-01.
        QTest::newRow("all, second page of three") << false << 2 << 3 << QString()
                                                   << QStringList{"TOM-01", "FLR-01", "SUG-01"} << qint64(12);
        QTest::newRow("Arabic name") << true << 1 << 50 << QStringLiteral("طحين") << QStringList{"FLR-01"} << qint64(1);
        // OLIVE-01 has no "oil" in its code, so it must be found through one of its names.
        QTest::newRow("code in any case") << true << 1 << 50 << QStringLiteral("oil")
                                          << QStringList{"OIL-01", "OLIVE-01"} << qint64(2);
        QTest::newRow("barcode") << true << 1 << 50 << QStringLiteral("62811") << QStringList{"COLA-01", "CUP-01"}
                                 << qint64(2);
        // The text matches an item that the active filter then removes, so the total is 0 as well
        // and not 1.
        QTest::newRow("inactive item only when asked") << true << 1 << 50 << QStringLiteral("napkins")
                                                       << QStringList() << qint64(0);
    }
    void itemsAreFilteredAndPaged()
    {
        QFETCH(bool, activeOnly);
        QFETCH(int, page);
        QFETCH(int, perPage);
        QFETCH(QString, q);
        QFETCH(QStringList, skus);
        QFETCH(qint64, total);
        signIn();
        const AccItemsListResult result = accRunTask(m_api->listItemsPaged({.activeOnly = activeOnly, .page = page, .perPage = perPage, .q = q}));
        QStringList found;
        for (const AccItem &item : result.items)
            found << item.sku().value_or(QString());
        QCOMPARE(found, skus);
        // Checked before it is dereferenced below; QVERIFY leaves the test when the page
        // information is missing.
        QVERIFY(result.meta.has_value());
        QCOMPARE(result.meta->total(), std::optional<qint64>(total));
    }

    // Stock on hand: each row with its item and warehouse; filtered by
    // warehouse, low stock and a search, then paged; unpaged, every row kept
    // (what the transfer and stock count forms read); the same filters export.
    void stockIsFilteredAndPaged_data()
    {
        // 0 in the warehouse and page columns means that the filter is left out of the request, as
        // the test turns it into an empty optional.
        QTest::addColumn<qint64>("warehouse"); // 0: all
        QTest::addColumn<bool>("low");
        QTest::addColumn<QString>("search");
        QTest::addColumn<int>("page");         // 0: unpaged
        QTest::addColumn<QStringList>("rows"); // "sku@warehouse code"
        QTest::addColumn<qint64>("total");
        // An unpaged answer carries no page information, so the total of -1 is not compared.
        QTest::newRow("kitchen, unpaged") << qint64(2) << false << QString() << 0
            << QStringList{"RICE-01@KITCHEN", "OIL-01@KITCHEN", "CHK-01@KITCHEN", "TOM-01@KITCHEN", "FLR-01@KITCHEN",
                           "SUG-01@KITCHEN", "COLA-01@KITCHEN", "NAP-01@KITCHEN"}
            << qint64(-1);
        // The same warehouse as above with its eight rows; TOM-01, SUG-01 and NAP-01 drop out
        // because they are not under their minimum.
        QTest::newRow("low stock: under the minimum, not equal to it") << qint64(2) << true << QString() << 1
            << QStringList{"RICE-01@KITCHEN", "OIL-01@KITCHEN", "CHK-01@KITCHEN", "FLR-01@KITCHEN", "COLA-01@KITCHEN"}
            << qint64(5);
        QTest::newRow("negative is low") << qint64(1) << true << QString() << 1
                                         << QStringList{"CHK-01@MAIN", "NAP-01@MAIN"} << qint64(2);
        QTest::newRow("Arabic name, all warehouses") << qint64(0) << false << QStringLiteral("زيت") << 1
            << QStringList{"OIL-01@MAIN", "OIL-01@KITCHEN", "OIL-01@BAR"} << qint64(3);
        // The blanks around the text are cut and the letter case is ignored before it is compared.
        QTest::newRow("code in any case") << qint64(0) << false << QStringLiteral(" cola-0 ") << 1
            << QStringList{"COLA-01@MAIN", "COLA-01@KITCHEN", "COLA-01@BAR"} << qint64(3);
        // A page beyond the end is answered with an empty list, not an error, and the total still
        // tells that 21 rows match.
        QTest::newRow("past the last page") << qint64(0) << false << QString() << 2 << QStringList{} << qint64(21);
    }
    void stockIsFilteredAndPaged()
    {
        QFETCH(qint64, warehouse);
        QFETCH(bool, low);
        QFETCH(QString, search);
        QFETCH(int, page);
        QFETCH(QStringList, rows);
        QFETCH(qint64, total);
        signIn();
        const std::optional<qint64> id = warehouse ? std::optional<qint64>(warehouse) : std::nullopt;
        const AccInventoryListResult result = accRunTask(m_api->listInventoryPaged(
            {.warehouseId = id, .lowStockOnly = low, .search = search,
             .page = page ? std::optional<int>(page) : std::nullopt}));
        QStringList found;
        for (const AccInventoryStock &row : result.stock) {
            // Reads the item and the warehouse embedded in the row, so the test also depends on
            // both being present and not just their ids. A row becomes, for example,
            // "RICE-01@KITCHEN".
            found << asString(*asMap(row.json(), "item"), "sku").value_or(QString()) + u'@'
                         + asString(*asMap(row.json(), "warehouse"), "code").value_or(QString());
            // Asks whether the values are present, not whether they differ from zero: a quantity
            // of 0 passes.
            QVERIFY(row.itemId() && row.warehouseId() && row.qty());
        }
        QCOMPARE(found, rows);
        // Page information comes back exactly when a page was asked for.
        QCOMPARE(result.meta.has_value(), page > 0);
        if (page)
            QCOMPARE(result.meta->total(), std::optional<qint64>(total));
        // The export takes the same filters but no page. A workbook is a zip archive, so its first
        // four bytes are the zip signature.
        const QByteArray bytes = accRunTask(m_api->exportInventory(low, search, id));
        QVERIFY(bytes.startsWith("PK\x03\x04"));
    }

    // Walks through what the purchase form loads: suppliers, rates, cash accounts and single
    // invoices. The counts are those of the demo data.
    void purchasingSetUpAnswers()
    {
        signIn();
        const QList<AccSupplier> suppliers = accRunTask(m_api->listSuppliersWithBalance());
        QCOMPARE(suppliers.size(), 5);
        QVERIFY(suppliers.first().balance().has_value());
        // A supplier may come without a balance, and the client must keep that apart from a
        // balance of 0.
        QVERIFY(!suppliers.at(3).balance().has_value());

        const AccExchangeRatesResult rates = accRunTask(m_api->getExchangeRates());
        QCOMPARE(rates.currencies.size(), 3);
        const AccCashSetupResult cash = accRunTask(m_api->getCashSetup());
        QCOMPARE(cash.accounts.size(), 2); // none for the euro, which is still available
        QCOMPARE(cash.availableCurrencies.size(), 1);
        QCOMPARE(asString(cash.availableCurrencies.first().json(), "code"), QStringLiteral("EUR"));

        const AccPurchase draft = accRunTask(m_api->getPurchase(1));
        QCOMPARE(asString(draft.json(), "currency_code"), QStringLiteral("USD"));
        QCOMPARE(mapList(draft.json(), "lines").size(), 2);
        const AccPurchase returned = accRunTask(m_api->getPurchase(3));
        QCOMPARE(asString(returned.json(), "status"), QStringLiteral("partially_reversed"));
        // Invoice lines carry the quantity that may still be returned, which the return tests
        // further down work with.
        QVERIFY(accJsonFind(mapList(returned.json(), "lines").first(), "remaining_qty"));
        try {
            accRunTask(m_api->getPurchase(99));
            QFAIL("an unknown purchase must be refused");
        } catch (const AccApiException &e) {
            QCOMPARE(e.statusCode(), 404);
        }
    }

    // Suppliers are added, changed and deleted as the service would, and
    // what it would refuse is refused with its message.
    void suppliersAreKeptAndRefused_data()
    {
        QTest::addColumn<QByteArray>("verb");
        QTest::addColumn<qint64>("id"); // 0: a new supplier
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("refusal"); // empty: accepted
        QTest::addColumn<QString>("after");   // the supplier afterwards: "code|name|phone|pay", or "gone"

        // Blanks around the name are cut, and the code is stored as typed, in small letters. Codes
        // of suppliers are compared without regard to case but not rewritten, unlike those of
        // units and warehouses.
        QTest::newRow("add") << QByteArray("POST") << qint64(0)
                             << QByteArray(R"({"name": " Kirkuk Bakery ", "code": "n-7", "pay_on_purchase": true,
                                              "currency_code": "IQD"})")
                             << QString() << QStringLiteral("n-7|Kirkuk Bakery||1");
        // Trimmed and with case ignored, "ab1 " is the code that supplier 5 has.
        QTest::newRow("add, a code taken in another case")
            << QByteArray("POST") << qint64(0) << QByteArray(R"({"name": "X", "code": "ab1 "})")
            << QStringLiteral("رمز المورد مستخدم لمورد آخر") << QString();
        QTest::newRow("add, a numeric code taken") << QByteArray("POST") << qint64(0)
                                                   << QByteArray(R"({"name": "X", "code": "1001"})")
                                                   << QStringLiteral("رمز المورد مستخدم لمورد آخر") << QString();
        QTest::newRow("add, a blank name") << QByteArray("POST") << qint64(0) << QByteArray(R"({"name": "  "})")
                                           << QStringLiteral("اسم المورد مطلوب") << QString();
        // An edit replaces the whole supplier: the phone is not in the body, so it is empty
        // afterwards instead of keeping its old value.
        QTest::newRow("edit, the phone left out") << QByteArray("PUT") << qint64(3)
                                                  << QByteArray(R"({"name": "مخازن دجلة", "code": "S-003",
                                                                   "pay_on_purchase": false})")
                                                  << QString() << QStringLiteral("S-003|مخازن دجلة||0");
        // The check for a code in use must leave out the supplier being edited, or saving without
        // changing the code would be refused.
        QTest::newRow("edit, keeping its own code") << QByteArray("PUT") << qint64(5)
                                                    << QByteArray(R"({"name": "Al Noor", "code": "ab1",
                                                                     "phone": "0790"})")
                                                    << QString() << QStringLiteral("ab1|Al Noor|0790|0");
        QTest::newRow("edit, another's code") << QByteArray("PUT") << qint64(3)
                                              << QByteArray(R"({"name": "x", "code": "s-001"})")
                                              << QStringLiteral("رمز المورد مستخدم لمورد آخر") << QString();
        QTest::newRow("edit, unknown") << QByteArray("PUT") << qint64(99) << QByteArray(R"({"name": "x"})")
                                       << QStringLiteral("المورد غير موجود") << QString();
        QTest::newRow("delete") << QByteArray("DELETE") << qint64(3) << QByteArray() << QString()
                                << QStringLiteral("gone");
        // The message is the reason given for this supplier; the next row shows the general text
        // used when there is none.
        QTest::newRow("delete refused, with the reason") << QByteArray("DELETE") << qint64(1) << QByteArray()
                                                         << QStringLiteral("للمورد فواتير مسجلة") << QString();
        QTest::newRow("delete refused, no reason") << QByteArray("DELETE") << qint64(5) << QByteArray()
                                                   << QStringLiteral("لا يمكن حذف هذا المورد") << QString();
    }
    void suppliersAreKeptAndRefused()
    {
        QFETCH(QByteArray, verb);
        QFETCH(qint64, id);
        QFETCH(QByteArray, body);
        QFETCH(QString, refusal);
        QFETCH(QString, after);
        signIn();
        const QList<AccSupplier> before = accRunTask(m_api->listSuppliersWithBalance());
        // A delete has no body, and parsing empty text would throw, hence the test for it. The
        // parsed value is a temporary, so the object is copied out of it here.
        const AccJsonObject sent = body.isEmpty() ? AccJsonObject()
                                                  : AccJson::parse(body.toStdString()).get_ref<const AccJsonObject &>();
        // The supplier written: the one named, or the one created (0: none).
        qint64 changed = id;
        try {
            // A new supplier's id is known only from the answer. A missing one becomes 0, which no
            // row is expected to have, so the lookup below would then end in "gone".
            if (verb == "POST")
                changed = accRunTask(m_api->createSupplier(sent)).supplier.id().value_or(0);
            else if (verb == "PUT")
                accRunTask(m_api->updateSupplier(id, sent));
            else
                accRunTask(m_api->deleteSupplier(id));
            // Reached when the call succeeded: a row that expects a refusal fails here.
            QVERIFY2(refusal.isEmpty(), "accepted what the service refuses");
        } catch (const AccApiException &e) {
            // A row that expects success has an empty refusal, so an unexpected error fails here
            // and shows its message.
            QCOMPARE(e.message(), refusal);
            QCOMPARE(accRunTask(m_api->listSuppliersWithBalance()).size(), before.size());
            return;
        }
        // Stands when no supplier in the list has the id, which is what the delete row expects.
        QString found = QStringLiteral("gone");
        for (const AccSupplier &supplier : accRunTask(m_api->listSuppliersWithBalance())) {
            if (supplier.id().value_or(0) != changed)
                continue;
            const AccJsonObject &row = supplier.json();
            // Joins the row into one text so that a single comparison shows every difference; the
            // flag prints as 1 or 0, as in "n-7|Kirkuk Bakery||1".
            found = QStringList{asString(row, "code").value_or(QString()), supplier.name().value_or(QString()),
                                supplier.phone().value_or(QString()),
                                QString::number(asBool(row, "pay_on_purchase", false))}
                        .join(QLatin1Char('|'));
        }
        QCOMPARE(found, after);
    }

    // Exports and templates are workbooks; a CSV file is imported row by row.
    void supplierSpreadsheets()
    {
        signIn();
        const QByteArray exported = accRunTask(m_api->excel().exportSuppliers());
        QVERIFY(exported.startsWith("PK\x03\x04"));
        QVERIFY(exported.contains("Al Noor Trading"));
        QVERIFY(exported.contains(QStringLiteral("ألبان كركوك").toUtf8()));
        const QByteArray blank = accRunTask(m_api->excel().suppliersImportTemplate());
        // The template has the heading row but none of the suppliers.
        QVERIFY(blank.contains("<t>name</t>"));
        QVERIFY(!blank.contains("Al Noor"));

        QTemporaryDir dir;
        const QString csv = dir.filePath(QStringLiteral("suppliers.csv"));
        QFile file(csv);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Rows are numbered as in a spreadsheet, the heading being 1. Row 2 is taken, its name
        // trimmed; row 3 has no name; row 4 uses the code of supplier 5 in capitals; the blank
        // line at the end is neither imported nor reported.
        file.write("code,name,phone\r\nZ-1, Basra Fish ,0780\r\nZ-2,,\r\nAB1,Copy,\r\n\r\n");
        // Closing writes out what is still buffered, so that the import reads the complete file.
        file.close();
        const AccJsonObject answer = accRunTask(m_api->excel().importSuppliers(csv));
        QCOMPARE(asString(answer, "message"), std::optional<QString>(QStringLiteral("تم استيراد 1 مورد")));
        QCOMPARE(stringList(answer, "errors"),
                 (QStringList{QStringLiteral("الصف 3: اسم المورد مطلوب"), QStringLiteral("الصف 4: رمز المورد مستخدم لمورد آخر")}));
        const QList<AccSupplier> suppliers = accRunTask(m_api->listSuppliersWithBalance());
        // The five demo suppliers and the one accepted row; the refused rows do not stop it from
        // being stored.
        QCOMPARE(suppliers.size(), 6);
        QCOMPARE(suppliers.last().name(), std::optional<QString>(QStringLiteral("Basra Fish")));

        const QString workbook = dir.filePath(QStringLiteral("suppliers.xlsx"));
        QFile saved(workbook);
        QVERIFY(saved.open(QIODevice::WriteOnly));
        saved.write(blank);
        saved.close();
        // The template is read back as a workbook. Having no rows below its heading, it gets a
        // message but adds no supplier.
        const AccJsonObject read = accRunTask(m_api->excel().importSuppliers(workbook));
        QVERIFY(accJsonFind(read, "message"));
        QCOMPARE(accRunTask(m_api->listSuppliersWithBalance()).size(), 6);
    }

    // Return drafts are kept on the invoice, posting applies the return sent,
    // and what the service would refuse is refused.
    void purchaseReturnsChangeTheInvoice_data()
    {
        // The status applies to saving the draft and to posting alike, as both must check the
        // return by the same rules. The last two columns are left empty where the return is
        // refused.
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status"); // of the answer to the draft and the post
        QTest::addColumn<QString>("after"); // the invoice's status after the post
        QTest::addColumn<QString>("remaining"); // "line=remaining qty" after the post

        // Invoice 2 has lines 3 (15 left) and 4 (10 left).
        QTest::newRow("partial") << qint64(2) << QByteArray(R"({"is_full": false, "lines": [{"line_id": 4, "qty": 4}]})")
                                 << 200 << QStringLiteral("partially_reversed") << QStringLiteral("3=15;4=6");
        QTest::newRow("all of it, line by line")
            << qint64(2)
            << QByteArray(R"({"reversal_date": "2026-06-02", "is_full": false,
                               "lines": [{"line_id": 3, "qty": 15}, {"line_id": 4, "qty": 10.00005}]})")
            << 200 << QStringLiteral("reversed") << QStringLiteral("3=0;4=0");
        // A full return names no lines; everything that remains on the invoice goes back.
        QTest::newRow("full") << qint64(3) << QByteArray(R"({"is_full": true})") << 200 << QStringLiteral("reversed")
                              << QStringLiteral("5=0;6=0;7=0");
        QTest::newRow("a draft invoice") << qint64(1) << QByteArray(R"({"is_full": true})") << 422 << QString() << QString();
        QTest::newRow("a line of another invoice")
            << qint64(2) << QByteArray(R"({"is_full": false, "lines": [{"line_id": 5, "qty": 1}]})") << 422 << QString() << QString();
        QTest::newRow("above the remaining")
            << qint64(2) << QByteArray(R"({"is_full": false, "lines": [{"line_id": 4, "qty": 10.001}]})") << 422
            << QString() << QString();
        // Lines may be left out only when the return is a full one.
        QTest::newRow("no lines") << qint64(2) << QByteArray(R"({"is_full": false})") << 422 << QString() << QString();
        QTest::newRow("not a date") << qint64(2) << QByteArray(R"({"reversal_date": "02/06/2026", "is_full": true})")
                                    << 422 << QString() << QString();
        QTest::newRow("no such invoice") << qint64(99) << QByteArray(R"({"is_full": true})") << 404 << QString() << QString();
    }
    void purchaseReturnsChangeTheInvoice()
    {
        QFETCH(qint64, id);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, after);
        QFETCH(QString, remaining);
        signIn();
        const AccJson sent = AccJson::parse(body.toStdString());
        // Every row must state is_full, because the key is read here without checking that it
        // exists.
        const bool isFull = sent["is_full"].get<bool>();
        // An empty optional means that the body had no "lines" key, which is not the same as
        // sending an empty list.
        std::optional<QList<AccJsonObject>> lines;
        if (const AccJson *given = accJsonFind(sent, "lines")) {
            lines.emplace();
            for (const AccJson &line : *given)
                lines->append(line.get_ref<const AccJsonObject &>());
        }
        const QString date = asString(sent, "reversal_date").value_or(QString());
        // Runs the call and returns the status of its refusal, or 200 when it went through. The
        // task is moved along since a coroutine task cannot be copied.
        const auto refused = [&](QCoro::Task<> call) {
            try {
                accRunTask(std::move(call));
                return 200;
            } catch (const AccApiException &e) {
                return int(e.statusCode());
            }
        };
        QCOMPARE(refused(m_api->savePurchaseReversalDraft(
                     id, {.isFull = isFull, .lines = lines, .notes = QStringLiteral("n"), .reversalDate = date})),
                 status);
        if (status != 200) {
            // accDropResult() turns the posting task into one without a result, so that the same
            // lambda can take it.
            QCOMPARE(refused(accDropResult(
                         m_api->postPurchaseReversalDraft(id, {.isFull = isFull, .lines = lines, .reversalDate = date}))),
                     status);
            return;
        }
        const AccPurchase withDraft = accRunTask(m_api->getPurchase(id));
        // The saved draft comes back as part of the invoice, so reading the invoice is how a form
        // finds it again.
        const AccJsonObject *draft = asMap(withDraft.json(), "reversal_draft");
        QVERIFY(draft);
        QCOMPARE(asBool(*draft, "is_full", false), isFull);
        QCOMPARE(asString(*draft, "notes"), std::optional<QString>(QStringLiteral("n")));
        // Removed before posting on purpose: what is posted below must come from the lines sent
        // with the call and not from a stored draft.
        accRunTask(m_api->deletePurchaseReversalDraft(id));
        const AccPurchase withoutDraft = accRunTask(m_api->getPurchase(id));
        QVERIFY(!asMap(withoutDraft.json(), "reversal_draft"));

        const AccPurchaseReverseResult posted =
            accRunTask(m_api->postPurchaseReversalDraft(id, {.isFull = isFull, .lines = lines, .reversalDate = date}));
        QCOMPARE(posted.purchase.status(), std::optional<QString>(after));
        QStringList left;
        for (const AccJsonObject &line : mapList(posted.purchase.json(), "lines")) {
            left << QStringLiteral("%1=%2").arg(asInt(line, "id").value_or(0)).arg(
                        asDouble(line, "remaining_qty").value_or(-1));
        }
        QCOMPARE(left.join(QLatin1Char(';')), remaining);
        // Read once more, so that the new status is known to be stored and not just part of the
        // answer.
        QCOMPARE(accRunTask(m_api->getPurchase(id)).status(), std::optional<QString>(after));
    }

    // The invoices of a return scope, newest first: the drafts waiting
    // ("pending") or what may still be returned ("reversible").
    void purchasesForReturn_data()
    {
        // Dates and search text are left empty where the row does not use them; the test then
        // leaves them out of the request.
        QTest::addColumn<QString>("scope");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("found"); // the invoice ids, or the refusal's status

        QTest::newRow("pending drafts") << "pending" << "" << "" << "" << "5,4";
        // From 2026-05-09 on: the demo's older invoices stand before.
        QTest::newRow("reversible, no draft invoice") << "reversible" << "" << "2026-05-09" << "" << "5,4,2,3";
        // Matches part of the supplier's name in another letter case.
        QTest::newRow("by supplier, any case") << "reversible" << "erBIL" << "2026-05-09" << "" << "5";
        QTest::newRow("by Arabic supplier") << "reversible" << "الرافدين" << "2026-05-09" << "" << "4,2";
        // Part of the invoice number is enough. No start date is needed here, as no older invoice
        // matches the text.
        QTest::newRow("by invoice number") << "reversible" << "0510" << "" << "" << "3";
        QTest::newRow("within dates") << "reversible" << "" << "2026-05-20" << "2026-05-25" << "4,2";
        QTest::newRow("from only") << "pending" << "" << "2026-05-26" << "" << "5";
        QTest::newRow("nothing on a day") << "reversible" << "" << "2026-06-03" << "2026-06-03" << "";
        // A scope is required: leaving it empty is refused rather than read as "everything".
        QTest::newRow("no scope") << "" << "" << "" << "" << "422";
    }
    void purchasesForReturn()
    {
        QFETCH(QString, scope);
        QFETCH(QString, search);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, found);
        signIn();
        const auto given = [](const QString &text) { return text.isEmpty() ? std::nullopt : std::optional(text); };
        QStringList ids;
        try {
            const QList<AccPurchase> purchases = accRunTask(m_api->listPurchasesForReversal(
                {.scope = scope, .from = given(from), .to = given(to), .search = given(search)}));
            for (const AccPurchase &purchase : purchases)
                ids << QString::number(purchase.id().value_or(0));
        } catch (const AccApiException &e) {
            // The status takes the place of the ids, so one comparison covers both lists and
            // refusals.
            ids << QString::number(e.statusCode());
        }
        QCOMPARE(ids.join(QLatin1Char(',')), found);
    }

    // A saved invoice is stored as a draft with its rows embedded and its
    // totals computed; only drafts change or post.
    void purchaseInvoicesAreStoredAndPosted()
    {
        signIn();
        // Takes tasks of differing result types, as creating, changing and posting return
        // different things, and reduces them to a status with 200 for success.
        const auto status = [](auto call) {
            try {
                accRunTask(std::move(call));
                return 200;
            } catch (const AccApiException &e) {
                return int(e.statusCode());
            }
        };
        // Returns a copy: the automatic return type drops the reference, which would otherwise
        // point into the parsed temporary.
        const auto body = [](const char *text) { return AccJson::parse(text).get_ref<const AccJsonObject &>(); };
        const AccJsonObject valid = body(R"({"invoice_no": "PUR-X", "invoice_date": "2026-06-03", "warehouse_id": 2,
            "supplier_id": 1, "discount": 1.5, "currency_code": "USD", "exchange_rate": 1480.0,
            "lines": [{"item_id": 1, "qty": 2.0, "unit_cost": 10.0}, {"item_id": 2, "qty": 1.0, "unit_cost": 0.5}]})");

        const AccPurchase created = accRunTask(m_api->createPurchase(valid)).purchase;
        const qint64 id = created.id().value_or(0);
        // The number must be a new one and not one of the invoices 1 to 5 that other tests name.
        QVERIFY(id > 5);
        const AccJsonObject &stored = created.json();
        QCOMPARE(asString(stored, "status"), std::optional<QString>(QStringLiteral("draft")));
        // 2 × 10.0 + 1 × 0.5 = 20.5, and less the discount of 1.5 the total is 19.0, both in the
        // invoice's own dollars.
        QCOMPARE(asDouble(stored, "subtotal"), std::optional<double>(20.5));
        QCOMPARE(asDouble(stored, "total"), std::optional<double>(19.0));
        // The body named the warehouse and items by id; the stored invoice holds their rows, so
        // that a reader needs no second request.
        QCOMPARE(asString(*asMap(stored, "warehouse"), "code"), std::optional<QString>(QStringLiteral("KITCHEN")));
        QCOMPARE(asString(*asMap(mapList(stored, "lines").first(), "item"), "sku"),
                 std::optional<QString>(QStringLiteral("RICE-01")));
        // A field that was not sent may be absent or null; both are read as no notes.
        QVERIFY(!accJsonFind(stored, "notes") || accJsonFind(stored, "notes")->is_null());

        AccJsonObject changed = valid;
        changed["notes"] = "paid";
        changed["lines"] = AccJson::parse(R"([{"item_id": 3, "qty": 4.0, "unit_cost": 2.5}])");
        const AccPurchase updated = accRunTask(m_api->updatePurchase(id, changed));
        QCOMPARE(updated.id(), std::optional<qint64>(id));
        // The new lines replace the old ones instead of being added to them: 4 × 2.5 = 10, less
        // the unchanged discount of 1.5, gives 8.5.
        QCOMPARE(asDouble(updated.json(), "total"), std::optional<double>(8.5));
        QCOMPARE(accRunTask(m_api->getPurchase(id)).json(), updated.json());

        // Refused: a body the service cannot store, a change or a post of a
        // posted invoice, an unknown one.
        for (const char *key : {"warehouse_id", "supplier_id", "lines", "invoice_date", "exchange_rate"}) {
            // Starts from the complete invoice each time, so that exactly one required field is
            // missing.
            AccJsonObject broken = valid;
            broken.erase(key);
            QCOMPARE(status(m_api->createPurchase(broken)), 422);
        }
        // One unknown id refuses the whole request. The next check shows that the known invoice
        // was not posted along the way.
        QCOMPARE(status(m_api->postPurchases({id, 99})), 404);
        QCOMPARE(accRunTask(m_api->getPurchase(id)).status(), std::optional<QString>(QStringLiteral("draft")));
        accRunTask(m_api->postPurchases({id}));
        const AccPurchase posted = accRunTask(m_api->getPurchase(id));
        QCOMPARE(posted.status(), std::optional<QString>(QStringLiteral("posted")));
        // Posting opens the whole quantity of the line for return: the 4 of the changed invoice.
        QCOMPARE(asDouble(mapList(posted.json(), "lines").first(), "remaining_qty"), std::optional<double>(4));
        // Once posted, an invoice can be neither changed nor posted again; an unknown id is told
        // apart by 404.
        QCOMPARE(status(m_api->updatePurchase(id, valid)), 422);
        QCOMPARE(status(m_api->postPurchases({id})), 422);
        QCOMPARE(status(m_api->updatePurchase(99, valid)), 404);
    }

    // A month's staff are those hired by its end: سارا علي, hired on
    // 2024-09-01, is not listed for August 2024 (nor in its workbook's
    // rows), and is for September.
    void staffOfAMonthWereHiredByThen()
    {
        signIn();
        // Lists the active staff of one month by name. Year and month both go into the query,
        // since who is shown depends on the hiring date.
        const auto names = [this](int year, int month) {
            QStringList shown;
            const AccStaffQuery query{.year = year, .month = month, .status = QStringLiteral("active")};
            for (const AccStaffMember &row : accRunTask(m_api->listStaff(query)).staff)
                shown << asText(row.json(), "name");
            return shown;
        };
        const QString sara = QStringLiteral("سارا علي");
        QVERIFY(!names(2024, 8).contains(sara));
        // Fixes how many were hired by then, so the missing name above is not due to an empty
        // list.
        QCOMPARE(names(2024, 8).size(), 2);
        QVERIFY(names(2024, 9).contains(sara));
        // Before the first hiring date the list is empty and not refused.
        QCOMPARE(names(2021, 9), QStringList());
    }

    // A posted purchase brings its lines into its warehouse's stock, each a
    // "purchase" movement at its cost in dinars; a posted return takes the
    // returned quantities out again, each a "purchase_return" movement.
    void postedPurchasesAndReturnsMoveTheStock()
    {
        signIn();
        // Goes through the warehouse's rows and keeps the quantity of the item. -1 means that it
        // has no row there, which differs from a row with 0.
        const auto onHand = [this](qint64 item, qint64 warehouse) {
            double qty = -1;
            for (const AccInventoryStock &row : accRunTask(m_api->listInventory(warehouse)))
                qty = row.itemId() == item ? row.qty().value_or(0) : qty;
            return qty;
        };
        // Movements are added at the end, so the count taken before an action marks where its own
        // rows begin. A row reads like "purchase RICE-01 20@2220 KITCHEN PUR-S".
        const auto movementsSince = [this](std::size_t from) {
            QStringList lines;
            const std::vector<AccJson> &rows = m_standin->collection("movements").rows();
            for (std::size_t i = from; i < rows.size(); ++i) {
                const AccJson &row = rows[i];
                // Each arg() call fills the lowest markers still open: the first two texts take %1
                // and %2, the numbers %3 and %4, the last two texts %5 and %6. Changing the order
                // of the calls would mix up the fields.
                lines << QStringLiteral("%1 %2 %3@%4 %5 %6")
                             .arg(asText(row, "movement_type"), asText(row["item"], "sku"))
                             .arg(asDouble(row, "qty").value_or(0))
                             .arg(asDouble(row, "unit_cost").value_or(0))
                             .arg(asText(row["warehouse"], "code"), asText(row, "notes"));
            }
            return lines;
        };
        const double rice = onHand(1, 2);
        const double oil = onHand(2, 2);
        // Pins the starting quantities, on which the fixed figures below rest.
        QCOMPARE(rice, 12.5);
        QCOMPARE(oil, 6.0);
        const AccJsonObject body = AccJson::parse(R"({"invoice_no": "PUR-S", "invoice_date": "2026-06-03",
            "warehouse_id": 2, "supplier_id": 1, "currency_code": "USD", "exchange_rate": 1480.0,
            "lines": [{"item_id": 1, "qty": 20.0, "unit_cost": 1.5}, {"item_id": 2, "qty": 4.0, "unit_cost": 2.5}]})")
                                       .get_ref<const AccJsonObject &>();
        const qint64 id = accRunTask(m_api->createPurchase(body)).purchase.id().value_or(0);
        // A draft moves nothing.
        QCOMPARE(onHand(1, 2), rice);
        std::size_t seen = m_standin->collection("movements").rows().size();
        accRunTask(m_api->postPurchases({id}));
        // 12.5 + 20 rice and 6 + 4 oil.
        QCOMPARE(onHand(1, 2), 32.5);
        QCOMPARE(onHand(2, 2), 10.0);
        // Costs are recorded in dinars at the invoice's rate: 1.5 × 1480 = 2220 and 2.5 × 1480 =
        // 3700.
        QCOMPARE(movementsSince(seen), (QStringList{QStringLiteral("purchase RICE-01 20@2220 KITCHEN PUR-S"),
                                                    QStringLiteral("purchase OIL-01 4@3700 KITCHEN PUR-S")}));

        // Part of the rice goes back, then the rest of the invoice.
        const AccPurchase posted = accRunTask(m_api->getPurchase(id));
        // A return names lines of the invoice, not items, and the line ids are given out when the
        // invoice is stored, so they have to be read back.
        const qint64 riceLine = asInt(mapList(posted.json(), "lines").first(), "id").value_or(0);
        seen = m_standin->collection("movements").rows().size();
        accRunTask(m_api->postPurchaseReversalDraft(
            id, {.isFull = false,
                 .lines = QList<AccJsonObject>{AccJson{{"line_id", riceLine}, {"qty", 7.5}}.get_ref<const AccJsonObject &>()},
                 .reversalDate = QStringLiteral("2026-06-04")}));
        // 32.5 - 7.5; the oil is not named in the return and stays.
        QCOMPARE(onHand(1, 2), 25.0);
        QCOMPARE(onHand(2, 2), 10.0);
        QCOMPARE(movementsSince(seen), QStringList{QStringLiteral("purchase_return RICE-01 -7.5@2220 KITCHEN PUR-S")});
        seen = m_standin->collection("movements").rows().size();
        // A full return takes what is left and not what was bought: 20 - 7.5 = 12.5 rice and the 4
        // oil. Stock is then back at its starting figures.
        accRunTask(m_api->postPurchaseReversalDraft(id, {.isFull = true, .reversalDate = QStringLiteral("2026-06-05")}));
        QCOMPARE(onHand(1, 2), rice);
        QCOMPARE(onHand(2, 2), oil);
        QCOMPARE(movementsSince(seen), (QStringList{QStringLiteral("purchase_return RICE-01 -12.5@2220 KITCHEN PUR-S"),
                                                    QStringLiteral("purchase_return OIL-01 -4@3700 KITCHEN PUR-S")}));
        // The movement carries the date of the return and not that of the invoice or the day of
        // the test.
        QCOMPARE(asText(m_standin->collection("movements").rows().back(), "movement_date"), QStringLiteral("2026-06-05"));
    }

    // Units and warehouses are kept like the service keeps them: codes are
    // unique (trimmed, any letter case) and stored in capitals, a row the
    // service guards (or an item uses) is not deleted, and the spreadsheets
    // are workbooks.
    void codedListsKeepTheirRules_data()
    {
        QTest::addColumn<QByteArray>("verb");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("answer"); // a text the answer holds

        // The code is trimmed and put in capitals before it is stored, which the answer shows.
        QTest::newRow("new unit") << QByteArray("POST") << QStringLiteral("units")
                                  << QByteArray(R"({"code": " tbsp ", "name": "Spoon"})") << 201
                                  << QStringLiteral(R"("code":"TBSP")");
        // The refusal names the field it concerns under "errors", so that a form can mark it.
        QTest::newRow("a code taken in another case") << QByteArray("POST") << QStringLiteral("units")
                                                      << QByteArray(R"({"code": " kg "})") << 422
                                                      << QStringLiteral(R"("errors":{"code":["رمز الوحدة مستخدم مسبقاً"]})");
        QTest::newRow("an empty code") << QByteArray("POST") << QStringLiteral("warehouses")
                                       << QByteArray(R"({"code": "  ", "department": "x"})") << 422
                                       << QStringLiteral("رمز المستودع مطلوب");
        // The unit's own code does not count as taken, even in small letters. The text sent as
        // "name" comes back as "name_en".
        QTest::newRow("a unit keeps its own code") << QByteArray("PATCH") << QStringLiteral("units/1")
                                                   << QByteArray(R"({"code": "kg", "name": "Kilo"})") << 200
                                                   << QStringLiteral(R"("name_en":"Kilo")");
        QTest::newRow("another unit's code") << QByteArray("PATCH") << QStringLiteral("units/2")
                                             << QByteArray(R"({"code": "KG"})") << 422 << QStringLiteral("errors");
        QTest::newRow("a department") << QByteArray("PATCH") << QStringLiteral("warehouses/1")
                                      << QByteArray(R"({"code": "MAIN", "department": "المخزن"})") << 200
                                      << QStringLiteral(R"("department":"المخزن")");
        // The expected text is empty and is found in any answer, so this row checks the status
        // alone.
        QTest::newRow("no such unit") << QByteArray("PATCH") << QStringLiteral("units/99")
                                      << QByteArray(R"({"code": "X"})") << 404 << QString();
        QTest::newRow("a guarded unit") << QByteArray("DELETE") << QStringLiteral("units/1") << QByteArray() << 422
                                        << QStringLiteral("الوحدة مستخدمة في أصناف المخزون");
        // The refusal comes from the items measured in this unit; deleting it would leave them
        // without one.
        QTest::newRow("a unit items are measured in") << QByteArray("DELETE") << QStringLiteral("units/2")
                                                      << QByteArray() << 422
                                                      << QStringLiteral("الوحدة مستخدمة في أصناف المخزون");
        QTest::newRow("a unit no item uses") << QByteArray("DELETE") << QStringLiteral("units/5") << QByteArray()
                                             << 200 << QStringLiteral("تم حذف الوحدة");
        QTest::newRow("a guarded warehouse") << QByteArray("DELETE") << QStringLiteral("warehouses/1") << QByteArray()
                                             << 422 << QStringLiteral("المستودع الافتراضي");
        QTest::newRow("a warehouse holding stock") << QByteArray("DELETE") << QStringLiteral("warehouses/2")
                                                   << QByteArray() << 422 << QStringLiteral("المستودع يحتوي على مخزون");
    }
    void codedListsKeepTheirRules()
    {
        QFETCH(QByteArray, verb);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, answer);
        signIn();
        const QString target = QStringLiteral("/api/v1/accounting/") + path;
        // A delete has no body to parse, so an empty object stands in; that branch does not send
        // it.
        const AccJson parsed = body.isEmpty() ? AccJson::object() : AccJson::parse(body.toStdString());
        const AccJsonObject sent = parsed.get_ref<const AccJsonObject &>();
        AccApiClient &client = m_bench->client();
        // Success stays at 200, as the client does not pass on which success status it got.
        int got = 200;
        AccJson reply;
        try {
            if (verb == "POST")
                reply = accRunTask(client.post(target, sent));
            else if (verb == "PATCH")
                reply = accRunTask(client.patch(target, sent));
            else
                reply = accRunTask(client.del(target));
        } catch (const AccApiException &e) {
            got = int(e.statusCode());
            // The body of a refusal is searched just like a normal answer, so the messages are
            // checked as the server sent them.
            reply = e.body();
        }
        // dump() writes compact JSON with its letters unescaped. The expected pieces must
        // therefore be spelled without blanks after the colons.
        const QString text = QString::fromStdString(reply.dump());
        QCOMPARE(got, status == 201 ? 200 : status); // the client takes any success alike
        QCOMPARE(m_standin->last().target, target.toUtf8());
        QVERIFY2(text.contains(answer), qPrintable(text));
        if (status == 201)
            QCOMPARE(m_standin->last().verb, QByteArray("POST"));

        // A refused request changes nothing.
        if (status >= 400) {
            // The six units and three warehouses the demo starts with.
            QCOMPARE(accRunTask(m_api->listUnits()).size(), 6);
            QCOMPARE(accRunTask(m_api->listWarehouses()).size(), 3);
        }
    }

    // A warehouse that holds stock, or that a count or a transfer names, is
    // kept, and the list says why; one nothing uses goes.
    void warehousesInUseAreKept()
    {
        signIn();
        AccStandinCollection &warehouses = m_standin->collection("warehouses");
        // Writes straight into the server's rows, past the checks of its routes, and returns the
        // id given out by insert().
        const auto add = [&](const char *code) {
            return warehouses.insert({{"code", code}, {"name", code}, {"can_delete", true}})["id"].get<qint64>();
        };
        // Four cases: nothing uses the first, a stock count names the second, a transfer goes to
        // the third, and the fourth has a stock row with quantity 0.
        const qint64 free = add("FREE");
        const qint64 counted = add("COUNTED");
        const qint64 sent = add("SENT");
        const qint64 emptied = add("EMPTIED");
        m_standin->collection("stock_counts").insert({{"warehouse_id", counted}, {"lines", AccJson::array()}});
        m_standin->collection("transfers").insert({{"from_warehouse_id", 1}, {"to_warehouse_id", sent}});
        m_standin->collection("stock_lines").insert({{"item_id", 1}, {"warehouse_id", emptied}, {"qty", 0}});

        QHash<qint64, QString> reasons;
        // Gathers the reasons of those that may not be deleted. The new rows were inserted with
        // can_delete true, so a false here is worked out from their use when the list is asked
        // for.
        for (const AccWarehouse &row : accRunTask(m_api->listWarehouses())) {
            if (asBool(row.json(), "can_delete") == false)
                reasons.insert(asInt(row.json(), "id").value_or(0),
                               asString(row.json(), "delete_block_reason").value_or(QString()));
        }
        QCOMPARE(reasons.value(2), QStringLiteral("المستودع يحتوي على مخزون"));
        QCOMPARE(reasons.value(counted), QStringLiteral("المستودع مستخدم في جرد مخزون"));
        QCOMPARE(reasons.value(sent), QStringLiteral("المستودع مستخدم في تحويل مخزون"));
        QVERIFY(!reasons.contains(free));
        QVERIFY(!reasons.contains(emptied)); // no stock left in it

        const auto remove = [&](qint64 id) {
            try {
                accRunTask(m_bench->client().del(QStringLiteral("/api/v1/accounting/warehouses/%1").arg(id)));
                return 200;
            } catch (const AccApiException &e) {
                return int(e.statusCode());
            }
        };
        // The delete request must reach the same verdict as the list, since a client could send it
        // without having looked at the list.
        QCOMPARE(remove(counted), 422);
        QCOMPARE(remove(sent), 422);
        QCOMPARE(remove(free), 200);
        QCOMPARE(remove(emptied), 200);
        // Reads the rows themselves: refused deletes left theirs in place and the accepted one
        // removed its own.
        QVERIFY(warehouses.find(counted) && warehouses.find(sent) && !warehouses.find(free));
    }

    // The items import reads the uploaded rows, from a workbook or a CSV
    // file: it adds what it takes and tells why it left the others out.
    void itemsImportReadsTheRows()
    {
        signIn();
        QTemporaryDir dir;
        const QString workbook = dir.filePath(QStringLiteral("items.xlsx"));
        QFile file(workbook);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Below the heading: a good row, a SKU already taken in capitals, a row without a name,
        // one with the unknown unit MUG, and an empty row. Three are reported and the empty one is
        // passed over.
        file.write(accStandinWorkbook({QStringLiteral("sku"), QStringLiteral("name"), QStringLiteral("unit"),
                                       QStringLiteral("min_stock")},
                                      {{QStringLiteral("SALT-01"), QStringLiteral("Sea salt"), QStringLiteral("kg"),
                                        QStringLiteral("2.5")},
                                       {QStringLiteral("rice-01"), QStringLiteral("Rice again"), QString(), QString()},
                                       {QStringLiteral("NONAME"), QString(), QString(), QString()},
                                       {QStringLiteral("CUP-01"), QStringLiteral("Cup"), QStringLiteral("MUG"), QString()},
                                       {QString(), QString(), QString(), QString()}}));
        file.close();
        const int before = int(m_standin->collection("items").rows().size());
        const AccJsonObject answer = accRunTask(m_api->excel().importItems(workbook));
        QCOMPARE(asInt(answer, "imported"), std::optional<qint64>(1));
        QCOMPARE(stringList(answer, "errors").size(), 3);
        // The heading is row 1 and the good item row 2, so the first complaint concerns row 3.
        QVERIFY(stringList(answer, "errors").at(0).startsWith(QStringLiteral("الصف 3: ")));
        QCOMPARE(int(m_standin->collection("items").rows().size()), before + 1);
        const AccJson &salt = m_standin->collection("items").rows().back();
        QCOMPARE(asString(salt, "sku"), std::optional<QString>(QStringLiteral("SALT-01")));
        QCOMPARE(asDouble(salt, "min_stock"), std::optional<double>(2.5));
        // The unit was given as "kg" and is matched without regard to case; the item then holds
        // the unit's own row, with its code in capitals.
        QCOMPARE(asString(salt["unit"], "code"), std::optional<QString>(QStringLiteral("KG")));

        // A CSV file, its quoted cell holding a comma.
        const QString csv = dir.filePath(QStringLiteral("items.csv"));
        QFile text(csv);
        QVERIFY(text.open(QIODevice::WriteOnly));
        // The quotes keep the comma inside the name. Split at each comma, the name would end after
        // "Oil".
        text.write("sku,name\r\nOIL-02,\"Oil, olive\"\r\n");
        text.close();
        QCOMPARE(asInt(accRunTask(m_api->excel().importItems(csv)), "imported"), std::optional<qint64>(1));
        QCOMPARE(asString(m_standin->collection("items").rows().back(), "name"),
                 std::optional<QString>(QStringLiteral("Oil, olive")));

        // Four bytes are no spreadsheet; a sheet without the two columns is refused.
        for (const QByteArray &bytes : {QByteArray("PK\x03\x04"), accStandinWorkbook({QStringLiteral("code")}, {})}) {
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // Both contents are written over the same path, whose name ends in .xlsx, so the
            // refusal must come from reading the bytes and not from the file's name.
            file.write(bytes);
            file.close();
            int status = 200;
            try {
                accRunTask(m_api->excel().importItems(workbook));
            } catch (const AccApiException &e) {
                status = int(e.statusCode());
            }
            QCOMPARE(status, 422);
        }
    }

    void codedListsExchangeWorkbooks()
    {
        signIn();
        const QList<AccWarehouse> warehouses = accRunTask(m_api->listWarehouses());
        QCOMPARE(asString(warehouses.at(1).json(), "department"), std::optional<QString>(QStringLiteral("المطبخ")));
        // A warehouse without a department lacks the key altogether.
        QVERIFY(!accJsonFind(warehouses.at(0).json(), "department"));
        // The four downloads have the same signature, so they are called in turn through pointers
        // to members.
        for (QCoro::Task<QByteArray> (ExcelApi::*fetch)() :
             {&ExcelApi::exportUnits, &ExcelApi::unitsImportTemplate, &ExcelApi::exportWarehouses,
              &ExcelApi::warehousesImportTemplate}) {
            const QByteArray bytes = accRunTask((m_api->excel().*fetch)());
            QVERIFY(bytes.startsWith("PK\x03\x04"));
            // Names of archive entries stand uncompressed in a zip file, so the sheet's path can
            // be looked for directly.
            QVERIFY(bytes.contains("xl/worksheets/sheet1.xml"));
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("units.xlsx"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Not a readable workbook, just its signature and some text. The units import answers it
        // with a message all the same, so this part checks the upload and not the reading of rows,
        // unlike the items import.
        file.write("PK\x03\x04 a workbook");
        file.close();
        const AccJsonObject imported = accRunTask(m_api->excel().importUnits(path));
        QVERIFY(asString(imported, "message").has_value());
        // The server must receive the file in a form part with this name.
        QCOMPARE(m_standin->last().parts.first().name, QByteArray("file"));
    }

    // Two pages of invoices, newest first; only drafts are deleted; the
    // export starts as a workbook does.
    void purchaseListPagesDeletesAndExports()
    {
        signIn();
        const AccPurchasesListResult first = accRunTask(m_api->listPurchasesPaged(1));
        QCOMPARE(first.purchases.size(), 50);
        QCOMPARE(first.meta->lastPage(), std::optional<qint64>(2));
        // The order follows the invoice date and not the id: the invoice with the lowest id is the
        // newest.
        QCOMPARE(first.purchases.first().id(), std::optional<qint64>(1)); // 2026-06-01
        const AccPurchasesListResult second = accRunTask(m_api->listPurchasesPaged(2));
        // The two pages together make up the total, so no invoice is lost between them.
        QCOMPARE(first.meta->total(), std::optional<qint64>(first.purchases.size() + second.purchases.size()));
        // Collects status and currency as one word, such as "draftUSD", to show that the list
        // offers all four combinations.
        QSet<QString> kinds;
        for (const AccPurchasesListResult *page : {&first, &second})
            for (const AccPurchase &purchase : page->purchases)
                kinds << purchase.status().value_or(QString()) + asString(purchase.json(), "currency_code").value_or(QString());
        QVERIFY(kinds.contains(QStringLiteral("draftIQD")) && kinds.contains(QStringLiteral("draftUSD"))
                && kinds.contains(QStringLiteral("postedIQD")) && kinds.contains(QStringLiteral("postedUSD")));

        const auto refusal = [](QCoro::Task<> call) {
            try {
                accRunTask(std::move(call));
                return 200;
            } catch (const AccApiException &e) {
                return int(e.statusCode());
            }
        };
        // The statuses tell the cases apart: 422 for an invoice that exists but is posted, 404 for
        // an unknown one. The same draft gives 200 and then 404, so the first call did remove it.
        QCOMPARE(refusal(m_api->deletePurchase(2)), 422); // posted
        QCOMPARE(refusal(m_api->deletePurchase(999)), 404);
        QCOMPARE(refusal(m_api->deletePurchase(1)), 200);
        QCOMPARE(refusal(m_api->deletePurchase(1)), 404);
        QVERIFY(accRunTask(m_api->excel().exportPurchases()).startsWith("PK"));
        QCOMPARE(m_standin->last().target, QByteArray("/api/v1/accounting/purchases/export"));
    }

    // The daily report has figures for the day asked for, in dinars and
    // dollars, so that the dashboard shows a full today panel.
    // Each party's balance in its list is the closing balance of its whole
    // statement; each statement row converts at its own rates, so the dollar
    // invoice and its payment in dollars show 250 $ each and a balance of
    // 250 $, then 0 $.
    void listBalancesAgreeWithStatements()
    {
        signIn();
        int parties = 0;
        for (const AccSupplier &supplier : accRunTask(m_api->listSuppliersWithBalance())) {
            const qint64 id = supplier.id().value_or(0);
            // Empty options ask for the whole statement, as a period could leave out rows that the
            // list's balance includes. The summary is copied out before the temporary result is
            // gone.
            const AccJson summary = accRunTask(m_api->getSupplierStatement(id, {})).json().at("summary");
            // A supplier without a balance counts as 0 here, and the statement must close at 0
            // too.
            QCOMPARE(supplier.balance().value_or(0), asDouble(summary, "closing_balance").value_or(0));
            ++parties;
        }
        for (const AccDebtAccount &account : accRunTask(m_api->listDebtAccountsMeta()).accounts) {
            const qint64 id = account.id().value_or(0);
            const AccJson summary = accRunTask(m_api->getDebtStatement(id, {})).json().at("summary");
            // Allows for rounding below 0.01; the message names the account that differs.
            QVERIFY2(qAbs(account.balance().value_or(0) - asDouble(summary, "closing_balance").value_or(0)) < 0.01,
                     qPrintable(QString::number(id)));
            ++parties;
        }
        // The five suppliers and seven debt accounts. Without this count, empty lists would let
        // the loops pass.
        QCOMPARE(parties, 12);

        const AccJsonObject statement = accRunTask(m_api->getSupplierStatement(2, {})).json();
        // Finds the row by its reference. An unknown one gives an empty object, whose missing
        // values then fail the comparisons.
        const auto row = [&statement](const char *reference) {
            for (const AccJsonObject &entry : mapList(statement, "transactions")) {
                if (asText(entry, "reference_label") == QLatin1String(reference))
                    return entry;
            }
            return AccJsonObject();
        };
        const AccJsonObject invoice = row("PUR-0121");
        // The invoice's dollar figures rest on its own rate of 1475, which the row carries with
        // it.
        QCOMPARE(asDouble(invoice, "debit_usd"), std::optional<double>(250));
        QCOMPARE(asDouble(invoice, "balance_usd"), std::optional<double>(250));
        QCOMPARE(asDouble(invoice, "usd_rate"), std::optional<double>(1475));
        // The payment in its own dollars, its balance in dinars at its rate.
        const AccJsonObject payment = row("PAY-0037");
        QCOMPARE(asDouble(payment, "credit"), std::optional<double>(250));
        QCOMPARE(asText(payment, "currency_code"), QStringLiteral("USD"));
        QCOMPARE(asDouble(payment, "balance_iqd"), std::optional<double>(0));
        QCOMPARE(asDouble(payment, "usd_rate"), std::optional<double>(1475));
    }

    // Posting moves the account of the supplier or debt account it names:
    // the list's balance and the statement's closing balance by the same
    // dinars, the statement's last rows the movement in its own currency.
    void balancesFollowPosting_data()
    {
        // The scenario travels as an int and is cast back in the test; post() decides what it
        // stands for.
        QTest::addColumn<int>("posting");
        QTest::addColumn<bool>("supplier");
        QTest::addColumn<qint64>("party");
        QTest::addColumn<double>("change");     // dinars
        QTest::addColumn<QStringList>("rows"); // "type debit credit currency" of the last rows
        // 10 × 2000 - 1000 discount = 19000. What is bought from a supplier is a debit and raises
        // the balance.
        QTest::newRow("purchase") << int(Posting::purchase) << true << qint64(3) << 19000.0
                                  << QStringList{QStringLiteral("purchase 19000 0 IQD")};
        // 2 × 100 = 200 dollars at 1500 give 300000 dinars. The balance moves in dinars while the
        // row stays in dollars.
        QTest::newRow("purchase in dollars") << int(Posting::dollarPurchase) << true << qint64(1) << 300000.0
                                             << QStringList{QStringLiteral("purchase 200 0 USD")};
        // 25 × 2000 = 50000 is owed and paid in one go, so there are two rows and the balance
        // stays where it was.
        QTest::newRow("purchase paid on purchase")
            << int(Posting::paidPurchase) << true << qint64(2) << 0.0
            << QStringList{QStringLiteral("purchase 50000 0 IQD"), QStringLiteral("payment 0 50000 IQD")};
        // Half the rice back: its value less its share of the discount.
        QTest::newRow("purchase and part returned")
            << int(Posting::purchaseReturn) << true << qint64(3) << 9500.0
            << QStringList{QStringLiteral("purchase 19000 0 IQD"), QStringLiteral("purchase_return 0 9500 IQD")};
        // 100 dollars at 1480 are 148000 dinars. Money paid to the supplier is a credit and lowers
        // the balance.
        QTest::newRow("expense paid to a supplier") << int(Posting::supplierExpense) << true << qint64(1) << -148000.0
                                                    << QStringList{QStringLiteral("payment 0 100 USD")};
        // Money coming from a supplier goes the other way from a payment and raises the balance by
        // its 25000.
        QTest::newRow("receipt from a supplier") << int(Posting::supplierReceipt) << true << qint64(3) << 25000.0
                                                 << QStringList{QStringLiteral("payment 25000 0 IQD")};
        // For a debt account, money received is a credit and lowers the balance.
        QTest::newRow("receipt from a debt account") << int(Posting::debtReceipt) << false << qint64(1) << -100000.0
                                                     << QStringList{QStringLiteral("payment 0 100000 IQD")};
        // 50 dollars at 1500 are 75000 dinars, a debit on the debt account.
        QTest::newRow("expense for a debt account") << int(Posting::debtExpense) << false << qint64(2) << 75000.0
                                                    << QStringList{QStringLiteral("expense 50 0 USD")};
    }
    void balancesFollowPosting()
    {
        QFETCH(int, posting);
        QFETCH(bool, supplier);
        QFETCH(qint64, party);
        QFETCH(double, change);
        QFETCH(QStringList, rows);
        signIn();
        // Fetches the list anew each time it is called. The return type is spelled out because the
        // branches return a double and the -1 for an unknown party an int.
        const auto balance = [&]() -> double {
            if (supplier) {
                for (const AccSupplier &row : accRunTask(m_api->listSuppliersWithBalance())) {
                    if (row.id() == party)
                        return row.balance().value_or(0);
                }
            } else {
                for (const AccDebtAccount &row : accRunTask(m_api->listDebtAccountsMeta()).accounts) {
                    if (row.id() == party)
                        return row.balance().value_or(0);
                }
            }
            return -1;
        };
        // Supplier and debt account statements come from different calls but share the keys read
        // below.
        const auto statement = [&]() {
            return supplier ? accRunTask(m_api->getSupplierStatement(party, {})).json()
                            : accRunTask(m_api->getDebtStatement(party, {})).json();
        };
        const double before = balance();
        // Taken before posting, since the party may already have rows in its statement.
        const int rowsBefore = int(mapList(statement(), "transactions").size());

        post(Posting(posting), party);

        const double after = balance();
        QCOMPARE(after - before, change);
        const AccJsonObject answer = statement();
        // The list and the statement must agree after the change as well, not just differ from
        // before by the same amount.
        QCOMPARE(asDouble(*asMap(answer, "summary"), "closing_balance"), std::optional<double>(after));
        const QList<AccJsonObject> entries = mapList(answer, "transactions");
        // Comes before the rows are read: it makes sure that the last ones are exactly those the
        // posting added.
        QCOMPARE(int(entries.size()), rowsBefore + int(rows.size()));
        QStringList last;
        for (const AccJsonObject &entry : entries.mid(entries.size() - rows.size())) {
            last << QStringLiteral("%1 %2 %3 %4")
                        .arg(asText(entry, "entry_type"))
                        .arg(asDouble(entry, "debit").value_or(-1))
                        .arg(asDouble(entry, "credit").value_or(-1))
                        .arg(asText(entry, "currency_code"));
            // post() dates its documents today, and the statement rows must take over that date.
            QCOMPARE(asText(entry, "entry_date"), QDate::currentDate().toString(Qt::ISODate));
        }
        QCOMPARE(last, rows);
    }

    void dailyReportHasFigures()
    {
        // The report needs a signed-in user.
        QVERIFY_THROWS_EXCEPTION(AccApiException, accRunTask(m_api->reportDaily()));
        signIn();
        const AccPeriod day{.from = QStringLiteral("2026-03-07"), .to = QStringLiteral("2026-03-07")};
        const AccReportDailyResult report = accRunTask(m_api->reportDaily(day));
        // The period is sent as query parameters, both ends included even when they are the same
        // day.
        QCOMPARE(m_standin->last().target, QByteArray("/api/v1/accounting/reports/daily?from=2026-03-07&to=2026-03-07"));
        const AccJsonObject &json = report.json();
        QCOMPARE(asString(*asMap(json, "period"), "from"), QStringLiteral("2026-03-07"));
        // Points into the report, which must stay alive while the totals are read.
        const AccJsonObject &totals = *asMap(json, "totals");
        QCOMPARE(asDouble(totals, "income_iqd"), std::optional<double>(1875000));
        QCOMPARE(asDouble(totals, "income_usd"), std::optional<double>(320));
        // Dinars and dollars, one entry for each; the payroll below has payments in one currency.
        for (const char *list : {"purchases_by_currency", "expenses_by_currency", "net_by_currency"})
            QCOMPARE(mapList(totals, list).size(), 2);
        QCOMPARE(mapList(*asMap(json, "payroll"), "payments_by_currency").size(), 1);
    }

    void transferWritesAreChecked_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        // A complete transfer. The refused "create" rows differ from it in one place, so the
        // refusal can have no other cause.
        const QByteArray good = R"({"reference_no":"T","from_warehouse_id":1,"to_warehouse_id":2,"transfer_date":"2025-03-05","notes":null,"lines":[{"item_id":1,"qty":2}]})";
        // Works on a copy and leaves the good body as it was. The text to replace must match it
        // exactly, blanks included, or the row would send the good body unchanged.
        const auto with = [&good](const char *from, const char *to) { return QByteArray(good).replace(from, to); };
        QTest::newRow("create") << "create" << qint64(0) << good << 201;
        QTest::newRow("same warehouse") << "create" << qint64(0) << with("\"to_warehouse_id\":2", "\"to_warehouse_id\":1") << 422;
        QTest::newRow("unknown warehouse") << "create" << qint64(0) << with("\"to_warehouse_id\":2", "\"to_warehouse_id\":99") << 422;
        QTest::newRow("unknown item") << "create" << qint64(0) << with("\"item_id\":1", "\"item_id\":99") << 422;
        QTest::newRow("no lines") << "create" << qint64(0) << with(R"([{"item_id":1,"qty":2}])", "[]") << 422;
        // Transfer 1 is a draft and 2 is posted in the demo data; 3 is added by the test itself.
        QTest::newRow("replace a draft") << "update" << qint64(1) << good << 200;
        QTest::newRow("replace a posted one") << "update" << qint64(2) << good << 422;
        QTest::newRow("delete a posted one") << "delete" << qint64(2) << QByteArray() << 422;
        // Transfer 3 asks for 1000 of an item that its source does not hold in that amount.
        QTest::newRow("post a short source") << "post" << qint64(3) << QByteArray() << 422;
        QTest::newRow("post a posted one") << "post" << qint64(2) << QByteArray() << 422;
    }
    // The stand-in's transfer writes refuse what the service refuses, with a
    // message, and a refused post moves no stock.
    void transferWritesAreChecked()
    {
        QFETCH(QString, op);
        QFETCH(qint64, id);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        signIn();
        // A draft asking for more rice than the main store holds.
        m_standin->collection("transfers").insert(
            {{"id", 3}, {"status", "draft"}, {"reference_no", "T3"}, {"from_warehouse", {{"id", 1}}},
             {"to_warehouse", {{"id", 2}}}, {"lines", {{{"item_id", 1}, {"qty", 1000.0}}}}});
        // A copy of the rows, to be compared with the collection after the call.
        const std::vector<AccJson> stockBefore = m_standin->collection("stock_lines").rows();
        const AccJson parsed = body.isEmpty() ? AccJson::object() : AccJson::parse(body.toStdString());
        // A reference into the value above, which therefore needs a name and has to outlive the
        // calls.
        const AccJsonObject &sent = parsed.get_ref<const AccJsonObject &>();
        int answered = 200;
        try {
            if (op == u"create")
                accRunTask(m_api->createTransfer(sent));
            else if (op == u"update")
                accRunTask(m_api->updateTransfer(id, sent));
            else if (op == u"delete")
                accRunTask(m_api->deleteTransfer(id));
            else
                accRunTask(m_api->postTransfers({id}));
            // The client does not report which success status it got, so creating is noted as 201
            // here to match the column.
            answered = op == u"create" ? 201 : 200;
        } catch (const AccApiException &e) {
            answered = e.statusCode();
            QVERIFY(!e.message().isEmpty());
        }
        QCOMPARE(answered, status);
        // Holds for the accepted rows too: drafts move no stock, and no row of the table posts a
        // transfer successfully.
        QCOMPARE(m_standin->collection("stock_lines").rows(), stockBefore);
    }


    // Both sides' categories and types: listed whole, deleted only where the
    // gate lets them go, and exchanged as workbooks.
    void typesAndCategories_data()
    {
        // Expenses and receipts have parallel calls; the flag picks the side, so both must keep
        // the same counts and rules.
        QTest::addColumn<bool>("receipt");
        QTest::newRow("expense") << false;
        QTest::newRow("receipt") << true;
    }
    void typesAndCategories()
    {
        QFETCH(bool, receipt);
        signIn();
        const int categories = int(receipt ? accRunTask(m_api->listReceiptCategories()).size()
                                           : accRunTask(m_api->listExpenseCategories()).size());
        QCOMPARE(categories, 3);
        const int active = int(receipt ? accRunTask(m_api->listReceiptTypes()).size()
                                       : accRunTask(m_api->listExpenseTypes()).size());
        // Passing false includes the inactive type, which makes ten instead of nine.
        const int all = int(receipt ? accRunTask(m_api->listReceiptTypes(false)).size()
                                    : accRunTask(m_api->listExpenseTypes(false)).size());
        QCOMPARE(all, 10);
        QCOMPARE(active, 9);

        // Type 7 is refused with its reason, type 8 with the service's own
        // text; type 9 has no gate and goes.
        const auto remove = [this, receipt](qint64 id) {
            return receipt ? m_api->deleteReceiptType(id) : m_api->deleteExpenseType(id);
        };
        for (const qint64 id : {7, 8}) {
            try {
                accRunTask(remove(id));
                QFAIL("a blocked type must not go");
            } catch (const AccApiException &e) {
                QCOMPARE(e.statusCode(), 422);
                QVERIFY(!e.message().trimmed().isEmpty());
            }
        }
        accRunTask(remove(9));
        // Counted with the inactive one: ten less the deleted type 9.
        QCOMPARE(receipt ? accRunTask(m_api->listReceiptTypes(false)).size()
                         : accRunTask(m_api->listExpenseTypes(false)).size(),
                 9);
        // Category 1 is refused as well, so the gate covers categories and not just types.
        QVERIFY_THROWS_EXCEPTION(AccApiException, accRunTask(receipt ? m_api->deleteReceiptCategory(1)
                                                                     : m_api->deleteExpenseCategory(1)));

        ExcelApi &excel = m_api->excel();
        QVERIFY(!accRunTask(receipt ? excel.exportReceiptTypes() : excel.exportExpenseTypes()).isEmpty());
        QVERIFY(!accRunTask(receipt ? excel.receiptCategoriesImportTemplate() : excel.expenseCategoriesImportTemplate())
                     .isEmpty());
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("types.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("code,name\n") > 0);
        file.close();
        const AccJsonObject answer = accRunTask(receipt ? excel.importReceiptTypes(path) : excel.importExpenseTypes(path));
        // The file has a heading and no rows, so the five messages do not stand for five bad rows
        // in it.
        QCOMPARE(stringList(answer, "errors").size(), 5);
    }

private:
    // The scenarios of balancesFollowPosting(). post() holds the amounts and the data rows the
    // resulting balances, so the two must be changed together.
    enum class Posting {
        purchase,
        dollarPurchase,
        paidPurchase,
        purchaseReturn,
        supplierExpense,
        supplierReceipt,
        debtReceipt,
        debtExpense
    };

    // Signs the bench's client in; tests call it themselves because init() asks for a bench that
    // is not signed in.
    void signIn()
    {
        m_bench->signIn();
    }

    // Stores the draft of `posting` for `party` and posts it.
    void post(Posting posting, qint64 party)
    {
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        // Stores an invoice with one line of item 1 for warehouse 1, posts it and returns its id
        // for a later return. The rate is dinars per unit of the currency, thus 1 for dinars.
        const auto purchase = [&](const char *currency, double rate, double qty, double cost, double discount) {
            // The extra braces around the line make "lines" a list holding one object. The object
            // is copied out before the temporary JSON value is gone.
            const AccJsonObject body = AccJson{{"invoice_no", "PUR-T"}, {"invoice_date", today.toStdString()},
                                               {"warehouse_id", 1}, {"supplier_id", party}, {"discount", discount},
                                               {"currency_code", currency}, {"exchange_rate", rate},
                                               {"lines", {{{"item_id", 1}, {"qty", qty}, {"unit_cost", cost}}}}}
                                           .get_ref<const AccJsonObject &>();
            const qint64 id = accRunTask(m_api->createPurchase(body)).purchase.id().value_or(0);
            accRunTask(m_api->postPurchases({id}));
            return id;
        };
        // Does the same for an expense or a receipt. The party key decides whose account moves, a
        // supplier's or a debt account's.
        const auto voucher = [&](bool expense, const char *partyKey, const char *currency, double rate, double amount) {
            const AccJsonObject body = AccJson{{expense ? "expense_date" : "receipt_date", today.toStdString()},
                                               {"amount", amount}, {"currency_code", currency},
                                               {"exchange_rate", rate}, {partyKey, party}}
                                           .get_ref<const AccJsonObject &>();
            const AccJsonObject stored = expense ? accRunTask(m_api->createExpense(body)).json()
                                                 : accRunTask(m_api->createReceipt(body)).json();
            // The answer wraps the stored voucher under its kind, so its id is read from there.
            const qint64 id = asInt(*asMap(stored, expense ? "expense" : "receipt"), "id").value_or(0);
            // Stops before an id of 0 is posted. It leaves this lambda and not the whole test,
            // which would go on to compare the balances.
            QVERIFY(id > 0);
            if (expense)
                accRunTask(m_api->postExpenses({id}));
            else
                accRunTask(m_api->postReceipts({id}));
        };
        switch (posting) {
        case Posting::purchase:
            purchase("IQD", 1, 10, 2000, 1000);
            break;
        case Posting::dollarPurchase:
            purchase("USD", 1500, 2, 100, 0);
            break;
        case Posting::paidPurchase:
            // Nothing here asks for payment: it follows from supplier 2, the party of that row,
            // being paid on purchase.
            purchase("IQD", 1, 25, 2000, 0);
            break;
        case Posting::purchaseReturn: {
            const qint64 id = purchase("IQD", 1, 10, 2000, 1000);
            // The id of the invoice's single line, which the return must name.
            const qint64 line = asInt(mapList(accRunTask(m_api->getPurchase(id)).json(), "lines").first(), "id").value_or(0);
            // Not a full return: 5 of the 10 go back, so the discount has to be shared out.
            accRunTask(m_api->postPurchaseReversalDraft(
                id, {.isFull = false,
                     .lines = QList<AccJsonObject>{AccJson{{"line_id", line}, {"qty", 5.0}}.get_ref<const AccJsonObject &>()},
                     .reversalDate = today}));
            break;
        }
        case Posting::supplierExpense:
            voucher(true, "supplier_id", "USD", 1480, 100);
            break;
        case Posting::supplierReceipt:
            voucher(false, "supplier_id", "IQD", 1, 25000);
            break;
        case Posting::debtReceipt:
            voucher(false, "debt_account_id", "IQD", 1, 100000);
            break;
        case Posting::debtExpense:
            voucher(true, "debt_account_id", "USD", 1500, 50);
            break;
        }
    }

    // Owns the server and the client API; the two pointers below borrow from it and are valid
    // between init() and cleanup().
    std::unique_ptr<AccServiceBench> m_bench;
    AccStandin *m_standin = nullptr;
    AccApi *m_api = nullptr;

};

// No widgets are used here, so an application object without a GUI is enough to run the event loop
// for the network calls.
QTEST_GUILESS_MAIN(TstAccStandinDemo)
#include "tst_acc_standin_demo.moc"
