/*
 * Turns calls about stock data into HTTP requests under "/api/v1/accounting/" and reads the
 * answers into typed results. A method builds its path with endpoint(), adds filters through an
 * AccQuery or takes a JSON body from the caller, and hands both to the shared AccApiClient. Most
 * answers go through readAs(); a few methods await the answer themselves to unwrap one record,
 * return raw JSON or bytes, or drop the reply. The client reference is the only state, so no
 * method here depends on an earlier call having been made.
 */
#include "services/api/inventory_api.h"

#include "core/acc_api_client.h"
#include "core/acc_query.h"
#include "models/acc_record_reading.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace {

// The tail is joined as given: it must have no leading slash, and nothing is percent-encoded here.
// Tails may hold several segments, such as "items/suggest".
QString endpoint(QLatin1StringView tail)
{
    return QStringLiteral("/api/v1/accounting/") + tail;
}

// "/api/v1/accounting/<collection>/<id>[/<action>]"
QString endpoint(QLatin1StringView collection, qint64 id, QLatin1StringView action = {})
{
    // endpoint("waste-issues", 12, "post") gives "/api/v1/accounting/waste-issues/12/post";
    // without the action it stops at "/12". The id is not checked, so 0 or a negative number also
    // ends up in the path.
    QString path = endpoint(collection) + QLatin1Char('/') + QString::number(id);
    if (!action.isEmpty())
        path += QLatin1Char('/') + action;
    return path;
}

// The filter of the document lists: "status", "from", "to", each when not empty.
AccQuery statusPeriodQuery(const QString &from, const QString &status, const QString &to)
{
    // The parameters come in the order from, status, to, and all three are strings, so swapped
    // arguments still compile and merely filter by the wrong field. With from "2024-01-01" and the
    // other two empty, only "from" is sent.
    AccQuery query;
    if (!status.isEmpty())
        query.add("status", status);
    if (!from.isEmpty())
        query.add("from", from);
    if (!to.isEmpty())
        query.add("to", to);
    return query;
}

// Shared by listInventory and exportInventory so that an export is asked for with the same filters
// as the list on screen.
AccQuery inventoryQuery(bool lowStockOnly, const QString &search, std::optional<qint64> warehouseId)
{
    AccQuery query;
    // Only presence is tested, so a warehouse id of 0 is sent as a filter; pass nullopt to ask for
    // no warehouse in particular.
    if (warehouseId)
        query.add("warehouse_id", *warehouseId);
    if (lowStockOnly)
        query.add("low_stock_only", 1);
    // Trimming first means that a search of blanks counts as no search, and " milk " is sent as
    // "milk".
    const QString trimmed = search.trimmed();
    if (!trimmed.isEmpty())
        query.add("search", trimmed);
    return query;
}

// Awaits a request and reads its answer into a result.
template<class Result>
QCoro::Task<Result> readAs(QCoro::Task<AccJsonObject> request)
{
    // The task is taken by value and so lives in this coroutine's frame; a reference to the
    // caller's temporary would dangle once the coroutine suspends. The move is needed because a
    // QCoro task cannot be copied. An exception from the request leaves at this co_await, before
    // fromJson runs, and reaches whoever awaits the result.
    const AccJsonObject answer = co_await std::move(request);
    co_return Result::fromJson(answer);
}

// Builds the body of the batch posts: ids 4 and 9 become {"ids": [4, 9]}. Order and duplicates are
// kept.
AccJsonObject idsBody(const QList<qint64> &ids)
{
    // Created explicitly as an array so that an empty list of ids still goes out as an array under
    // "ids".
    AccJson list = AccJson::array();
    for (const qint64 id : ids)
        list.push_back(id);
    AccJsonObject body;
    body.emplace("ids", std::move(list));
    return body;
}

} // namespace

// Only a reference is kept, so the client must outlive this object.
InventoryApi::InventoryApi(AccApiClient &client)
    : m_client(client)
{
}

// ---- items -----------------------------------------------------------------

QCoro::Task<AccItemsListResult> InventoryApi::listItems(bool activeOnly, int page, int perPage,
                                                        QString q)
{
    // active_only is sent only to switch the restriction off; with activeOnly true the parameter
    // is left out and the choice falls to the server's default. For activeOnly false, page 2,
    // perPage 50 and an empty q the query holds active_only=0, page=2 and per_page=50. Unlike in
    // suggestItems and exportItems, q is not trimmed, so blanks alone are sent as a search.
    AccQuery query;
    if (!activeOnly)
        query.add("active_only", 0);
    if (!q.isEmpty())
        query.add("q", q);
    query.add("page", page).add("per_page", perPage);
    // Not a coroutine itself: the path is complete before readAs takes over the request, so the
    // local query may go out of scope on return.
    return readAs<AccItemsListResult>(m_client.get(endpoint("items"_L1) + query.toString()));
}

QCoro::Task<QList<AccItem>> InventoryApi::suggestItems(QString text)
{
    // Blank text does not skip the request; it just goes out without q, asking for up to 50 active
    // items with no search term.
    AccQuery query;
    const QString trimmed = text.trimmed();
    if (!trimmed.isEmpty())
        query.add("q", trimmed);
    query.add("limit", 50).add("active_only", 1);
    const AccJsonObject answer =
        co_await m_client.get(endpoint("items/suggest"_L1) + query.toString());
    // The answer wraps the records in "items", and the caller gets just the list, without the
    // surrounding object.
    co_return accRecordsAt<AccItem>(answer, "items");
}

QCoro::Task<AccItemResponse> InventoryApi::createItem(AccJsonObject body)
{
    // The body is passed on unchecked, so its field names and required values are up to the
    // caller.
    return readAs<AccItemResponse>(m_client.post(endpoint("items"_L1), std::move(body)));
}

QCoro::Task<AccItemResponse> InventoryApi::updateItem(qint64 id, AccJsonObject body)
{
    // Sent as PATCH to the item's own path, with the id taken from the argument and not from the
    // body.
    return readAs<AccItemResponse>(m_client.patch(endpoint("items"_L1, id), std::move(body)));
}

QCoro::Task<> InventoryApi::deleteItem(qint64 id)
{
    // The reply is dropped. Awaiting it still matters: the returned task finishes only after the
    // request does, and an exception from it reaches the caller.
    co_await m_client.del(endpoint("items"_L1, id));
}

QCoro::Task<QByteArray> InventoryApi::exportItems(QString q)
{
    // Inactive items are asked for explicitly, with no flag for the caller to change that, and no
    // page is sent. An export can therefore cover more than listItems shows with activeOnly set.
    AccQuery query;
    query.add("active_only", 0);
    const QString trimmed = q.trimmed();
    if (!trimmed.isEmpty())
        query.add("q", trimmed);
    // The answer is returned as raw bytes and not read as JSON.
    co_return co_await m_client.getBytes(endpoint("items/export"_L1) + query.toString());
}

// ---- units and warehouses ----------------------------------------------------

QCoro::Task<AccUnitsListResult> InventoryApi::listUnits()
{
    // No filter and no paging parameters are sent.
    return readAs<AccUnitsListResult>(m_client.get(endpoint("units"_L1)));
}

QCoro::Task<AccUnitResponse> InventoryApi::createUnit(AccJsonObject body)
{
    return readAs<AccUnitResponse>(m_client.post(endpoint("units"_L1), std::move(body)));
}

QCoro::Task<AccUnitResponse> InventoryApi::updateUnit(qint64 id, AccJsonObject body)
{
    return readAs<AccUnitResponse>(m_client.patch(endpoint("units"_L1, id), std::move(body)));
}

QCoro::Task<> InventoryApi::deleteUnit(qint64 id)
{
    // As with deleteItem, success is the task finishing without an exception; there is no value to
    // inspect.
    co_await m_client.del(endpoint("units"_L1, id));
}

QCoro::Task<AccWarehousesListResult> InventoryApi::listWarehouses()
{
    return readAs<AccWarehousesListResult>(m_client.get(endpoint("warehouses"_L1)));
}

QCoro::Task<AccWarehouseResponse> InventoryApi::createWarehouse(AccJsonObject body)
{
    return readAs<AccWarehouseResponse>(m_client.post(endpoint("warehouses"_L1), std::move(body)));
}

QCoro::Task<AccWarehouseResponse> InventoryApi::updateWarehouse(qint64 id, AccJsonObject body)
{
    // The answer is read into the same type as for createWarehouse, so a caller can handle both
    // alike.
    return readAs<AccWarehouseResponse>(
        m_client.patch(endpoint("warehouses"_L1, id), std::move(body)));
}

QCoro::Task<> InventoryApi::deleteWarehouse(qint64 id)
{
    co_await m_client.del(endpoint("warehouses"_L1, id));
}

// ---- stock on hand and movements ---------------------------------------------

QCoro::Task<AccInventoryListResult> InventoryApi::listInventory(bool lowStockOnly, QString search,
                                                                std::optional<qint64> warehouseId,
                                                                std::optional<int> page)
{
    // Without a page the query carries neither page nor per_page. With page 3 it carries page=3
    // and per_page=50, and the caller cannot choose another size.
    AccQuery query = inventoryQuery(lowStockOnly, search, warehouseId);
    if (page)
        query.add("page", *page).add("per_page", 50);
    return readAs<AccInventoryListResult>(
        m_client.get(endpoint("inventory"_L1) + query.toString()));
}

QCoro::Task<QByteArray> InventoryApi::exportInventory(bool lowStockOnly, QString search,
                                                      std::optional<qint64> warehouseId)
{
    // Takes no page: the filters are those of listInventory, but the export is requested without
    // paging.
    const AccQuery query = inventoryQuery(lowStockOnly, search, warehouseId);
    co_return co_await m_client.getBytes(endpoint("inventory/export"_L1) + query.toString());
}

QCoro::Task<AccMovementsListResult> InventoryApi::listMovements(QString from, QString to,
                                                                QString type, QString search,
                                                                std::optional<qint64> itemId,
                                                                std::optional<qint64> warehouseId,
                                                                int page)
{
    // Each empty string or missing id leaves its parameter out, so filters combine freely. The
    // four leading strings are from, to, type, search, a different order from the from, status, to
    // of the document lists; a mix-up compiles.
    AccQuery query;
    if (!type.isEmpty())
        query.add("type", type);
    if (!from.isEmpty())
        query.add("from", from);
    if (!to.isEmpty())
        query.add("to", to);
    if (warehouseId)
        query.add("warehouse_id", *warehouseId);
    if (itemId)
        query.add("item_id", *itemId);
    // Sent as typed, without the trimming that inventoryQuery applies, so blanks alone do become a
    // search here.
    if (!search.isEmpty())
        query.add("search", search);
    // Paging is always sent, with a fixed size of 100; page 2 therefore asks for the movements
    // from the 101st on if pages count from 1.
    query.add("page", page).add("per_page", 100);
    return readAs<AccMovementsListResult>(
        m_client.get(endpoint("movements"_L1) + query.toString()));
}

// ---- retail products -----------------------------------------------------------

QCoro::Task<AccJsonObject> InventoryApi::retailProductsSetup()
{
    // The setup answer is handed back as plain JSON, so callers must read its fields themselves.
    co_return co_await m_client.get(endpoint("retail-products/setup"_L1));
}

QCoro::Task<AccJsonObject> InventoryApi::linkRetailProductsByBarcode()
{
    // The call has no arguments to send, but the body is still an empty JSON object.
    co_return co_await m_client.post(endpoint("retail-products/link-by-barcode"_L1),
                                     AccJsonObject());
}

QCoro::Task<AccJsonObject> InventoryApi::importRetailProductsFromMenu(std::optional<qint64> unitId)
{
    // A missing unit, 0 and a negative id are treated alike: unit_id is left out and an empty
    // object is posted. Id 5 gives {"unit_id": 5}.
    AccJsonObject body;
    if (unitId && *unitId > 0)
        body.emplace("unit_id", *unitId);
    co_return co_await m_client.post(endpoint("retail-products/import-from-menu"_L1),
                                     std::move(body));
}

// ---- transfers -------------------------------------------------------------------

QCoro::Task<AccTransfersListResult> InventoryApi::listTransfers()
{
    return readAs<AccTransfersListResult>(m_client.get(endpoint("transfers"_L1)));
}

QCoro::Task<AccTransfer> InventoryApi::getTransfer(qint64 id)
{
    // Awaited here rather than through readAs because only the transfer inside the response is
    // returned; createTransfer and updateTransfer return the whole response.
    const AccJsonObject answer = co_await m_client.get(endpoint("transfers"_L1, id));
    co_return AccTransferResponse::fromJson(answer).transfer;
}

QCoro::Task<AccTransferResponse> InventoryApi::createTransfer(AccJsonObject body)
{
    return readAs<AccTransferResponse>(m_client.post(endpoint("transfers"_L1), std::move(body)));
}

QCoro::Task<AccTransferResponse> InventoryApi::updateTransfer(qint64 id, AccJsonObject body)
{
    return readAs<AccTransferResponse>(
        m_client.patch(endpoint("transfers"_L1, id), std::move(body)));
}

QCoro::Task<> InventoryApi::deleteTransfer(qint64 id)
{
    co_await m_client.del(endpoint("transfers"_L1, id));
}

QCoro::Task<> InventoryApi::postTransfers(QList<qint64> ids)
{
    // All ids go in one request, not one request per transfer. The reply is dropped, so anything
    // it says about single transfers does not reach the caller.
    co_await m_client.post(endpoint("transfers/post"_L1), idsBody(ids));
}

// ---- stock counts ------------------------------------------------------------------

QCoro::Task<AccStockCountsSetupResult> InventoryApi::getStockCountsSetup(QString from,
                                                                         QString status, QString to)
{
    // The setup data comes from the "stock-counts" collection itself, narrowed by the same filter
    // as the document lists; there is no separate setup path as there is for recipes.
    const AccQuery query = statusPeriodQuery(from, status, to);
    return readAs<AccStockCountsSetupResult>(
        m_client.get(endpoint("stock-counts"_L1) + query.toString()));
}

QCoro::Task<AccStockCount> InventoryApi::getStockCount(qint64 id)
{
    const AccJsonObject answer = co_await m_client.get(endpoint("stock-counts"_L1, id));
    // Unwraps the response, as getTransfer does, so the caller receives the bare count.
    co_return AccStockCountResponse::fromJson(answer).count;
}

QCoro::Task<AccStockCountResponse> InventoryApi::createStockCount(AccJsonObject body)
{
    return readAs<AccStockCountResponse>(
        m_client.post(endpoint("stock-counts"_L1), std::move(body)));
}

QCoro::Task<AccStockCountResponse> InventoryApi::updateStockCount(qint64 id, AccJsonObject body)
{
    return readAs<AccStockCountResponse>(
        m_client.patch(endpoint("stock-counts"_L1, id), std::move(body)));
}

QCoro::Task<> InventoryApi::postStockCounts(QList<qint64> ids)
{
    // Works like postTransfers: one request for the whole list and no result beyond completion.
    co_await m_client.post(endpoint("stock-counts/post"_L1), idsBody(ids));
}

// ---- manufacturing issues ------------------------------------------------------------

QCoro::Task<AccManufacturingIssueDraftsListResult>
InventoryApi::listManufacturingIssueDrafts(QString from, QString status, QString to)
{
    // The arguments are forwarded in the helper's own order; keep the two in step if either
    // signature changes.
    const AccQuery query = statusPeriodQuery(from, status, to);
    return readAs<AccManufacturingIssueDraftsListResult>(
        m_client.get(endpoint("manufacturing-issues"_L1) + query.toString()));
}

QCoro::Task<AccManufacturingIssueDraftResponse> InventoryApi::getManufacturingIssueDraft(qint64 id)
{
    // Returns the whole response, unlike getTransfer and getStockCount, so the caller reaches the
    // draft through it.
    return readAs<AccManufacturingIssueDraftResponse>(
        m_client.get(endpoint("manufacturing-issues"_L1, id)));
}

QCoro::Task<AccManufacturingIssueDraftResponse>
InventoryApi::createManufacturingIssueDraft(AccJsonObject body)
{
    return readAs<AccManufacturingIssueDraftResponse>(
        m_client.post(endpoint("manufacturing-issues"_L1), std::move(body)));
}

QCoro::Task<AccManufacturingIssueDraftResponse>
InventoryApi::updateManufacturingIssueDraft(qint64 id, AccJsonObject body)
{
    return readAs<AccManufacturingIssueDraftResponse>(
        m_client.patch(endpoint("manufacturing-issues"_L1, id), std::move(body)));
}

QCoro::Task<> InventoryApi::deleteManufacturingIssueDraft(qint64 id)
{
    co_await m_client.del(endpoint("manufacturing-issues"_L1, id));
}

QCoro::Task<AccManufacturingIssuePostResult> InventoryApi::postManufacturingIssueDraft(qint64 id)
{
    // Posts a single draft through its own path, for id 12 ".../manufacturing-issues/12/post",
    // where transfers and stock counts send a list of ids. The draft's contents are not sent, so
    // unsaved edits must go through updateManufacturingIssueDraft first.
    return readAs<AccManufacturingIssuePostResult>(
        m_client.post(endpoint("manufacturing-issues"_L1, id, "post"_L1), AccJsonObject()));
}

QCoro::Task<AccManufacturingIssueDraftResponse>
InventoryApi::importManufacturingShortage(AccJsonObject body)
{
    // The answer has the same type as that of createManufacturingIssueDraft, so the imported draft
    // can be handled like one created by hand.
    return readAs<AccManufacturingIssueDraftResponse>(
        m_client.post(endpoint("manufacturing-issues/import-shortage"_L1), std::move(body)));
}

// ---- waste issues ------------------------------------------------------------------------

QCoro::Task<AccWasteIssueDraftsListResult> InventoryApi::listWasteIssueDrafts(QString from,
                                                                              QString status,
                                                                              QString to)
{
    // No paging is sent; the period and status are the only ways to narrow this list.
    const AccQuery query = statusPeriodQuery(from, status, to);
    return readAs<AccWasteIssueDraftsListResult>(
        m_client.get(endpoint("waste-issues"_L1) + query.toString()));
}

QCoro::Task<AccWasteIssueDraftResponse> InventoryApi::getWasteIssueDraft(qint64 id)
{
    return readAs<AccWasteIssueDraftResponse>(m_client.get(endpoint("waste-issues"_L1, id)));
}

QCoro::Task<AccWasteIssueDraftResponse> InventoryApi::createWasteIssueDraft(AccJsonObject body)
{
    return readAs<AccWasteIssueDraftResponse>(
        m_client.post(endpoint("waste-issues"_L1), std::move(body)));
}

QCoro::Task<AccWasteIssueDraftResponse> InventoryApi::updateWasteIssueDraft(qint64 id,
                                                                            AccJsonObject body)
{
    // The draft is picked by the id in the path; the body holds just what the caller put there.
    return readAs<AccWasteIssueDraftResponse>(
        m_client.patch(endpoint("waste-issues"_L1, id), std::move(body)));
}

QCoro::Task<> InventoryApi::deleteWasteIssueDraft(qint64 id)
{
    co_await m_client.del(endpoint("waste-issues"_L1, id));
}

QCoro::Task<AccWasteIssuePostResult> InventoryApi::postWasteIssueDraft(qint64 id)
{
    // Like postManufacturingIssueDraft, it sends an empty object and identifies the draft by its
    // path alone. It has its own result type, distinct from the draft response.
    return readAs<AccWasteIssuePostResult>(
        m_client.post(endpoint("waste-issues"_L1, id, "post"_L1), AccJsonObject()));
}

// ---- recipes ---------------------------------------------------------------------------------

QCoro::Task<AccRecipesListResult> InventoryApi::listRecipes(int page, int perPage, QString q)
{
    // A q of blanks counts as no search. Costs are requested on every call through include_cost=1,
    // which callers cannot turn off.
    AccQuery query;
    const QString trimmed = q.trimmed();
    if (!trimmed.isEmpty())
        query.add("q", trimmed);
    query.add("page", page).add("per_page", perPage).add("include_cost", 1);
    return readAs<AccRecipesListResult>(m_client.get(endpoint("recipes"_L1) + query.toString()));
}

QCoro::Task<AccRecipeSetupResult> InventoryApi::getRecipesSetup()
{
    // A fixed path with no parameters, so the setup does not depend on any one recipe.
    return readAs<AccRecipeSetupResult>(m_client.get(endpoint("recipes/setup"_L1)));
}

QCoro::Task<AccRecipeResponse> InventoryApi::getRecipe(qint64 id)
{
    // include_cost is sent by listRecipes only; this request has no query at all.
    return readAs<AccRecipeResponse>(m_client.get(endpoint("recipes"_L1, id)));
}

QCoro::Task<AccRecipeResponse> InventoryApi::createRecipe(AccJsonObject body)
{
    return readAs<AccRecipeResponse>(m_client.post(endpoint("recipes"_L1), std::move(body)));
}

QCoro::Task<AccRecipeResponse> InventoryApi::updateRecipe(qint64 id, AccJsonObject body)
{
    return readAs<AccRecipeResponse>(m_client.patch(endpoint("recipes"_L1, id), std::move(body)));
}

QCoro::Task<> InventoryApi::deleteRecipe(qint64 id)
{
    // Just the id is sent and the reply is discarded; a failure shows only as an exception from
    // the awaited task.
    co_await m_client.del(endpoint("recipes"_L1, id));
}
