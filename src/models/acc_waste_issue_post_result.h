#pragma once

#include "models/acc_json_model.h"

#include <QString>

#include <optional>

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
