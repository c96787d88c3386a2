#pragma once

#include "models/acc_json_model.h"

#include <optional>

// One stock-on-hand row: an item in a warehouse. The pages read "item" and
// "warehouse" (objects) from json().
class AccInventoryStock final : public AccJsonModel
{
public:
    using AccJsonModel::AccJsonModel;
    static AccInventoryStock fromJson(const AccJson &value) { return AccInventoryStock(value); }

    std::optional<qint64> itemId() const;
    std::optional<qint64> warehouseId() const;
    std::optional<double> qty() const;
};
