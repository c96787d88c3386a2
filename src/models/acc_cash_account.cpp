/*
 * Reads cash accounts and the answers that carry them. The typed parts are taken out once in
 * fromJson(), while the whole answer is kept beside them, so toJson() also gives back the fields
 * no getter covers.
 */
#include "models/acc_cash_account.h"

#include "core/acc_json_coercion.h"
#include "models/acc_record_reading.h"

std::optional<qint64> AccCashAccount::id() const { return asInt(json(), "id"); }
std::optional<QString> AccCashAccount::name() const { return asString(json(), "name"); }
std::optional<double> AccCashAccount::balance() const { return asDouble(json(), "balance"); }
std::optional<QString> AccCashAccount::currencyCode() const { return asString(json(), "currency_code"); }
bool AccCashAccount::isActive() const { return asBool(json(), "is_active", true); }
bool AccCashAccount::isDefault() const { return asBool(json(), "is_default", false); }

AccCashSetupResult AccCashSetupResult::fromJson(const AccJsonObject &answer)
{
    // The values fill the struct by position, so their order must follow its member declarations.
    return {accRecordsAt<AccCashAccount>(answer, "accounts"),
            accRecordsAt<AccJsonRecord>(answer, "available_currencies"), AccJsonRecord(answer)};
}

AccCashAccountResponse AccCashAccountResponse::fromJson(const AccJsonObject &answer)
{
    return {accRecordAt<AccCashAccount>(answer, "account"), AccJsonRecord(answer)};
}
