#pragma once

#include "core/acc_json.h"
#include "models/acc_manufacturing_issue_draft.h"

#include <QList>

// The answer of the manufacturing issue list.
struct AccManufacturingIssueDraftsListResult
{
    // One record per object under "drafts", in the answer's order.
    QList<AccManufacturingIssueDraft> drafts;

    static AccManufacturingIssueDraftsListResult fromJson(const AccJsonObject &answer);
};
