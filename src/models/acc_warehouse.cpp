#include "models/acc_warehouse.h"

std::optional<qint64> AccWarehouse::id() const
{
    return asInt(json(), "id");
}

std::optional<QString> AccWarehouse::code() const
{
    return asString(json(), "code");
}

bool AccWarehouse::isActive() const
{
    return asBool(json(), "is_active", true);
}

bool AccWarehouse::isDefault() const
{
    return asBool(json(), "is_default", false);
}
