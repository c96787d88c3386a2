/*
 * Reads cash receipts: each record looks its values up in the JSON it holds, and the list answer
 * takes its rows from the "receipts" key.
 */
#include "models/acc_receipt.h"

#include "core/acc_json_coercion.h"
#include "models/acc_record_reading.h"

#include <utility>

std::optional<double> AccReceipt::amount() const { return asDouble(json(), "amount"); }
std::optional<QString> AccReceipt::partyMode() const { return asString(json(), "party_mode"); }
std::optional<QString> AccReceipt::partyLabel() const { return asString(json(), "party_label"); }

AccReceiptsListResult AccReceiptsListResult::fromJson(AccJsonObject answer)
{
    return {accRecordsAt<AccReceipt>(std::move(answer), "receipts"), accPaginationMetaOf(answer)};
}
