#pragma once

#include "core/acc_json.h"

#include <QList>

// The objects of a list of records (AccJsonModel), in order, each a copy:
// the rows a lookup or a picker offers.
template <typename Records>
QList<AccJsonObject> accRecordObjects(const Records &records)
{
    QList<AccJsonObject> objects;
    objects.reserve(records.size());
    for (const auto &record : records)
        objects.append(record.toJson());
    return objects;
}
