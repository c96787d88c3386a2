#pragma once

#include "models/acc_json_model.h"

#include <QList>

// One voucher of the journal. The pages read its keys from json():
// "voucher_no", "voucher_date", "voucher_type" ("receipt", "payment" or
// "return"), "amount", "party_name", "party_type", "cash_account" (or
// "cashAccount"), "notes", "created_by_name".
class AccVoucher final : public AccJsonModel
{
public:
    using AccJsonModel::AccJsonModel;
    static AccVoucher fromJson(const AccJson &value) { return AccVoucher(value); }
};

// The voucher journal answer (not paged).
struct AccVouchersListResult
{
    QList<AccVoucher> vouchers; // from "vouchers"

    static AccVouchersListResult fromJson(const AccJsonObject &answer);
};
