#pragma once

#include "core/acc_json.h"
#include "core/acc_json_coercion.h"

#include <QString>

#include <string_view>

// How printers read a record's values.

// The value under `key`, or none when it is absent or null.
inline const AccJson *accPresentValue(const AccJsonObject &object, std::string_view key)
{
    const AccJson *value = accJsonFind(object, key);
    return value && !value->is_null() ? value : nullptr;
}

// A value printed as text: a text as it stands, a number or a flag in its
// text form ("12", "12.5", "true"); empty for none, a list or an object.
inline QString accPrintedValue(const AccJson *value)
{
    if (!value || value->is_null() || value->is_array() || value->is_object())
        return QString();
    return asString(*value).value_or(QString());
}
