#pragma once

#include "core/acc_json.h"
#include "models/acc_json_model.h"
#include "models/acc_json_record.h"

#include <QList>
#include <QString>

#include <optional>

// One manufacturing issue (stock issued to production), draft or posted. The
// pages read further keys from json(): "id", "source_ref", "status",
// "warehouse" (an object), "total_qty", "total_value", "notes", "lines",
// "created_by_name".
class AccManufacturingIssueDraft final : public AccJsonModel
{
public:
    using AccJsonModel::AccJsonModel;
    static AccManufacturingIssueDraft fromJson(const AccJson &value)
    {
        return AccManufacturingIssueDraft(value);
    }

    std::optional<QString> issueDate() const;
    std::optional<qint64> lineCount() const;
};

// The answer of a manufacturing issue read or save, and of the shortage
// import of a stock count.
struct AccManufacturingIssueDraftResponse
{
    // The object under "draft"; an empty record when absent or not an object.
    AccManufacturingIssueDraft draft;
    // A copy of the whole answer.
    AccJsonRecord raw;

    static AccManufacturingIssueDraftResponse fromJson(const AccJsonObject &answer);
    AccJsonObject toJson() const { return raw.toJson(); }
    // The answer's "message", shown when present.
    std::optional<QString> message() const;
};

// The answer of the manufacturing issue list.
struct AccManufacturingIssueDraftsListResult
{
    // One record per object under "drafts", in the answer's order.
    QList<AccManufacturingIssueDraft> drafts;

    static AccManufacturingIssueDraftsListResult fromJson(const AccJsonObject &answer);
};

// The answer of posting one manufacturing issue, kept whole.
class AccManufacturingIssuePostResult final : public AccJsonModel
{
public:
    using AccJsonModel::AccJsonModel;
    static AccManufacturingIssuePostResult fromJson(const AccJsonObject &answer)
    {
        return AccManufacturingIssuePostResult(answer);
    }

    // The answer's "message", shown when present.
    std::optional<QString> message() const { return asString(json(), "message"); }
};
