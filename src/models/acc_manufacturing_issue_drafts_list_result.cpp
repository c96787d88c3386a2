/*
 * Turns the list answer into typed drafts; keys beside "drafts" are not kept in the result.
 */
#include "models/acc_manufacturing_issue_drafts_list_result.h"

#include "models/acc_record_reading.h"

AccManufacturingIssueDraftsListResult AccManufacturingIssueDraftsListResult::fromJson(const AccJsonObject &answer)
{
    return {accRecordsAt<AccManufacturingIssueDraft>(answer, "drafts")};
}
