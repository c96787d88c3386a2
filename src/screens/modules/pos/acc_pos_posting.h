#pragma once

#include "data/repositories/acc_repositories.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

// What the service said to a post of point-of-sale shifts: whether it posted
// anything ("posted_count" at least 1) and the text to tell, its trimmed
// "message" or else the page's own.
struct AccPosPosted
{
    bool taken = false;
    QString text;
};

// Posts the shift of `dates`' only date ({"date"}) or, with `batch`, every
// listed shift in one request ({"dates"}). Without a message the text is
// "posSales.postSuccess", or "posSales.postBatchSuccess" with the number of
// dates, or "posSales.noPendingToPost" when nothing was posted. Failures are
// the caller's (its action shows their text).
QCoro::Task<AccPosPosted> accPosPostShifts(AccRepositories repositories, QStringList dates, bool batch);
