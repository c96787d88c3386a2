#include "models/acc_login_result.h"

#include "core/acc_api_client.h"
#include "core/acc_json.h"
#include "core/acc_json_coercion.h"

#include <utility>

LoginResult::LoginResult(AccJsonObject answer, int statusCode)
    : AccJsonModel(std::move(answer)), m_statusCode(statusCode)
{
}

std::optional<QString> LoginResult::token() const
{
    // A token is a text: a number, an object or a list under the key is an
    // answer the program cannot read, never a session to sign calls with.
    const AccJson *token = accJsonFind(json(), "token");
    if (!token || !token->is_string())
        return std::nullopt;
    return asString(*token);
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
    const AccJson *actor = accJsonFind(json(), "actor");
    return actor ? AccActor(*actor) : AccActor();
}

AccRestaurant LoginResult::restaurant() const
{
    const AccJson *restaurant = accJsonFind(json(), "restaurant");
    return restaurant ? AccRestaurant(*restaurant) : AccRestaurant();
}

std::optional<QString> LoginResult::failure() const
{
    // A token of blanks is stored as none (see AccTokenStorage).
    if (const std::optional<QString> value = token(); value && !value->trimmed().isEmpty())
        return std::nullopt;
    return AccApiClient::unexpectedAnswerMessage(m_statusCode, json());
}
