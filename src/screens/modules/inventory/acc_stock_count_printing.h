#pragma once

#include "data/repositories/acc_repositories.h"
#include "widgets/acc_host.h"

#include <QCoroTask>
#include <QObject>
#include <QString>

// Prints the stored count `id`: asks which lines to print over `host`, then
// fetches the count as stored (not unsaved edits) and opens its sheet, with
// `restaurantName` on it, in the preview. Ends once the preview has closed;
// a cancelled choice fetches nothing. What follows a wait runs only while
// `owner` lives.
QCoro::Task<> accPrintStockCount(QObject *owner, AccHost *host, AccRepositories repositories, qint64 id,
                                 QString restaurantName);
