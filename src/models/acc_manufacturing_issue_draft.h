#pragma once

#include "models/acc_json_model.h"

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
