#pragma once

#include "core/acc_json.h"
#include "models/acc_transfer.h"

#include <QList>

// The answer of the transfer list (not paged).
struct AccTransfersListResult
{
    // One record per object under "transfers", in the answer's order.
    QList<AccTransfer> transfers;

    static AccTransfersListResult fromJson(const AccJsonObject &answer);
};
