#pragma once

#include "models/acc_json_model.h"

#include <QString>

#include <optional>

// One stock item. The pages read further keys from json(): the localized
// names, "barcode", "min_stock", "notes", "unit" (an object), "can_delete".
class AccItem final : public AccJsonModel
{
public:
    using AccJsonModel::AccJsonModel;
    static AccItem fromJson(const AccJson &value) { return AccItem(value); }

    std::optional<qint64> id() const;
    std::optional<QString> sku() const;
    std::optional<QString> name() const;
    std::optional<qint64> unitId() const;
    // True unless "is_active" reads as false.
    bool isActive() const;
};
