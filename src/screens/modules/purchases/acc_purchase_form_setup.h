#pragma once

#include "core/acc_json.h"
#include "data/repositories/acc_repositories.h"
#include "utils/acc_cash_by_currency.h"

#include <QCoroTask>
#include <QList>

// What the purchase invoice form offers, each record as the service's
// object.
struct AccPurchaseFormSetup
{
    QList<AccJsonObject> warehouses;
    // The suppliers with their balances.
    QList<AccJsonObject> suppliers;
    // Page 1 of the active items (200).
    QList<AccJsonObject> items;
    // The currencies of the exchange rates that have a cash account, in the
    // service's order.
    QList<AccJsonObject> currencies;
    // The cash account of each currency (AccCashByCurrency::index).
    AccCashByCurrency::Index cashByCurrency;

    // Starts the five reads together (the warehouses, the suppliers, the
    // items, the exchange rates and the cash accounts), then awaits them one
    // by one. Failures reach the caller.
    static QCoro::Task<AccPurchaseFormSetup> load(AccRepositories repositories);
};
