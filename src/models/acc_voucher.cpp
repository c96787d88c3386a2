/*
 * Turns the objects under "vouchers" of the answer into journal records.
 */
#include "models/acc_voucher.h"

#include "models/acc_record_reading.h"

AccVouchersListResult AccVouchersListResult::fromJson(const AccJsonObject &answer)
{
    return {accRecordsAt<AccVoucher>(answer, "vouchers")};
}
