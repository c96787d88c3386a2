#pragma once

#include "services/acc_api.h"
#include "support/acc_standin.h"
#include "support/acc_standin_demo.h"
#include "support/acc_test_runner.h"

#include <QString>

#include <memory>

// What an AccServiceBench sets up.
struct AccServiceBenchOptions
{
    // The demo data set with its own sign-in (see acc_standin_demo.h).
    bool demo = false;
    AccDemoOptions demoOptions = {};
    // Signed in before the test starts: through the demo's sign-in with demo
    // data, else by storing AccServiceBench::kToken.
    bool signedIn = true;
    // False: the facade points at a port where nothing listens, and no
    // stand-in is started.
    bool reachable = true;
    // The address handed to the facade, "%1" standing for the stand-in's
    // (to try other spellings of it: "%1/", "  %1/ ").
    QString address = QStringLiteral("%1");
};

// The one set-up of every test that talks to the service: a stand-in service
// on 127.0.0.1 (optionally with the demo data) and the facade over it, signed
// in. Endpoint groups are reached through the facade (api().purchases()),
// the client through api().client().
//
//     AccServiceBench bench({.demo = true});
//     accRunTask(bench.api().bootstrap());
//
// The teardown releases held answers and waits until no request is in flight
// before it destroys the facade, then the stand-in: a task still waiting for
// a request when its client goes away is never resumed (and leaks).
class AccServiceBench
{
public:
    static constexpr const char *kToken = "token-1";

    explicit AccServiceBench(AccServiceBenchOptions options = {});
    ~AccServiceBench();

    AccServiceBench(const AccServiceBench &) = delete;
    AccServiceBench &operator=(const AccServiceBench &) = delete;

    AccStandin &standin() { return *m_standin; }
    AccApi &api() { return *m_api; }
    AccApiClient &client() { return m_api->client(); }
    // The address the facade was given (before it resolved it).
    const QString &address() const { return m_address; }

    // Signs in as the options say (the constructor does so when asked).
    void signIn();
    // Waits until no request is in flight: every answer has arrived and the
    // task that awaited it has resumed. Use it instead of sleeping. Held
    // answers stay held (release them first).
    [[nodiscard]] bool settle(int timeoutMs = 20000);
    // settle(), and then a whole turn of the event loop has passed with
    // nothing new (accDrainEvents) and no request sent: a load that a queued
    // call, a layout or an answer starts has started and ended too.
    [[nodiscard]] bool idle(int timeoutMs = 20000);

private:
    AccServiceBenchOptions m_options;
    QString m_address;
    std::unique_ptr<AccStandin> m_standin;
    std::unique_ptr<AccApi> m_api;
};

// A loopback port that nothing listens on: one the system just handed out
// and took back.
quint16 accClosedPort();
// "http://127.0.0.1:<accClosedPort()>": a service that cannot be reached.
QString accClosedAddress();
