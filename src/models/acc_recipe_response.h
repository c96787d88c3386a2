#pragma once

#include "core/acc_json.h"
#include "models/acc_recipe.h"

// The answer of a recipe read or save.
struct AccRecipeResponse
{
    // The object under "recipe"; an empty record when absent or not an object.
    AccRecipe recipe;

    static AccRecipeResponse fromJson(const AccJsonObject &answer);
};
