/*
 * Turns an item list answer into typed rows and its optional paging block.
 */
#include "models/acc_items_list_result.h"

#include "models/acc_record_reading.h"

AccItemsListResult AccItemsListResult::fromJson(const AccJsonObject &answer)
{
    return {accRecordsAt<AccItem>(answer, "items"), accPaginationMetaOf(answer)};
}
