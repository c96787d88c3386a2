#pragma once

#include "core/acc_json.h"

#include <QString>

#include <string_view>

// The text form of `key` in a service row (as asString), trimmed; empty when
// the key is absent, null or unreadable.
QString accJsonTrimmed(const AccJsonObject &object, const char *key);
QString accJsonTrimmed(const AccJson &object, const char *key);

// The reference `row` holds under `key` (else under `otherKey`, when given) as
// "CODE — Name"; "—" without one. The name is its "name", or with `localized`
// its name in the language on show.
QString accReferenceText(const AccJsonObject &row, std::string_view key, std::string_view otherKey = {},
                         bool localized = false);
// The date under `key` as a list shows it (formatApiDateOnly; "—" when absent).
QString accDateText(const AccJsonObject &row, std::string_view key);
