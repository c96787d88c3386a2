#pragma once

#include "core/acc_json.h"
#include "models/acc_json_model.h"
#include "models/acc_pagination_meta.h"

#include <QList>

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

    // The quantity on hand: a number, or a number written as text; 0 when
    // missing or unreadable.
    double qtyOnHand() const;
    // The item's minimum stock: none when there is no "item" object or it has
    // no "min_stock" (or null); a number, or a number written as text; a
    // present value that does not read counts as 0.
    std::optional<double> minStock() const;
    // Below the minimum: a minimum above 0 and a quantity under it (equal is
    // not low; no minimum, or 0 or less, is never low).
    bool isLowStock() const;
};

// The answer of the stock-on-hand list.
struct AccInventoryListResult
{
    // One record per object under "stock", in the answer's order.
    QList<AccInventoryStock> stock;
    // The paging block under "meta"; none when absent or not an object.
    std::optional<AccPaginationMeta> meta;

    static AccInventoryListResult fromJson(AccJsonObject answer);
};
