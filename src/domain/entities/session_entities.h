#pragma once

#include "domain/value_objects/json_snapshot.h"

#include <QString>
#include <QStringList>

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

// A successful sign-in: who signed in, for which restaurant.
class SessionEntity
{
public:
    SessionEntity(ActorEntity actor, RestaurantEntity restaurant)
        : m_actor(std::move(actor))
        , m_restaurant(std::move(restaurant))
    {
    }

    const ActorEntity &actor() const { return m_actor; }
    const RestaurantEntity &restaurant() const { return m_restaurant; }

private:
    ActorEntity m_actor;
    RestaurantEntity m_restaurant;
};

// The boot summary that the shell loads after sign-in, kept whole.
class BootstrapEntity
{
public:
    explicit BootstrapEntity(JsonSnapshot raw)
        : m_raw(std::move(raw))
    {
    }

    const JsonSnapshot &raw() const { return m_raw; }

private:
    JsonSnapshot m_raw;
};
