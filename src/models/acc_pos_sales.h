#pragma once

#include "models/acc_json_model.h"

// The whole answer of the point-of-sale shifts of a period; the page reads
// its "shifts" (each with "shift_date" and "pending_count").
class AccPosSalesListResult final : public AccJsonModel
{
public:
    using AccJsonModel::AccJsonModel;
    static AccPosSalesListResult fromJson(const AccJson &value) { return AccPosSalesListResult(value); }
};

// The whole answer of posting point-of-sale days; the pages read "message"
// and "posted_count".
class AccPosSalesPostResult final : public AccJsonModel
{
public:
    using AccJsonModel::AccJsonModel;
    static AccPosSalesPostResult fromJson(const AccJson &value) { return AccPosSalesPostResult(value); }
};
