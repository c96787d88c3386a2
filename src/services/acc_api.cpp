/*
 * Passes calls for the accounting service to the endpoint groups, which are all built on one
 * client, so a token or language set on that client is shared by them. Plain forwarders return the
 * group's task as it is, while the coroutines await it first to take one field out of the
 * response, cut a list to a limit or keep a local object alive. Fixed choices such as the "all"
 * status and the page sizes are made here, so callers of the short list methods do not pass them.
 * The only state changed directly here is the signed-in name, which the sign-in group reports
 * through a callback set in the constructor.
 */
#include "services/acc_api.h"

#include "acc_config.h"
#include "services/acc_app_update_check.h"

#include <utility>

// Uses new because the constructor is private and std::make_unique could not call it; the
// unique_ptr takes ownership at once.
std::unique_ptr<AccApi> AccApi::load()
{
    // Already resolved by the preferences.
    return std::unique_ptr<AccApi>(new AccApi(AccApiSettings::loadBaseUrl()));
}

// The address goes through resolveApiBase before the client sees it, whereas load() hands over the
// preferences' value directly.
std::unique_ptr<AccApi> AccApi::withBaseUrl(const QString &baseUrl)
{
    return std::unique_ptr<AccApi>(new AccApi(resolveApiBase(baseUrl)));
}

// Members are built in the order the class declares them, so m_client exists before the groups
// that receive it; moving it below them would hand out an object not yet constructed. The callback
// captures this, which stays valid because the class cannot be copied and lives behind a
// unique_ptr. It writes m_createdByName, which is declared after m_auth, so it must not be called
// while m_auth is still being constructed.
AccApi::AccApi(QString baseUrl)
    : m_client(std::move(baseUrl)),
      m_reports(m_client),
      m_purchases(m_client),
      m_inventory(m_client),
      m_customers(m_client),
      m_cash(m_client),
      m_excel(m_client),
      m_auth(m_client, [this](const std::optional<AccActor> &actor) { applyActorName(actor); })
{
}

// The optional is passed on as it is, so no token at all stays distinct from a token with empty
// text. This touches the client alone: m_createdByName is not changed here.
QCoro::Task<> AccApi::saveToken(std::optional<QString> token)
{
    return m_client.saveToken(std::move(token));
}

// Takes effect on the shared client, so it holds for the groups together and not for a single one.
void AccApi::setRequestLocale(const QString &code)
{
    m_client.setRequestLocale(code);
}

// Has to be a coroutine: check is a local object, and returning its task directly would destroy it
// while the request could still be running. Awaiting inside keeps it in the coroutine frame until
// the status is there.
QCoro::Task<AccAppUpdateStatus> AccApi::checkAppUpdate()
{
    AccAppUpdateCheck check(m_client);
    co_return co_await check.check();
}

// Reached only through the callback given to m_auth. Three cases: no actor clears the name, an
// actor with a blank name changes nothing, and any other name is stored trimmed, so "  Till 2 " is
// kept as "Till 2".
void AccApi::applyActorName(const std::optional<AccActor> &actor)
{
    // Tested before the name is read, since there is no actor to dereference in this case.
    if (!actor) {
        m_createdByName.reset();
        return;
    }
    const QString name = actor->name().trimmed();
    // A name of spaces only is empty after trimming, so the earlier name survives an actor that
    // carries none.
    if (!name.isEmpty())
        m_createdByName = name;
}

// ---- Auth forwarders ----

QCoro::Task<LoginResult> AccApi::login(QString loginId, QString password)
{
    // The signed-in name is not taken from this result; it arrives separately, through the
    // callback that m_auth was built with.
    return m_auth.login(std::move(loginId), std::move(password));
}

QCoro::Task<> AccApi::logout()
{
    // Does not reset m_createdByName itself: the name goes only when m_auth reports that there is
    // no actor.
    return m_auth.logout();
}

QCoro::Task<BootstrapResult> AccApi::bootstrap()
{
    return m_auth.bootstrap();
}

// ---- Reports forwarders ----

QCoro::Task<AccReportDailyResult> AccApi::reportDaily(AccPeriod period)
{
    // The period is taken by value and moved on, so the caller's own copy is not tied to the
    // running request. The report methods below follow the same pattern.
    return m_reports.reportDaily(std::move(period));
}

QCoro::Task<AccReportSalesResult> AccApi::reportSales(AccPeriod period)
{
    return m_reports.reportSales(std::move(period));
}

QCoro::Task<AccReportItemSalesResult> AccApi::reportItemSales(AccItemSalesQuery query)
{
    return m_reports.reportItemSales(std::move(query));
}

QCoro::Task<AccReportPurchasesResult> AccApi::reportPurchases(AccPurchasesReportQuery query)
{
    // Has no default query in the class, unlike the sales reports, so the caller must state one.
    return m_reports.reportPurchases(std::move(query));
}

QCoro::Task<AccReportMaterialQuantitiesResult> AccApi::reportMaterialQuantities(AccPeriod period)
{
    return m_reports.reportMaterialQuantities(std::move(period));
}

QCoro::Task<AccReportCashResult> AccApi::reportCash(AccPeriod period)
{
    return m_reports.reportCash(std::move(period));
}

QCoro::Task<AccReportGenericResult> AccApi::reportHospitality(AccPeriod period)
{
    return m_reports.reportHospitality(std::move(period));
}

QCoro::Task<AccReportGenericResult> AccApi::reportDebt(AccDebtReportQuery query)
{
    // The debt report likewise needs an explicit query. Its result is the generic report type,
    // shared with the hospitality, waste, by-type and currency exchange reports.
    return m_reports.reportDebt(std::move(query));
}

QCoro::Task<AccReportGenericResult> AccApi::reportWaste(AccPeriod period)
{
    return m_reports.reportWaste(std::move(period));
}

QCoro::Task<AccReportGenericResult> AccApi::reportExpensesByType(AccExpensesByTypeQuery query)
{
    return m_reports.reportExpensesByType(std::move(query));
}

QCoro::Task<AccReportGenericResult> AccApi::reportReceiptsByType(AccReceiptsByTypeQuery query)
{
    return m_reports.reportReceiptsByType(std::move(query));
}

QCoro::Task<AccReportGenericResult> AccApi::reportCurrencyExchange(AccPeriod period)
{
    return m_reports.reportCurrencyExchange(std::move(period));
}

// ---- Purchases forwarders ----

namespace {

// The documents of a period, whatever their status; not paged.
AccDocumentsQuery everyStatus(AccPeriod period)
{
    // Only the dates and the status are set; the remaining fields keep their defaults, which
    // leaves the page unset. Designated initializers must follow the order in which the fields are
    // declared, so a new one cannot be put just anywhere.
    return {.from = std::move(period.from), .to = std::move(period.to), .status = QStringLiteral("all")};
}

} // namespace

// Shares listPurchases of the group with listPurchasesPaged; the query alone decides between a
// whole period and one page. Callers get the bare list, so whatever else the response holds is
// dropped here.
QCoro::Task<QList<AccPurchase>> AccApi::listPurchases(AccPeriod period)
{
    const AccDocumentsQuery query = everyStatus(std::move(period));
    // If the request throws, the exception leaves through co_await before the field is read, so a
    // failure reaches the caller and is not turned into an empty list.
    co_return (co_await m_purchases.listPurchases(query)).purchases;
}

QCoro::Task<AccPurchasesListResult> AccApi::listPurchasesPaged(int page)
{
    // Sets nothing but the page, so the status here is the query's default and not the "all" that
    // listPurchases sends.
    return m_purchases.listPurchases({.page = page});
}

QCoro::Task<AccPurchase> AccApi::getPurchase(qint64 id)
{
    return m_purchases.getPurchase(id);
}

QCoro::Task<AccPurchaseResponse> AccApi::createPurchase(AccJsonObject body)
{
    return m_purchases.createPurchase(std::move(body));
}

// Gives back the purchase itself, whereas createPurchase gives a response object around it; the
// two results cannot be handled by the same code.
QCoro::Task<AccPurchase> AccApi::updatePurchase(qint64 id, AccJsonObject body)
{
    return m_purchases.updatePurchase(id, std::move(body));
}

QCoro::Task<> AccApi::deletePurchase(qint64 id)
{
    return m_purchases.deletePurchase(id);
}

// Sends the ids as one batch and returns the batch result whole, so the caller can look at the
// outcome. An empty list is not filtered out here.
QCoro::Task<AccPostBatchResult> AccApi::postPurchases(QList<qint64> ids)
{
    return m_purchases.postPurchases(std::move(ids));
}

// Takes its scope from the caller's query and adds no status or page of its own, unlike
// listPurchases.
QCoro::Task<QList<AccPurchase>> AccApi::listPurchasesForReversal(AccPurchasesForReversalQuery query)
{
    co_return (co_await m_purchases.listPurchasesForReversal(std::move(query))).purchases;
}

QCoro::Task<AccPurchaseItemStats> AccApi::getPurchaseItemStats(AccPurchaseItemStatsQuery query)
{
    co_return (co_await m_purchases.getPurchaseItemStats(std::move(query))).stats;
}

// Completes without a value, so a caller that needs the stored draft has to read the purchase
// again.
QCoro::Task<> AccApi::savePurchaseReversalDraft(qint64 id, AccPurchaseReversal reversal)
{
    return m_purchases.savePurchaseReversalDraft(id, std::move(reversal));
}

QCoro::Task<> AccApi::deletePurchaseReversalDraft(qint64 id)
{
    return m_purchases.deletePurchaseReversalDraft(id);
}

// Takes the reversal along with the id, as saving the draft does, so posting sends the contents it
// is given and does not name the draft by id alone.
QCoro::Task<AccPurchaseReverseResult> AccApi::postPurchaseReversalDraft(qint64 id, AccPurchaseReversal reversal)
{
    return m_purchases.postPurchaseReversalDraft(id, std::move(reversal));
}

// Works like listPurchases, with everyStatus building the query, so a change in that helper
// affects purchases, expenses and receipts together.
QCoro::Task<QList<AccExpense>> AccApi::listExpenses(AccPeriod period)
{
    const AccDocumentsQuery query = everyStatus(std::move(period));
    co_return (co_await m_purchases.listExpenses(query)).expenses;
}

QCoro::Task<AccExpensesListResult> AccApi::listExpensesPaged(int page)
{
    return m_purchases.listExpenses({.page = page});
}

QCoro::Task<AccExpenseResponse> AccApi::createExpense(AccJsonObject body)
{
    return m_purchases.createExpense(std::move(body));
}

// Returns the response object, as createExpense does; only updatePurchase differs among these
// three document kinds.
QCoro::Task<AccExpenseResponse> AccApi::updateExpense(qint64 id, AccJsonObject body)
{
    return m_purchases.updateExpense(id, std::move(body));
}

QCoro::Task<> AccApi::deleteExpense(qint64 id)
{
    return m_purchases.deleteExpense(id);
}

QCoro::Task<AccPostBatchResult> AccApi::postExpenses(QList<qint64> ids)
{
    return m_purchases.postExpenses(std::move(ids));
}

// The third user of everyStatus; a missing start or end of the period is passed on as missing.
QCoro::Task<QList<AccReceipt>> AccApi::listReceipts(AccPeriod period)
{
    const AccDocumentsQuery query = everyStatus(std::move(period));
    co_return (co_await m_purchases.listReceipts(query)).receipts;
}

QCoro::Task<AccReceiptsListResult> AccApi::listReceiptsPaged(int page)
{
    return m_purchases.listReceipts({.page = page});
}

QCoro::Task<AccReceiptResponse> AccApi::createReceipt(AccJsonObject body)
{
    return m_purchases.createReceipt(std::move(body));
}

QCoro::Task<AccReceiptResponse> AccApi::updateReceipt(qint64 id, AccJsonObject body)
{
    return m_purchases.updateReceipt(id, std::move(body));
}

QCoro::Task<> AccApi::deleteReceipt(qint64 id)
{
    return m_purchases.deleteReceipt(id);
}

QCoro::Task<AccPostBatchResult> AccApi::postReceipts(QList<qint64> ids)
{
    return m_purchases.postReceipts(std::move(ids));
}

// ---- Inventory forwarders ----

namespace {
// The whole lists of items and recipes are their first page.
constexpr int kAllItemsPage = 200;
// Serves both as the page size asked for and as the cap in listRecipes, so the two cannot drift
// apart. With 130 recipes, the 30 beyond the first page are not returned.
constexpr int kAllRecipesPage = 100;
// The recipes page.
constexpr int kRecipesPage = 50;
} // namespace

// Returns one page at most and gives no sign that more items exist; a caller that needs the rest
// has to use listItemsPaged.
QCoro::Task<QList<AccItem>> AccApi::listItems(bool activeOnly)
{
    const AccItemsQuery query{.activeOnly = activeOnly, .page = 1, .perPage = kAllItemsPage};
    QList<AccItem> items = (co_await m_inventory.listItems(query)).items;
    // Enforces the cap even if the response holds more than was asked for: 230 items become 200.
    // The qMin matters for short lists, since resize to a larger size would append default-built
    // items; 37 items stay 37. The cast gives both arguments of qMin the same type.
    items.resize(qMin(items.size(), qsizetype(kAllItemsPage)));
    co_return items;
}

// Leaves the query untouched, so page, size and filters are the caller's and the cap of listItems
// does not apply.
QCoro::Task<AccItemsListResult> AccApi::listItemsPaged(AccItemsQuery query)
{
    return m_inventory.listItems(std::move(query));
}

QCoro::Task<QList<AccItem>> AccApi::suggestItems(QString query)
{
    return m_inventory.suggestItems(std::move(query));
}

QCoro::Task<AccItemResponse> AccApi::createItem(AccJsonObject body)
{
    return m_inventory.createItem(std::move(body));
}

QCoro::Task<AccItemResponse> AccApi::updateItem(qint64 id, AccJsonObject body)
{
    return m_inventory.updateItem(id, std::move(body));
}

QCoro::Task<> AccApi::deleteItem(qint64 id)
{
    return m_inventory.deleteItem(id);
}

// Yields the exported bytes in memory; writing them to a file is left to the caller.
QCoro::Task<QByteArray> AccApi::exportItems(QString q)
{
    return m_inventory.exportItems(std::move(q));
}

// Takes no filter and unwraps the list, as listWarehouses does.
QCoro::Task<QList<AccUnit>> AccApi::listUnits()
{
    co_return (co_await m_inventory.listUnits()).units;
}

QCoro::Task<AccUnitResponse> AccApi::createUnit(AccJsonObject body)
{
    return m_inventory.createUnit(std::move(body));
}

QCoro::Task<AccUnitResponse> AccApi::updateUnit(qint64 id, AccJsonObject body)
{
    return m_inventory.updateUnit(id, std::move(body));
}

QCoro::Task<> AccApi::deleteUnit(qint64 id)
{
    return m_inventory.deleteUnit(id);
}

QCoro::Task<QList<AccWarehouse>> AccApi::listWarehouses()
{
    co_return (co_await m_inventory.listWarehouses()).warehouses;
}

QCoro::Task<AccWarehouseResponse> AccApi::createWarehouse(AccJsonObject body)
{
    return m_inventory.createWarehouse(std::move(body));
}

QCoro::Task<AccWarehouseResponse> AccApi::updateWarehouse(qint64 id, AccJsonObject body)
{
    return m_inventory.updateWarehouse(id, std::move(body));
}

QCoro::Task<> AccApi::deleteWarehouse(qint64 id)
{
    return m_inventory.deleteWarehouse(id);
}

// Naming no page in the query is what makes the result unpaged. An absent warehouse id is passed
// on as absent, not as 0.
QCoro::Task<QList<AccInventoryStock>> AccApi::listInventory(std::optional<qint64> warehouseId)
{
    const AccInventoryQuery query{.warehouseId = warehouseId};
    co_return (co_await m_inventory.listInventory(query)).stock;
}

// Uses the same group operation as listInventory but returns the full result, so paging details
// are not lost.
QCoro::Task<AccInventoryListResult> AccApi::listInventoryPaged(AccInventoryQuery query)
{
    return m_inventory.listInventory(std::move(query));
}

QCoro::Task<QByteArray> AccApi::exportInventory(bool lowStockOnly, QString search,
                                                std::optional<qint64> warehouseId)
{
    return m_inventory.exportInventory(lowStockOnly, std::move(search), warehouseId);
}

QCoro::Task<AccMovementsListResult> AccApi::listMovementsPaged(AccMovementsQuery query)
{
    return m_inventory.listMovements(std::move(query));
}

// This and the next two methods return the raw JSON object, so callers must look up the keys
// themselves and allow for absent ones.
QCoro::Task<AccJsonObject> AccApi::retailProductsSetup()
{
    return m_inventory.retailProductsSetup();
}

QCoro::Task<AccJsonObject> AccApi::linkRetailProductsByBarcode()
{
    return m_inventory.linkRetailProductsByBarcode();
}

QCoro::Task<AccJsonObject> AccApi::importRetailProductsFromMenu(std::optional<qint64> unitId)
{
    return m_inventory.importRetailProductsFromMenu(unitId);
}

// Sends neither a period nor a page, unlike the purchase and stock count lists.
QCoro::Task<QList<AccTransfer>> AccApi::listTransfers()
{
    co_return (co_await m_inventory.listTransfers()).transfers;
}

QCoro::Task<AccTransfer> AccApi::getTransfer(qint64 id)
{
    return m_inventory.getTransfer(id);
}

QCoro::Task<AccTransferResponse> AccApi::createTransfer(AccJsonObject body)
{
    return m_inventory.createTransfer(std::move(body));
}

QCoro::Task<AccTransferResponse> AccApi::updateTransfer(qint64 id, AccJsonObject body)
{
    return m_inventory.updateTransfer(id, std::move(body));
}

QCoro::Task<> AccApi::deleteTransfer(qint64 id)
{
    return m_inventory.deleteTransfer(id);
}

// Unlike postPurchases, yields no batch result: the caller learns only that it finished or that it
// threw.
QCoro::Task<> AccApi::postTransfers(QList<qint64> ids)
{
    return m_inventory.postTransfers(std::move(ids));
}

// The empty braces build a query with its default fields. listStockCounts calls the same operation
// with dates and a status, so a change in the group affects both the page and the history.
QCoro::Task<AccStockCountsSetupResult> AccApi::getStockCountsSetup()
{
    return m_inventory.getStockCountsSetup({});
}

QCoro::Task<QList<AccStockCount>> AccApi::listStockCounts(AccPeriod period)
{
    // The bounds of the period are optional while this query is filled with plain strings, so a
    // missing bound becomes an empty QString. everyStatus differs here: it hands the optional
    // bounds on unchanged.
    const AccStockDocumentsQuery query{.from = period.from.value_or(QString()), .to = period.to.value_or(QString()),
                                       .status = QStringLiteral("all")};
    // Keeps only the counts; the other setup data in the response is discarded.
    co_return (co_await m_inventory.getStockCountsSetup(query)).counts;
}

QCoro::Task<AccStockCount> AccApi::getStockCount(qint64 id)
{
    return m_inventory.getStockCount(id);
}

QCoro::Task<AccStockCountResponse> AccApi::createStockCount(AccJsonObject body)
{
    return m_inventory.createStockCount(std::move(body));
}

QCoro::Task<AccStockCountResponse> AccApi::updateStockCount(qint64 id, AccJsonObject body)
{
    return m_inventory.updateStockCount(id, std::move(body));
}

QCoro::Task<> AccApi::postStockCounts(QList<qint64> ids)
{
    return m_inventory.postStockCounts(std::move(ids));
}

// The query is passed on as given, so without one the defaults apply; no "all" status is added, in
// contrast to listStockCounts.
QCoro::Task<QList<AccManufacturingIssueDraft>>
AccApi::listManufacturingIssueDrafts(AccStockDocumentsQuery query)
{
    co_return (co_await m_inventory.listManufacturingIssueDrafts(std::move(query))).drafts;
}

// Reading, creating and updating a draft each unwrap the response, so callers handle the same
// draft type in all three cases.
QCoro::Task<AccManufacturingIssueDraft> AccApi::getManufacturingIssueDraft(qint64 id)
{
    co_return (co_await m_inventory.getManufacturingIssueDraft(id)).draft;
}

QCoro::Task<AccManufacturingIssueDraft> AccApi::createManufacturingIssueDraft(AccJsonObject body)
{
    co_return (co_await m_inventory.createManufacturingIssueDraft(std::move(body))).draft;
}

QCoro::Task<AccManufacturingIssueDraft> AccApi::updateManufacturingIssueDraft(qint64 id,
                                                                              AccJsonObject body)
{
    co_return (co_await m_inventory.updateManufacturingIssueDraft(id, std::move(body))).draft;
}

QCoro::Task<> AccApi::deleteManufacturingIssueDraft(qint64 id)
{
    return m_inventory.deleteManufacturingIssueDraft(id);
}

// Needs only the id, because the draft's contents are not sent again; edits must be saved with
// updateManufacturingIssueDraft beforehand.
QCoro::Task<AccManufacturingIssuePostResult> AccApi::postManufacturingIssueDraft(qint64 id)
{
    return m_inventory.postManufacturingIssueDraft(id);
}

// Returns the whole response and not just its draft, unlike createManufacturingIssueDraft, so
// callers have to read the draft field themselves.
QCoro::Task<AccManufacturingIssueDraftResponse>
AccApi::importManufacturingShortage(AccJsonObject body)
{
    return m_inventory.importManufacturingShortage(std::move(body));
}

// The waste drafts mirror the manufacturing drafts method by method, apart from the shortage
// import, so a change to one set usually has a counterpart in the other.
QCoro::Task<QList<AccWasteIssueDraft>> AccApi::listWasteIssueDrafts(AccStockDocumentsQuery query)
{
    co_return (co_await m_inventory.listWasteIssueDrafts(std::move(query))).drafts;
}

QCoro::Task<AccWasteIssueDraft> AccApi::getWasteIssueDraft(qint64 id)
{
    co_return (co_await m_inventory.getWasteIssueDraft(id)).draft;
}

QCoro::Task<AccWasteIssueDraft> AccApi::createWasteIssueDraft(AccJsonObject body)
{
    co_return (co_await m_inventory.createWasteIssueDraft(std::move(body))).draft;
}

QCoro::Task<AccWasteIssueDraft> AccApi::updateWasteIssueDraft(qint64 id, AccJsonObject body)
{
    co_return (co_await m_inventory.updateWasteIssueDraft(id, std::move(body))).draft;
}

QCoro::Task<> AccApi::deleteWasteIssueDraft(qint64 id)
{
    return m_inventory.deleteWasteIssueDraft(id);
}

// As with manufacturing issues, the id alone is sent and the post result is returned whole.
QCoro::Task<AccWasteIssuePostResult> AccApi::postWasteIssueDraft(qint64 id)
{
    return m_inventory.postWasteIssueDraft(id);
}

QCoro::Task<QList<AccRecipe>> AccApi::listRecipes()
{
    const AccRecipesQuery query{.page = 1, .perPage = kAllRecipesPage};
    QList<AccRecipe> recipes = (co_await m_inventory.listRecipes(query)).recipes;
    // Same trimming as in listItems, with a limit of 100: 130 recipes become 100, and 12 stay 12
    // because of the qMin.
    recipes.resize(qMin(recipes.size(), qsizetype(kAllRecipesPage)));
    co_return recipes;
}

// Asks for 50 a page, not the 100 of listRecipes, so page 2 starts at the 51st recipe and page
// numbers do not carry over between the two.
QCoro::Task<AccRecipesListResult> AccApi::listRecipesPaged(int page, QString q)
{
    return m_inventory.listRecipes({.page = page, .perPage = kRecipesPage, .q = std::move(q)});
}

QCoro::Task<AccRecipeSetupResult> AccApi::getRecipesSetup()
{
    return m_inventory.getRecipesSetup();
}

// Unwraps the recipe, as creating and updating do, so a page can replace its copy with whichever
// result it gets.
QCoro::Task<AccRecipe> AccApi::getRecipe(qint64 id)
{
    co_return (co_await m_inventory.getRecipe(id)).recipe;
}

QCoro::Task<AccRecipe> AccApi::createRecipe(AccJsonObject body)
{
    co_return (co_await m_inventory.createRecipe(std::move(body))).recipe;
}

QCoro::Task<AccRecipe> AccApi::updateRecipe(qint64 id, AccJsonObject body)
{
    co_return (co_await m_inventory.updateRecipe(id, std::move(body))).recipe;
}

QCoro::Task<> AccApi::deleteRecipe(qint64 id)
{
    return m_inventory.deleteRecipe(id);
}

// ---- Customers forwarders ----

QCoro::Task<QList<AccSupplier>> AccApi::listSuppliersWithBalance()
{
    co_return (co_await m_customers.listSuppliersWithBalance()).suppliers;
}

// Inactive accounts are left out whatever the caller passes; the parameter controls balances only.
QCoro::Task<QList<AccDebtAccount>> AccApi::listDebtAccounts(bool withBalance)
{
    const AccDebtAccountsQuery query{.activeOnly = true, .withBalance = withBalance};
    co_return (co_await m_customers.listDebtAccounts(query)).accounts;
}

// Turns the active filter off and returns the full result, because the type labels would be lost
// if only the accounts were taken.
QCoro::Task<AccDebtAccountsListResult> AccApi::listDebtAccountsMeta()
{
    return m_customers.listDebtAccounts({.activeOnly = false, .withBalance = true});
}

// The flag is true by default in the class, so inactive types appear only when a caller passes
// false. The category lists have no such flag.
QCoro::Task<QList<AccExpenseType>> AccApi::listExpenseTypes(bool activeOnly)
{
    co_return (co_await m_customers.listExpenseTypes(activeOnly)).expenseTypes;
}

QCoro::Task<QList<AccExpenseCategory>> AccApi::listExpenseCategories()
{
    co_return (co_await m_customers.listExpenseCategories()).expenseCategories;
}

QCoro::Task<QList<AccReceiptType>> AccApi::listReceiptTypes(bool activeOnly)
{
    co_return (co_await m_customers.listReceiptTypes(activeOnly)).receiptTypes;
}

QCoro::Task<QList<AccReceiptCategory>> AccApi::listReceiptCategories()
{
    co_return (co_await m_customers.listReceiptCategories()).receiptCategories;
}

QCoro::Task<AccSupplierResponse> AccApi::createSupplier(AccJsonObject body)
{
    return m_customers.createSupplier(std::move(body));
}

QCoro::Task<AccSupplierResponse> AccApi::updateSupplier(qint64 id, AccJsonObject body)
{
    return m_customers.updateSupplier(id, std::move(body));
}

QCoro::Task<> AccApi::deleteSupplier(qint64 id)
{
    return m_customers.deleteSupplier(id);
}

QCoro::Task<AccSupplierStatementResult> AccApi::getSupplierStatement(qint64 id, AccPeriod period)
{
    return m_customers.getSupplierStatement(id, std::move(period));
}

QCoro::Task<QByteArray> AccApi::exportSupplierStatement(qint64 id, AccStatementExportQuery query)
{
    return m_customers.exportSupplierStatement(id, std::move(query));
}

QCoro::Task<AccDebtAccountResponse> AccApi::createDebtAccount(AccJsonObject body)
{
    return m_customers.createDebtAccount(std::move(body));
}

QCoro::Task<AccDebtAccountResponse> AccApi::updateDebtAccount(qint64 id, AccJsonObject body)
{
    return m_customers.updateDebtAccount(id, std::move(body));
}

// The one deletion in this class that returns a response, so the caller can inspect the account
// after the call.
QCoro::Task<AccDebtAccountResponse> AccApi::deleteDebtAccount(qint64 id)
{
    return m_customers.deleteDebtAccount(id);
}

QCoro::Task<AccDebtAccountStatementResult> AccApi::getDebtStatement(qint64 id, AccPeriod period)
{
    return m_customers.getDebtStatement(id, std::move(period));
}

// The export takes its own query type, not the AccPeriod that getDebtStatement uses, so the same
// dates have to be set in both.
QCoro::Task<QByteArray> AccApi::exportDebtStatement(qint64 id, AccStatementExportQuery query)
{
    return m_customers.exportDebtStatement(id, std::move(query));
}

QCoro::Task<AccStaffListResult> AccApi::listStaff(AccStaffQuery query)
{
    return m_customers.listStaff(std::move(query));
}

// The staff changes, from creating to reactivating, share one result type, so a caller can treat
// their outcomes alike.
QCoro::Task<AccStaffWriteResult> AccApi::createStaff(AccJsonObject body)
{
    return m_customers.createStaff(std::move(body));
}

QCoro::Task<AccStaffDetailResult> AccApi::getStaff(qint64 id, AccPayrollMonth month)
{
    return m_customers.getStaff(id, month);
}

QCoro::Task<AccStaffWriteResult> AccApi::updateStaff(qint64 id, AccJsonObject body)
{
    return m_customers.updateStaff(id, std::move(body));
}

QCoro::Task<AccStaffWriteResult> AccApi::addStaffTransaction(qint64 id, AccJsonObject body)
{
    return m_customers.addStaffTransaction(id, std::move(body));
}

QCoro::Task<AccStaffWriteResult> AccApi::endStaffEmployment(qint64 id, AccJsonObject body)
{
    return m_customers.endStaffEmployment(id, std::move(body));
}

// Sends no body, whereas ending the employment takes one.
QCoro::Task<AccStaffWriteResult> AccApi::reactivateStaff(qint64 id)
{
    return m_customers.reactivateStaff(id);
}

QCoro::Task<AccStaffReportResult> AccApi::getStaffReport(qint64 id, AccPeriod period)
{
    return m_customers.getStaffReport(id, std::move(period));
}

QCoro::Task<AccExpenseTypeResponse> AccApi::createExpenseType(AccJsonObject body)
{
    return m_customers.createExpenseType(std::move(body));
}

QCoro::Task<AccExpenseTypeResponse> AccApi::updateExpenseType(qint64 id, AccJsonObject body)
{
    return m_customers.updateExpenseType(id, std::move(body));
}

QCoro::Task<> AccApi::deleteExpenseType(qint64 id)
{
    return m_customers.deleteExpenseType(id);
}

QCoro::Task<AccExpenseCategoryResponse> AccApi::createExpenseCategory(AccJsonObject body)
{
    return m_customers.createExpenseCategory(std::move(body));
}

QCoro::Task<AccExpenseCategoryResponse> AccApi::updateExpenseCategory(qint64 id, AccJsonObject body)
{
    return m_customers.updateExpenseCategory(id, std::move(body));
}

QCoro::Task<> AccApi::deleteExpenseCategory(qint64 id)
{
    return m_customers.deleteExpenseCategory(id);
}

QCoro::Task<AccReceiptTypeResponse> AccApi::createReceiptType(AccJsonObject body)
{
    return m_customers.createReceiptType(std::move(body));
}

QCoro::Task<AccReceiptTypeResponse> AccApi::updateReceiptType(qint64 id, AccJsonObject body)
{
    return m_customers.updateReceiptType(id, std::move(body));
}

QCoro::Task<> AccApi::deleteReceiptType(qint64 id)
{
    return m_customers.deleteReceiptType(id);
}

QCoro::Task<AccReceiptCategoryResponse> AccApi::createReceiptCategory(AccJsonObject body)
{
    return m_customers.createReceiptCategory(std::move(body));
}

QCoro::Task<AccReceiptCategoryResponse> AccApi::updateReceiptCategory(qint64 id, AccJsonObject body)
{
    return m_customers.updateReceiptCategory(id, std::move(body));
}

QCoro::Task<> AccApi::deleteReceiptCategory(qint64 id)
{
    return m_customers.deleteReceiptCategory(id);
}

// ---- Cash forwarders ----

QCoro::Task<AccCashSetupResult> AccApi::getCashSetup()
{
    return m_cash.getCashSetup();
}

// Runs the same operation as getCashSetup. A caller that needs other parts of the setup too should
// call that method once and read the accounts from its result.
QCoro::Task<QList<AccCashAccount>> AccApi::listCashAccounts()
{
    co_return (co_await m_cash.getCashSetup()).accounts;
}

QCoro::Task<AccCashAccountResponse> AccApi::createCashAccount(AccJsonObject body)
{
    return m_cash.createCashAccount(std::move(body));
}

QCoro::Task<AccCashAccountResponse> AccApi::updateCashAccount(qint64 id, AccJsonObject body)
{
    return m_cash.updateCashAccount(id, std::move(body));
}

QCoro::Task<AccExchangeRatesResult> AccApi::getExchangeRates()
{
    return m_cash.getExchangeRates();
}

// Stands to getExchangeRates as listCashAccounts does to getCashSetup: same operation, one field
// kept.
QCoro::Task<QList<AccCurrency>> AccApi::listCurrencies()
{
    co_return (co_await m_cash.getExchangeRates()).currencies;
}

QCoro::Task<AccExchangeRatesUpdateResult> AccApi::updateExchangeRates(AccJsonObject body)
{
    return m_cash.updateExchangeRates(std::move(body));
}

QCoro::Task<AccPosSalesListResult> AccApi::listPosSales(AccPeriod period)
{
    return m_cash.listPosSales(std::move(period));
}

QCoro::Task<AccPosSalesPostResult> AccApi::postPosSales(QString date)
{
    return m_cash.postPosSales(std::move(date));
}

// Hands the dates over in a single call and does not loop over postPosSales, so there is one
// result for the whole batch.
QCoro::Task<AccPosSalesPostResult> AccApi::postPosSalesBatch(QStringList dates)
{
    return m_cash.postPosSalesBatch(std::move(dates));
}
