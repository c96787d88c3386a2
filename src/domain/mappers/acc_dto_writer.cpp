/*
 * Implements the shared steps by which rows are split into entities and built up again. Typed
 * values, names and extra keys all pass through putJson, which makes the order of the calls decide
 * which value a repeated key ends up with.
 */
#include "domain/mappers/acc_dto_writer.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

AccJsonObject extraFromJson(const AccJsonObject &row,
                            std::initializer_list<std::string_view> knownKeys)
{
    AccJsonObject extra;
    for (const auto &entry : row) {
        // Keys must match exactly, including case: with "id" known, {"id": 7, "note": "x"} yields
        // {"note": "x"}.
        if (std::find(knownKeys.begin(), knownKeys.end(), entry.first) == knownKeys.end())
            extra.insert(entry);
    }
    return extra;
}

LocalizedNames namesFromJson(const AccJsonObject &row)
{
    return LocalizedNames::fromJson(row);
}

AccJsonObject mergeInto(const LocalizedNames &names)
{
    return names.toJson();
}

AccJson accJsonValue(const QString &text)
{
    return text.toStdString();
}

AccJson accJsonValue(qint64 number)
{
    // qint64 is long long, which on some platforms is a different type from std::int64_t, so the
    // cast fixes the integer type handed to the JSON value.
    return static_cast<std::int64_t>(number);
}

AccJson accJsonValue(double number)
{
    return number;
}

AccJson accJsonValue(bool flag)
{
    return flag;
}

AccDtoWriter &AccDtoWriter::putNames(const LocalizedNames &names)
{
    for (auto &[key, value] : mergeInto(names))
        putJson(key, std::move(value));
    return *this;
}

AccDtoWriter &AccDtoWriter::putExtra(const AccJsonObject &extra)
{
    for (const auto &[key, value] : extra)
        putJson(key, value);
    return *this;
}

AccJsonObject AccDtoWriter::take()
{
    AccJsonObject json = std::move(m_json.get_ref<AccJsonObject &>());
    // The move leaves the old object in an unspecified state; a fresh one lets the writer be used
    // again.
    m_json = AccJson::object();
    return json;
}

AccDtoWriter &AccDtoWriter::putJson(std::string_view key, AccJson value)
{
    // operator[] adds a missing key and otherwise finds the existing entry, whose value is then
    // replaced in place.
    m_json[std::string(key)] = std::move(value);
    return *this;
}

JsonSnapshot toSnapshot(const AccJsonModel &record)
{
    return JsonSnapshot::fromJson(record.json());
}
