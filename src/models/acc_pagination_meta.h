#pragma once

#include "models/acc_json_model.h"

#include <QtGlobal>

#include <optional>

// The paging block that paged list answers carry under "meta", beside their
// rows. Its figures are read as sane whole numbers whatever the service sent:
// a page number lies between 1 and maxPage, a total is never negative.
class AccPaginationMeta final : public AccJsonModel
{
public:
    using AccJsonModel::AccJsonModel;

    // The highest page number read: far beyond any real list, and far enough
    // below the int limit that a page's neighbours (page ± 2) are exact ints.
    static constexpr qint64 maxPage = 1'000'000'000;

    // A copy of `block`.
    static AccPaginationMeta fromJson(const AccJsonObject &block);

    // Number of rows of the whole list ("total"); none when absent,
    // unreadable or negative.
    std::optional<qint64> total() const;
    // The page of this answer, counted from 1 ("page"), held within
    // 1 … maxPage; none when absent or unreadable.
    std::optional<qint64> page() const;
    // The number of the last page ("last_page"), held within 1 … maxPage;
    // none when absent or unreadable.
    std::optional<qint64> lastPage() const;
};
