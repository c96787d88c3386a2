#pragma once

#include "core/acc_json.h"
#include "models/acc_json_record.h"
#include "models/acc_item.h"

// The answer of an item save.
struct AccItemResponse
{
    // The object under "item"; an empty record when absent or not an object.
    AccItem item;
    // A copy of the whole answer.
    AccJsonRecord raw;

    static AccItemResponse fromJson(const AccJsonObject &answer);
    AccJsonObject toJson() const { return raw.toJson(); }
};
