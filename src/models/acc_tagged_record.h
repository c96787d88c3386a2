#pragma once

#include "models/acc_json_model.h"

// A record that keeps one object of the service whole and has no getters of
// its own: its readers take the keys they need from json(). The tag makes each
// use a type of its own, so that a saved expense answer, a batch posting
// answer and a report cannot be mixed up or passed for one another:
//
//     using AccPostBatchResult = AccTaggedRecord<struct AccPostBatchTag>;
template<class Tag>
class AccTaggedRecord final : public AccJsonModel
{
public:
    using AccJsonModel::AccJsonModel;

    // A copy of the object held by `value`; an empty record for anything else.
    static AccTaggedRecord fromJson(const AccJson &value) { return AccTaggedRecord(value); }
};
