#pragma once

#include "models/acc_json_model.h"

#include <QString>

#include <optional>

// One unit of measure. The pages read further keys from json(): the localized
// names, "sort_order", "can_delete".
class AccUnit final : public AccJsonModel
{
public:
    using AccJsonModel::AccJsonModel;
    static AccUnit fromJson(const AccJson &value) { return AccUnit(value); }

    std::optional<qint64> id() const;
    std::optional<QString> code() const;
    std::optional<QString> name() const;
    // True unless "is_active" reads as false.
    bool isActive() const;
};
