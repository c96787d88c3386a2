/*
 * Turns the objects under "drafts" into a list of waste issue records.
 */
#include "models/acc_waste_issue_drafts_list_result.h"

#include "models/acc_record_reading.h"

AccWasteIssueDraftsListResult AccWasteIssueDraftsListResult::fromJson(const AccJsonObject &answer)
{
    return {accRecordsAt<AccWasteIssueDraft>(answer, "drafts")};
}
