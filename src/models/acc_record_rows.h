#pragma once

#include "core/acc_json.h"
#include "core/acc_json_coercion.h"
#include "models/acc_pagination_meta.h"

#include <QList>

#include <optional>
#include <string_view>
#include <utility>

// Readers that turn parts of a service answer into records.

// One record per object of the list under `key`, in the order of the answer;
// entries that are not objects are skipped, and a value that is not a list
// gives no rows.
template<class Record>
QList<Record> accRecordsAt(const AccJsonObject &answer, std::string_view key)
{
    QList<Record> records;
    for (AccJsonObject &row : mapList(answer, key))
        records.append(Record(std::move(row)));
    return records;
}

// The record of the object under `key`; an empty record when the key is
// absent or its value is not an object.
template<class Record>
Record accRecordAt(const AccJsonObject &answer, std::string_view key)
{
    const AccJsonObject *object = asMap(answer, key);
    return object ? Record(*object) : Record();
}

// The paging block under "meta"; none when it is absent or not an object.
inline std::optional<AccPaginationMeta> accPaginationMetaOf(const AccJsonObject &answer)
{
    const AccJsonObject *block = asMap(answer, "meta");
    if (!block)
        return std::nullopt;
    return AccPaginationMeta::fromJson(*block);
}
