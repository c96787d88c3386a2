/*
 * Checks the purchase, return, expense and receipt calls in both directions: what request each
 * call sends, and how the scripted answer is turned into typed results. The request tests are
 * table driven: a _data slot pairs a stored call with the expected method, path and body, and its
 * partner slot runs that call against the bench's standin. The reading tests first script an
 * answer for a path, then run the call and inspect the result. Calls go either to PurchasesApi
 * directly or through AccApi, which sets some filters itself and returns narrower results. One
 * bench, built before the first test, is shared by them all.
 */
#include "core/acc_api_exception.h"
#include "core/acc_json_coercion.h"
#include "services/api/acc_purchases_api.h"
#include "support/acc_request_table.h"
#include "support/acc_service_bench.h"
#include "support/acc_test_runner.h"

#include <QtTest>

#include <memory>

using Call = AccCall<PurchasesApi>;
// QTest::addColumn and QFETCH carry the stored call through QVariant, so its type has to be
// declared as a metatype, at global scope and before the tables use it.
Q_DECLARE_METATYPE(Call)
using AccFacadeCall = AccCall<AccApi>;
// A separate declaration is needed because calls on AccApi are a different template instance from
// calls on PurchasesApi.
Q_DECLARE_METATYPE(AccFacadeCall)

namespace {

// The line objects handed to the return calls. They must stay equal, in content and order, to the
// text in kTwoLines, which the expected bodies are built from; the 0.5 covers a fractional
// quantity.
QList<AccJsonObject> twoLines()
{
    return {accObject(R"({"line_id": 4, "qty": 2})"), accObject(R"({"line_id": 9, "qty": 0.5})")};
}

// The JSON form of twoLines(). Change both together, or the rows that send lines will expect a
// different body from the one they cause.
constexpr const char *kTwoLines = R"([{"line_id": 4, "qty": 2}, {"line_id": 9, "qty": 0.5}])";

// Completes an expected body by adding the lines as its last key. The head must be an object left
// open and must hold at least one key, because a comma follows it: {"notes": "n", "is_full": true
// becomes {"notes": "n", "is_full": true, "lines": [...]}.
QByteArray bodyWithLines(const char *head)
{
    return QByteArray(head) + R"(, "lines": )" + kTwoLines + "}";
}

} // namespace

// Qt Test runs the private slots in the order they are declared and calls a slot once per row when
// a slot of the same name ending in _data exists. Renaming one of such a pair cuts the test off
// from its rows.
class TstPurchasesApi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this slot once, before the other tests, so the bench and whatever is scripted
    // on it are not rebuilt between tests or rows.
    void initTestCase()
    {
        m_bench = std::make_unique<AccServiceBench>();
    }

    // The check lies entirely in instantiating accAssignEach for the listed types, so a new result
    // type is covered only after it has been added to this list.
    void resultsCanBeReplaced()
    {
        accAssignEach<AccPurchasesListResult, AccPurchaseResponse, AccPurchaseReverseResult, AccPurchaseItemStatsResult, AccExpensesListResult, AccReceiptsListResult>();
    }

    // Each row streams its values in column order: the call, then the method, the path with its
    // query, and the body. The query is written out in full, so key order and encoding are part of
    // what is expected.
    void sendsExactRequest_data()
    {
        QTest::addColumn<Call>("call");
        accAddRequestColumns();
        // A null byte array fills the body column of requests that are expected to carry no body.
        const QByteArray none;

        // Purchase invoices.
        QTest::newRow("purchases, no filters")
            << Call([](PurchasesApi &api) { return accDropResult(api.listPurchases()); })
            << QByteArray("GET") << QByteArray("/api/v1/accounting/purchases") << none;
        // Setting a page brings per_page=50 along although the caller never gives it; the row
        // above, with no page, expects neither key.
        QTest::newRow("purchases, page only")
            << Call([](PurchasesApi &api) { return accDropResult(api.listPurchases({.page = 3})); })
            << QByteArray("GET") << QByteArray("/api/v1/accounting/purchases?page=3&per_page=50") << none;
        // The query has its own key order, whatever order the options are named in: status comes
        // first here, then the period, then the paging pair.
        QTest::newRow("purchases, status first")
            << Call([](PurchasesApi &api) {
                   return accDropResult(api.listPurchases({.from = QStringLiteral("2025-01-01"),
                                                        .to = QStringLiteral("2025-01-31"),
                                                        .status = QStringLiteral("all"),
                                                        .page = 2}));
               })
            << QByteArray("GET")
            << QByteArray("/api/v1/accounting/purchases?status=all&from=2025-01-01&to=2025-01-31&page=2&per_page=50")
            << none;
        // A text that is given but empty is dropped like one that was never set. In the status the
        // space turns into + and the ampersand into %26, so "a b&c" stays one value instead of
        // starting a second key.
        QTest::newRow("purchases, status encoded, empty texts left out")
            << Call([](PurchasesApi &api) {
                   return accDropResult(api.listPurchases({.from = QString(), .to = QString(), .status = QStringLiteral("a b&c")}));
               })
            << QByteArray("GET") << QByteArray("/api/v1/accounting/purchases?status=a+b%26c") << none;
        // Calls that yield a value are wrapped in accDropResult so that each row fits the one Call
        // type; the delete calls further down are returned as they are.
        QTest::newRow("get purchase")
            << Call([](PurchasesApi &api) { return accDropResult(api.getPurchase(7)); })
            << QByteArray("GET") << QByteArray("/api/v1/accounting/purchases/7") << none;
        // The nested lines and the keys of the given object are expected in the body as the caller
        // wrote them, with nothing added or removed.
        QTest::newRow("create purchase, body unchanged")
            << Call([](PurchasesApi &api) {
                   return accDropResult(api.createPurchase(accObject(R"({"supplier_id": 3, "invoice_date": "2025-01-02",
                                                                    "lines": [{"item_id": 1, "qty": 2.0}]})")));
               })
            << QByteArray("POST") << QByteArray("/api/v1/accounting/purchases")
            << QByteArray(R"({"supplier_id": 3, "invoice_date": "2025-01-02", "lines": [{"item_id": 1, "qty": 2.0}]})");
        // Only the changed field travels: the id goes into the path and is not repeated in the
        // body.
        QTest::newRow("update purchase")
            << Call([](PurchasesApi &api) { return accDropResult(api.updatePurchase(7, accObject(R"({"notes": "x"})"))); })
            << QByteArray("PATCH") << QByteArray("/api/v1/accounting/purchases/7") << QByteArray(R"({"notes": "x"})");
        QTest::newRow("delete purchase")
            << Call([](PurchasesApi &api) { return api.deletePurchase(7); })
            << QByteArray("DELETE") << QByteArray("/api/v1/accounting/purchases/7") << none;
        // The ids 9, 2, 5 are neither ascending nor descending, so sorting them either way would
        // make this row fail.
        QTest::newRow("post purchases in the caller's order")
            << Call([](PurchasesApi &api) { return accDropResult(api.postPurchases({9, 2, 5})); })
            << QByteArray("POST") << QByteArray("/api/v1/accounting/purchases/post") << QByteArray(R"({"ids": [9, 2, 5]})");

        // Returns.
        QTest::newRow("for reversal, every key")
            << Call([](PurchasesApi &api) {
                   // The scope is named first by the caller but goes last in the query, behind
                   // search and the period. The search "ab c&d" is encoded as ab+c%26d.
                   return accDropResult(api.listPurchasesForReversal({.scope = QStringLiteral("pending"),
                                                                   .from = QStringLiteral("2025-01-01"),
                                                                   .to = QStringLiteral("2025-01-31"),
                                                                   .search = QStringLiteral("ab c&d")}));
               })
            << QByteArray("GET")
            << QByteArray("/api/v1/accounting/purchases/for-reversal?search=ab+c%26d&from=2025-01-01&to=2025-01-31"
                          "&scope=pending")
            << none;
        // With both texts empty no key is left, and the path must then end without a question
        // mark.
        QTest::newRow("for reversal, empty scope")
            << Call([](PurchasesApi &api) {
                   return accDropResult(api.listPurchasesForReversal({.scope = QString(), .search = QString()}));
               })
            << QByteArray("GET") << QByteArray("/api/v1/accounting/purchases/for-reversal") << none;
        // The numeric filters come before the date: item_id, then warehouse_id, then as_of_date.
        QTest::newRow("item stats, key order")
            << Call([](PurchasesApi &api) {
                   return accDropResult(api.getPurchaseItemStats(
                       {.itemId = 12, .warehouseId = 4, .asOfDate = QStringLiteral("2025-01-31")}));
               })
            << QByteArray("GET")
            << QByteArray("/api/v1/accounting/purchases/item-stats?item_id=12&warehouse_id=4&as_of_date=2025-01-31")
            << none;
        // The empty date is left out, and so is the warehouse, which was not set; item_id remains
        // as the only key.
        QTest::newRow("item stats, empty date")
            << Call([](PurchasesApi &api) { return accDropResult(api.getPurchaseItemStats({.itemId = 12, .asOfDate = QString()})); })
            << QByteArray("GET") << QByteArray("/api/v1/accounting/purchases/item-stats?item_id=12") << none;
        // A partial return sends its lines. The expected body runs reversal_date, notes, is_full,
        // lines, although the options are named in another order.
        QTest::newRow("save partial return")
            << Call([](PurchasesApi &api) {
                   return api.savePurchaseReversalDraft(5, {.isFull = false,
                                                            .lines = twoLines(),
                                                            .notes = QStringLiteral("damaged"),
                                                            .reversalDate = QStringLiteral("2025-02-01")});
               })
            << QByteArray("PUT") << QByteArray("/api/v1/accounting/purchases/5/reversal-draft")
            << bodyWithLines(R"({"reversal_date": "2025-02-01", "notes": "damaged", "is_full": false)");
        // When a full return is saved as a draft the lines are held back even if the caller
        // supplies them. Posting differs: the row for posting a full return expects the same lines
        // in the body.
        QTest::newRow("save full return sends no lines")
            << Call([](PurchasesApi &api) {
                   return api.savePurchaseReversalDraft(
                       5, {.isFull = true, .lines = twoLines(), .reversalDate = QStringLiteral("2025-02-01")});
               })
            << QByteArray("PUT") << QByteArray("/api/v1/accounting/purchases/5/reversal-draft")
            << QByteArray(R"({"reversal_date": "2025-02-01", "is_full": true})");
        // Saving treats the two empty texts differently: the date is sent as "", while the notes
        // are left out. Lines that were not set give no "lines" key rather than an empty list.
        QTest::newRow("save keeps an empty date")
            << Call([](PurchasesApi &api) {
                   return api.savePurchaseReversalDraft(5, {.isFull = false, .notes = QString(), .reversalDate = QString()});
               })
            << QByteArray("PUT") << QByteArray("/api/v1/accounting/purchases/5/reversal-draft")
            << QByteArray(R"({"reversal_date": "", "is_full": false})");
        // Posting reverses both rules of saving: an empty date is dropped instead of being sent as
        // "", and the lines go out although is_full is true. Code shared by the two calls has to
        // keep these differences.
        QTest::newRow("post full return sends its lines, no empty date")
            << Call([](PurchasesApi &api) {
                   return accDropResult(api.postPurchaseReversalDraft(
                       5, {.isFull = true, .lines = twoLines(), .notes = QStringLiteral("n"), .reversalDate = QString()}));
               })
            << QByteArray("POST") << QByteArray("/api/v1/accounting/purchases/5/reversal-draft/post")
            << bodyWithLines(R"({"notes": "n", "is_full": true)");
        // A date with content is sent when posting, the empty notes are dropped, and is_full is
        // written out even when it is false.
        QTest::newRow("post return without lines")
            << Call([](PurchasesApi &api) {
                   return accDropResult(api.postPurchaseReversalDraft(
                       5, {.isFull = false, .notes = QString(), .reversalDate = QStringLiteral("2025-02-01")}));
               })
            << QByteArray("POST") << QByteArray("/api/v1/accounting/purchases/5/reversal-draft/post")
            << QByteArray(R"({"reversal_date": "2025-02-01", "is_full": false})");
        // The path names the draft below purchase 5; without its last part the same method would
        // delete the purchase itself.
        QTest::newRow("delete return draft")
            << Call([](PurchasesApi &api) { return api.deletePurchaseReversalDraft(5); })
            << QByteArray("DELETE") << QByteArray("/api/v1/accounting/purchases/5/reversal-draft") << none;

        // Expenses: status after the period.
        QTest::newRow("expenses, status after from and to")
            << Call([](PurchasesApi &api) {
                   // The purchase list sends the same filters with status ahead of the period, so
                   // the two queries cannot come from one fixed key order.
                   return accDropResult(api.listExpenses({.from = QStringLiteral("2025-01-01"),
                                                       .to = QStringLiteral("2025-01-31"),
                                                       .status = QStringLiteral("all"),
                                                       .page = 1}));
               })
            << QByteArray("GET")
            << QByteArray("/api/v1/accounting/expenses?from=2025-01-01&to=2025-01-31&status=all&page=1&per_page=50")
            << none;
        QTest::newRow("expenses, no filters")
            << Call([](PurchasesApi &api) { return accDropResult(api.listExpenses()); })
            << QByteArray("GET") << QByteArray("/api/v1/accounting/expenses") << none;
        // The amount is given as the text "1500" and must leave as text, not turned into a number;
        // the update row below does the same with a plain 10.
        QTest::newRow("create expense")
            << Call([](PurchasesApi &api) {
                   return accDropResult(api.createExpense(accObject(R"({"amount": "1500", "expense_type_id": 2})")));
               })
            << QByteArray("POST") << QByteArray("/api/v1/accounting/expenses")
            << QByteArray(R"({"amount": "1500", "expense_type_id": 2})");
        QTest::newRow("update expense")
            << Call([](PurchasesApi &api) { return accDropResult(api.updateExpense(8, accObject(R"({"amount": 10})"))); })
            << QByteArray("PATCH") << QByteArray("/api/v1/accounting/expenses/8") << QByteArray(R"({"amount": 10})");
        QTest::newRow("delete expense")
            << Call([](PurchasesApi &api) { return api.deleteExpense(8); })
            << QByteArray("DELETE") << QByteArray("/api/v1/accounting/expenses/8") << none;
        // The ids 3, 1 would change places if the call sorted them in ascending order.
        QTest::newRow("post expenses")
            << Call([](PurchasesApi &api) { return accDropResult(api.postExpenses({3, 1})); })
            << QByteArray("POST") << QByteArray("/api/v1/accounting/expenses/post") << QByteArray(R"({"ids": [3, 1]})");

        // Receipts: as expenses.
        QTest::newRow("receipts, status encoded after the period")
            << Call([](PurchasesApi &api) {
                   // Only one end of the period is set, so "to" is absent and status follows
                   // "from" directly. The space in "not posted" is sent as +.
                   return accDropResult(api.listReceipts({.from = QStringLiteral("2025-01-01"), .status = QStringLiteral("not posted")}));
               })
            << QByteArray("GET") << QByteArray("/api/v1/accounting/receipts?from=2025-01-01&status=not+posted") << none;
        // As with purchases, a page on its own brings per_page=50 and no other key.
        QTest::newRow("receipts, page only")
            << Call([](PurchasesApi &api) { return accDropResult(api.listReceipts({.page = 4})); })
            << QByteArray("GET") << QByteArray("/api/v1/accounting/receipts?page=4&per_page=50") << none;
        QTest::newRow("create receipt")
            << Call([](PurchasesApi &api) {
                   return accDropResult(api.createReceipt(accObject(R"({"party_mode": "supplier", "amount": 5})")));
               })
            << QByteArray("POST") << QByteArray("/api/v1/accounting/receipts")
            << QByteArray(R"({"party_mode": "supplier", "amount": 5})");
        // An empty text inside a body is a real value and is kept, so notes can be cleared; the
        // dropping of empty texts applies to the list filters, not to objects the caller built.
        QTest::newRow("update receipt")
            << Call([](PurchasesApi &api) { return accDropResult(api.updateReceipt(6, accObject(R"({"notes": ""})"))); })
            << QByteArray("PATCH") << QByteArray("/api/v1/accounting/receipts/6") << QByteArray(R"({"notes": ""})");
        QTest::newRow("delete receipt")
            << Call([](PurchasesApi &api) { return api.deleteReceipt(6); })
            << QByteArray("DELETE") << QByteArray("/api/v1/accounting/receipts/6") << none;
        // A single id still goes out as a list, [6], not as a bare number.
        QTest::newRow("post receipts")
            << Call([](PurchasesApi &api) { return accDropResult(api.postReceipts({6})); })
            << QByteArray("POST") << QByteArray("/api/v1/accounting/receipts/post") << QByteArray(R"({"ids": [6]})");
    }

    // Only the call is passed on here. The expected method, path and body are not handed over, so
    // accCheckRequest has to take them from the current row's other columns.
    void sendsExactRequest()
    {
        // The variable's name and type must match the column added in the _data slot, or the fetch
        // fails at run time.
        QFETCH(Call, call);
        accCheckRequest(m_bench->standin(), m_bench->api().purchases(), call);
    }

    // Reads a list whose values arrive in mixed JSON types and whose rows are not all objects.
    void readsPurchaseList()
    {
        // The answer is scripted under the exact path and query that the call produces for page 2,
        // including the per_page=50 it adds on its own.
        m_bench->standin().scriptJson("GET", "/api/v1/accounting/purchases?page=2&per_page=50", AccJson::parse(R"({
            "purchases": [
                {"id": "12", "status": "draft", "date": "2025-01-02", "supplier_id": 3.0, "total": "1500.5",
                 "invoice_no": "P-12"},
                5, "not a row", null,
                {"id": 13}
            ],
            "meta": {"total": 51, "page": 2, "last_page": 2}
        })"));
        const AccPurchasesListResult result = accRunTask(m_bench->api().purchases().listPurchases({.page = 2}));
        // Of the five entries the number, the text and the null are skipped, which leaves the two
        // objects in their original order. A bad row therefore does not spoil the rest of the
        // list.
        QCOMPARE(result.purchases.size(), 2);
        const AccPurchase &first = result.purchases.at(0);
        // The getters convert as they read: the text "12" gives the id 12, the number 3.0 gives
        // the supplier id 3, and the text "1500.5" gives the total 1500.5.
        QCOMPARE(first.id(), std::optional<qint64>(12));
        QCOMPARE(first.status(), std::optional<QString>(QStringLiteral("draft")));
        QCOMPARE(first.date(), std::optional<QString>(QStringLiteral("2025-01-02")));
        QCOMPARE(first.supplierId(), std::optional<qint64>(3));
        QCOMPARE(first.total(), std::optional<double>(1500.5));
        // Each row keeps its source object, so a key such as invoice_no can still be read from
        // json().
        QCOMPARE(asString(first.json(), "invoice_no"), std::optional<QString>(QStringLiteral("P-12")));
        QCOMPARE(result.purchases.at(1).id(), std::optional<qint64>(13));
        // A row without a total reports no value, which callers can tell apart from a total of 0.
        QVERIFY(!result.purchases.at(1).total());
        QVERIFY(result.meta);
        QCOMPARE(result.meta->total(), std::optional<qint64>(51));
        QCOMPARE(result.meta->lastPage(), std::optional<qint64>(2));
    }

    // Two ways for an answer to be of no use: the expected keys are absent, or they are present
    // with a value of the wrong kind.
    void readsEmptyAnswers_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("nothing") << QByteArray("{}");
        // Each key has a type its reader cannot use, such as a number or an object where a list
        // belongs, and a list where an object belongs.
        QTest::newRow("wrong types") << QByteArray(R"({"purchases": 7, "expenses": "x", "receipts": {"a": 1},
                                                      "meta": [1], "purchase": [], "stats": 3})");
    }

    // The same answer is scripted for six endpoints, and each call must come back with an empty
    // result instead of throwing. An exception would end the row as a failure, since nothing here
    // catches it.
    void readsEmptyAnswers()
    {
        QFETCH(QByteArray, answer);
        const AccJson value = AccJson::parse(answer.toStdString());
        m_bench->standin().scriptJson("GET", "/api/v1/accounting/purchases", value);
        m_bench->standin().scriptJson("GET", "/api/v1/accounting/purchases/3", value);
        m_bench->standin().scriptJson("GET", "/api/v1/accounting/purchases/item-stats?item_id=1", value);
        m_bench->standin().scriptJson("GET", "/api/v1/accounting/expenses", value);
        m_bench->standin().scriptJson("GET", "/api/v1/accounting/receipts", value);
        m_bench->standin().scriptJson("POST", "/api/v1/accounting/purchases/3/reversal-draft/post", value);

        const AccPurchasesListResult purchases = accRunTask(m_bench->api().purchases().listPurchases());
        // An unusable list gives an empty list, and an unusable meta gives no meta at all rather
        // than one with empty fields.
        QVERIFY(purchases.purchases.isEmpty());
        QVERIFY(!purchases.meta);
        const AccExpensesListResult expenses = accRunTask(m_bench->api().purchases().listExpenses());
        QVERIFY(expenses.expenses.isEmpty());
        QVERIFY(!expenses.meta);
        const AccReceiptsListResult receipts = accRunTask(m_bench->api().purchases().listReceipts());
        QVERIFY(receipts.receipts.isEmpty());
        QVERIFY(!receipts.meta);

        const AccPurchase purchase = accRunTask(m_bench->api().purchases().getPurchase(3));
        // The purchase falls back to an empty object, which is why each getter below has no value
        // to return.
        QVERIFY(purchase.json().empty());
        QVERIFY(!purchase.id());
        QVERIFY(!purchase.status());
        QVERIFY(!purchase.date());
        QVERIFY(!purchase.supplierId());
        QVERIFY(!purchase.total());

        const AccPurchaseItemStatsResult stats = accRunTask(m_bench->api().purchases().getPurchaseItemStats({.itemId = 1}));
        QVERIFY(stats.stats.json().empty());
        // Although the stats part is empty, the result still holds the complete answer. In the
        // second row that includes the unusable "stats": 3.
        QCOMPARE(AccJson(stats.toJson()), value);

        const AccPurchaseReverseResult reversed =
            accRunTask(m_bench->api().purchases().postPurchaseReversalDraft(3, {.isFull = true}));
        // The reversal call also falls back to an empty purchase, and the message stays unset
        // instead of becoming an empty text.
        QVERIFY(reversed.purchase.json().empty());
        QVERIFY(!reversed.message);
    }

    // Covers how much of the answer each saving call hands back: some return the document inside
    // the envelope, others the whole envelope. The empty objects passed as input do not matter
    // here, since the answers are scripted.
    void readsSavedDocuments()
    {
        m_bench->standin().scriptJson("POST", "/api/v1/accounting/purchases", AccJson::parse(R"({
            "message": "saved", "purchase": {"id": 40, "status": "draft", "total": 12}})"));
        // Creating returns a response object with the purchase picked out, and toJson() still
        // gives the keys beside it, such as the message.
        const AccPurchaseResponse created = accRunTask(m_bench->api().purchases().createPurchase({}));
        QCOMPARE(created.purchase.id(), std::optional<qint64>(40));
        QCOMPARE(created.purchase.total(), std::optional<double>(12));
        QCOMPARE(asString(created.toJson(), "message"), std::optional<QString>(QStringLiteral("saved")));

        m_bench->standin().scriptJson("PATCH", "/api/v1/accounting/purchases/40",
                             AccJson::parse(R"({"purchase": {"id": 40, "supplier_id": "8"}})"));
        // Updating returns the purchase itself, taken from under "purchase", so anything beside
        // that key is not reachable from this result. The text "8" is read as the supplier id 8.
        const AccPurchase updated = accRunTask(m_bench->api().purchases().updatePurchase(40, {}));
        QCOMPARE(updated.supplierId(), std::optional<qint64>(8));

        m_bench->standin().scriptJson("GET", "/api/v1/accounting/purchases/item-stats?item_id=5&warehouse_id=2",
                             AccJson::parse(R"({"stats": {"avg_cost": 2.5, "unit_valuation": "3"}, "item_id": 5})"));
        const AccPurchaseItemStatsResult stats = accRunTask(m_bench->api().purchases().getPurchaseItemStats({.itemId = 5, .warehouseId = 2}));
        // The figures come from the object under "stats", and asDouble accepts the text "3" as
        // well as a plain number.
        QCOMPARE(asDouble(stats.stats.json(), "avg_cost"), std::optional<double>(2.5));
        QCOMPARE(asDouble(stats.stats.json(), "unit_valuation"), std::optional<double>(3));
        // item_id stands beside "stats" in the answer, not within it, so it is reached through
        // raw.
        QCOMPARE(asInt(stats.raw.json(), "item_id"), std::optional<qint64>(5));

        m_bench->standin().scriptJson("POST", "/api/v1/accounting/purchases/40/reversal-draft/post",
                             AccJson::parse(R"({"message": "returned", "purchase": {"id": 40, "status": "reversed"}})"));
        const AccPurchaseReverseResult reversed =
            accRunTask(m_bench->api().purchases().postPurchaseReversalDraft(
                40, {.isFull = true, .reversalDate = QStringLiteral("2025-02-01")}));
        // The document and the message are read from separate keys of the same answer.
        QCOMPARE(reversed.purchase.status(), std::optional<QString>(QStringLiteral("reversed")));
        QCOMPARE(reversed.message, std::optional<QString>(QStringLiteral("returned")));

        // An expense answer is kept whole; the saved expense is its "expense".
        const AccJson expenseAnswer = AccJson::parse(R"({"expense": {"id": 3}, "message": "ok"})");
        m_bench->standin().scriptJson("POST", "/api/v1/accounting/expenses", expenseAnswer);
        QCOMPARE(AccJson(accRunTask(m_bench->api().purchases().createExpense({})).toJson()), expenseAnswer);
        // Receipts follow the same rule as expenses: the result equals the full answer, with the
        // "receipt" key still around the document.
        const AccJson receiptAnswer = AccJson::parse(R"({"receipt": {"id": 4}})");
        m_bench->standin().scriptJson("PATCH", "/api/v1/accounting/receipts/4", receiptAnswer);
        QCOMPARE(AccJson(accRunTask(m_bench->api().purchases().updateReceipt(4, {})).toJson()), receiptAnswer);
    }

    // Runs the row readers of expenses and receipts over numbers sent as text, text sent as
    // numbers, and absent keys.
    void readsExpenseAndReceiptRows()
    {
        m_bench->standin().scriptJson("GET", "/api/v1/accounting/expenses?page=1&per_page=50", AccJson::parse(R"({
            "expenses": [{"id": 3, "status": "posted", "date": "2025-01-05", "amount": "250000",
                          "expense_type_id": "7", "expense_no": "E-3"}],
            "meta": {"total": "1", "page": 1}})"));
        const AccExpensesListResult expenses = accRunTask(m_bench->api().purchases().listExpenses({.page = 1}));
        QCOMPARE(expenses.expenses.size(), 1);
        const AccExpense &expense = expenses.expenses.at(0);
        QCOMPARE(expense.id(), std::optional<qint64>(3));
        QCOMPARE(expense.status(), std::optional<QString>(QStringLiteral("posted")));
        QCOMPARE(expense.date(), std::optional<QString>(QStringLiteral("2025-01-05")));
        // The amount "250000" and the type id "7" arrive as text and are read as numbers.
        QCOMPARE(expense.amount(), std::optional<double>(250000));
        QCOMPARE(expense.expenseTypeId(), std::optional<qint64>(7));
        QVERIFY(expenses.meta);
        // The meta values are coerced too, "1" becoming 1. A meta without last_page still exists
        // and merely reports no last page.
        QCOMPARE(expenses.meta->total(), std::optional<qint64>(1));
        QVERIFY(!expenses.meta->lastPage());

        m_bench->standin().scriptJson("GET", "/api/v1/accounting/receipts?page=1&per_page=50", AccJson::parse(R"({
            "receipts": [{"amount": 99.75, "party_mode": "debt_account", "party_label": "Ali"},
                         {"amount": "n/a", "party_mode": 4}]})"));
        const AccReceiptsListResult receipts = accRunTask(m_bench->api().purchases().listReceipts({.page = 1}));
        QCOMPARE(receipts.receipts.size(), 2);
        QCOMPARE(receipts.receipts.at(0).amount(), std::optional<double>(99.75));
        QCOMPARE(receipts.receipts.at(0).partyMode(), std::optional<QString>(QStringLiteral("debt_account")));
        QCOMPARE(receipts.receipts.at(0).partyLabel(), std::optional<QString>(QStringLiteral("Ali")));
        // The text "n/a" cannot be read as a number, so the amount has no value; the row itself
        // stays in the list.
        QVERIFY(!receipts.receipts.at(1).amount());
        // Coercion also works towards text: the number 4 is read as "4".
        QCOMPARE(receipts.receipts.at(1).partyMode(), std::optional<QString>(QStringLiteral("4")));
        QVERIFY(!receipts.receipts.at(1).partyLabel());
        QVERIFY(!receipts.meta);
    }

    // The facade's forwarders that fix, drop or reorder arguments.
    void facadeSendsExactRequest_data()
    {
        // The column's type has to be AccFacadeCall, since these lambdas take the facade and not
        // the purchases service.
        QTest::addColumn<AccFacadeCall>("call");
        accAddRequestColumns();
        const QByteArray get("GET");
        const QByteArray none;
        // The lambdas below copy these dates. They run in the test slot after this function has
        // returned, so capturing by reference would leave them with dead locals.
        const QString from = QStringLiteral("2025-01-01");
        const QString to = QStringLiteral("2025-01-31");

        // The caller sets no status, yet the facade sends status=all, which the service call
        // without a status does not.
        QTest::newRow("purchases of a period send status all")
            << AccFacadeCall([from, to](AccApi &api) { return accDropResult(api.listPurchases({.from = from, .to = to})); })
            << get << QByteArray("/api/v1/accounting/purchases?status=all&from=2025-01-01&to=2025-01-31") << none;
        QTest::newRow("purchases without a period")
            << AccFacadeCall([](AccApi &api) { return accDropResult(api.listPurchases({})); })
            << get << QByteArray("/api/v1/accounting/purchases?status=all") << none;
        // The paged form takes only the page number and adds no status, so its request differs
        // from the period form in more than paging.
        QTest::newRow("purchases paged send no status")
            << AccFacadeCall([](AccApi &api) { return accDropResult(api.listPurchasesPaged(2)); })
            << get << QByteArray("/api/v1/accounting/purchases?page=2&per_page=50") << none;
        QTest::newRow("for reversal, search first in the query")
            << AccFacadeCall([from, to](AccApi &api) {
                   // The facade names the same options as the service, and the query order is the
                   // same too: search, period, scope.
                   return accDropResult(api.listPurchasesForReversal(
                       {.scope = QStringLiteral("returned"), .from = from, .to = to, .search = QStringLiteral("INV 7")}));
               })
            << get
            << QByteArray("/api/v1/accounting/purchases/for-reversal?search=INV+7&from=2025-01-01&to=2025-01-31"
                          "&scope=returned")
            << none;
        QTest::newRow("for reversal, scope only")
            << AccFacadeCall([](AccApi &api) {
                   return accDropResult(api.listPurchasesForReversal({.scope = QStringLiteral("reversible")}));
               })
            << get << QByteArray("/api/v1/accounting/purchases/for-reversal?scope=reversible") << none;
        QTest::newRow("item stats, date last in the query")
            << AccFacadeCall([to](AccApi &api) {
                   return accDropResult(api.getPurchaseItemStats({.itemId = 12, .warehouseId = 4, .asOfDate = to}));
               })
            << get << QByteArray("/api/v1/accounting/purchases/item-stats?item_id=12&warehouse_id=4&as_of_date=2025-01-31")
            << none;
        // The facade adds status=all for expenses as well, but here it follows the period, where
        // purchases have it in front.
        QTest::newRow("expenses of a period send status all last")
            << AccFacadeCall([from, to](AccApi &api) { return accDropResult(api.listExpenses({.from = from, .to = to})); })
            << get << QByteArray("/api/v1/accounting/expenses?from=2025-01-01&to=2025-01-31&status=all") << none;
        QTest::newRow("expenses paged")
            << AccFacadeCall([](AccApi &api) { return accDropResult(api.listExpensesPaged(1)); })
            << get << QByteArray("/api/v1/accounting/expenses?page=1&per_page=50") << none;
        // The empty end date is left out, while the added status is still sent.
        QTest::newRow("receipts of a period")
            << AccFacadeCall([from](AccApi &api) { return accDropResult(api.listReceipts({.from = from, .to = QString()})); })
            << get << QByteArray("/api/v1/accounting/receipts?from=2025-01-01&status=all") << none;
        QTest::newRow("receipts paged")
            << AccFacadeCall([](AccApi &api) { return accDropResult(api.listReceiptsPaged(3)); })
            << get << QByteArray("/api/v1/accounting/receipts?page=3&per_page=50") << none;
        // With the notes unset the body runs straight from the date to is_full, and the lines of a
        // partial return are forwarded.
        QTest::newRow("save return draft")
            << AccFacadeCall([](AccApi &api) {
                   return api.savePurchaseReversalDraft(
                       5, {.isFull = false, .lines = twoLines(), .reversalDate = QStringLiteral("2025-02-01")});
               })
            << QByteArray("PUT") << QByteArray("/api/v1/accounting/purchases/5/reversal-draft")
            << bodyWithLines(R"({"reversal_date": "2025-02-01", "is_full": false)");
        QTest::newRow("post expenses")
            << AccFacadeCall([](AccApi &api) { return accDropResult(api.postExpenses({4, 2})); })
            << QByteArray("POST") << QByteArray("/api/v1/accounting/expenses/post") << QByteArray(R"({"ids": [4, 2]})");
        QTest::newRow("delete receipt")
            << AccFacadeCall([](AccApi &api) { return api.deleteReceipt(6); })
            << QByteArray("DELETE") << QByteArray("/api/v1/accounting/receipts/6") << none;
    }

    // Works like its service counterpart, except that the call receives the facade itself.
    void facadeSendsExactRequest()
    {
        QFETCH(AccFacadeCall, call);
        accCheckRequest(m_bench->standin(), m_bench->api(), call);
    }

    // For these calls the facade unwraps the result: callers get the plain list or the stats
    // object, without the meta or the envelope.
    void facadeReturnsThePartAsked()
    {
        // The script needs status=all in its path because the facade adds that key even though the
        // call below passes no filter.
        m_bench->standin().scriptJson("GET", "/api/v1/accounting/purchases?status=all", AccJson::parse(R"({
            "purchases": [{"id": 2}, {"id": 1}], "meta": {"total": 2}})"));
        const QList<AccPurchase> purchases = accRunTask(m_bench->api().listPurchases({}));
        // The rows come back as 2, 1, the order in which the service sent them.
        QCOMPARE(purchases.size(), 2);
        QCOMPARE(purchases.at(0).id(), std::optional<qint64>(2));
        QCOMPARE(purchases.at(1).id(), std::optional<qint64>(1));

        m_bench->standin().scriptJson("GET", "/api/v1/accounting/purchases/item-stats?item_id=3",
                             AccJson::parse(R"({"stats": {"avg_cost": 7.25}})"));
        // The return type is the stats object itself, so avg_cost is read without a step through
        // "stats".
        const AccPurchaseItemStats stats = accRunTask(m_bench->api().getPurchaseItemStats({.itemId = 3}));
        QCOMPARE(asDouble(stats.json(), "avg_cost"), std::optional<double>(7.25));

        m_bench->standin().scriptJson("GET", "/api/v1/accounting/expenses?status=all",
                             AccJson::parse(R"({"expenses": [{"id": 9}]})"));
        const QList<AccExpense> expenses = accRunTask(m_bench->api().listExpenses({}));
        QCOMPARE(expenses.size(), 1);
        QCOMPARE(expenses.at(0).id(), std::optional<qint64>(9));
    }

    // A refused request must surface as AccApiException carrying the service's status code and
    // message, so that the caller can show the reason.
    void serviceFailureReachesTheCaller()
    {
        m_bench->standin().script("DELETE", "/api/v1/accounting/purchases/9",
                         AccStandinReply::message(409, QStringLiteral("Posted invoices cannot be deleted")));
        // QFAIL is reached only if the call returns normally, which keeps a swallowed refusal from
        // passing as success. An exception of another type is not caught here and fails the test
        // as well.
        try {
            accRunTask(m_bench->api().purchases().deletePurchase(9));
            QFAIL("the refusal was swallowed");
        } catch (const AccApiException &error) {
            QCOMPARE(error.statusCode(), qint64(409));
            QCOMPARE(error.message(), QStringLiteral("Posted invoices cannot be deleted"));
        }
    }

private:
    // Empty until initTestCase has run; the tests use it without checking.
    std::unique_ptr<AccServiceBench> m_bench;
};

// Runs the tests with a core application and no GUI. The moc file included after it is needed
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TstPurchasesApi)
#include "tst_acc_purchases_api.moc"
