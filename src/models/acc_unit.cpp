#include "models/acc_unit.h"

std::optional<qint64> AccUnit::id() const
{
    return asInt(json(), "id");
}

std::optional<QString> AccUnit::code() const
{
    return asString(json(), "code");
}

std::optional<QString> AccUnit::name() const
{
    return asString(json(), "name");
}

bool AccUnit::isActive() const
{
    return asBool(json(), "is_active", true);
}
