#pragma once

#include "core/acc_json.h"
#include "models/acc_json_record.h"
#include "models/acc_manufacturing_issue_draft.h"

#include <QString>

#include <optional>

// The answer of a manufacturing issue read or save, and of the shortage
// import of a stock count.
struct AccManufacturingIssueDraftResponse
{
    // The object under "draft"; an empty record when absent or not an object.
    AccManufacturingIssueDraft draft;
    // A copy of the whole answer.
    AccJsonRecord raw;

    static AccManufacturingIssueDraftResponse fromJson(const AccJsonObject &answer);
    AccJsonObject toJson() const { return raw.toJson(); }
    // The answer's "message", shown when present.
    std::optional<QString> message() const;
};
