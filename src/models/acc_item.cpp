/*
 * Reads the fields of a stock item from its JSON object, and builds the typed results of saving
 * and listing items.
 */
#include "models/acc_item.h"

#include "models/acc_record_reading.h"

#include <utility>

std::optional<qint64> AccItem::id() const
{
    return asInt(json(), "id");
}

std::optional<QString> AccItem::sku() const
{
    return asString(json(), "sku");
}

std::optional<QString> AccItem::name() const
{
    return asString(json(), "name");
}

std::optional<qint64> AccItem::unitId() const
{
    return asInt(json(), "unit_id");
}

bool AccItem::isActive() const
{
    return asBool(json(), "is_active", true);
}

AccItemResponse AccItemResponse::fromJson(const AccJsonObject &answer)
{
    // The item is built from the nested object alone, so other keys of the answer can be reached
    // only through raw.
    return {accRecordAt<AccItem>(answer, "item"), AccJsonRecord(answer)};
}

AccItemsListResult AccItemsListResult::fromJson(AccJsonObject answer)
{
    return {accRecordsAt<AccItem>(std::move(answer), "items"), accPaginationMetaOf(answer)};
}
