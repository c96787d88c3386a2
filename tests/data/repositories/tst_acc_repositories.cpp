#include "core/acc_api_exception.h"
#include "core/acc_failure_words.h"
#include "core/acc_transport_exception.h"
#include "data/repositories/acc_repositories.h"
#include "domain/repositories/acc_auth_repository.h"
#include "domain/repositories/acc_cash_repository.h"
#include "domain/repositories/acc_customers_repository.h"
#include "domain/repositories/acc_inventory_repository.h"
#include "domain/repositories/acc_purchases_repository.h"
#include "domain/repositories/acc_reports_repository.h"
#include "domain/mappers/acc_dto_mappers.h"
#include "services/acc_api.h"
#include "support/acc_call_table.h"
#include "support/acc_service_bench.h"

#include <QtTest>

#include <functional>
#include <memory>
#include <type_traits>

// The repositories and use cases: the request each operation sends through the
// facade, the entity it makes of the answer, and the failures it lets through.

namespace {

// ---- what an operation returned, as JSON ----------------------------------------

// A row entity as the record it maps back to: the keys of the answer it came from.
template<class Entity>
auto describe(const Entity &entity) -> decltype(AccJson(toDto(entity).json()))
{
    // The trailing return type takes this template out of the running for a type that toDto does
    // not accept, so such types resolve to their own overloads below.
    return AccJson(toDto(entity).json());
}

// The base case for results kept whole. The bootstrap and report overloads hand their raw() to it.
AccJson describe(const JsonSnapshot &snapshot)
{
    return AccJson(snapshot.json());
}

// Shows only that a batch entity came back. Nothing inside the entity is compared, so a change to
// its contents goes unnoticed here.
AccJson describe(const PostBatchEntity &)
{
    return "posted";
}

AccJson describe(const SessionEntity &session)
{
    // Starting from array() makes a session without permissions describe as [] and not as null.
    AccJson permissions = AccJson::array();
    for (const QString &permission : session.actor().permissions())
        permissions.push_back(permission.toStdString());
    return {{"permissions", permissions}, {"restaurant", session.restaurant().name().toStdString()}};
}

AccJson describe(const BootstrapEntity &boot)
{
    return describe(boot.raw());
}

AccJson describe(const ReportEntity &report)
{
    return describe(report.raw());
}

// Declared ahead of the list template, whose inner call to describe finds by ordinary lookup only
// what stands above it.
AccJson describe(const StockCountsSetupEntity &setup);
AccJson describe(const StaffListEntity &staff);
AccJson describe(const CashSetupEntity &setup);
AccJson describe(const ExchangeRatesEntity &rates);

template<class Entity>
AccJson describe(const QList<Entity> &entities)
{
    // An empty list must come out as [], which the "listItems, all" row expects; a default AccJson
    // would stay null when nothing is pushed.
    AccJson list = AccJson::array();
    for (const Entity &entity : entities)
        list.push_back(describe(entity));
    return list;
}

// The keys are the test's own: opening_count_available in the answer shows up as "opening" in the
// expected result.
AccJson describe(const StockCountsSetupEntity &setup)
{
    return {{"counts", describe(setup.counts())}, {"opening", setup.openingCountAvailable()}};
}

// Shows the mapped members and the raw answer side by side, so a fault in either one fails the
// row.
AccJson describe(const StaffListEntity &staff)
{
    return {{"staff", describe(staff.staff())}, {"raw", describe(staff.raw())}};
}

AccJson describe(const CashSetupEntity &setup)
{
    return {{"accounts", describe(setup.accounts())}, {"currencies", describe(setup.availableCurrencies())}};
}

AccJson describe(const ExchangeRatesEntity &rates)
{
    return {{"currencies", describe(rates.currencies())}, {"raw", describe(rates.raw())}};
}

// Awaits an operation and describes its result; null for an operation without one.
template<class T>
QCoro::Task<AccJson> described(QCoro::Task<T> task)
{
    // A void task has no value to pass to describe, so the branch is chosen at compile time. The
    // task is taken by value, which keeps it in the coroutine's own frame while it is suspended.
    if constexpr (std::is_void_v<T>) {
        co_await std::move(task);
        co_return AccJson();
    } else {
        co_return describe(co_await std::move(task));
    }
}

// Equal values, keys in any order, 1 equal to 1.0.
bool sameJson(const AccJson &left, const AccJson &right)
{
    // Putting both values under one key sends lists, strings and null through the same snapshot
    // comparison as objects.
    return JsonSnapshot::fromJson({{"v", left}}) == JsonSnapshot::fromJson({{"v", right}});
}

using Op = std::function<QCoro::Task<AccJson>(const AccRepositories &)>;

// One operation of a bundle, its result described.
#define OP(expr) Op([](const AccRepositories &r) { return described(r.expr); })

AccJsonObject sampleBody()
{
    return {{"code", "X"}, {"qty", 2}};
}
// What sampleBody() must look like on the wire. operations() compares bodies byte for byte, so the
// order of keys and the lack of blanks count, and the two must be changed together.
const QByteArray kSampleBody = R"({"code":"X","qty":2})";

QList<AccJsonObject> returnLines()
{
    return {AccJsonObject{{"line_id", 4}, {"qty", 2}}};
}

// Rows of the service as the mappers give them back unchanged.
const AccJson kItem = AccJson::parse(
    R"({"id": 7, "sku": "A-1", "name": "Rice", "name_ar": "رز", "unit_id": 2, "is_active": true, "barcode": "123"})");
// Inactive, where kItem is active, so a mapper that took every row for active would fail. These
// constants are parsed before main(), so malformed text ends the program before a test runs.
const AccJson kUnit = AccJson::parse(
    R"({"id": 2, "code": "KG", "name": "Kilogram", "is_active": false})");
const AccJson kWarehouse = AccJson::parse(
    R"({"id": 4, "code": "MAIN", "name": "Main", "is_active": true, "is_default": true, "sort_order": 1})");
const AccJson kTransfer = AccJson::parse(
    R"({"id": 9, "status": "draft", "date": "2025-05-01", "lines": [{"item_id": 7, "qty": 2}]})");
const AccJson kCount = AccJson::parse(
    R"({"id": 11, "status": "draft", "type": "periodic", "warehouse_id": 4})");
// The fraction 12.5 and the nested item must both survive the way through the entity and back.
const AccJson kStock = AccJson::parse(
    R"({"item_id": 7, "warehouse_id": 4, "qty": 12.5, "item": {"id": 7, "name": "Rice"}})");
const AccJson kSupplier = AccJson::parse(
    R"({"id": 3, "name": "Baghdad Foods", "phone": "0770", "balance": 12000.5, "is_active": true, "code": "S3"})");
const AccJson kExpenseType = AccJson::parse(
    R"({"id": 5, "category_id": 1, "name": "Rent", "name_ku": "کرێ", "is_active": true})");
const AccJson kExpenseCategory = AccJson::parse(
    R"({"id": 1, "name": "Premises", "is_active": false, "sort_order": 2})");
const AccJson kStaffMember = AccJson::parse(
    R"({"id": 41, "name": "Ali", "status": "active", "salary": 500000})");
const AccJson kPurchase = AccJson::parse(
    R"({"id": 21, "status": "draft", "date": "2025-05-02", "supplier_id": 3, "total": 15000.25, "invoice_no": "P-21"})");
// An expense stands at the top level of the answer to its save.
const AccJson kExpenseAnswer = AccJson::parse(
    R"({"id": 31, "status": "draft", "date": "2025-05-03", "amount": 2500, "expense_type_id": 5, "message": "saved"})");
const AccJson kCashAccount = AccJson::parse(
    R"({"id": 51, "name": "Main cash", "balance": 1250000, "currency_code": "IQD", "is_active": true, "is_default": true, "code": "C1"})");
// The rate stands under two keys, and both must come back.
const AccJson kCurrency = AccJson::parse(
    R"({"code": "USD", "name": "US dollar", "rate": 1310, "exchange_rate": 1310, "is_default": false, "symbol": "$"})");
const AccJson kReport = AccJson::parse(
    R"({"summary": {"sales": 1000.5, "orders": 3}, "rows": [{"day": "2025-03-01"}], "currency": "IQD"})");

// The call fails with 401 and never reaches the service.
void verifyRefusedUnsent(AccStandin &standin, const std::function<QCoro::Task<>()> &call)
{
    // Taken before the call, since the service has already recorded requests by then; what matters
    // is that the count does not grow.
    const int sent = standin.count();
    try {
        accRunTask(call());
        // By default QFAIL returns from this helper only. The calling slot goes on, although the
        // test is already marked as failed.
        QFAIL("a call while signed out must fail");
    } catch (const AccApiException &e) {
        QCOMPARE(e.statusCode(), 401);
    }
    // An unchanged count shows that the 401 was raised on this side and not answered by the
    // service.
    QCOMPARE(standin.count(), sent);
}

} // namespace

// Needed to carry an Op in a table column. It must come after the alias and outside the unnamed
// namespace.
Q_DECLARE_METATYPE(Op)

// Posting transfers and stock counts and deleting complete without a value;
// posting purchases and expenses hands back the batch entity.
static_assert(std::is_same_v<decltype(std::declval<AccInventoryRepository &>().postTransfers({})), QCoro::Task<>>);
// std::declval keeps this at compile time: no repository is built and nothing is called. A changed
// return type stops the build here, instead of surfacing as a null or "posted" that differs from
// the table.
static_assert(std::is_same_v<decltype(std::declval<AccInventoryRepository &>().postStockCounts({})), QCoro::Task<>>);
static_assert(std::is_same_v<decltype(std::declval<AccInventoryRepository &>().deleteItem(1)), QCoro::Task<>>);
static_assert(std::is_same_v<decltype(std::declval<AccPurchasesRepository &>().postPurchases({})),
                             QCoro::Task<PostBatchEntity>>);
static_assert(std::is_same_v<decltype(std::declval<AccPurchasesRepository &>().postExpenses({})),
                             QCoro::Task<PostBatchEntity>>);

class TstAccRepositories : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void operations_data();
    void operations();
    void inventoryListKeepsOneWarehousesRowsInOrder();
    void posSalesAskForEveryStatus_data();
    void posSalesAskForEveryStatus();
    void failuresReachTheCaller_data();
    void failuresReachTheCaller();
    void transportFailuresReachTheCaller();
    void aNameThatIsNotTextFailsTheOperation();
    void bundlesOverOneFacadeShareTheSignIn();
    void signInBootWarehousesAndSignOutAgainstTheDemo();

private:
    // Owns the service and the facade that the two members below refer to. Members are destroyed
    // in reverse order, so the repositories go before the bench does.
    std::unique_ptr<AccServiceBench> m_bench;
    // Points into m_bench and owns nothing.
    AccStandin *m_standin = nullptr;
    // Empty until initTestCase(), because a bundle can only be loaded over a facade that exists.
    std::optional<AccRepositories> m_repositories;
};

// Runs once for the class. The bench has to come first, as the other two members are taken from
// it.
void TstAccRepositories::initTestCase()
{
    m_bench = std::make_unique<AccServiceBench>();
    m_standin = &m_bench->standin();
    m_repositories = AccRepositories::load(m_bench->api());
}

// QTest calls this before each test and before each data row. A script left over from one row
// could otherwise answer the next, and operations() expects exactly one request, so nothing from
// an earlier row or from the sign-in may still be counted.
void TstAccRepositories::init()
{
    m_standin->clearScripts();
    m_standin->clearRequests();
    m_bench->signIn();
}

void TstAccRepositories::operations_data()
{
    QTest::addColumn<Op>("op");
    QTest::addColumn<QByteArray>("verb");
    QTest::addColumn<QByteArray>("target"); // under /api/v1/accounting/
    QTest::addColumn<QByteArray>("body");   // JSON text as sent; empty: no body
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QByteArray>("result"); // the operation's result described; null: none

    // Answer and result travel as text and operations() parses the result again. An operation
    // without a value gets a null result, which dumps as "null".
    const auto row = [](const char *name, Op op, const char *verb, const char *target,
                        const QByteArray &body, const AccJson &answer, const AccJson &result) {
        QTest::newRow(name) << op << QByteArray(verb) << QByteArray(target) << body
                            << QByteArray::fromStdString(answer.dump())
                            << QByteArray::fromStdString(result.dump());
    };
    // Three kinds of nothing that must not be mixed up: none is a request without a body, nothing
    // is the null result of an operation without a value, and empty is the object {} as an answer
    // or a row.
    const QByteArray none;
    const AccJson nothing;
    const AccJson empty = AccJson::object();
    // AccJson::array is spelled out because bare braces leave the library to decide between an
    // array and an object.
    const auto list = [](const AccJson &first, const AccJson &second) {
        return AccJson::array({first, second});
    };
    const auto under = [](const char *key, const AccJson &value) { return AccJson{{key, value}}; };
    // Sparse on purpose of the comparison: without sku or unit_id, it must come back with no keys
    // added. It is also inactive although one row asks for active items, so the repository is
    // expected to pass on what the service lists without filtering.
    const AccJson otherItem = AccJson::parse(R"({"id": 8, "name": "Oil", "is_active": false})");

    // Sign-in.
    row("login", Op([](const AccRepositories &r) {
            // The one login argument goes out twice, as login and as email. The session describes
            // only its permissions and restaurant name, so the token of the answer is not
            // compared.
            return described(r.auth().login(QStringLiteral("demo"), QStringLiteral("pw")));
        }),
        "POST", "auth/login",
        R"({"login":"demo","email":"demo","password":"pw","device_name":"Windows Accounting"})",
        AccJson::parse(R"({"token": "t-9", "actor": {"name": "Sara", "permissions": ["acc.purchases", "acc.stock"]},
                           "restaurant": {"id": 1, "name": "Diwan"}})"),
        AccJson::parse(R"({"permissions": ["acc.purchases", "acc.stock"], "restaurant": "Diwan"})"));
    // OP wraps the call in a lambda, so nothing runs while the table is built. The lambda captures
    // nothing, which is why its arguments are literals or come from namespace scope. The body here
    // is "{}", not none: this POST sends an empty object.
    row("logout", OP(auth().logout()), "POST", "auth/logout", "{}", empty, nothing);
    row("bootstrap", OP(auth().bootstrap()), "GET", "bootstrap", none,
        AccJson::parse(R"({"summary": {"items": 3}, "modules": [{"key": "cash"}]})"),
        AccJson::parse(R"({"summary": {"items": 3}, "modules": [{"key": "cash"}]})"));

    // Stock.
    row("listInventory", OP(inventory().listInventory(4)), "GET", "inventory?warehouse_id=4", none,
        under("stock", list(kStock, empty)), list(kStock, empty));
    // Active is the default and adds nothing to the query, only the paging. The next row shows
    // that false puts active_only=0 in front.
    row("listItems, active", OP(inventory().listItems()), "GET", "items?page=1&per_page=200", none,
        under("items", list(kItem, otherItem)), list(kItem, otherItem));
    row("listItems, all", OP(inventory().listItems(false)), "GET",
        "items?active_only=0&page=1&per_page=200", none, under("items", AccJson::array()),
        AccJson::array());
    // The saved record is unwrapped from the answer's "item" key. Other saves follow the same
    // pattern, each with its own key.
    row("createItem", OP(inventory().createItem(sampleBody())), "POST", "items", kSampleBody,
        under("item", kItem), kItem);
    row("updateItem", OP(inventory().updateItem(7, sampleBody())), "PATCH", "items/7", kSampleBody,
        under("item", kItem), kItem);
    row("deleteItem", OP(inventory().deleteItem(7)), "DELETE", "items/7", none, empty, nothing);
    row("listUnits", OP(inventory().listUnits()), "GET", "units", none,
        under("units", AccJson::array({kUnit})), AccJson::array({kUnit}));
    row("createUnit", OP(inventory().createUnit(sampleBody())), "POST", "units", kSampleBody,
        under("unit", kUnit), kUnit);
    row("updateUnit", OP(inventory().updateUnit(2, sampleBody())), "PATCH", "units/2", kSampleBody,
        under("unit", kUnit), kUnit);
    row("deleteUnit", OP(inventory().deleteUnit(2)), "DELETE", "units/2", none, empty, nothing);
    row("listWarehouses", OP(inventory().listWarehouses()), "GET", "warehouses", none,
        under("warehouses", AccJson::array({kWarehouse})), AccJson::array({kWarehouse}));
    row("createWarehouse", OP(inventory().createWarehouse(sampleBody())), "POST", "warehouses",
        kSampleBody, under("warehouse", kWarehouse), kWarehouse);
    row("updateWarehouse", OP(inventory().updateWarehouse(4, sampleBody())), "PATCH",
        "warehouses/4", kSampleBody, under("warehouse", kWarehouse), kWarehouse);
    row("deleteWarehouse", OP(inventory().deleteWarehouse(4)), "DELETE", "warehouses/4", none, empty,
        nothing);
    row("listTransfers", OP(inventory().listTransfers()), "GET", "transfers", none,
        under("transfers", AccJson::array({kTransfer})), AccJson::array({kTransfer}));
    row("getTransfer", OP(inventory().getTransfer(9)), "GET", "transfers/9", none,
        under("transfer", kTransfer), kTransfer);
    row("createTransfer", OP(inventory().createTransfer(sampleBody())), "POST", "transfers",
        kSampleBody, under("transfer", kTransfer), kTransfer);
    row("updateTransfer", OP(inventory().updateTransfer(9, sampleBody())), "PATCH", "transfers/9",
        kSampleBody, under("transfer", kTransfer), kTransfer);
    row("deleteTransfer", OP(inventory().deleteTransfer(9)), "DELETE", "transfers/9", none, empty,
        nothing);
    // The ids keep the caller's order, 9 before 3. The posted count in the answer is dropped, as
    // the operation completes without a value.
    row("postTransfers", OP(inventory().postTransfers({9, 3})), "POST", "transfers/post",
        R"({"ids":[9,3]})", AccJson{{"posted", 2}}, nothing);
    // Two parts of one answer feed one entity: the list under counts and the flag beside it.
    row("getStockCountsSetup", OP(inventory().getStockCountsSetup()), "GET", "stock-counts", none,
        AccJson{{"counts", AccJson::array({kCount})}, {"opening_count_available", true}},
        AccJson{{"counts", AccJson::array({kCount})}, {"opening", true}});
    // The key is "count" although the path says stock-counts.
    row("getStockCount", OP(inventory().getStockCount(11)), "GET", "stock-counts/11", none,
        under("count", kCount), kCount);
    row("createStockCount", OP(inventory().createStockCount(sampleBody())), "POST", "stock-counts",
        kSampleBody, under("count", kCount), kCount);
    row("updateStockCount", OP(inventory().updateStockCount(11, sampleBody())), "PATCH",
        "stock-counts/11", kSampleBody, under("count", kCount), kCount);
    // A single id still goes out as a list.
    row("postStockCounts", OP(inventory().postStockCounts({11})), "POST", "stock-counts/post",
        R"({"ids":[11]})", AccJson{{"posted", 1}}, nothing);

    // Suppliers, expense classifications, staff.
    row("listSuppliersWithBalance", OP(customers().listSuppliersWithBalance()), "GET",
        "suppliers?with_balance=1", none, under("suppliers", AccJson::array({kSupplier})),
        AccJson::array({kSupplier}));
    row("createSupplier", OP(customers().createSupplier(sampleBody())), "POST", "suppliers",
        kSampleBody, under("supplier", kSupplier), kSupplier);
    // Suppliers are changed with PUT, where the other update rows of this table send PATCH.
    row("updateSupplier", OP(customers().updateSupplier(3, sampleBody())), "PUT", "suppliers/3",
        kSampleBody, under("supplier", kSupplier), kSupplier);
    row("deleteSupplier", OP(customers().deleteSupplier(3)), "DELETE", "suppliers/3", none, empty,
        nothing);
    // Commas inside the call's parentheses do not split the macro argument, so a period can be
    // written out within OP. The statement is returned whole, its closing figure included.
    row("getSupplierStatement",
        OP(customers().getSupplierStatement(
            3, {.from = QStringLiteral("2025-01-01"), .to = QStringLiteral("2025-01-31")})),
        "GET", "suppliers/3/statement?from=2025-01-01&to=2025-01-31", none,
        AccJson::parse(R"({"supplier": {"id": 3}, "rows": [{"debit": 10}], "closing": 10})"),
        AccJson::parse(R"({"supplier": {"id": 3}, "rows": [{"debit": 10}], "closing": 10})"));
    // Unlike listItems, this call states active_only in both cases, 1 for active and 0 for all.
    row("listExpenseTypes, active", OP(customers().listExpenseTypes()), "GET",
        "expense-types?active_only=1", none, under("expense_types", AccJson::array({kExpenseType})),
        AccJson::array({kExpenseType}));
    // The answer lacks the expense_types key altogether, and that must read as an empty list
    // instead of a failure.
    row("listExpenseTypes, all", OP(customers().listExpenseTypes(false)), "GET",
        "expense-types?active_only=0", none, empty, AccJson::array());
    row("createExpenseType", OP(customers().createExpenseType(sampleBody())), "POST",
        "expense-types", kSampleBody, under("expense_type", kExpenseType), kExpenseType);
    row("updateExpenseType", OP(customers().updateExpenseType(5, sampleBody())), "PATCH",
        "expense-types/5", kSampleBody, under("expense_type", kExpenseType), kExpenseType);
    row("deleteExpenseType", OP(customers().deleteExpenseType(5)), "DELETE", "expense-types/5",
        none, empty, nothing);
    row("listExpenseCategories", OP(customers().listExpenseCategories()), "GET",
        "expense-categories", none, under("expense_categories", AccJson::array({kExpenseCategory})),
        AccJson::array({kExpenseCategory}));
    row("createExpenseCategory", OP(customers().createExpenseCategory(sampleBody())), "POST",
        "expense-categories", kSampleBody, under("expense_category", kExpenseCategory),
        kExpenseCategory);
    // The answer to an update holds the record under "category", while the create above has it
    // under "expense_category". The two keys must be read separately.
    row("updateExpenseCategory", OP(customers().updateExpenseCategory(1, sampleBody())), "PATCH",
        "expense-categories/1", kSampleBody, under("category", kExpenseCategory), kExpenseCategory);
    row("deleteExpenseCategory", OP(customers().deleteExpenseCategory(1)), "DELETE",
        "expense-categories/1", none, empty, nothing);
    // The currency symbol stands beside the list, outside any member, and is visible in the raw
    // part of the result alone.
    const AccJson staffList{{"staff", AccJson::array({kStaffMember})}, {"currency_symbol", "IQD"}};
    // The status leads the query although it is given last, and month 3 is sent without a leading
    // zero.
    row("listStaff", OP(customers().listStaff({.year = 2025, .month = 3, .status = QStringLiteral("active")})), "GET",
        "staff?status=active&year=2025&month=3", none, staffList,
        AccJson{{"staff", AccJson::array({kStaffMember})}, {"raw", staffList}});
    // Shared by the rows for a single member. The month figures stand next to the member, so the
    // whole answer is expected back and not just its staff part.
    const AccJson staffAnswer = AccJson::parse(R"({"staff": {"id": 41}, "month": {"net": 480000}})");
    row("getStaff", OP(customers().getStaff(41, {.year = 2024, .month = 12})), "GET", "staff/41?year=2024&month=12",
        none, staffAnswer, staffAnswer);
    row("createStaff", OP(customers().createStaff(sampleBody())), "POST", "staff", kSampleBody,
        staffAnswer, staffAnswer);
    row("updateStaff", OP(customers().updateStaff(41, sampleBody())), "PATCH", "staff/41",
        kSampleBody, staffAnswer, staffAnswer);
    row("addStaffTransaction", OP(customers().addStaffTransaction(41, sampleBody())), "POST",
        "staff/41/transactions", kSampleBody, staffAnswer, staffAnswer);
    row("endStaffEmployment", OP(customers().endStaffEmployment(41, sampleBody())), "POST",
        "staff/41/end-employment", kSampleBody, staffAnswer, staffAnswer);
    // Has no arguments to send, yet posts "{}" like the logout does.
    row("reactivateStaff", OP(customers().reactivateStaff(41)), "POST", "staff/41/reactivate", "{}",
        staffAnswer, staffAnswer);
    row("getStaffReport",
        OP(customers().getStaffReport(
            41, {.from = QStringLiteral("2025-01-01"), .to = QStringLiteral("2025-03-31")})),
        "GET", "staff/41/report?from=2025-01-01&to=2025-03-31", none, staffAnswer, staffAnswer);

    // Purchases, returns, expenses.
    row("getPurchaseItemStats",
        OP(purchases().getPurchaseItemStats(
            {.itemId = 12, .warehouseId = 4, .asOfDate = QStringLiteral("2025-01-31")})), "GET",
        "purchases/item-stats?item_id=12&warehouse_id=4&as_of_date=2025-01-31", none,
        AccJson::parse(R"({"stats": {"avg_cost": 1500, "available_qty": 2.5}, "item_id": 12})"),
        AccJson::parse(R"({"avg_cost": 1500, "available_qty": 2.5})"));
    // An unset warehouse and date are left out of the query, not sent blank. The answer {} has no
    // stats key and gives an empty result; in the row above only the part under stats is returned.
    row("getPurchaseItemStats, no warehouse or date", OP(purchases().getPurchaseItemStats({.itemId = 12})),
        "GET", "purchases/item-stats?item_id=12", none, empty, empty);
    row("getPurchase", OP(purchases().getPurchase(21)), "GET", "purchases/21", none,
        under("purchase", kPurchase), kPurchase);
    // The message beside the purchase is dropped, and only the record under "purchase" comes back.
    row("createPurchase", OP(purchases().createPurchase(sampleBody())), "POST", "purchases",
        kSampleBody, AccJson{{"message", "saved"}, {"purchase", kPurchase}}, kPurchase);
    row("updatePurchase", OP(purchases().updatePurchase(21, sampleBody())), "PATCH", "purchases/21",
        kSampleBody, under("purchase", kPurchase), kPurchase);
    row("deletePurchase", OP(purchases().deletePurchase(21)), "DELETE", "purchases/21", none, empty,
        nothing);
    row("postPurchases", OP(purchases().postPurchases({21, 22})), "POST", "purchases/post",
        R"({"ids":[21,22]})", AccJson{{"posted", 2}}, "posted");
    // Even an answer of {} must yield the batch entity, so the posted count is not required.
    row("postPurchases, empty answer", OP(purchases().postPurchases({21})), "POST",
        "purchases/post", R"({"ids":[21]})", empty, "posted");
    // The query has a fixed order, search, from, to, scope, whatever the order of the fields. The
    // blank in "ab c" is sent as a plus sign.
    row("listPurchasesForReversal",
        OP(purchases().listPurchasesForReversal({.scope = QStringLiteral("pending"),
                                                 .from = QStringLiteral("2025-01-01"),
                                                 .to = QStringLiteral("2025-01-31"),
                                                 .search = QStringLiteral("ab c")})),
        "GET", "purchases/for-reversal?search=ab+c&from=2025-01-01&to=2025-01-31&scope=pending", none,
        under("purchases", list(kPurchase, empty)), list(kPurchase, empty));
    // The service answers with a purchase, but saving a draft returns nothing, so the expected
    // result is null.
    row("savePurchaseReversalDraft",
        OP(purchases().savePurchaseReversalDraft(5, {.isFull = false,
                                                     .lines = returnLines(),
                                                     .notes = QStringLiteral("damaged"),
                                                     .reversalDate = QStringLiteral("2025-02-01")})),
        "PUT", "purchases/5/reversal-draft",
        R"({"reversal_date":"2025-02-01","notes":"damaged","is_full":false,"lines":[{"line_id":4,"qty":2}]})",
        under("purchase", kPurchase), nothing);
    // Notes and lines are not set here and must be absent from the body, not null or []. The path
    // uses id 5 while the answer's purchase has id 21, so the result comes from the answer.
    row("postPurchaseReversalDraft",
        OP(purchases().postPurchaseReversalDraft(
            5, {.isFull = true, .reversalDate = QStringLiteral("2025-02-01")})),
        "POST", "purchases/5/reversal-draft/post", R"({"reversal_date":"2025-02-01","is_full":true})",
        AccJson{{"message", "returned"}, {"purchase", kPurchase}}, kPurchase);
    row("deletePurchaseReversalDraft", OP(purchases().deletePurchaseReversalDraft(5)), "DELETE",
        "purchases/5/reversal-draft", none, empty, nothing);
    // With no wrapper to take off, the message comes back among the expense's own fields.
    row("createExpense", OP(purchases().createExpense(sampleBody())), "POST", "expenses",
        kSampleBody, kExpenseAnswer, kExpenseAnswer);
    row("updateExpense", OP(purchases().updateExpense(31, sampleBody())), "PATCH", "expenses/31",
        kSampleBody, kExpenseAnswer, kExpenseAnswer);
    row("deleteExpense", OP(purchases().deleteExpense(31)), "DELETE", "expenses/31", none, empty,
        nothing);
    row("postExpenses", OP(purchases().postExpenses({31})), "POST", "expenses/post",
        R"({"ids":[31]})", AccJson{{"posted", 1}}, "posted");

    // Cash.
    row("getCashSetup", OP(cash().getCashSetup()), "GET", "cash/accounts", none,
        AccJson{{"accounts", AccJson::array({kCashAccount})},
                {"available_currencies", AccJson::array({{{"code", "EUR"}}})}},
        AccJson{{"accounts", AccJson::array({kCashAccount})},
                {"currencies", AccJson::array({{{"code", "EUR"}}})}});
    // base_currency belongs to no single currency, so only the raw part can show it. Reading and
    // updating the rates are both answered with this full table.
    const AccJson rates{{"currencies", AccJson::array({kCurrency})}, {"base_currency", "IQD"}};
    row("getExchangeRates", OP(cash().getExchangeRates()), "GET", "exchange-rates", none, rates,
        AccJson{{"currencies", AccJson::array({kCurrency})}, {"raw", rates}});
    row("updateExchangeRates", OP(cash().updateExchangeRates(sampleBody())), "PATCH",
        "exchange-rates", kSampleBody, rates,
        AccJson{{"currencies", AccJson::array({kCurrency})}, {"raw", rates}});
    row("createCashAccount", OP(cash().createCashAccount(sampleBody())), "POST", "cash/accounts",
        kSampleBody, under("account", kCashAccount), kCashAccount);
    row("updateCashAccount", OP(cash().updateCashAccount(51, sampleBody())), "PATCH",
        "cash/accounts/51", kSampleBody, under("account", kCashAccount), kCashAccount);
    // Returned as a plain snapshot, so the shifts are not mapped to entities of their own here.
    const AccJson shifts = AccJson::parse(R"({"shifts": [{"shift_date": "2025-03-02", "pending_count": 3}]})");
    row("listPosSales",
        OP(cash().listPosSales(
            {.from = QStringLiteral("2025-03-01"), .to = QStringLiteral("2025-03-31"), .status = QStringLiteral("all")})),
        "GET", "pos-sales?status=all&from=2025-03-01&to=2025-03-31", none, shifts, shifts);
    const AccJson postedDays = AccJson::parse(R"({"message": "posted", "posted_count": 2})");
    // One day goes out under "date" as plain text. The batch below posts to the same path but
    // sends a list under "dates".
    row("postPosSales", OP(cash().postPosSales(QStringLiteral("2025-03-02"))), "POST",
        "pos-sales/post", R"({"date":"2025-03-02"})", postedDays, postedDays);
    // The later day is given first and stays first: the days are not sorted before they are sent.
    row("postPosSalesBatch",
        OP(cash().postPosSalesBatch({QStringLiteral("2025-03-05"), QStringLiteral("2025-03-02")})),
        "POST", "pos-sales/post", R"({"dates":["2025-03-05","2025-03-02"]})", postedDays, postedDays);

    // Reports, each kept whole.
    row("reportDaily", OP(reports().reportDaily({.from = QStringLiteral("2025-03-01"), .to = QStringLiteral("2025-03-31")})),
        "GET", "reports/daily?from=2025-03-01&to=2025-03-31", none, kReport, kReport);
    // Without a period the target has no query at all, not even a question mark.
    row("reportDaily, no period", OP(reports().reportDaily()), "GET", "reports/daily", none, kReport,
        kReport);
    row("reportSales", OP(reports().reportSales({.from = QStringLiteral("2025-03-01"), .to = QStringLiteral("2025-03-31")})),
        "GET", "reports/sales?from=2025-03-01&to=2025-03-31", none, kReport, kReport);
    // A period may be open at one end, and the unset end is left out.
    row("reportCash", OP(reports().reportCash({.from = QStringLiteral("2025-03-01")})), "GET",
        "reports/cash?from=2025-03-01", none, kReport, kReport);
    // No limit is passed in, yet the query starts with limit=0. The item sales report below does
    // the same with 500.
    row("reportMaterialQuantities",
        OP(reports().reportMaterialQuantities(
            {.from = QStringLiteral("2025-03-01"), .to = QStringLiteral("2025-03-31")})),
        "GET", "reports/material-quantities?limit=0&from=2025-03-01&to=2025-03-31", none, kReport,
        kReport);
    // The station follows the period, with its blank sent as a plus sign.
    row("reportItemSales",
        OP(reports().reportItemSales(
            {.from = QStringLiteral("2025-03-01"), .to = QStringLiteral("2025-03-31"), .station = QStringLiteral("Bar 1")})),
        "GET", "reports/item-sales?limit=500&from=2025-03-01&to=2025-03-31&station=Bar+1", none,
        kReport, kReport);
    // Payment status and supplier are filters of this report alone, and they come after the
    // period.
    row("reportPurchases",
        OP(reports().reportPurchases({.from = QStringLiteral("2025-03-01"),
                                      .to = QStringLiteral("2025-03-31"),
                                      .paymentStatus = QStringLiteral("unpaid"),
                                      .supplierId = 4})),
        "GET", "reports/purchases?from=2025-03-01&to=2025-03-31&payment_status=unpaid&supplier_id=4",
        none, kReport, kReport);
}

void TstAccRepositories::operations()
{
    QFETCH(Op, op);
    QFETCH(QByteArray, verb);
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, result);

    const QByteArray fullTarget = "/api/v1/accounting/" + target;
    // The script is registered for the path alone. For "items?page=1&per_page=200" that is
    // /api/v1/accounting/items, while the full target with its query is compared further down.
    const qsizetype question = fullTarget.indexOf('?');
    m_standin->script(verb, question < 0 ? fullTarget : fullTarget.left(question), 200, answer);

    // The operation stored in the table runs only now, against the bundle that initTestCase()
    // loaded.
    const AccJson returned = accRunTask(op(*m_repositories));

    // Exactly one request: no repeat, no second read after a save.
    QCOMPARE(m_standin->count(), 1);
    QCOMPARE(m_standin->last().verb, verb);
    QCOMPARE(m_standin->last().target, fullTarget);
    QCOMPARE(m_standin->last().body, body);
    // Parsed back from text so that the comparison works on values. Key order, or 1 against 1.0,
    // must not fail a row here, although the request body above is compared as bytes.
    const AccJson expected = AccJson::parse(result.toStdString());
    QVERIFY2(sameJson(returned, expected),
             qPrintable(QStringLiteral("returned %1, expected %2")
                            .arg(QString::fromStdString(returned.dump()),
                                 QString::fromStdString(expected.dump()))));
}

void TstAccRepositories::inventoryListKeepsOneWarehousesRowsInOrder()
{
    // One entry is a string instead of a row, one quantity is text and one is absent, so a single
    // answer covers all three cases.
    m_standin->scriptJson("GET", "/api/v1/accounting/inventory", AccJson::parse(R"({"stock": [
        {"item_id": 9, "warehouse_id": 3, "qty": 1},
        "not a row",
        {"item_id": 2, "warehouse_id": 3, "qty": "4.5"},
        {"item_id": 5, "warehouse_id": 3}
    ], "meta": {"total": 3}})"));

    const QList<InventoryStockEntity> rows =
        accRunTask(m_repositories->inventory().listInventory(3));

    QCOMPARE(m_standin->last().target, QByteArray("/api/v1/accounting/inventory?warehouse_id=3"));
    // The four entries yield three rows: the string is skipped without failing the list. QCOMPARE
    // returns on a mismatch, which also keeps the indexes below in range.
    QCOMPARE(rows.size(), 3);
    const QList<std::optional<qint64>> items = {rows[0].itemId(), rows[1].itemId(), rows[2].itemId()};
    // 9, 2, 5 is the order of the answer, not sorted by id.
    QCOMPARE(items, QList<std::optional<qint64>>({9, 2, 5}));
    // The text "4.5" is read as the number 4.5.
    QCOMPARE(rows[1].qty(), std::optional<double>(4.5));
    // An absent quantity stays unset. Reading it as 0 would make unknown stock look like none.
    QCOMPARE(rows[2].qty(), std::nullopt);
    for (const InventoryStockEntity &row : rows)
        QCOMPARE(row.warehouseId(), std::optional<qint64>(3));
}

void TstAccRepositories::posSalesAskForEveryStatus_data()
{
    QTest::addColumn<QString>("status");
    QTest::newRow("all") << QStringLiteral("all");
    QTest::newRow("pending") << QStringLiteral("pending");
    QTest::newRow("posted") << QStringLiteral("posted");
    // A null string covers the caller that names no status at all.
    QTest::newRow("empty") << QString();
}

void TstAccRepositories::posSalesAskForEveryStatus()
{
    QFETCH(QString, status);
    m_standin->scriptJson("GET", "/api/v1/accounting/pos-sales", AccJson::object());

    accRunTask(m_repositories->cash().listPosSales(
        {.from = QStringLiteral("2025-03-01"), .to = QStringLiteral("2025-03-02"), .status = status}));

    // The expected target is the same for each data row: asking for "pending" still sends
    // status=all. A caller that wants fewer days has to pick them from the answer.
    QCOMPARE(m_standin->last().target,
             QByteArray("/api/v1/accounting/pos-sales?status=all&from=2025-03-01&to=2025-03-02"));
}

void TstAccRepositories::failuresReachTheCaller_data()
{
    QTest::addColumn<Op>("op");
    QTest::addColumn<QByteArray>("verb");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<int>("status");

    // This refusal comes with status 422 and keeps the service's message. The 401 of the last row
    // is treated differently.
    QTest::newRow("login refused") << Op([](const AccRepositories &r) {
        return described(r.auth().login(QStringLiteral("demo"), QStringLiteral("x")));
    }) << QByteArray("POST") << QByteArray("auth/login") << 422;
    QTest::newRow("list, server error") << OP(inventory().listWarehouses()) << QByteArray("GET")
                                        << QByteArray("warehouses") << 500;
    QTest::newRow("save, invalid") << OP(inventory().createItem(sampleBody())) << QByteArray("POST")
                                   << QByteArray("items") << 422;
    QTest::newRow("delete, in use") << OP(customers().deleteSupplier(3)) << QByteArray("DELETE")
                                    << QByteArray("suppliers/3") << 409;
    QTest::newRow("post, forbidden") << OP(inventory().postTransfers({1})) << QByteArray("POST")
                                     << QByteArray("transfers/post") << 403;
    // This operation returns a value, so a refusal must surface as an exception and never as a
    // batch entity.
    QTest::newRow("post purchases, invalid") << OP(purchases().postPurchases({1})) << QByteArray("POST")
                                             << QByteArray("purchases/post") << 422;
    QTest::newRow("report, server error") << OP(reports().reportDaily()) << QByteArray("GET")
                                          << QByteArray("reports/daily") << 503;
    // Ends the session of the shared bench. init() signs in again before the next case, so the
    // order of the rows does not matter.
    QTest::newRow("cash setup, unauthorised") << OP(cash().getCashSetup()) << QByteArray("GET")
                                              << QByteArray("cash/accounts") << 401;
}

void TstAccRepositories::failuresReachTheCaller()
{
    QFETCH(Op, op);
    QFETCH(QByteArray, verb);
    QFETCH(QByteArray, path);
    QFETCH(int, status);
    // The errors and the code 17 stand beside the message so that the test can tell a body kept
    // whole from one reduced to its text.
    const AccJson answer = AccJson::parse(
        R"({"message": "الكمية غير كافية", "errors": {"qty": ["الكمية غير كافية"]}, "code": 17})");
    m_standin->scriptJson(verb, "/api/v1/accounting/" + path, answer, status);

    try {
        accRunTask(op(*m_repositories));
        QFAIL("the failure did not reach the caller");
    } catch (const AccApiException &e) {
        // Status and body must reach the caller as the service sent them, with the nested errors
        // intact.
        QCOMPARE(e.statusCode(), status);
        QCOMPARE(AccJson(e.body()), answer);
        // A signed call refused 401 has ended its session: the program's own words.
        const QString expected = status == 401 ? AccFailureWords::text(AccFailureWords::Word::sessionEnded)
            : status >= 500                    ? QStringLiteral("[%1] الكمية غير كافية").arg(status)
                                               : QStringLiteral("الكمية غير كافية");
        // The expected text depends on the status: 422 gives the service's message alone, 503
        // gives it with "[503] " in front, and 401 gives the session-ended wording instead.
        QCOMPARE(e.message(), expected);
    }
    // A failed call is not sent again, not even the plain reads that answer 500 or 503.
    QCOMPARE(m_standin->count(), 1);
}

void TstAccRepositories::transportFailuresReachTheCaller()
{
    // A bench of its own, so the shared one stays reachable. It is declared before the bundle and
    // therefore outlives it.
    AccServiceBench unreachable({.reachable = false});
    const AccRepositories repositories = AccRepositories::load(unreachable.api());

    // With no answer there is no status code, so the failure is an AccNetworkException and not the
    // AccApiException of the tests above.
    QVERIFY_THROWS_EXCEPTION(AccNetworkException, accRunTask(repositories.inventory().listUnits()));
    QVERIFY_THROWS_EXCEPTION(AccNetworkException, accRunTask(repositories.auth().bootstrap()));
}

void TstAccRepositories::aNameThatIsNotTextFailsTheOperation()
{
    // The first warehouse is sound and the second has the number 5 as its Arabic name. The whole
    // list must fail, unlike the inventory list, which skips an entry that is not a row.
    m_standin->scriptJson("GET", "/api/v1/accounting/warehouses", AccJson::parse(R"({"warehouses": [
        {"id": 1, "code": "MAIN", "name_ar": "المخزن"},
        {"id": 2, "code": "BAR", "name_ar": 5}
    ]})"));

    QVERIFY_THROWS_EXCEPTION(LocalizedNamesTypeError,
                             accRunTask(m_repositories->inventory().listWarehouses()));
}

void TstAccRepositories::bundlesOverOneFacadeShareTheSignIn()
{
    // Starts signed out and with the demo service, so the sign-in below is a real request and not
    // the shortcut init() uses.
    AccServiceBench demo({.demo = true, .signedIn = false});
    AccStandin &standin = demo.standin();
    AccApi *api = &demo.api();
    const AccRepositories signIn = AccRepositories::load(*api);
    const AccRepositories shell = AccRepositories::load(*api);
    // Addresses are compared, since both bundles must refer to the very same facade; an equal copy
    // would not share the sign-in.
    QCOMPARE(&signIn.api(), api);
    QCOMPARE(&shell.api(), api);

    accRunTask(signIn.auth().login(QString::fromLatin1(kAccDemoLogin),
                                   QString::fromLatin1(kAccDemoPassword)));
    // The sign-in bundle is dropped; the shell's bundle is signed in.
    const AccRepositories copy = signIn;
    // This bundle never signed in itself. That it gets the three warehouses shows that the session
    // belongs to the facade and not to the bundle.
    QCOMPARE(accRunTask(shell.inventory().listWarehouses()).size(), 3);
    QCOMPARE(accRunTask(copy.inventory().listWarehouses()).size(), 3);

    accRunTask(shell.auth().logout());
    // Signing out through one bundle signs out the other as well. accDropResult turns the list
    // task into the task without a value that the helper takes.
    verifyRefusedUnsent(standin, [&] { return accDropResult(signIn.inventory().listWarehouses()); });
}

// Walks one session from start to end in the order a user would. The order matters: the reads need
// the login before them, and the refusal at the end needs the logout.
void TstAccRepositories::signInBootWarehousesAndSignOutAgainstTheDemo()
{
    AccServiceBench demo({.demo = true, .signedIn = false});
    AccStandin &standin = demo.standin();
    AccApi *api = &demo.api();
    const AccRepositories repositories = AccRepositories::load(*api);

    const SessionEntity session = accRunTask(repositories.auth().login(
        QString::fromLatin1(kAccDemoLogin), QString::fromLatin1(kAccDemoPassword)));
    QCOMPARE(session.actor().permissions(), QStringList({"acc.manage"}));
    QCOMPARE(session.restaurant().name(), QStringLiteral("مطعم الديوان"));

    const BootstrapEntity boot = accRunTask(repositories.auth().bootstrap());
    const AccJson summary = boot.raw().json().at("summary");
    // The count in the summary must agree with the three warehouses listed below.
    QCOMPARE(summary.at("warehouses"), AccJson(3));

    const QList<WarehouseEntity> warehouses = accRunTask(repositories.inventory().listWarehouses());
    // Also guards the indexes 0 to 2 that follow, as a mismatch returns here.
    QCOMPARE(warehouses.size(), 3);
    QCOMPARE(warehouses[0].code(), QStringLiteral("MAIN"));
    QVERIFY(warehouses[0].isDefault());
    QCOMPARE(warehouses[0].names().nameAr(), std::optional<QString>(QStringLiteral("المخزن الرئيسي")));
    QCOMPARE(warehouses[1].code(), QStringLiteral("KITCHEN"));
    QCOMPARE(warehouses[2].code(), QStringLiteral("BAR"));
    // An inactive warehouse is still part of the list, so callers that need active ones must check
    // the flag.
    QVERIFY(!warehouses[2].isActive());
    // mid(1) leaves out the login, which was sent before there was a token. Each request after it
    // must carry one.
    for (const AccRecordedRequest &request : standin.requests().mid(1))
        QVERIFY(request.header("Authorization").startsWith("Bearer "));

    accRunTask(repositories.auth().logout());
    QCOMPARE(standin.last().path, QByteArray("/api/v1/accounting/auth/logout"));
    // After the logout the same call that worked above fails without reaching the service.
    verifyRefusedUnsent(standin, [&] { return accDropResult(repositories.inventory().listWarehouses()); });
}

// Runs on a QCoreApplication, whose event loop lets the awaited tasks work without a display. The
// generated moc code is included after it for the Q_OBJECT class above.
QTEST_GUILESS_MAIN(TstAccRepositories)
#include "tst_acc_repositories.moc"
