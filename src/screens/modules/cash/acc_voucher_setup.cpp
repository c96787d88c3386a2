/*
 * Reads the lists a cash voucher form offers and builds one set-up from them. Two loaders ask for
 * the same five lists, one request after another or all started at once, and both end in the same
 * assembly step. There the cash accounts are indexed first, because the index then decides which
 * currencies stay. Nothing is caught here, so an exception from a read ends the load with no
 * partial set-up.
 */
#include "screens/modules/cash/acc_voucher_setup.h"

#include "core/acc_json_coercion.h"
#include "domain/entities/acc_customer_entities.h"
#include "domain/mappers/acc_dto_mappers.h"
#include "domain/repositories/acc_customers_repository.h"
#include "models/acc_record_objects.h"
#include "services/acc_api.h"
#include "utils/acc_json_display.h"

#include <utility>

namespace {

// The active types of `kind`, as objects.
QCoro::Task<QList<AccJsonObject>> activeTypes(AccRepositories repositories, AccVoucherKind kind)
{
    // The two kinds come from different sources, the customers repository and the API, and both
    // are turned into plain objects so that the rest of the set-up need not know the kind.
    if (kind == AccVoucherKind::expense) {
        const QList<ExpenseTypeEntity> types = co_await repositories.customers().listExpenseTypes(true);
        co_return accEntityObjects(types);
    }
    const QList<AccReceiptType> types = co_await repositories.api().listReceiptTypes(true);
    co_return accRecordObjects(types);
}

// The set-up of the lists read: the cash accounts indexed by currency, and
// of the currencies only those with a cash account, in their order.
AccVoucherSetup setupOf(QList<AccJsonObject> types, const QList<AccJsonObject> &currencies,
                        QList<AccJsonObject> suppliers, QList<AccJsonObject> debtAccounts,
                        const QList<AccJsonObject> &cashAccounts)
{
    AccVoucherSetup setup;
    setup.types = std::move(types);
    setup.suppliers = std::move(suppliers);
    setup.debtAccounts = std::move(debtAccounts);
    // The index is built from a JSON array, so the account objects are first gathered into one;
    // with no cash accounts it stays an empty array.
    AccJson accounts = AccJson::array();
    for (const AccJsonObject &account : cashAccounts)
        accounts.push_back(account);
    setup.cashByCurrency = AccCashByCurrency::index(accounts);
    // Must run after the index is filled. With currencies USD and EUR and a cash account for USD
    // alone, only USD is kept.
    for (const AccJsonObject &currency : currencies) {
        if (AccCashByCurrency::forCode(setup.cashByCurrency, accJsonTrimmed(currency, "code")))
            setup.currencies.append(currency);
    }
    return setup;
}

} // namespace

// `repositories` is taken by value, so the coroutine's frame holds its own copy across each
// suspension.
QCoro::Task<AccVoucherSetup> AccVoucherSetup::load(AccRepositories repositories, AccVoucherKind kind)
{
    AccApi &api = repositories.api();
    QList<AccJsonObject> types = co_await activeTypes(repositories, kind);
    QList<AccJsonObject> suppliers = accEntityObjects(co_await repositories.customers().listSuppliersWithBalance());
    // This loader passes false for the debt accounts where loadTogether passes true; the other
    // four reads are the same in both.
    QList<AccJsonObject> debtAccounts = accRecordObjects(co_await api.listDebtAccounts(false));
    const QList<AccJsonObject> cashAccounts = accRecordObjects(co_await api.listCashAccounts());
    const QList<AccJsonObject> currencies = accRecordObjects(co_await api.listCurrencies());
    co_return setupOf(std::move(types), currencies, std::move(suppliers), std::move(debtAccounts), cashAccounts);
}

QCoro::Task<AccVoucherSetup> AccVoucherSetup::loadTogether(AccRepositories repositories, AccVoucherKind kind)
{
    AccApi &api = repositories.api();
    // Started in this order, then awaited one by one.
    QCoro::Task<QList<AccJsonObject>> typesRead = activeTypes(repositories, kind);
    // A QCoro task runs as soon as it is called, up to its first suspension, so these calls send
    // off their requests without waiting for each other. Awaiting inside this block would turn it
    // back into a sequence.
    QCoro::Task<QList<AccCurrency>> currenciesRead = api.listCurrencies();
    QCoro::Task<QList<SupplierEntity>> suppliersRead = repositories.customers().listSuppliersWithBalance();
    QCoro::Task<QList<AccDebtAccount>> debtAccountsRead = api.listDebtAccounts(true);
    QCoro::Task<QList<AccCashAccount>> cashRead = api.listCashAccounts();
    // The await order sets only when each result is picked up, not when its request starts.
    QList<AccJsonObject> types = co_await std::move(typesRead);
    const QList<AccCurrency> currencies = co_await std::move(currenciesRead);
    const QList<SupplierEntity> suppliers = co_await std::move(suppliersRead);
    const QList<AccDebtAccount> debtAccounts = co_await std::move(debtAccountsRead);
    const QList<AccCashAccount> cashAccounts = co_await std::move(cashRead);
    co_return setupOf(std::move(types), accRecordObjects(currencies), accEntityObjects(suppliers), accRecordObjects(debtAccounts),
                      accRecordObjects(cashAccounts));
}
