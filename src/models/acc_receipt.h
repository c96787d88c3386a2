#pragma once

#include "models/acc_json_model.h"
#include "models/acc_pagination_meta.h"
#include "models/acc_tagged_record.h"

#include <QList>
#include <QString>

#include <optional>

// One cash receipt. The pages read its other keys ("id", "status",
// "receipt_no", "receipt_date", "receipt_type", "currency_code", "notes",
// "created_by_name") from json().
class AccReceipt final : public AccJsonModel
{
public:
    using AccJsonModel::AccJsonModel;
    static AccReceipt fromJson(const AccJson &value) { return AccReceipt(value); }

    std::optional<double> amount() const;
    std::optional<QString> partyMode() const;
    std::optional<QString> partyLabel() const;
};

// The whole answer of saving a receipt; the saved receipt is its "receipt".
using AccReceiptResponse = AccTaggedRecord<struct AccReceiptResponseTag>;

// The answer of the receipt list.
struct AccReceiptsListResult
{
    QList<AccReceipt> receipts;            // from "receipts"
    std::optional<AccPaginationMeta> meta; // "meta"; none when absent or not an object

    static AccReceiptsListResult fromJson(AccJsonObject answer);
};
