/*
 * Reads recipes from single and list answers. Records look their values up in the held JSON, and
 * the active flag has its own strict reading.
 */
#include "models/acc_recipe.h"

#include "models/acc_record_reading.h"

#include <utility>

std::optional<qint64> AccRecipe::id() const
{
    return asInt(json(), "id");
}

std::optional<qint64> AccRecipe::lineCount() const
{
    return asInt(json(), "line_count");
}

bool AccRecipe::isActive() const
{
    // An absent key counts as inactive.
    const AccJson *value = accJsonFind(json(), "is_active");
    if (!value)
        return false;
    if (value->is_boolean())
        return value->get<bool>();
    if (value->is_number_integer())   // signed and unsigned
        return value->get<qint64>() == 1;
    // 1.0 is active, 1.5 is not; the comparison is exact.
    if (value->is_number_float())
        return value->get<double>() == 1.0;
    return false;
}

AccRecipeResponse AccRecipeResponse::fromJson(const AccJsonObject &answer)
{
    // Only the recipe is kept; the answer's other keys are dropped.
    return {accRecordAt<AccRecipe>(answer, "recipe")};
}

AccRecipesListResult AccRecipesListResult::fromJson(AccJsonObject answer)
{
    return {accRecordsAt<AccRecipe>(std::move(answer), "recipes"), accPaginationMetaOf(answer)};
}
