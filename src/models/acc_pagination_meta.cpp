/*
 * Reads the paging figures from the held JSON at each call and bounds them. Page numbers share one
 * clamping helper, while a bad total is dropped.
 */
#include "models/acc_pagination_meta.h"

#include "core/acc_json_coercion.h"

#include <algorithm>

namespace {

// A missing number stays missing instead of becoming page 1. Otherwise 0 gives 1 and 2'000'000'000
// gives 1'000'000'000.
std::optional<qint64> pageNumber(std::optional<qint64> read)
{
    if (!read)
        return std::nullopt;
    return std::clamp<qint64>(*read, 1, AccPaginationMeta::maxPage);
}

} // namespace

AccPaginationMeta AccPaginationMeta::fromJson(const AccJsonObject &block)
{
    return AccPaginationMeta(block);
}

std::optional<qint64> AccPaginationMeta::total() const
{
    const std::optional<qint64> total = asInt(json(), "total");
    // Zero passes, since an empty list has a valid total.
    if (total && *total < 0)
        return std::nullopt;
    return total;
}

std::optional<qint64> AccPaginationMeta::page() const
{
    return pageNumber(asInt(json(), "page"));
}

std::optional<qint64> AccPaginationMeta::lastPage() const
{
    return pageNumber(asInt(json(), "last_page"));
}
