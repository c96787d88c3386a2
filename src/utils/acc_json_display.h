#pragma once

#include "core/acc_json.h"
#include "l10n/acc_locale.h"

#include <QString>

#include <string_view>

// The text form of `key` in a service row (as asString), trimmed; empty when
// the key is absent, null or unreadable.
QString accJsonTrimmed(const AccJsonObject &object, std::string_view key);
QString accJsonTrimmed(const AccJson &object, std::string_view key);
// The number under `key` (as asDouble); 0 when the key is absent, null or
// unreadable.
double accJsonNumber(const AccJsonObject &object, std::string_view key);

// The reference `row` holds under `key` (else under `otherKey`, when given) as
// "CODE — Name", its name in the language on show (AccLocalizedName); the
// code or the name alone when the other is missing; "—" without either.
QString accReferenceText(const AccJsonObject &row, std::string_view key, std::string_view otherKey = {});
// The same of a reference itself (a warehouse row), named in `language`.
QString accReferenceText(const AccJsonObject &reference, AccLocale language);
// The date under `key` as a list shows it (formatApiDateOnly; "—" when absent).
QString accDateText(const AccJsonObject &row, std::string_view key);
