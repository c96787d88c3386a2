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
    // The answer of the sign-in request, with its status.
    LoginResult(AccJsonObject answer, int statusCode);

    std::optional<QString> token() const;
    // "Bearer" when absent. Kept for completeness: requests always say "Bearer".
    QString tokenType() const;
    QString deviceName() const;
    // Over an empty object when the answer has none.
    AccActor actor() const;
    AccRestaurant restaurant() const;
    // The whole answer.
    const AccJsonObject &raw() const { return json(); }
    // The status of the answer; 200 when the record was built from an object alone.
    int statusCode() const { return m_statusCode; }
    // Why the answer signs nobody in: none when it carries a token that is not
    // blank; else its own "message" or the unexpected-answer text
    // (AccApiClient::unexpectedAnswerMessage()).
    std::optional<QString> failure() const;

private:
    int m_statusCode = 200;
};
