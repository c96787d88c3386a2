#pragma once

class AccApiClient;

// Suppliers, debt accounts, staff, and the expense and receipt types and
// their categories.
class CustomersApi
{
public:
    explicit CustomersApi(AccApiClient &client);

private:
    AccApiClient &m_client;
};
