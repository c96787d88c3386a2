#include "models/acc_pagination_meta.h"

AccPaginationMeta AccPaginationMeta::fromJson(const AccJsonObject &block)
{
    return AccPaginationMeta(block);
}

std::optional<qint64> AccPaginationMeta::total() const
{
    return asInt(json(), "total");
}

std::optional<qint64> AccPaginationMeta::page() const
{
    return asInt(json(), "page");
}

std::optional<qint64> AccPaginationMeta::lastPage() const
{
    return asInt(json(), "last_page");
}
