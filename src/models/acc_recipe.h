#pragma once

#include "models/acc_json_model.h"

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
