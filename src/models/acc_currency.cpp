/*
 * Reads currencies and their rates, keeping the whole answer beside the typed list.
 */
#include "models/acc_currency.h"

#include "core/acc_json_coercion.h"
#include "models/acc_record_reading.h"

std::optional<QString> AccCurrency::code() const { return asString(json(), "code"); }
std::optional<QString> AccCurrency::name() const { return asString(json(), "name"); }

std::optional<double> AccCurrency::rate() const
{
    const AccJson *rate = accJsonFind(json(), "rate");
    // Only an absent or null "rate" falls back; one that is present but unreadable does not, even
    // when "exchange_rate" holds a number.
    if (!rate || rate->is_null())
        return asDouble(json(), "exchange_rate");
    return asDouble(*rate);
}

bool AccCurrency::isDefault() const { return asBool(json(), "is_default", false); }

AccExchangeRatesResult AccExchangeRatesResult::fromJson(const AccJsonObject &answer)
{
    return {accRecordsAt<AccCurrency>(answer, "currencies"), AccJsonRecord(answer)};
}
