#pragma once

#include "core/acc_json.h"
#include "models/acc_json_model.h"
#include "models/acc_json_record.h"

#include <QList>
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

// The answer of a warehouse save.
struct AccWarehouseResponse
{
    // The object under "warehouse"; an empty record when absent or not an object.
    AccWarehouse warehouse;
    // A copy of the whole answer.
    AccJsonRecord raw;

    static AccWarehouseResponse fromJson(const AccJsonObject &answer);
    AccJsonObject toJson() const { return raw.toJson(); }
};

// The answer of the warehouse list (not paged).
struct AccWarehousesListResult
{
    // One record per object under "warehouses", in the answer's order.
    QList<AccWarehouse> warehouses;

    static AccWarehousesListResult fromJson(const AccJsonObject &answer);
};
