/*
 * Turns a movement ledger answer into typed records, taking the rows from its "movements" key.
 */
#include "models/acc_movement.h"

#include "models/acc_record_reading.h"

#include <utility>

AccMovementsListResult AccMovementsListResult::fromJson(AccJsonObject answer)
{
    return {accRecordsAt<AccMovement>(std::move(answer), "movements"), accPaginationMetaOf(answer)};
}
