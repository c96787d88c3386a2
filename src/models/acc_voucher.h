#pragma once

#include "models/acc_tagged_record.h"

#include <QList>

// One voucher of the journal. The pages read its keys from json():
// "voucher_no", "voucher_date", "voucher_type" ("receipt", "payment" or
// "return"), "amount", "party_name", "party_type", "cash_account" (or
// "cashAccount"), "notes", "created_by_name".
using AccVoucher = AccTaggedRecord<struct AccVoucherTag>;

// The voucher journal answer (not paged).
struct AccVouchersListResult
{
    QList<AccVoucher> vouchers; // from "vouchers"

    static AccVouchersListResult fromJson(const AccJsonObject &answer);
};
