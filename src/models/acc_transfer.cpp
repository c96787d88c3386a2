#include "models/acc_transfer.h"

std::optional<qint64> AccTransfer::id() const
{
    return asInt(json(), "id");
}

std::optional<QString> AccTransfer::status() const
{
    return asString(json(), "status");
}

std::optional<QString> AccTransfer::date() const
{
    return asString(json(), "date");
}
