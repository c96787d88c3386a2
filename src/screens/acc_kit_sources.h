#pragma once

#include "data/repositories/acc_repositories.h"
#include "widgets/acc_picker_dialogs.h"
#include "widgets/acc_warehouse_filter.h"

class AccApi;

// What the kit's fields and filters read from the service, handed to them as
// functions (the kit itself reaches no service).

// The item search of the item fields and the item table: the service's item
// suggestions for the typed text (at most 50 active items), as the service's
// item objects in its order. Failures reach the caller. `api` must outlive
// the function.
//
//   m_itemField = accLineItemField(this, accItemSearch(m_repositories.api()), m_item, m_items, m_quantities,
//                                  [this](const std::optional<AccJsonObject> &row) { chooseItem(row); });
AccPickerSearch accItemSearch(AccApi &api);

// Every warehouse, as the service's warehouse objects in its order, for the
// warehouse filter:
//
//   m_warehouseButton = new AccWarehouseFilterButton(accWarehouseList(m_repositories),
//       QStringLiteral("inventory.filterWarehouse"), QStringLiteral("inventory.allWarehouses"));
AccWarehouseFilterButton::Load accWarehouseList(AccRepositories repositories);
