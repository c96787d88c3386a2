#pragma once

#include "core/acc_json.h"
#include "core/acc_json_coercion.h"
#include "models/acc_pagination_meta.h"

#include <QList>

#include <algorithm>

#include <optional>
#include <string_view>
#include <utility>

// Reading the records out of a decoded answer.

// One record per object of the list under `key`, in the answer's order.
// A value that is not a list gives no records; entries that are not objects
// are skipped.
template<class Record>
QList<Record> accRecordsAt(const AccJsonObject &answer, std::string_view key)
{
    QList<AccJsonObject> rows = mapList(answer, key);
    QList<Record> records;
    records.reserve(rows.size());
    for (AccJsonObject &row : rows)
        records.append(Record(std::move(row)));
    return records;
}

// The same, taking the objects out of `answer` instead of copying them: for
// an answer read once, such as a list of thousands of rows. Other keys of
// `answer` stay as they were.
template<class Record>
QList<Record> accRecordsAt(AccJsonObject &&answer, std::string_view key)
{
    QList<Record> records;
    const auto list = std::find_if(answer.begin(), answer.end(), [key](const auto &member) { return member.first == key; });
    if (list == answer.end() || !list->second.is_array())
        return records;
    records.reserve(qsizetype(list->second.size()));
    for (AccJson &row : list->second) {
        if (AccJsonObject *object = row.template get_ptr<AccJsonObject *>())
            records.append(Record(std::move(*object)));
    }
    return records;
}

// The record of the object under `key`; an empty record when the key is
// absent or does not hold an object.
template<class Record>
Record accRecordAt(const AccJsonObject &answer, std::string_view key)
{
    if (const AccJsonObject *object = asMap(answer, key))
        return Record(*object);
    return Record();
}

// The paging block under "meta"; none when it is absent or not an object.
inline std::optional<AccPaginationMeta> accPaginationMetaOf(const AccJsonObject &answer)
{
    if (const AccJsonObject *block = asMap(answer, "meta"))
        return AccPaginationMeta::fromJson(*block);
    return std::nullopt;
}
