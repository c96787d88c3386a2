/*
 * Checks the three label functions for recipe rows against exact texts. Each data row holds JSON
 * as text, which recipe() parses into the object that the functions read, so missing, null, blank
 * and wrongly typed fields are tested as they would be sent. No widget or service takes part.
 */
#include "core/acc_json_coercion.h"
#include "screens/modules/recipes/acc_recipe_display.h"

#include <QtTest>

// What a recipe row is shown as: its name by kind, its yield and its portion.
class TestAccRecipeDisplay : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void displayName_data();
    void displayName();
    void quantities_data();
    void quantities();
};

namespace {

AccJsonObject recipe(const char *json)
{
    // The parsed value is kept in a local so that it outlives the call to asMap(); the object is
    // then copied out. `json` must hold an object, as the result is dereferenced directly.
    const AccJson value = AccJson::parse(json);
    return *asMap(value);
}

} // namespace

void TestAccRecipeDisplay::displayName_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("locale");
    QTest::addColumn<QString>("shown");
    const int ar = AccLocale::ar, en = AccLocale::en;
    // The item's name wins over the title "T".
    QTest::newRow("prep: its item in the language")
        << R"({"recipe_kind": "prep", "acc_item": {"name_en": "Garlic sauce", "name_ar": "صلصة الثوم"}, "title": "T"})"
        << ar << "صلصة الثوم";
    QTest::newRow("prep: item without a name, the title trimmed")
        << R"({"recipe_kind": "prep", "acc_item": {"code": "X"}, "title": "  Dough  "})" << en << "Dough";
    // A value of the wrong type counts as no item, and the title is used.
    QTest::newRow("prep: item not an object") << R"({"recipe_kind": "prep", "acc_item": 5, "title": "Dough"})" << en
                                              << "Dough";
    QTest::newRow("prep: blank title, the display name")
        << R"({"recipe_kind": "prep", "title": "  ", "display_name": " Base "})" << en << "Base";
    QTest::newRow("prep ignores its menu item")
        << R"({"recipe_kind": "prep", "menu_item": {"name_en": "Plate"}, "display_name": "Base"})" << en << "Base";
    QTest::newRow("menu: its menu item")
        << R"({"recipe_kind": "menu", "menu_item": {"name_en": "Shawarma plate"}, "title": "T"})" << en
        << "Shawarma plate";
    // With no English name, the Arabic one is shown before the display name is tried.
    QTest::newRow("no kind counts as menu")
        << R"({"menu_item": {"name_ar": "صحن شاورما"}, "display_name": "D"})" << en << "صحن شاورما";
    QTest::newRow("menu ignores its title") << R"({"recipe_kind": "menu", "title": "T", "display_name": "D"})" << en
                                            << "D";
    QTest::newRow("display name a dash") << R"({"recipe_kind": "menu", "display_name": "—"})" << en << "—";
    QTest::newRow("nothing at all") << R"({})" << en << "—";
}

void TestAccRecipeDisplay::displayName()
{
    QFETCH(QString, row);
    QFETCH(int, locale);
    QFETCH(QString, shown);
    // UTF-8 keeps the Arabic names intact through the char pointer.
    QCOMPARE(accRecipeDisplayName(recipe(row.toUtf8().constData()), static_cast<AccLocale::Value>(locale)), shown);
}

void TestAccRecipeDisplay::quantities_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("yield");
    QTest::addColumn<QString>("portion");
    QTest::newRow("both with units") << R"({"yield_qty": 2.5, "yield_unit": " kg ", "portion_qty": 0.25, "portion_unit": "kg"})"
                                     << "2.5 kg" << "0.25 kg";
    // Quantities keep the form they came in: 4.0 does not become 4, nor "1.50" 1.5. A blank unit
    // adds no trailing space.
    QTest::newRow("as sent: a real and a text")
        << R"({"yield_qty": 4.0, "portion_qty": "1.50", "portion_unit": "  "})" << "4.0" << "1.50";
    // The defaults differ: a missing yield counts as 1 and keeps its unit, while a missing portion
    // is a lone dash without one.
    QTest::newRow("missing quantities") << R"({"yield_unit": "kg", "portion_unit": "kg"})" << "1 kg" << "—";
    QTest::newRow("null quantities") << R"({"yield_qty": null, "portion_qty": null})" << "1" << "—";
}

void TestAccRecipeDisplay::quantities()
{
    QFETCH(QString, row);
    QFETCH(QString, yield);
    QFETCH(QString, portion);
    const AccJsonObject object = recipe(row.toUtf8().constData());
    QCOMPARE(accRecipeYieldLabel(object), yield);
    QCOMPARE(accRecipePortionLabel(object), portion);
}

// Only strings are handled, so no GUI application is started.
QTEST_GUILESS_MAIN(TestAccRecipeDisplay)
#include "tst_acc_recipe_display.moc"
