#include "services/api/reports_api.h"

#include "core/acc_api_client.h"

ReportsApi::ReportsApi(AccApiClient &client) : m_client(client) {}
