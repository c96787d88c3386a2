#pragma once

class AccApiClient;

// Purchase invoices, purchase returns, receipts and expenses.
class PurchasesApi
{
public:
    explicit PurchasesApi(AccApiClient &client);

private:
    AccApiClient &m_client;
};
