#pragma once

#include "models/acc_json_model.h"

// The whole answer of posting a batch of documents.
class AccPostBatchResult final : public AccJsonModel
{
public:
    using AccJsonModel::AccJsonModel;
    static AccPostBatchResult fromJson(const AccJson &value) { return AccPostBatchResult(value); }
};
