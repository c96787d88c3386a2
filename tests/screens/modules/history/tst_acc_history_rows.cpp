/*
 * Feeds small JSON documents, shaped as the service sends them, to the accHistory functions and
 * compares the results with literal expected values. Table-driven tests come in pairs: Qt Test
 * runs the slot ending in _data first, then the slot of the same name once per table row, where
 * QFETCH reads the columns back by name. The expected texts depend on the interface language,
 * which sits in one shared AccLocaleController, so it is set to English before any test runs. A
 * new case is usually just another row in a _data slot.
 */
#include "screens/modules/history/acc_history_rows.h"

#include "l10n/acc_locale_controller.h"

#include <QtTest>

// The history's rows built from service rows: which documents are listed,
// and what each cell reads, kind by kind.
class TstAccHistoryRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test finds these slots by name through the meta-object: initTestCase runs once before the
    // others, and a _data slot is not a test itself but the table for its namesake. Renaming one
    // of a pair cuts the test off from its rows.
    void initTestCase();
    void names_data();
    void names();
    void money_data();
    void money();
    void listing_data();
    void listing();
    void cells_data();
    void cells();
    void returnedValue_data();
    void returnedValue();
    void ids();
};

// Test table cells are stored by meta type, so the enum has to be known to it before addColumn and
// QFETCH can carry it.
Q_DECLARE_METATYPE(AccHistoryKind)

namespace {

// Returns by value because the reference from get_ref points into the temporary made by parse,
// which is gone once the return statement ends. The text must hold a JSON object; any other JSON
// type makes get_ref throw.
AccJsonObject object(const char *json)
{
    return AccJson::parse(json).get_ref<const AccJsonObject &>();
}

} // namespace

void TstAccHistoryRows::initTestCase()
{
    // Labels such as "Posted" and the choice between name_ar and name_en follow this setting, so
    // without it the results would hang on the machine's default.
    AccLocaleController::instance()->setLocale(AccLocale::en);
}

void TstAccHistoryRows::names_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("name");
    QTest::newRow("no map") << QByteArray("null") << QStringLiteral("—");
    QTest::newRow("not a map") << QByteArray(R"("Acme")") << QStringLiteral("—");
    // In the interface language (English here) where the service names it so.
    QTest::newRow("English over Arabic")
        << QByteArray(R"({"name_ar": " المورد ", "name_en": "Acme", "name": "Acme", "code": "S1"})")
        << QStringLiteral("Acme");
    // A plain name beside names of other languages is no English name (the
    // program's rule for every page).
    QTest::newRow("Arabic and a plain name") << QByteArray(R"({"name_ar": "المورد", "name": "Acme"})")
                                             << QStringLiteral("المورد");
    QTest::newRow("English name") << QByteArray(R"({"name_ar": "مخزن المطبخ", "name": "Kitchen", "name_en": "Kitchen store"})")
                                  << QStringLiteral("Kitchen store");
    QTest::newRow("only an Arabic name") << QByteArray(R"({"name_ar": "المورد", "code": "S1"})")
                                         << QStringLiteral("المورد");
    // An empty or blank name counts as missing, so the search moves on: here to the plain name, in
    // the next row past a name of two spaces to the code, and at the end to the dash.
    QTest::newRow("empty Arabic name") << QByteArray(R"({"name_ar": "", "name": "Acme"})") << QStringLiteral("Acme");
    QTest::newRow("code alone") << QByteArray(R"({"code": "S1", "name": "  "})") << QStringLiteral("S1");
    QTest::newRow("all blank") << QByteArray(R"({"name_ar": null})") << QStringLiteral("—");
}

void TstAccHistoryRows::names()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, name);
    const AccJson map = AccJson::parse(json.toStdString());
    // JSON null stands for a map the row doesn't have and is handed over as a null pointer; the
    // text "Acme" is passed as a real value that isn't a map. Both must give the dash.
    QCOMPARE(accHistoryMapName(map.is_null() ? nullptr : &map), name);
    // In Arabic the Arabic name.
    if (QByteArray(QTest::currentDataTag()) == "English over Arabic") {
        AccLocaleController::instance()->setLocale(AccLocale::ar);
        // The stored name has a space on either side, so this also checks that names are trimmed.
        QCOMPARE(accHistoryMapName(&map), QStringLiteral("المورد"));
        // The controller outlives this row, and the rows and tests after it expect English.
        AccLocaleController::instance()->setLocale(AccLocale::en);
    }
}

void TstAccHistoryRows::money_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("code"); // "<none>": not given
    QTest::addColumn<QString>("text");
    // Text with thousands separators is read as a number, and with no code given the amount is
    // shown in IQD.
    QTest::newRow("grouped text") << QByteArray(R"("12,345.5")") << "<none>" << QStringLiteral("12,345.5 IQD");
    QTest::newRow("number") << QByteArray("2700") << "<none>" << QStringLiteral("2,700 IQD");
    // Rounds to two decimals, 1234.567 becoming 1,234.57, and trims the spaces around the code.
    QTest::newRow("two decimals") << QByteArray("1234.567") << " USD " << QStringLiteral("1,234.57 USD");
    // An empty code is not the same as none given: it leaves the amount bare instead of falling
    // back to IQD.
    QTest::newRow("blank code") << QByteArray("1500") << "" << QStringLiteral("1,500");
    QTest::newRow("unreadable") << QByteArray(R"("abc")") << "<none>" << QStringLiteral("0 IQD");
    QTest::newRow("absent") << QByteArray("null") << "IQD" << QStringLiteral("0 IQD");
}

void TstAccHistoryRows::money()
{
    QFETCH(QByteArray, value);
    QFETCH(QString, code);
    QFETCH(QString, text);
    // A table cell can't easily show an absent optional, so the marker text is turned into nullopt
    // here, which keeps "" free to mean a blank code.
    const std::optional<QString> given = code == u"<none>" ? std::nullopt : std::optional<QString>(code);
    QCOMPARE(accHistoryFormatMoney(AccJson::parse(value.toStdString()), given), text);
}

void TstAccHistoryRows::listing_data()
{
    QTest::addColumn<AccHistoryKind>("kind");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("listed");
    QTest::addColumn<QString>("status");
    using K = AccHistoryKind;
    QTest::newRow("purchase posted") << K::purchases << QByteArray(R"({"status": "posted"})") << true << "Posted";
    // A purchase or expense with no status is taken as posted, unlike a return, which shows the
    // dash.
    QTest::newRow("purchase no status") << K::purchases << QByteArray("{}") << true << "Posted";
    QTest::newRow("purchase partly returned")
        << K::purchases << QByteArray(R"({"status": "partially_reversed"})") << true << "Partially returned";
    // Full reversal takes a purchase off the list, while partial reversal keeps it. The status
    // column is left empty in unlisted rows because it isn't compared for them.
    QTest::newRow("purchase returned") << K::purchases << QByteArray(R"({"status": "reversed"})") << false << "";
    QTest::newRow("purchase draft") << K::purchases << QByteArray(R"({"status": "draft"})") << false << "";
    // Capitals and the trailing space must not let a draft through.
    QTest::newRow("expense draft in capitals")
        << K::expenses << QByteArray(R"({"status": "DRAFT "})") << false << "";
    QTest::newRow("expense no status") << K::expenses << QByteArray(R"({"id": 4})") << true << "Posted";
    // A status with no label of its own is shown as the service wrote it.
    QTest::newRow("receipt other status")
        << K::receipts << QByteArray(R"({"status": "approved"})") << true << "approved";
    QTest::newRow("waste draft") << K::waste << QByteArray(R"({"status": "draft"})") << false << "";
    QTest::newRow("return without status")
        << K::purchaseReturns << QByteArray(R"({"returned_total": 5})") << true << "—";
    // Posted, yet unlisted: the returned value is 0 × 9 = 0, and a return with no value has
    // nothing to show.
    QTest::newRow("return nothing returned")
        << K::purchaseReturns << QByteArray(R"({"status": "posted", "lines": [{"reversed_qty": 0, "unit_cost": 9}]})")
        << false << "";
}

void TstAccHistoryRows::listing()
{
    QFETCH(AccHistoryKind, kind);
    QFETCH(QByteArray, json);
    QFETCH(bool, listed);
    QFETCH(QString, status);
    const AccJsonObject row = object(json.constData());
    QCOMPARE(accHistoryListed(kind, row), listed);
    // The list builder has to apply the same filter as accHistoryListed, so one row in gives one
    // or none out.
    QCOMPARE(accHistoryRows(kind, {row}).size(), listed ? 1 : 0);
    if (listed)
        QCOMPARE(accHistoryRow(kind, row).statusLabel(), status);
}

void TstAccHistoryRows::cells_data()
{
    QTest::addColumn<AccHistoryKind>("kind");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QStringList>("cells"); // date, reference, party, extra, amount
    using K = AccHistoryKind;
    QTest::newRow("purchase")
        << K::purchases
        << QByteArray(R"({"id": 3, "invoice_no": "PUR-1", "invoice_date": "2025-03-04T10:00:00Z", "total": "12,345.5",
                          "currency_code": "USD", "supplier": {"name": "Acme"}, "warehouse": {"code": "MAIN"}})")
        << QStringList{"2025-03-04", "PUR-1", "Acme", "MAIN", "12,345.5 USD"};
    // With no invoice number the id serves as the reference, and the empty currency code leaves a
    // bare 10.
    QTest::newRow("purchase without number")
        << K::purchases << QByteArray(R"({"id": 8, "total": 10, "currency_code": ""})")
        << QStringList{"—", "8", "—", "—", "10"};
    // The extra cell takes the category's name, not that of the expense type. The next case shows
    // the type's name moving to the party cell when there is no payee.
    QTest::newRow("expense with payee")
        << K::expenses
        << QByteArray(R"({"id": 1, "expense_no": "EXP-1", "expense_date": "2025-03-02", "payee": "Ali", "amount": 5000,
                          "expense_type": {"name": "Gas", "category": {"name_ar": "وقود"}}})")
        << QStringList{"2025-03-02", "EXP-1", "Ali", "وقود", "5,000 IQD"};
    QTest::newRow("expense without payee")
        << K::expenses << QByteArray(R"({"id": 2, "expense_type": {"name": "Gas"}})")
        << QStringList{"—", "2", "Gas", "—", "0 IQD"};
    QTest::newRow("receipt from a debt account")
        << K::receipts
        << QByteArray(R"({"id": 5, "receipt_no": "RCV-5", "supplier": null, "debt_account": {"name": "Omar"},
                          "receipt_type": {"name": "Sales"}, "amount": 250})")
        << QStringList{"—", "RCV-5", "Omar", "Sales", "250 IQD"};
    QTest::newRow("receipt without a party")
        << K::receipts << QByteArray(R"({"id": 6})") << QStringList{"—", "6", "—", "—", "0 IQD"};
    // For stock counts and waste the last cell holds the number of lines, not money.
    QTest::newRow("opening count")
        << K::stockCounts
        << QByteArray(R"({"id": 1, "reference_no": "CNT-1", "count_type": "opening", "count_date": "2025-03-01",
                          "warehouse": {"name": "Main"}, "lines_count": 3})")
        << QStringList{"2025-03-01", "CNT-1", "Main", "Opening count", "3"};
    QTest::newRow("periodic count by its lines")
        << K::stockCounts << QByteArray(R"({"id": 2, "lines": [{}, {}]})")
        << QStringList{"—", "2", "—", "Periodic count", "2"};
    // Lines that aren't an array can't be counted, so the cell reads a dash; an empty array, as in
    // the manufacturing case below, counts as 0.
    QTest::newRow("count without lines")
        << K::stockCounts << QByteArray(R"({"id": 2, "lines": "x"})")
        << QStringList{"—", "2", "—", "Periodic count", "—"};
    // The amount stays in IQD although the row names USD: manufacturing values don't take the
    // row's currency.
    QTest::newRow("manufacturing by its source")
        << K::manufacturing
        << QByteArray(R"({"id": 7, "source_ref": "CNT-9", "line_count": 4, "total_value": "1,500.25",
                          "currency_code": "USD"})")
        << QStringList{"—", "CNT-9", "—", "4", "1,500.25 IQD"};
    QTest::newRow("manufacturing typed by hand")
        << K::manufacturing << QByteArray(R"({"id": 7, "source_ref": "manual", "line_count": 1, "total_value": 0})")
        << QStringList{"—", "Manual", "—", "1", "0 IQD"};
    QTest::newRow("manufacturing by its id")
        << K::manufacturing << QByteArray(R"({"id": 7, "reference_no": null, "lines": []})")
        << QStringList{"—", "7", "—", "0", "0 IQD"};
    QTest::newRow("waste spoilage")
        << K::waste << QByteArray(R"({"id": 9, "reference_no": "W-9", "waste_type": " SPOILAGE", "lines_count": 2})")
        << QStringList{"—", "W-9", "—", "Spoilage", "2"};
    // The type may come under either key, and line_count wins over lines_count, hence 1 and not 5.
    QTest::newRow("waste of theft")
        << K::waste << QByteArray(R"({"id": 9, "type": " theft ", "line_count": 1, "lines_count": 5})")
        << QStringList{"—", "9", "—", "Theft", "1"};
    // An unknown type is made readable from its key: the underscore becomes a space and the first
    // letter a capital.
    QTest::newRow("waste of an unknown type")
        << K::waste << QByteArray(R"({"id": 9, "waste_type": "water_damage", "line_count": 1})")
        << QStringList{"—", "9", "—", "Water damage", "1"};
    QTest::newRow("waste without type") << K::waste << QByteArray(R"({"id": 9})")
                                        << QStringList{"—", "9", "—", "—", "—"};
    // A return is dated by its reversal, 9 March and not the invoice's 1 March. Its reference is
    // the invoice number, or the id if there is none, after "RET-", and its amount carries a
    // minus.
    QTest::newRow("return")
        << K::purchaseReturns
        << QByteArray(R"({"id": 4, "invoice_no": "PUR-4", "invoice_date": "2025-03-01",
                          "reversal_draft": {"reversal_date": "2025-03-09"}, "returned_total": 2700,
                          "supplier": {"name": "Acme"}, "warehouse": {"name": "Main"}})")
        << QStringList{"2025-03-09", "RET-PUR-4", "Acme", "Main", "- 2,700 IQD"};
    QTest::newRow("return on its invoice's date")
        << K::purchaseReturns
        << QByteArray(R"({"id": 4, "invoice_date": "2025-03-01", "reversal_draft": {"reversal_date": ""},
                          "returned_total": 10.5, "currency_code": "USD"})")
        << QStringList{"2025-03-01", "RET-4", "—", "—", "- 10.5 USD"};
}

void TstAccHistoryRows::cells()
{
    QFETCH(AccHistoryKind, kind);
    QFETCH(QByteArray, json);
    QFETCH(QStringList, cells);
    const AccHistoryRow row = accHistoryRow(kind, object(json.constData()));
    // The extra parentheses keep the preprocessor from taking the commas inside the braces as
    // separators between macro arguments.
    QCOMPARE((QStringList{row.date, row.reference, row.party, row.extraText(), row.amountText}), cells);
    QCOMPARE(row.kind, kind);
    // The row must keep the whole service document unchanged, including keys that no cell shows.
    QCOMPARE(row.raw, AccJson::parse(json.toStdString()));
}

void TstAccHistoryRows::returnedValue_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<double>("value");
    // Two lines returned in part (2 × 1,500), one not (0 × 900), less the
    // discount's share: 3,000 − 600 × 3,000 ÷ 6,000.
    QTest::newRow("lines less the discount")
        << QByteArray(R"({"returned_total": 0, "subtotal": 6000, "discount": 600,
                          "lines": [{"reversed_qty": 2, "unit_cost": 1500}, {"reversed_qty": 0, "unit_cost": 900}]})")
        << 2700.0;
    QTest::newRow("the service's figure") << QByteArray(R"({"returned_total": "500", "lines": []})") << 500.0;
    // Numbers sent as text count, 1.5 × 200 = 300, but the quantity true is no number, so its line
    // adds nothing rather than 9.
    QTest::newRow("texts of numbers")
        << QByteArray(R"({"lines": [{"reversed_qty": "1.5", "unit_cost": "200"}, {"reversed_qty": true, "unit_cost": 9}]})")
        << 300.0;
    // Without a subtotal the discount can't be shared out, so it is left off and the full 1 × 80
    // stands.
    QTest::newRow("no subtotal") << QByteArray(R"({"discount": 50, "lines": [{"reversed_qty": 1, "unit_cost": 80}]})")
                                 << 80.0;
    // The share would be 200 × 80 ÷ 100 = 160, more than the 80 returned; the result stops at 0
    // instead of going to −80.
    QTest::newRow("discount above the returned share")
        << QByteArray(R"({"subtotal": 100, "discount": 200, "lines": [{"reversed_qty": 1, "unit_cost": 80}]})") << 0.0;
    QTest::newRow("nothing returned")
        << QByteArray(R"({"subtotal": 100, "lines": [{"reversed_qty": -1, "unit_cost": 80}]})") << 0.0;
}

void TstAccHistoryRows::returnedValue()
{
    QFETCH(QByteArray, json);
    QFETCH(double, value);
    // QCOMPARE allows doubles a tiny relative difference, but against an expected 0.0 only zero
    // itself passes.
    QCOMPARE(accHistoryPurchaseReturnedTotal(object(json.constData())), value);
}

// The ids the lookups filter by: the row's own key, else the nested map's id.
void TstAccHistoryRows::ids()
{
    // The row's own supplier_id, sent as text, wins over the nested 3; the warehouse has only its
    // nested id, and 4.9 is cut to 4. An expense type means nothing to a purchase, so typeId stays
    // empty.
    const AccHistoryRow purchase = accHistoryRow(
        AccHistoryKind::purchases,
        object(R"({"supplier_id": "12", "supplier": {"id": 3}, "warehouse": {"id": 4.9}, "expense_type_id": 5})"));
    QCOMPARE(purchase.supplierId, std::optional<qint64>(12));
    QCOMPARE(purchase.warehouseId, std::optional<qint64>(4));
    QCOMPARE(purchase.typeId, std::nullopt);
    // An unreadable supplier_id with no nested map to fall back on gives no id at all, and an
    // expense ignores warehouse_id even when it is valid.
    const AccHistoryRow expense = accHistoryRow(
        AccHistoryKind::expenses, object(R"({"supplier_id": "x", "expense_type": {"id": "7"}, "warehouse_id": 2})"));
    QCOMPARE(expense.supplierId, std::nullopt);
    QCOMPARE(expense.typeId, std::optional<qint64>(7));
    QCOMPARE(expense.warehouseId, std::nullopt);
    // Unlike the lookup ids, the row's own id isn't optional: an unreadable one becomes 0.
    QCOMPARE(accHistoryRow(AccHistoryKind::waste, object(R"({"id": "x"})")).id, 0);
}

// Supplies main(), which runs the slots above. The moc output is included after it because the
// Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(TstAccHistoryRows)
#include "tst_acc_history_rows.moc"
