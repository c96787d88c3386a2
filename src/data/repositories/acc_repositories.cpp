/*
 * Builds the bundle of data repositories over one facade. The static load() makes one
 * implementation of each repository from the same reference and hands them to the private
 * constructor, which only stores them. The concrete classes are included here alone, so code using
 * the bundle depends on the abstract interfaces.
 */
#include "data/repositories/acc_repositories.h"

#include "data/repositories/acc_auth_repository_impl.h"
#include "data/repositories/acc_cash_repository_impl.h"
#include "data/repositories/acc_customers_repository_impl.h"
#include "data/repositories/acc_inventory_repository_impl.h"
#include "data/repositories/acc_purchases_repository_impl.h"
#include "data/repositories/acc_reports_repository_impl.h"

#include <utility>

AccRepositories AccRepositories::load(AccApi &api)
{
    // The pointers are passed by position, in the order of the constructor's parameters. Each
    // make_shared remembers how to destroy its concrete class, so the header can manage with
    // forward declarations.
    return AccRepositories(api, std::make_shared<AccAuthRepositoryImpl>(api),
                           std::make_shared<AccInventoryRepositoryImpl>(api),
                           std::make_shared<AccPurchasesRepositoryImpl>(api),
                           std::make_shared<AccCustomersRepositoryImpl>(api),
                           std::make_shared<AccCashRepositoryImpl>(api),
                           std::make_shared<AccReportsRepositoryImpl>(api));
}

// Keeps the facade as a pointer rather than a reference, so that a bundle can be assigned as well
// as copied. The parameters are by value and moved on.
AccRepositories::AccRepositories(AccApi &api, std::shared_ptr<AccAuthRepository> auth,
                                 std::shared_ptr<AccInventoryRepository> inventory,
                                 std::shared_ptr<AccPurchasesRepository> purchases,
                                 std::shared_ptr<AccCustomersRepository> customers,
                                 std::shared_ptr<AccCashRepository> cash,
                                 std::shared_ptr<AccReportsRepository> reports)
    : m_api(&api)
    , m_auth(std::move(auth))
    , m_inventory(std::move(inventory))
    , m_purchases(std::move(purchases))
    , m_customers(std::move(customers))
    , m_cash(std::move(cash))
    , m_reports(std::move(reports))
{
}
