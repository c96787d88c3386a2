#pragma once

#include <memory>

class AccApi;
class AccAuthRepository;
class AccCashRepository;
class AccCustomersRepository;
class AccInventoryRepository;
class AccPurchasesRepository;
class AccReportsRepository;

// The repositories over the one facade, handed by the shell to every module
// page; the login screen builds one to sign in.
//
//     AccRepositories repositories = AccRepositories::load(api);
//     const SessionEntity session = co_await repositories.auth().login(loginId, password);
//     co_await repositories.inventory().listInventory(warehouseId);
//
// A page calls the repository that has the operation, else api().
//
// This header only names the repositories: a page includes the header of the
// repository it uses (domain/repositories/acc_inventory_repository.h ...), so
// that it is not rebuilt for the others.
//
// Ownership: the bundle refers to the facade, which must outlive it (the
// program's one AccApi lives for the whole run). It owns its repositories
// through shared pointers: copying a bundle is cheap and the copy shares them,
// and a page may keep a copy. None of them holds state beyond the facade, so
// any number of bundles over one facade behave alike; the signed-in state
// lives in the facade's client. Use them on the interface thread only.
class AccRepositories
{
public:
    // Builds the purchases, inventory, cash, sign-in, customers and reports
    // repositories.
    static AccRepositories load(AccApi &api);

    AccApi &api() const { return *m_api; }
    AccAuthRepository &auth() const { return *m_auth; }
    AccInventoryRepository &inventory() const { return *m_inventory; }
    AccPurchasesRepository &purchases() const { return *m_purchases; }
    AccCustomersRepository &customers() const { return *m_customers; }
    AccCashRepository &cash() const { return *m_cash; }
    AccReportsRepository &reports() const { return *m_reports; }

private:
    AccRepositories(AccApi &api, std::shared_ptr<AccAuthRepository> auth,
                    std::shared_ptr<AccInventoryRepository> inventory,
                    std::shared_ptr<AccPurchasesRepository> purchases,
                    std::shared_ptr<AccCustomersRepository> customers,
                    std::shared_ptr<AccCashRepository> cash,
                    std::shared_ptr<AccReportsRepository> reports);

    AccApi *m_api;
    std::shared_ptr<AccAuthRepository> m_auth;
    std::shared_ptr<AccInventoryRepository> m_inventory;
    std::shared_ptr<AccPurchasesRepository> m_purchases;
    std::shared_ptr<AccCustomersRepository> m_customers;
    std::shared_ptr<AccCashRepository> m_cash;
    std::shared_ptr<AccReportsRepository> m_reports;
};
