#pragma once

#include "domain/entities/acc_session_entities.h"
#include "models/acc_actor.h"
#include "models/acc_bootstrap_result.h"
#include "models/acc_login_result.h"
#include "models/acc_restaurant.h"

// The sign-in and boot answers as the sign-in screen and the shell use them.

// The actor's rights (a new list).
ActorEntity toEntity(const AccActor &actor);
// The restaurant's name; empty when the answer names none.
RestaurantEntity toEntity(const AccRestaurant &restaurant);
// The actor and the restaurant of a sign-in answer, and why it signs nobody
// in when it carries no token.
SessionEntity toEntity(const LoginResult &login);
// The whole boot answer, and why it is none when it holds none of its keys.
BootstrapEntity toEntity(const BootstrapResult &boot);
