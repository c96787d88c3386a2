/*
 * Pins down how the inventory records and the results that wrap them read loosely typed JSON. The
 * flag tests put one value at a time into a small row or answer and compare the getter with a
 * table. The other tests parse whole answers and check that unusable rows are dropped, that
 * missing objects give empty records, and that toJson still returns the answer as it came. Several
 * results are also checked for independence from the JSON they were read from.
 */
#include "models/acc_inventory_stock.h"
#include "models/acc_item.h"
#include "models/acc_manufacturing_issue_draft.h"
#include "models/acc_recipe.h"
#include "models/acc_stock_count.h"
#include "models/acc_transfer.h"
#include "models/acc_unit.h"
#include "models/acc_warehouse.h"
#include "models/acc_waste_issue_draft.h"

#include <QTest>

#include <type_traits>

// Pages keep results in their state and replace them on every load.
static_assert(std::is_copy_assignable_v<AccItemResponse>);
// A const or reference member in one of these types would delete its implicit copy assignment and
// stop the build here.
static_assert(std::is_copy_assignable_v<AccItemsListResult>);
static_assert(std::is_copy_assignable_v<AccStockCountsSetupResult>);
static_assert(std::is_copy_assignable_v<AccManufacturingIssueDraftResponse>);
static_assert(std::is_copy_assignable_v<AccRecipeSetupResult>);

// The flag rules of the stock records, and how results read their answers.
class TstInventoryRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void activeAndDefaultFlags_data();
    void activeAndDefaultFlags();
    void recipeIsActive_data();
    void recipeIsActive();
    void openingCountAvailable_data();
    void openingCountAvailable();
    void listRowsAndPaging();
    void responsesWithoutTheirObject();
    void resultsKeepTheirOwnCopy();
    void recipeSetupLists();
    void messages();
};

namespace {

// Compact JSON text, in key order: compares key order and 7 against 7.0 too.
QByteArray jsonText(const AccJson &value)
{
    return QByteArray::fromStdString(value.dump());
}

// The text must hold a JSON object, since the parsed value is accessed as one. The object is moved
// out of the local value, which is about to go away anyway.
AccJsonObject objectOf(const char *text)
{
    AccJson value = AccJson::parse(text);
    return std::move(value.get_ref<AccJsonObject &>());
}

// Builds a row with id 1 and at most one more key. A null pointer leaves the key out, while the
// text "null" stores a JSON null, so both cases can be tested apart.
AccJsonObject rowWith(const char *key, const char *jsonValue)
{
    AccJsonObject row;
    row.emplace("id", 1);
    if (jsonValue)
        row.emplace(key, AccJson::parse(jsonValue));
    return row;
}

} // namespace

// Active and default flags agree on clear values and differ where the value says nothing: absent,
// null, an unknown word or a list falls back to the getter's default.
void TstInventoryRecords::activeAndDefaultFlags_data()
{
    QTest::addColumn<QByteArray>("value"); // JSON text; empty: key absent
    QTest::addColumn<bool>("itemActive");
    QTest::addColumn<bool>("unitActive");
    QTest::addColumn<bool>("warehouseActive");
    QTest::addColumn<bool>("warehouseDefault");

    // Active defaults to true, default to false.
    QTest::newRow("absent") << QByteArray() << true << true << true << false;
    QTest::newRow("null") << QByteArray("null") << true << true << true << false;
    QTest::newRow("true") << QByteArray("true") << true << true << true << true;
    QTest::newRow("false") << QByteArray("false") << false << false << false << false;
    QTest::newRow("1") << QByteArray("1") << true << true << true << true;
    QTest::newRow("0") << QByteArray("0") << false << false << false << false;
    QTest::newRow("0.0") << QByteArray("0.0") << false << false << false << false;
    QTest::newRow("text 0") << QByteArray("\"0\"") << false << false << false << false;
    // Spaces around the word and its case are ignored, so " No " reads as no.
    QTest::newRow("text no") << QByteArray("\" No \"") << false << false << false << false;
    QTest::newRow("text FALSE") << QByteArray("\"FALSE\"") << false << false << false << false;
    QTest::newRow("text yes") << QByteArray("\"yes\"") << true << true << true << true;
    // An unknown word is neither yes nor no: "maybe" leaves isActive at true and isDefault at
    // false.
    QTest::newRow("other word") << QByteArray("\"maybe\"") << true << true << true << false;
    QTest::newRow("list") << QByteArray("[]") << true << true << true << false;
}

void TstInventoryRecords::activeAndDefaultFlags()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, itemActive);
    QFETCH(bool, unitActive);
    QFETCH(bool, warehouseActive);
    QFETCH(bool, warehouseDefault);

    // An empty column value becomes a null pointer, which makes rowWith omit the key. The pointer
    // refers into value, which lives until the end of the test.
    const char *text = value.isEmpty() ? nullptr : value.constData();
    QCOMPARE(AccItem(rowWith("is_active", text)).isActive(), itemActive);
    QCOMPARE(AccUnit(rowWith("is_active", text)).isActive(), unitActive);
    QCOMPARE(AccWarehouse(rowWith("is_active", text)).isActive(), warehouseActive);
    QCOMPARE(AccWarehouse(rowWith("is_default", text)).isDefault(), warehouseDefault);
}

// Recipes follow a stricter rule than items, units and warehouses: an absent or null flag means
// inactive here, where those records would be active.
void TstInventoryRecords::recipeIsActive_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("active");

    // Only the JSON value true and the number 1 count; texts never do.
    QTest::newRow("absent") << QByteArray() << false;
    QTest::newRow("null") << QByteArray("null") << false;
    QTest::newRow("true") << QByteArray("true") << true;
    QTest::newRow("false") << QByteArray("false") << false;
    QTest::newRow("number 1") << QByteArray("1") << true;
    // The number is compared by value, so 1.0 counts as well as 1, but 2 does not.
    QTest::newRow("number 1.0") << QByteArray("1.0") << true;
    QTest::newRow("number 2") << QByteArray("2") << false;
    QTest::newRow("number 0") << QByteArray("0") << false;
    // The same text "1" is accepted by openingCountAvailable below; the two readers must not be
    // merged.
    QTest::newRow("text 1") << QByteArray("\"1\"") << false;
    QTest::newRow("text true") << QByteArray("\"true\"") << false;
    QTest::newRow("object") << QByteArray("{\"a\":1}") << false;
}

void TstInventoryRecords::recipeIsActive()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, active);
    const AccRecipe recipe(rowWith("is_active", value.isEmpty() ? nullptr : value.constData()));
    QCOMPARE(recipe.isActive(), active);
}

// This flag accepts numbers and words such as "1" and "yes", and falls back to false for an
// absent, null or unknown value.
void TstInventoryRecords::openingCountAvailable_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("available");

    QTest::newRow("absent") << QByteArray("{}") << false;
    QTest::newRow("null") << QByteArray(R"({"opening_count_available":null})") << false;
    QTest::newRow("number 1") << QByteArray(R"({"opening_count_available":1})") << true;
    QTest::newRow("text 1") << QByteArray(R"({"opening_count_available":"1"})") << true;
    QTest::newRow("text yes") << QByteArray(R"({"opening_count_available":"yes"})") << true;
    QTest::newRow("true") << QByteArray(R"({"opening_count_available":true})") << true;
    QTest::newRow("number 0") << QByteArray(R"({"opening_count_available":0})") << false;
    QTest::newRow("text no") << QByteArray(R"({"opening_count_available":"no"})") << false;
    QTest::newRow("other word") << QByteArray(R"({"opening_count_available":"soon"})") << false;
}

void TstInventoryRecords::openingCountAvailable()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, available);
    const AccJson parsed = AccJson::parse(answer.toStdString());
    // The reference points into parsed, so parsed must stay alive while fromJson reads it and for
    // the comparison at the end.
    const auto result = AccStockCountsSetupResult::fromJson(parsed.get_ref<const AccJsonObject &>());
    QCOMPARE(result.openingCountAvailable, available);
    QVERIFY(result.counts.isEmpty());
    // Writing the result returns the answer unchanged: a text "1" stays a text and an absent key
    // is not filled in with false.
    QCOMPARE(jsonText(result.toJson()), jsonText(parsed));
}

void TstInventoryRecords::listRowsAndPaging()
{
    const AccJson answer = AccJson::parse(R"({
        "items": [{"id": 4, "sku": "F-1", "unit_id": "3"}, 7, "x", null, {"id": "9"}],
        "meta": {"total": 240, "page": 2, "last_page": 5}
    })");
    const auto items = AccItemsListResult::fromJson(answer.get_ref<const AccJsonObject &>());
    // Of the five entries, 7, "x" and null are not objects and are skipped. The two objects keep
    // their order, so index 1 is the row with id "9".
    QCOMPARE(items.items.size(), 2);
    QCOMPARE(items.items[0].id(), std::optional<qint64>(4));
    QCOMPARE(items.items[0].sku(), std::optional<QString>(QStringLiteral("F-1")));
    // Ids given as text are converted: "3" becomes 3.
    QCOMPARE(items.items[0].unitId(), std::optional<qint64>(3));
    QCOMPARE(items.items[1].id(), std::optional<qint64>(9));
    // An absent key gives nullopt, which differs from an empty text.
    QCOMPARE(items.items[1].sku(), std::nullopt);
    QVERIFY(items.meta);
    QCOMPARE(items.meta->total(), std::optional<qint64>(240));
    QCOMPARE(items.meta->lastPage(), std::optional<qint64>(5));

    // Rows under a key that is not a list, and a paging block that is not an object.
    const AccJson odd = AccJson::parse(R"({"stock": {"item_id": 1}, "meta": [1, 2]})");
    // A single object under stock is not taken as a list of one row, and a list under meta leaves
    // the paging block unset.
    const auto stock = AccInventoryListResult::fromJson(odd.get_ref<const AccJsonObject &>());
    QVERIFY(stock.stock.isEmpty());
    QVERIFY(!stock.meta);
}

// In this answer item is a number, draft is a text and there is no transfer key, so the responses
// must cope with both a wrong type and an absence.
void TstInventoryRecords::responsesWithoutTheirObject()
{
    const AccJson answer = AccJson::parse(R"({"message": "ok", "draft": "none", "item": 3})");
    const AccJsonObject object = answer.get_ref<const AccJsonObject &>();

    const auto item = AccItemResponse::fromJson(object);
    QVERIFY(item.item.json().empty());
    QCOMPARE(item.item.id(), std::nullopt);
    // The empty item counts as active because its flag is absent, so isActive alone does not show
    // that an item was received.
    QVERIFY(item.item.isActive());
    // The number 3 under item survives, so the output follows the received answer and not the
    // empty item record.
    QCOMPARE(jsonText(item.toJson()), jsonText(answer));

    const auto transfer = AccTransferResponse::fromJson(object);
    QVERIFY(transfer.transfer.json().empty());
    QCOMPARE(transfer.transfer.status(), std::nullopt);

    const auto waste = AccWasteIssueDraftResponse::fromJson(object);
    QCOMPARE(waste.draft.wasteType(), std::nullopt);

    const auto manufacturing = AccManufacturingIssueDraftResponse::fromJson(object);
    QCOMPARE(manufacturing.draft.issueDate(), std::nullopt);
    // The message is still read although the draft beside it is unusable.
    QCOMPARE(manufacturing.message(), std::optional<QString>(QStringLiteral("ok")));
}

void TstInventoryRecords::resultsKeepTheirOwnCopy()
{
    AccJsonObject answer = objectOf(R"({"item": {"id": 5, "sku": "A"}})");
    const auto response = AccItemResponse::fromJson(answer);
    // Both changes come after fromJson: one edits a nested value and the other adds a key, so a
    // shared nested object or a shared top level would show.
    answer["item"]["sku"] = "changed";
    answer["extra"] = 1;
    QCOMPARE(response.item.sku(), std::optional<QString>(QStringLiteral("A")));
    QCOMPARE(response.raw.json().count("extra"), 0u);

    // The object returned by toJson is the caller's to edit; changing its sku must not reach the
    // record.
    AccJsonObject copy = response.item.toJson();
    copy["sku"] = "other";
    QCOMPARE(response.item.sku(), std::optional<QString>(QStringLiteral("A")));
}

void TstInventoryRecords::recipeSetupLists()
{
    const AccJson answer = AccJson::parse(R"({
        "warehouses": [{"id": 1}, 2, {"id": 3}],
        "acc_items": "none",
        "menu_items": [{"id": 10, "name": "Soup"}]
    })");
    const auto setup = AccRecipeSetupResult::fromJson(answer.get_ref<const AccJsonObject &>());
    // The entry 2 is skipped and leaves two warehouses, while the text under acc_items gives an
    // empty list.
    QCOMPARE(setup.warehouses().size(), 2);
    QVERIFY(setup.accItems().isEmpty());
    QCOMPARE(setup.menuItems().size(), 1);
    // Skipping happens in the lists alone: the stray 2 and the text "none" are still in the
    // output.
    QCOMPARE(jsonText(setup.toJson()), jsonText(answer));
}

void TstInventoryRecords::messages()
{
    const AccJson posted = AccJson::parse(R"({"message": 42})");
    // A numeric message is turned into text, 42 into "42", and an empty answer has no message at
    // all.
    QCOMPARE(AccManufacturingIssuePostResult::fromJson(posted.get_ref<const AccJsonObject &>()).message(),
             std::optional<QString>(QStringLiteral("42")));
    QCOMPARE(AccManufacturingIssuePostResult::fromJson(AccJsonObject()).message(), std::nullopt);
}

QTEST_GUILESS_MAIN(TstInventoryRecords)
#include "tst_inventory_records.moc"
