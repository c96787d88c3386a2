#pragma once

#include "core/acc_json.h"
#include "core/acc_query.h"
#include "services/api/acc_endpoint.h"

#include <QCoroTask>
#include <QString>

#include <utility>

class AccApiClient;

// The requests of one collection of the service, "/api/v1/accounting/<path>":
// its list (GET, with a query), one record (GET <id>), create (POST), update
// (PATCH <id>, or PUT where the service asks for it) and delete (DELETE <id>).
// Each answer is read into the result the caller names (Result::fromJson);
// failures reach the caller as the client raises them.
class AccCollection
{
public:
    enum class Update { patch, put };

    // `path` is a literal that outlives the collection ("items", "cash/accounts").
    AccCollection(AccApiClient &client, const char *path, Update update = Update::patch);

    template<class Result>
    QCoro::Task<Result> list(const AccQuery &query = AccQuery()) const
    {
        return accReadAs<Result>(getAll(query));
    }
    template<class Result>
    QCoro::Task<Result> get(qint64 id, const AccQuery &query = AccQuery()) const
    {
        return accReadAs<Result>(getOne(id, query));
    }
    template<class Result>
    QCoro::Task<Result> create(AccJsonObject body) const
    {
        return accReadAs<Result>(post(std::move(body)));
    }
    template<class Result>
    QCoro::Task<Result> update(qint64 id, AccJsonObject body) const
    {
        return accReadAs<Result>(change(id, std::move(body)));
    }
    // A delete whose answer nobody reads.
    QCoro::Task<> remove(qint64 id) const;
    // A delete whose answer the caller reads.
    template<class Result>
    QCoro::Task<Result> removeAs(qint64 id) const
    {
        return accReadAs<Result>(del(id));
    }

    // The answers themselves.
    QCoro::Task<AccJsonObject> getAll(const AccQuery &query = AccQuery()) const;
    QCoro::Task<AccJsonObject> getOne(qint64 id, const AccQuery &query = AccQuery()) const;
    QCoro::Task<AccJsonObject> post(AccJsonObject body) const;
    QCoro::Task<AccJsonObject> change(qint64 id, AccJsonObject body) const;
    QCoro::Task<AccJsonObject> del(qint64 id) const;

private:
    AccApiClient &m_client;
    const char *m_path;
    Update m_update;
};
