#pragma once

class AccApiClient;

// Cash accounts, currency exchange, exchange rates, vouchers and the
// point-of-sale shifts.
class CashApi
{
public:
    explicit CashApi(AccApiClient &client);

private:
    AccApiClient &m_client;
};
