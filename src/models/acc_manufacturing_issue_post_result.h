#pragma once

#include "models/acc_json_model.h"

#include <QString>

#include <optional>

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
