#pragma once

#include "models/acc_json_model.h"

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
