/*
 * Gathers the choices the invoice form offers and joins two of the reads, so that a currency is
 * offered only when the cash setup has an account for its code. An exception from one await ends
 * the load before the later results are taken. Empty lists are returned as they are;
 * AccPurchaseFormState::applySetup decides whether the form can open with them.
 */
#include "screens/modules/purchases/acc_purchase_form_setup.h"

#include "core/acc_json_coercion.h"
#include "domain/entities/acc_cash_entities.h"
#include "domain/entities/acc_catalogue_entities.h"
#include "domain/entities/acc_customer_entities.h"
#include "domain/mappers/acc_dto_mappers.h"
#include "domain/repositories/acc_cash_repository.h"
#include "domain/repositories/acc_customers_repository.h"
#include "domain/repositories/acc_inventory_repository.h"
#include "models/acc_item.h"
#include "models/acc_queries.h"
#include "services/acc_api.h"
#include "utils/acc_json_display.h"

#include <utility>

QCoro::Task<AccPurchaseFormSetup> AccPurchaseFormSetup::load(AccRepositories repositories)
{
    const AccItemsQuery activeItems{.activeOnly = true, .page = 1, .perPage = 200};
    // A QCoro task starts running when it is created, so the waits of these calls overlap;
    // awaiting each at its call would add them up.
    QCoro::Task<QList<WarehouseEntity>> warehouses = repositories.inventory().listWarehouses();
    QCoro::Task<QList<SupplierEntity>> suppliers = repositories.customers().listSuppliersWithBalance();
    QCoro::Task<AccItemsListResult> items = repositories.api().listItemsPaged(activeItems);
    QCoro::Task<ExchangeRatesEntity> rates = repositories.cash().getExchangeRates();
    QCoro::Task<CashSetupEntity> cash = repositories.cash().getCashSetup();

    AccPurchaseFormSetup setup;
    setup.warehouses = accEntityObjects(co_await std::move(warehouses));
    setup.suppliers = accEntityObjects(co_await std::move(suppliers));
    const AccItemsListResult itemsPage = co_await std::move(items);
    for (const AccItem &item : itemsPage.items)
        setup.items.append(item.toJson());
    const ExchangeRatesEntity exchangeRates = co_await std::move(rates);
    const CashSetupEntity cashSetup = co_await std::move(cash);

    AccJson accounts = AccJson::array();
    for (const AccJsonObject &account : accEntityObjects(cashSetup.accounts()))
        accounts.push_back(account);
    setup.cashByCurrency = AccCashByCurrency::index(accounts);
    // With rates for USD, EUR and IQD but accounts only for USD and IQD, the form offers USD, then
    // IQD.
    for (const AccJsonObject &currency : accEntityObjects(exchangeRates.currencies())) {
        if (AccCashByCurrency::forCode(setup.cashByCurrency, accJsonTrimmed(currency, "code")))
            setup.currencies.append(currency);
    }
    co_return setup;
}
