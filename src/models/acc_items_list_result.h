#pragma once

#include "core/acc_json.h"
#include "models/acc_pagination_meta.h"
#include "models/acc_item.h"

#include <QList>

#include <optional>

// The answer of the item list.
struct AccItemsListResult
{
    // One record per object under "items", in the answer's order.
    QList<AccItem> items;
    // The paging block under "meta"; none when absent or not an object.
    std::optional<AccPaginationMeta> meta;

    static AccItemsListResult fromJson(const AccJsonObject &answer);
};
