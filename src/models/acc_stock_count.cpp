#include "models/acc_stock_count.h"

std::optional<qint64> AccStockCount::id() const
{
    return asInt(json(), "id");
}

std::optional<QString> AccStockCount::status() const
{
    return asString(json(), "status");
}

std::optional<QString> AccStockCount::type() const
{
    return asString(json(), "type");
}
