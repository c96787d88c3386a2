#pragma once

class AccApiClient;

// Spreadsheet exports, import templates and imports.
class ExcelApi
{
public:
    explicit ExcelApi(AccApiClient &client);

private:
    AccApiClient &m_client;
};
