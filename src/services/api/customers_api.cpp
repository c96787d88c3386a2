#include "services/api/customers_api.h"

#include "core/acc_api_client.h"

CustomersApi::CustomersApi(AccApiClient &client) : m_client(client) {}
