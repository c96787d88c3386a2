#pragma once

#include "core/acc_api_client.h"
#include "support/acc_standin.h"
#include "support/acc_test_runner.h"

#include <memory>
#include <stdexcept>

// A stand-in service on 127.0.0.1 and a client signed in to it, for the tests
// of the endpoint groups. The client is destroyed before the service.
class AccSignedInClient
{
public:
    static constexpr const char *kToken = "tok-1";

    AccSignedInClient()
    {
        if (m_standin.start() == 0)
            throw std::runtime_error("the stand-in service did not start");
        m_client = std::make_unique<AccApiClient>(m_standin.baseUrl());
        accRunTask(m_client->saveToken(QString::fromLatin1(kToken)));
    }

    AccStandin &standin() { return m_standin; }
    AccApiClient &client() { return *m_client; }

private:
    AccStandin m_standin;
    std::unique_ptr<AccApiClient> m_client;
};
