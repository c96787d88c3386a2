/*
 * Reads the fields of a stock row, some of them from the nested item, and decides from them
 * whether stock is low.
 */
#include "models/acc_inventory_stock.h"

#include "models/acc_record_reading.h"

#include <utility>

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

double AccInventoryStock::qtyOnHand() const
{
    return asDouble(json(), "qty").value_or(0.0);
}

std::optional<double> AccInventoryStock::minStock() const
{
    const AccJsonObject *item = asMap(json(), "item");
    const AccJson *minimum = item ? accJsonFind(*item, "min_stock") : nullptr;
    if (!minimum || minimum->is_null())
        return std::nullopt;
    // An unreadable minimum becomes 0, which isLowStock() then treats as never low.
    return asDouble(*minimum).value_or(0.0);
}

bool AccInventoryStock::isLowStock() const
{
    const std::optional<double> minimum = minStock();
    // With a minimum of 5, a quantity of 4.5 is low and 5 is not; a missing quantity counts as 0
    // and is low.
    return minimum && *minimum > 0 && qtyOnHand() < *minimum;
}

AccInventoryListResult AccInventoryListResult::fromJson(AccJsonObject answer)
{
    return {accRecordsAt<AccInventoryStock>(std::move(answer), "stock"), accPaginationMetaOf(answer)};
}
