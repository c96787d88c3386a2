/*
 * Checks the plain functions behind the suppliers page by feeding them suppliers built from JSON
 * and comparing what they give back. The search and the duplicate code test share the list from
 * demoSuppliers(), whose rows differ in the types and the presence of their values; the remaining
 * tests build their own input. Most cases are table rows, so a new case usually needs only a new
 * row. Expected texts are English, which initTestCase() sets once for the whole run.
 */
#include "screens/modules/suppliers/acc_supplier_rules.h"

#include "core/acc_api_exception.h"
#include "core/acc_async.h"
#include "core/acc_transport_exception.h"
#include "l10n/acc_locale_controller.h"
#include "utils/acc_number_format.h"

#include <QtTest>

// The rules of the suppliers page without its widgets: the search, the
// duplicate code test, the body of a save, the text of a failed save and the
// balance cell.
class TestAccSupplierRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void search_data();
    void search();
    void codeDuplicate_data();
    void codeDuplicate();
    void payload_data();
    void payload();
    void saveFailureText_data();
    void saveFailureText();
    void balance_data();
    void balance();
    void flagsCountOnlyTrue();
};

namespace {

// Al Noor has id 1, Tigris Meat 2, "Erbil Fresh" 3 (its id as text), the
// numeric code 1001 belongs to 4, and the row without an id to nobody.
QList<AccSupplier> demoSuppliers()
{
    // The rows differ in shape: a code with a trailing blank, a null code, a code and a phone as
    // numbers, an id as text, missing keys and an address with outer blanks. The expected results
    // of search and codeDuplicate depend on these details, so a changed row can break either.
    const AccJson rows = AccJson::parse(R"([
        {"id": 1, "code": "AB1 ", "name": "Al Noor", "phone": "07701234567", "address": "Baghdad, Karrada"},
        {"id": 2, "code": "S-002", "name": "مخازن دجلة للحوم", "phone": "07809876543", "address": "الموصل"},
        {"id": "3", "code": null, "name": "erbil fresh", "address": "  100m Street "},
        {"id": 4, "code": 1001, "name": "Kirkuk Dairy", "phone": 7501112233},
        {"name": "Without id", "code": "X-9"}
    ])");
    QList<AccSupplier> suppliers;
    for (const AccJson &row : rows)
        suppliers.append(AccSupplier(row));
    return suppliers;
}

// The names of the rows, joined by "|".
QString names(const QList<AccSupplier> &rows)
{
    QStringList list;
    // A row without a name still adds an empty part, so it shows up in the joined text instead of
    // vanishing.
    for (const AccSupplier &row : rows)
        list << row.name().value_or(QString());
    return list.join(QLatin1Char('|'));
}

} // namespace

void TestAccSupplierRules::initTestCase()
{
    AccLocaleController::instance()->setLocale(AccLocale::en);
}

void TestAccSupplierRules::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    const QString all = QStringLiteral("Al Noor|مخازن دجلة للحوم|erbil fresh|Kirkuk Dairy|Without id");
    QTest::newRow("empty: all, in the service's order") << "" << all;
    QTest::newRow("blanks only") << "   " << all;
    // The search text is trimmed and compared without regard to case: " NOOR " finds "Al Noor".
    QTest::newRow("blanks around, other case") << " NOOR " << "Al Noor";
    QTest::newRow("upper case finds lower case") << "ERBIL" << "erbil fresh";
    // Two rows match for different reasons: "100" is in the address "100m Street" and at the start
    // of the numeric code 1001.
    QTest::newRow("numeric code written out") << "100" << "erbil fresh|Kirkuk Dairy";
    QTest::newRow("code with its trailing blank") << "ab1" << "Al Noor";
    QTest::newRow("phone only") << "0780" << "مخازن دجلة للحوم";
    // The phone 7501112233 is a JSON number and is searched by its digits, of which 750111 are the
    // first six.
    QTest::newRow("numeric phone") << "750111" << "Kirkuk Dairy";
    QTest::newRow("address only") << "karrada" << "Al Noor";
    QTest::newRow("Arabic address") << "الموصل" << "مخازن دجلة للحوم";
    QTest::newRow("values are not trimmed") << "m street" << "erbil fresh";
    // A null code must not be searched as the word "null", which would bring up "erbil fresh".
    QTest::newRow("a null code is empty") << "null" << "";
    QTest::newRow("nothing matches") << "zzz" << "";
}

// Keeps the matches in list order, so a row's expected text fixes both which suppliers are found
// and their order.
void TestAccSupplierRules::search()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QList<AccSupplier> found;
    for (const AccSupplier &supplier : demoSuppliers()) {
        if (accSupplierMatches(supplier, text))
            found.append(supplier);
    }
    QCOMPARE(names(found), shown);
}

void TestAccSupplierRules::codeDuplicate_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<qint64>("excludeId"); // 0: none
    QTest::addColumn<bool>("duplicate");

    // The stored code is "AB1 ", so blanks and case are set aside on the stored side as well as on
    // the typed one.
    QTest::newRow("other case against a trailing blank") << "ab1" << qint64(0) << true;
    QTest::newRow("blanks around") << "  AB1  " << qint64(0) << true;
    // The excluded id is that of the supplier being edited. With 1 excluded, Al Noor's own code is
    // free; with 2 excluded, as in the next row, Al Noor still holds it.
    QTest::newRow("the supplier's own code") << "AB1" << qint64(1) << false;
    QTest::newRow("another supplier excluded") << "ab1" << qint64(2) << true;
    // An empty code is never taken, even though "erbil fresh" has no code either; several
    // suppliers may go without one.
    QTest::newRow("empty") << "" << qint64(0) << false;
    QTest::newRow("blanks only") << "   " << qint64(0) << false;
    QTest::newRow("numeric code") << "1001" << qint64(0) << true;
    QTest::newRow("another supplier's") << "s-002" << qint64(0) << true;
    // The row that holds "X-9" has no id, so excluding 4 does not remove it and the code counts as
    // taken.
    QTest::newRow("row without id") << "x-9" << qint64(4) << true;
    // Codes are compared whole: "AB12" begins with "AB1" but is a different code.
    QTest::newRow("a new code") << "AB12" << qint64(0) << false;
}

void TestAccSupplierRules::codeDuplicate()
{
    QFETCH(QString, code);
    QFETCH(qint64, excludeId);
    QFETCH(bool, duplicate);
    // No demo supplier has the id 0, so the table can use it to stand for "nobody excluded".
    const std::optional<qint64> exclude = excludeId ? std::optional<qint64>(excludeId) : std::nullopt;
    QCOMPARE(accSupplierCodeTaken(demoSuppliers(), code, exclude), duplicate);
}

void TestAccSupplierRules::payload_data()
{
    QTest::addColumn<AccSupplierFields>("fields");
    QTest::addColumn<bool>("isNew");
    QTest::addColumn<QString>("body");

    const AccSupplierFields full{QStringLiteral("Al Noor"), QStringLiteral("AB1"), QStringLiteral("0770"),
                                 QStringLiteral("Karrada"), true};
    // Only a new supplier gets a currency code; the edit below sends the same fields without it.
    QTest::newRow("new, every field")
        << full << true
        << R"({"name":"Al Noor","code":"AB1","phone":"0770","address":"Karrada","pay_on_purchase":true,"currency_code":"IQD"})";
    QTest::newRow("edit, every field")
        << full << false
        << R"({"name":"Al Noor","code":"AB1","phone":"0770","address":"Karrada","pay_on_purchase":true})";
    // Fields that were not filled in are left out of the body, while the flag is sent even when it
    // is false.
    QTest::newRow("new, name only") << AccSupplierFields{QStringLiteral("مخازن دجلة")} << true
                                    << R"({"name":"مخازن دجلة","pay_on_purchase":false,"currency_code":"IQD"})";
    // A cleared phone is dropped from the body too, and not sent as an empty text.
    QTest::newRow("edit, phone cleared")
        << AccSupplierFields{QStringLiteral("Al Noor"), QStringLiteral("AB1"), QString(), QStringLiteral("Karrada")}
        << false << R"({"name":"Al Noor","code":"AB1","address":"Karrada","pay_on_purchase":false})";
}

void TestAccSupplierRules::payload()
{
    QFETCH(AccSupplierFields, fields);
    QFETCH(bool, isNew);
    QFETCH(QString, body);
    // Compares the dumped text, so the order of the keys counts as well as their values.
    QCOMPARE(QString::fromStdString(AccJson(accSupplierPayload(fields, isNew)).dump()), body);
}

void TestAccSupplierRules::saveFailureText_data()
{
    QTest::addColumn<QString>("message"); // the service's; empty: a lost connection
    QTest::addColumn<QString>("shown");

    // A refusal that mentions the code, in either case or in Arabic, is replaced by the page's own
    // sentence; other refusals keep the service's words, trimmed.
    QTest::newRow("mentions the code") << "The code has already been taken." << "Another supplier already uses this code";
    QTest::newRow("Code in capitals") << "Code must be unique" << "Another supplier already uses this code";
    QTest::newRow("Arabic supplier code") << "رمز المورد مستخدم مسبقاً" << "Another supplier already uses this code";
    QTest::newRow("another refusal, trimmed") << "  The name field is required.  " << "The name field is required.";
    // The expected text is computed from the same kind of exception that the test builds, so the
    // row checks that a lost connection gets the general error text.
    QTest::newRow("lost connection") << "" << accErrorText(std::make_exception_ptr(
                                                  AccNetworkException(QNetworkReply::ConnectionRefusedError,
                                                                      QStringLiteral("refused"))));
}

void TestAccSupplierRules::saveFailureText()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    std::exception_ptr failure;
    if (message.isEmpty()) {
        failure = std::make_exception_ptr(
            AccNetworkException(QNetworkReply::ConnectionRefusedError, QStringLiteral("refused")));
    } else {
        // Builds the refusal as the service would answer it: status 422 with the text under
        // "message".
        AccJsonObject body;
        body.emplace("message", message.toStdString());
        failure = std::make_exception_ptr(AccApiException(422, body));
    }
    // One expected text is computed and not written out; without this check two empty texts would
    // pass as equal.
    QVERIFY(!shown.isEmpty());
    QCOMPARE(accSupplierSaveFailureText(failure), shown);
}

void TestAccSupplierRules::balance_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRgb>("color");

    // The expected texts use the program's own minus sign, so a plain hyphen in the result would
    // fail.
    const QString minus(accMinusSign);
    QTest::newRow("negative, no symbol") << R"({"balance": -250000})" << minus + "250,000 د.ع" << QRgb(0xFF10B981);
    // Amounts are rounded to whole units: 1250000.4 becomes 1,250,000, and -1500.6 given as text
    // becomes 1,501 with a minus.
    QTest::newRow("positive, its symbol") << R"({"balance": 1250000.4, "currency_symbol": "$"})" << "1,250,000 $"
                                          << QRgb(0xFFDC2626);
    QTest::newRow("zero") << R"({"balance": 0, "currency_symbol": "د.ع"})" << "0 د.ع" << QRgb(0xFF1C1C1E);
    QTest::newRow("as text") << R"({"balance": "-1500.6"})" << minus + "1,501 د.ع" << QRgb(0xFF10B981);
    // An empty symbol is kept as empty and leaves the bare amount; only a missing one is filled in
    // with the dinar sign.
    QTest::newRow("empty symbol") << R"({"balance": 75000, "currency_symbol": ""})" << "75,000" << QRgb(0xFFDC2626);
    // Missing, null and unreadable balances all give a dash in the colour of zero, so an unknown
    // balance is not shown as 0.
    QTest::newRow("missing") << R"({"currency_symbol": "د.ع"})" << "\u2014" << QRgb(0xFF1C1C1E);
    QTest::newRow("null") << R"({"balance": null})" << "\u2014" << QRgb(0xFF1C1C1E);
    QTest::newRow("unreadable") << R"({"balance": "n/a"})" << "\u2014" << QRgb(0xFF1C1C1E);
}

void TestAccSupplierRules::balance()
{
    QFETCH(QString, row);
    QFETCH(QString, text);
    QFETCH(QRgb, color);
    // The row stays JSON text until here, so that a missing key, a null and a number written as
    // text reach the function as different inputs.
    const AccSupplierBalance balance = accSupplierBalance(AccSupplier(AccJson::parse(row.toStdString())));
    // Amounts read left to right in every language; a dash stands alone.
    QCOMPARE(balance.text, text == u"\u2014" ? text : accLtrIsolated(text));
    QCOMPARE(balance.color, color);
}

// Only a JSON true sets a flag: the number 1, the text "true" and a missing key all count as
// false.
void TestAccSupplierRules::flagsCountOnlyTrue()
{
    const AccJson rows = AccJson::parse(R"([{"can_delete": true}, {"can_delete": 1}, {"can_delete": "true"},
                                            {"can_delete": false}, {}])");
    QList<bool> flags;
    for (const AccJson &row : rows)
        flags << accSupplierFlag(AccSupplier(row), "can_delete");
    // The outer parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    QCOMPARE(flags, (QList<bool>{true, false, false, false, false}));

    AccJsonObject blocked;
    blocked.emplace("delete_block_reason", "  للمورد فواتير مسجلة ");
    QCOMPARE(accSupplierDeleteBlockText(AccSupplier(blocked)), QStringLiteral("للمورد فواتير مسجلة"));
    // A reason of blanks alone counts as none, so the general sentence takes its place.
    blocked["delete_block_reason"] = "   ";
    QCOMPARE(accSupplierDeleteBlockText(AccSupplier(blocked)), QStringLiteral("Cannot delete supplier"));
}

// Runs on a QCoreApplication, without a display, so tests that create widgets cannot be added
// here.
QTEST_GUILESS_MAIN(TestAccSupplierRules)
#include "tst_acc_supplier_rules.moc"
