#pragma once

#include "core/acc_json.h"
#include "models/acc_json_model.h"
#include "models/acc_json_record.h"

#include <QList>
#include <QString>

#include <optional>

// One unit of measure. The pages read further keys from json(): the localized
// names, "sort_order", "can_delete".
class AccUnit final : public AccJsonModel
{
public:
    using AccJsonModel::AccJsonModel;
    static AccUnit fromJson(const AccJson &value) { return AccUnit(value); }

    std::optional<qint64> id() const;
    std::optional<QString> code() const;
    std::optional<QString> name() const;
    // True unless "is_active" reads as false.
    bool isActive() const;
};

// The answer of a unit save.
struct AccUnitResponse
{
    // The object under "unit"; an empty record when absent or not an object.
    AccUnit unit;
    // A copy of the whole answer.
    AccJsonRecord raw;

    static AccUnitResponse fromJson(const AccJsonObject &answer);
    AccJsonObject toJson() const { return raw.toJson(); }
};

// The answer of the unit list (not paged).
struct AccUnitsListResult
{
    // One record per object under "units", in the answer's order.
    QList<AccUnit> units;

    static AccUnitsListResult fromJson(const AccJsonObject &answer);
};
