/*
 * Checks the logic behind the suppliers page on plain values, with no window and no service. Slots
 * ending in _data fill a table, and Qt Test runs the slot of the same name once for each of its
 * rows. The tests of the list build a fresh AccSuppliersList from demoSuppliers(), act on it
 * through search, tap and reload, and read back the shown rows and the mark. The others call the
 * free functions for the save body, the failure text, the balance cell and the delete flag
 * directly. Nothing is shared between tests but the locale, set once at the start.
 */
#include "screens/modules/suppliers/acc_suppliers_list.h"

#include "core/acc_api_exception.h"
#include "core/acc_async.h"
#include "core/acc_transport_exception.h"
#include "l10n/acc_locale_controller.h"
#include "utils/acc_number_format.h"

#include <QtTest>

// The rules of the suppliers page without its widgets: the search, the mark
// kept by id, the duplicate code test, the body of a save, the text of a
// failed save and the balance cell.
class TestAccSuppliersList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void search_data();
    void search();
    void markFollowsTheSupplier_data();
    void markFollowsTheSupplier();
    void tapMarksAndUnmarks();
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
    // The irregular values are deliberate test input: a code with a trailing blank, an id and a
    // balance-free row sent loosely typed, a null code, and a code and phone sent as numbers.
    // Tests address these rows by position, 0 to 4, so inserting or moving a row changes their
    // expected results.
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
    // A row without a name still adds an empty entry, so a wrongly shown row changes the joined
    // text instead of vanishing from it.
    for (const AccSupplier &row : rows)
        list << row.name().value_or(QString());
    return list.join(QLatin1Char('|'));
}

// Returns the rows at the given indices, in the order of the indices, so one call can both drop
// and reorder suppliers. Each index must exist in rows.
QList<AccSupplier> only(const QList<AccSupplier> &rows, const QList<int> &indices)
{
    QList<AccSupplier> picked;
    for (int index : indices)
        picked.append(rows.at(index));
    return picked;
}

} // namespace

void TestAccSuppliersList::initTestCase()
{
    // The expected texts below are the English ones, such as "Cannot delete supplier", so the
    // locale must be set before any table is filled.
    AccLocaleController::instance()->setLocale(AccLocale::en);
}

void TestAccSuppliersList::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");

    const QString all = QStringLiteral("Al Noor|مخازن دجلة للحوم|erbil fresh|Kirkuk Dairy|Without id");
    QTest::newRow("empty: all, in the service's order") << "" << all;
    QTest::newRow("blanks only") << "   " << all;
    QTest::newRow("blanks around, other case") << " NOOR " << "Al Noor";
    QTest::newRow("upper case finds lower case") << "ERBIL" << "erbil fresh";
    // Matches two different fields: the address "100m Street" of row 2 and the number 1001 of row
    // 3, which is searched as the text "1001".
    QTest::newRow("numeric code written out") << "100" << "erbil fresh|Kirkuk Dairy";
    QTest::newRow("code with its trailing blank") << "ab1" << "Al Noor";
    QTest::newRow("phone only") << "0780" << "مخازن دجلة للحوم";
    // The phone 7501112233 is a JSON number here; as text it begins with 750111.
    QTest::newRow("numeric phone") << "750111" << "Kirkuk Dairy";
    QTest::newRow("address only") << "karrada" << "Al Noor";
    QTest::newRow("Arabic address") << "الموصل" << "مخازن دجلة للحوم";
    QTest::newRow("values are not trimmed") << "m street" << "erbil fresh";
    // Guards against a null code being turned into the word "null", which would make row 2 match.
    QTest::newRow("a null code is empty") << "null" << "";
    QTest::newRow("nothing matches") << "zzz" << "";
}

void TestAccSuppliersList::search()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    AccSuppliersList list;
    list.setSuppliers(demoSuppliers());
    list.setSearch(text);
    QCOMPARE(names(list.shown()), shown);
    // The search narrows shown() only; the loaded suppliers stay complete.
    QCOMPARE(list.suppliers().size(), 5);
}

void TestAccSuppliersList::markFollowsTheSupplier_data()
{
    QTest::addColumn<int>("tapped");    // the row tapped with no search
    QTest::addColumn<QString>("search");
    QTest::addColumn<QList<int>>("reload"); // indices into demoSuppliers(), empty: no reload
    QTest::addColumn<int>("row");       // the marked row afterwards (-1: none)
    QTest::addColumn<qint64>("id");     // the marked supplier (0: none)

    // Row 3 is Kirkuk Dairy with id 4. The search leaves it as the single row, so the mark moves
    // from row 3 to row 0 while the id stays 4.
    QTest::newRow("search keeps it, at another row") << 3 << "dairy" << QList<int>() << 0 << qint64(4);
    QTest::newRow("search hides it") << 0 << "dairy" << QList<int>() << -1 << qint64(0);
    QTest::newRow("search with blanks still shows it") << 1 << "  " << QList<int>() << 1 << qint64(2);
    // The reload delivers ids 4, 3, 1 in that order, so the supplier marked at row 0 is now at row
    // 2.
    QTest::newRow("reload moves it") << 0 << "" << QList<int>{3, 2, 0} << 2 << qint64(1);
    QTest::newRow("reload drops it") << 1 << "" << QList<int>{0, 3} << -1 << qint64(0);
    // Supplier 1 is in the reloaded data, but "erbil" matches only id 3. Being loaded is not
    // enough to keep a mark; the supplier must also be shown.
    QTest::newRow("reload shows it, the search hides it") << 0 << "erbil" << QList<int>{0, 2} << -1 << qint64(0);
    // The id arrives as the text "3" and must be read as the number 3, otherwise this row could
    // not be marked.
    QTest::newRow("id sent as text") << 2 << "100m" << QList<int>{2} << 0 << qint64(3);
}

void TestAccSuppliersList::markFollowsTheSupplier()
{
    QFETCH(int, tapped);
    QFETCH(QString, search);
    QFETCH(QList<int>, reload);
    QFETCH(int, row);
    QFETCH(qint64, id);
    AccSuppliersList list;
    list.setSuppliers(demoSuppliers());
    list.tap(tapped);
    QCOMPARE(list.selectedRow(), tapped);
    // The search is set before the reload, so the new suppliers are filtered by a search already
    // in force.
    list.setSearch(search);
    if (!reload.isEmpty())
        list.setSuppliers(only(demoSuppliers(), reload));
    QCOMPARE(list.selectedRow(), row);
    // No mark is read as 0, a value that none of the demo suppliers has as its id.
    QCOMPARE(list.selectedId().value_or(0), id);
    QCOMPARE(list.selected().has_value(), row >= 0);
    // A cleared mark does not come back when the supplier shows again.
    list.setSearch(QString());
    // With the search emptied and all five suppliers loaded, a mark that survived must still be
    // there and a cleared one must stay cleared.
    list.setSuppliers(demoSuppliers());
    QCOMPARE(list.selectedId().value_or(0), id);
}

void TestAccSuppliersList::tapMarksAndUnmarks()
{
    AccSuppliersList list;
    list.setSuppliers(demoSuppliers());
    list.tap(1);
    QCOMPARE(list.selectedId(), std::optional<qint64>(2));
    // Tapping another row moves the mark from id 2 to id 4; tapping that same row again removes
    // it.
    list.tap(3);
    QCOMPARE(list.selectedId(), std::optional<qint64>(4));
    list.tap(3);
    QCOMPARE(list.selectedRow(), -1);
    // Out of range and a row without id: nothing is marked.
    list.tap(9);
    // Row 4 exists but has no id, and since the mark is kept by id there is nothing to remember
    // for it.
    list.tap(4);
    QCOMPARE(list.selectedRow(), -1);
    // A mark has to exist first, or clearSelection() would have nothing to clear and the check
    // would pass regardless.
    list.tap(0);
    list.clearSelection();
    QCOMPARE(list.selectedId(), std::nullopt);
}

void TestAccSuppliersList::codeDuplicate_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<qint64>("excludeId"); // 0: none
    QTest::addColumn<QString>("search");
    QTest::addColumn<bool>("duplicate");

    // The stored code is "AB1 ", so both sides are compared without outer blanks and without
    // regard to case.
    QTest::newRow("other case against a trailing blank") << "ab1" << qint64(0) << "" << true;
    QTest::newRow("blanks around") << "  AB1  " << qint64(0) << "" << true;
    // This is the case of editing supplier 1: its unchanged code must not count against itself.
    QTest::newRow("the supplier's own code") << "AB1" << qint64(1) << "" << false;
    QTest::newRow("another supplier excluded") << "ab1" << qint64(2) << "" << true;
    // Supplier 3 has a null code, yet an empty input does not clash with it; several suppliers may
    // go without a code.
    QTest::newRow("empty") << "" << qint64(0) << "" << false;
    QTest::newRow("blanks only") << "   " << qint64(0) << "" << false;
    QTest::newRow("numeric code") << "1001" << qint64(0) << "" << true;
    // The search "noor" hides supplier 2, but its code is still taken: the test runs over the
    // loaded suppliers, not the shown ones.
    QTest::newRow("hidden by the search") << "s-002" << qint64(0) << "noor" << true;
    QTest::newRow("row without id") << "x-9" << qint64(4) << "" << true;
    // Whole codes are compared. "AB12" merely begins with the taken "AB1" and is free.
    QTest::newRow("a new code") << "AB12" << qint64(0) << "" << false;
}

void TestAccSuppliersList::codeDuplicate()
{
    QFETCH(QString, code);
    QFETCH(qint64, excludeId);
    QFETCH(QString, search);
    QFETCH(bool, duplicate);
    AccSuppliersList list;
    list.setSuppliers(demoSuppliers());
    list.setSearch(search);
    const std::optional<qint64> exclude = excludeId ? std::optional<qint64>(excludeId) : std::nullopt;
    QCOMPARE(list.isCodeDuplicate(code, exclude), duplicate);
}

void TestAccSuppliersList::payload_data()
{
    QTest::addColumn<AccSupplierFields>("fields");
    QTest::addColumn<bool>("isNew");
    QTest::addColumn<QString>("body");

    // The values are given by position: name, code, phone, address, pay on purchase.
    const AccSupplierFields full{QStringLiteral("Al Noor"), QStringLiteral("AB1"), QStringLiteral("0770"),
                                 QStringLiteral("Karrada"), true};
    QTest::newRow("new, every field")
        << full << true
        << R"({"name":"Al Noor","code":"AB1","phone":"0770","address":"Karrada","pay_on_purchase":true,"currency_code":"IQD"})";
    QTest::newRow("edit, every field")
        << full << false
        << R"({"name":"Al Noor","code":"AB1","phone":"0770","address":"Karrada","pay_on_purchase":true})";
    // Fields not given stay empty and are left out of the body, while pay_on_purchase is sent even
    // when false. The currency goes only with a new supplier.
    QTest::newRow("new, name only") << AccSupplierFields{QStringLiteral("مخازن دجلة")} << true
                                    << R"({"name":"مخازن دجلة","pay_on_purchase":false,"currency_code":"IQD"})";
    QTest::newRow("edit, phone cleared")
        << AccSupplierFields{QStringLiteral("Al Noor"), QStringLiteral("AB1"), QString(), QStringLiteral("Karrada")}
        << false << R"({"name":"Al Noor","code":"AB1","address":"Karrada","pay_on_purchase":false})";
}

void TestAccSuppliersList::payload()
{
    QFETCH(AccSupplierFields, fields);
    QFETCH(bool, isNew);
    QFETCH(QString, body);
    // The bodies are compared as text, so the order of the keys counts as well as their values.
    QCOMPARE(QString::fromStdString(AccJson(accSupplierPayload(fields, isNew)).dump()), body);
}

void TestAccSuppliersList::saveFailureText_data()
{
    QTest::addColumn<QString>("message"); // the service's; empty: a lost connection
    QTest::addColumn<QString>("shown");

    QTest::newRow("mentions the code") << "The code has already been taken." << "Another supplier already uses this code";
    QTest::newRow("Code in capitals") << "Code must be unique" << "Another supplier already uses this code";
    QTest::newRow("Arabic supplier code") << "رمز المورد مستخدم مسبقاً" << "Another supplier already uses this code";
    QTest::newRow("another refusal, trimmed") << "  The name field is required.  " << "The name field is required.";
    // The expected text is taken from accErrorText() itself, so this row fixes which function
    // supplies the text, not its wording.
    QTest::newRow("lost connection") << "" << accErrorText(std::make_exception_ptr(
                                                  AccNetworkException(QNetworkReply::ConnectionRefusedError,
                                                                      QStringLiteral("refused"))));
}

void TestAccSuppliersList::saveFailureText()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    std::exception_ptr failure;
    // An empty message selects the lost connection, so this table cannot describe a service reply
    // whose message is empty.
    if (message.isEmpty()) {
        failure = std::make_exception_ptr(
            AccNetworkException(QNetworkReply::ConnectionRefusedError, QStringLiteral("refused")));
    } else {
        AccJsonObject body;
        body.emplace("message", message.toStdString());
        failure = std::make_exception_ptr(AccApiException(422, body));
    }
    // Without this, an empty text from accErrorText() would equal an empty result and the lost
    // connection row would pass while showing the user nothing.
    QVERIFY(!shown.isEmpty());
    QCOMPARE(accSupplierSaveFailureText(failure), shown);
}

void TestAccSuppliersList::balance_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRgb>("color");

    const QString minus(accMinusSign);
    QTest::newRow("negative, no symbol") << R"({"balance": -250000})" << minus + "250,000 د.ع" << QRgb(0xFF10B981);
    // Amounts are shown as whole numbers: 1250000.4 becomes 1,250,000. Above zero the colour is
    // red, below zero green.
    QTest::newRow("positive, its symbol") << R"({"balance": 1250000.4, "currency_symbol": "$"})" << "1,250,000 $"
                                          << QRgb(0xFFDC2626);
    QTest::newRow("zero") << R"({"balance": 0, "currency_symbol": "د.ع"})" << "0 د.ع" << QRgb(0xFF1C1C1E);
    // Text is read as a number, and rounding goes by size: -1500.6 becomes minus 1,501.
    QTest::newRow("as text") << R"({"balance": "-1500.6"})" << minus + "1,501 د.ع" << QRgb(0xFF10B981);
    // An empty symbol is respected and leaves the amount bare, whereas a missing symbol, as in the
    // first row, falls back to the dinar.
    QTest::newRow("empty symbol") << R"({"balance": 75000, "currency_symbol": ""})" << "75,000" << QRgb(0xFFDC2626);
    // An absent, null or unreadable balance gives a dash and not 0, so an unknown amount cannot be
    // taken for a settled one.
    QTest::newRow("missing") << R"({"currency_symbol": "د.ع"})" << "\u2014" << QRgb(0xFF1C1C1E);
    QTest::newRow("null") << R"({"balance": null})" << "\u2014" << QRgb(0xFF1C1C1E);
    QTest::newRow("unreadable") << R"({"balance": "n/a"})" << "\u2014" << QRgb(0xFF1C1C1E);
}

void TestAccSuppliersList::balance()
{
    QFETCH(QString, row);
    QFETCH(QString, text);
    QFETCH(QRgb, color);
    const AccSupplierBalance balance = accSupplierBalance(AccSupplier(AccJson::parse(row.toStdString())));
    // Amounts read left to right in every language; a dash stands alone.
    QCOMPARE(balance.text, text == u"\u2014" ? text : accLtrIsolated(text));
    QCOMPARE(balance.color, color);
}

void TestAccSuppliersList::flagsCountOnlyTrue()
{
    // Only the JSON value true counts. The number 1, the text "true" and a missing key all read as
    // false.
    const AccJson rows = AccJson::parse(R"([{"can_delete": true}, {"can_delete": 1}, {"can_delete": "true"},
                                            {"can_delete": false}, {}])");
    QList<bool> flags;
    for (const AccJson &row : rows)
        flags << accSupplierFlag(AccSupplier(row), "can_delete");
    QCOMPARE(flags, (QList<bool>{true, false, false, false, false}));

    AccJsonObject blocked;
    blocked.emplace("delete_block_reason", "  للمورد فواتير مسجلة ");
    QCOMPARE(accSupplierDeleteBlockText(AccSupplier(blocked)), QStringLiteral("للمورد فواتير مسجلة"));
    // Assignment replaces the reason stored above; a second emplace would keep the old one. Blanks
    // alone count as no reason, so the general text is used.
    blocked["delete_block_reason"] = "   ";
    QCOMPARE(accSupplierDeleteBlockText(AccSupplier(blocked)), QStringLiteral("Cannot delete supplier"));
}

// Starts with a core application only, so the code tested here must not create widgets.
QTEST_GUILESS_MAIN(TestAccSuppliersList)
#include "tst_acc_suppliers_list.moc"
