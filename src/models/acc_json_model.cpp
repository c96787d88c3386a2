/*
 * Stores each record's JSON behind a shared read-only handle and writes records back into JSON.
 */
#include "models/acc_json_model.h"

#include <memory>
#include <utility>

AccJsonModel::AccJsonModel(AccJsonObject json)
    : m_json(std::make_shared<const AccJson>(std::move(json)))
{
}

// Replacing a non-object with an empty object keeps json() valid, as it takes an object reference
// without checking.
AccJsonModel::AccJsonModel(const AccJson &value)
    : m_json(std::make_shared<const AccJson>(value.is_object() ? value : AccJson::object()))
{
}

// A pure virtual destructor still needs a body, because derived destructors call it.
AccJsonModel::~AccJsonModel() = default;

void to_json(AccJson &json, const AccJsonModel &model)
{
    json = model.toJson();
}
