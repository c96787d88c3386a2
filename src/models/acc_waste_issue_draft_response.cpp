/*
 * Takes the waste issue under "draft" out of a read or save answer.
 */
#include "models/acc_waste_issue_draft_response.h"

#include "models/acc_record_reading.h"

AccWasteIssueDraftResponse AccWasteIssueDraftResponse::fromJson(const AccJsonObject &answer)
{
    return {accRecordAt<AccWasteIssueDraft>(answer, "draft")};
}
