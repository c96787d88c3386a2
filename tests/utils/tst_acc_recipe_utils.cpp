/*
 * Checks the recipe helper functions with small JSON rows, each parsed by recipe() into the object
 * type the helpers take. The data tables hold the input row and the expected result, and the
 * matching test function makes the calls and compares. Label functions take a lookup for
 * translated texts; most tests pass keyItself(), which returns the key in angle brackets, so the
 * result shows whether a label was looked up or the unit kept as sent. One test leaves the lookup
 * out and switches the shared locale instead.
 */
#include "core/acc_json_coercion.h"
#include "l10n/acc_locale_controller.h"
#include "utils/acc_recipe_utils.h"

#include <QtTest>

#include <optional>

// What a recipe's quantities mean (units, bases, portions per batch) and
// what a recipe row is shown as: its name by kind, its yield and portion,
// the units' labels and the menu item's price.
class TestAccRecipeUtils : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void portionsPerBatch_data();
    void portionsPerBatch();
    void units_data();
    void units();
    void displayName_data();
    void displayName();
    void quantities_data();
    void quantities();
    void labelsInTheLanguage();
    void menuSellPrice_data();
    void menuSellPrice();
};

namespace {

// The text must be a JSON object, because the result of asMap() is dereferenced without a test.
// The object is returned by value, since the parsed document ends with this function.
AccJsonObject recipe(const QString &json)
{
    const AccJson value = AccJson::parse(json.toStdString());
    return *asMap(value);
}

// A lookup that shows which label was asked for.
QString keyItself(const QString &key)
{
    // The brackets tell a looked-up label from a raw unit: "kg" becomes "<recipes.unitKg>", while
    // an unmapped "box" stays "box".
    return QLatin1Char('<') + key + QLatin1Char('>');
}

} // namespace

// The rows go from the service's own count, through units that can be converted, to the fallbacks
// and to input that gives 0.
void TestAccRecipeUtils::portionsPerBatch_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<double>("portions");

    // 8 kg by 0.2 kg would give 40, so the 12 can come from portions_per_batch alone.
    QTest::newRow("the service's count wins")
        << R"({"portions_per_batch": 12, "yield_qty": 8, "yield_unit": "kg", "portion_qty": 0.2, "portion_unit": "kg"})"
        << 12.0;
    // A count is used when it is a number above 0. With 0, -3 or the text "12" the result is
    // worked out from the quantities: 8 / 0.2 = 40.
    QTest::newRow("the service's 0 is ignored")
        << R"({"portions_per_batch": 0, "yield_qty": 8, "yield_unit": "kg", "portion_qty": 0.2, "portion_unit": "kg"})"
        << 40.0;
    QTest::newRow("a negative count is ignored")
        << R"({"portions_per_batch": -3, "yield_qty": 8, "yield_unit": "kg", "portion_qty": 0.2, "portion_unit": "kg"})"
        << 40.0;
    QTest::newRow("a count sent as text is ignored")
        << R"({"portions_per_batch": "12", "yield_qty": 8, "yield_unit": "kg", "portion_qty": 0.2, "portion_unit": "kg"})"
        << 40.0;
    QTest::newRow("8 kg by 0.2 kg") << R"({"yield_qty": 8, "yield_unit": "kg", "portion_qty": 0.2, "portion_unit": "kg"})"
                                    << 40.0;
    // Both sides are brought to the same base before dividing: 200 g is 0.2 kg, and 1 / 0.2 = 5.
    QTest::newRow("1 kg by 200 g") << R"({"yield_qty": 1, "yield_unit": "kg", "portion_qty": 200, "portion_unit": "g"})"
                                   << 5.0;
    QTest::newRow("2 L by 250 ml") << R"({"yield_qty": 2, "yield_unit": "L", "portion_qty": 250, "portion_unit": "ml"})"
                                   << 8.0;
    // Units are matched without regard to case or outer blanks: "G" is grams, so 1 / 0.25 = 4.
    QTest::newRow("upper case with blanks")
        << R"({"yield_qty": 1, "yield_unit": "KG ", "portion_qty": 250, "portion_unit": "G"})" << 4.0;
    QTest::newRow("Arabic units") << R"({"yield_qty": 1.5, "yield_unit": "كغ", "portion_qty": 250, "portion_unit": "غرام"})"
                                  << 6.0;
    // A portion in a serving unit, taken from a batch that is not counted, is itself the number of
    // portions. The result is 2, not 1 / 2.
    QTest::newRow("2 plates from 1 kg: the portion count")
        << R"({"yield_qty": 1, "yield_unit": "kg", "portion_qty": 2, "portion_unit": "plate"})" << 2.0;
    // A batch without a unit is treated the same way: 3 servings, and the yield of 5 plays no
    // part.
    QTest::newRow("servings from a batch without a unit")
        << R"({"yield_qty": 5, "portion_qty": 3, "portion_unit": "صحن"})" << 3.0;
    // When both sides are counted, the quantities are divided: 10 / 2 = 5. The rule for plates
    // above would have given 2.
    QTest::newRow("10 pieces by 2 pieces")
        << R"({"yield_qty": 10, "yield_unit": "piece", "portion_qty": 2, "portion_unit": "piece"})" << 5.0;
    // An empty batch gives 0 / 2 = 0 and does not fall back to the portion count.
    QTest::newRow("0 pieces by 2 pieces")
        << R"({"yield_qty": 0, "yield_unit": "piece", "portion_qty": 2, "portion_unit": "piece"})" << 0.0;
    // Mass and volume have no common base, so the numbers are divided as they stand: 1 / 250 =
    // 0.004.
    QTest::newRow("different dimensions: the plain ratio")
        << R"({"yield_qty": 1, "yield_unit": "kg", "portion_qty": 250, "portion_unit": "ml"})" << 0.004;
    // The rule for servings looks at the portion's unit, not the batch's. Here the portion is
    // weighed, so 12 / 0.5 = 24.
    QTest::newRow("a weighed portion of a counted batch: the plain ratio")
        << R"({"yield_qty": 12, "yield_unit": "piece", "portion_qty": 0.5, "portion_unit": "kg"})" << 24.0;
    QTest::newRow("an unknown unit: the plain ratio")
        << R"({"yield_qty": 10, "yield_unit": "box", "portion_qty": 2, "portion_unit": "box"})" << 5.0;
    QTest::newRow("no units: the plain ratio") << R"({"yield_qty": 9, "portion_qty": 4})" << 2.25;
    // Quantities sent as text are not converted for this calculation; the result is 0, as for a
    // missing quantity.
    QTest::newRow("a yield sent as text")
        << R"({"yield_qty": "8", "yield_unit": "kg", "portion_qty": 0.2, "portion_unit": "kg"})" << 0.0;
    QTest::newRow("a portion sent as text")
        << R"({"yield_qty": 8, "yield_unit": "kg", "portion_qty": "0.2", "portion_unit": "kg"})" << 0.0;
    // A portion of 0 must not reach the division. It gives 0 for weighed portions and for plates
    // alike.
    QTest::newRow("portion 0") << R"({"yield_qty": 8, "yield_unit": "kg", "portion_qty": 0, "portion_unit": "kg"})"
                               << 0.0;
    QTest::newRow("portion 0 in plates") << R"({"yield_qty": 8, "yield_unit": "kg", "portion_qty": 0, "portion_unit": "plate"})"
                                         << 0.0;
    QTest::newRow("no yield") << R"({"yield_unit": "kg", "portion_qty": 0.2, "portion_unit": "kg"})" << 0.0;
    QTest::newRow("null portion") << R"({"yield_qty": 8, "portion_qty": null})" << 0.0;
    QTest::newRow("nothing at all") << R"({})" << 0.0;
}

void TestAccRecipeUtils::portionsPerBatch()
{
    QFETCH(QString, row);
    QFETCH(double, portions);
    // QCOMPARE on doubles allows a tiny relative difference, which quotients such as 8 / 0.2 need.
    QCOMPARE(accRecipePortionsPerBatch(recipe(row)), portions);
}

// One row describes a unit to four functions: its label, its dimension, its base quantity and
// whether it counts servings.
void TestAccRecipeUtils::units_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("label");      // through keyItself
    QTest::addColumn<int>("dimension");      // -1: none
    // The base is kilograms for mass, litres for volume and the plain number for counts, so 2 g
    // gives 0.002 and 2 cups give 2.
    QTest::addColumn<QVariant>("baseOfTwo"); // null: none
    QTest::addColumn<bool>("countable");

    using D = AccRecipeUnitDimension;
    const int mass = int(D::mass), volume = int(D::volume), count = int(D::count);
    QTest::newRow("kg") << "kg" << "<recipes.unitKg>" << mass << QVariant(2.0) << false;
    QTest::newRow("KG with blanks") << " KG " << "<recipes.unitKg>" << mass << QVariant(2.0) << false;
    // A spelling can be understood as a unit and still have no translated label. It converts like
    // "kg" but is shown as written.
    QTest::newRow("كغ: its own label, kilograms") << "كغ" << "كغ" << mass << QVariant(2.0) << false;
    QTest::newRow("g") << "g" << "<recipes.unitG>" << mass << QVariant(0.002) << false;
    QTest::newRow("grams") << "Grams" << "Grams" << mass << QVariant(0.002) << false;
    QTest::newRow("غرام") << "غرام" << "غرام" << mass << QVariant(0.002) << false;
    QTest::newRow("L") << "L" << "<recipes.unitL>" << volume << QVariant(2.0) << false;
    QTest::newRow("l") << "l" << "<recipes.unitL>" << volume << QVariant(2.0) << false;
    QTest::newRow("litre") << "litre" << "litre" << volume << QVariant(2.0) << false;
    // Converts to litres, yet has no label key, so the text itself is shown.
    QTest::newRow("ml") << "ml" << "ml" << volume << QVariant(0.002) << false;
    QTest::newRow("مل") << "مل" << "مل" << volume << QVariant(0.002) << false;
    QTest::newRow("plate") << "Plate" << "<recipes.unitPlate>" << count << QVariant(2.0) << true;
    QTest::newRow("cup") << "cup" << "<recipes.unitCup>" << count << QVariant(2.0) << true;
    QTest::newRow("bottle") << "bottle" << "<recipes.unitBottle>" << count << QVariant(2.0) << true;
    QTest::newRow("portion") << "portion" << "<recipes.unitPortion>" << count << QVariant(2.0) << true;
    QTest::newRow("piece") << "piece" << "<recipes.unitPiece>" << count << QVariant(2.0) << true;
    // "PCS" and "قطعة" share the label of "piece", whereas "صحن" further down keeps its own text.
    QTest::newRow("pcs") << "PCS" << "<recipes.unitPiece>" << count << QVariant(2.0) << true;
    QTest::newRow("قطعة") << "قطعة" << "<recipes.unitPiece>" << count << QVariant(2.0) << true;
    QTest::newRow("صحن") << "صحن" << "صحن" << count << QVariant(2.0) << true;
    // An unknown unit has no dimension and no base, and its label keeps even the outer blanks.
    QTest::newRow("an unknown unit, kept as given") << " Box " << " Box " << -1 << QVariant() << false;
    // Differs from an unknown unit: without a unit there is no dimension, but the quantity still
    // passes through as 2. A caller cannot infer one from the other.
    QTest::newRow("no unit") << "" << "" << -1 << QVariant(2.0) << false;
}

void TestAccRecipeUtils::units()
{
    QFETCH(QString, unit);
    QFETCH(QString, label);
    QFETCH(int, dimension);
    QFETCH(QVariant, baseOfTwo);
    QFETCH(bool, countable);
    QCOMPARE(accRecipeYieldUnitLabel(unit, keyItself), label);
    const std::optional<AccRecipeUnitDimension> found = accRecipeUnitDimension(unit);
    // An absent dimension is compared as -1, the mark used in the table.
    QCOMPARE(found ? int(*found) : -1, dimension);
    const std::optional<double> base = accRecipeQtyToComparableBase(unit, 2);
    // Presence is compared first, so the value is read only when there is one.
    QCOMPARE(base.has_value(), !baseOfTwo.isNull());
    if (base)
        QCOMPARE(*base, baseOfTwo.toDouble());
    QCOMPARE(accRecipeIsCountableServingUnit(unit), countable);
}

// A prep recipe tries the name of its acc_item, then its title, then display_name. A menu recipe
// tries the name of its menu_item, then display_name. A dash is shown when nothing is left.
void TestAccRecipeUtils::displayName_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<int>("locale");
    QTest::addColumn<QString>("shown");
    const int ar = AccLocale::ar, en = AccLocale::en;
    QTest::newRow("prep: its item in the language")
        << R"({"recipe_kind": "prep", "acc_item": {"name_en": "Garlic sauce", "name_ar": "صلصة الثوم"}, "title": "T"})"
        << ar << "صلصة الثوم";
    // An acc_item without a name, or one that is not an object, is passed over and the title is
    // used, trimmed.
    QTest::newRow("prep: item without a name, the title trimmed")
        << R"({"recipe_kind": "prep", "acc_item": {"code": "X"}, "title": " Hummus "})" << en << "Hummus";
    QTest::newRow("prep: item not an object") << R"({"recipe_kind": "prep", "acc_item": 5, "title": "Dough"})" << en
                                              << "Dough";
    // A title of blanks counts as missing.
    QTest::newRow("prep: blank title, the display name")
        << R"({"recipe_kind": "prep", "title": "  ", "display_name": " Base "})" << en << "Base";
    QTest::newRow("prep ignores its menu item")
        << R"({"recipe_kind": "prep", "menu_item": {"name_en": "Plate"}, "display_name": "Base"})" << en << "Base";
    QTest::newRow("menu: its menu item")
        << R"({"recipe_kind": "menu", "menu_item": {"name_en": "Shawarma plate"}, "title": "T"})" << en
        << "Shawarma plate";
    // The locale is English but the item has only an Arabic name; that name is still preferred to
    // display_name.
    QTest::newRow("no kind counts as menu")
        << R"({"menu_item": {"name_ar": "صحن شاورما"}, "display_name": "D"})" << en << "صحن شاورما";
    // The title belongs to prep recipes alone, so "T" is skipped here.
    QTest::newRow("menu ignores its title") << R"({"recipe_kind": "menu", "title": "T", "display_name": "D"})" << en
                                            << "D";
    QTest::newRow("display name a dash") << R"({"recipe_kind": "menu", "display_name": "—"})" << en << "—";
    QTest::newRow("nothing at all") << R"({})" << en << "—";
}

void TestAccRecipeUtils::displayName()
{
    QFETCH(QString, row);
    QFETCH(int, locale);
    QFETCH(QString, shown);
    QCOMPARE(accRecipeDisplayName(recipe(row), static_cast<AccLocale::Value>(locale)), shown);
}

// A row is checked in two forms: the plain labels keep the unit as sent, and the localized ones
// pass it through the lookup.
void TestAccRecipeUtils::quantities_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("yield");
    QTest::addColumn<QString>("portion");
    QTest::addColumn<QString>("yieldLocalized");
    QTest::addColumn<QString>("portionLocalized");
    QTest::newRow("both with units")
        << R"({"yield_qty": 2.5, "yield_unit": " kg ", "portion_qty": 0.25, "portion_unit": "kg"})" << "2.5 kg"
        << "0.25 kg" << "2.5 <recipes.unitKg>" << "0.25 <recipes.unitKg>";
    // The number is shown in the form it was sent: the text "1.50" keeps its last zero. A blank
    // unit adds nothing, not even a space.
    QTest::newRow("as sent: an integer, a real and a text")
        << R"({"yield_qty": 8, "yield_unit": "L", "portion_qty": "1.50", "portion_unit": "  "})" << "8 L" << "1.50"
        << "8 <recipes.unitL>" << "1.50";
    // The real 8.0 stays "8.0", unlike the integer 8 in the row above.
    QTest::newRow("a whole real keeps its decimal")
        << R"({"yield_qty": 8.0, "yield_unit": "كغ", "portion_qty": 2, "portion_unit": "plate"})" << "8.0 كغ"
        << "2 plate" << "8.0 كغ" << "2 <recipes.unitPlate>";
    QTest::newRow("no grouping") << R"({"yield_qty": 12500, "yield_unit": "g"})" << "12500 g" << "—"
                                 << "12500 <recipes.unitG>" << "—";
    // The two quantities differ when absent or null: a yield is taken as 1, while a portion
    // becomes a dash and drops its unit.
    QTest::newRow("missing quantities") << R"({"yield_unit": "kg", "portion_unit": "kg"})" << "1 kg" << "—"
                                        << "1 <recipes.unitKg>" << "—";
    QTest::newRow("null quantities") << R"({"yield_qty": null, "portion_qty": null})" << "1" << "—" << "1" << "—";
    QTest::newRow("an unknown unit") << R"({"yield_qty": 3, "yield_unit": "box", "portion_qty": 1, "portion_unit": "Tray"})"
                                     << "3 box" << "1 Tray" << "3 box" << "1 Tray";
}

void TestAccRecipeUtils::quantities()
{
    QFETCH(QString, row);
    QFETCH(QString, yield);
    QFETCH(QString, portion);
    QFETCH(QString, yieldLocalized);
    QFETCH(QString, portionLocalized);
    const AccJsonObject object = recipe(row);
    QCOMPARE(accRecipeYieldLabel(object), yield);
    QCOMPARE(accRecipePortionLabel(object), portion);
    QCOMPARE(accRecipeYieldLabelLocalized(object, keyItself), yieldLocalized);
    QCOMPARE(accRecipePortionLabelLocalized(object, keyItself), portionLocalized);
}

// Without a lookup of its own, a label comes in the current language.
void TestAccRecipeUtils::labelsInTheLanguage()
{
    const AccJsonObject row = recipe(R"({"yield_qty": 8, "yield_unit": "kg", "portion_qty": 1, "portion_unit": "L"})");
    // The locale is set first because the calls below pass no lookup and take their labels from
    // the controller's language.
    AccLocaleController::instance()->setLocale(AccLocale::en);
    QCOMPARE(accRecipeYieldLabelLocalized(row), QStringLiteral("8 kg"));
    QCOMPARE(accRecipePortionLabelLocalized(row), QStringLiteral("1 L"));
    AccLocaleController::instance()->setLocale(AccLocale::ar);
    QCOMPARE(accRecipeYieldLabelLocalized(row), QStringLiteral("8 كغم"));
    QCOMPARE(accRecipeYieldUnitLabel(QStringLiteral("piece")), QStringLiteral("قطعة"));
    // The controller is shared, so English is put back for the tests that run after this one.
    AccLocaleController::instance()->setLocale(AccLocale::en);
}

// A price may be a number or a text that reads as one. Other cases give no price, which differs
// from a price of 0.
void TestAccRecipeUtils::menuSellPrice_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QVariant>("price"); // null: none
    QTest::newRow("a number") << R"({"menu_item": {"price": 2500.5}})" << QVariant(2500.5);
    QTest::newRow("a text of digits") << R"({"menu_item": {"price": "2500"}})" << QVariant(2500.0);
    QTest::newRow("a text that is no number") << R"({"menu_item": {"price": "abc"}})" << QVariant();
    // The text must be a plain number: "2500" is read, but the comma in "2,500" makes it
    // unreadable.
    QTest::newRow("a grouped text is no number") << R"({"menu_item": {"price": "2,500"}})" << QVariant();
    QTest::newRow("no price") << R"({"menu_item": {"name": "Tea"}})" << QVariant();
    QTest::newRow("no menu item") << R"({"display_name": "Tea"})" << QVariant();
    QTest::newRow("a menu item that is not an object") << R"({"menu_item": 4})" << QVariant();
}

void TestAccRecipeUtils::menuSellPrice()
{
    QFETCH(QString, row);
    QFETCH(QVariant, price);
    const std::optional<double> found = accRecipeMenuSellPrice(recipe(row));
    // Checks presence before value, so an absent price cannot be mistaken for 0.
    QCOMPARE(found.has_value(), !price.isNull());
    if (found)
        QCOMPARE(*found, price.toDouble());
}

QTEST_GUILESS_MAIN(TestAccRecipeUtils)
#include "tst_acc_recipe_utils.moc"
