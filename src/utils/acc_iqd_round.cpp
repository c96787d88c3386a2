#include "utils/acc_iqd_round.h"

#include "utils/acc_json_display.h"
#include "utils/acc_number_format.h"

#include <QString>

#include <cmath>

double AccIqdRound::roundToQuarterIqd(double value)
{
    if (!std::isfinite(value) || std::fabs(value) < 0.0001)
        return 0.0;
    const double rounded = std::round(value / 250.0) * 250.0;
    return rounded == 0.0 ? 0.0 : rounded; // never -0
}

double AccIqdRound::roundCashBalance(const AccJson &row, const AccJson &value)
{
    QString currency = QStringLiteral("IQD");
    if (const AccJson *code = accJsonFind(row, "currency_code"); code && !code->is_null())
        currency = accJsonText(*code).toUpper();
    const double amount = accJsonNumber(value);
    if (currency == QLatin1String("IQD"))
        return roundToQuarterIqd(amount);
    return accRoundDecimal(amount, 2);
}
