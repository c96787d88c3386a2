/*
 * Builds the path of a collection or of one record, hands it to the client and returns the raw
 * JSON task, which the header's templates turn into typed results.
 */
#include "services/api/acc_collection.h"

#include "core/acc_api_client.h"

AccCollection::AccCollection(AccApiClient &client, const char *path, Update update)
    : m_client(client), m_path(path), m_update(update)
{
}

QCoro::Task<> AccCollection::remove(qint64 id) const
{
    return accIgnoreAnswer(del(id));
}

QCoro::Task<AccJsonObject> AccCollection::getAll(const AccQuery &query) const
{
    // The query becomes text before this returns, so the temporary default query of list() need
    // not outlive the call.
    return m_client.get(accEndpoint(m_path) + query.toString());
}

QCoro::Task<AccJsonObject> AccCollection::getOne(qint64 id, const AccQuery &query) const
{
    return m_client.get(accEndpoint(m_path, id) + query.toString());
}

QCoro::Task<AccJsonObject> AccCollection::post(AccJsonObject body) const
{
    return m_client.post(accEndpoint(m_path), std::move(body));
}

QCoro::Task<AccJsonObject> AccCollection::change(qint64 id, AccJsonObject body) const
{
    // The verb is fixed per collection at construction; callers of update() cannot choose it.
    if (m_update == Update::put)
        return m_client.put(accEndpoint(m_path, id), std::move(body));
    return m_client.patch(accEndpoint(m_path, id), std::move(body));
}

QCoro::Task<AccJsonObject> AccCollection::del(qint64 id) const
{
    return m_client.del(accEndpoint(m_path, id));
}
