/*
 * Builds the recipe list from the rows under "recipes" and the answer's paging block.
 */
#include "models/acc_recipes_list_result.h"

#include "models/acc_record_reading.h"

AccRecipesListResult AccRecipesListResult::fromJson(const AccJsonObject &answer)
{
    return {accRecordsAt<AccRecipe>(answer, "recipes"), accPaginationMetaOf(answer)};
}
