#pragma once

#include "core/acc_json.h"

// The display rounding of cash balances: Iraqi dinars to the nearest quarter
// of a thousand, every other currency to two decimals.
class AccIqdRound
{
public:
    // 0 for 0 and for magnitudes below 0.0001; otherwise the value divided by
    // 250, rounded to the nearest whole number (halves away from zero), times 250.
    static double roundToQuarterIqd(double value);

    // The balance `value` of the cash row `row` rounded for display: the row's
    // "currency_code" (upper-cased; absent means IQD) picks the rule. The value
    // may be a number or a numeric text; anything unreadable counts as 0.
    static double roundCashBalance(const AccJson &row, const AccJson &value);
};
