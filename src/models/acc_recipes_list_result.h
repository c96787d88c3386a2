#pragma once

#include "core/acc_json.h"
#include "models/acc_pagination_meta.h"
#include "models/acc_recipe.h"

#include <QList>

#include <optional>

// The answer of the recipe list.
struct AccRecipesListResult
{
    // One record per object under "recipes", in the answer's order.
    QList<AccRecipe> recipes;
    // The paging block under "meta"; none when absent or not an object.
    std::optional<AccPaginationMeta> meta;

    static AccRecipesListResult fromJson(const AccJsonObject &answer);
};
