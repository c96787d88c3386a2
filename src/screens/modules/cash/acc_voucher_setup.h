#pragma once

#include "core/acc_json.h"
#include "data/repositories/acc_repositories.h"
#include "utils/acc_cash_by_currency.h"

#include <QCoroTask>
#include <QList>

// The two cash vouchers: an expense pays money out of the cash account of
// its currency, a receipt takes money in. Both name one party.
enum class AccVoucherKind { expense, receipt };

// What a voucher form offers, each record as the service's object.
struct AccVoucherSetup
{
    // Active expense types (receipt types for a receipt), offered in general mode.
    QList<AccJsonObject> types;
    // The currencies of the exchange rates that have a cash account.
    QList<AccJsonObject> currencies;
    QList<AccJsonObject> suppliers;
    QList<AccJsonObject> debtAccounts;
    // The cash account of each currency (AccCashByCurrency::index).
    AccCashByCurrency::Index cashByCurrency;

    // Reads the five lists one after another: the active types of `kind`,
    // the suppliers with their balances, the active debt accounts, the cash
    // accounts and the currencies of the exchange rates, of which only those
    // with a cash account are kept, in the service's order. Failures reach
    // the caller.
    static QCoro::Task<AccVoucherSetup> load(AccRepositories repositories, AccVoucherKind kind);
    // The same lists as a list page reads them, the five requests started
    // together (in this order: the types, the exchange rates, the suppliers
    // and the debt accounts with their balances, the cash accounts), then
    // awaited. Failures reach the caller.
    static QCoro::Task<AccVoucherSetup> loadTogether(AccRepositories repositories, AccVoucherKind kind);
};
