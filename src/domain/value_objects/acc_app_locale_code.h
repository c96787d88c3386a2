#pragma once

#include <QString>

// The five languages of the program, in their fixed order.
enum class AppLocaleCode { ar, ku, fa, tr, en };

// The language of a code, trimmed and lower-cased: "ku"; "fa", "fas", "per";
// "tr", "tur"; "en". Anything else, the empty text included, is Arabic.
AppLocaleCode appLocaleCodeFromCode(const QString &code);

// The value's own name: "ar", "ku", "fa", "tr" or "en".
QString appLocaleCodeName(AppLocaleCode code);
