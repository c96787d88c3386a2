#pragma once

#include "models/acc_json_model.h"

#include <QString>

#include <optional>

// One transfer between warehouses. A "status" of "draft" marks a draft; any
// other status is shown as posted. The pages read further keys from json():
// "transfer_date", "reference_no", "from_warehouse", "to_warehouse", "notes",
// "lines", "lines_count", "created_by_name".
class AccTransfer final : public AccJsonModel
{
public:
    using AccJsonModel::AccJsonModel;
    static AccTransfer fromJson(const AccJson &value) { return AccTransfer(value); }

    std::optional<qint64> id() const;
    std::optional<QString> status() const;
    std::optional<QString> date() const;
};
