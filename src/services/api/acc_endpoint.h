#pragma once

// Paths of the accounting service and the query pairs most of its requests
// share, for the endpoint groups.

#include "core/acc_json.h"
#include "core/acc_query.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// "/api/v1/accounting/" followed by `tail` ("suppliers", "staff/export").
QString accEndpoint(const char *tail);
// "/api/v1/accounting/<collection>/<id>", then "/<action>" when one is given.
QString accEndpoint(const char *collection, qint64 id, const char *action = nullptr);

// Adds the pair when the value is given and not empty.
void accAddIfNotEmpty(AccQuery &query, const QString &key, const std::optional<QString> &value);
// Adds the pair when the value is given.
void accAddIfGiven(AccQuery &query, const QString &key, std::optional<qint64> value);

// {"ids": [...]}: the body of a batch posting, the ids in the given order.
AccJsonObject accIdsBody(const QList<qint64> &ids);

// Awaits a request and reads its answer into a result (Result::fromJson).
template<class Result>
QCoro::Task<Result> accReadAs(QCoro::Task<AccJsonObject> request)
{
    co_return Result::fromJson(co_await std::move(request));
}

// Awaits a request whose answer nobody reads.
QCoro::Task<> accIgnoreAnswer(QCoro::Task<AccJsonObject> request);
