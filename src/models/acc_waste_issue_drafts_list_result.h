#pragma once

#include "core/acc_json.h"
#include "models/acc_waste_issue_draft.h"

#include <QList>

// The answer of the waste issue list.
struct AccWasteIssueDraftsListResult
{
    // One record per object under "drafts", in the answer's order.
    QList<AccWasteIssueDraft> drafts;

    static AccWasteIssueDraftsListResult fromJson(const AccJsonObject &answer);
};
