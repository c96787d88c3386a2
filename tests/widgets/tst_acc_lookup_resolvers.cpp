/*
 * Checks, table by table, which row a typed text picks out of a list and which text a lookup field
 * shows for a row. In resolves(), the kind column selects both the sample rows built by rowsOf()
 * and the resolver called by resolveAs(), and keyOf() reduces the found row to one string for the
 * comparison. In displays(), a function name selects the display call and the row comes as JSON
 * text in the data. The rows are parsed afresh for each data row, so no state passes from one to
 * the next.
 */
#include "core/acc_json_coercion.h"
#include "widgets/acc_lookup_resolvers.h"

#include <QtTest>

// What a typed code or name resolves to, per kind of row, and the text a
// lookup field shows for a row.
class TestAccLookupResolvers : public QObject
{
    Q_OBJECT

public:
    // A value added here needs a case in both rowsOf() and resolveAs(); without one the resolver
    // gets no rows or the result is nullopt, which looks like a text that matched nothing.
    enum Kind { item, warehouse, unit, menuItem, expenseType, lookup };
    // Registers the enum with the meta-object system, so that it can serve as the type of a test
    // data column.
    Q_ENUM(Kind)

private Q_SLOTS:
    void resolves_data();
    void resolves();
    void displays_data();
    void displays();
};

namespace {

// The text must be an array of objects, because get_ref() refuses an element of another type. The
// parsed document lives until the loop ends, and append() copies each object out of it, so the
// returned rows do not depend on it.
QList<AccJsonObject> objects(const char *json)
{
    QList<AccJsonObject> rows;
    for (const AccJson &row : AccJson::parse(json))
        rows.append(row.get_ref<const AccJsonObject &>());
    return rows;
}

QList<AccJsonObject> rowsOf(TestAccLookupResolvers::Kind kind)
{
    switch (kind) {
    case TestAccLookupResolvers::item:
        // A10 stands before A1 on purpose: a search that took the first sku containing "a1" would
        // stop at the wrong row. The numeric sku and the null barcode cover values that are not
        // strings.
        return objects(R"([
            {"id": 1, "sku": "A10", "name": "Apple juice", "barcode": "111"},
            {"id": 2, "sku": "A1", "name": "Apple", "barcode": null},
            {"id": 3, "sku": "B7", "name": "Cola can", "barcode": "6281100000017"},
            {"id": 4, "sku": 55, "name": "Sugar", "name_ar": "سكر"}
        ])");
    case TestAccLookupResolvers::warehouse:
        // COLD has no plain "name", so it can be found by name only through its language fields.
        // MAIN and KITCHEN share a word in both Arabic and Persian, which gives the ambiguous
        // cases.
        return objects(R"([
            {"code": "MAIN", "name": "Main store", "name_en": "Main store", "name_ar": "المخزن الرئيسي",
             "name_ku": "کۆگای سەرەکی", "name_fa": "انبار اصلی", "name_tr": "Ana depo"},
            {"code": "KITCHEN", "name": "Kitchen", "name_en": "Kitchen", "name_ar": "مخزن المطبخ",
             "name_fa": "انبار آشپزخانه"},
            {"code": "COLD", "name_en": "Cold room", "name_ar": "غرفة التبريد"}
        ])");
    case TestAccLookupResolvers::unit:
        return objects(R"([
            {"code": "KG", "name": "Kilogram", "name_en": "Kilogram", "name_ar": "كيلوغرام", "name_ku": "کیلۆگرام",
             "name_fa": "کیلوگرم"},
            {"code": "PCS", "name": "Piece", "name_en": "Piece", "name_ar": "قطعة", "name_tr": "Adet"},
            {"code": "BOX", "name": "Box", "name_en": "Box", "name_ar": "صندوق"}
        ])");
    case TestAccLookupResolvers::menuItem:
        return objects(R"([
            {"id": 7, "name": "Chicken shawarma", "name_en": "Chicken shawarma", "name_ar": "شاورما دجاج",
             "name_ku": "شاوەرمەی مریشک"},
            {"id": 8, "name": "Meat shawarma", "name_en": "Meat shawarma", "name_ar": "شاورما لحم",
             "name_fa": "شاورمای گوشت"},
            {"id": 9, "name": "Water", "name_en": "Water", "name_ar": "ماء"}
        ])");
    case TestAccLookupResolvers::expenseType:
        return objects(R"([
            {"code": "ET-RENT", "name": "Rent", "name_en": "Rent", "name_ar": "إيجار"},
            {"code": "ET-FUEL", "name": "Fuel", "name_en": "Fuel", "name_ar": "وقود"},
            {"code": "ET-FEE", "name": "Bank fees", "name_en": "Bank fees", "name_ar": "رسوم مصرفية"}
        ])");
    case TestAccLookupResolvers::lookup:
        // The first row has the name "B" and the second the code "B", so a search that checked
        // code and name row by row would return USD for "b".
        return objects(R"([
            {"id": 1, "code": "USD", "name": "B"},
            {"id": 2, "code": "B", "name": "Dollar"},
            {"id": 3, "code": "EUR", "name": "Euro"},
            {"id": 4, "code": 978, "name": "  Euro cent  "}
        ])");
    }
    return {};
}

std::optional<AccJsonObject> resolveAs(TestAccLookupResolvers::Kind kind, const QList<AccJsonObject> &rows,
                                       const QString &text, AccLocale language)
{
    // The item and lookup resolvers take no language, so the locale column has no effect on their
    // data rows.
    switch (kind) {
    case TestAccLookupResolvers::item:
        return accResolveItemBySkuOrName(rows, text);
    case TestAccLookupResolvers::warehouse:
        return accResolveWarehouseByCodeOrName(rows, text, language);
    case TestAccLookupResolvers::unit:
        return accResolveUnitByCodeOrName(rows, text, language);
    case TestAccLookupResolvers::menuItem:
        return accResolveMenuItemByName(rows, text, language);
    case TestAccLookupResolvers::expenseType:
        return accResolveExpenseTypeByCodeOrName(rows, text, language);
    case TestAccLookupResolvers::lookup:
        return accResolveLookupByCodeOrName(rows, text);
    }
    return std::nullopt;
}

// The row's key in the tables above: its code, sku or id.
QString keyOf(const AccJsonObject &row)
{
    // The order matters: item and lookup rows also carry an id, which must not hide the sku or
    // code. Menu items have neither and are known by id. Numbers come back as text, so the sku 55
    // gives "55".
    for (const char *key : {"code", "sku", "id"}) {
        if (const std::optional<QString> text = asString(row, key))
            return *text;
    }
    // resolves() reads an empty key as "no row", so every row in the tables needs one of the three
    // keys.
    return QString();
}

} // namespace

void TestAccLookupResolvers::resolves_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("found"); // empty: none, and the field opens the picker

    // Plain ints, because a streamed value must have exactly the type of its column; resolves()
    // casts them back to the locale's own enum.
    const int ar = AccLocale::ar, fa = AccLocale::fa, en = AccLocale::en;
    QTest::newRow("item: a1 is A1, not A10") << item << en << "a1" << "A1";
    QTest::newRow("item: blanks and case") << item << en << "  b7 " << "B7";
    QTest::newRow("item: a sku that is a number") << item << en << "55" << "55";
    QTest::newRow("item: barcode by equality") << item << en << "6281100000017" << "B7";
    // "10" occurs inside A10 and inside the long barcode, yet neither counts: for items, sku and
    // barcode match by equality, and parts are looked for in names.
    QTest::newRow("item: part of a sku finds nothing") << item << en << "10" << "";
    QTest::newRow("item: part of a barcode finds nothing") << item << en << "628110" << "";
    // "APPLE" equals one name and is also part of "Apple juice"; the equal name decides before the
    // parts are counted.
    QTest::newRow("item: name by equality before the parts") << item << en << "APPLE" << "A1";
    QTest::newRow("item: the one name holding the text") << item << en << "juice" << "A10";
    // "app" is in both "Apple juice" and "Apple". Two candidates give no row, not the first of
    // them.
    QTest::newRow("item: two names holding it") << item << en << "app" << "";
    QTest::newRow("item: the Arabic name is not an item's") << item << ar << "سكر" << "";
    QTest::newRow("item: empty") << item << en << "   " << "";
    QTest::newRow("warehouse: code") << warehouse << en << "kitchen" << "KITCHEN";
    // Warehouse names match across languages: a Persian name is found from the Arabic interface,
    // and a Turkish one from the English.
    QTest::newRow("warehouse: Persian name, Arabic interface") << warehouse << ar << "انبار اصلی" << "MAIN";
    QTest::newRow("warehouse: Turkish name, English interface") << warehouse << en << "ana depo" << "MAIN";
    QTest::newRow("warehouse: English-only name by the language") << warehouse << en << "cold room" << "COLD";
    // "ol" is in both the code COLD and the name "Cold room", but that is still one row, so it is
    // not ambiguous.
    QTest::newRow("warehouse: part of the code") << warehouse << en << "ol" << "COLD";
    QTest::newRow("warehouse: part of a Persian name") << warehouse << ar << "آشپز" << "KITCHEN";
    QTest::newRow("warehouse: two names holding it") << warehouse << ar << "مخزن" << "";
    QTest::newRow("warehouse: two Persian names holding it") << warehouse << en << "انبار" << "";
    // Units are stricter than warehouses: the Persian name is found under the Persian interface
    // but not under the Arabic one, and the Turkish name is not found under the English one.
    // Arabic and Kurdish names are still found from English.
    QTest::newRow("unit: Persian name, Arabic interface") << unit << ar << "کیلوگرم" << "";
    QTest::newRow("unit: Persian name, Persian interface") << unit << fa << "کیلوگرم" << "KG";
    QTest::newRow("unit: Arabic name, English interface") << unit << en << "صندوق" << "BOX";
    QTest::newRow("unit: Kurdish name, English interface") << unit << en << "کیلۆگرام" << "KG";
    QTest::newRow("unit: Turkish name, English interface") << unit << en << "adet" << "";
    QTest::newRow("unit: code") << unit << ar << "pcs" << "PCS";
    QTest::newRow("unit: part of a name") << unit << en << "iec" << "PCS";
    QTest::newRow("menu item: name in the language") << menuItem << ar << "شاورما لحم" << "8";
    QTest::newRow("menu item: Kurdish name, English interface") << menuItem << en << "شاوەرمەی مریشک" << "7";
    QTest::newRow("menu item: Persian name only in Persian") << menuItem << en << "شاورمای گوشت" << "";
    QTest::newRow("menu item: Persian name, Persian interface") << menuItem << fa << "شاورمای گوشت" << "8";
    QTest::newRow("menu item: two names holding it") << menuItem << en << "shawarma" << "";
    QTest::newRow("menu item: Arabic name") << menuItem << ar << "ماء" << "9";
    QTest::newRow("menu item: the one name holding it") << menuItem << en << "wat" << "9";
    QTest::newRow("expense type: code") << expenseType << en << "et-fuel" << "ET-FUEL";
    QTest::newRow("expense type: Arabic name, Arabic interface") << expenseType << ar << "إيجار" << "ET-RENT";
    // The same text finds ET-RENT under the Arabic interface, so an expense type's Arabic name
    // depends on the language, unlike a unit's.
    QTest::newRow("expense type: Arabic name, English interface") << expenseType << en << "إيجار" << "";
    // Letter variants are folded before comparing: alef with or without hamza here, and Arabic or
    // Persian kaf and yeh in the next two rows, where the stretching tatweel is ignored as well.
    QTest::newRow("expense type: typed without its hamza") << expenseType << ar << "ايجار" << "ET-RENT";
    QTest::newRow("warehouse: Kurdish name in Arabic kaf and yeh") << warehouse << en << "كۆگاي سەرەكي" << "MAIN";
    QTest::newRow("warehouse: part in Persian yeh, tatweel") << warehouse << en << "الرئیـسی" << "MAIN";
    QTest::newRow("expense type: part of a code") << expenseType << en << "fe" << "ET-FEE";
    // "et-f" begins both ET-FUEL and ET-FEE, so it finds nothing, while "fe" above is in ET-FEE
    // alone.
    QTest::newRow("expense type: two codes holding it") << expenseType << en << "et-f" << "";
    QTest::newRow("lookup: every code before any name") << lookup << en << "b" << "B";
    QTest::newRow("lookup: name") << lookup << en << "dollar" << "B";
    QTest::newRow("lookup: a code that is a number") << lookup << en << "978" << "978";
    QTest::newRow("lookup: a padded name") << lookup << en << "euro cent" << "978";
    // "eur" is a whole code and also part of two names; the equal code wins before the parts are
    // looked at.
    QTest::newRow("lookup: a code before the parts") << lookup << en << "eur" << "EUR";
    QTest::newRow("lookup: an equal name held by two") << lookup << en << "euro" << "EUR";
    // "ur" is in the EUR row and in "Euro cent", so two rows hold it and none is returned.
    QTest::newRow("lookup: part of a name, two rows") << lookup << en << "ur" << "";
}

void TestAccLookupResolvers::resolves()
{
    QFETCH(Kind, kind);
    QFETCH(int, locale);
    QFETCH(QString, typed);
    QFETCH(QString, found);
    const std::optional<AccJsonObject> row =
        resolveAs(kind, rowsOf(kind), typed, AccLocale(static_cast<AccLocale::Value>(locale)));
    // A missing row becomes a null string, which compares equal to the empty text in the found
    // column.
    QCOMPARE(row ? keyOf(*row) : QString(), found);
}

void TestAccLookupResolvers::displays_data()
{
    // The name of the display function to call, matched by the chain of comparisons in displays().
    QTest::addColumn<QString>("function");
    QTest::addColumn<int>("locale");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("shown");

    const int ar = AccLocale::ar, en = AccLocale::en;
    QTest::newRow("warehouse: code without names") << "warehouse" << ar << R"({"code": "W1"})" << "W1";
    QTest::newRow("warehouse: code and Arabic name")
        << "warehouse" << ar << R"({"code": " W1 ", "name_ar": "مخزن"})" << "W1 \u2014 مخزن";
    // With one half missing or empty the dash goes too, so the field does not begin or end with a
    // separator.
    QTest::newRow("warehouse: empty code") << "warehouse" << ar << R"({"code": "", "name_ar": "مخزن"})" << "مخزن";
    QTest::newRow("warehouse: no code") << "warehouse" << en << R"({"name": "Main"})" << "Main";
    QTest::newRow("warehouse: nothing") << "warehouse" << en << R"({})" << "";
    QTest::newRow("warehouse: code that is a number") << "warehouse" << en << R"({"code": 3, "name": "Bar"})"
                                                      << "3 \u2014 Bar";
    QTest::newRow("unit: code and name") << "unit" << en << R"({"code": "KG", "name": "Kilogram"})"
                                         << "KG \u2014 Kilogram";
    // A null name counts as no name and leaves the code alone.
    QTest::newRow("unit: no name") << "unit" << ar << R"({"code": "KG", "name": null})" << "KG";
    QTest::newRow("item: sku trimmed") << "item" << en << R"({"sku": " A1 ", "name": "Apple"})" << "A1";
    QTest::newRow("item: no sku") << "item" << en << R"({"name": "Apple"})" << "";
    QTest::newRow("supplier: name trimmed") << "supplier" << en << R"({"code": "S1", "name": " Rafidain "})"
                                            << "Rafidain";
    // The id is not used in place of a missing name; the field stays empty.
    QTest::newRow("debt account: no name") << "debt" << en << R"({"id": 4})" << "";
    QTest::newRow("debt account: name") << "debt" << en << R"({"id": 4, "name": "Ali"})" << "Ali";
    QTest::newRow("currency: code") << "currency" << en << R"({"code": "USD ", "name": "Dollar"})" << "USD";
}

void TestAccLookupResolvers::displays()
{
    QFETCH(QString, function);
    QFETCH(int, locale);
    QFETCH(QString, row);
    QFETCH(QString, shown);
    // Must stay a named local: the object below is a reference into it and is read until the end
    // of the test.
    const AccJson parsed = AccJson::parse(row.toStdString());
    const AccJsonObject &object = parsed.get_ref<const AccJsonObject &>();
    const AccLocale language(static_cast<AccLocale::Value>(locale));
    // Stays empty when no branch matches, so a new display function needs a branch here as well as
    // its data rows.
    QString text;
    if (function == u"warehouse")
        text = accWarehouseNameDisplay(object, language);
    else if (function == u"unit")
        text = accUnitDisplay(object, language);
    else if (function == u"item")
        text = accItemSkuDisplay(object);
    else if (function == u"supplier")
        text = accSupplierNameDisplay(object);
    else if (function == u"debt")
        text = accDebtAccountNameDisplay(object);
    else if (function == u"currency")
        text = accCurrencyCodeDisplay(object);
    QCOMPARE(text, shown);
}

// Runs with a core application and no display, since no widget is created. The class is declared
// in this source file, so its generated moc code has to be included at the end.
QTEST_GUILESS_MAIN(TestAccLookupResolvers)
#include "tst_acc_lookup_resolvers.moc"
