#include "models/acc_manufacturing_issue_draft.h"

std::optional<QString> AccManufacturingIssueDraft::issueDate() const
{
    return asString(json(), "issue_date");
}

std::optional<qint64> AccManufacturingIssueDraft::lineCount() const
{
    return asInt(json(), "line_count");
}
