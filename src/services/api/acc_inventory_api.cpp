/*
 * Maps the stock operations onto requests of the accounting service. Plain list, read, create,
 * update and delete calls go through one AccCollection per kind of record, while special paths
 * such as suggestions, exports, setups and postings go straight to the client with a path from
 * accEndpoint. Typed answers come from the collection, from accReadAs or from a fromJson call
 * here; a few methods return the raw JSON object or bytes. Filters are gathered in an AccQuery,
 * two of them by helpers that several methods share. Nothing is cached between calls, so a caller
 * that changes a record must ask again to see the new state.
 */
#include "services/api/acc_inventory_api.h"

#include "core/acc_api_client.h"
#include "core/acc_query.h"
#include "models/acc_record_reading.h"
#include "services/api/acc_endpoint.h"

#include <utility>

namespace {

// The filter of the document lists: "status", "from", "to", each when not empty.
AccQuery statusPeriodQuery(const AccStockDocumentsQuery &documents)
{
    // Shared by the lists of stock counts, manufacturing issues and waste issues, so a key added
    // here reaches all three. With no filter set the query stays empty.
    AccQuery query;
    if (!documents.status.isEmpty())
        query.add("status", documents.status);
    if (!documents.from.isEmpty())
        query.add("from", documents.from);
    if (!documents.to.isEmpty())
        query.add("to", documents.to);
    return query;
}

// Used by both listInventory and exportInventory, so that the spreadsheet follows the same filters
// as the list. Paging is left out because only the list has it. For example (true, " rice ", 3)
// gives warehouse_id=3, low_stock_only=1 and search=rice.
AccQuery inventoryQuery(bool lowStockOnly, const QString &search, std::optional<qint64> warehouseId)
{
    AccQuery query;
    if (warehouseId)
        query.add("warehouse_id", *warehouseId);
    if (lowStockOnly)
        query.add("low_stock_only", 1);
    // Trimmed before the test, so that a search of blanks alone counts as no search.
    const QString trimmed = search.trimmed();
    if (!trimmed.isEmpty())
        query.add("search", trimmed);
    return query;
}

} // namespace

// The collections share the one client, which is held by reference and must outlive this object.
// Each name is also the first path segment of the direct calls below, as in "transfers" and
// "transfers/post", so the two have to stay in step.
InventoryApi::InventoryApi(AccApiClient &client)
    : m_client(client),
      m_items(client, "items"),
      m_units(client, "units"),
      m_warehouses(client, "warehouses"),
      m_transfers(client, "transfers"),
      m_stockCounts(client, "stock-counts"),
      m_manufacturingIssues(client, "manufacturing-issues"),
      m_wasteIssues(client, "waste-issues"),
      m_recipes(client, "recipes")
{
}

// ---- items -----------------------------------------------------------------

QCoro::Task<AccItemsListResult> InventoryApi::listItems(AccItemsQuery items)
{
    AccQuery query;
    // The key is only ever sent as 0. For active items it is left out, which leaves that case to
    // the service's default, whereas suggestItems sends 1 explicitly.
    if (!items.activeOnly)
        query.add("active_only", 0);
    if (!items.q.isEmpty())
        query.add("q", items.q);
    query.add("page", items.page).add("per_page", items.perPage);
    return m_items.list<AccItemsListResult>(query);
}

QCoro::Task<QList<AccItem>> InventoryApi::suggestItems(QString text)
{
    AccQuery query;
    const QString trimmed = text.trimmed();
    // Blank text is no error: the request then carries only the limit and the active flag.
    if (!trimmed.isEmpty())
        query.add("q", trimmed);
    query.add("limit", 50).add("active_only", 1);
    // Awaited here instead of through accReadAs, because the caller gets the bare list under
    // "items" and not a result type with its own fromJson.
    const AccJsonObject answer =
        co_await m_client.get(accEndpoint("items/suggest") + query.toString());
    co_return accRecordsAt<AccItem>(answer, "items");
}

QCoro::Task<AccItemResponse> InventoryApi::createItem(AccJsonObject body)
{
    // The body goes on unchanged, so its keys are the caller's responsibility. The template
    // argument names the type the answer is returned as; the other create and update calls work
    // the same way.
    return m_items.create<AccItemResponse>(std::move(body));
}

QCoro::Task<AccItemResponse> InventoryApi::updateItem(qint64 id, AccJsonObject body)
{
    return m_items.update<AccItemResponse>(id, std::move(body));
}

QCoro::Task<> InventoryApi::deleteItem(qint64 id)
{
    return m_items.remove(id);
}

QCoro::Task<QByteArray> InventoryApi::exportItems(QString q)
{
    AccQuery query;
    // Sent in every case, so inactive items are included whatever the text filter is.
    query.add("active_only", 0);
    const QString trimmed = q.trimmed();
    if (!trimmed.isEmpty())
        query.add("q", trimmed);
    // Awaiting inside the coroutine keeps the joined path and the query alive until the bytes have
    // arrived.
    co_return co_await m_client.getBytes(accEndpoint("items/export") + query.toString());
}

// ---- units and warehouses ----------------------------------------------------

QCoro::Task<AccUnitsListResult> InventoryApi::listUnits()
{
    // Units, like warehouses and transfers, are listed without filter or paging keys.
    return m_units.list<AccUnitsListResult>();
}

QCoro::Task<AccUnitResponse> InventoryApi::createUnit(AccJsonObject body)
{
    return m_units.create<AccUnitResponse>(std::move(body));
}

QCoro::Task<AccUnitResponse> InventoryApi::updateUnit(qint64 id, AccJsonObject body)
{
    return m_units.update<AccUnitResponse>(id, std::move(body));
}

QCoro::Task<> InventoryApi::deleteUnit(qint64 id)
{
    return m_units.remove(id);
}

QCoro::Task<AccWarehousesListResult> InventoryApi::listWarehouses()
{
    return m_warehouses.list<AccWarehousesListResult>();
}

QCoro::Task<AccWarehouseResponse> InventoryApi::createWarehouse(AccJsonObject body)
{
    return m_warehouses.create<AccWarehouseResponse>(std::move(body));
}

QCoro::Task<AccWarehouseResponse> InventoryApi::updateWarehouse(qint64 id, AccJsonObject body)
{
    return m_warehouses.update<AccWarehouseResponse>(id, std::move(body));
}

QCoro::Task<> InventoryApi::deleteWarehouse(qint64 id)
{
    return m_warehouses.remove(id);
}

// ---- stock on hand and movements ---------------------------------------------

QCoro::Task<AccInventoryListResult> InventoryApi::listInventory(AccInventoryQuery stock)
{
    AccQuery query = inventoryQuery(stock.lowStockOnly, stock.search, stock.warehouseId);
    // The page size depends on the page: page 2 sends page=2 and per_page=50, while without a page
    // neither key is sent.
    if (stock.page)
        query.add("page", *stock.page).add("per_page", 50);
    // accReadAs takes the request task by value, so its own coroutine holds that task until the
    // answer is read.
    return accReadAs<AccInventoryListResult>(
        m_client.get(accEndpoint("inventory") + query.toString()));
}

QCoro::Task<QByteArray> InventoryApi::exportInventory(bool lowStockOnly, QString search,
                                                      std::optional<qint64> warehouseId)
{
    const AccQuery query = inventoryQuery(lowStockOnly, search, warehouseId);
    co_return co_await m_client.getBytes(accEndpoint("inventory/export") + query.toString());
}

QCoro::Task<AccMovementsListResult> InventoryApi::listMovements(AccMovementsQuery movements)
{
    AccQuery query;
    if (!movements.type.isEmpty())
        query.add("type", movements.type);
    if (!movements.from.isEmpty())
        query.add("from", movements.from);
    if (!movements.to.isEmpty())
        query.add("to", movements.to);
    // Both ids are tested for presence and not for range, so a given 0 is sent.
    if (movements.warehouseId)
        query.add("warehouse_id", *movements.warehouseId);
    if (movements.itemId)
        query.add("item_id", *movements.itemId);
    if (!movements.search.isEmpty())
        query.add("search", movements.search);
    // Unlike in listInventory, the page is not optional here, so both paging keys are part of
    // every request.
    query.add("page", movements.page).add("per_page", 100);
    return accReadAs<AccMovementsListResult>(
        m_client.get(accEndpoint("movements") + query.toString()));
}

// ---- retail products -----------------------------------------------------------

QCoro::Task<AccJsonObject> InventoryApi::retailProductsSetup()
{
    // The three retail product calls return the service's object undecoded; reading its keys is
    // left to the caller.
    co_return co_await m_client.get(accEndpoint("retail-products/setup"));
}

QCoro::Task<AccJsonObject> InventoryApi::linkRetailProductsByBarcode()
{
    // The call has no input, so the body posted is an empty object.
    co_return co_await m_client.post(accEndpoint("retail-products/link-by-barcode"),
                                     AccJsonObject());
}

QCoro::Task<AccJsonObject> InventoryApi::importRetailProductsFromMenu(std::optional<qint64> unitId)
{
    AccJsonObject body;
    if (unitId && *unitId > 0)
        body.emplace("unit_id", *unitId);
    co_return co_await m_client.post(accEndpoint("retail-products/import-from-menu"),
                                     std::move(body));
}

// ---- transfers -------------------------------------------------------------------

QCoro::Task<AccTransfersListResult> InventoryApi::listTransfers()
{
    return m_transfers.list<AccTransfersListResult>();
}

QCoro::Task<AccTransfer> InventoryApi::getTransfer(qint64 id)
{
    // The answer wraps the record. Only the transfer is returned, and whatever else the response
    // type holds is dropped, unlike createTransfer, which returns the whole response.
    const AccJsonObject answer = co_await m_transfers.getOne(id);
    co_return AccTransferResponse::fromJson(answer).transfer;
}

QCoro::Task<AccTransferResponse> InventoryApi::createTransfer(AccJsonObject body)
{
    return m_transfers.create<AccTransferResponse>(std::move(body));
}

QCoro::Task<AccTransferResponse> InventoryApi::updateTransfer(qint64 id, AccJsonObject body)
{
    return m_transfers.update<AccTransferResponse>(id, std::move(body));
}

QCoro::Task<> InventoryApi::deleteTransfer(qint64 id)
{
    return m_transfers.remove(id);
}

QCoro::Task<> InventoryApi::postTransfers(QList<qint64> ids)
{
    // The answer is awaited but not read, so normal completion is the only sign of success and a
    // failure arrives as an exception. The ids are not checked: an empty list still sends {"ids":
    // []}, and a repeated id is sent twice.
    co_await m_client.post(accEndpoint("transfers/post"), accIdsBody(ids));
}

// ---- stock counts ------------------------------------------------------------------

QCoro::Task<AccStockCountsSetupResult> InventoryApi::getStockCountsSetup(AccStockDocumentsQuery counts)
{
    const AccQuery query = statusPeriodQuery(counts);
    // In spite of "setup" in the name, this is the collection's own list call; getRecipesSetup, by
    // contrast, asks for a separate "recipes/setup" path.
    return m_stockCounts.list<AccStockCountsSetupResult>(query);
}

QCoro::Task<AccStockCount> InventoryApi::getStockCount(qint64 id)
{
    const AccJsonObject answer = co_await m_stockCounts.getOne(id);
    // Here count is the stock count record taken out of its response, not a number.
    co_return AccStockCountResponse::fromJson(answer).count;
}

QCoro::Task<AccStockCountResponse> InventoryApi::createStockCount(AccJsonObject body)
{
    return m_stockCounts.create<AccStockCountResponse>(std::move(body));
}

QCoro::Task<AccStockCountResponse> InventoryApi::updateStockCount(qint64 id, AccJsonObject body)
{
    return m_stockCounts.update<AccStockCountResponse>(id, std::move(body));
}

QCoro::Task<> InventoryApi::postStockCounts(QList<qint64> ids)
{
    // Works as postTransfers does, with one request for the whole batch. This class has no delete
    // for stock counts, unlike the other stock documents.
    co_await m_client.post(accEndpoint("stock-counts/post"), accIdsBody(ids));
}

// ---- manufacturing issues ------------------------------------------------------------

QCoro::Task<AccManufacturingIssueDraftsListResult>
InventoryApi::listManufacturingIssueDrafts(AccStockDocumentsQuery drafts)
{
    const AccQuery query = statusPeriodQuery(drafts);
    return m_manufacturingIssues.list<AccManufacturingIssueDraftsListResult>(query);
}

QCoro::Task<AccManufacturingIssueDraftResponse> InventoryApi::getManufacturingIssueDraft(qint64 id)
{
    // Returns the whole response, where getTransfer and getStockCount unwrap the record.
    return m_manufacturingIssues.get<AccManufacturingIssueDraftResponse>(id);
}

QCoro::Task<AccManufacturingIssueDraftResponse>
InventoryApi::createManufacturingIssueDraft(AccJsonObject body)
{
    return m_manufacturingIssues.create<AccManufacturingIssueDraftResponse>(std::move(body));
}

QCoro::Task<AccManufacturingIssueDraftResponse>
InventoryApi::updateManufacturingIssueDraft(qint64 id, AccJsonObject body)
{
    return m_manufacturingIssues.update<AccManufacturingIssueDraftResponse>(id, std::move(body));
}

QCoro::Task<> InventoryApi::deleteManufacturingIssueDraft(qint64 id)
{
    return m_manufacturingIssues.remove(id);
}

QCoro::Task<AccManufacturingIssuePostResult> InventoryApi::postManufacturingIssueDraft(qint64 id)
{
    // One draft per call, with the id in the path and not in the body: id 12 posts an empty object
    // to "/api/v1/accounting/manufacturing-issues/12/post". The answer is read into a result,
    // unlike in the batch postings.
    return accReadAs<AccManufacturingIssuePostResult>(
        m_client.post(accEndpoint("manufacturing-issues", id, "post"), AccJsonObject()));
}

QCoro::Task<AccManufacturingIssueDraftResponse>
InventoryApi::importManufacturingShortage(AccJsonObject body)
{
    // The path has no id because the draft does not exist yet; the service's answer brings it back
    // in the same response type as a read or a create.
    return accReadAs<AccManufacturingIssueDraftResponse>(
        m_client.post(accEndpoint("manufacturing-issues/import-shortage"), std::move(body)));
}

// ---- waste issues ------------------------------------------------------------------------

QCoro::Task<AccWasteIssueDraftsListResult> InventoryApi::listWasteIssueDrafts(AccStockDocumentsQuery drafts)
{
    const AccQuery query = statusPeriodQuery(drafts);
    return m_wasteIssues.list<AccWasteIssueDraftsListResult>(query);
}

QCoro::Task<AccWasteIssueDraftResponse> InventoryApi::getWasteIssueDraft(qint64 id)
{
    return m_wasteIssues.get<AccWasteIssueDraftResponse>(id);
}

QCoro::Task<AccWasteIssueDraftResponse> InventoryApi::createWasteIssueDraft(AccJsonObject body)
{
    return m_wasteIssues.create<AccWasteIssueDraftResponse>(std::move(body));
}

QCoro::Task<AccWasteIssueDraftResponse> InventoryApi::updateWasteIssueDraft(qint64 id,
                                                                            AccJsonObject body)
{
    return m_wasteIssues.update<AccWasteIssueDraftResponse>(id, std::move(body));
}

QCoro::Task<> InventoryApi::deleteWasteIssueDraft(qint64 id)
{
    return m_wasteIssues.remove(id);
}

QCoro::Task<AccWasteIssuePostResult> InventoryApi::postWasteIssueDraft(qint64 id)
{
    // The same scheme as for manufacturing issues, with its own result type.
    return accReadAs<AccWasteIssuePostResult>(
        m_client.post(accEndpoint("waste-issues", id, "post"), AccJsonObject()));
}

// ---- recipes ---------------------------------------------------------------------------------

QCoro::Task<AccRecipesListResult> InventoryApi::listRecipes(AccRecipesQuery recipes)
{
    AccQuery query;
    const QString trimmed = recipes.q.trimmed();
    if (!trimmed.isEmpty())
        query.add("q", trimmed);
    // Sent with every list request, with or without a text: " soup " on page 1 with 20 per page
    // gives q=soup, page=1, per_page=20 and include_cost=1.
    query.add("page", recipes.page).add("per_page", recipes.perPage).add("include_cost", 1);
    return m_recipes.list<AccRecipesListResult>(query);
}

QCoro::Task<AccRecipeSetupResult> InventoryApi::getRecipesSetup()
{
    // A fixed word stands where a recipe id would, so this goes through the client directly and
    // not through the collection's read by id.
    return accReadAs<AccRecipeSetupResult>(m_client.get(accEndpoint("recipes/setup")));
}

QCoro::Task<AccRecipeResponse> InventoryApi::getRecipe(qint64 id)
{
    return m_recipes.get<AccRecipeResponse>(id);
}

QCoro::Task<AccRecipeResponse> InventoryApi::createRecipe(AccJsonObject body)
{
    return m_recipes.create<AccRecipeResponse>(std::move(body));
}

QCoro::Task<AccRecipeResponse> InventoryApi::updateRecipe(qint64 id, AccJsonObject body)
{
    return m_recipes.update<AccRecipeResponse>(id, std::move(body));
}

QCoro::Task<> InventoryApi::deleteRecipe(qint64 id)
{
    // Like the other deletes, this completes without a value, so the caller learns of a refusal
    // only through the failure raised while awaiting.
    return m_recipes.remove(id);
}
