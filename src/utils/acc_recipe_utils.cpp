/*
 * Works out how many portions a recipe batch gives and builds the texts that describe a recipe.
 * Unit names, English or Arabic, are normalized and looked up in a table that gives their
 * dimension and factor; the portion count uses it to compare quantities written in different
 * units. The labels use a second table, from unit to translation key, and share one helper that
 * joins quantity and unit. accRecipeSubject combines name, kind and yield label. The only shared
 * state is the two constant tables, built on first use.
 */
#include "utils/acc_recipe_utils.h"

#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_localized_name.h"
#include "utils/acc_json_display.h"
#include "utils/acc_number_format.h"

#include <QHash>

#include <functional>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace {

// A written form of a unit: its dimension, and what a quantity in it is
// divided by to reach the dimension's base (grams and millilitres: 1000).
struct UnitForm
{
    AccRecipeUnitDimension dimension;
    double perBase;
};

// Keys must be in lower case, because formOf lower-cases the unit before looking it up; a key such
// as "L" would never be found.
const QHash<QString, UnitForm> &unitForms()
{
    static const QHash<QString, UnitForm> forms = [] {
        QHash<QString, UnitForm> table;
        const auto add = [&table](AccRecipeUnitDimension dimension, double perBase,
                                  std::initializer_list<const char16_t *> names) {
            for (const char16_t *name : names)
                table.insert(QString::fromUtf16(name), UnitForm{dimension, perBase});
        };
        using D = AccRecipeUnitDimension;
        // Kilograms and litres are the bases with factor 1, so 500 g becomes 500 / 1000 = 0.5.
        add(D::mass, 1, {u"kg", u"كغ", u"كيلو", u"كيلوغرام"});
        add(D::mass, 1000, {u"g", u"غ", u"غرام", u"gram", u"grams"});
        add(D::volume, 1, {u"l", u"لتر", u"ltr", u"liter", u"litre"});
        add(D::volume, 1000, {u"ml", u"مل", u"مليلتر"});
        // Serving units all have factor 1: a plate and a piece count alike, with no conversion
        // between them.
        add(D::count, 1,
            {u"plate", u"portion", u"cup", u"bottle", u"piece", u"pcs", u"pc", u"صحن", u"حصة", u"طبق", u"كاسة",
             u"كأس", u"زجاجة", u"قطعة", u"قطعه"});
        return table;
    }();
    return forms;
}

// Holds fewer forms than unitForms: "gram" or "كغ" is known as a mass but has no label here, so it
// is shown as stored. Keys are in lower case for the same lookup rule.
const QHash<QString, QString> &unitLabelKeys()
{
    static const QHash<QString, QString> keys = [] {
        QHash<QString, QString> table{
            {QStringLiteral("kg"), QStringLiteral("recipes.unitKg")},
            {QStringLiteral("g"), QStringLiteral("recipes.unitG")},
            {QStringLiteral("l"), QStringLiteral("recipes.unitL")},
            {QStringLiteral("plate"), QStringLiteral("recipes.unitPlate")},
            {QStringLiteral("cup"), QStringLiteral("recipes.unitCup")},
            {QStringLiteral("bottle"), QStringLiteral("recipes.unitBottle")},
            {QStringLiteral("portion"), QStringLiteral("recipes.unitPortion")},
        };
        for (const char16_t *piece : {u"piece", u"pcs", u"pc", u"قطعة", u"قطعه"})
            table.insert(QString::fromUtf16(piece), QStringLiteral("recipes.unitPiece"));
        return table;
    }();
    return keys;
}

QString normalized(const QString &unit)
{
    return unit.trimmed().toLower();
}

// An unknown or blank unit gives none, which callers must tell apart from a known dimension.
std::optional<UnitForm> formOf(const QString &unit)
{
    const auto it = unitForms().constFind(normalized(unit));
    if (it == unitForms().cend())
        return std::nullopt;
    return *it;
}

// A quantity the service sent as a JSON number; none for anything else
// (absent, null, a number sent as text).
std::optional<double> numberOf(const AccJsonObject &recipe, std::string_view key)
{
    const AccJson *value = accJsonFind(recipe, key);
    if (!value || !value->is_number())
        return std::nullopt;
    return asDouble(*value);
}

QString translated(const QString &key, const AccRecipeTranslate &translate)
{
    // An empty function object is allowed and falls back to accT; calling it would throw.
    return translate ? translate(key) : accT(key);
}

// `quantity`, then a blank and `unit` (trimmed) shown by `showUnit`, when
// there is a unit.
QString withUnit(const QString &quantity, const AccJsonObject &recipe, const char *unitKey,
                 const std::function<QString(const QString &)> &showUnit)
{
    const QString unit = accJsonTrimmed(recipe, unitKey);
    return unit.isEmpty() ? quantity : quantity + QLatin1Char(' ') + showUnit(unit);
}

// The quantity under `qtyKey` as sent (`whenAbsent` without one) with its
// unit; "—" when the quantity is absent and there is nothing in its place.
QString quantityLabel(const AccJsonObject &recipe, const char *qtyKey, const char *unitKey,
                      const std::optional<QString> &whenAbsent,
                      const std::function<QString(const QString &)> &showUnit)
{
    const std::optional<QString> quantity = asString(recipe, qtyKey);
    if (!quantity && !whenAbsent)
        return accDash;
    return withUnit(quantity ? *quantity : *whenAbsent, recipe, unitKey, showUnit);
}

// Passed as `showUnit` by the labels that are not localized, so that they share quantityLabel with
// the localized ones.
QString storedUnit(const QString &unit)
{
    return unit;
}

// The name of the object under `key` in `locale`; empty when there is no such
// object or it has no name.
QString recipeNameOf(const AccJsonObject &recipe, const char *key, AccLocale locale)
{
    const AccJsonObject *object = asMap(recipe, key);
    if (!object)
        return {};
    // The resolver's dash becomes an empty text, so that accRecipeDisplayName goes on to its next
    // source instead of stopping at a dash.
    const QString name = AccLocalizedName::resolve(*object, locale);
    return name == accDash ? QString() : name;
}

} // namespace

bool accRecipeIsCountableServingUnit(const QString &unit)
{
    const std::optional<UnitForm> form = formOf(unit);
    return form && form->dimension == AccRecipeUnitDimension::count;
}

std::optional<AccRecipeUnitDimension> accRecipeUnitDimension(const QString &unit)
{
    const std::optional<UnitForm> form = formOf(unit);
    if (!form)
        return std::nullopt;
    return form->dimension;
}

// Makes quantities of one dimension comparable: 250 g gives 0.25 and 2 kg gives 2. A blank unit
// leaves the quantity as it is, while an unknown one gives none. The result carries no dimension,
// so callers must compare dimensions first.
std::optional<double> accRecipeQtyToComparableBase(const QString &unit, double qty)
{
    if (normalized(unit).isEmpty())
        return qty;
    const std::optional<UnitForm> form = formOf(unit);
    if (!form)
        return std::nullopt;
    return form->perBase == 1 ? qty : qty / form->perBase;
}

// Takes the first rule that applies: a positive count sent by the service, servings per batch, a
// ratio in a common base, then the bare ratio. 0 means that the count cannot be told.
double accRecipePortionsPerBatch(const AccJsonObject &recipe)
{
    if (const std::optional<double> given = numberOf(recipe, "portions_per_batch"); given && *given > 0)
        return *given;
    const std::optional<double> yieldQty = numberOf(recipe, "yield_qty");
    const std::optional<double> portionQty = numberOf(recipe, "portion_qty");
    // Rules out a zero divisor for all the ratios below.
    if (!yieldQty || !portionQty || *portionQty <= 0)
        return 0;
    const double yield = *yieldQty;
    const double portion = *portionQty;
    const QString yieldUnit = accJsonTrimmed(recipe, "yield_unit");
    const QString portionUnit = accJsonTrimmed(recipe, "portion_unit");
    // Divides the numbers without regard to their units; a yield of zero or less gives 0.
    const auto plainRatio = [&] { return yield > 0 ? yield / portion : 0.0; };

    // With a yield of 5 kg and a portion of 20 plates the answer is 20, not 5 / 20. A blank or
    // unknown yield unit is not countable either and takes the same way.
    if (accRecipeIsCountableServingUnit(portionUnit)) {
        // Servings out of a weighed or measured batch: the portion quantity
        // is the number of servings one batch gives.
        if (!accRecipeIsCountableServingUnit(yieldUnit))
            return portion;
        // Both sides are counted: 24 pieces in portions of 2 pieces give 12.
        return plainRatio();
    }
    const std::optional<AccRecipeUnitDimension> yieldDimension = accRecipeUnitDimension(yieldUnit);
    const std::optional<AccRecipeUnitDimension> portionDimension = accRecipeUnitDimension(portionUnit);
    // Dimensions must match before the bases are divided, or kilograms would be divided by litres.
    if (yieldDimension && portionDimension && *yieldDimension == *portionDimension) {
        const std::optional<double> yieldBase = accRecipeQtyToComparableBase(yieldUnit, yield);
        const std::optional<double> portionBase = accRecipeQtyToComparableBase(portionUnit, portion);
        // 5 kg in portions of 250 g: 5 / 0.25 = 20.
        if (yieldBase && portionBase && *portionBase > 0)
            return *yieldBase / *portionBase;
    }
    // Reached when a unit is unknown or blank or the dimensions differ; the numbers are then taken
    // as if in one unit.
    return plainRatio();
}

QString accRecipeYieldUnitLabel(const QString &unit, const AccRecipeTranslate &translate)
{
    const auto it = unitLabelKeys().constFind(normalized(unit));
    // Returns the caller's text, not the normalized form, so an unknown unit keeps its letter
    // case.
    if (it == unitLabelKeys().cend())
        return unit;
    return translated(*it, translate);
}

QString accRecipeYieldLabel(const AccJsonObject &recipe)
{
    // A missing yield quantity counts as one batch unit, whereas a missing portion quantity shows
    // as a dash.
    return quantityLabel(recipe, "yield_qty", "yield_unit", QStringLiteral("1"), storedUnit);
}

QString accRecipePortionLabel(const AccJsonObject &recipe)
{
    return quantityLabel(recipe, "portion_qty", "portion_unit", std::nullopt, storedUnit);
}

QString accRecipeYieldLabelLocalized(const AccJsonObject &recipe, const AccRecipeTranslate &translate)
{
    return quantityLabel(recipe, "yield_qty", "yield_unit", QStringLiteral("1"),
                         [&translate](const QString &unit) { return accRecipeYieldUnitLabel(unit, translate); });
}

QString accRecipePortionLabelLocalized(const AccJsonObject &recipe, const AccRecipeTranslate &translate)
{
    return quantityLabel(recipe, "portion_qty", "portion_unit", std::nullopt,
                         [&translate](const QString &unit) { return accRecipeYieldUnitLabel(unit, translate); });
}

QString accRecipeDisplayName(const AccJsonObject &recipe, AccLocale locale)
{
    QString name;
    // A recipe without a kind is handled as a menu recipe, as any kind but "prep" is.
    if (asString(recipe, "recipe_kind") == QStringLiteral("prep")) {
        name = recipeNameOf(recipe, "acc_item", locale);
        // A prep recipe is named after its stock item, then its own title; both kinds end with
        // "display_name" and, failing that, the dash.
        if (name.isEmpty())
            name = accJsonTrimmed(recipe, "title");
    } else {
        name = recipeNameOf(recipe, "menu_item", locale);
    }
    if (!name.isEmpty())
        return name;
    const QString display = accJsonTrimmed(recipe, "display_name");
    return display.isEmpty() ? accDash : display;
}

QString accRecipeSubject(const AccJsonObject &recipe, AccLocale locale)
{
    const AccL10n l10n(locale);
    const bool prep = asString(recipe, "recipe_kind") == QStringLiteral("prep");
    const QString kind = l10n.t(prep ? QStringLiteral("recipes.kindPrepBadge") : QStringLiteral("recipes.kindMenu"));
    // The translator is bound to `locale`, so the unit is written in the same language as the name
    // and the kind.
    const QString yield = accRecipeYieldLabelLocalized(recipe, [&l10n](const QString &key) { return l10n.t(key); });
    // The yield is isolated so that "5 kg" keeps its order inside a right-to-left line.
    return accRecipeDisplayName(recipe, locale) + QStringLiteral(" \u2014 ") + kind + QStringLiteral(" \u00B7 ")
           + accLtrIsolated(yield);
}

// None means that there is no menu item or no readable price, which differs from a price of 0.
std::optional<double> accRecipeMenuSellPrice(const AccJsonObject &recipe)
{
    const AccJsonObject *menuItem = asMap(recipe, "menu_item");
    if (!menuItem)
        return std::nullopt;
    return asDouble(*menuItem, "price");
}
