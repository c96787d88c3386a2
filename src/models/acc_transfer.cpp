/*
 * Reads transfers and their answers from JSON; the getters look up their key on each call and give
 * none when it cannot be read.
 */
#include "models/acc_transfer.h"

#include "models/acc_record_reading.h"

std::optional<qint64> AccTransfer::id() const
{
    return asInt(json(), "id");
}

std::optional<QString> AccTransfer::status() const
{
    return asString(json(), "status");
}

std::optional<QString> AccTransfer::date() const
{
    return asString(json(), "date");
}

AccTransferResponse AccTransferResponse::fromJson(const AccJsonObject &answer)
{
    return {accRecordAt<AccTransfer>(answer, "transfer"), AccJsonRecord(answer)};
}

AccTransfersListResult AccTransfersListResult::fromJson(const AccJsonObject &answer)
{
    // Only the rows are passed on here, without a copy of the whole answer.
    return {accRecordsAt<AccTransfer>(answer, "transfers")};
}
