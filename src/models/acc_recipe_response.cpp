/*
 * Takes the typed recipe out of a read or save answer.
 */
#include "models/acc_recipe_response.h"

#include "models/acc_record_reading.h"

AccRecipeResponse AccRecipeResponse::fromJson(const AccJsonObject &answer)
{
    return {accRecordAt<AccRecipe>(answer, "recipe")};
}
