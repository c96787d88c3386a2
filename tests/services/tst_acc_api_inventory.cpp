#include "core/acc_api_client.h"
#include "services/acc_api.h"
#include "support/acc_service_bench.h"

#include <QTest>

#include <memory>

// The facade's stock methods: which request each sends and what it hands back.
using ApiCall = QCoro::Task<> (*)(AccApi *api);
// Lets a test data column carry the function pointer. A plain pointer has no captures, so each row
// has to build its arguments inside its own lambda.
Q_DECLARE_METATYPE(ApiCall)

// A call of one facade method whose result is not looked at.
#define CALL(expr) +[](AccApi *api) -> QCoro::Task<> { co_await api->expr; }

namespace {

// Ends in a slash because the targets in the table are relative, such as "items/3".
const QByteArray kPrefix = "/api/v1/accounting/";

// dump() without arguments writes compact JSON, with no spaces or line breaks, which is the form
// the expected texts use.
QByteArray jsonText(const AccJson &value)
{
    return QByteArray::fromStdString(value.dump());
}

// The text is parsed so that qty is stored as a floating-point number and is written back as 1.0,
// not 1. get_ref gives access to the object inside the local value, which can be moved from
// because it is about to go out of scope. Each call returns a fresh object that the facade may
// consume.
AccJsonObject sampleBody()
{
    AccJson body = AccJson::parse(R"({"code": "KG", "qty": 1.0})");
    return std::move(body.get_ref<AccJsonObject &>());
}
// Must stay the compact form of sampleBody(); a change to one needs the same change to the other.
const QByteArray kSampleBody = R"({"code":"KG","qty":1.0})";

// An answer holding `count` rows under `key`, with ids from 1.
AccJson rows(const char *key, int count)
{
    AccJson list = AccJson::array();
    // Ids run from 1 to count, so the id of the last kept row equals the number of rows kept. A
    // count of 0 gives an empty array under the key.
    for (int id = 1; id <= count; ++id)
        list.push_back(AccJson{{"id", id}});
    // A braced pair that starts with a string becomes an object member: rows("items", 2) gives
    // {"items":[{"id":1},{"id":2}]}.
    return AccJson{{key, list}};
}

} // namespace

class TstAccApiInventory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once before the first test, whereas init() runs before every data row.
    void initTestCase();
    void init();
    void forwarders_data();
    void forwarders();
    void wholeListsStopAtOnePage_data();
    void wholeListsStopAtOnePage();
    void listsAndRecordsComeOutOfTheirResults();

private:
    std::unique_ptr<AccServiceBench> m_bench;
    AccStandin *m_standin = nullptr;
    AccApi *m_api = nullptr;
};

void TstAccApiInventory::initTestCase()
{
    // The base address ends in a slash on purpose: every target compared in this class then also
    // shows that the slash is not doubled.
    m_bench = std::make_unique<AccServiceBench>(AccServiceBenchOptions{.address = QStringLiteral("%1/")});
    m_standin = &m_bench->standin();
    m_api = &m_bench->api();
}

void TstAccApiInventory::init()
{
    // Without this an answer scripted for one row could still serve the next, and the recorded
    // requests would add up, so the check for exactly one would fail from the second row on.
    m_standin->clearScripts();
    m_standin->clearRequests();
}

void TstAccApiInventory::forwarders_data()
{
    QTest::addColumn<ApiCall>("call");
    QTest::addColumn<QByteArray>("verb");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("body"); // JSON text; empty: no body

    // The columns hold QByteArray, and a plain string literal streamed into a row is stored as a
    // QString, which does not match. Hence these constants and the explicit QByteArray around each
    // target.
    const QByteArray get = "GET", post = "POST", patch = "PATCH", del = "DELETE";
    const QByteArray none;

    // Items, units, warehouses.
    QTest::newRow("listItems, active") << CALL(listItems(true)) << get
                                       << QByteArray("items?page=1&per_page=200") << none;
    // Asking for active items adds no parameter; only the wish for all of them is written out, as
    // active_only=0. Both rows ask for page 1 with 200 rows, the size at which the whole list is
    // cut.
    QTest::newRow("listItems, all") << CALL(listItems(false)) << get
                                    << QByteArray("items?active_only=0&page=1&per_page=200") << none;
    // With q left at its default the query has no q parameter at all.
    QTest::newRow("listItemsPaged, default q") << CALL(listItemsPaged({.activeOnly = true, .page = 3, .perPage = 25})) << get
                                               << QByteArray("items?page=3&per_page=25") << none;
    // The text is given last but sent between active_only and page, since the query order does not
    // follow the argument order.
    QTest::newRow("listItemsPaged, q")
        << CALL(listItemsPaged({.activeOnly = false, .page = 2, .perPage = 50, .q = QStringLiteral("rice")})) << get
        << QByteArray("items?active_only=0&q=rice&page=2&per_page=50") << none;
    // The blanks around "ab" are trimmed; the limit of 50 and active_only=1 are sent although the
    // caller names neither.
    QTest::newRow("suggestItems") << CALL(suggestItems(QStringLiteral(" ab "))) << get
                                  << QByteArray("items/suggest?q=ab&limit=50&active_only=1") << none;
    QTest::newRow("createItem") << CALL(createItem(sampleBody())) << post << QByteArray("items")
                                << kSampleBody;
    QTest::newRow("updateItem") << CALL(updateItem(3, sampleBody())) << patch
                                << QByteArray("items/3") << kSampleBody;
    QTest::newRow("deleteItem") << CALL(deleteItem(3)) << del << QByteArray("items/3") << none;
    QTest::newRow("listUnits") << CALL(listUnits()) << get << QByteArray("units") << none;
    QTest::newRow("createUnit") << CALL(createUnit(sampleBody())) << post << QByteArray("units")
                                << kSampleBody;
    QTest::newRow("updateUnit") << CALL(updateUnit(4, sampleBody())) << patch
                                << QByteArray("units/4") << kSampleBody;
    QTest::newRow("deleteUnit") << CALL(deleteUnit(4)) << del << QByteArray("units/4") << none;
    QTest::newRow("listWarehouses") << CALL(listWarehouses()) << get << QByteArray("warehouses")
                                    << none;
    QTest::newRow("createWarehouse") << CALL(createWarehouse(sampleBody())) << post
                                     << QByteArray("warehouses") << kSampleBody;
    QTest::newRow("updateWarehouse") << CALL(updateWarehouse(5, sampleBody())) << patch
                                     << QByteArray("warehouses/5") << kSampleBody;
    QTest::newRow("deleteWarehouse") << CALL(deleteWarehouse(5)) << del
                                     << QByteArray("warehouses/5") << none;

    // Stock on hand and movements.
    QTest::newRow("listInventory, one warehouse") << CALL(listInventory(4)) << get
                                                  << QByteArray("inventory?warehouse_id=4") << none;
    // No warehouse means no parameter, not warehouse_id=0 or an empty value.
    QTest::newRow("listInventory, all") << CALL(listInventory(std::nullopt)) << get
                                        << QByteArray("inventory") << none;
    // The search text is trimmed and the page size of 50 is added without being asked for.
    QTest::newRow("listInventoryPaged")
        << CALL(listInventoryPaged(
               {.warehouseId = 4, .lowStockOnly = true, .search = QStringLiteral(" oil "), .page = 2})) << get
        << QByteArray("inventory?warehouse_id=4&low_stock_only=1&search=oil&page=2&per_page=50")
        << none;
    QTest::newRow("listInventoryPaged, no filter")
        << CALL(listInventoryPaged({.page = 1})) << get
        << QByteArray("inventory?page=1&per_page=50") << none;
    // The leading false leaves no trace in the query, and the 2 given last is sent first, as
    // warehouse_id.
    QTest::newRow("exportInventory") << CALL(exportInventory(false, QStringLiteral("x"), 2)) << get
                                     << QByteArray("inventory/export?warehouse_id=2&search=x")
                                     << none;
    // The export asks for inactive items too, with active_only=0, although the caller passes only
    // the search text.
    QTest::newRow("exportItems") << CALL(exportItems(QStringLiteral("x"))) << get
                                 << QByteArray("items/export?active_only=0&q=x") << none;
    // The values differ from one another, so two swapped fields would show in the target. The item
    // is set before the warehouse here but sent after it.
    QTest::newRow("listMovementsPaged, every value in its place")
        << CALL(listMovementsPaged({.from = QStringLiteral("2025-05-01"),
                                    .to = QStringLiteral("2025-05-31"),
                                    .type = QStringLiteral("waste"),
                                    .search = QStringLiteral("s"),
                                    .itemId = 9,
                                    .warehouseId = 2,
                                    .page = 4}))
        << get
        << QByteArray("movements?type=waste&from=2025-05-01&to=2025-05-31&warehouse_id=2&item_id=9"
                      "&search=s&page=4&per_page=100")
        << none;
    QTest::newRow("listMovementsPaged, page only")
        << CALL(listMovementsPaged({.page = 1}))
        << get << QByteArray("movements?page=1&per_page=100") << none;

    // Retail products.
    QTest::newRow("retailProductsSetup") << CALL(retailProductsSetup()) << get
                                         << QByteArray("retail-products/setup") << none;
    // A POST without data still carries an empty JSON object.
    QTest::newRow("linkRetailProductsByBarcode")
        << CALL(linkRetailProductsByBarcode()) << post
        << QByteArray("retail-products/link-by-barcode") << QByteArray("{}");
    // Unit 0 stands for no unit: the body is "{}" and not {"unit_id":0}. The next row shows that 3
    // is sent.
    QTest::newRow("importRetailProductsFromMenu, unit 0")
        << CALL(importRetailProductsFromMenu(0)) << post
        << QByteArray("retail-products/import-from-menu") << QByteArray("{}");
    QTest::newRow("importRetailProductsFromMenu, unit 3")
        << CALL(importRetailProductsFromMenu(3)) << post
        << QByteArray("retail-products/import-from-menu") << QByteArray(R"({"unit_id":3})");

    // Transfers and stock counts.
    QTest::newRow("listTransfers") << CALL(listTransfers()) << get << QByteArray("transfers")
                                   << none;
    QTest::newRow("getTransfer") << CALL(getTransfer(6)) << get << QByteArray("transfers/6")
                                 << none;
    QTest::newRow("createTransfer") << CALL(createTransfer(sampleBody())) << post
                                    << QByteArray("transfers") << kSampleBody;
    QTest::newRow("updateTransfer") << CALL(updateTransfer(6, sampleBody())) << patch
                                    << QByteArray("transfers/6") << kSampleBody;
    QTest::newRow("deleteTransfer") << CALL(deleteTransfer(6)) << del
                                    << QByteArray("transfers/6") << none;
    QTest::newRow("postTransfers")
        << +[](AccApi *api) -> QCoro::Task<> {
               // The named list lives in the coroutine's frame, so it stays valid until the
               // awaited call is done. The ids 6, 1 must arrive in this order, unsorted.
               const QList<qint64> ids = {6, 1};
               co_await api->postTransfers(ids);
           } << post << QByteArray("transfers/post") << QByteArray(R"({"ids":[6,1]})");
    // This call and listStockCounts() read the same path; they differ in that the list adds
    // status=all.
    QTest::newRow("getStockCountsSetup, no filter") << CALL(getStockCountsSetup()) << get
                                                    << QByteArray("stock-counts") << none;
    QTest::newRow("listStockCounts, status all first")
        << CALL(listStockCounts({.from = QStringLiteral("2025-01-01"), .to = QStringLiteral("2025-01-31")})) << get
        << QByteArray("stock-counts?status=all&from=2025-01-01&to=2025-01-31") << none;
    // Empty dates are dropped from the query instead of being sent as "from=" and "to=".
    QTest::newRow("listStockCounts, no period")
        << CALL(listStockCounts({.from = QString(), .to = QString()})) << get
        << QByteArray("stock-counts?status=all") << none;
    QTest::newRow("getStockCount") << CALL(getStockCount(8)) << get << QByteArray("stock-counts/8")
                                   << none;
    QTest::newRow("createStockCount") << CALL(createStockCount(sampleBody())) << post
                                      << QByteArray("stock-counts") << kSampleBody;
    QTest::newRow("updateStockCount") << CALL(updateStockCount(8, sampleBody())) << patch
                                      << QByteArray("stock-counts/8") << kSampleBody;
    // With parentheses this constructor means one element of value 8, not the two elements 1 and
    // 8; the expected body is therefore {"ids":[8]}.
    QTest::newRow("postStockCounts") << CALL(postStockCounts(QList<qint64>(1, 8))) << post
                                     << QByteArray("stock-counts/post")
                                     << QByteArray(R"({"ids":[8]})");

    // Manufacturing and waste issues.
    QTest::newRow("listManufacturingIssueDrafts, defaults")
        << CALL(listManufacturingIssueDrafts()) << get << QByteArray("manufacturing-issues")
        << none;
    // The drafts list sends a status only when one is given, unlike the stock counts, which send
    // status=all on their own. The status again comes before the dates in the query.
    QTest::newRow("listManufacturingIssueDrafts, history")
        << CALL(listManufacturingIssueDrafts(
               {.from = QStringLiteral("2025-01-01"), .to = QStringLiteral("2025-01-31"), .status = QStringLiteral("all")}))
        << get << QByteArray("manufacturing-issues?status=all&from=2025-01-01&to=2025-01-31")
        << none;
    QTest::newRow("getManufacturingIssueDraft")
        << CALL(getManufacturingIssueDraft(2)) << get << QByteArray("manufacturing-issues/2")
        << none;
    QTest::newRow("createManufacturingIssueDraft")
        << CALL(createManufacturingIssueDraft(sampleBody())) << post
        << QByteArray("manufacturing-issues") << kSampleBody;
    QTest::newRow("updateManufacturingIssueDraft")
        << CALL(updateManufacturingIssueDraft(2, sampleBody())) << patch
        << QByteArray("manufacturing-issues/2") << kSampleBody;
    QTest::newRow("deleteManufacturingIssueDraft")
        << CALL(deleteManufacturingIssueDraft(2)) << del << QByteArray("manufacturing-issues/2")
        << none;
    // The id is in the path, so the body has nothing to carry and is "{}".
    QTest::newRow("postManufacturingIssueDraft")
        << CALL(postManufacturingIssueDraft(2)) << post
        << QByteArray("manufacturing-issues/2/post") << QByteArray("{}");
    QTest::newRow("importManufacturingShortage")
        << CALL(importManufacturingShortage(sampleBody())) << post
        << QByteArray("manufacturing-issues/import-shortage") << kSampleBody;
    QTest::newRow("listWasteIssueDrafts, defaults") << CALL(listWasteIssueDrafts()) << get
                                                    << QByteArray("waste-issues") << none;
    // The same filters as for the manufacturing history must give the same query, here on the
    // waste path.
    QTest::newRow("listWasteIssueDrafts, history")
        << CALL(listWasteIssueDrafts(
               {.from = QStringLiteral("2025-01-01"), .to = QStringLiteral("2025-01-31"), .status = QStringLiteral("all")}))
        << get << QByteArray("waste-issues?status=all&from=2025-01-01&to=2025-01-31") << none;
    QTest::newRow("getWasteIssueDraft") << CALL(getWasteIssueDraft(7)) << get
                                        << QByteArray("waste-issues/7") << none;
    QTest::newRow("createWasteIssueDraft") << CALL(createWasteIssueDraft(sampleBody())) << post
                                           << QByteArray("waste-issues") << kSampleBody;
    QTest::newRow("updateWasteIssueDraft") << CALL(updateWasteIssueDraft(7, sampleBody())) << patch
                                           << QByteArray("waste-issues/7") << kSampleBody;
    QTest::newRow("deleteWasteIssueDraft") << CALL(deleteWasteIssueDraft(7)) << del
                                           << QByteArray("waste-issues/7") << none;
    QTest::newRow("postWasteIssueDraft") << CALL(postWasteIssueDraft(7)) << post
                                         << QByteArray("waste-issues/7/post") << QByteArray("{}");

    // Recipes.
    QTest::newRow("listRecipes") << CALL(listRecipes()) << get
                                 << QByteArray("recipes?page=1&per_page=100&include_cost=1") << none;
    // Pages hold 50 recipes, whereas the whole list in the row above asks for 100; both ask for
    // the cost. The blanks around "kebab" are trimmed.
    QTest::newRow("listRecipesPaged")
        << CALL(listRecipesPaged(3, QStringLiteral(" kebab "))) << get
        << QByteArray("recipes?q=kebab&page=3&per_page=50&include_cost=1") << none;
    // The text is empty once trimmed, so q is left out, as if no search had been given.
    QTest::newRow("listRecipesPaged, blank q")
        << CALL(listRecipesPaged(1, QStringLiteral(" "))) << get
        << QByteArray("recipes?page=1&per_page=50&include_cost=1") << none;
    QTest::newRow("getRecipesSetup") << CALL(getRecipesSetup()) << get
                                     << QByteArray("recipes/setup") << none;
    QTest::newRow("getRecipe") << CALL(getRecipe(12)) << get << QByteArray("recipes/12") << none;
    QTest::newRow("createRecipe") << CALL(createRecipe(sampleBody())) << post
                                  << QByteArray("recipes") << kSampleBody;
    QTest::newRow("updateRecipe") << CALL(updateRecipe(12, sampleBody())) << patch
                                  << QByteArray("recipes/12") << kSampleBody;
    QTest::newRow("deleteRecipe") << CALL(deleteRecipe(12)) << del << QByteArray("recipes/12")
                                  << none;
}

void TstAccApiInventory::forwarders()
{
    QFETCH(ApiCall, call);
    QFETCH(QByteArray, verb);
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, body);

    // The script is found by path, so the query is cut off: "items?page=3&per_page=25" is scripted
    // as "items" behind the prefix. Without a question mark the index is -1 and the whole target
    // is used.
    const qsizetype queryAt = target.indexOf('?');
    const QByteArray path = kPrefix + (queryAt < 0 ? target : target.left(queryAt));
    // Exports need a file-like answer with its content type. The 8 bytes are two letters, two
    // escapes and "xlsx"; all other calls in the table accept an empty JSON object.
    if (path.endsWith("/export"))
        m_standin->script(verb, path, 200, QByteArray("PK\x03\x04xlsx", 8),
                         "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
    else
        m_standin->scriptJson(verb, path, AccJson::object());
    accRunTask(call(m_api));

    QCOMPARE(m_standin->count(), 1);
    QCOMPARE(m_standin->last().verb, verb);
    // Compares the full target with its query, which the scripted path left out.
    QCOMPARE(m_standin->last().target, kPrefix + target);
    // With no body expected, the raw bytes must be empty, and json() is not called on them.
    // Otherwise the sent body is parsed and written out again, so only its content counts and not
    // its spacing.
    QCOMPARE(body.isEmpty() ? m_standin->last().body : jsonText(m_standin->last().json()), body);
}

void TstAccApiInventory::wholeListsStopAtOnePage_data()
{
    // Selects which of the two whole-list calls the row tests: recipes when true, items when
    // false.
    QTest::addColumn<bool>("recipes");
    QTest::addColumn<int>("sent");
    QTest::addColumn<int>("kept");

    QTest::newRow("items, fewer than a page") << false << 3 << 3;
    QTest::newRow("items, a full page") << false << 200 << 200;
    // The cases lie around the page size: 200 items are all kept, while of 230 the last 30 are
    // dropped.
    QTest::newRow("items, more than a page") << false << 230 << 200;
    QTest::newRow("recipes, a full page") << true << 100 << 100;
    // Recipes are cut at 100, so a single extra row is enough to show it.
    QTest::newRow("recipes, more than a page") << true << 101 << 100;
}

void TstAccApiInventory::wholeListsStopAtOnePage()
{
    QFETCH(bool, recipes);
    QFETCH(int, sent);
    QFETCH(int, kept);

    if (recipes) {
        m_standin->scriptJson("GET", kPrefix + "recipes", rows("recipes", sent));
        const QList<AccRecipe> list = accRunTask(m_api->listRecipes());
        QCOMPARE(list.size(), kept);
        // With 101 rows sent, a last id of 100 proves that the first rows were kept and not the
        // final ones. The size check before it ends the test on a mismatch, so last() is not
        // reached on an empty list.
        QCOMPARE(list.last().id(), std::optional<qint64>(kept));
    } else {
        m_standin->scriptJson("GET", kPrefix + "items", rows("items", sent));
        const QList<AccItem> list = accRunTask(m_api->listItems(true));
        QCOMPARE(list.size(), kept);
        QCOMPARE(list.first().id(), std::optional<qint64>(1));
        QCOMPARE(list.last().id(), std::optional<qint64>(kept));
    }
}

void TstAccApiInventory::listsAndRecordsComeOutOfTheirResults()
{
    // The entry 5 is not an object and is skipped, leaving one count. The same answer serves the
    // setup call below, which reads the text "1" as true.
    m_standin->scriptJson("GET", kPrefix + "stock-counts",
                         AccJson::parse(R"({"counts": [{"id": 2, "status": "draft"}, 5],
                                            "opening_count_available": "1"})"));
    const QList<AccStockCount> counts =
        accRunTask(m_api->listStockCounts({}));
    QCOMPARE(counts.size(), 1);
    QCOMPARE(counts[0].status(), std::optional<QString>(QStringLiteral("draft")));
    QVERIFY(accRunTask(m_api->getStockCountsSetup()).openingCountAvailable);

    // A numeric 1 sets the flag, and a warehouse without the key is not the default.
    m_standin->scriptJson("GET", kPrefix + "warehouses",
                         AccJson::parse(R"({"warehouses": [{"id": 1, "is_default": 1}, {"id": 2}]})"));
    const QList<AccWarehouse> warehouses = accRunTask(m_api->listWarehouses());
    QCOMPARE(warehouses.size(), 2);
    QVERIFY(warehouses[0].isDefault());
    QVERIFY(!warehouses[1].isDefault());

    // An answer without a draft does not raise an error: the call returns a draft whose fields are
    // unset.
    m_standin->scriptJson("GET", kPrefix + "waste-issues/7",
                         AccJson::parse(R"({"message": "no draft here"})"));
    QCOMPARE(accRunTask(m_api->getWasteIssueDraft(7)).wasteType(), std::nullopt);

    // The record is taken from under the "draft" key, not from the top level of the answer.
    m_standin->scriptJson("PATCH", kPrefix + "manufacturing-issues/2",
                         AccJson::parse(R"({"draft": {"id": 2, "issue_date": "2025-06-01"}})"));
    const AccManufacturingIssueDraft draft =
        accRunTask(m_api->updateManufacturingIssueDraft(2, sampleBody()));
    QCOMPARE(draft.issueDate(), std::optional<QString>(QStringLiteral("2025-06-01")));

    // Unlike opening_count_available above, is_active with the text "1" does not count as true, so
    // the two flags are read by different rules.
    m_standin->scriptJson("POST", kPrefix + "recipes",
                         AccJson::parse(R"({"recipe": {"id": 40, "is_active": "1"}})"));
    const AccRecipe recipe = accRunTask(m_api->createRecipe(sampleBody()));
    QCOMPARE(recipe.id(), std::optional<qint64>(40));
    QVERIFY(!recipe.isActive());
}

// Starts the tests without a GUI. The .moc include must follow the class, because the code
// generated for Q_OBJECT needs its full definition.
QTEST_GUILESS_MAIN(TstAccApiInventory)
#include "tst_acc_api_inventory.moc"
