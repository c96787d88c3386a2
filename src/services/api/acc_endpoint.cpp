/*
 * Builds the accounting service's paths and fills queries and JSON bodies from optional values,
 * for endpoint classes that append the query's text to a path and hand both to the client.
 */
#include "services/api/acc_endpoint.h"

QString accEndpoint(const char *tail)
{
    return QStringLiteral("/api/v1/accounting/") + QLatin1String(tail);
}

QString accEndpoint(const char *collection, qint64 id, const char *action)
{
    // The one-argument overload supplies the prefix: ("waste-issues", 7, "post") gives
    // "/api/v1/accounting/waste-issues/7/post".
    QString path = accEndpoint(collection) + QLatin1Char('/') + QString::number(id);
    if (action)
        path += QLatin1Char('/') + QLatin1String(action);
    return path;
}

void accAddIfNotEmpty(AccQuery &query, const QString &key, const std::optional<QString> &value)
{
    if (value && !value->isEmpty())
        query.add(key, *value);
}

void accAddIfGiven(AccQuery &query, const QString &key, std::optional<qint64> value)
{
    if (value)
        query.add(key, *value);
}

AccJsonObject accIdsBody(const QList<qint64> &ids)
{
    AccJson list = AccJson::array();
    for (const qint64 id : ids)
        list.push_back(id);
    AccJsonObject body;
    body.emplace("ids", std::move(list));
    return body;
}

QCoro::Task<> accIgnoreAnswer(QCoro::Task<AccJsonObject> request)
{
    co_await std::move(request);
}
