#pragma once

#include "domain/value_objects/acc_json_snapshot.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// The signed-in person as the domain sees them: their rights.
class ActorEntity
{
public:
    ActorEntity() = default;
    explicit ActorEntity(QStringList permissions)
        : m_permissions(std::move(permissions))
    {
    }

    // Rights such as "acc.purchases"; "acc.manage" grants everything.
    const QStringList &permissions() const { return m_permissions; }

private:
    QStringList m_permissions;
};

// The restaurant of the signed-in person.
class RestaurantEntity
{
public:
    RestaurantEntity() = default;
    explicit RestaurantEntity(QString name)
        : m_name(std::move(name))
    {
    }

    // Empty when the service names none.
    const QString &name() const { return m_name; }

private:
    QString m_name;
};

// A sign-in: who signed in, for which restaurant.
class SessionEntity
{
public:
    SessionEntity(ActorEntity actor, RestaurantEntity restaurant, std::optional<QString> failure = std::nullopt)
        : m_actor(std::move(actor))
        , m_restaurant(std::move(restaurant))
        , m_failure(std::move(failure))
    {
    }

    const ActorEntity &actor() const { return m_actor; }
    const RestaurantEntity &restaurant() const { return m_restaurant; }
    // Why the answer signed nobody in (it carried no token), as the sign-in
    // screen shows it; none after a real sign-in.
    const std::optional<QString> &failure() const { return m_failure; }

private:
    ActorEntity m_actor;
    RestaurantEntity m_restaurant;
    std::optional<QString> m_failure;
};

// The boot summary that the shell loads after sign-in, kept whole.
class BootstrapEntity
{
public:
    explicit BootstrapEntity(JsonSnapshot raw, std::optional<QString> failure = std::nullopt)
        : m_raw(std::move(raw))
        , m_failure(std::move(failure))
    {
    }

    const JsonSnapshot &raw() const { return m_raw; }
    // Why the answer is no boot summary (it holds none of its keys), as the
    // shell shows it; none for a summary.
    const std::optional<QString> &failure() const { return m_failure; }

private:
    JsonSnapshot m_raw;
    std::optional<QString> m_failure;
};
