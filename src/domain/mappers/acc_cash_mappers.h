#pragma once

#include "domain/entities/acc_cash_entities.h"
#include "models/acc_cash_account.h"
#include "models/acc_currency.h"

// Cash accounts, currencies and exchange rates: records to entities and back.

CashAccountEntity toEntity(const AccCashAccount &account);
// The saved account of the answer.
CashAccountEntity toEntity(const AccCashAccountResponse &response);
AccCashAccount toDto(const CashAccountEntity &account);

// Every account in order, and every available currency as a snapshot.
CashSetupEntity toEntity(const AccCashSetupResult &setup);

CurrencyEntity toEntity(const AccCurrency &currency);
// The rate is written under both "rate" and "exchange_rate".
AccCurrency toDto(const CurrencyEntity &currency);

// Every currency in order, and the whole answer.
ExchangeRatesEntity toEntity(const AccExchangeRatesResult &rates);
// The currencies under "currencies" of the answer to a rate update, and the
// whole answer.
ExchangeRatesEntity toEntity(const AccExchangeRatesUpdateResult &update);
