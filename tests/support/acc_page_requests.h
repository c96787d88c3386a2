#pragma once

#include "support/acc_page_bench.h"
#include "support/acc_standin.h"

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>

// The targets the stand-in received since the last call, forgetting them.
inline QList<QByteArray> accTakeTargets(AccPageBench &bench)
{
    QList<QByteArray> sent;
    for (const AccRecordedRequest &request : bench.standin().requests())
        sent << request.target;
    bench.standin().clearRequests();
    return sent;
}

// A shown text without the left-to-right isolates that figures are wrapped in.
inline QString accWithoutIsolates(QString text)
{
    return text.remove(QChar(0x2066)).remove(QChar(0x2069));
}
