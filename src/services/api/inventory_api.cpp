#include "services/api/inventory_api.h"

#include "core/acc_api_client.h"

InventoryApi::InventoryApi(AccApiClient &client) : m_client(client) {}
