#pragma once

#include "core/acc_json.h"
#include "models/acc_waste_issue_draft.h"

// The answer of a waste issue read or save.
struct AccWasteIssueDraftResponse
{
    // The object under "draft"; an empty record when absent or not an object.
    AccWasteIssueDraft draft;

    static AccWasteIssueDraftResponse fromJson(const AccJsonObject &answer);
};
