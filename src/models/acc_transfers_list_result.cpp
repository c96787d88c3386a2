/*
 * Turns the objects under "transfers" into a list of transfer records.
 */
#include "models/acc_transfers_list_result.h"

#include "models/acc_record_reading.h"

AccTransfersListResult AccTransfersListResult::fromJson(const AccJsonObject &answer)
{
    return {accRecordsAt<AccTransfer>(answer, "transfers")};
}
