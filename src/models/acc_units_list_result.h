#pragma once

#include "core/acc_json.h"
#include "models/acc_unit.h"

#include <QList>

// The answer of the unit list (not paged).
struct AccUnitsListResult
{
    // One record per object under "units", in the answer's order.
    QList<AccUnit> units;

    static AccUnitsListResult fromJson(const AccJsonObject &answer);
};
