#pragma once

#include "core/acc_json.h"
#include "models/acc_json_model.h"
#include "models/acc_pagination_meta.h"

#include <QList>

#include <optional>

// One recipe. The pages read further keys from json(): "recipe_kind" ("menu"
// or "prep"), "portion_qty", "portion_unit", "unit_cost", "cost_per_portion",
// "total_cost", "lines".
class AccRecipe final : public AccJsonModel
{
public:
    using AccJsonModel::AccJsonModel;
    static AccRecipe fromJson(const AccJson &value) { return AccRecipe(value); }

    std::optional<qint64> id() const;
    std::optional<qint64> lineCount() const;
    // Stricter than the other records' flags: true only for the JSON value
    // true or the number 1; a text such as "1" or "true" gives false.
    bool isActive() const;
};

// The answer of a recipe read or save.
struct AccRecipeResponse
{
    // The object under "recipe"; an empty record when absent or not an object.
    AccRecipe recipe;

    static AccRecipeResponse fromJson(const AccJsonObject &answer);
};

// The answer of the recipe list.
struct AccRecipesListResult
{
    // One record per object under "recipes", in the answer's order.
    QList<AccRecipe> recipes;
    // The paging block under "meta"; none when absent or not an object.
    std::optional<AccPaginationMeta> meta;

    static AccRecipesListResult fromJson(AccJsonObject answer);
};

// The answer of the recipe setup, kept whole: the choices of the recipe form.
class AccRecipeSetupResult final : public AccJsonModel
{
public:
    using AccJsonModel::AccJsonModel;
    static AccRecipeSetupResult fromJson(const AccJsonObject &answer)
    {
        return AccRecipeSetupResult(answer);
    }

    // The objects of "warehouses", "acc_items" and "menu_items"; entries that
    // are not objects are skipped, anything but a list gives none.
    QList<AccJsonObject> warehouses() const { return mapList(json(), "warehouses"); }
    QList<AccJsonObject> accItems() const { return mapList(json(), "acc_items"); }
    QList<AccJsonObject> menuItems() const { return mapList(json(), "menu_items"); }
};
