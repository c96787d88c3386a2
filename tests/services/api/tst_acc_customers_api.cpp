/*
 * Checks the part of the accounting client that deals with suppliers, debt accounts, staff and the
 * expense and receipt types: the exact requests it sends, the statement files it downloads, the
 * errors it raises and the records it reads. Tables of calls drive the request checks, while the
 * reading tests go through answered(), which scripts one JSON answer, runs one call and returns
 * the typed result. Each test and each table row gets a fresh bench, so request counts start at
 * zero and no script carries over. Reading is lenient throughout: entries of the wrong shape are
 * skipped, and the unread JSON stays available through toJson().
 */
#include "core/acc_api_exception.h"
#include "services/api/acc_customers_api.h"
#include "support/acc_call_table.h"
#include "support/acc_service_bench.h"

#include <QtTest>

#include <functional>
#include <memory>
#include <type_traits>

namespace {

using Call = AccCall<CustomersApi>;

// Fixes the API group to CustomersApi, so a row needs to give just its lambda. The lambdas return
// tasks of many different result types, and wrapping them all in Call lets them share one table
// column.
template<class Op>
Call call(Op op)
{
    return accCall<CustomersApi>(std::move(op));
}

// Copies the object out of a JSON value, or gives an empty object for anything else. The is_object
// test has to come first, because get_ptr yields a null pointer when the type does not match and
// that would then be dereferenced.
AccJsonObject object(const AccJson &value)
{
    return value.is_object() ? *value.get_ptr<const AccJsonObject *>() : AccJsonObject();
}

// Pages keep results in their state and replace them on every load.
static_assert(std::is_copy_assignable_v<AccStaffListResult>);
static_assert(std::is_copy_assignable_v<AccDebtAccountsListResult>);
static_assert(std::is_copy_assignable_v<AccExpenseCategoryResponse>);
static_assert(std::is_copy_assignable_v<AccSupplier>);

// The length is given by hand: four signature bytes plus the ten characters of " statement" make
// 14. It must be changed along with the text. A workbook is a ZIP archive, which is why the
// content begins with the ZIP signature.
const QByteArray kZip("PK\x03\x04 statement", 14);

} // namespace

// Has to stand outside the anonymous namespace, because the macro specialises a Qt template and
// must be used at global scope.
Q_DECLARE_METATYPE(Call)

class TstCustomersApi : public QObject
{
    Q_OBJECT

    std::unique_ptr<AccServiceBench> m_bench;
    // Both pointers are borrowed from m_bench and are valid from init to cleanup; they must not be
    // deleted or kept beyond a test.
    AccStandin *m_standin = nullptr;
    CustomersApi *m_api = nullptr;

    // Answers `verb path` (any query) with `answer` and returns what the group read.
    template<typename T>
    T answered(const QByteArray &verb, const QByteArray &path, const AccJson &answer,
               std::function<QCoro::Task<T>(CustomersApi &)> op)
    {
        // The script must be in place before the call runs. Callers name T themselves, since the
        // compiler cannot deduce it from a lambda that still has to be converted to std::function.
        m_standin->scriptJson(verb, path, answer);
        return accRunTask(op(*m_api));
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row. The two
    // pointers are taken from the new bench, so they have to be set after it is created.
    void init()
    {
        m_bench = std::make_unique<AccServiceBench>();
        m_standin = &m_bench->standin();
        m_api = &m_bench->api().customers();
    }

    // Clears the borrowed pointers before the bench that owns their targets goes away, so none of
    // them is left dangling between tests.
    void cleanup()
    {
        m_api = nullptr;
        m_standin = nullptr;
        m_bench.reset();
    }

    // ---- the wire ---------------------------------------------------------------------

    void sendsExactRequests_data()
    {
        // The titles are looked up by QFETCH in sendsExactRequests and must match the variable
        // names there; a row streams its values in this same order.
        QTest::addColumn<Call>("op");
        QTest::addColumn<QByteArray>("verb");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("body"); // JSON text, empty for no body

        // These texts serve twice, as the input of a call and as the expected body. They include
        // values that are easily lost on the way: nulls, false, a zero and a fraction.
        const QByteArray supplierBody = R"({"name":"Al Noor","code":"S-1","phone":"0770","pay_on_purchase":true,"currency_code":"IQD"})";
        const QByteArray debtBody = R"({"name":"Ali","type":"person","notes":null,"is_active":false})";
        const QByteArray staffBody = R"({"entry_type":"advance","amount":250000,"currency_code":"USD","exchange_rate":1310.5,"entry_date":"2025-03-04","period_year":2025,"period_month":3})";
        const QByteArray typeBody = R"({"code":"E1","name":"Rent","name_ar":"إيجار","name_ku":null,"category_id":2,"is_active":true,"sort_order":0})";
        // Turns JSON text into the object the calls take. The lambdas below capture it and the
        // texts by value with [=], because the rows run after this function has returned and
        // references to its locals would be dead by then.
        const auto body = [](const QByteArray &text) { return object(accJsonParse(text.toStdString())); };

        // Suppliers: PUT to change, statement queries only when given.
        QTest::newRow("suppliers with balance")
            << call([](CustomersApi &a) { return a.listSuppliersWithBalance(); })
            << QByteArray("GET") << QByteArray("/api/v1/accounting/suppliers?with_balance=1") << QByteArray();
        QTest::newRow("create supplier")
            << call([=](CustomersApi &a) { return a.createSupplier(body(supplierBody)); })
            << QByteArray("POST") << QByteArray("/api/v1/accounting/suppliers") << supplierBody;
        QTest::newRow("update supplier with PUT")
            << call([=](CustomersApi &a) { return a.updateSupplier(12, body(supplierBody)); })
            << QByteArray("PUT") << QByteArray("/api/v1/accounting/suppliers/12") << supplierBody;
        QTest::newRow("delete supplier")
            << call([](CustomersApi &a) { return a.deleteSupplier(12); })
            << QByteArray("DELETE") << QByteArray("/api/v1/accounting/suppliers/12") << QByteArray();
        // One bound is an empty string and the other is not set at all; both count as not given,
        // so no question mark is added either.
        QTest::newRow("supplier statement, empty start and no end: no query")
            << call(
                   [](CustomersApi &a) { return a.getSupplierStatement(7, {.from = QString()}); })
            << QByteArray("GET") << QByteArray("/api/v1/accounting/suppliers/7/statement") << QByteArray();
        // The end is deliberately no date, which shows that the text is passed on unchecked and
        // then encoded: the space becomes + and the ampersand %26. Without the encoding, the &
        // would start a new query key.
        QTest::newRow("supplier statement, period encoded")
            << call([](CustomersApi &a) {
                   return a.getSupplierStatement(7, {.from = QStringLiteral("2025-01-01"), .to = QStringLiteral("2025 03&31")});
               })
            << QByteArray("GET")
            << QByteArray("/api/v1/accounting/suppliers/7/statement?from=2025-01-01&to=2025+03%2631") << QByteArray();
        // Each bound is independent of the other: with no start, the query opens with to and has
        // no empty from.
        QTest::newRow("supplier statement, only an end")
            << call(
                   [](CustomersApi &a) { return a.getSupplierStatement(7, {.to = QStringLiteral("2025-02-28")}); })
            << QByteArray("GET") << QByteArray("/api/v1/accounting/suppliers/7/statement?to=2025-02-28")
            << QByteArray();

        // Debt accounts: the two flags, PUT to change, a null kept as null.
        QTest::newRow("debt accounts, active without balance: no query")
            << call([](CustomersApi &a) { return a.listDebtAccounts({.activeOnly = true, .withBalance = false}); })
            << QByteArray("GET") << QByteArray("/api/v1/accounting/debt-accounts") << QByteArray();
        // Each flag is written just when it departs from the plain list: with_balance=1 when
        // balances are wanted, active_only=0 when inactive accounts are wanted too. With both,
        // with_balance comes first. The four rows cover each combination.
        QTest::newRow("debt accounts, all with balance")
            << call([](CustomersApi &a) { return a.listDebtAccounts({.activeOnly = false, .withBalance = true}); })
            << QByteArray("GET") << QByteArray("/api/v1/accounting/debt-accounts?with_balance=1&active_only=0")
            << QByteArray();
        QTest::newRow("debt accounts, active with balance")
            << call([](CustomersApi &a) { return a.listDebtAccounts({.activeOnly = true, .withBalance = true}); })
            << QByteArray("GET") << QByteArray("/api/v1/accounting/debt-accounts?with_balance=1") << QByteArray();
        QTest::newRow("debt accounts, all without balance")
            << call([](CustomersApi &a) { return a.listDebtAccounts({.activeOnly = false, .withBalance = false}); })
            << QByteArray("GET") << QByteArray("/api/v1/accounting/debt-accounts?active_only=0") << QByteArray();
        QTest::newRow("create debt account")
            << call([=](CustomersApi &a) { return a.createDebtAccount(body(debtBody)); })
            << QByteArray("POST") << QByteArray("/api/v1/accounting/debt-accounts") << debtBody;
        // The body holds "notes": null and "is_active": false, and both have to be sent, since
        // leaving them out would mean something else to a caller who wants to clear a note.
        QTest::newRow("update debt account with PUT")
            << call([=](CustomersApi &a) { return a.updateDebtAccount(3, body(debtBody)); })
            << QByteArray("PUT") << QByteArray("/api/v1/accounting/debt-accounts/3") << debtBody;
        QTest::newRow("delete debt account")
            << call([](CustomersApi &a) { return a.deleteDebtAccount(3); })
            << QByteArray("DELETE") << QByteArray("/api/v1/accounting/debt-accounts/3") << QByteArray();
        QTest::newRow("debt statement")
            << call([](CustomersApi &a) {
                   return a.getDebtStatement(3, {.from = QStringLiteral("2025-01-01"), .to = QStringLiteral("2025-01-31")});
               })
            << QByteArray("GET")
            << QByteArray("/api/v1/accounting/debt-accounts/3/statement?from=2025-01-01&to=2025-01-31")
            << QByteArray();

        // Staff.
        QTest::newRow("staff list: status, year, month in this order")
            << call([](CustomersApi &a) { return a.listStaff({.year = 2025, .month = 3, .status = QStringLiteral("active")}); })
            << QByteArray("GET") << QByteArray("/api/v1/accounting/staff?status=active&year=2025&month=3")
            << QByteArray();
        // The status is free text. Its & and = must come out as %26 and %3D, or the service would
        // see a separate key x with the value 1.
        QTest::newRow("staff list: a status cannot add keys")
            << call([](CustomersApi &a) { return a.listStaff({.year = 2024, .month = 12, .status = QStringLiteral("all&x=1")}); })
            << QByteArray("GET") << QByteArray("/api/v1/accounting/staff?status=all%26x%3D1&year=2024&month=12")
            << QByteArray();
        QTest::newRow("create staff")
            << call([=](CustomersApi &a) { return a.createStaff(body(R"({"name":"Sara","monthly_salary":600000,"salary_currency":"IQD"})")); })
            << QByteArray("POST") << QByteArray("/api/v1/accounting/staff")
            << QByteArray(R"({"name":"Sara","monthly_salary":600000,"salary_currency":"IQD"})");
        // The same year and month as in the list, but with no status key, and the id goes into the
        // path.
        QTest::newRow("staff month")
            << call([](CustomersApi &a) { return a.getStaff(5, {.year = 2025, .month = 3}); })
            << QByteArray("GET") << QByteArray("/api/v1/accounting/staff/5?year=2025&month=3") << QByteArray();
        // Just the two given keys are sent, with the null phone kept; the client does not fill in
        // the other staff fields.
        QTest::newRow("update staff with PATCH")
            << call([=](CustomersApi &a) { return a.updateStaff(5, body(R"({"name":"Sara","phone":null})")); })
            << QByteArray("PATCH") << QByteArray("/api/v1/accounting/staff/5") << QByteArray(R"({"name":"Sara","phone":null})");
        // The amounts go out as JSON numbers, 250000 without a fraction and 1310.5 with one.
        QTest::newRow("staff transaction")
            << call([=](CustomersApi &a) { return a.addStaffTransaction(5, body(staffBody)); })
            << QByteArray("POST") << QByteArray("/api/v1/accounting/staff/5/transactions") << staffBody;
        QTest::newRow("end of employment")
            << call([=](CustomersApi &a) {
                   return a.endStaffEmployment(5, body(R"({"employment_status":"resigned","end_date":"2025-03-31"})"));
               })
            << QByteArray("POST") << QByteArray("/api/v1/accounting/staff/5/end-employment")
            << QByteArray(R"({"employment_status":"resigned","end_date":"2025-03-31"})");
        // The expected body is "{}" and not empty text, so this row goes through the JSON
        // comparison and would fail if the POST had no body at all.
        QTest::newRow("reactivate sends an empty object")
            << call([](CustomersApi &a) { return a.reactivateStaff(5); })
            << QByteArray("POST") << QByteArray("/api/v1/accounting/staff/5/reactivate") << QByteArray("{}");
        // Differs from the statements: an empty end is not dropped but sent as a key without a
        // value, so the target ends in "to=".
        QTest::newRow("staff report, both dates always")
            << call([](CustomersApi &a) {
                   return a.getStaffReport(5, {.from = QStringLiteral("2025-01-01"), .to = QString()});
               })
            << QByteArray("GET") << QByteArray("/api/v1/accounting/staff/5/report?from=2025-01-01&to=")
            << QByteArray();

        // Expense types and categories: PATCH, active_only always.
        QTest::newRow("expense types, active only")
            << call([](CustomersApi &a) { return a.listExpenseTypes(true); })
            << QByteArray("GET") << QByteArray("/api/v1/accounting/expense-types?active_only=1") << QByteArray();
        // Here active_only is written for both settings, unlike the debt accounts, which leave it
        // out when just active ones are wanted.
        QTest::newRow("expense types, all")
            << call([](CustomersApi &a) { return a.listExpenseTypes(false); })
            << QByteArray("GET") << QByteArray("/api/v1/accounting/expense-types?active_only=0") << QByteArray();
        QTest::newRow("create expense type")
            << call([=](CustomersApi &a) { return a.createExpenseType(body(typeBody)); })
            << QByteArray("POST") << QByteArray("/api/v1/accounting/expense-types") << typeBody;
        // Types and categories are changed with PATCH, whereas suppliers and debt accounts use
        // PUT. The Arabic name and the null Kurdish name travel through the same body comparison.
        QTest::newRow("update expense type")
            << call([=](CustomersApi &a) { return a.updateExpenseType(9, body(typeBody)); })
            << QByteArray("PATCH") << QByteArray("/api/v1/accounting/expense-types/9") << typeBody;
        QTest::newRow("delete expense type")
            << call([](CustomersApi &a) { return a.deleteExpenseType(9); })
            << QByteArray("DELETE") << QByteArray("/api/v1/accounting/expense-types/9") << QByteArray();
        QTest::newRow("expense categories")
            << call([](CustomersApi &a) { return a.listExpenseCategories(); })
            << QByteArray("GET") << QByteArray("/api/v1/accounting/expense-categories") << QByteArray();
        // The body reused here has a "category_id", which the client passes on like any other key:
        // it does not filter what the caller puts in.
        QTest::newRow("create expense category")
            << call([=](CustomersApi &a) { return a.createExpenseCategory(body(typeBody)); })
            << QByteArray("POST") << QByteArray("/api/v1/accounting/expense-categories") << typeBody;
        QTest::newRow("update expense category")
            << call([=](CustomersApi &a) { return a.updateExpenseCategory(4, body(typeBody)); })
            << QByteArray("PATCH") << QByteArray("/api/v1/accounting/expense-categories/4") << typeBody;
        QTest::newRow("delete expense category")
            << call([](CustomersApi &a) { return a.deleteExpenseCategory(4); })
            << QByteArray("DELETE") << QByteArray("/api/v1/accounting/expense-categories/4") << QByteArray();

        // Receipt types and categories.
        QTest::newRow("receipt types, active only")
            << call([](CustomersApi &a) { return a.listReceiptTypes(true); })
            << QByteArray("GET") << QByteArray("/api/v1/accounting/receipt-types?active_only=1") << QByteArray();
        QTest::newRow("receipt types, all")
            << call([](CustomersApi &a) { return a.listReceiptTypes(false); })
            << QByteArray("GET") << QByteArray("/api/v1/accounting/receipt-types?active_only=0") << QByteArray();
        // The receipt side mirrors the expense side under its own paths. The ids differ from
        // family to family, 9 and 4 above, 8 and 6 here, so a call that mixed up its path or its
        // argument would show.
        QTest::newRow("create receipt type")
            << call([=](CustomersApi &a) { return a.createReceiptType(body(typeBody)); })
            << QByteArray("POST") << QByteArray("/api/v1/accounting/receipt-types") << typeBody;
        QTest::newRow("update receipt type")
            << call([=](CustomersApi &a) { return a.updateReceiptType(8, body(typeBody)); })
            << QByteArray("PATCH") << QByteArray("/api/v1/accounting/receipt-types/8") << typeBody;
        QTest::newRow("delete receipt type")
            << call([](CustomersApi &a) { return a.deleteReceiptType(8); })
            << QByteArray("DELETE") << QByteArray("/api/v1/accounting/receipt-types/8") << QByteArray();
        QTest::newRow("receipt categories")
            << call([](CustomersApi &a) { return a.listReceiptCategories(); })
            << QByteArray("GET") << QByteArray("/api/v1/accounting/receipt-categories") << QByteArray();
        QTest::newRow("create receipt category")
            << call([=](CustomersApi &a) { return a.createReceiptCategory(body(typeBody)); })
            << QByteArray("POST") << QByteArray("/api/v1/accounting/receipt-categories") << typeBody;
        // The category id is part of the path, while the "category_id" of 2 inside the body is
        // left as it is.
        QTest::newRow("update receipt category")
            << call([=](CustomersApi &a) { return a.updateReceiptCategory(6, body(typeBody)); })
            << QByteArray("PATCH") << QByteArray("/api/v1/accounting/receipt-categories/6") << typeBody;
        QTest::newRow("delete receipt category")
            << call([](CustomersApi &a) { return a.deleteReceiptCategory(6); })
            << QByteArray("DELETE") << QByteArray("/api/v1/accounting/receipt-categories/6") << QByteArray();
    }
    // Runs one row: scripts a harmless answer, makes the call and compares what the standin
    // recorded with the expected request.
    void sendsExactRequests()
    {
        QFETCH(Call, op);
        QFETCH(QByteArray, verb);
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, body);
        // Scripts are keyed by the path without its query. For ".../staff/5?year=2025&month=3"
        // this keeps ".../staff/5"; when there is no question mark, indexOf gives -1 and the whole
        // target is used.
        const QByteArray path = target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?'));
        // An empty object is answer enough for every call in the table, because the records accept
        // missing keys.
        m_standin->scriptJson(verb, path, AccJson::object());
        accRunTask(op(*m_api));
        // Exactly one request may go out, so a repeated or additional call fails the row even when
        // the last request looks right. This relies on the fresh bench made in init.
        QCOMPARE(m_standin->count(), 1);
        const AccRecordedRequest &sent = m_standin->last();
        QCOMPARE(sent.verb, verb);
        // Compares the raw target, which covers the order of the query keys and their encoding as
        // well as the path.
        QCOMPARE(sent.target, target);
        // No expected body means that no bytes at all were sent; an empty JSON object would
        // already fail here.
        if (body.isEmpty()) {
            QCOMPARE(sent.body, QByteArray());
        } else {
            // Same keys in the same order with the same values.
            QCOMPARE(QByteArray::fromStdString(sent.json().dump()),
                     QByteArray::fromStdString(accJsonParse(body.toStdString()).dump()));
        }
    }

    // ---- statement spreadsheets -------------------------------------------------------

    void exportsStatements_data()
    {
        // The flag picks the method: true exports a debt account, false a supplier. Empty dates
        // stand for bounds that are not given.
        QTest::addColumn<bool>("debt");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QByteArray>("target");
        // The currency is part of the query in every row and comes last, after whichever dates are
        // present.
        QTest::newRow("supplier, no dates: currency only")
            << false << QStringLiteral("USD") << QString() << QString()
            << QByteArray("/api/v1/accounting/suppliers/7/statement/export?currency=USD");
        QTest::newRow("supplier, dates before currency")
            << false << QStringLiteral("IQD") << QStringLiteral("2025-01-01") << QStringLiteral("2025-01-31")
            << QByteArray("/api/v1/accounting/suppliers/7/statement/export?from=2025-01-01&to=2025-01-31&currency=IQD");
        // The empty start is dropped as in the plain statement, so to is the first key and
        // currency follows it.
        QTest::newRow("debt account, only an end")
            << true << QStringLiteral("EUR") << QString() << QStringLiteral("2025-02-28")
            << QByteArray("/api/v1/accounting/debt-accounts/7/statement/export?to=2025-02-28&currency=EUR");
    }
    void exportsStatements()
    {
        QFETCH(bool, debt);
        QFETCH(QString, currency);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QByteArray, target);
        // Every row of this table has a query because of the currency, so the question mark is
        // found and no check for its absence is needed.
        const QByteArray path = target.left(target.indexOf('?'));
        // Uses the raw script call and not scriptJson, as the answer is binary and needs its own
        // status and content type.
        m_standin->script("GET", path, 200, kZip, "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
        // Both branches ask for id 7, which the expected targets contain, and both have to yield
        // the same task type for the conditional to compile.
        const QByteArray bytes = accRunTask(debt ? m_api->exportDebtStatement(7, {.currency = currency, .from = from, .to = to})
                                                 : m_api->exportSupplierStatement(7, {.currency = currency, .from = from, .to = to}));
        // The file must come back byte for byte, including the control characters in its
        // signature.
        QCOMPARE(bytes, kZip);
        QCOMPARE(m_standin->last().verb, QByteArray("GET"));
        QCOMPARE(m_standin->last().target, target);
    }

    // An export can be answered with a JSON message in place of a file. The client must raise an
    // error then, or the caller would save the message as a spreadsheet.
    void statementExportRefusesWhatIsNotAWorkbook()
    {
        m_standin->scriptJson("GET", "/api/v1/accounting/suppliers/7/statement/export",
                              AccJson{{"message", "لا توجد بيانات"}});
        // QFAIL is reached when no exception came; it records the failure and returns from the
        // test. An exception of some other type is not caught here and fails the test as well.
        try {
            accRunTask(m_api->exportSupplierStatement(7, {.currency = QStringLiteral("IQD")}));
            QFAIL("a JSON answer was taken for a workbook");
        } catch (const AccApiException &error) {
            // The script sets no status of its own, yet the error carries 500, and its text is the
            // service's message with "[500] " in front.
            QCOMPARE(error.statusCode(), 500);
            QCOMPARE(error.message(), QStringLiteral("[500] لا توجد بيانات"));
        }
    }

    // A refused request must surface as an AccApiException and not as an empty record.
    void serviceRefusalReachesTheCaller()
    {
        m_standin->scriptJson("POST", "/api/v1/accounting/suppliers",
                              AccJson{{"errors", {{"name", {"The name has already been taken."}}}}}, 422);
        try {
            accRunTask(m_api->createSupplier(object(AccJson{{"name", "Al Noor"}})));
            QFAIL("a refused request succeeded");
        } catch (const AccApiException &error) {
            // The status is the scripted 422. The message is the text listed for the field under
            // "errors", without the field name and without a status prefix such as the one in the
            // export test.
            QCOMPARE(error.statusCode(), 422);
            QCOMPARE(error.message(), QStringLiteral("The name has already been taken."));
        }
    }

    // ---- records: one rich and one empty answer per family -----------------------------

    void readsSuppliers()
    {
        // The first supplier has its values in the wrong JSON types: a text id, a numeric phone, a
        // text balance and 0 as a flag. The second has an id with a fraction of zero, a null
        // balance and "yes". The 7 between them is no supplier.
        const AccJson rich = AccJson::parse(R"({"suppliers": [
            {"id": "12", "name": "Al Noor", "phone": 770123, "balance": "1250.75", "is_active": 0,
             "code": "S-1", "can_delete": false},
            7,
            {"id": 13.0, "balance": null, "is_active": "yes"}
        ]})");
        const auto list = answered<AccSuppliersListResult>(
            "GET", "/api/v1/accounting/suppliers", rich,
            [](CustomersApi &a) { return a.listSuppliersWithBalance(); });
        // The 7 is skipped, so the supplier with id 13 is at index 1.
        QCOMPARE(list.suppliers.size(), 2);
        const AccSupplier &first = list.suppliers[0];
        QCOMPARE(first.id(), std::optional<qint64>(12));
        QCOMPARE(first.name(), std::optional<QString>(QStringLiteral("Al Noor")));
        QCOMPARE(first.phone(), std::optional<QString>(QStringLiteral("770123")));
        QCOMPARE(first.balance(), std::optional<double>(1250.75));
        QVERIFY(!first.isActive());
        // The record keeps its JSON as received: the id is still the text "12" there, and keys
        // without an accessor tested here, such as "can_delete", are still present.
        QCOMPARE(first.toJson(), object(rich["suppliers"][0]));
        const AccSupplier &second = list.suppliers[1];
        QCOMPARE(second.id(), std::optional<qint64>(13));
        // A missing name and a null balance both read as an empty optional, so callers need not
        // tell the two apart.
        QCOMPARE(second.name(), std::nullopt);
        QCOMPARE(second.balance(), std::nullopt);
        QVERIFY(second.isActive());

        // Text in place of the list gives no suppliers and no error.
        const auto empty = answered<AccSuppliersListResult>(
            "GET", "/api/v1/accounting/suppliers", AccJson{{"suppliers", "none"}},
            [](CustomersApi &a) { return a.listSuppliersWithBalance(); });
        QVERIFY(empty.suppliers.isEmpty());
    }

    void readsSupplierResponses()
    {
        // Braces holding pairs that start with a string build an object, so "supplier" is an
        // object here, while the {1, 2} further down builds a list.
        const AccJson rich = {{"message", "Saved"}, {"supplier", {{"id", 21}, {"name", "Al Noor"}}}};
        const auto saved = answered<AccSupplierResponse>(
            "POST", "/api/v1/accounting/suppliers", rich,
            [](CustomersApi &a) { return a.createSupplier(AccJsonObject()); });
        QCOMPARE(saved.supplier.id(), std::optional<qint64>(21));
        QCOMPARE(saved.toJson(), object(rich));

        // The supplier is a list and not an object. The record is then empty: it has no id, and it
        // counts as active because that is the default for a missing flag.
        const auto bare = answered<AccSupplierResponse>(
            "PUT", "/api/v1/accounting/suppliers/21", AccJson{{"supplier", {1, 2}}},
            [](CustomersApi &a) { return a.updateSupplier(21, AccJsonObject()); });
        QVERIFY(bare.supplier.json().empty());
        QCOMPARE(bare.supplier.id(), std::nullopt);
        QVERIFY(bare.supplier.isActive());
    }

    // Debt accounts read the flag more strictly than suppliers do: nothing but a JSON false makes
    // one inactive. A 0, which turns a supplier inactive, leaves a debt account active, and so
    // does the text "false".
    void readsDebtAccounts_data()
    {
        QTest::addColumn<QByteArray>("isActive"); // JSON text of the value, empty for a missing key
        QTest::addColumn<bool>("active");
        QTest::newRow("false") << QByteArray("false") << false;
        QTest::newRow("true") << QByteArray("true") << true;
        QTest::newRow("0") << QByteArray("0") << true;
        QTest::newRow("\"0\"") << QByteArray("\"0\"") << true;
        QTest::newRow("\"false\"") << QByteArray("\"false\"") << true;
        QTest::newRow("null") << QByteArray("null") << true;
        QTest::newRow("missing") << QByteArray() << true;
    }
    void readsDebtAccounts()
    {
        QFETCH(QByteArray, isActive);
        QFETCH(bool, active);
        AccJson row = {{"id", 4}, {"name", "Owner's loan"}, {"type", "owner"}, {"type_label", "Owner"},
                       {"notes", "since 2020"}, {"balance", -1500.5}};
        // An empty column value means that the key is left out, which is a different case from the
        // row with a JSON null.
        if (!isActive.isEmpty())
            row["is_active"] = accJsonParse(isActive.toStdString());
        // The first braces begin with an object and build a list, with a text entry to be skipped.
        // Those under "types" consist of pairs and build an object from type code to label.
        const AccJson answer = {{"accounts", {row, "skipped"}},
                                {"types", {{"person", "Person"}, {"owner", "Owner"}, {"company", nullptr}}}};
        const auto list = answered<AccDebtAccountsListResult>(
            "GET", "/api/v1/accounting/debt-accounts", answer,
            [](CustomersApi &a) { return a.listDebtAccounts({.activeOnly = false, .withBalance = true}); });
        QCOMPARE(list.accounts.size(), 1);
        const AccDebtAccount &account = list.accounts[0];
        // This is the one check that varies with the row; the others confirm that the flag does
        // not affect the remaining fields.
        QCOMPARE(account.isActive(), active);
        QCOMPARE(account.id(), std::optional<qint64>(4));
        QCOMPARE(account.name(), std::optional<QString>(QStringLiteral("Owner's loan")));
        QCOMPARE(account.type(), std::optional<QString>(QStringLiteral("owner")));
        QCOMPARE(account.typeLabel(), std::optional<QString>(QStringLiteral("Owner")));
        QCOMPARE(account.notes(), std::optional<QString>(QStringLiteral("since 2020")));
        QCOMPARE(account.balance(), std::optional<double>(-1500.5));
        // The service's order, a null label in its text form.
        QCOMPARE(list.types.keys(), QStringList({"person", "owner", "company"}));
        QCOMPARE(list.types.value(QStringLiteral("owner")), std::optional<QString>(QStringLiteral("Owner")));
        // A null label is not an empty optional: it is read as the four-letter text "null", so a
        // page would show that word.
        QCOMPARE(list.types.value(QStringLiteral("company")), std::optional<QString>(QStringLiteral("null")));
    }

    void readsDebtAccountsWithoutUsableLists()
    {
        // The accounts are null, and two plain strings in braces make a list, not an object, so
        // the types have the wrong shape as well. Both must come out empty without an error.
        const auto list = answered<AccDebtAccountsListResult>(
            "GET", "/api/v1/accounting/debt-accounts", AccJson{{"accounts", nullptr}, {"types", {"person", "owner"}}},
            [](CustomersApi &a) { return a.listDebtAccounts({.activeOnly = true, .withBalance = false}); });
        QVERIFY(list.accounts.isEmpty());
        QVERIFY(list.types.isEmpty());
    }

    // These results have no typed lists to check; what matters is that the whole answer is still
    // in toJson().
    void keepsWholeDebtAnswers()
    {
        const AccJson answer = {{"message", "Deleted"}, {"account", {{"id", 3}}}};
        const auto deleted = answered<AccDebtAccountResponse>(
            "DELETE", "/api/v1/accounting/debt-accounts/3", answer,
            [](CustomersApi &a) { return a.deleteDebtAccount(3); });
        QCOMPARE(deleted.toJson(), object(answer));

        // The statement has nested objects, a list of rows and zeros, so a value that was dropped
        // or converted along the way would show up in the comparison.
        const AccJson statement = AccJson::parse(R"({"account": {"id": 3, "name": "Ali", "type_label": "Person"},
            "summary": {"opening_balance": 0, "closing_balance": 1250000},
            "transactions": [{"entry_type": "sale", "debit": 1250000, "credit": 0, "balance": 1250000}]})");
        const auto read = answered<AccDebtAccountStatementResult>(
            "GET", "/api/v1/accounting/debt-accounts/3/statement", statement,
            [](CustomersApi &a) { return a.getDebtStatement(3, {}); });
        QCOMPARE(read.toJson(), object(statement));
        // Comparing the dumped texts is stricter than comparing the values, since it also notices
        // when keys have changed places.
        QCOMPARE(QByteArray::fromStdString(AccJson(read.toJson()).dump()),
                 QByteArray::fromStdString(statement.dump())); // key order kept

        const auto empty = answered<AccSupplierStatementResult>(
            "GET", "/api/v1/accounting/suppliers/7/statement", AccJson::array({1, 2}),
            [](CustomersApi &a) { return a.getSupplierStatement(7, {}); });
        // The client hands a list over under "data"; the record keeps that object.
        QCOMPARE(empty.toJson(), object(AccJson{{"data", {1, 2}}}));
    }

    void readsStaff()
    {
        // The null in the list is skipped, and the text id "6" is read as a number. The currency
        // fields have no accessor checked here but must survive in toJson().
        const AccJson rich = AccJson::parse(R"({"staff": [
            {"id": 5, "name": "Sara", "status": "active", "job_title": "Chef",
             "summary": {"monthly_salary": 600000, "remaining": 350000}},
            null,
            {"id": "6", "status": "separated"}],
            "currency_symbol": "د.ع", "currencies": [{"code": "IQD"}, {"code": "USD"}]})");
        const auto list = answered<AccStaffListResult>(
            "GET", "/api/v1/accounting/staff", rich,
            [](CustomersApi &a) {
                return a.listStaff({.year = 2025, .month = 3, .status = QStringLiteral("all")});
            });
        // Of three entries two remain, so the person with id 6 is at index 1 and not 2.
        QCOMPARE(list.staff.size(), 2);
        QCOMPARE(list.staff[0].id(), std::optional<qint64>(5));
        QCOMPARE(list.staff[0].name(), std::optional<QString>(QStringLiteral("Sara")));
        QCOMPARE(list.staff[0].status(), std::optional<QString>(QStringLiteral("active")));
        QCOMPARE(list.staff[1].id(), std::optional<qint64>(6));
        QCOMPARE(list.staff[1].name(), std::nullopt);
        // The kept JSON has the null entry too, so its list is longer than the typed one.
        QCOMPARE(list.toJson(), object(rich));

        const auto empty = answered<AccStaffListResult>(
            "GET", "/api/v1/accounting/staff", AccJson::object(),
            [](CustomersApi &a) {
                return a.listStaff({.year = 2025, .month = 3, .status = QStringLiteral("all")});
            });
        QVERIFY(empty.staff.isEmpty());
        // For an empty answer toJson() is empty as well: the record does not add a "staff" key of
        // its own.
        QVERIFY(empty.toJson().empty());

        // For one person "staff" is an object and not a list as above. AccJson::array() states the
        // empty list of transactions explicitly.
        const AccJson month = {{"staff", {{"id", 5}, {"is_employed", true}}}, {"transactions", AccJson::array()}};
        const auto detail = answered<AccStaffDetailResult>(
            "GET", "/api/v1/accounting/staff/5", month, [](CustomersApi &a) { return a.getStaff(5, {.year = 2025, .month = 3}); });
        QCOMPARE(detail.toJson(), object(month));
    }

    void readsTypesAndCategories()
    {
        // The category id is the text "2" and the flag the word "no", to be read as 2 and
        // inactive. A nested "category" object is present next to the id, and the last entry is
        // skipped.
        const AccJson types = AccJson::parse(R"({"expense_types": [
            {"id": 9, "code": "E1", "name": "Rent", "name_ar": "إيجار", "name_ku": "کرێ", "category_id": "2",
             "is_active": "no", "category": {"id": 2, "name": "Fixed"}},
            {"id": 10}, "junk"]})");
        const auto expenseTypes = answered<AccExpenseTypesListResult>(
            "GET", "/api/v1/accounting/expense-types", types, [](CustomersApi &a) { return a.listExpenseTypes(false); });
        QCOMPARE(expenseTypes.expenseTypes.size(), 2);
        const AccExpenseType &rent = expenseTypes.expenseTypes[0];
        QCOMPARE(rent.id(), std::optional<qint64>(9));
        QCOMPARE(rent.categoryId(), std::optional<qint64>(2));
        QCOMPARE(rent.name(), std::optional<QString>(QStringLiteral("Rent")));
        QCOMPARE(rent.nameAr(), std::optional<QString>(QStringLiteral("إيجار")));
        QCOMPARE(rent.nameKu(), std::optional<QString>(QStringLiteral("کرێ")));
        QVERIFY(!rent.isActive());
        const AccExpenseType &bare = expenseTypes.expenseTypes[1];
        // With just an id given, the optional fields are empty and the type counts as active.
        QCOMPARE(bare.categoryId(), std::nullopt);
        QCOMPARE(bare.nameAr(), std::nullopt);
        QVERIFY(bare.isActive());

        // The rows of each family are read from a key of its own, "receipt_types" here. The flag
        // is the number 0, which means inactive for this family, in contrast to the debt accounts.
        const auto receiptTypes = answered<AccReceiptTypesListResult>(
            "GET", "/api/v1/accounting/receipt-types",
            AccJson::parse(R"({"receipt_types": [{"id": 3, "category_id": 1, "is_active": 0, "name": "Catering"}]})"),
            [](CustomersApi &a) { return a.listReceiptTypes(true); });
        QCOMPARE(receiptTypes.receiptTypes.size(), 1);
        QCOMPARE(receiptTypes.receiptTypes[0].id(), std::optional<qint64>(3));
        QCOMPARE(receiptTypes.receiptTypes[0].categoryId(), std::optional<qint64>(1));
        QCOMPARE(receiptTypes.receiptTypes[0].name(), std::optional<QString>(QStringLiteral("Catering")));
        QVERIFY(!receiptTypes.receiptTypes[0].isActive());

        const auto expenseCategories = answered<AccExpenseCategoriesListResult>(
            "GET", "/api/v1/accounting/expense-categories",
            AccJson::parse(R"({"expense_categories": [{"id": 2, "name_ar": "ثابتة", "sort_order": 1}]})"),
            [](CustomersApi &a) { return a.listExpenseCategories(); });
        QCOMPARE(expenseCategories.expenseCategories.size(), 1);
        QCOMPARE(expenseCategories.expenseCategories[0].nameAr(), std::optional<QString>(QStringLiteral("ثابتة")));
        // The row has no "is_active", so the category takes the active default.
        QVERIFY(expenseCategories.expenseCategories[0].isActive());

        // The two rows set an explicit false beside a missing flag.
        const auto receiptCategories = answered<AccReceiptCategoriesListResult>(
            "GET", "/api/v1/accounting/receipt-categories",
            AccJson::parse(R"({"receipt_categories": [{"id": 1, "is_active": false}, {"id": 2}]})"),
            [](CustomersApi &a) { return a.listReceiptCategories(); });
        QCOMPARE(receiptCategories.receiptCategories.size(), 2);
        QVERIFY(!receiptCategories.receiptCategories[0].isActive());
        QVERIFY(receiptCategories.receiptCategories[1].isActive());

        // Empty answers: no rows anywhere.
        const AccJson none = AccJson::object();
        // An object without the expected key reads like an empty list. The same empty answer is
        // given to all four families, because each looks for a different key.
        QVERIFY(answered<AccExpenseTypesListResult>("GET", "/api/v1/accounting/expense-types", none,
                                                    [](CustomersApi &a) { return a.listExpenseTypes(true); })
                    .expenseTypes.isEmpty());
        QVERIFY(answered<AccReceiptTypesListResult>("GET", "/api/v1/accounting/receipt-types", none,
                                                    [](CustomersApi &a) { return a.listReceiptTypes(true); })
                    .receiptTypes.isEmpty());
        QVERIFY(answered<AccExpenseCategoriesListResult>("GET", "/api/v1/accounting/expense-categories", none,
                                                         [](CustomersApi &a) { return a.listExpenseCategories(); })
                    .expenseCategories.isEmpty());
        QVERIFY(answered<AccReceiptCategoriesListResult>("GET", "/api/v1/accounting/receipt-categories", none,
                                                         [](CustomersApi &a) { return a.listReceiptCategories(); })
                    .receiptCategories.isEmpty());
    }

    // A saved category may come under either of two keys. The rows fix that "expense_category" is
    // preferred and when "category" takes its place.
    void readsSavedExpenseCategory_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<std::optional<qint64>>("id");
        QTest::newRow("under expense_category") << QByteArray(R"({"expense_category": {"id": 4}, "category": {"id": 5}})")
                                                << std::optional<qint64>(4);
        QTest::newRow("falls back to category") << QByteArray(R"({"message": "Saved", "category": {"id": 5}})")
                                                << std::optional<qint64>(5);
        // The fallback depends on the shape and not just on the presence of the key: the number 4
        // is no object, so the category with id 5 is taken.
        QTest::newRow("expense_category not an object") << QByteArray(R"({"expense_category": 4, "category": {"id": 5}})")
                                                        << std::optional<qint64>(5);
        QTest::newRow("neither") << QByteArray(R"({"message": "Saved"})") << std::optional<qint64>();
    }
    // The request names category 4 in each row, but the id must come from the answer: two of the
    // rows expect 5, and the last expects none.
    void readsSavedExpenseCategory()
    {
        QFETCH(QByteArray, answer);
        QFETCH(std::optional<qint64>, id);
        const AccJson json = accJsonParse(answer.toStdString());
        const auto saved = answered<AccExpenseCategoryResponse>(
            "PATCH", "/api/v1/accounting/expense-categories/4", json,
            [](CustomersApi &a) { return a.updateExpenseCategory(4, AccJsonObject()); });
        QCOMPARE(saved.category.id(), id);
        // Whichever key was chosen, the kept JSON is the complete answer with both keys and the
        // message.
        QCOMPARE(saved.toJson(), object(json));
    }

    // Saved types are read from one key named after the family, and the complete answer is kept
    // beside the typed record.
    void readsSavedTypes()
    {
        const AccJson rich = {{"expense_type", {{"id", 9}, {"category_id", 2}}}};
        const auto expense = answered<AccExpenseTypeResponse>(
            "POST", "/api/v1/accounting/expense-types", rich,
            [](CustomersApi &a) { return a.createExpenseType(AccJsonObject()); });
        QCOMPARE(expense.expenseType.id(), std::optional<qint64>(9));
        QCOMPARE(expense.expenseType.categoryId(), std::optional<qint64>(2));
        QCOMPARE(expense.toJson(), object(rich));
        // The type is offered under "type", which is not a key this record looks at. Unlike the
        // saved expense category it ends up empty, although the answer does contain an object with
        // an id.
        const auto bare = answered<AccExpenseTypeResponse>(
            "POST", "/api/v1/accounting/expense-types", AccJson{{"type", {{"id", 9}}}},
            [](CustomersApi &a) { return a.createExpenseType(AccJsonObject()); });
        QVERIFY(bare.expenseType.json().empty());

        const AccJson receipt = {{"receipt_type", {{"id", 8}}}};
        QCOMPARE(answered<AccReceiptTypeResponse>("POST", "/api/v1/accounting/receipt-types", receipt,
                                                  [](CustomersApi &a) { return a.createReceiptType(AccJsonObject()); })
                     .toJson(),
                 object(receipt));
        // The receipt category is given under "category" here; just the kept JSON is compared, so
        // this says nothing about which key the typed record reads.
        const AccJson category = {{"category", {{"id", 6}}}};
        QCOMPARE(answered<AccReceiptCategoryResponse>(
                     "POST", "/api/v1/accounting/receipt-categories", category,
                     [](CustomersApi &a) { return a.createReceiptCategory(AccJsonObject()); })
                     .toJson(),
                 object(category));
    }
};

// Supplies main with a QCoreApplication, so the asynchronous calls have an event loop without a
// display. The .moc include must stay last, after the class it describes.
QTEST_GUILESS_MAIN(TstCustomersApi)
#include "tst_acc_customers_api.moc"
