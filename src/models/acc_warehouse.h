#pragma once

#include "models/acc_json_model.h"

#include <QString>

#include <optional>

// One warehouse. The pages read further keys from json(): the localized names,
// "department", "sort_order", "can_delete".
class AccWarehouse final : public AccJsonModel
{
public:
    using AccJsonModel::AccJsonModel;
    static AccWarehouse fromJson(const AccJson &value) { return AccWarehouse(value); }

    std::optional<qint64> id() const;
    std::optional<QString> code() const;
    // True unless "is_active" reads as false.
    bool isActive() const;
    // False unless "is_default" reads as true.
    bool isDefault() const;
};
