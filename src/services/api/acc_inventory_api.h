#pragma once

#include "core/acc_json.h"
#include "models/acc_inventory_stock.h"
#include "models/acc_item.h"
#include "models/acc_manufacturing_issue_draft.h"
#include "models/acc_movement.h"
#include "models/acc_queries.h"
#include "models/acc_recipe.h"
#include "models/acc_stock_count.h"
#include "models/acc_transfer.h"
#include "models/acc_unit.h"
#include "models/acc_warehouse.h"
#include "models/acc_waste_issue_draft.h"
#include "services/api/acc_collection.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

class AccApiClient;

// The stock side of the service: the catalogue (items, units, warehouses),
// stock on hand, the movement ledger, the links between the menu and the
// stock items (retail products), and the stock documents (transfers, stock
// counts, manufacturing and waste issues, recipes).
//
// Each operation sends one request through the shared client and wraps the
// answer; failures reach the caller as the client raises them. Optional texts
// are left out of a query when they are empty; every query value is encoded as
// a URI query component.
class InventoryApi
{
public:
    explicit InventoryApi(AccApiClient &client);

    // ---- items ------------------------------------------------------------
    // "active_only=0" unless activeOnly, "q" when not empty (not trimmed),
    // "page", "per_page".
    QCoro::Task<AccItemsListResult> listItems(AccItemsQuery query);
    // Active items matching the trimmed text, at most 50.
    QCoro::Task<QList<AccItem>> suggestItems(QString query);
    QCoro::Task<AccItemResponse> createItem(AccJsonObject body);
    QCoro::Task<AccItemResponse> updateItem(qint64 id, AccJsonObject body);
    QCoro::Task<> deleteItem(qint64 id);
    // The spreadsheet of all items, active or not, matching the trimmed text.
    QCoro::Task<QByteArray> exportItems(QString q);

    // ---- units and warehouses -------------------------------------------------
    QCoro::Task<AccUnitsListResult> listUnits();
    QCoro::Task<AccUnitResponse> createUnit(AccJsonObject body);
    QCoro::Task<AccUnitResponse> updateUnit(qint64 id, AccJsonObject body);
    QCoro::Task<> deleteUnit(qint64 id);
    QCoro::Task<AccWarehousesListResult> listWarehouses();
    QCoro::Task<AccWarehouseResponse> createWarehouse(AccJsonObject body);
    QCoro::Task<AccWarehouseResponse> updateWarehouse(qint64 id, AccJsonObject body);
    QCoro::Task<> deleteWarehouse(qint64 id);

    // ---- stock on hand and movements -----------------------------------------
    // "warehouse_id" when given, "low_stock_only=1" when asked, "search" (the
    // trimmed text) when not empty, "page" and "per_page=50" when a page is given.
    QCoro::Task<AccInventoryListResult> listInventory(AccInventoryQuery query);
    QCoro::Task<QByteArray> exportInventory(bool lowStockOnly, QString search,
                                            std::optional<qint64> warehouseId);
    // "type", "from", "to" when not empty, "warehouse_id", "item_id" when given,
    // "search" when not empty (not trimmed), then always "page" and "per_page=100".
    QCoro::Task<AccMovementsListResult> listMovements(AccMovementsQuery query);

    // ---- retail products (menu items linked to stock items) --------------------
    // These answer with the service's object itself.
    QCoro::Task<AccJsonObject> retailProductsSetup();
    QCoro::Task<AccJsonObject> linkRetailProductsByBarcode();
    // Sends {"unit_id": unitId} for a unit id above 0, else {}.
    QCoro::Task<AccJsonObject> importRetailProductsFromMenu(std::optional<qint64> unitId);

    // ---- transfers ----------------------------------------------------------
    QCoro::Task<AccTransfersListResult> listTransfers();
    QCoro::Task<AccTransfer> getTransfer(qint64 id);
    QCoro::Task<AccTransferResponse> createTransfer(AccJsonObject body);
    QCoro::Task<AccTransferResponse> updateTransfer(qint64 id, AccJsonObject body);
    QCoro::Task<> deleteTransfer(qint64 id);
    // Posts the drafts in one request: {"ids": [...]} in the given order.
    QCoro::Task<> postTransfers(QList<qint64> ids);

    // ---- stock counts -------------------------------------------------------
    // The stock count list: "status", "from", "to", each when not empty.
    QCoro::Task<AccStockCountsSetupResult> getStockCountsSetup(AccStockDocumentsQuery query);
    QCoro::Task<AccStockCount> getStockCount(qint64 id);
    QCoro::Task<AccStockCountResponse> createStockCount(AccJsonObject body);
    QCoro::Task<AccStockCountResponse> updateStockCount(qint64 id, AccJsonObject body);
    QCoro::Task<> postStockCounts(QList<qint64> ids);

    // ---- manufacturing issues -------------------------------------------------
    QCoro::Task<AccManufacturingIssueDraftsListResult> listManufacturingIssueDrafts(AccStockDocumentsQuery query);
    QCoro::Task<AccManufacturingIssueDraftResponse> getManufacturingIssueDraft(qint64 id);
    QCoro::Task<AccManufacturingIssueDraftResponse> createManufacturingIssueDraft(AccJsonObject body);
    QCoro::Task<AccManufacturingIssueDraftResponse> updateManufacturingIssueDraft(qint64 id,
                                                                                  AccJsonObject body);
    QCoro::Task<> deleteManufacturingIssueDraft(qint64 id);
    QCoro::Task<AccManufacturingIssuePostResult> postManufacturingIssueDraft(qint64 id);
    // A manufacturing issue draft made by the service from the lines a stock
    // count found short.
    QCoro::Task<AccManufacturingIssueDraftResponse> importManufacturingShortage(AccJsonObject body);

    // ---- waste issues -------------------------------------------------------
    QCoro::Task<AccWasteIssueDraftsListResult> listWasteIssueDrafts(AccStockDocumentsQuery query);
    QCoro::Task<AccWasteIssueDraftResponse> getWasteIssueDraft(qint64 id);
    QCoro::Task<AccWasteIssueDraftResponse> createWasteIssueDraft(AccJsonObject body);
    QCoro::Task<AccWasteIssueDraftResponse> updateWasteIssueDraft(qint64 id, AccJsonObject body);
    QCoro::Task<> deleteWasteIssueDraft(qint64 id);
    QCoro::Task<AccWasteIssuePostResult> postWasteIssueDraft(qint64 id);

    // ---- recipes ------------------------------------------------------------
    // "q" (the trimmed text) when not empty, "page", "per_page", "include_cost=1".
    QCoro::Task<AccRecipesListResult> listRecipes(AccRecipesQuery query);
    QCoro::Task<AccRecipeSetupResult> getRecipesSetup();
    QCoro::Task<AccRecipeResponse> getRecipe(qint64 id);
    QCoro::Task<AccRecipeResponse> createRecipe(AccJsonObject body);
    QCoro::Task<AccRecipeResponse> updateRecipe(qint64 id, AccJsonObject body);
    QCoro::Task<> deleteRecipe(qint64 id);

private:
    AccApiClient &m_client;
    AccCollection m_items;
    AccCollection m_units;
    AccCollection m_warehouses;
    AccCollection m_transfers;
    AccCollection m_stockCounts;
    AccCollection m_manufacturingIssues;
    AccCollection m_wasteIssues;
    AccCollection m_recipes;
};
