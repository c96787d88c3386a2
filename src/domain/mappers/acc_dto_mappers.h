#pragma once

// Every mapper between the service's records and the domain entities:
// toEntity (record to entity), toDto (entity to record), toEntities (a list of
// records), toSnapshot (a record kept whole) and accEntityObjects (a list of
// entities as the objects of their records).

#include "domain/mappers/acc_cash_mappers.h"
#include "domain/mappers/acc_catalogue_mappers.h"
#include "domain/mappers/acc_customer_mappers.h"
#include "domain/mappers/acc_dto_writer.h"
#include "domain/mappers/acc_purchase_mappers.h"
#include "domain/mappers/acc_report_mappers.h"
#include "domain/mappers/acc_session_mappers.h"
#include "domain/mappers/acc_stock_mappers.h"

#include "core/acc_json.h"

#include <QList>

// The objects of a list of entities, in order, each written through its record
// (toDto): the rows a page shows or a picker offers, never a body to send.
template <typename Entities>
QList<AccJsonObject> accEntityObjects(const Entities &entities)
{
    QList<AccJsonObject> objects;
    objects.reserve(entities.size());
    for (const auto &entity : entities)
        objects.append(toDto(entity).toJson());
    return objects;
}
