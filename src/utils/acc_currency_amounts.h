#pragma once

#include "core/acc_json.h"

#include <QString>

#include <vector>

// Per-currency amount lists as the service sends them (the totals of a
// point-of-sale shift and the like): rows with "currency_code",
// "currency_symbol", "amount" (number or numeric text) and "direction"
// ("receipt" shown positive, "payment" shown negative, anything else with the
// amount's own sign).
class AccCurrencyAmounts
{
public:
    using Rows = std::vector<AccJsonObject>;

    // The object elements of a list whose amount is at least 0.001 in
    // magnitude, copied; anything that is not a list gives no rows.
    static Rows parseList(const AccJson &value);

    // The rows' texts joined by `separator`, or "—" when there is none.
    static QString formatList(const AccJson &value, const QString &separator);

    // One row as text, enclosed in U+2066 and U+2069: "$" and "€" before the
    // number, every other currency's symbol (or code) after it and a blank;
    // U+2212 in front when the shown amount is negative.
    static QString rowText(const AccJsonObject &row);

    // The symbol or code shown beside a row's amount.
    static QString currencyLabel(const AccJsonObject &row);

    // parseList of `raw` when it has rows; otherwise, for a fallback amount of
    // at least 0.001 in magnitude, one row of that amount ("receipt", or
    // "payment" when it is negative) in
    // `currencyCode` (empty means IQD) with `currencySymbol` (empty means "$"
    // for USD, "€" for EUR, "د.ع" for IQD and no symbol, so the code shows,
    // for any other currency); else no rows.
    static Rows normalizeRaw(const AccJson &raw, const AccJson &fallbackAmount, const QString &currencyCode = {},
                             const QString &currencySymbol = {});
};
