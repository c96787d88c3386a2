#pragma once

#include "core/acc_json.h"
#include "models/acc_json_model.h"
#include "models/acc_pagination_meta.h"

#include <QList>

#include <optional>

// One line of the movement ledger. The pages read its keys from json():
// "entry_no", "movement_date", "movement_type", "item" and "warehouse"
// (objects), "qty", "unit_cost", "notes", "created_by_name".
class AccMovement final : public AccJsonModel
{
public:
    using AccJsonModel::AccJsonModel;
    static AccMovement fromJson(const AccJson &value) { return AccMovement(value); }
};

// The answer of the movement ledger.
struct AccMovementsListResult
{
    // One record per object under "movements", in the answer's order.
    QList<AccMovement> movements;
    // The paging block under "meta"; none when absent or not an object.
    std::optional<AccPaginationMeta> meta;

    static AccMovementsListResult fromJson(AccJsonObject answer);
};
