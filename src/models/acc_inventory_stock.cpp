#include "models/acc_inventory_stock.h"

std::optional<qint64> AccInventoryStock::itemId() const
{
    return asInt(json(), "item_id");
}

std::optional<qint64> AccInventoryStock::warehouseId() const
{
    return asInt(json(), "warehouse_id");
}

std::optional<double> AccInventoryStock::qty() const
{
    return asDouble(json(), "qty");
}
