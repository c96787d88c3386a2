/*
 * Checks what the units and warehouses pages decide about their records: which rows a search
 * finds, which code is taken, what a save sends or refuses, and whether a row may be deleted. The
 * data-driven slots take their rows from the slot of the same name ending in _data, and build a
 * fresh state or form for each row, so no row depends on the one before. The search, duplicate and
 * save checks share the four records of loadedRows, and their expected values rest on the ids and
 * odd blanks in there. Where a rule holds for both kinds, the slot loops over units and warehouses
 * and takes the expected label from the same kind. Nothing is sent anywhere: a refused save is
 * played by an exception built from JSON text.
 */
#include "core/acc_api_exception.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "screens/modules/inventory/acc_unit_form.h"
#include "screens/modules/inventory/acc_units_state.h"

#include <QtTest>

// The rules of the units and warehouses pages that need no widget: the
// search, the duplicate code test, the save checks and body, the text of a
// refused save and the delete guard.
class TstAccUnitsState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the first slot. No slot here changes the language afterwards; a search that
    // needs another one passes its own locale to filtered().
    void initTestCase() { AccLocaleController::instance()->setLocale(AccLocale::en); }

    void searchIsLocal_data();
    void searchIsLocal();
    void duplicateCodes_data();
    void duplicateCodes();
    void saveChecks_data();
    void saveChecks();
    void bodies_data();
    void bodies();
    void formOfARow();
    void refusedSaveTexts_data();
    void refusedSaveTexts();
    void deleteGuard_data();
    void deleteGuard();
};

namespace {

// Expects the text to be a JSON array. The rows keep the order of the array, which the expected
// code lists of the search rely on.
QList<AccJsonRecord> recordsOf(const char *json)
{
    QList<AccJsonRecord> rows;
    // The parsed array is the loop's range itself, so it lives until the loop ends and the row
    // references stay valid.
    for (const AccJson &row : AccJson::parse(json))
        rows.append(AccJsonRecord::fromJson(row));
    return rows;
}

// Rows as the page holds them after a load; the last warehouse has no
// department, the litre a code with blanks and no Kurdish name.
QList<AccJsonRecord> loadedRows()
{
    // The ids matter as much as the codes: the duplicate checks edit row 1 or row 2. BOX has a
    // name_fa and a null name_ku but no name or name_ar, so a search by name can find it only
    // through name_fa.
    return recordsOf(R"([
        {"id": 1, "code": "KG", "name": "Kilogram", "name_ar": "كيلوغرام", "name_ku": "کیلۆگرام",
         "department": "المطبخ", "sort_order": 5},
        {"id": 2, "code": " l ", "name": "Litre", "name_ar": "لتر", "department": "Bar"},
        {"id": 3, "code": "BOX", "name_fa": "جعبه", "name_ku": null},
        {"id": 4, "code": "PCS", "name": "Piece", "name_ar": "قطعة"}
    ])");
}

// Reduces rows to their codes for a short comparison. Codes are trimmed, so " l " reads as "l",
// and a row without a code gives an empty entry instead of vanishing from the count.
QStringList codesOf(const QList<AccJsonRecord> &rows)
{
    QStringList codes;
    for (const AccJsonRecord &row : rows)
        codes << asString(row.json(), "code").value_or(QString()).trimmed();
    return codes;
}

// Turns the flag of a data row or loop into the kind under test: true for warehouses, false for
// units.
const AccUnitsKind &kindOf(bool warehouses)
{
    return warehouses ? AccUnitsKind::warehouses() : AccUnitsKind::units();
}

} // namespace

void TstAccUnitsState::searchIsLocal_data()
{
    QTest::addColumn<bool>("warehouses");
    QTest::addColumn<QString>("search");
    // Held as a plain int in the table and cast back to the locale's enum in the slot.
    QTest::addColumn<int>("locale");
    QTest::addColumn<QStringList>("codes");

    const int en = AccLocale::en;
    // Two blanks count as no search at all: all four rows come back in the order they were loaded.
    QTest::newRow("blank: every row") << false << QStringLiteral("  ") << en
                                      << QStringList{"KG", "l", "BOX", "PCS"};
    QTest::newRow("code in lower case") << false << QStringLiteral("kg") << en << QStringList{"KG"};
    // The search is trimmed and compared without case, and a part of the name is enough: " LITR "
    // becomes "litr", which is found in "Litre".
    QTest::newRow("trimmed, in capitals") << false << QStringLiteral(" LITR ") << en << QStringList{"l"};
    QTest::newRow("English name") << false << QStringLiteral("PIECE") << en << QStringList{"PCS"};
    QTest::newRow("Arabic name") << false << QStringLiteral("كيلو") << en << QStringList{"KG"};
    QTest::newRow("Kurdish name") << false << QStringLiteral("کیلۆ") << en << QStringList{"KG"};
    // Passes the fa locale, because this word stands only in the name_fa of BOX.
    QTest::newRow("the name shown in the language") << false << QStringLiteral("جعبه") << int(AccLocale::fa)
                                                   << QStringList{"BOX"};
    QTest::newRow("nothing matches") << false << QStringLiteral("zzz") << en << QStringList{};
    // The word is found inside the longer department name of KG, so a department matches by a part
    // as well.
    QTest::newRow("a department finds its warehouses") << true << QStringLiteral("مطبخ") << en << QStringList{"KG"};
    QTest::newRow("department in any case") << true << QStringLiteral("bar") << en << QStringList{"l"};
    // The same word as in the warehouse row above. The records still carry their department here,
    // but for units it is not searched, so the list is empty.
    QTest::newRow("units have no department") << false << QStringLiteral("مطبخ") << en << QStringList{};
}

void TstAccUnitsState::searchIsLocal()
{
    QFETCH(bool, warehouses);
    QFETCH(QString, search);
    QFETCH(int, locale);
    QFETCH(QStringList, codes);
    AccUnitsState state(kindOf(warehouses));
    state.setUnits(loadedRows());
    QCOMPARE(codesOf(state.filtered(search, AccLocale(static_cast<AccLocale::Value>(locale)))), codes);
    // filtered() hands back a list of its own; the state still holds four rows after any search,
    // even one that finds none.
    QCOMPARE(state.units().size(), 4); // the search narrows nothing that is held
}

void TstAccUnitsState::duplicateCodes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<std::optional<qint64>>("id");
    QTest::addColumn<bool>("duplicate");

    // No id stands for a row that is not stored yet, so its code is compared with every loaded
    // row.
    const std::optional<qint64> none;
    // " kg " is trimmed and compared without case, which makes it equal to the "KG" of row 1.
    QTest::newRow("new, another case and blanks") << QStringLiteral(" kg ") << none << true;
    // The loaded code is " l ", so the blanks have to go from the stored side of the comparison
    // too.
    QTest::newRow("new, against a code with blanks") << QStringLiteral("L") << none << true;
    // Row 1 owns KG. Without leaving out the row being edited, saving it unchanged would be
    // refused as a duplicate of itself.
    QTest::newRow("the row keeps its own code") << QStringLiteral("kg") << std::optional<qint64>(1) << false;
    // Here row 2 tries to take the code of row 1; the id spares only the row's own code.
    QTest::newRow("another row's code") << QStringLiteral("KG") << std::optional<qint64>(2) << true;
    // KGS begins with the loaded KG but is free, so whole codes are compared and not parts as in
    // the search.
    QTest::newRow("a free code") << QStringLiteral("KGS") << none << false;
    // A blank code is not reported as taken; the save checks refuse it as a missing code instead.
    QTest::newRow("empty is never one") << QStringLiteral("   ") << none << false;
}

void TstAccUnitsState::duplicateCodes()
{
    QFETCH(QString, code);
    QFETCH(std::optional<qint64>, id);
    QFETCH(bool, duplicate);
    AccUnitsState state(AccUnitsKind::units());
    state.setUnits(loadedRows());
    QCOMPARE(state.isCodeDuplicate(code, id), duplicate);
}

void TstAccUnitsState::saveChecks_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("nameEn");
    QTest::addColumn<QString>("nameKu");
    QTest::addColumn<std::optional<qint64>>("id");
    QTest::addColumn<QString>("problem"); // a label's last part; empty: none

    const std::optional<qint64> none;
    // Code and name are both missing, yet one problem is expected: the code is checked before the
    // name.
    QTest::newRow("an empty code comes first") << QStringLiteral("  ") << QString() << QString() << none
                                               << QStringLiteral("codeRequired");
    QTest::newRow("no name") << QStringLiteral("X") << QStringLiteral("  ") << QString() << none
                             << QStringLiteral("nameRequired");
    // The name is filled in, so the only thing left to refuse is the code.
    QTest::newRow("a loaded code") << QStringLiteral(" kg ") << QStringLiteral("Kilo") << QString() << none
                                   << QStringLiteral("codeDuplicate");
    QTest::newRow("editing keeps its code") << QStringLiteral("kg") << QStringLiteral("Kilo") << QString()
                                            << std::optional<qint64>(1) << QString();
    // One name in any of the tested languages satisfies the name check: English is empty here and
    // Kurdish alone passes.
    QTest::newRow("a Kurdish name is enough") << QStringLiteral("tbsp") << QString() << QStringLiteral("کەوچک")
                                              << none << QString();
}

void TstAccUnitsState::saveChecks()
{
    QFETCH(QString, code);
    QFETCH(QString, nameEn);
    QFETCH(QString, nameKu);
    QFETCH(std::optional<qint64>, id);
    QFETCH(QString, problem);
    // Both kinds must find the same problem for the same input; only the wording of the label may
    // differ.
    for (const bool warehouses : {false, true}) {
        const AccUnitsKind &kind = kindOf(warehouses);
        AccUnitsState state(kind);
        state.setUnits(loadedRows());
        AccUnitForm form;
        form.code = code;
        form.nameEn = nameEn;
        form.nameKu = nameKu;
        // The form does not know the loaded rows, so the duplicate test is passed in as a
        // function. It refers to the local state, which outlives the call.
        const std::optional<QString> found = form.problem(
            kind, [&state](const QString &c, std::optional<qint64> i) { return state.isCodeDuplicate(c, i); }, id);
        // An empty expected key means no problem at all, which is an empty optional and not an
        // empty text.
        QCOMPARE(found, problem.isEmpty() ? std::nullopt : std::optional<QString>(kind.label(problem)));
    }
}

void TstAccUnitsState::bodies_data()
{
    QTest::addColumn<bool>("warehouses");
    QTest::addColumn<QByteArray>("existing"); // empty: a new row
    QTest::addColumn<QStringList>("fields");  // code, English, Arabic, Kurdish, department
    QTest::addColumn<bool>("active");
    QTest::addColumn<QByteArray>("body");

    // The code is trimmed and put in capitals, names are trimmed, and a blank name is sent as
    // null. A new row gets sort order 0.
    QTest::newRow("new unit with a Kurdish name only")
        << false << QByteArray() << QStringList{" kg ", " ", "", " کیلۆ "} << true
        << QByteArray(R"({"code":"KG","name":null,"name_ar":null,"name_ku":"کیلۆ","sort_order":0,"is_active":true})");
    // The form has no sort order set here; the 5 in the body comes from the existing row, so an
    // edit does not reset the order.
    QTest::newRow("edited unit keeps its sort order")
        << false << QByteArray(R"({"id": 1, "code": "KG", "sort_order": 5})") << QStringList{"KG", "Kilo", "كيلو", ""}
        << false
        << QByteArray(R"({"code":"KG","name":"Kilo","name_ar":"كيلو","name_ku":null,"sort_order":5,"is_active":false})");
    // A sort order received as the text "7.50" goes back as that text, neither turned into a
    // number nor shortened to 7.5.
    QTest::newRow("sort order exactly as received")
        << false << QByteArray(R"({"id": 1, "sort_order": "7.50"})") << QStringList{"a", "A"} << true
        << QByteArray(R"({"code":"A","name":"A","name_ar":null,"name_ku":null,"sort_order":"7.50","is_active":true})");
    QTest::newRow("edited unit without a sort order")
        << false << QByteArray(R"({"id": 1})") << QStringList{"a", "A"} << true
        << QByteArray(R"({"code":"A","name":"A","name_ar":null,"name_ku":null,"sort_order":0,"is_active":true})");
    // The department appears in the body of a warehouse only, between name_ku and sort_order, and
    // is null when it holds just blanks.
    QTest::newRow("warehouse with a blank department")
        << true << QByteArray() << QStringList{"main", "Main", "", "", "   "} << true
        << QByteArray(R"({"code":"MAIN","name":"Main","name_ar":null,"name_ku":null,"department":null,)"
                      R"("sort_order":0,"is_active":true})");
    // The department comes from the form, trimmed to "Bar 1", and replaces the stored "x", while
    // the sort order 2 is still taken from the stored row.
    QTest::newRow("warehouse department trimmed")
        << true << QByteArray(R"({"id": 3, "sort_order": 2, "department": "x"})")
        << QStringList{"BAR", "", "البار", "", " Bar 1 "} << true
        << QByteArray(R"({"code":"BAR","name":null,"name_ar":"البار","name_ku":null,"department":"Bar 1",)"
                      R"("sort_order":2,"is_active":true})");
}

void TstAccUnitsState::bodies()
{
    QFETCH(bool, warehouses);
    QFETCH(QByteArray, existing);
    QFETCH(QStringList, fields);
    QFETCH(bool, active);
    QFETCH(QByteArray, body);
    std::optional<AccJsonRecord> row;
    // The record stays unset for a new row, which is how body() tells a new row from an edited
    // one.
    if (!existing.isEmpty())
        row.emplace(AccJsonRecord::fromJson(AccJson::parse(existing.toStdString())));
    AccUnitForm form;
    // value() gives an empty text past the end of the list, so a data row such as {"a", "A"} may
    // leave out the later fields.
    form.code = fields.value(0);
    form.nameEn = fields.value(1);
    form.nameAr = fields.value(2);
    form.nameKu = fields.value(3);
    form.department = fields.value(4);
    form.active = active;
    // Compares the written text byte for byte, so the order of the keys and the difference between
    // 0, null and "7.50" all count.
    QCOMPARE(QByteArray::fromStdString(AccJson(form.body(kindOf(warehouses), row)).dump()), body);
}

void TstAccUnitsState::formOfARow()
{
    // Without a record the form starts empty but active, ready for a new row.
    const AccUnitForm empty = AccUnitForm::of(std::nullopt);
    QVERIFY(empty.code.isEmpty() && empty.nameEn.isEmpty() && empty.department.isEmpty());
    QVERIFY(empty.active);

    // A warehouse without a department, its flag missing.
    const AccUnitForm form = AccUnitForm::of(AccJsonRecord::fromJson(AccJson::parse(
        R"({"id": 2, "code": "BAR", "name": "Drinks", "name_ar": "مشروبات", "name_ku": null, "department": null})")));
    QCOMPARE(form.code, QStringLiteral("BAR"));
    QCOMPARE(form.nameEn, QStringLiteral("Drinks"));
    QCOMPARE(form.nameAr, QStringLiteral("مشروبات"));
    QCOMPARE(form.nameKu, QString());
    QCOMPARE(form.department, QString());
    QVERIFY(form.active);
    // A missing flag counts as active, as the form above shows; an explicit false is needed to
    // make a row inactive.
    QVERIFY(!AccUnitForm::of(AccJsonRecord::fromJson(AccJson::parse(R"({"is_active": false})"))).active);
}

void TstAccUnitsState::refusedSaveTexts_data()
{
    QTest::addColumn<QByteArray>("answer");
    // A leading "=" marks the name of a label, since the label's text depends on the kind and is
    // looked up in the slot.
    QTest::addColumn<QString>("text"); // "=codeDuplicate": that label

    // The first error of the code field wins over the second one and over the general message.
    QTest::newRow("the first code error") << QByteArray(R"({"message": "Invalid", "errors": {"code": ["Taken", "Long"]}})")
                                          << QStringLiteral("Taken");
    // A number is turned into text and shown as it is. The 1062 is not read as a duplicate here,
    // because it comes from the code's errors and not from the message.
    QTest::newRow("a code error that is a number") << QByteArray(R"({"message": "m", "errors": {"code": [1062]}})")
                                                   << QStringLiteral("1062");
    QTest::newRow("no code errors: the message") << QByteArray(R"({"message": "Closed", "errors": {"code": []}})")
                                                 << QStringLiteral("Closed");
    QTest::newRow("errors of other fields") << QByteArray(R"({"message": "Closed", "errors": {"name": ["x"]}})")
                                            << QStringLiteral("Closed");
    // A blank error would show an empty refusal, so it is passed over in favour of the message.
    QTest::newRow("a blank code error") << QByteArray(R"({"message": "Closed", "errors": {"code": [" "]}})")
                                        << QStringLiteral("Closed");
    // With no code errors, a message that points to a duplicate is replaced by the page's own
    // label, so the database text does not reach the user.
    QTest::newRow("SQL 1062") << QByteArray(R"({"message": "SQLSTATE[23000]: 1062 for key code"})")
                              << QStringLiteral("=codeDuplicate");
    QTest::newRow("Duplicate") << QByteArray(R"({"message": "Duplicate entry 'KG'"})") << QStringLiteral("=codeDuplicate");
    QTest::newRow("duplicate") << QByteArray(R"({"message": "a duplicate code"})") << QStringLiteral("=codeDuplicate");
    QTest::newRow("Arabic") << QByteArray(R"({"message": "الرمز مستخدم مسبقاً"})") << QStringLiteral("=codeDuplicate");
    QTest::newRow("another message") << QByteArray(R"({"message": "Service closed"})") << QStringLiteral("Service closed");
}

void TstAccUnitsState::refusedSaveTexts()
{
    QFETCH(QByteArray, answer);
    QFETCH(QString, text);
    for (const bool warehouses : {false, true}) {
        const AccUnitsKind &kind = kindOf(warehouses);
        const AccUnitsState state(kind);
        const AccApiException error(422, AccJson::parse(answer.toStdString()).get_ref<const AccJsonObject &>());
        // "=codeDuplicate" loses its first character and becomes the label of that name for the
        // current kind; other texts are expected unchanged.
        const QString expected = text.startsWith(QLatin1Char('=')) ? kind.label(text.mid(1)) : text;
        QCOMPARE(state.saveErrorMessage(error), expected);
    }
}

void TstAccUnitsState::deleteGuard_data()
{
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<QString>("blocked"); // empty: the label

    QTest::newRow("true") << QByteArray(R"({"can_delete": true})") << true << QString();
    // Deleting needs an explicit permission: a row that says nothing about it is blocked.
    QTest::newRow("missing") << QByteArray(R"({})") << false << QString();
    // A given reason is shown trimmed in place of the general label.
    QTest::newRow("false with a reason") << QByteArray(R"({"can_delete": false, "delete_block_reason": " In use "})")
                                         << false << QStringLiteral("In use");
    // Only the JSON value true allows a delete. The number 1 and the texts "1" and "true" are
    // refused, and an empty or null reason falls back to the label.
    QTest::newRow("the number 1") << QByteArray(R"({"can_delete": 1, "delete_block_reason": ""})") << false << QString();
    QTest::newRow("the text 1") << QByteArray(R"({"can_delete": "1", "delete_block_reason": null})") << false << QString();
    QTest::newRow("the text true") << QByteArray(R"({"can_delete": "true"})") << false << QString();
}

void TstAccUnitsState::deleteGuard()
{
    QFETCH(QByteArray, row);
    QFETCH(bool, allowed);
    QFETCH(QString, blocked);
    // Kept in a named variable because the object below is a reference into it.
    const AccJson json = AccJson::parse(row.toStdString());
    const AccJsonObject &object = json.get_ref<const AccJsonObject &>();
    QCOMPARE(AccUnitsState::canDelete(object), allowed);
    for (const bool warehouses : {false, true}) {
        const AccUnitsState state(kindOf(warehouses));
        // Also asked for the row that may be deleted: the text depends on the reason alone, so
        // without one it is the label.
        QCOMPARE(state.deleteBlockedText(object),
                 blocked.isEmpty() ? kindOf(warehouses).label(u"deleteBlocked") : blocked);
    }
}

// Starts a core application without a GUI, which is enough as no widget is created. The moc file
// is included below because the test class is declared in this source file.
QTEST_GUILESS_MAIN(TstAccUnitsState)
#include "tst_acc_units_state.moc"
