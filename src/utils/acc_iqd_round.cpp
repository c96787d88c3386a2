/*
 * Rounds cash balances for display, with the row's currency choosing between the 250 step and two
 * decimals.
 */
#include "utils/acc_iqd_round.h"

#include "core/acc_json_coercion.h"
#include "utils/acc_number_format.h"

#include <QString>

#include <cmath>

double AccIqdRound::roundToQuarterIqd(double value)
{
    if (!std::isfinite(value) || std::fabs(value) < 0.0001)
        return 0.0;
    // 1120 / 250 = 4.48 goes to 4 and gives 1000; 1130 / 250 = 4.52 goes to 5 and gives 1250.
    const double rounded = std::round(value / 250.0) * 250.0;
    return rounded == 0.0 ? 0.0 : rounded; // never -0
}

double AccIqdRound::roundCashBalance(const AccJson &row, const AccJson &value)
{
    QString currency = QStringLiteral("IQD");
    if (const auto code = asString(row, "currency_code"))
        currency = code->toUpper();
    const double amount = asDouble(value).value_or(0.0);
    if (currency == QLatin1String("IQD"))
        return roundToQuarterIqd(amount);
    return accRoundDecimal(amount, 2);
}
