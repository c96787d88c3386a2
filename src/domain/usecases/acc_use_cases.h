/*
 * Holds one ready-made instance of each page command and hands them out by const reference. The
 * object does no work itself: a page picks a command here and calls its execute(), which goes on
 * to the repository that the command was built with.
 */
#pragma once

#include "domain/usecases/create_expense_use_case.h"
#include "domain/usecases/create_purchase_use_case.h"
#include "domain/usecases/get_cash_accounts_use_case.h"
#include "domain/usecases/get_inventory_list_use_case.h"
#include "domain/usecases/transfer_stock_use_case.h"
#include "domain/usecases/update_purchase_use_case.h"

#include <utility>

// The commands of the module pages, each over its repository. Cheap to copy:
// copies share the repositories.
class AccUseCases
{
public:
    // The commands are taken by value and moved into place, so a caller passing temporaries does
    // not pay for extra shared pointer copies.
    AccUseCases(CreatePurchaseUseCase createPurchase, UpdatePurchaseUseCase updatePurchase,
                CreateExpenseUseCase createExpense, TransferStockUseCase transferStock,
                GetInventoryListUseCase getInventoryList, GetCashAccountsUseCase getCashAccounts)
        : m_createPurchase(std::move(createPurchase))
        , m_updatePurchase(std::move(updatePurchase))
        , m_createExpense(std::move(createExpense))
        , m_transferStock(std::move(transferStock))
        , m_getInventoryList(std::move(getInventoryList))
        , m_getCashAccounts(std::move(getCashAccounts))
    {
    }

    // This and the accessors below return references into this object, so a reference must not
    // outlive it; copy the command to keep it longer.
    const CreatePurchaseUseCase &createPurchase() const { return m_createPurchase; }
    const UpdatePurchaseUseCase &updatePurchase() const { return m_updatePurchase; }
    const CreateExpenseUseCase &createExpense() const { return m_createExpense; }
    const TransferStockUseCase &transferStock() const { return m_transferStock; }
    const GetInventoryListUseCase &getInventoryList() const { return m_getInventoryList; }
    const GetCashAccountsUseCase &getCashAccounts() const { return m_getCashAccounts; }

private:
    CreatePurchaseUseCase m_createPurchase;
    UpdatePurchaseUseCase m_updatePurchase;
    CreateExpenseUseCase m_createExpense;
    TransferStockUseCase m_transferStock;
    GetInventoryListUseCase m_getInventoryList;
    GetCashAccountsUseCase m_getCashAccounts;
};
