#pragma once

#include "core/acc_json.h"
#include "domain/value_objects/acc_app_locale_code.h"
#include "domain/value_objects/acc_localized_names.h"

#include <QString>

// Chooses the name of a service row to show in a language. Each language has a
// fixed chain of languages to fall back on; a row without any name shows "—".
//
//   ar: Arabic, Persian, English, Kurdish, Turkish
//   ku: Kurdish, Arabic, Persian, English, Turkish
//   fa: Persian, Arabic, English, Kurdish, Turkish
//   tr: Turkish, English, Arabic, Persian, Kurdish
//   en: English, Turkish, Arabic, Persian, Kurdish
class LocalizedNameResolver
{
public:
    static QString resolve(const LocalizedNames &names, AppLocaleCode locale);

    // resolve() of the names read by LocalizedNames::fromJson, which raises
    // LocalizedNamesTypeError for a name that is not text.
    static QString resolveJson(const AccJsonObject &json, AppLocaleCode locale);
};
