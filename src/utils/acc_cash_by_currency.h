#pragma once

#include "core/acc_json.h"
#include "l10n/acc_locale.h"

#include <QString>

#include <map>

// Cash rows (objects with "currency_code" or "code", and optionally "name")
// indexed and labelled by currency.
class AccCashByCurrency
{
public:
    using Index = std::map<QString, AccJsonObject>;

    // The object elements of `list` by their trimmed, upper-cased
    // "currency_code"; rows without a code are skipped, a later row with the
    // same code replaces an earlier one.
    static Index index(const AccJson &list);

    // The row of `code` (trimmed, any letter case), or null when the code is
    // blank or not in the index. The pointer lives as long as `index`.
    static const AccJsonObject *forCode(const Index &index, const QString &code);

    // "USD — US Dollar": the row's code and its name in `locale`, the row's
    // "name" standing in for an unknown code; the name alone when the row has
    // no code; "—" for no row.
    static QString label(const AccJsonObject *row, AccLocale locale);

    // The row's currency name in `locale` (its "name" standing in for an
    // unknown code), else its code, else "—".
    static QString displayLabel(const AccJsonObject *row, AccLocale locale);
};
