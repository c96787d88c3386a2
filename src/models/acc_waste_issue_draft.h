#pragma once

#include "core/acc_json.h"
#include "models/acc_json_model.h"

#include <QList>
#include <QString>

#include <optional>

// One waste issue (stock written off), draft or posted. The pages read further
// keys from json(): "id", "issue_date", "status", "warehouse" (an object),
// "total_qty", "total_value", "notes", "lines", "line_count".
class AccWasteIssueDraft final : public AccJsonModel
{
public:
    using AccJsonModel::AccJsonModel;
    static AccWasteIssueDraft fromJson(const AccJson &value) { return AccWasteIssueDraft(value); }

    // "damage", "spoilage", "loss" or "other".
    std::optional<QString> wasteType() const;
};

// The answer of a waste issue read or save.
struct AccWasteIssueDraftResponse
{
    // The object under "draft"; an empty record when absent or not an object.
    AccWasteIssueDraft draft;

    static AccWasteIssueDraftResponse fromJson(const AccJsonObject &answer);
};

// The answer of the waste issue list.
struct AccWasteIssueDraftsListResult
{
    // One record per object under "drafts", in the answer's order.
    QList<AccWasteIssueDraft> drafts;

    static AccWasteIssueDraftsListResult fromJson(const AccJsonObject &answer);
};

// The answer of posting one waste issue, kept whole.
class AccWasteIssuePostResult final : public AccJsonModel
{
public:
    using AccJsonModel::AccJsonModel;
    static AccWasteIssuePostResult fromJson(const AccJsonObject &answer)
    {
        return AccWasteIssuePostResult(answer);
    }

    // The answer's "message", shown when present.
    std::optional<QString> message() const { return asString(json(), "message"); }
};
