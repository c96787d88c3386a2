/*
 * Each getter reads the held JSON again on every call; no parsed value is kept.
 */
#include "models/acc_actor.h"

QString AccActor::name() const
{
    return asString(json(), "name").value_or(QString());
}

std::optional<QString> AccActor::role() const
{
    return asString(json(), "role");
}

QStringList AccActor::permissions() const
{
    return stringList(json(), "permissions");
}
