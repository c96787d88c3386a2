#pragma once

#include "models/acc_json_model.h"

// One line of the movement ledger. The pages read its keys from json():
// "entry_no", "movement_date", "movement_type", "item" and "warehouse"
// (objects), "qty", "unit_cost", "notes", "created_by_name".
class AccMovement final : public AccJsonModel
{
public:
    using AccJsonModel::AccJsonModel;
    static AccMovement fromJson(const AccJson &value) { return AccMovement(value); }
};
