#pragma once

#include "core/acc_json.h"
#include "l10n/acc_locale.h"

#include <QString>

#include <functional>
#include <optional>

// What the quantities of a recipe mean, and the texts under which a recipe
// row of the service is listed. A recipe says what one batch yields ("yield_qty"
// and "yield_unit", 8 kg) and how large one portion is ("portion_qty" and
// "portion_unit", 0.2 kg, or 2 plates). Units are free texts: they are
// compared trimmed and lower-cased, in English or in Arabic ("kg", "كغ",
// "غرام", "ml", "صحن" ...). None of these functions fails on a malformed row.

// The kind of quantity a unit measures.
enum class AccRecipeUnitDimension
{
    mass,   // base: the kilogram ("kg", "g", "كغ", "غرام" ...)
    volume, // base: the litre ("l", "ml", "لتر", "مل" ...)
    count,  // servings counted one by one ("plate", "piece", "cup", "صحن" ...)
};

// A label lookup: a label key in, its text out (accT of the current language
// when none is given).
using AccRecipeTranslate = std::function<QString(const QString &key)>;

// Whether `unit` counts servings ("plate", "portion", "cup", "bottle",
// "piece", "pcs", "pc" and their Arabic forms).
bool accRecipeIsCountableServingUnit(const QString &unit);

// The dimension of `unit`; none for an empty unit or one not known here.
std::optional<AccRecipeUnitDimension> accRecipeUnitDimension(const QString &unit);

// `qty` in its dimension's base: grams and millilitres are divided by 1000,
// kilograms, litres and counted servings stay; an empty unit leaves `qty` as it
// is. None for a unit not known here.
std::optional<double> accRecipeQtyToComparableBase(const QString &unit, double qty);

// How many portions one batch of `recipe` gives; 0 when that cannot be told.
//
// - "portions_per_batch", when the service sent it as a number above 0;
// - 0 unless both "yield_qty" and "portion_qty" are numbers (a number sent as
//   text does not count) and the portion is above 0;
// - a portion in counted servings out of a batch that is not counted (2 plates
//   from 1 kg): the portion quantity itself; out of a counted batch (10 pieces,
//   2 a portion): yield / portion;
// - units of one dimension: the ratio in the base (1 kg over 200 g gives 5);
// - anything else, units of different or unknown dimensions included: the
//   plain ratio of the two numbers (1 kg over 250 ml gives 0.004).
// A yield not above 0 gives 0 wherever the ratio of the numbers is taken.
double accRecipePortionsPerBatch(const AccJsonObject &recipe);

// The label of `unit`: "recipes.unitKg", "recipes.unitG", "recipes.unitL",
// "recipes.unitPlate", "recipes.unitCup", "recipes.unitBottle",
// "recipes.unitPortion" or "recipes.unitPiece" (also for "pcs", "pc", "قطعة")
// looked up through `translate`; any other unit comes back exactly as given
// ("كغ" stays "كغ").
QString accRecipeYieldUnitLabel(const QString &unit, const AccRecipeTranslate &translate = {});

// "yield_qty" as the service sent it (8 as "8", 8.0 as "8.0", a text unchanged;
// "1" when absent), a blank and the trimmed "yield_unit" as stored; the
// quantity alone without a unit.
QString accRecipeYieldLabel(const AccJsonObject &recipe);
// The same of "portion_qty" and "portion_unit"; "—" without a portion quantity.
QString accRecipePortionLabel(const AccJsonObject &recipe);
// The two labels with the unit's label (accRecipeYieldUnitLabel) in place of
// the stored unit.
QString accRecipeYieldLabelLocalized(const AccJsonObject &recipe, const AccRecipeTranslate &translate = {});
QString accRecipePortionLabelLocalized(const AccJsonObject &recipe, const AccRecipeTranslate &translate = {});

// What the recipe is listed and picked as. A prep recipe ("recipe_kind"
// "prep"): the name of its "acc_item" in `locale`, else its trimmed "title";
// any other recipe: the name of its "menu_item" in `locale`. Failing those,
// its trimmed "display_name"; else "—".
QString accRecipeDisplayName(const AccJsonObject &recipe, AccLocale locale);

// How a question names a recipe, so that two of one name are told apart:
// its display name in `locale`, then its kind and its yield, "Cola — Menu
// item · 1 piece".
QString accRecipeSubject(const AccJsonObject &recipe, AccLocale locale);

// The "price" of the recipe's "menu_item": a number as it is, a text read as
// a decimal number; none when the text spells none, without a price and
// without a menu item.
std::optional<double> accRecipeMenuSellPrice(const AccJsonObject &recipe);
