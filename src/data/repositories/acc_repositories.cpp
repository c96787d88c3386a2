#include "data/repositories/acc_repositories.h"

#include "data/repositories/acc_auth_repository_impl.h"
#include "data/repositories/acc_cash_repository_impl.h"
#include "data/repositories/acc_customers_repository_impl.h"
#include "data/repositories/acc_inventory_repository_impl.h"
#include "data/repositories/acc_purchases_repository_impl.h"
#include "data/repositories/acc_reports_repository_impl.h"
#include "domain/usecases/acc_use_cases.h"

#include <utility>

AccRepositories AccRepositories::load(AccApi &api)
{
    auto purchases = std::make_shared<AccPurchasesRepositoryImpl>(api);
    auto inventory = std::make_shared<AccInventoryRepositoryImpl>(api);
    auto cash = std::make_shared<AccCashRepositoryImpl>(api);

    auto useCases = std::make_shared<const AccUseCases>(
        CreatePurchaseUseCase(purchases), UpdatePurchaseUseCase(purchases), CreateExpenseUseCase(purchases),
        TransferStockUseCase(inventory), GetInventoryListUseCase(inventory), GetCashAccountsUseCase(cash));

    auto auth = std::make_shared<AccAuthRepositoryImpl>(api);
    auto customers = std::make_shared<AccCustomersRepositoryImpl>(api);
    auto reports = std::make_shared<AccReportsRepositoryImpl>(api);

    return AccRepositories(api, std::move(useCases), std::move(auth), std::move(inventory),
                           std::move(purchases), std::move(customers), std::move(cash),
                           std::move(reports));
}

AccRepositories::AccRepositories(AccApi &api, std::shared_ptr<const AccUseCases> useCases,
                                 std::shared_ptr<AccAuthRepository> auth,
                                 std::shared_ptr<AccInventoryRepository> inventory,
                                 std::shared_ptr<AccPurchasesRepository> purchases,
                                 std::shared_ptr<AccCustomersRepository> customers,
                                 std::shared_ptr<AccCashRepository> cash,
                                 std::shared_ptr<AccReportsRepository> reports)
    : m_api(&api)
    , m_useCases(std::move(useCases))
    , m_auth(std::move(auth))
    , m_inventory(std::move(inventory))
    , m_purchases(std::move(purchases))
    , m_customers(std::move(customers))
    , m_cash(std::move(cash))
    , m_reports(std::move(reports))
{
}
