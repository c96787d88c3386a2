#pragma once

#include "core/acc_json.h"
#include "models/acc_json_model.h"
#include "models/acc_json_record.h"
#include "models/acc_pagination_meta.h"

#include <QList>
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

// The answer of an item save.
struct AccItemResponse
{
    // The object under "item"; an empty record when absent or not an object.
    AccItem item;
    // A copy of the whole answer.
    AccJsonRecord raw;

    static AccItemResponse fromJson(const AccJsonObject &answer);
    AccJsonObject toJson() const { return raw.toJson(); }
};

// The answer of the item list.
struct AccItemsListResult
{
    // One record per object under "items", in the answer's order.
    QList<AccItem> items;
    // The paging block under "meta"; none when absent or not an object.
    std::optional<AccPaginationMeta> meta;

    static AccItemsListResult fromJson(AccJsonObject answer);
};
