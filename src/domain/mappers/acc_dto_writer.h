#pragma once

#include "core/acc_json.h"
#include "domain/value_objects/acc_json_snapshot.h"
#include "domain/value_objects/acc_localized_names.h"
#include "models/acc_json_model.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <initializer_list>
#include <optional>
#include <string_view>

// Small pieces shared by the mappers between service rows and entities.

// The entries of `row` whose key is not one of `knownKeys`, in the row's order.
AccJsonObject extraFromJson(const AccJsonObject &row,
                            std::initializer_list<std::string_view> knownKeys);

// The names of a row in the five languages. Raises LocalizedNamesTypeError for
// a name value that is not text.
LocalizedNames namesFromJson(const AccJsonObject &row);

// The name keys that `names` writes ("name", "name_ar", "name_ku", "name_fa",
// "name_tr", each only when that name is present), for a row being built.
AccJsonObject mergeInto(const LocalizedNames &names);

// The JSON form of a typed field.
AccJson accJsonValue(const QString &text);
AccJson accJsonValue(qint64 number);
AccJson accJsonValue(double number);
AccJson accJsonValue(bool flag);

// Builds the JSON object of a row from an entity: typed fields first, then the
// names, then the entity's other keys. A key written again keeps its place and
// takes the later value, so an entry of `extra` replaces a typed field's value.
class AccDtoWriter
{
public:
    template<class T>
    AccDtoWriter &put(std::string_view key, const T &value)
    {
        return putJson(key, accJsonValue(value));
    }

    // Writes the key only when the field holds a value.
    template<class T>
    AccDtoWriter &putIfSet(std::string_view key, const std::optional<T> &value)
    {
        return value ? put(key, *value) : *this;
    }

    AccDtoWriter &putNames(const LocalizedNames &names);
    AccDtoWriter &putExtra(const AccJsonObject &extra);

    // The object built so far; the writer is empty afterwards.
    AccJsonObject take();

private:
    AccDtoWriter &putJson(std::string_view key, AccJson value);

    AccJson m_json = AccJson::object();
};

// A snapshot of a copy of a record's object (item statistics, statements,
// staff answers, POS sales answers ...).
JsonSnapshot toSnapshot(const AccJsonModel &record);

// Every record of a list mapped by its toEntity, in order.
template<class Record>
auto toEntities(const QList<Record> &records) -> QList<decltype(toEntity(records.first()))>
{
    QList<decltype(toEntity(records.first()))> entities;
    entities.reserve(records.size());
    for (const Record &record : records)
        entities.append(toEntity(record));
    return entities;
}
