#include "models/acc_movement.h"

#include "models/acc_record_reading.h"

AccMovementsListResult AccMovementsListResult::fromJson(const AccJsonObject &answer)
{
    return {accRecordsAt<AccMovement>(answer, "movements"), accPaginationMetaOf(answer)};
}
