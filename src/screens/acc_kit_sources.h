#pragma once

#include "widgets/acc_picker_dialogs.h"

class AccApi;

// The item search of the item fields and the item table: the service's item
// suggestions for the typed text (at most 50 active items), as the service's
// item objects in its order. Failures reach the caller. `api` must outlive
// the function.
//
//   m_itemField = accLineItemField(this, accItemSearch(m_repositories.api()), m_item, m_items, m_quantities,
//                                  [this](const std::optional<AccJsonObject> &row) { chooseItem(row); });
AccPickerSearch accItemSearch(AccApi &api);
