/*
 * Checks that each report call sends the expected GET request and that its answer reaches the
 * caller whole. The request tests run stored calls from a table, first on ReportsApi and then
 * through the AccApi facade, and compare them with the path and query written in the row. The last
 * test scripts one answer for several reports and compares the results with it. The rows
 * concentrate on which filters are dropped, which are sent even when empty or unset, and where
 * each stands in the query. All tests share one bench created at the start.
 */
#include "services/api/acc_reports_api.h"
#include "support/acc_request_table.h"
#include "support/acc_service_bench.h"
#include "support/acc_test_runner.h"

#include <QtTest>

#include <memory>

using Call = AccCall<ReportsApi>;
// Needed for the table column that stores the calls; the facade's call type is a distinct type and
// gets its own declaration below.
Q_DECLARE_METATYPE(Call)
using AccFacadeCall = AccCall<AccApi>;
Q_DECLARE_METATYPE(AccFacadeCall)

namespace {

// Being at namespace scope, the dates can be used in the lambdas without a capture and are still
// alive when the test slot runs them.
const QString kFrom = QStringLiteral("2025-03-01");
const QString kTo = QStringLiteral("2025-03-31");

} // namespace

// Each _data slot feeds the slot of the same name without that ending, which Qt Test then runs
// once per row.
class TstReportsApi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the tests, so scripts set on the bench can outlast the row that set them.
    void initTestCase()
    {
        m_bench = std::make_unique<AccServiceBench>();
    }

    // Rows give the call, method, full path and body in that order. Reports are read only, so the
    // method is GET and the body empty throughout.
    void sendsExactRequest_data()
    {
        QTest::addColumn<Call>("call");
        accAddRequestColumns();
        const QByteArray get("GET");
        const QByteArray none;

        QTest::newRow("daily, no dates")
            << Call([](ReportsApi &api) { return accDropResult(api.reportDaily()); })
            << get << QByteArray("/api/v1/accounting/reports/daily") << none;
        // A single day is written as a period with equal ends; both keys are still sent.
        QTest::newRow("daily, one day")
            << Call([](ReportsApi &api) { return accDropResult(api.reportDaily({.from = kFrom, .to = kFrom})); })
            << get << QByteArray("/api/v1/accounting/reports/daily?from=2025-03-01&to=2025-03-01") << none;
        // An empty date is not the same as an unset one: set but empty gives "from=", unset gives
        // no key. The texts for station and payment status do not follow this rule.
        QTest::newRow("daily, an empty from is still sent")
            << Call([](ReportsApi &api) { return accDropResult(api.reportDaily({.from = QString(), .to = kTo})); })
            << get << QByteArray("/api/v1/accounting/reports/daily?from=&to=2025-03-31") << none;
        QTest::newRow("sales")
            << Call([](ReportsApi &api) { return accDropResult(api.reportSales({.from = kFrom, .to = kTo})); })
            << get << QByteArray("/api/v1/accounting/reports/sales?from=2025-03-01&to=2025-03-31") << none;
        // limit=500 is added by the call itself and comes first, even when the caller gives no
        // arguments.
        QTest::newRow("item sales, no arguments")
            << Call([](ReportsApi &api) { return accDropResult(api.reportItemSales()); })
            << get << QByteArray("/api/v1/accounting/reports/item-sales?limit=500") << none;
        // The station is trimmed before it is tested for being empty, so three spaces count as no
        // station and the key is left out.
        QTest::newRow("item sales, blank station")
            << Call([](ReportsApi &api) { return accDropResult(api.reportItemSales({.from = kFrom, .to = kTo, .station = QStringLiteral("   ")})); })
            << get << QByteArray("/api/v1/accounting/reports/item-sales?limit=500&from=2025-03-01&to=2025-03-31")
            << none;
        // " Bar 1&2 " loses its outer spaces and is then encoded as Bar+1%262, where %26 is the
        // ampersand and the last 2 belongs to the name.
        QTest::newRow("item sales, station trimmed and encoded last")
            << Call([](ReportsApi &api) {
                   return accDropResult(api.reportItemSales({.from = kFrom, .station = QStringLiteral(" Bar 1&2 ")}));
               })
            << get << QByteArray("/api/v1/accounting/reports/item-sales?limit=500&from=2025-03-01&station=Bar+1%262")
            << none;
        // Text outside ASCII is sent as percent-encoded UTF-8: the three letters take two bytes
        // each, which gives the six escapes in the path.
        QTest::newRow("item sales, Arabic station")
            << Call([](ReportsApi &api) { return accDropResult(api.reportItemSales({.station = QStringLiteral("بار")})); })
            << get << QByteArray("/api/v1/accounting/reports/item-sales?limit=500&station=%D8%A8%D8%A7%D8%B1") << none;
        QTest::newRow("purchases, every filter")
            << Call([](ReportsApi &api) {
                   return accDropResult(api.reportPurchases(
                       {.from = kFrom, .to = kTo, .paymentStatus = QStringLiteral("unpaid"), .supplierId = 4}));
               })
            << get
            << QByteArray("/api/v1/accounting/reports/purchases?from=2025-03-01&to=2025-03-31&payment_status=unpaid"
                          "&supplier_id=4")
            << none;
        // Here "all" and supplier 0 both mean no filter and are left out. Sending them on would
        // put payment_status=all and supplier_id=0 into the query.
        QTest::newRow("purchases, status all and supplier 0")
            << Call([](ReportsApi &api) { return accDropResult(api.reportPurchases({.paymentStatus = QStringLiteral("all"), .supplierId = 0})); })
            << get << QByteArray("/api/v1/accounting/reports/purchases") << none;
        // An empty payment status is dropped like "all", while the period stays.
        QTest::newRow("purchases, empty status")
            << Call([](ReportsApi &api) { return accDropResult(api.reportPurchases({.from = kFrom, .paymentStatus = QString()})); })
            << get << QByteArray("/api/v1/accounting/reports/purchases?from=2025-03-01") << none;
        // This report sends limit=0 ahead of the dates, not the 500 of the item sales.
        QTest::newRow("material quantities")
            << Call([](ReportsApi &api) { return accDropResult(api.reportMaterialQuantities({.from = kFrom, .to = kTo})); })
            << get << QByteArray("/api/v1/accounting/reports/material-quantities?limit=0&from=2025-03-01&to=2025-03-31")
            << none;
        QTest::newRow("material quantities, no dates")
            << Call([](ReportsApi &api) { return accDropResult(api.reportMaterialQuantities()); })
            << get << QByteArray("/api/v1/accounting/reports/material-quantities?limit=0") << none;
        QTest::newRow("cash")
            << Call([](ReportsApi &api) { return accDropResult(api.reportCash({.from = kFrom})); })
            << get << QByteArray("/api/v1/accounting/reports/cash?from=2025-03-01") << none;
        QTest::newRow("hospitality")
            << Call([](ReportsApi &api) { return accDropResult(api.reportHospitality({.from = kFrom, .to = kTo})); })
            << get << QByteArray("/api/v1/accounting/reports/hospitality?from=2025-03-01&to=2025-03-31") << none;
        // The flag is sent as 0 when false instead of being left out, so this query is never
        // empty.
        QTest::newRow("debt, nothing but the flag")
            << Call([](ReportsApi &api) { return accDropResult(api.reportDebt({.includePayments = false})); })
            << get << QByteArray("/api/v1/accounting/reports/debt?include_payments=0") << none;
        // The account is named first by the caller but sent last; the flag leads the query and
        // true is written as 1.
        QTest::newRow("debt, key order")
            << Call([](ReportsApi &api) { return accDropResult(api.reportDebt({.debtAccountId = 17, .from = kFrom, .to = kTo, .includePayments = true})); })
            << get
            << QByteArray("/api/v1/accounting/reports/debt?include_payments=1&from=2025-03-01&to=2025-03-31"
                          "&debt_account_id=17")
            << none;
        QTest::newRow("waste")
            << Call([](ReportsApi &api) { return accDropResult(api.reportWaste({.to = kTo})); })
            << get << QByteArray("/api/v1/accounting/reports/waste?to=2025-03-31") << none;
        // The type id follows the period in the query, although the options name it first.
        QTest::newRow("expenses by type")
            << Call([](ReportsApi &api) { return accDropResult(api.reportExpensesByType({.expenseTypeId = 5, .from = kFrom, .to = kTo})); })
            << get
            << QByteArray("/api/v1/accounting/reports/expenses-by-type?from=2025-03-01&to=2025-03-31&expense_type_id=5")
            << none;
        QTest::newRow("expenses by type, no type")
            << Call([](ReportsApi &api) { return accDropResult(api.reportExpensesByType({.from = kFrom, .to = kTo})); })
            << get << QByteArray("/api/v1/accounting/reports/expenses-by-type?from=2025-03-01&to=2025-03-31") << none;
        QTest::newRow("receipts by type")
            << Call([](ReportsApi &api) { return accDropResult(api.reportReceiptsByType({.receiptTypeId = 6, .to = kTo})); })
            << get << QByteArray("/api/v1/accounting/reports/receipts-by-type?to=2025-03-31&receipt_type_id=6") << none;
        QTest::newRow("currency exchange")
            << Call([](ReportsApi &api) { return accDropResult(api.reportCurrencyExchange({.from = kFrom, .to = kTo})); })
            << get << QByteArray("/api/v1/accounting/reports/currency-exchange?from=2025-03-01&to=2025-03-31") << none;
    }

    // Fetches only the call; the expected request stays in the row's remaining columns.
    void sendsExactRequest()
    {
        QFETCH(Call, call);
        accCheckRequest(m_bench->standin(), m_bench->api().reports(), call);
    }

    // Confirms that the facade passes the report filters on without changing their meaning, using
    // a selection of the reports.
    void facadeSendsExactRequest_data()
    {
        QTest::addColumn<AccFacadeCall>("call");
        accAddRequestColumns();
        const QByteArray get("GET");
        const QByteArray none;

        QTest::newRow("daily of today")
            << AccFacadeCall([](AccApi &api) { return accDropResult(api.reportDaily({.from = kFrom, .to = kFrom})); })
            << get << QByteArray("/api/v1/accounting/reports/daily?from=2025-03-01&to=2025-03-01") << none;
        QTest::newRow("item sales")
            << AccFacadeCall([](AccApi &api) { return accDropResult(api.reportItemSales({.from = kFrom, .to = kTo, .station = QStringLiteral("Bar 1")})); })
            << get << QByteArray("/api/v1/accounting/reports/item-sales?limit=500&from=2025-03-01&to=2025-03-31&station=Bar+1")
            << none;
        // The payment status "all" disappears on this route as well, while a supplier id other
        // than 0 is kept.
        QTest::newRow("purchases, all")
            << AccFacadeCall([](AccApi &api) { return accDropResult(api.reportPurchases(
                       {.from = kFrom, .to = kTo, .paymentStatus = QStringLiteral("all"), .supplierId = 3})); })
            << get << QByteArray("/api/v1/accounting/reports/purchases?from=2025-03-01&to=2025-03-31&supplier_id=3") << none;
        QTest::newRow("debt")
            << AccFacadeCall([](AccApi &api) { return accDropResult(api.reportDebt({.debtAccountId = 2, .to = kTo, .includePayments = true})); })
            << get << QByteArray("/api/v1/accounting/reports/debt?include_payments=1&to=2025-03-31&debt_account_id=2")
            << none;
        QTest::newRow("receipts by type")
            << AccFacadeCall([](AccApi &api) { return accDropResult(api.reportReceiptsByType({.receiptTypeId = 8, .from = kFrom, .to = kTo})); })
            << get
            << QByteArray("/api/v1/accounting/reports/receipts-by-type?from=2025-03-01&to=2025-03-31&receipt_type_id=8")
            << none;
        // Empty options must produce a bare path without a question mark.
        QTest::newRow("currency exchange")
            << AccFacadeCall([](AccApi &api) { return accDropResult(api.reportCurrencyExchange({})); })
            << get << QByteArray("/api/v1/accounting/reports/currency-exchange") << none;
    }

    // The same check as for the service, with the facade as the object the call runs on.
    void facadeSendsExactRequest()
    {
        QFETCH(AccFacadeCall, call);
        accCheckRequest(m_bench->standin(), m_bench->api(), call);
    }

    // A report is kept whole, in the service's key order.
    void keepsTheWholeAnswer_data()
    {
        QTest::addColumn<QByteArray>("answer");
        // Mixes nested objects, a list, a fraction written as .0 and a null. The key "a" comes
        // last, out of alphabetical order, so the row also covers the order of keys.
        QTest::newRow("rich") << QByteArray(R"({"period": {"from": "2025-03-01", "to": "2025-03-31"},
            "summary": {"total_sales": 1250000.0, "orders": 42}, "rows": [{"name": "Tea", "qty": 3}], "a": null})");
        QTest::newRow("empty") << QByteArray("{}");
        // An answer that is a list at the top level, for which the test expects a different shape
        // from the one sent.
        QTest::newRow("list answer") << QByteArray(R"([{"x": 1}])");
    }

    void keepsTheWholeAnswer()
    {
        QFETCH(QByteArray, answer);
        // An object is expected back unchanged, while [{"x": 1}] is expected as {"data": [{"x":
        // 1}]}.
        const AccJson sent = AccJson::parse(answer.toStdString());
        // The client hands a list answer on under "data".
        const AccJson expected = sent.is_object() ? sent : AccJson{{"data", sent}};
        // The bench outlives each row, so the scripts of the row before are removed first and this
        // row's answer is the only one in place.
        m_bench->standin().clearScripts();
        // These scripts name the paths without a query, yet they must also answer the debt call,
        // which sends include_payments=1, and the item sales call, which sends limit=500.
        m_bench->standin().scriptJson("GET", "/api/v1/accounting/reports/daily", sent);
        m_bench->standin().scriptJson("GET", "/api/v1/accounting/reports/debt", sent);
        m_bench->standin().scriptJson("GET", "/api/v1/accounting/reports/item-sales", sent);
        QCOMPARE(accDumped(accRunTask(m_bench->api().reports().reportDaily()).toJson()), accDumped(expected));
        QCOMPARE(accDumped(accRunTask(m_bench->api().reports().reportDebt({.includePayments = true})).toJson()), accDumped(expected));
        // The item sales result gives its content through json(), where the two reports above use
        // toJson(); the same whole answer is expected from each.
        QCOMPARE(accDumped(accRunTask(m_bench->api().reports().reportItemSales()).json()), accDumped(expected));
    }

private:
    // Created in initTestCase and used by the tests without a null check.
    std::unique_ptr<AccServiceBench> m_bench;
};

// No GUI is needed, so a core application is enough. The moc output has to be included below
// because the test class is defined in this source file.
QTEST_GUILESS_MAIN(TstReportsApi)
#include "tst_acc_reports_api.moc"
