#pragma once

#include "core/acc_json.h"
#include "widgets/acc_host.h"

#include <QCoroTask>
#include <QString>

// A line's returned quantity at or below this counts as nothing returned.
inline constexpr double accReturnedQtyFloor = 0.0001;

// Opens the preview of the stored purchase `record` (the service's object)
// over `host`'s window, `user` as its author and `brand` at its top, and
// ends when it closes: the invoice, or with `returnView` its return (the
// lines with something returned, each at its returned quantity, dated and
// noted by the return draft, else by the invoice). A record that cannot be
// printed fails with its reason.
QCoro::Task<> accPrintStoredPurchase(AccHost *host, AccJsonObject record, bool returnView, QString user,
                                     QString brand);
