#pragma once

#include "models/acc_actor.h"
#include "models/acc_json_model.h"
#include "models/acc_restaurant.h"

#include <QString>

#include <optional>

// The answer of a sign-in.
class LoginResult : public AccJsonModel
{
public:
    using AccJsonModel::AccJsonModel;

    std::optional<QString> token() const;
    // "Bearer" when absent. Kept for completeness: requests always say "Bearer".
    QString tokenType() const;
    QString deviceName() const;
    // Over an empty object when the answer has none.
    AccActor actor() const;
    AccRestaurant restaurant() const;
    // The whole answer.
    const AccJsonObject &raw() const { return json(); }
};
