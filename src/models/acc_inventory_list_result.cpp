/*
 * Turns a stock list answer into typed rows and its optional paging block.
 */
#include "models/acc_inventory_list_result.h"

#include "models/acc_record_reading.h"

AccInventoryListResult AccInventoryListResult::fromJson(const AccJsonObject &answer)
{
    return {accRecordsAt<AccInventoryStock>(answer, "stock"), accPaginationMetaOf(answer)};
}
