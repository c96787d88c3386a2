#pragma once

class AccApiClient;

// Items, units, warehouses, stock on hand, movements, and the stock documents:
// transfers, stock counts, manufacturing and waste issues, recipes.
class InventoryApi
{
public:
    explicit InventoryApi(AccApiClient &client);

private:
    AccApiClient &m_client;
};
