#include "core/acc_api_exception.h"
#include "services/api/acc_excel_api.h"
#include "support/acc_service_bench.h"

#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

using Download = std::function<QCoro::Task<QByteArray>(ExcelApi &)>;
using Upload = std::function<QCoro::Task<AccJsonObject>(ExcelApi &, QString)>;

// The length is given because the bytes contain zeros: built from the bare literal, the array
// would end at the first zero, after five bytes. The 18 counts the 17 bytes written here plus the
// literal's terminating zero, so a change to the text needs a new length, and a larger number
// would read past the literal.
const QByteArray kWorkbook("PK\x03\x04\x14\x00\x06\x00 workbook", 18);
const QByteArray kWorkbookType("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");

} // namespace

// QtTest carries column values through Qt's meta-type system, which is how a callable can travel
// from addColumn to QFETCH. The macro specialises a Qt template, so it has to stand at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Download)
Q_DECLARE_METATYPE(Upload)

class TstExcelApi : public QObject
{
    Q_OBJECT

    std::unique_ptr<AccServiceBench> m_bench;
    // Borrowed from m_bench, as is m_api; both are valid only between init() and cleanup().
    AccStandin *m_standin = nullptr;
    ExcelApi *m_api = nullptr;

private Q_SLOTS:
    // QtTest runs this before each data row, not once per test function. The checks that count()
    // is 1 depend on that, since a shared bench would add up the requests of earlier rows.
    void init()
    {
        m_bench = std::make_unique<AccServiceBench>();
        m_standin = &m_bench->standin();
        m_api = &m_bench->api().excel();
    }

    void cleanup()
    {
        // The borrowed pointers are cleared before the bench that owns their targets goes away, so
        // they never dangle. QtTest calls this after a failed row too.
        m_api = nullptr;
        m_standin = nullptr;
        m_bench.reset();
    }

    void downloadsFromExactTargets_data()
    {
        QTest::addColumn<Download>("op");
        QTest::addColumn<QByteArray>("target");
        // Converts the C string to the QByteArray type that the column was declared with; QtTest
        // checks the streamed type against the column, so a plain const char * would not fit. The
        // parameter type also turns each lambda into a Download.
        const auto row = [](const char *name, Download op, const char *target) {
            QTest::newRow(name) << op << QByteArray(target);
        };

        // Reports: every key in its order, each only when it applies.
        row("daily report", [](ExcelApi &a) {
            return a.exportReport(QStringLiteral("daily"), {.from = QStringLiteral("2024-01-01"),
                                                            .to = QStringLiteral("2024-01-01"),
                                                            .locale = QStringLiteral("ar")});
        }, "/api/v1/accounting/reports/daily/export?from=2024-01-01&to=2024-01-01&locale=ar");
        // Fixes the full key order, since targets are compared as exact text. The station is
        // trimmed and its inner space becomes a plus, so "  Main hall " is sent as Main+hall, and
        // a true includePayments is sent as 1. Designated initialisers must follow the declaration
        // order of the fields.
        row("report with every filter", [](ExcelApi &a) {
            return a.exportReport(QStringLiteral("debt"), {.from = QStringLiteral("2024-01-01"),
                                                           .to = QStringLiteral("2024-01-31"),
                                                           .station = QStringLiteral("  Main hall "),
                                                           .includePayments = true,
                                                           .expenseTypeId = 3,
                                                           .receiptTypeId = 4,
                                                           .debtAccountId = 5,
                                                           .paymentStatus = QStringLiteral("unpaid"),
                                                           .supplierId = 6,
                                                           .locale = QStringLiteral("ckb")});
        }, "/api/v1/accounting/reports/debt/export?from=2024-01-01&to=2024-01-31&station=Main+hall&include_payments=1"
           "&expense_type_id=3&receipt_type_id=4&debt_account_id=5&payment_status=unpaid&supplier_id=6&locale=ckb");
        // Empty text, a station of blanks, a payment status of "all" and a supplier id of 0 are
        // dropped from the query. An explicit false is different: it is sent as
        // include_payments=0, whereas an unset flag sends no key.
        row("report filters that do not apply", [](ExcelApi &a) {
            return a.exportReport(QStringLiteral("purchases"), {.from = QString(),
                                                                .station = QStringLiteral("   "),
                                                                .includePayments = false,
                                                                .paymentStatus = QStringLiteral("all"),
                                                                .supplierId = 0,
                                                                .locale = QString()});
        }, "/api/v1/accounting/reports/purchases/export?include_payments=0");
        // Zero is treated by field: expenseTypeId 0 is sent, while supplierId 0 in the row above
        // is dropped. One shared "skip zero" rule for the ids would break this row.
        row("report id of zero is still an id", [](ExcelApi &a) {
            return a.exportReport(QStringLiteral("expenses-by-type"),
                                  {.expenseTypeId = 0, .paymentStatus = QString(), .locale = QStringLiteral("en")});
        }, "/api/v1/accounting/reports/expenses-by-type/export?expense_type_id=0&locale=en");
        // The slash, question mark and equals sign in the key are percent-encoded, so the key can
        // neither climb to another path nor start a query. With no filters set, the address also
        // ends without a question mark.
        row("report key stays one path segment", [](ExcelApi &a) {
            return a.exportReport(QStringLiteral("../users?x=1"), {});
        }, "/api/v1/accounting/reports/..%2Fusers%3Fx%3D1/export");

        // Lists without a query.
        row("purchases", [](ExcelApi &a) { return a.exportPurchases(); }, "/api/v1/accounting/purchases/export");
        row("suppliers", [](ExcelApi &a) { return a.exportSuppliers(); }, "/api/v1/accounting/suppliers/export");
        row("expenses", [](ExcelApi &a) { return a.exportExpenses(); }, "/api/v1/accounting/expenses/export");
        row("receipts", [](ExcelApi &a) { return a.exportReceipts(); }, "/api/v1/accounting/receipts/export");
        row("expense types", [](ExcelApi &a) { return a.exportExpenseTypes(); },
            "/api/v1/accounting/expense-types/export");
        row("expense categories", [](ExcelApi &a) { return a.exportExpenseCategories(); },
            "/api/v1/accounting/expense-categories/export");
        row("receipt types", [](ExcelApi &a) { return a.exportReceiptTypes(); },
            "/api/v1/accounting/receipt-types/export");
        row("receipt categories", [](ExcelApi &a) { return a.exportReceiptCategories(); },
            "/api/v1/accounting/receipt-categories/export");
        row("cash accounts", [](ExcelApi &a) { return a.exportCashAccounts(); },
            "/api/v1/accounting/cash/accounts/export");
        row("debt accounts", [](ExcelApi &a) { return a.exportDebtAccounts(); },
            "/api/v1/accounting/debt-accounts/export");
        row("units", [](ExcelApi &a) { return a.exportUnits(); }, "/api/v1/accounting/units/export");
        row("warehouses", [](ExcelApi &a) { return a.exportWarehouses(); }, "/api/v1/accounting/warehouses/export");
        row("transfers", [](ExcelApi &a) { return a.exportTransfers(); }, "/api/v1/accounting/transfers/export");
        row("stock counts", [](ExcelApi &a) { return a.exportStockCounts(); },
            "/api/v1/accounting/stock-counts/export");

        // Lists with filters.
        row("vouchers: type, from, to", [](ExcelApi &a) {
            return a.exportVouchers(
                {.from = QStringLiteral("2024-03-01"), .to = QStringLiteral("2024-03-31"), .type = QStringLiteral("expense")});
        }, "/api/v1/accounting/vouchers/export?type=expense&from=2024-03-01&to=2024-03-31");
        // An empty date counts as no filter, so the target has no query part at all.
        row("vouchers without filters", [](ExcelApi &a) {
            return a.exportVouchers({.to = QString()});
        }, "/api/v1/accounting/vouchers/export");
        row("movements search only", [](ExcelApi &a) {
            return a.exportMovements({.search = QStringLiteral("a b")});
        }, "/api/v1/accounting/movements/export?search=a+b");
        // Here warehouse_id comes before search, again unlike the field order. The search text is
        // sent as percent-encoded UTF-8: its two letters take two bytes each, giving %D8%B1 and
        // %D8%B2.
        row("movements every filter", [](ExcelApi &a) {
            return a.exportMovements({.from = QStringLiteral("2024-03-01"),
                               .to = QStringLiteral("2024-03-31"),
                               .type = QStringLiteral("in"),
                               .search = QStringLiteral("رز"),
                               .warehouseId = 2});
        }, "/api/v1/accounting/movements/export?type=in&from=2024-03-01&to=2024-03-31&warehouse_id=2"
           "&search=%D8%B1%D8%B2");
        row("recipes", [](ExcelApi &a) { return a.exportRecipes(QStringLiteral("fa")); },
            "/api/v1/accounting/recipes/export?locale=fa");
        row("recipes without language", [](ExcelApi &a) { return a.exportRecipes(QString()); },
            "/api/v1/accounting/recipes/export");
        // Called without an argument the export covers the whole list and sends no id; the next
        // row passes 7 and gets id=7.
        row("all waste issues", [](ExcelApi &a) { return a.exportWasteIssues(); },
            "/api/v1/accounting/waste-issues/export");
        row("one waste issue", [](ExcelApi &a) { return a.exportWasteIssues(7); },
            "/api/v1/accounting/waste-issues/export?id=7");
        row("pos sales", [](ExcelApi &a) {
            return a.exportPosSales(
                {.from = QStringLiteral("2024-03-01"), .to = QStringLiteral("2024-03-02"), .locale = QStringLiteral("tr")});
        }, "/api/v1/accounting/pos-sales/export?from=2024-03-01&to=2024-03-02&locale=tr");
        row("pos sales, open period", [](ExcelApi &a) {
            return a.exportPosSales({.to = QString(), .locale = QStringLiteral("ar")});
        }, "/api/v1/accounting/pos-sales/export?locale=ar");
        // The month is sent as a plain number without a leading zero, so March is month=3.
        row("staff of March 2024", [](ExcelApi &a) { return a.exportStaff({.year = 2024, .month = 3}); },
            "/api/v1/accounting/staff/export?year=2024&month=3");

        // Import templates.
        row("items template", [](ExcelApi &a) { return a.itemsImportTemplate(); },
            "/api/v1/accounting/items/import-template");
        row("units template", [](ExcelApi &a) { return a.unitsImportTemplate(); },
            "/api/v1/accounting/units/import-template");
        row("warehouses template", [](ExcelApi &a) { return a.warehousesImportTemplate(); },
            "/api/v1/accounting/warehouses/import-template");
        row("suppliers template", [](ExcelApi &a) { return a.suppliersImportTemplate(); },
            "/api/v1/accounting/suppliers/import-template");
        row("debt accounts template", [](ExcelApi &a) { return a.debtAccountsImportTemplate(); },
            "/api/v1/accounting/debt-accounts/import-template");
        row("expense types template", [](ExcelApi &a) { return a.expenseTypesImportTemplate(); },
            "/api/v1/accounting/expense-types/import-template");
        row("expense categories template", [](ExcelApi &a) { return a.expenseCategoriesImportTemplate(); },
            "/api/v1/accounting/expense-categories/import-template");
        row("receipt types template", [](ExcelApi &a) { return a.receiptTypesImportTemplate(); },
            "/api/v1/accounting/receipt-types/import-template");
        row("receipt categories template", [](ExcelApi &a) { return a.receiptCategoriesImportTemplate(); },
            "/api/v1/accounting/receipt-categories/import-template");
    }
    // Runs once per row of the _data function of the same name. The reply is scripted under the
    // same target that is later compared, and the returned bytes must equal kWorkbook in full,
    // embedded zeros included.
    void downloadsFromExactTargets()
    {
        QFETCH(Download, op);
        QFETCH(QByteArray, target);
        m_standin->script("GET", target, 200, kWorkbook, kWorkbookType);
        QCOMPARE(accRunTask(op(*m_api)), kWorkbook);
        // Exactly one request may go out, so a retry or an extra preliminary call would fail the
        // row. This check also comes before last() is read.
        QCOMPARE(m_standin->count(), 1);
        const AccRecordedRequest &sent = m_standin->last();
        QCOMPARE(sent.verb, QByteArray("GET"));
        QCOMPARE(sent.target, target);
        // The download has to ask for the spreadsheet type by name and still carry the bench's
        // bearer token.
        QCOMPARE(sent.header("Accept"), kWorkbookType);
        QCOMPARE(sent.header("Authorization"), QByteArray("Bearer ") + AccServiceBench::kToken);
    }

    void refusesWhatIsNotAWorkbook_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("expectedStatus");
        // Success from the server is not enough: a 200 whose body is JSON must surface as an
        // exception with status 500, so that an error text is never handed on as a file.
        QTest::newRow("JSON where a workbook was asked") << 200 << QByteArray(R"({"message":"No rows"})") << 500;
        // Three bytes that match the start of kWorkbook are still refused, which covers a body too
        // short for the full opening signature. The explicit length keeps the array at those three
        // bytes.
        QTest::newRow("too short") << 200 << QByteArray("PK\x03", 3) << 500;
        // A real error status passes through unchanged, so 403 stays 403 instead of becoming the
        // 500 used for unusable bodies.
        QTest::newRow("refused") << 403 << QByteArray(R"({"message":"Forbidden"})") << 403;
    }
    // One endpoint stands for the downloads here, because the rows vary the answer and not the
    // address.
    void refusesWhatIsNotAWorkbook()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, expectedStatus);
        m_standin->script("GET", "/api/v1/accounting/suppliers/export", status, body);
        try {
            accRunTask(m_api->exportSuppliers());
            // Reached only if no exception was thrown; without it, a call that wrongly succeeded
            // would let the test pass.
            QFAIL("an answer that is not a workbook was returned as one");
        } catch (const AccApiException &error) {
            QCOMPARE(error.statusCode(), expectedStatus);
        }
    }

    void uploadsOneFilePart_data()
    {
        QTest::addColumn<Upload>("op");
        QTest::addColumn<QByteArray>("path");
        // Same role as the helper for downloads, but the callable also takes the file path, which
        // is known only once the test has made its temporary directory.
        const auto row = [](const char *name, Upload op, const char *path) {
            QTest::newRow(name) << op << QByteArray(path);
        };
        row("items", [](ExcelApi &a, QString f) { return a.importItems(f); }, "/api/v1/accounting/items/import");
        row("units", [](ExcelApi &a, QString f) { return a.importUnits(f); }, "/api/v1/accounting/units/import");
        row("warehouses", [](ExcelApi &a, QString f) { return a.importWarehouses(f); },
            "/api/v1/accounting/warehouses/import");
        row("suppliers", [](ExcelApi &a, QString f) { return a.importSuppliers(f); },
            "/api/v1/accounting/suppliers/import");
        row("debt accounts", [](ExcelApi &a, QString f) { return a.importDebtAccounts(f); },
            "/api/v1/accounting/debt-accounts/import");
        row("expense types", [](ExcelApi &a, QString f) { return a.importExpenseTypes(f); },
            "/api/v1/accounting/expense-types/import");
        row("expense categories", [](ExcelApi &a, QString f) { return a.importExpenseCategories(f); },
            "/api/v1/accounting/expense-categories/import");
        row("receipt types", [](ExcelApi &a, QString f) { return a.importReceiptTypes(f); },
            "/api/v1/accounting/receipt-types/import");
        row("receipt categories", [](ExcelApi &a, QString f) { return a.importReceiptCategories(f); },
            "/api/v1/accounting/receipt-categories/import");
    }
    // Writes a real file, uploads it through the row's call, and then checks both directions: the
    // JSON that came back and the multipart request that went out.
    void uploadsOneFilePart()
    {
        QFETCH(Upload, op);
        QFETCH(QByteArray, path);
        // Must outlive the upload, because its destructor deletes the directory together with the
        // file in it.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The name mixes Arabic letters, a space and digits, so it shows whether the file name
        // survives the multipart header.
        const QString file = dir.filePath(QStringLiteral("قائمة 2024.xlsx"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(kWorkbook);
        // Closing flushes the buffered bytes to disk; otherwise the upload could read an empty or
        // partial file.
        out.close();
        // The answer reports both imported rows and a row error. It must come back whole as a
        // normal result, which leaves the caller to look at the errors list, as no exception is
        // raised for it.
        const AccJson answer = AccJson::parse(R"({"message": "Imported 3 rows", "errors": [{"row": 4, "error": "x"}]})");
        m_standin->scriptJson("POST", path, answer);

        const AccJsonObject result = accRunTask(op(*m_api, file));
        QCOMPARE(AccJson(result), answer);
        QCOMPARE(m_standin->count(), 1);
        const AccRecordedRequest &sent = m_standin->last();
        QCOMPARE(sent.verb, QByteArray("POST"));
        QCOMPARE(sent.target, path);
        // Only the file may be sent, with no further form fields. QCOMPARE leaves the function on
        // a mismatch, so parts[0] is not touched when the list is empty.
        QCOMPARE(sent.parts.size(), 1);
        QCOMPARE(sent.parts[0].name, QByteArray("file"));
        // The recorded name is raw bytes, so it is decoded as UTF-8 before comparison; a name sent
        // in another encoding or replaced by placeholders would differ. Only the base name is
        // expected, not the temporary path.
        QCOMPARE(QString::fromUtf8(sent.parts[0].fileName), QStringLiteral("قائمة 2024.xlsx"));
        QCOMPARE(sent.parts[0].data, kWorkbook);
    }

    // Covers the failing side of uploads: the file exists and can be read, so the 422 comes from
    // the scripted answer and not from a local file error.
    void importRefusalReachesTheCaller()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("units.xlsx"));
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(kWorkbook);
        out.close();
        m_standin->scriptJson("POST", "/api/v1/accounting/units/import",
                              AccJson{{"message", "The file must be a spreadsheet."}}, 422);
        try {
            accRunTask(m_api->importUnits(file));
            QFAIL("a refused import succeeded");
        } catch (const AccApiException &error) {
            QCOMPARE(error.statusCode(), 422);
            // The text under the "message" key must arrive word for word in the exception, so that
            // the caller can show the server's own reason beside the status.
            QCOMPARE(error.message(), QStringLiteral("The file must be a spreadsheet."));
        }
    }
};

// Runs the tests under QCoreApplication, which gives an event loop without needing a display. The
// moc include after it is required because a Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_GUILESS_MAIN(TstExcelApi)
#include "tst_acc_excel_api.moc"
