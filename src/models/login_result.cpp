/*
 * Reads the sign-in answer key by key from its JSON, with fallbacks for the getters that return
 * plain values.
 */
#include "models/login_result.h"

std::optional<QString> LoginResult::token() const
{
    return asString(json(), "token");
}

QString LoginResult::tokenType() const
{
    return asString(json(), "token_type").value_or(QStringLiteral("Bearer"));
}

QString LoginResult::deviceName() const
{
    return asString(json(), "device_name").value_or(QString());
}

AccActor LoginResult::actor() const
{
    // A found value is handed over unchecked for its JSON type; when none is found, the actor is
    // default-built.
    const AccJson *actor = accJsonFind(json(), "actor");
    return actor ? AccActor(*actor) : AccActor();
}

AccRestaurant LoginResult::restaurant() const
{
    const AccJson *restaurant = accJsonFind(json(), "restaurant");
    return restaurant ? AccRestaurant(*restaurant) : AccRestaurant();
}
