#pragma once

#include "core/acc_json.h"
#include "models/acc_json_record.h"
#include "models/acc_unit.h"

// The answer of a unit save.
struct AccUnitResponse
{
    // The object under "unit"; an empty record when absent or not an object.
    AccUnit unit;
    // A copy of the whole answer.
    AccJsonRecord raw;

    static AccUnitResponse fromJson(const AccJsonObject &answer);
    AccJsonObject toJson() const { return raw.toJson(); }
};
