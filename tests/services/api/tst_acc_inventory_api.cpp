#include "core/acc_api_client.h"
#include "core/acc_api_exception.h"
#include "services/api/acc_inventory_api.h"
#include "support/acc_service_bench.h"

#include <QTest>

#include <memory>

// The requests of the stock endpoint group as they reach the service, and what
// the group makes of the answers.
using InventoryCall = QCoro::Task<> (*)(InventoryApi *api);
// Lets a function pointer travel through a QTest data column and be fetched again by type. The
// unary plus in CALL turns its lambda into this pointer type; a bare lambda would not match the
// column. The lambda captures nothing, so arguments are built inside the coroutine when the row
// runs, and temporaries such as a request body live until the awaited call has finished.
Q_DECLARE_METATYPE(InventoryCall)

// A call of one operation whose result is not looked at.
#define CALL(expr) +[](InventoryApi *api) -> QCoro::Task<> { co_await api->expr; }

namespace {

// Compact JSON text, in key order: compares key order and 7 against 7.0 too.
QByteArray jsonText(const AccJson &value)
{
    // With no indent given, dump() puts no blanks between tokens, so two values compare equal only
    // if keys, order and number forms agree.
    return QByteArray::fromStdString(value.dump());
}

// Ends with a slash, so the targets and paths appended to it must start without one.
const QByteArray kPrefix = "/api/v1/accounting/";

// Builds a fresh body for each use, so a row may hand it over as a temporary. The same content
// serves items, units, transfers and the rest, since what is tested is that the body arrives
// unchanged, not that its fields suit the operation.
AccJsonObject sampleBody()
{
    // The mix is deliberate coverage: a whole number, a float with no fraction, a null and a
    // nested list. A group that dropped nulls or turned 2.0 into 2 would no longer match the
    // expected text.
    AccJson body = AccJson::parse(R"({"name": "Flour", "unit_id": 3, "qty": 2.0, "notes": null,
                                      "lines": [{"item_id": 7, "qty": 1.5}]})");
    // get_ref yields a reference into the local value, so without the move the return would copy
    // the object. The emptied local is destroyed right after.
    return std::move(body.get_ref<AccJsonObject &>());
}
// The same content as sampleBody() in the text form jsonText() gives. Change both together,
// keeping the key order and writing 2.0 rather than 2.
const QByteArray kSampleBody =
    R"({"name":"Flour","unit_id":3,"qty":2.0,"notes":null,"lines":[{"item_id":7,"qty":1.5}]})";

// The length is given by hand: two letters, two escaped bytes, a blank and five letters make 10.
// It has to follow any change to the text.
const QByteArray kSpreadsheet("PK\x03\x04 sheet", 10);

} // namespace

// Qt Test runs the private slots in the order declared, apart from the ones it knows by name:
// initTestCase() once at the start, init() before each test function or row, and requests_data()
// to fill the table for requests().
class TstInventoryApi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void requests_data();
    void requests();
    void answers();
    void exportsReturnTheBytes();
    void failuresReachTheCaller();

private:
    // Owns the bench for the whole run. The two raw pointers below are borrowed from it and must
    // not be used after it is gone or replaced.
    std::unique_ptr<AccServiceBench> m_bench;
    AccStandin *m_standin = nullptr;
    InventoryApi *m_api = nullptr;
};

// Runs once, before the first test. The bench has to exist before the pointers are taken from it,
// and the tests use those pointers without a null check.
void TstInventoryApi::initTestCase()
{
    m_bench = std::make_unique<AccServiceBench>();
    m_standin = &m_bench->standin();
    m_api = &m_bench->api().inventory();
}

// Runs before each row too, not just each function. Without the cleared requests the count of 1 in
// requests() would fail from the second row on, and a leftover script could answer a call that no
// longer matches its own row.
void TstInventoryApi::init()
{
    m_standin->clearScripts();
    m_standin->clearRequests();
}

// One row per case, streamed in the order of the columns: call, verb, target, body. The target is
// compared as text, so it fixes the order of the query keys as well as their values. Filter fields
// a row leaves out keep their defaults, which is how the rows show what is sent unasked.
void TstInventoryApi::requests_data()
{
    // The names given here must match the variable names in the QFETCH lines of requests(), and
    // the types must match what the rows stream in.
    QTest::addColumn<InventoryCall>("call");
    QTest::addColumn<QByteArray>("verb");
    QTest::addColumn<QByteArray>("target"); // below the prefix, query as sent
    QTest::addColumn<QByteArray>("body");   // JSON text; empty: no body

    // The two differ on the wire: none expects a request with no body bytes, while empty expects a
    // JSON object without keys.
    const QByteArray none;
    const QByteArray empty = "{}";

    // Items.
    QTest::newRow("items, active only, no q")
        << CALL(listItems({.activeOnly = true, .page = 2, .perPage = 50, .q = QString()})) << QByteArray("GET")
        << QByteArray("items?page=2&per_page=50") << none;
    // Blanks become + and the ampersand %26, so " a b&c " is sent as +a+b%26c+ with its outer
    // blanks kept. Asking for all items adds active_only=0, whereas the row above shows that
    // active only adds no key.
    QTest::newRow("items, all, q encoded and not trimmed")
        << CALL(listItems({.activeOnly = false, .page = 1, .perPage = 200, .q = QStringLiteral(" a b&c ")})) << QByteArray("GET")
        << QByteArray("items?active_only=0&q=+a+b%26c+&page=1&per_page=200") << none;
    // Three blanks trim down to nothing, so q is dropped instead of being sent empty. The limit
    // and active_only=1 are there although the caller passes just the text.
    QTest::newRow("suggest, blank query")
        << CALL(suggestItems(QStringLiteral("   "))) << QByteArray("GET")
        << QByteArray("items/suggest?limit=50&active_only=1") << none;
    // Trimming comes before encoding: the outer blanks vanish and the inner one becomes +. The two
    // Arabic letters are sent as UTF-8, two bytes each: %D8%B1 and %D8%B2.
    QTest::newRow("suggest, trimmed Arabic query")
        << CALL(suggestItems(QStringLiteral(" رز 1 "))) << QByteArray("GET")
        << QByteArray("items/suggest?q=%D8%B1%D8%B2+1&limit=50&active_only=1") << none;
    QTest::newRow("create item") << CALL(createItem(sampleBody())) << QByteArray("POST")
                                 << QByteArray("items") << kSampleBody;
    QTest::newRow("update item") << CALL(updateItem(41, sampleBody())) << QByteArray("PATCH")
                                 << QByteArray("items/41") << kSampleBody;
    QTest::newRow("delete item") << CALL(deleteItem(41)) << QByteArray("DELETE")
                                 << QByteArray("items/41") << none;

    // Units and warehouses.
    QTest::newRow("units") << CALL(listUnits()) << QByteArray("GET") << QByteArray("units") << none;
    QTest::newRow("create unit") << CALL(createUnit(sampleBody())) << QByteArray("POST")
                                 << QByteArray("units") << kSampleBody;
    QTest::newRow("update unit") << CALL(updateUnit(2, sampleBody())) << QByteArray("PATCH")
                                 << QByteArray("units/2") << kSampleBody;
    QTest::newRow("delete unit") << CALL(deleteUnit(2)) << QByteArray("DELETE")
                                 << QByteArray("units/2") << none;
    QTest::newRow("warehouses") << CALL(listWarehouses()) << QByteArray("GET")
                                << QByteArray("warehouses") << none;
    QTest::newRow("create warehouse") << CALL(createWarehouse(sampleBody())) << QByteArray("POST")
                                      << QByteArray("warehouses") << kSampleBody;
    QTest::newRow("update warehouse")
        << CALL(updateWarehouse(6, sampleBody())) << QByteArray("PATCH")
        << QByteArray("warehouses/6") << kSampleBody;
    QTest::newRow("delete warehouse") << CALL(deleteWarehouse(6)) << QByteArray("DELETE")
                                      << QByteArray("warehouses/6") << none;

    // Stock on hand.
    QTest::newRow("stock, no filter at all")
        << CALL(listInventory({.lowStockOnly = false, .search = QStringLiteral("   ")}))
        << QByteArray("GET") << QByteArray("inventory") << none;
    // Unset filters leave no key behind, and with no page given there is no per_page either.
    QTest::newRow("stock of one warehouse")
        << CALL(listInventory({.warehouseId = 4})) << QByteArray("GET")
        << QByteArray("inventory?warehouse_id=4") << none;
    // Naming page 3 also brings per_page=50, which the caller did not set. The search is trimmed
    // here, " a b " giving a+b, unlike the search of the movements below.
    QTest::newRow("stock, every filter and a page")
        << CALL(listInventory(
               {.warehouseId = 4, .lowStockOnly = true, .search = QStringLiteral(" a b "), .page = 3})) << QByteArray("GET")
        << QByteArray("inventory?warehouse_id=4&low_stock_only=1&search=a+b&page=3&per_page=50")
        << none;

    // Movements: every value encoded, the paging keys always there.
    QTest::newRow("movements, page only")
        << CALL(listMovements({.page = 1}))
        << QByteArray("GET") << QByteArray("movements?page=1&per_page=100") << none;
    // An empty end date is left out rather than sent as "to=". The type goes ahead of the dates
    // although it comes after them in the filter.
    QTest::newRow("movements, type, from and a search with a blank")
        << CALL(listMovements({.from = QStringLiteral("2025-01-01"),
                            .to = QString(),
                            .type = QStringLiteral("transfer_in"),
                            .search = QStringLiteral("a b"),
                            .page = 1}))
        << QByteArray("GET")
        << QByteArray("movements?type=transfer_in&from=2025-01-01&search=a+b&page=1&per_page=100")
        << none;
    // Encoding keeps the search one value: " x&y=1 " becomes +x%26y%3D1+, where a raw & and =
    // would read as a separate key y. The outer blanks stay, and warehouse_id precedes item_id,
    // the reverse of the filter's fields.
    QTest::newRow("movements, every filter, search not trimmed")
        << CALL(listMovements({.from = QStringLiteral("2025-01-01"),
                            .to = QStringLiteral("2025-01-31"),
                            .type = QStringLiteral("sale_cogs"),
                            .search = QStringLiteral(" x&y=1 "),
                            .itemId = 9,
                            .warehouseId = 2,
                            .page = 3}))
        << QByteArray("GET")
        << QByteArray("movements?type=sale_cogs&from=2025-01-01&to=2025-01-31&warehouse_id=2"
                      "&item_id=9&search=+x%26y%3D1+&page=3&per_page=100")
        << none;

    // Retail products.
    QTest::newRow("retail setup") << CALL(retailProductsSetup()) << QByteArray("GET")
                                  << QByteArray("retail-products/setup") << none;
    // A POST with nothing to say still carries {} as its body, not zero bytes.
    QTest::newRow("link by barcode") << CALL(linkRetailProductsByBarcode()) << QByteArray("POST")
                                     << QByteArray("retail-products/link-by-barcode") << empty;
    QTest::newRow("import from menu, unit 5")
        << CALL(importRetailProductsFromMenu(5)) << QByteArray("POST")
        << QByteArray("retail-products/import-from-menu") << QByteArray(R"({"unit_id":5})");
    // Zero is treated as no unit. Of the four import rows only 5 puts unit_id in the body; 0, -2
    // and a missing value all give {}.
    QTest::newRow("import from menu, unit 0")
        << CALL(importRetailProductsFromMenu(0)) << QByteArray("POST")
        << QByteArray("retail-products/import-from-menu") << empty;
    QTest::newRow("import from menu, negative unit")
        << CALL(importRetailProductsFromMenu(-2)) << QByteArray("POST")
        << QByteArray("retail-products/import-from-menu") << empty;
    QTest::newRow("import from menu, no unit")
        << CALL(importRetailProductsFromMenu(std::nullopt)) << QByteArray("POST")
        << QByteArray("retail-products/import-from-menu") << empty;

    // Transfers.
    QTest::newRow("transfers") << CALL(listTransfers()) << QByteArray("GET")
                               << QByteArray("transfers") << none;
    QTest::newRow("get transfer") << CALL(getTransfer(15)) << QByteArray("GET")
                                  << QByteArray("transfers/15") << none;
    QTest::newRow("create transfer") << CALL(createTransfer(sampleBody())) << QByteArray("POST")
                                     << QByteArray("transfers") << kSampleBody;
    QTest::newRow("update transfer") << CALL(updateTransfer(15, sampleBody()))
                                     << QByteArray("PATCH") << QByteArray("transfers/15")
                                     << kSampleBody;
    QTest::newRow("delete transfer") << CALL(deleteTransfer(15)) << QByteArray("DELETE")
                                     << QByteArray("transfers/15") << none;
    // Written out because CALL takes a single expression placed after api->, and this needs a
    // statement before it. The list is a local of the coroutine, so it lives until the awaited
    // call is done. The ids must arrive as 5, 2, 9, neither sorted nor regrouped.
    QTest::newRow("post transfers, caller's order")
        << +[](InventoryApi *api) -> QCoro::Task<> {
               const QList<qint64> ids = {5, 2, 9};
               co_await api->postTransfers(ids);
           } << QByteArray("POST") << QByteArray("transfers/post")
        << QByteArray(R"({"ids":[5,2,9]})");

    // Stock counts.
    QTest::newRow("stock counts, no filter")
        << CALL(getStockCountsSetup({})) << QByteArray("GET")
        << QByteArray("stock-counts") << none;
    // The word "all" is sent like any other status, not taken as the absence of a filter, and it
    // goes ahead of the dates.
    QTest::newRow("stock counts, status all first")
        << CALL(getStockCountsSetup(
               {.from = QStringLiteral("2025-01-01"), .to = QStringLiteral("2025-01-31"), .status = QStringLiteral("all")}))
        << QByteArray("GET") << QByteArray("stock-counts?status=all&from=2025-01-01&to=2025-01-31")
        << none;
    QTest::newRow("get stock count") << CALL(getStockCount(8)) << QByteArray("GET")
                                     << QByteArray("stock-counts/8") << none;
    QTest::newRow("create stock count") << CALL(createStockCount(sampleBody())) << QByteArray("POST")
                                        << QByteArray("stock-counts") << kSampleBody;
    QTest::newRow("update stock count")
        << CALL(updateStockCount(8, sampleBody())) << QByteArray("PATCH")
        << QByteArray("stock-counts/8") << kSampleBody;
    // Parentheses matter: QList(1, 8) is one element of value 8, hence [8]. Braces would make a
    // list of two, 1 and 8.
    QTest::newRow("post stock counts") << CALL(postStockCounts(QList<qint64>(1, 8))) << QByteArray("POST")
                                       << QByteArray("stock-counts/post")
                                       << QByteArray(R"({"ids":[8]})");

    // Manufacturing issues.
    QTest::newRow("manufacturing issues, no filter")
        << CALL(listManufacturingIssueDrafts({})) << QByteArray("GET")
        << QByteArray("manufacturing-issues") << none;
    // An empty status is dropped while the dates remain, in contrast to "all", which is sent.
    QTest::newRow("manufacturing issues, empty status")
        << CALL(listManufacturingIssueDrafts(
               {.from = QStringLiteral("2025-02-01"), .to = QStringLiteral("2025-02-28"), .status = QString()}))
        << QByteArray("GET") << QByteArray("manufacturing-issues?from=2025-02-01&to=2025-02-28")
        << none;
    QTest::newRow("manufacturing issues, status encoded")
        << CALL(listManufacturingIssueDrafts({.status = QStringLiteral("a b")}))
        << QByteArray("GET") << QByteArray("manufacturing-issues?status=a+b") << none;
    QTest::newRow("get manufacturing issue")
        << CALL(getManufacturingIssueDraft(4)) << QByteArray("GET")
        << QByteArray("manufacturing-issues/4") << none;
    QTest::newRow("create manufacturing issue")
        << CALL(createManufacturingIssueDraft(sampleBody())) << QByteArray("POST")
        << QByteArray("manufacturing-issues") << kSampleBody;
    QTest::newRow("update manufacturing issue")
        << CALL(updateManufacturingIssueDraft(4, sampleBody())) << QByteArray("PATCH")
        << QByteArray("manufacturing-issues/4") << kSampleBody;
    QTest::newRow("delete manufacturing issue")
        << CALL(deleteManufacturingIssueDraft(4)) << QByteArray("DELETE")
        << QByteArray("manufacturing-issues/4") << none;
    // A single draft is posted through its id in the path with {} as body, unlike the batch
    // postings above, which list their ids in the body.
    QTest::newRow("post manufacturing issue")
        << CALL(postManufacturingIssueDraft(4)) << QByteArray("POST")
        << QByteArray("manufacturing-issues/4/post") << empty;
    QTest::newRow("import shortage")
        << CALL(importManufacturingShortage(sampleBody())) << QByteArray("POST")
        << QByteArray("manufacturing-issues/import-shortage") << kSampleBody;

    // Waste issues.
    QTest::newRow("waste issues, no filter")
        << CALL(listWasteIssueDrafts({})) << QByteArray("GET")
        << QByteArray("waste-issues") << none;
    QTest::newRow("waste issues, status all and a period")
        << CALL(listWasteIssueDrafts(
               {.from = QStringLiteral("2025-03-01"), .to = QStringLiteral("2025-03-31"), .status = QStringLiteral("all")}))
        << QByteArray("GET") << QByteArray("waste-issues?status=all&from=2025-03-01&to=2025-03-31")
        << none;
    QTest::newRow("get waste issue") << CALL(getWasteIssueDraft(11)) << QByteArray("GET")
                                     << QByteArray("waste-issues/11") << none;
    QTest::newRow("create waste issue")
        << CALL(createWasteIssueDraft(sampleBody())) << QByteArray("POST")
        << QByteArray("waste-issues") << kSampleBody;
    QTest::newRow("update waste issue")
        << CALL(updateWasteIssueDraft(11, sampleBody())) << QByteArray("PATCH")
        << QByteArray("waste-issues/11") << kSampleBody;
    QTest::newRow("delete waste issue") << CALL(deleteWasteIssueDraft(11)) << QByteArray("DELETE")
                                        << QByteArray("waste-issues/11") << none;
    QTest::newRow("post waste issue") << CALL(postWasteIssueDraft(11)) << QByteArray("POST")
                                      << QByteArray("waste-issues/11/post") << empty;

    // Recipes: the cost always asked for, a blank q left out.
    QTest::newRow("recipes, blank q")
        << CALL(listRecipes({.page = 2, .perPage = 50, .q = QStringLiteral("  ")})) << QByteArray("GET")
        << QByteArray("recipes?page=2&per_page=50&include_cost=1") << none;
    // Trimmed first, then encoded: " soup & co " shrinks to "soup & co" and goes out as
    // soup+%26+co.
    QTest::newRow("recipes, q trimmed and encoded")
        << CALL(listRecipes({.page = 1, .perPage = 50, .q = QStringLiteral(" soup & co ")})) << QByteArray("GET")
        << QByteArray("recipes?q=soup+%26+co&page=1&per_page=50&include_cost=1") << none;
    QTest::newRow("recipe setup") << CALL(getRecipesSetup()) << QByteArray("GET")
                                  << QByteArray("recipes/setup") << none;
    QTest::newRow("get recipe") << CALL(getRecipe(21)) << QByteArray("GET")
                                << QByteArray("recipes/21") << none;
    QTest::newRow("create recipe") << CALL(createRecipe(sampleBody())) << QByteArray("POST")
                                   << QByteArray("recipes") << kSampleBody;
    QTest::newRow("update recipe") << CALL(updateRecipe(21, sampleBody())) << QByteArray("PATCH")
                                   << QByteArray("recipes/21") << kSampleBody;
    QTest::newRow("delete recipe") << CALL(deleteRecipe(21)) << QByteArray("DELETE")
                                   << QByteArray("recipes/21") << none;
}

// Runs once per row: scripts an answer for the row's verb and path, makes the call, then compares
// the recorded request with the row piece by piece.
void TstInventoryApi::requests()
{
    QFETCH(InventoryCall, call);
    QFETCH(QByteArray, verb);
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, body);

    // The answer is scripted for the path without its query. For "items?page=2&per_page=50" the ?
    // is at 5, so "items" is kept; "units" has none and is kept whole.
    const QByteArray path = kPrefix + target.left(target.indexOf('?') < 0 ? target.size()
                                                                         : target.indexOf('?'));
    // Has to be in place before the call runs. An empty object will do, as the rows ignore what
    // the operations make of it.
    m_standin->scriptJson(verb, path, AccJson::object());
    accRunTask(call(m_api));

    // Catches an extra or repeated request, and guards the next line: a failed QCOMPARE leaves the
    // function, so last() is not asked for when nothing was sent.
    QCOMPARE(m_standin->count(), 1);
    const AccRecordedRequest &request = m_standin->last();
    QCOMPARE(request.verb, verb);
    // The recorded target includes the query, so a changed key order or a different encoding fails
    // here even if its meaning is the same.
    QCOMPARE(request.target, kPrefix + target);
    if (body.isEmpty()) {
        QCOMPARE(request.body, QByteArray());
    } else {
        // The received body is parsed and written out again, so spacing on the wire does not
        // count, but key order, nulls and number forms do.
        QCOMPARE(jsonText(request.json()), body);
        // Only the start is compared, which leaves room for a charset after the media type.
        QVERIFY(request.header("content-type").startsWith("application/json"));
    }
    // Checked for every row, so reads, saves and deletions alike must carry the token.
    QCOMPARE(request.header("authorization"), QByteArray("Bearer token-1"));
}

// Covers how answers become results. The scripts pile up within this one function, so each block
// uses a verb and path of its own.
void TstInventoryApi::answers()
{
    // The entry "junk" is not an object and is skipped without an error: three entries give two
    // items, and id 4 moves up to index 1.
    m_standin->scriptJson("GET", kPrefix + "items/suggest",
                         AccJson::parse(R"({"items": [{"id": 3, "sku": "A"}, "junk", {"id": 4}]})"));
    const QList<AccItem> suggested = accRunTask(m_api->suggestItems(QStringLiteral("a")));
    QCOMPARE(suggested.size(), 2);
    QCOMPARE(suggested[1].id(), std::optional<qint64>(4));

    // A read returns the record itself; a save the whole response.
    m_standin->scriptJson("GET", kPrefix + "transfers/15",
                         AccJson::parse(R"({"transfer": {"id": 15, "status": "draft"}})"));
    const AccTransfer transfer = accRunTask(m_api->getTransfer(15));
    QCOMPARE(transfer.status(), std::optional<QString>(QStringLiteral("draft")));

    // A successful answer that lacks the expected record does not throw; the caller gets a record
    // with empty JSON and has to check for that.
    m_standin->scriptJson("GET", kPrefix + "stock-counts/8", AccJson::parse(R"({"message": "x"})"));
    const AccStockCount missing = accRunTask(m_api->getStockCount(8));
    QVERIFY(missing.json().empty());

    m_standin->scriptJson("POST", kPrefix + "manufacturing-issues/4/post",
                         AccJson::parse(R"({"message": "Posted", "id": 4})"));
    const auto posted = accRunTask(m_api->postManufacturingIssueDraft(4));
    QCOMPARE(posted.message(), std::optional<QString>(QStringLiteral("Posted")));

    // The result has two sides: the draft is read from its own key, while the message comes from
    // the response around it.
    m_standin->scriptJson("POST", kPrefix + "manufacturing-issues/import-shortage",
                         AccJson::parse(R"({"draft": {"id": 31, "issue_date": "2025-04-02"},
                                            "message": "Draft made"})"));
    const auto imported = accRunTask(m_api->importManufacturingShortage(sampleBody()));
    QCOMPARE(imported.draft.issueDate(), std::optional<QString>(QStringLiteral("2025-04-02")));
    QCOMPARE(imported.message(), std::optional<QString>(QStringLiteral("Draft made")));

    // Passed through untouched: the string "true" must not turn into a boolean, which the text
    // comparison would show by its missing quotes.
    const AccJson setup = AccJson::parse(
        R"({"unified_products": true, "can_link": "true", "matchable_pairs": 3})");
    m_standin->scriptJson("GET", kPrefix + "retail-products/setup", setup);
    QCOMPARE(jsonText(accRunTask(m_api->retailProductsSetup())), jsonText(setup));

    // A batch posting and a deletion do not read their answers.
    m_standin->script("POST", kPrefix + "transfers/post", 200, "not json", "text/plain");
    accRunTask(m_api->postTransfers(QList<qint64>(1, 1)));
    m_standin->script("DELETE", kPrefix + "recipes/2", 204, QByteArray(), QByteArray());
    accRunTask(m_api->deleteRecipe(2));
}

// Exports hand back the body byte for byte. One script answers several calls in a row here, so
// each target is checked right after its own call, while last() still refers to it.
void TstInventoryApi::exportsReturnTheBytes()
{
    const QByteArray sheet = kSpreadsheet;
    m_standin->script("GET", kPrefix + "items/export", 200, sheet,
                     "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
    QCOMPARE(accRunTask(m_api->exportItems(QString())), sheet);
    // The item export asks for inactive items too, through active_only=0, without any say from the
    // caller. An empty text leaves q out, and the next call shows it trimmed.
    QCOMPARE(m_standin->last().target, kPrefix + "items/export?active_only=0");
    QCOMPARE(accRunTask(m_api->exportItems(QStringLiteral(" milk 1 "))), sheet);
    QCOMPARE(m_standin->last().target, kPrefix + "items/export?active_only=0&q=milk+1");

    m_standin->script("GET", kPrefix + "inventory/export", 200, sheet,
                     "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
    // The arguments are low stock, search, warehouse, but the query starts with the warehouse.
    QCOMPARE(accRunTask(m_api->exportInventory(true, QStringLiteral(" a "), 4)), sheet);
    QCOMPARE(m_standin->last().target,
             kPrefix + "inventory/export?warehouse_id=4&low_stock_only=1&search=a");
    // With no filter set the target ends at the path, without a trailing question mark. The bytes
    // are not compared again.
    accRunTask(m_api->exportInventory(false, QString(), std::nullopt));
    QCOMPARE(m_standin->last().target, kPrefix + "inventory/export");
}

// Two ways to fail: a refusal by status code, and a success status whose body is not what was
// asked for. Both must surface as AccApiException from the awaited call.
void TstInventoryApi::failuresReachTheCaller()
{
    // There is no top-level message, so the text the caller sees has to come from the first entry
    // listed under the field, here "sku".
    const AccJson refused = AccJson::parse(R"({"errors": {"sku": ["The code is taken."]}})");
    m_standin->scriptJson("POST", kPrefix + "items", refused, 422);
    try {
        accRunTask(m_api->createItem(sampleBody()));
        // Reached only if the call returns normally. Without it a save that wrongly succeeded
        // would skip the catch block and go unnoticed.
        QFAIL("a refused save must fail");
    } catch (const AccApiException &error) {
        QCOMPARE(error.statusCode(), 422);
        QCOMPARE(error.message(), QStringLiteral("The code is taken."));
    }

    // The status is 200, yet a JSON message in place of a spreadsheet must throw rather than be
    // returned as file bytes.
    m_standin->script("GET", kPrefix + "items/export", 200, "{\"message\":\"no\"}");
    QVERIFY_THROWS_EXCEPTION(AccApiException, accRunTask(m_api->exportItems(QString())));
}

// Supplies a main() with a QCoreApplication and no GUI, so the test needs no display. The moc file
// is included below because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(TstInventoryApi)
#include "tst_acc_inventory_api.moc"
