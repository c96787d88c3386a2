#pragma once

#include "core/acc_json.h"

#include <QString>

#include <optional>

// Conversions between IQD, the base currency in which amounts are stored, and
// the currency in which a document or a row is shown. A rate is the number of
// IQD for one unit of the currency; a rate of zero or less counts as 1.
class CurrencyMath
{
public:
    // True when the code, upper-cased, is "IQD" (no trimming).
    static bool isIqd(const QString &code);

    // The rate to use: 1 for IQD; else `rateText` when it reads as a number
    // above zero (a rate the user typed); else the stored rate when it is a
    // number above zero, or text reading as one; else 1. `storedRate` is any
    // JSON value, null meaning absent.
    static double effectiveRate(const QString &code, const AccJson &storedRate,
                                const std::optional<QString> &rateText = std::nullopt);

    // An IQD amount in the currency: divided by the rate. Unchanged for IQD and
    // for a rate that is not above zero.
    static double iqdToDisplay(const QString &code, double amountIqd, double rate);

    // An amount in the currency in IQD: multiplied by the rate. Unchanged for IQD
    // and for a rate that is not above zero.
    static double displayToIqd(const QString &code, double amount, double rate);

    // The rate of a currency object: 1 when its "code" is IQD; otherwise
    // effectiveRate() of its "exchange_rate", or of its "rate" when
    // "exchange_rate" is missing or null.
    static double rateFromCurrencyMap(const AccJsonObject &currency);

    // For list rows whose amount may be stored in IQD or already be in the row's
    // currency: an amount of at least ten times the rate is taken as IQD and
    // divided by the rate; a smaller one (and any amount in IQD or with a rate
    // not above zero) is shown unchanged.
    static double listRowDisplayAmount(const QString &code, double amount, double rate);
};
