/*
 * Builds the two picker dialogs of the recipe editor, one for menu items and one for sub-recipes.
 * Both hand the shared openPicker a set of text keys, an icon, column definitions, the rows and a
 * search predicate, and return its result unchanged. Cell lambdas turn one JSON row into one cell,
 * and the predicate tests one row against the typed query. Nothing is kept between calls, so the
 * caller supplies fresh rows each time.
 */
#include "screens/modules/recipes/acc_recipe_pickers.h"

#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "utils/acc_recipe_utils.h"
#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "widgets/acc_picker_parts.h"

using namespace AccPickerParts;

namespace {

// Only the exact kind "prep" gets the muted prep badge. A row with another kind, or with none at
// all, falls through to the menu label.
AccTableCell kindCell(const AccJsonObject &recipe)
{
    if (asString(recipe, "recipe_kind") == QStringLiteral("prep"))
        return AccTablePickerCells::text(accT(QStringLiteral("recipes.kindPrepBadge")), AccColors::mutedText, 700);
    return AccTablePickerCells::text(accT(QStringLiteral("recipes.kindMenu")), AccColors::primary, 700);
}

// The fallback depends on whether a value is present, not on its size. With cost_per_portion 0 and
// unit_cost 500 the result is 0, because a present 0 still wins; unit_cost is read only when the
// first gives no number.
std::optional<double> recipeCost(const AccJsonObject &recipe)
{
    const std::optional<double> perPortion = asDouble(recipe, "cost_per_portion");
    return perPortion ? perPortion : asDouble(recipe, "unit_cost");
}

} // namespace

// The rows are passed on unfiltered: an item that already has a recipe is marked in the last
// column but stays in the list. `initialQuery` is handed over as the dialog's starting search.
AccPickerResult showAccRecipeMenuItemPickerDialog(QWidget *context, AccPickerRows rows, QString initialQuery,
                                                  QSet<qint64> withRecipe)
{
    return openPicker(
        context,
        {"recipes.menuItemPickerTitle", "recipes.menuItemPickerSearchHint", "recipes.menuItemPickerEmpty"},
        AccIcons::restaurantMenu,
        {categoryColumn("menuItems.colCategory", 120, 72),
         {.labelKey = QStringLiteral("menuItems.colName"), .width = 220, .minWidth = 120,
          .cell = [](int, const AccJsonObject &row) { return keyCell(nameOf(row)); }},
         {.labelKey = QStringLiteral("menuItems.colPrice"), .align = AccAlign::end, .width = 100, .minWidth = 72,
          .cell =
              [](int, const AccJsonObject &row) {
                  return AccTablePickerCells::text(positiveWholeAmount(asDouble(row, "price")), std::nullopt, 700);
              }},
         {.labelKey = QStringLiteral("recipes.subRecipeBadge"), .width = 110, .minWidth = 72,
          .cell =
              [withRecipe](int, const AccJsonObject &row) {
                  // The set is captured by value, so the cell does not depend on this function's
                  // parameter staying alive. With the default empty set the column is blank in
                  // every row.
                  return withRecipe.contains(idOf(row))
                             ? AccTablePickerCells::text(accT(QStringLiteral("recipes.menuItemHasRecipe")),
                                                         AccColors::primary, 700)
                             : plainCell(QString());
              }}},
        std::move(rows),
        [](const AccJsonObject &row, const QString &query) {
            // The category is a nested object and may be absent, which gives a null pointer here.
            // The check below must stay, since joined() takes the object by reference; such a row
            // can then be found only by its own names.
            const AccJsonObject *category = asMap(row, "category");
            return anyContains({joined(row, {"name", "name_ar", "name_ku"}),
                                category ? joined(*category, {"name", "name_ar", "name_ku"}) : QString()},
                               query);
        },
        std::move(initialQuery), {}, 520, 720);
}

// Leaving out the edited recipe keeps it from being added to itself as a line. Only that one id is
// compared, so a recipe that contains the edited one further down is still offered.
AccPickerResult showAccRecipeSubRecipePickerDialog(QWidget *context, std::optional<qint64> excludeRecipeId,
                                                   AccPickerRows rows)
{
    // A second list is filled in the order of `rows`. Without an id to exclude, as for a recipe
    // not yet stored, the first half of the test is true and every row passes.
    AccPickerRows offered;
    for (const AccJsonObject &row : rows)
        if (!excludeRecipeId || idOf(row) != *excludeRecipeId)
            offered.append(row);
    // This picker opens with no starting query, unlike the menu item one, and is given 760 instead
    // of 720 as its last size.
    return openPicker(
        context,
        {"recipes.subRecipePickerTitle", "recipes.subRecipePickerSearchHint", "recipes.subRecipePickerEmpty"},
        AccIcons::layers,
        {{.labelKey = QStringLiteral("recipes.colKind"), .width = 72, .minWidth = 56,
          .cell = [](int, const AccJsonObject &row) { return kindCell(row); }},
         {.labelKey = QStringLiteral("recipes.colMenuItem"), .width = 200, .minWidth = 120,
          .cell = [](int, const AccJsonObject &row) { return keyCell(accRecipeDisplayName(row, accLanguage())); }},
         {.labelKey = QStringLiteral("recipes.fieldYield"), .width = 100, .minWidth = 72,
          .cell = [](int, const AccJsonObject &row) { return plainCell(accRecipeYieldLabel(row)); }},
         {.labelKey = QStringLiteral("recipes.colPortion"), .width = 96, .minWidth = 72,
          .cell = [](int, const AccJsonObject &row) { return plainCell(accRecipePortionLabel(row)); }},
         {.labelKey = QStringLiteral("recipes.costPerPortion"), .align = AccAlign::end, .width = 96, .minWidth = 72,
          .cell =
              [](int, const AccJsonObject &row) {
                  // The column is headed cost per portion, but a row without that figure shows its
                  // unit_cost here through recipeCost().
                  return AccTablePickerCells::text(positiveWholeAmount(recipeCost(row)), std::nullopt, 700);
              }},
         {.labelKey = QStringLiteral("recipes.linesSection"), .align = AccAlign::center, .width = 72, .minWidth = 56,
          .cell = [](int, const AccJsonObject &row) {
              // "0" is the fallback text, so a row without a line count reads as having no lines
              // instead of showing a blank.
              return plainCell(textOf(row, "line_count", QStringLiteral("0")));
          }}},
        std::move(offered),
        [](const AccJsonObject &row, const QString &query) {
            // The language is read again on each test, as in the name column, so the search works
            // on the same display name that the user sees.
            return anyContains({accRecipeDisplayName(row, accLanguage())}, query);
        },
        QString(), {}, 520, 760);
}
