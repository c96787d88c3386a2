#pragma once

#include "core/acc_json.h"
#include "l10n/acc_locale.h"

#include <QString>

// The names of the currencies the program knows, in the interface languages.
// Kurdish shows the Arabic name.
class AccCurrencyNames
{
public:
    // The number of currencies in the table.
    static int count();
    // The code of the table's entry `index` (in the table's order), or an
    // empty text out of range.
    static QString codeAt(int index);

    // The name of `code` (trimmed, any letter case) in `locale`. An unknown
    // code gives the trimmed `fallback` when it is not empty, else the code
    // (trimmed, upper-cased) when it is not empty, else "—".
    static QString localizedName(const QString &code, AccLocale locale, const QString &fallback = {});

    // localizedName of the row's trimmed "code", with its "name" as fallback.
    static QString fromCurrencyRow(const AccJson &row, AccLocale locale);
};
