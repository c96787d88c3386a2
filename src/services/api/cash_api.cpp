#include "services/api/cash_api.h"

#include "core/acc_api_client.h"

CashApi::CashApi(AccApiClient &client) : m_client(client) {}
