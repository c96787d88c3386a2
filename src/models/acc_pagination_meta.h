#pragma once

#include "models/acc_json_model.h"

#include <QtGlobal>

#include <optional>

// The paging block that paged list answers carry under "meta", beside their rows.
class AccPaginationMeta final : public AccJsonModel
{
public:
    using AccJsonModel::AccJsonModel;

    // A copy of `block`.
    static AccPaginationMeta fromJson(const AccJsonObject &block);

    // Number of rows of the whole list ("total").
    std::optional<qint64> total() const;
    // The page of this answer, counted from 1 ("page").
    std::optional<qint64> page() const;
    // The number of the last page ("last_page").
    std::optional<qint64> lastPage() const;
};
