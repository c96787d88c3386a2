#pragma once

#include "core/acc_json.h"
#include "models/acc_pagination_meta.h"
#include "models/acc_movement.h"

#include <QList>

#include <optional>

// The answer of the movement ledger.
struct AccMovementsListResult
{
    // One record per object under "movements", in the answer's order.
    QList<AccMovement> movements;
    // The paging block under "meta"; none when absent or not an object.
    std::optional<AccPaginationMeta> meta;

    static AccMovementsListResult fromJson(const AccJsonObject &answer);
};
