#pragma once

#include "core/acc_json.h"
#include "models/acc_pagination_meta.h"
#include "models/acc_inventory_stock.h"

#include <QList>

#include <optional>

// The answer of the stock-on-hand list.
struct AccInventoryListResult
{
    // One record per object under "stock", in the answer's order.
    QList<AccInventoryStock> stock;
    // The paging block under "meta"; none when absent or not an object.
    std::optional<AccPaginationMeta> meta;

    static AccInventoryListResult fromJson(const AccJsonObject &answer);
};
