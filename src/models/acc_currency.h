#pragma once

#include "models/acc_json_model.h"
#include "models/acc_json_record.h"
#include "models/acc_tagged_record.h"

#include <QList>
#include <QString>

#include <optional>

// One currency with its rate to the Iraqi dinar.
class AccCurrency final : public AccJsonModel
{
public:
    using AccJsonModel::AccJsonModel;
    static AccCurrency fromJson(const AccJson &value) { return AccCurrency(value); }

    std::optional<QString> code() const;
    std::optional<QString> name() const;
    // "rate", or "exchange_rate" when "rate" is absent or null.
    std::optional<double> rate() const;
    bool isDefault() const; // false when "is_default" is absent or unreadable
};

// The exchange rates answer. The pages read "base_currency",
// "default_currency", "exchange_currencies", "pos_usd_rate" and
// "pos_eur_rate" from raw.
struct AccExchangeRatesResult
{
    QList<AccCurrency> currencies; // from "currencies"
    AccJsonRecord raw;             // the whole answer

    static AccExchangeRatesResult fromJson(const AccJsonObject &answer);
    AccJsonObject toJson() const { return raw.toJson(); }
};

// The whole answer of a rate update.
using AccExchangeRatesUpdateResult = AccTaggedRecord<struct AccExchangeRatesUpdateTag>;
