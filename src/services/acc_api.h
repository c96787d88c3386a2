#pragma once

#include "core/acc_api_client.h"
#include "models/acc_actor.h"
#include "models/acc_app_update_status.h"
#include "services/api/acc_auth_api.h"
#include "services/api/acc_cash_api.h"
#include "services/api/acc_customers_api.h"
#include "services/api/acc_excel_api.h"
#include "services/api/acc_inventory_api.h"
#include "services/api/acc_purchases_api.h"
#include "services/api/acc_reports_api.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

// The one facade over the accounting service, built at start-up and kept for
// the whole run. It holds the HTTP client, the endpoint groups that share it,
// the request language and the signed-in person's name.
//
// Most methods forward to one operation of one group; the groups are public
// too (pages call excel() and some of cash() directly). A forwarder neither
// catches nor changes a failure.
class AccApi
{
public:
    // Reads the service address from the preferences and builds the facade.
    // Throws AccFileException when the preferences cannot be read.
    static std::unique_ptr<AccApi> load();
    // A facade over the given address (resolved; a trailing "/" is dropped).
    static std::unique_ptr<AccApi> withBaseUrl(const QString &baseUrl);

    AccApi(const AccApi &) = delete;
    AccApi &operator=(const AccApi &) = delete;

    AccApiClient &client() { return m_client; }
    AuthApi &auth() { return m_auth; }
    ReportsApi &reports() { return m_reports; }
    PurchasesApi &purchases() { return m_purchases; }
    InventoryApi &inventory() { return m_inventory; }
    CustomersApi &customers() { return m_customers; }
    CashApi &cash() { return m_cash; }
    ExcelApi &excel() { return m_excel; }

    // The signed-in person's display name, printed on documents: none before
    // sign-in and after sign-out.
    const std::optional<QString> &createdByName() const { return m_createdByName; }

    // None signs out locally (the start-up does so).
    QCoro::Task<> saveToken(std::optional<QString> token);
    // The language code sent as "X-Acc-Locale" from now on (trimmed); a blank
    // code stops the header.
    void setRequestLocale(const QString &code);
    QCoro::Task<AccAppUpdateStatus> checkAppUpdate();

    // ---- Auth forwarders ----

    QCoro::Task<LoginResult> login(QString loginId, QString password);
    QCoro::Task<> logout();
    QCoro::Task<BootstrapResult> bootstrap();

    // ---- Reports forwarders ----

    QCoro::Task<AccReportDailyResult> reportDaily(AccPeriod period = {});
    QCoro::Task<AccReportSalesResult> reportSales(AccPeriod period = {});
    QCoro::Task<AccReportItemSalesResult> reportItemSales(AccItemSalesQuery query = {});
    QCoro::Task<AccReportPurchasesResult> reportPurchases(AccPurchasesReportQuery query);
    QCoro::Task<AccReportMaterialQuantitiesResult> reportMaterialQuantities(AccPeriod period = {});
    QCoro::Task<AccReportCashResult> reportCash(AccPeriod period = {});
    QCoro::Task<AccReportGenericResult> reportHospitality(AccPeriod period = {});
    QCoro::Task<AccReportGenericResult> reportDebt(AccDebtReportQuery query);
    QCoro::Task<AccReportGenericResult> reportWaste(AccPeriod period = {});
    QCoro::Task<AccReportGenericResult> reportExpensesByType(AccExpensesByTypeQuery query = {});
    QCoro::Task<AccReportGenericResult> reportReceiptsByType(AccReceiptsByTypeQuery query = {});
    QCoro::Task<AccReportGenericResult> reportCurrencyExchange(AccPeriod period = {});

    // ---- Purchases forwarders ----

    // Every purchase of the period (status "all", not paged), in the service's order.
    QCoro::Task<QList<AccPurchase>> listPurchases(AccPeriod period);
    // One page of 50 purchases, no filters.
    QCoro::Task<AccPurchasesListResult> listPurchasesPaged(int page);
    QCoro::Task<AccPurchase> getPurchase(qint64 id);
    QCoro::Task<AccPurchaseResponse> createPurchase(AccJsonObject body);
    QCoro::Task<AccPurchase> updatePurchase(qint64 id, AccJsonObject body);
    QCoro::Task<> deletePurchase(qint64 id);
    QCoro::Task<AccPostBatchResult> postPurchases(QList<qint64> ids);
    // The purchases of a return scope ("pending", "reversible", "returned").
    QCoro::Task<QList<AccPurchase>> listPurchasesForReversal(AccPurchasesForReversalQuery query);
    // The item's purchase figures alone.
    QCoro::Task<AccPurchaseItemStats> getPurchaseItemStats(AccPurchaseItemStatsQuery query);
    QCoro::Task<> savePurchaseReversalDraft(qint64 id, AccPurchaseReversal reversal);
    QCoro::Task<> deletePurchaseReversalDraft(qint64 id);
    QCoro::Task<AccPurchaseReverseResult> postPurchaseReversalDraft(qint64 id, AccPurchaseReversal reversal);
    // Every expense of the period (status "all", not paged).
    QCoro::Task<QList<AccExpense>> listExpenses(AccPeriod period);
    // One page of 50 expenses, no filters.
    QCoro::Task<AccExpensesListResult> listExpensesPaged(int page);
    QCoro::Task<AccExpenseResponse> createExpense(AccJsonObject body);
    QCoro::Task<AccExpenseResponse> updateExpense(qint64 id, AccJsonObject body);
    QCoro::Task<> deleteExpense(qint64 id);
    QCoro::Task<AccPostBatchResult> postExpenses(QList<qint64> ids);
    // Every receipt of the period (status "all", not paged).
    QCoro::Task<QList<AccReceipt>> listReceipts(AccPeriod period);
    // One page of 50 receipts, no filters.
    QCoro::Task<AccReceiptsListResult> listReceiptsPaged(int page);
    QCoro::Task<AccReceiptResponse> createReceipt(AccJsonObject body);
    QCoro::Task<AccReceiptResponse> updateReceipt(qint64 id, AccJsonObject body);
    QCoro::Task<> deleteReceipt(qint64 id);
    QCoro::Task<AccPostBatchResult> postReceipts(QList<qint64> ids);

    // ---- Inventory forwarders ----

    // Items: the first page of 200 (at most 200 items), or one page.
    QCoro::Task<QList<AccItem>> listItems(bool activeOnly);
    QCoro::Task<AccItemsListResult> listItemsPaged(AccItemsQuery query);
    QCoro::Task<QList<AccItem>> suggestItems(QString query);
    QCoro::Task<AccItemResponse> createItem(AccJsonObject body);
    QCoro::Task<AccItemResponse> updateItem(qint64 id, AccJsonObject body);
    QCoro::Task<> deleteItem(qint64 id);
    QCoro::Task<QByteArray> exportItems(QString q);
    QCoro::Task<QList<AccUnit>> listUnits();
    QCoro::Task<AccUnitResponse> createUnit(AccJsonObject body);
    QCoro::Task<AccUnitResponse> updateUnit(qint64 id, AccJsonObject body);
    QCoro::Task<> deleteUnit(qint64 id);
    QCoro::Task<QList<AccWarehouse>> listWarehouses();
    QCoro::Task<AccWarehouseResponse> createWarehouse(AccJsonObject body);
    QCoro::Task<AccWarehouseResponse> updateWarehouse(qint64 id, AccJsonObject body);
    QCoro::Task<> deleteWarehouse(qint64 id);
    // The stock of one warehouse (or all), unpaged, without filters.
    QCoro::Task<QList<AccInventoryStock>> listInventory(std::optional<qint64> warehouseId);
    // One page of 50 when the query names a page.
    QCoro::Task<AccInventoryListResult> listInventoryPaged(AccInventoryQuery query);
    QCoro::Task<QByteArray> exportInventory(bool lowStockOnly, QString search,
                                            std::optional<qint64> warehouseId);
    QCoro::Task<AccMovementsListResult> listMovementsPaged(AccMovementsQuery query);
    QCoro::Task<AccJsonObject> retailProductsSetup();
    QCoro::Task<AccJsonObject> linkRetailProductsByBarcode();
    QCoro::Task<AccJsonObject> importRetailProductsFromMenu(std::optional<qint64> unitId);
    QCoro::Task<QList<AccTransfer>> listTransfers();
    QCoro::Task<AccTransfer> getTransfer(qint64 id);
    QCoro::Task<AccTransferResponse> createTransfer(AccJsonObject body);
    QCoro::Task<AccTransferResponse> updateTransfer(qint64 id, AccJsonObject body);
    QCoro::Task<> deleteTransfer(qint64 id);
    QCoro::Task<> postTransfers(QList<qint64> ids);
    // The stock counts page: no filters. The history: status "all" and a period.
    QCoro::Task<AccStockCountsSetupResult> getStockCountsSetup();
    QCoro::Task<QList<AccStockCount>> listStockCounts(AccPeriod period);
    QCoro::Task<AccStockCount> getStockCount(qint64 id);
    QCoro::Task<AccStockCountResponse> createStockCount(AccJsonObject body);
    QCoro::Task<AccStockCountResponse> updateStockCount(qint64 id, AccJsonObject body);
    QCoro::Task<> postStockCounts(QList<qint64> ids);
    QCoro::Task<QList<AccManufacturingIssueDraft>> listManufacturingIssueDrafts(AccStockDocumentsQuery query = {});
    QCoro::Task<AccManufacturingIssueDraft> getManufacturingIssueDraft(qint64 id);
    QCoro::Task<AccManufacturingIssueDraft> createManufacturingIssueDraft(AccJsonObject body);
    QCoro::Task<AccManufacturingIssueDraft> updateManufacturingIssueDraft(qint64 id,
                                                                          AccJsonObject body);
    QCoro::Task<> deleteManufacturingIssueDraft(qint64 id);
    QCoro::Task<AccManufacturingIssuePostResult> postManufacturingIssueDraft(qint64 id);
    QCoro::Task<AccManufacturingIssueDraftResponse> importManufacturingShortage(AccJsonObject body);
    QCoro::Task<QList<AccWasteIssueDraft>> listWasteIssueDrafts(AccStockDocumentsQuery query = {});
    QCoro::Task<AccWasteIssueDraft> getWasteIssueDraft(qint64 id);
    QCoro::Task<AccWasteIssueDraft> createWasteIssueDraft(AccJsonObject body);
    QCoro::Task<AccWasteIssueDraft> updateWasteIssueDraft(qint64 id, AccJsonObject body);
    QCoro::Task<> deleteWasteIssueDraft(qint64 id);
    QCoro::Task<AccWasteIssuePostResult> postWasteIssueDraft(qint64 id);
    // Recipes: the first 100 with their costs (at most 100), or a page of 50.
    QCoro::Task<QList<AccRecipe>> listRecipes();
    QCoro::Task<AccRecipesListResult> listRecipesPaged(int page, QString q);
    QCoro::Task<AccRecipeSetupResult> getRecipesSetup();
    QCoro::Task<AccRecipe> getRecipe(qint64 id);
    QCoro::Task<AccRecipe> createRecipe(AccJsonObject body);
    QCoro::Task<AccRecipe> updateRecipe(qint64 id, AccJsonObject body);
    QCoro::Task<> deleteRecipe(qint64 id);

    // ---- Customers forwarders ----

    QCoro::Task<QList<AccSupplier>> listSuppliersWithBalance();
    QCoro::Task<AccSupplierResponse> createSupplier(AccJsonObject body);
    QCoro::Task<AccSupplierResponse> updateSupplier(qint64 id, AccJsonObject body);
    QCoro::Task<> deleteSupplier(qint64 id);
    QCoro::Task<AccSupplierStatementResult> getSupplierStatement(qint64 id, AccPeriod period);
    QCoro::Task<QByteArray> exportSupplierStatement(qint64 id, AccStatementExportQuery query);
    // Active debt accounts only; with their balances when asked.
    QCoro::Task<QList<AccDebtAccount>> listDebtAccounts(bool withBalance = false);
    // Every debt account with its balance, and the service's type labels.
    QCoro::Task<AccDebtAccountsListResult> listDebtAccountsMeta();
    QCoro::Task<AccDebtAccountResponse> createDebtAccount(AccJsonObject body);
    QCoro::Task<AccDebtAccountResponse> updateDebtAccount(qint64 id, AccJsonObject body);
    QCoro::Task<AccDebtAccountResponse> deleteDebtAccount(qint64 id);
    QCoro::Task<AccDebtAccountStatementResult> getDebtStatement(qint64 id, AccPeriod period);
    QCoro::Task<QByteArray> exportDebtStatement(qint64 id, AccStatementExportQuery query);
    QCoro::Task<AccStaffListResult> listStaff(AccStaffQuery query);
    QCoro::Task<AccStaffWriteResult> createStaff(AccJsonObject body);
    QCoro::Task<AccStaffDetailResult> getStaff(qint64 id, AccPayrollMonth month);
    QCoro::Task<AccStaffWriteResult> updateStaff(qint64 id, AccJsonObject body);
    QCoro::Task<AccStaffWriteResult> addStaffTransaction(qint64 id, AccJsonObject body);
    QCoro::Task<AccStaffWriteResult> endStaffEmployment(qint64 id, AccJsonObject body);
    QCoro::Task<AccStaffWriteResult> reactivateStaff(qint64 id);
    QCoro::Task<AccStaffReportResult> getStaffReport(qint64 id, AccPeriod period);
    QCoro::Task<QList<AccExpenseType>> listExpenseTypes(bool activeOnly = true);
    QCoro::Task<AccExpenseTypeResponse> createExpenseType(AccJsonObject body);
    QCoro::Task<AccExpenseTypeResponse> updateExpenseType(qint64 id, AccJsonObject body);
    QCoro::Task<> deleteExpenseType(qint64 id);
    QCoro::Task<QList<AccExpenseCategory>> listExpenseCategories();
    QCoro::Task<AccExpenseCategoryResponse> createExpenseCategory(AccJsonObject body);
    QCoro::Task<AccExpenseCategoryResponse> updateExpenseCategory(qint64 id, AccJsonObject body);
    QCoro::Task<> deleteExpenseCategory(qint64 id);
    QCoro::Task<QList<AccReceiptType>> listReceiptTypes(bool activeOnly = true);
    QCoro::Task<AccReceiptTypeResponse> createReceiptType(AccJsonObject body);
    QCoro::Task<AccReceiptTypeResponse> updateReceiptType(qint64 id, AccJsonObject body);
    QCoro::Task<> deleteReceiptType(qint64 id);
    QCoro::Task<QList<AccReceiptCategory>> listReceiptCategories();
    QCoro::Task<AccReceiptCategoryResponse> createReceiptCategory(AccJsonObject body);
    QCoro::Task<AccReceiptCategoryResponse> updateReceiptCategory(qint64 id, AccJsonObject body);
    QCoro::Task<> deleteReceiptCategory(qint64 id);

    // ---- Cash forwarders ----

    QCoro::Task<AccCashSetupResult> getCashSetup();
    // The cash accounts of the setup alone.
    QCoro::Task<QList<AccCashAccount>> listCashAccounts();
    QCoro::Task<AccCashAccountResponse> createCashAccount(AccJsonObject body);
    QCoro::Task<AccCashAccountResponse> updateCashAccount(qint64 id, AccJsonObject body);
    QCoro::Task<AccExchangeRatesResult> getExchangeRates();
    // The currencies of the exchange rates alone.
    QCoro::Task<QList<AccCurrency>> listCurrencies();
    QCoro::Task<AccExchangeRatesUpdateResult> updateExchangeRates(AccJsonObject body);
    QCoro::Task<AccPosSalesListResult> listPosSales(AccPeriod period = {});
    QCoro::Task<AccPosSalesPostResult> postPosSales(QString date);
    QCoro::Task<AccPosSalesPostResult> postPosSalesBatch(QStringList dates);

private:
    explicit AccApi(QString baseUrl);

    // Keeps the actor's name; a blank name leaves the last one, none clears it.
    void applyActorName(const std::optional<AccActor> &actor);

    // In order of construction: the client first, the sign-in group last.
    AccApiClient m_client;
    ReportsApi m_reports;
    PurchasesApi m_purchases;
    InventoryApi m_inventory;
    CustomersApi m_customers;
    CashApi m_cash;
    ExcelApi m_excel;
    AuthApi m_auth;
    std::optional<QString> m_createdByName;
};
