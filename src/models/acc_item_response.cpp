/*
 * Splits an item save answer into the typed item and a full copy.
 */
#include "models/acc_item_response.h"

#include "models/acc_record_reading.h"

AccItemResponse AccItemResponse::fromJson(const AccJsonObject &answer)
{
    return {accRecordAt<AccItem>(answer, "item"), AccJsonRecord(answer)};
}
