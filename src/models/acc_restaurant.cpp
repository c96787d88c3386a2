/*
 * Each getter reads its key from the held JSON object on every call; the name falls back to an
 * empty text, the others to none.
 */
#include "models/acc_restaurant.h"

std::optional<qint64> AccRestaurant::id() const
{
    return asInt(json(), "id");
}

QString AccRestaurant::name() const
{
    return asString(json(), "name").value_or(QString());
}

std::optional<QString> AccRestaurant::slug() const
{
    return asString(json(), "slug");
}

std::optional<QString> AccRestaurant::logo() const
{
    return asString(json(), "logo");
}

std::optional<QString> AccRestaurant::businessType() const
{
    return asString(json(), "business_type");
}
