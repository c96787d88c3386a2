/*
 * Binds an ExcelApi to the AccApiClient it keeps by reference.
 */
#include "services/api/excel_api.h"

#include "core/acc_api_client.h"

ExcelApi::ExcelApi(AccApiClient &client) : m_client(client) {}
