#pragma once

#include "models/acc_json_model.h"

// A record for objects of the service that have no class of their own (the
// available currencies of the cash setup, report objects kept by a page).
// It holds the object only; read it with the coercions on json().
class AccJsonRecord final : public AccJsonModel
{
public:
    using AccJsonModel::AccJsonModel;

    // A copy of the object held by `value`; an empty record for anything else.
    static AccJsonRecord fromJson(const AccJson &value) { return AccJsonRecord(value); }
};
