#pragma once

#include "core/acc_json.h"
#include "models/acc_json_record.h"
#include "models/acc_transfer.h"

// The answer of a transfer read or save.
struct AccTransferResponse
{
    // The object under "transfer"; an empty record when absent or not an object.
    AccTransfer transfer;
    // A copy of the whole answer.
    AccJsonRecord raw;

    static AccTransferResponse fromJson(const AccJsonObject &answer);
    AccJsonObject toJson() const { return raw.toJson(); }
};
