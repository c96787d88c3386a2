#pragma once

#include "core/acc_json.h"
#include "models/acc_json_model.h"
#include "models/acc_json_record.h"

#include <QList>
#include <QString>

#include <optional>

// One transfer between warehouses. A "status" of "draft" marks a draft; any
// other status is shown as posted. The pages read further keys from json():
// "transfer_date", "reference_no", "from_warehouse", "to_warehouse", "notes",
// "lines", "lines_count", "created_by_name".
class AccTransfer final : public AccJsonModel
{
public:
    using AccJsonModel::AccJsonModel;
    static AccTransfer fromJson(const AccJson &value) { return AccTransfer(value); }

    std::optional<qint64> id() const;
    std::optional<QString> status() const;
    std::optional<QString> date() const;
};

// The answer of a transfer read or save.
struct AccTransferResponse
{
    // The object under "transfer"; an empty record when absent or not an object.
    AccTransfer transfer;
    // A copy of the whole answer.
    AccJsonRecord raw;

    static AccTransferResponse fromJson(const AccJsonObject &answer);
    AccJsonObject toJson() const { return raw.toJson(); }
};

// The answer of the transfer list (not paged).
struct AccTransfersListResult
{
    // One record per object under "transfers", in the answer's order.
    QList<AccTransfer> transfers;

    static AccTransfersListResult fromJson(const AccJsonObject &answer);
};
