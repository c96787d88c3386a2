#pragma once

#include "core/acc_json.h"
#include "core/acc_json_coercion.h" // for the getters of derived records

#include <memory>

// Base of the records of the accounting service (items, units, purchases,
// vouchers, report results ...).
//
// A record keeps its own copy of the JSON object it was built from; later
// changes to the source do not reach it. Copies of a record share that copy
// (nothing can change it), so a list of records is copied without copying
// its texts. Records have no setters: a changed
// record is a new record built from a changed object. A concrete record adds
// read-only getters that read one key through the coercions of
// core/acc_json_coercion.h, each with the default the record states:
//
//     class AccUnit : public AccJsonModel
//     {
//     public:
//         using AccJsonModel::AccJsonModel;
//         static AccUnit fromJson(const AccJson &value) { return AccUnit(value); }
//         std::optional<qint64> id() const { return asInt(json(), "id"); }
//         QString code() const { return asString(json(), "code").value_or(QString()); }
//         bool isActive() const { return asBool(json(), "is_active", true); }
//     };
//
// Placing a record in a JSON body writes its object:
//     AccJson body = {{"unit", unit}};   // same as {{"unit", unit.toJson()}}
class AccJsonModel
{
public:
    // A copy of `json`.
    explicit AccJsonModel(AccJsonObject json = {});
    // A copy of the object held by `value`; an empty object when `value` is
    // not an object (a list, a number, null ...).
    explicit AccJsonModel(const AccJson &value);

    // Abstract: only concrete records are built.
    virtual ~AccJsonModel() = 0;

    // The record's own object, read-only.
    const AccJsonObject &json() const { return m_json->get_ref<const AccJsonObject &>(); }

    // A new copy of json(); changing it does not change the record.
    AccJsonObject toJson() const { return json(); }

protected:
    // A moved-from record still holds its object: moves copy the handle.
    AccJsonModel(const AccJsonModel &) = default;
    AccJsonModel(AccJsonModel &&other) noexcept : m_json(other.m_json) {}
    AccJsonModel &operator=(const AccJsonModel &) = default;
    AccJsonModel &operator=(AccJsonModel &&other) noexcept
    {
        m_json = other.m_json;
        return *this;
    }

private:
    // Never null; always holds an object. Kept as a JSON value because
    // AccJsonObject itself cannot be assigned, and records can.
    std::shared_ptr<const AccJson> m_json;
};

// Lets the JSON writer take a record (and any class derived from it) as a value.
void to_json(AccJson &json, const AccJsonModel &model);
