#pragma once

#include "models/acc_json_model.h"

#include <QString>

#include <optional>

// One stock count. A "status" of "draft" marks a draft. The pages read further
// keys from json(): "count_date", "count_type" ("opening" or "periodic"),
// "reference_no", "warehouse" (an object), "lines", "lines_count", "summary",
// "created_by_name".
class AccStockCount final : public AccJsonModel
{
public:
    using AccJsonModel::AccJsonModel;
    static AccStockCount fromJson(const AccJson &value) { return AccStockCount(value); }

    std::optional<qint64> id() const;
    std::optional<QString> status() const;
    std::optional<QString> type() const;
};
