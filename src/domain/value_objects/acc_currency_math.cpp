/*
 * Works out exchange rates and converts amounts with them. A rate is first settled by
 * effectiveRate(), directly or through rateFromCurrencyMap(), and then passed to the conversion
 * methods, which keep no state. The conversions test the code and the rate again through
 * converts(), so a rate that is not above zero never divides or multiplies an amount.
 */
#include "domain/value_objects/acc_currency_math.h"

#include "core/acc_json_coercion.h"

namespace {

// The number written in `text` when it is above zero.
std::optional<double> positiveNumber(const QString &text)
{
    const auto number = asDouble(AccJson(text.toStdString()));
    if (number && *number > 0)
        return number;
    return std::nullopt;
}

bool converts(const QString &code, double rate)
{
    return !CurrencyMath::isIqd(code) && rate > 0; // false for NaN too
}

} // namespace

bool CurrencyMath::isIqd(const QString &code)
{
    return code.toUpper() == u"IQD";
}

double CurrencyMath::effectiveRate(const QString &code, const AccJson &storedRate,
                                   const std::optional<QString> &rateText)
{
    if (isIqd(code))
        return 1;
    // Typed text that is no number above zero does not end the search: the stored rate is tried
    // next.
    if (rateText) {
        if (const auto typed = positiveNumber(*rateText))
            return *typed;
    }
    if (storedRate.is_null())
        return 1;
    if (storedRate.is_number()) {
        const auto stored = asDouble(storedRate);
        if (stored && *stored > 0)
            return *stored;
    }
    if (const auto text = asString(storedRate)) {
        if (const auto stored = positiveNumber(*text))
            return *stored;
    }
    return 1;
}

double CurrencyMath::iqdToDisplay(const QString &code, double amountIqd, double rate)
{
    return converts(code, rate) ? amountIqd / rate : amountIqd;
}

double CurrencyMath::displayToIqd(const QString &code, double amount, double rate)
{
    return converts(code, rate) ? amount * rate : amount;
}

double CurrencyMath::rateFromCurrencyMap(const AccJsonObject &currency)
{
    const QString code = asString(currency, "code").value_or(QString()).trimmed();
    if (isIqd(code))
        return 1;
    // A null "exchange_rate" is as good as a missing one: fall back to "rate".
    const AccJson *stored = accJsonFind(currency, "exchange_rate");
    // Only null or missing leads to "rate": an "exchange_rate" of 0 is kept and yields a rate of
    // 1.
    if (!stored || stored->is_null())
        stored = accJsonFind(currency, "rate");
    return effectiveRate(code, stored ? *stored : AccJson());
}

double CurrencyMath::listRowDisplayAmount(const QString &code, double amount, double rate)
{
    // With a rate of 1500 the limit is 15000: 15000 is shown as 10, while 14999 stays 14999.
    if (converts(code, rate) && amount >= 10 * rate)
        return amount / rate;
    return amount;
}
