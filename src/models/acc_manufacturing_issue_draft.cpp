/*
 * Reads manufacturing issues from JSON, as single fields, as a save or read answer with its draft,
 * and as a list of drafts.
 */
#include "models/acc_manufacturing_issue_draft.h"

#include "models/acc_record_reading.h"

std::optional<QString> AccManufacturingIssueDraft::issueDate() const
{
    return asString(json(), "issue_date");
}

std::optional<qint64> AccManufacturingIssueDraft::lineCount() const
{
    return asInt(json(), "line_count");
}

AccManufacturingIssueDraftResponse
AccManufacturingIssueDraftResponse::fromJson(const AccJsonObject &answer)
{
    return {accRecordAt<AccManufacturingIssueDraft>(answer, "draft"), AccJsonRecord(answer)};
}

std::optional<QString> AccManufacturingIssueDraftResponse::message() const
{
    // Read from raw because the message stands beside "draft" in the answer, not inside it.
    return asString(raw.json(), "message");
}

AccManufacturingIssueDraftsListResult AccManufacturingIssueDraftsListResult::fromJson(const AccJsonObject &answer)
{
    return {accRecordsAt<AccManufacturingIssueDraft>(answer, "drafts")};
}
