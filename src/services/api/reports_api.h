#pragma once

class AccApiClient;

// The twelve reports the service computes.
class ReportsApi
{
public:
    explicit ReportsApi(AccApiClient &client);

private:
    AccApiClient &m_client;
};
