#include "models/acc_voucher.h"

#include "models/acc_record_rows.h"

AccVouchersListResult AccVouchersListResult::fromJson(const AccJsonObject &answer)
{
    return {accRecordsAt<AccVoucher>(answer, "vouchers")};
}
