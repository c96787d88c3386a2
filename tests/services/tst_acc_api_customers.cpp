#include "services/acc_api.h"
#include "support/acc_call_table.h"
#include "support/acc_service_bench.h"

#include <QtTest>

#include <functional>
#include <memory>

namespace {

using Call = AccCall<AccApi>;

// Each lambda in the table has a type of its own. This turns them into the single type Call, which
// one test data column can hold.
template<class Op>
Call call(Op op)
{
    return accCall<AccApi>(std::move(op));
}

// The length is given by hand and must follow the text: two letters, two escapes, a space and five
// letters make 10 bytes.
const QByteArray kZip("PK\x03\x04 sheet", 10);

} // namespace

// Needed for addColumn and QFETCH to carry a Call inside a QVariant. The macro specialises a Qt
// template, so it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Call)

// The facade's forwarders to the customers group: the arguments they fix and
// the part of the result they hand back.
class TstAccApiCustomers : public QObject
{
    Q_OBJECT

    std::unique_ptr<AccServiceBench> m_bench;
    // This pointer and the next borrow from m_bench and are valid only between init() and
    // cleanup().
    AccStandin *m_standin = nullptr;
    AccApi *m_api = nullptr;

private Q_SLOTS:
    // Qt Test calls this before every data row, not just once for each test method, so a row can
    // rely on a request count that starts at zero.
    void init()
    {
        m_bench = std::make_unique<AccServiceBench>();
        m_standin = &m_bench->standin();
        m_api = &m_bench->api();
    }

    // The borrowed pointers are cleared before the bench goes, so neither is left pointing at a
    // destroyed object.
    void cleanup()
    {
        m_api = nullptr;
        m_standin = nullptr;
        m_bench.reset();
    }

    // Qt Test fills this table before init() runs for the first row, when m_api is still null.
    // That is why the calls take the facade as a parameter instead of using the member.
    void forwardsToTheGroup_data()
    {
        QTest::addColumn<Call>("op");
        QTest::addColumn<QByteArray>("verb");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("body");
        // The rows capture this object by value with [=]. A reference would dangle, since the
        // calls run after this method has returned.
        const AccJsonObject body = {{"name", "X"}};
        // Leaving out the last argument means that an empty body is expected, as for the GET and
        // DELETE rows.
        const auto row = [](const char *name, Call op, const char *verb, const char *target,
                            const char *sent = "") {
            QTest::newRow(name) << op << QByteArray(verb) << QByteArray(target) << QByteArray(sent);
        };

        // Arguments fixed by the facade.
        row("debt accounts: active, no balances",
            call([](AccApi &a) { return a.listDebtAccounts(); }), "GET",
            "/api/v1/accounting/debt-accounts");
        row("debt accounts: active with balances",
            call([](AccApi &a) { return a.listDebtAccounts(true); }), "GET",
            "/api/v1/accounting/debt-accounts?with_balance=1");
        // The page variant asks for all accounts with active_only=0, whereas the two list rows
        // above send no active_only at all.
        row("debt accounts page: all with balances",
            call([](AccApi &a) { return a.listDebtAccountsMeta(); }), "GET",
            "/api/v1/accounting/debt-accounts?with_balance=1&active_only=0");
        // Here the flag is written out in both cases: 1 by default and 0 when false is passed.
        row("expense types: active by default",
            call([](AccApi &a) { return a.listExpenseTypes(); }), "GET",
            "/api/v1/accounting/expense-types?active_only=1");
        row("expense types: all", call([](AccApi &a) { return a.listExpenseTypes(false); }),
            "GET", "/api/v1/accounting/expense-types?active_only=0");
        row("receipt types: active by default",
            call([](AccApi &a) { return a.listReceiptTypes(); }), "GET",
            "/api/v1/accounting/receipt-types?active_only=1");
        row("receipt types: all", call([](AccApi &a) { return a.listReceiptTypes(false); }),
            "GET", "/api/v1/accounting/receipt-types?active_only=0");
        row("suppliers", call([](AccApi &a) { return a.listSuppliersWithBalance(); }), "GET",
            "/api/v1/accounting/suppliers?with_balance=1");
        row("expense categories",
            call([](AccApi &a) { return a.listExpenseCategories(); }), "GET",
            "/api/v1/accounting/expense-categories");
        row("receipt categories",
            call([](AccApi &a) { return a.listReceiptCategories(); }), "GET",
            "/api/v1/accounting/receipt-categories");

        // Forwarders that pass everything through.
        row("create supplier", call([=](AccApi &a) { return a.createSupplier(body); }), "POST",
            "/api/v1/accounting/suppliers", R"({"name":"X"})");
        // Suppliers and debt accounts are updated with PUT, while staff, types and categories use
        // PATCH. The verb is part of both the script and the comparison, so mixing them up fails
        // the row.
        row("update supplier", call([=](AccApi &a) { return a.updateSupplier(2, body); }), "PUT",
            "/api/v1/accounting/suppliers/2", R"({"name":"X"})");
        row("delete supplier", call([](AccApi &a) { return a.deleteSupplier(2); }), "DELETE",
            "/api/v1/accounting/suppliers/2");
        row("supplier statement", call([](AccApi &a) {
                // Only the field that is set reaches the query; the unset end date and currency
                // add no empty parameters.
                return a.getSupplierStatement(2, {.from = QStringLiteral("2025-01-01")});
            }), "GET", "/api/v1/accounting/suppliers/2/statement?from=2025-01-01");
        row("supplier statement export", call([](AccApi &a) {
                return a.exportSupplierStatement(2, {.currency = QStringLiteral("USD")});
            }), "GET", "/api/v1/accounting/suppliers/2/statement/export?currency=USD");
        row("create debt account", call([=](AccApi &a) { return a.createDebtAccount(body); }),
            "POST", "/api/v1/accounting/debt-accounts", R"({"name":"X"})");
        row("update debt account",
            call([=](AccApi &a) { return a.updateDebtAccount(3, body); }), "PUT",
            "/api/v1/accounting/debt-accounts/3", R"({"name":"X"})");
        row("delete debt account", call([](AccApi &a) { return a.deleteDebtAccount(3); }),
            "DELETE", "/api/v1/accounting/debt-accounts/3");
        row("debt statement", call([](AccApi &a) {
                return a.getDebtStatement(3, {.to = QStringLiteral("2025-01-31")});
            }), "GET", "/api/v1/accounting/debt-accounts/3/statement?to=2025-01-31");
        row("debt statement export", call([](AccApi &a) {
                // Designated initialisers must follow the order in which the fields are declared,
                // so currency comes first here. The query has its own order, with from ahead of
                // currency.
                return a.exportDebtStatement(3, {.currency = QStringLiteral("IQD"), .from = QStringLiteral("2025-01-01")});
            }), "GET", "/api/v1/accounting/debt-accounts/3/statement/export?from=2025-01-01&currency=IQD");
        // The status is given last but sent first. Targets are compared as bytes, so a different
        // parameter order fails the row even if it means the same.
        row("staff", call([](AccApi &a) { return a.listStaff({.year = 2025, .month = 3, .status = QStringLiteral("active")}); }),
            "GET", "/api/v1/accounting/staff?status=active&year=2025&month=3");
        row("create staff", call([=](AccApi &a) { return a.createStaff(body); }), "POST",
            "/api/v1/accounting/staff", R"({"name":"X"})");
        row("staff month", call([](AccApi &a) { return a.getStaff(5, {.year = 2024, .month = 12}); }), "GET",
            "/api/v1/accounting/staff/5?year=2024&month=12");
        row("update staff", call([=](AccApi &a) { return a.updateStaff(5, body); }), "PATCH",
            "/api/v1/accounting/staff/5", R"({"name":"X"})");
        row("staff transaction",
            call([=](AccApi &a) { return a.addStaffTransaction(5, body); }), "POST",
            "/api/v1/accounting/staff/5/transactions", R"({"name":"X"})");
        row("end of employment",
            call([=](AccApi &a) { return a.endStaffEmployment(5, body); }), "POST",
            "/api/v1/accounting/staff/5/end-employment", R"({"name":"X"})");
        // This call has no data to send, yet its body is the two characters "{}" and not empty.
        row("reactivate staff", call([](AccApi &a) { return a.reactivateStaff(5); }), "POST",
            "/api/v1/accounting/staff/5/reactivate", "{}");
        row("staff report", call([](AccApi &a) {
                return a.getStaffReport(5, {.from = QStringLiteral("2025-01-01"), .to = QStringLiteral("2025-03-31")});
            }), "GET", "/api/v1/accounting/staff/5/report?from=2025-01-01&to=2025-03-31");
        row("create expense type", call([=](AccApi &a) { return a.createExpenseType(body); }),
            "POST", "/api/v1/accounting/expense-types", R"({"name":"X"})");
        row("update expense type",
            call([=](AccApi &a) { return a.updateExpenseType(9, body); }), "PATCH",
            "/api/v1/accounting/expense-types/9", R"({"name":"X"})");
        row("delete expense type", call([](AccApi &a) { return a.deleteExpenseType(9); }), "DELETE",
            "/api/v1/accounting/expense-types/9");
        row("create expense category",
            call([=](AccApi &a) { return a.createExpenseCategory(body); }), "POST",
            "/api/v1/accounting/expense-categories", R"({"name":"X"})");
        row("update expense category",
            call([=](AccApi &a) { return a.updateExpenseCategory(4, body); }), "PATCH",
            "/api/v1/accounting/expense-categories/4", R"({"name":"X"})");
        row("delete expense category", call([](AccApi &a) { return a.deleteExpenseCategory(4); }), "DELETE",
            "/api/v1/accounting/expense-categories/4");
        // The receipt rows mirror the expense rows but use ids 8 and 6 instead of 9 and 4, so a
        // call forwarded to its twin shows up in the path and in the id.
        row("create receipt type", call([=](AccApi &a) { return a.createReceiptType(body); }),
            "POST", "/api/v1/accounting/receipt-types", R"({"name":"X"})");
        row("update receipt type",
            call([=](AccApi &a) { return a.updateReceiptType(8, body); }), "PATCH",
            "/api/v1/accounting/receipt-types/8", R"({"name":"X"})");
        row("delete receipt type", call([](AccApi &a) { return a.deleteReceiptType(8); }), "DELETE",
            "/api/v1/accounting/receipt-types/8");
        row("create receipt category",
            call([=](AccApi &a) { return a.createReceiptCategory(body); }), "POST",
            "/api/v1/accounting/receipt-categories", R"({"name":"X"})");
        row("update receipt category",
            call([=](AccApi &a) { return a.updateReceiptCategory(6, body); }), "PATCH",
            "/api/v1/accounting/receipt-categories/6", R"({"name":"X"})");
        row("delete receipt category", call([](AccApi &a) { return a.deleteReceiptCategory(6); }), "DELETE",
            "/api/v1/accounting/receipt-categories/6");
    }
    void forwardsToTheGroup()
    {
        QFETCH(Call, op);
        QFETCH(QByteArray, verb);
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, body);
        // Answers are scripted by path alone. For ".../suppliers/2/statement?from=2025-01-01" the
        // script uses the part before the question mark; without one, indexOf gives -1 and the
        // whole target is the path. The query is still checked below through the full target.
        const qsizetype question = target.indexOf('?');
        const QByteArray path = question < 0 ? target : target.left(question);
        // Exports are answered with raw bytes instead of JSON. The test looks at the path because
        // a target such as ".../export?currency=USD" does not end in "/export".
        if (path.endsWith("/export"))
            m_standin->script(verb, path, 200, kZip);
        else
            m_standin->scriptJson(verb, path, AccJson::object());
        accRunTask(op(*m_api));
        // One call must cause exactly one request; this also makes sure that last() has something
        // to return.
        QCOMPARE(m_standin->count(), 1);
        QCOMPARE(m_standin->last().verb, verb);
        QCOMPARE(m_standin->last().target, target);
        // A byte comparison keeps "{}" and an empty body apart.
        QCOMPARE(m_standin->last().body, body);
    }

    void listForwardersHandBackTheRowsInOrder()
    {
        // One scripted answer serves both debt account calls below. Its ids run 2, 1, so sorting
        // them would be noticed.
        m_standin->scriptJson("GET", "/api/v1/accounting/debt-accounts",
                              AccJson::parse(R"({"accounts": [{"id": 2}, {"id": 1}], "types": {"person": "P"}})"));
        const QList<AccDebtAccount> accounts = accRunTask(m_api->listDebtAccounts(true));
        QCOMPARE(accounts.size(), 2);
        // The getters return optionals, and QCOMPARE wants the same type on both sides, hence the
        // wrapped expected value.
        QCOMPARE(accounts[0].id(), std::optional<qint64>(2));
        QCOMPARE(accounts[1].id(), std::optional<qint64>(1));
        // The page variant also keeps the types map of the same answer, which the plain list
        // leaves out.
        const AccDebtAccountsListResult meta = accRunTask(m_api->listDebtAccountsMeta());
        QCOMPARE(meta.accounts.size(), 2);
        QCOMPARE(meta.types.value(QStringLiteral("person")), std::optional<QString>(QStringLiteral("P")));

        // Neither the ids 7, 3 nor the names B, A are in ascending order, so only the order of the
        // answer gives "B" first.
        m_standin->scriptJson("GET", "/api/v1/accounting/suppliers",
                              AccJson::parse(R"({"suppliers": [{"id": 7, "name": "B"}, {"id": 3, "name": "A"}]})"));
        const QList<AccSupplier> suppliers = accRunTask(m_api->listSuppliersWithBalance());
        QCOMPARE(suppliers.size(), 2);
        QCOMPARE(suppliers[0].name(), std::optional<QString>(QStringLiteral("B")));

        // Both lists are present in the answer. Reading the wrong key would still give one row,
        // but with id 2 instead of 1.
        m_standin->scriptJson("GET", "/api/v1/accounting/expense-types",
                              AccJson::parse(R"({"expense_types": [{"id": 1}], "receipt_types": [{"id": 2}]})"));
        const QList<AccExpenseType> expenseTypes = accRunTask(m_api->listExpenseTypes());
        QCOMPARE(expenseTypes.size(), 1);
        QCOMPARE(expenseTypes[0].id(), std::optional<qint64>(1));

        // The bare number 6 is not an object and is skipped, so three entries give two categories.
        m_standin->scriptJson("GET", "/api/v1/accounting/receipt-categories",
                              AccJson::parse(R"({"receipt_categories": [{"id": 4}, {"id": 5}, 6]})"));
        QCOMPARE(accRunTask(m_api->listReceiptCategories()).size(), 2);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The .moc include after it is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TstAccApiCustomers)
#include "tst_acc_api_customers.moc"
