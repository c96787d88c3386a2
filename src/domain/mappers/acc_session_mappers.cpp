/*
 * Builds the session entities from the sign-in and boot records; the sign-in mapper reuses the
 * actor and restaurant mappers for its two parts.
 */
#include "domain/mappers/acc_session_mappers.h"

ActorEntity toEntity(const AccActor &actor)
{
    return ActorEntity(actor.permissions());
}

RestaurantEntity toEntity(const AccRestaurant &restaurant)
{
    return RestaurantEntity(restaurant.name());
}

SessionEntity toEntity(const LoginResult &login)
{
    return SessionEntity(toEntity(login.actor()), toEntity(login.restaurant()), login.failure());
}

BootstrapEntity toEntity(const BootstrapResult &boot)
{
    return BootstrapEntity(JsonSnapshot::fromJson(boot.raw()), boot.failure());
}
