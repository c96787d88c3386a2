#pragma once

#include "core/acc_json.h"
#include "models/acc_json_model.h"
#include "models/acc_json_record.h"

#include <QList>
#include <QString>

#include <optional>

// One stock count. A "status" of "draft" marks a draft. The pages read further
// keys from json(): "count_date", "count_type" ("opening" or "periodic"),
// "reference_no", "warehouse" (an object), "lines", "lines_count", "summary",
// "created_by_name".
class AccStockCount final : public AccJsonModel
{
public:
    using AccJsonModel::AccJsonModel;
    static AccStockCount fromJson(const AccJson &value) { return AccStockCount(value); }

    std::optional<qint64> id() const;
    std::optional<QString> status() const;
    std::optional<QString> type() const;
};

// The answer of a stock count read or save.
struct AccStockCountResponse
{
    // The object under "count"; an empty record when absent or not an object.
    AccStockCount count;
    // A copy of the whole answer.
    AccJsonRecord raw;

    static AccStockCountResponse fromJson(const AccJsonObject &answer);
    AccJsonObject toJson() const { return raw.toJson(); }
};

// The answer of the stock count list.
struct AccStockCountsSetupResult
{
    // One record per object under "counts", in the answer's order.
    QList<AccStockCount> counts;
    // Whether an opening count may still be made ("opening_count_available",
    // read as a flag; false when absent).
    bool openingCountAvailable = false;
    // A copy of the whole answer.
    AccJsonRecord raw;

    static AccStockCountsSetupResult fromJson(const AccJsonObject &answer);
    AccJsonObject toJson() const { return raw.toJson(); }
};
