/*
 * Splits a transfer answer into the transfer record and the whole answer.
 */
#include "models/acc_transfer_response.h"

#include "models/acc_record_reading.h"

AccTransferResponse AccTransferResponse::fromJson(const AccJsonObject &answer)
{
    return {accRecordAt<AccTransfer>(answer, "transfer"), AccJsonRecord(answer)};
}
