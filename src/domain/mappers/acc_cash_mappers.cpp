/*
 * Converts cash accounts, currencies and exchange rates between service records and domain
 * entities. On the way in, the record's accessors give the typed fields and extraFromJson keeps
 * the other keys; on the way out, AccDtoWriter writes the typed fields first and the extra keys
 * last. The later write wins, so a key that toDto writes as a typed field must also stand in the
 * matching extraFromJson list, or the row's old value would return over the typed one.
 */
#include "domain/mappers/acc_cash_mappers.h"

#include "domain/mappers/acc_dto_writer.h"

#include <utility>

CashAccountEntity toEntity(const AccCashAccount &account)
{
    // An account without a name gets empty text, and toDto writes "name" unconditionally, so the
    // record built from it holds an empty "name".
    return CashAccountEntity(account.id(), account.name().value_or(QString()), account.balance(),
                             account.currencyCode(), account.isActive(), account.isDefault(),
                             extraFromJson(account.json(), {"id", "name", "balance",
                                                            "currency_code", "is_active",
                                                            "is_default"}));
}

CashAccountEntity toEntity(const AccCashAccountResponse &response)
{
    return toEntity(response.account);
}

AccCashAccount toDto(const CashAccountEntity &account)
{
    return AccCashAccount(AccDtoWriter()
                              .putIfSet("id", account.id())
                              .put("name", account.name())
                              .putIfSet("balance", account.balance())
                              .putIfSet("currency_code", account.currencyCode())
                              .put("is_active", account.isActive())
                              .put("is_default", account.isDefault())
                              .putExtra(account.extra())
                              .take());
}

CashSetupEntity toEntity(const AccCashSetupResult &setup)
{
    QList<JsonSnapshot> currencies;
    currencies.reserve(setup.availableCurrencies.size());
    for (const AccJsonRecord &currency : setup.availableCurrencies)
        currencies.append(toSnapshot(currency));
    return CashSetupEntity(toEntities(setup.accounts), std::move(currencies));
}

CurrencyEntity toEntity(const AccCurrency &currency)
{
    // Both rate keys are kept out of extra because toDto writes both. If the row said 1300 and the
    // entity now says 1310, an "exchange_rate" left in extra would put 1300 back beside a "rate"
    // of 1310.
    return CurrencyEntity(currency.code(), currency.name(), currency.rate(), currency.isDefault(),
                          extraFromJson(currency.json(), {"code", "name", "rate",
                                                          "exchange_rate", "is_default"}));
}

AccCurrency toDto(const CurrencyEntity &currency)
{
    return AccCurrency(AccDtoWriter()
                           .putIfSet("code", currency.code())
                           .putIfSet("name", currency.name())
                           .putIfSet("rate", currency.rate())
                           .putIfSet("exchange_rate", currency.rate())
                           .put("is_default", currency.isDefault())
                           .putExtra(currency.extra())
                           .take());
}

ExchangeRatesEntity toEntity(const AccExchangeRatesResult &rates)
{
    return ExchangeRatesEntity(toEntities(rates.currencies), toSnapshot(rates.raw));
}

ExchangeRatesEntity toEntity(const AccExchangeRatesUpdateResult &update)
{
    QList<CurrencyEntity> currencies;
    // Each row is moved into a record so that it passes through the same currency mapper as any
    // other. This relies on mapList returning copies, as the snapshot below still needs the whole
    // answer.
    for (AccJsonObject &row : mapList(update.json(), "currencies"))
        currencies.append(toEntity(AccCurrency(std::move(row))));
    return ExchangeRatesEntity(std::move(currencies), toSnapshot(update));
}
