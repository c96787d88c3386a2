#include "models/acc_manufacturing_issue_draft_response.h"

#include "models/acc_record_reading.h"

AccManufacturingIssueDraftResponse
AccManufacturingIssueDraftResponse::fromJson(const AccJsonObject &answer)
{
    return {accRecordAt<AccManufacturingIssueDraft>(answer, "draft"), answer};
}

std::optional<QString> AccManufacturingIssueDraftResponse::message() const
{
    return asString(raw, "message");
}
