#pragma once

#include "models/acc_json_model.h"
#include "models/acc_json_record.h"

#include <QList>
#include <QString>

#include <optional>

// One cash account in its currency. The pages read "code" and
// "opening_balance" from json().
class AccCashAccount final : public AccJsonModel
{
public:
    using AccJsonModel::AccJsonModel;
    static AccCashAccount fromJson(const AccJson &value) { return AccCashAccount(value); }

    std::optional<qint64> id() const;
    std::optional<QString> name() const;
    std::optional<double> balance() const;
    std::optional<QString> currencyCode() const;
    bool isActive() const;  // true when "is_active" is absent or unreadable
    bool isDefault() const; // false when "is_default" is absent or unreadable
};

// The cash accounts answer.
struct AccCashSetupResult
{
    QList<AccCashAccount> accounts;           // from "accounts"
    QList<AccJsonRecord> availableCurrencies; // from "available_currencies"
    AccJsonRecord raw;                        // the whole answer

    static AccCashSetupResult fromJson(const AccJsonObject &answer);
    AccJsonObject toJson() const { return raw.toJson(); }
};

// The answer of saving a cash account.
struct AccCashAccountResponse
{
    AccCashAccount account; // the object under "account"; empty when absent
    AccJsonRecord raw;      // the whole answer

    static AccCashAccountResponse fromJson(const AccJsonObject &answer);
    AccJsonObject toJson() const { return raw.toJson(); }
};
