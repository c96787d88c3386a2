#include "services/api/purchases_api.h"

#include "core/acc_api_client.h"

PurchasesApi::PurchasesApi(AccApiClient &client) : m_client(client) {}
