/*
 * Splits a manufacturing issue answer into a typed draft and the raw answer. toJson() gives back
 * the raw part, not the draft.
 */
#include "models/acc_manufacturing_issue_draft_response.h"

#include "models/acc_record_reading.h"

AccManufacturingIssueDraftResponse
AccManufacturingIssueDraftResponse::fromJson(const AccJsonObject &answer)
{
    return {accRecordAt<AccManufacturingIssueDraft>(answer, "draft"), AccJsonRecord(answer)};
}

std::optional<QString> AccManufacturingIssueDraftResponse::message() const
{
    return asString(raw.json(), "message");
}
