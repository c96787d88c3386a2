/*
 * Reads waste issues out of answers, one under "draft" or several under "drafts".
 */
#include "models/acc_waste_issue_draft.h"

#include "models/acc_record_reading.h"

std::optional<QString> AccWasteIssueDraft::wasteType() const
{
    return asString(json(), "waste_type");
}

AccWasteIssueDraftResponse AccWasteIssueDraftResponse::fromJson(const AccJsonObject &answer)
{
    // Only the record is taken; keys beside "draft" are not carried on.
    return {accRecordAt<AccWasteIssueDraft>(answer, "draft")};
}

AccWasteIssueDraftsListResult AccWasteIssueDraftsListResult::fromJson(const AccJsonObject &answer)
{
    return {accRecordsAt<AccWasteIssueDraft>(answer, "drafts")};
}
