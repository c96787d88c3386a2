#include "models/acc_waste_issue_draft.h"

std::optional<QString> AccWasteIssueDraft::wasteType() const
{
    return asString(json(), "waste_type");
}
