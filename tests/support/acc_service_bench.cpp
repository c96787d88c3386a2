#include "support/acc_service_bench.h"

#include "support/acc_settle.h"
#include "support/acc_test_runner.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTcpServer>

#include <stdexcept>

AccServiceBench::AccServiceBench(AccServiceBenchOptions options)
    : m_options(std::move(options)), m_standin(std::make_unique<AccStandin>())
{
    QString service;
    if (m_options.reachable) {
        if (m_options.demo)
            accInstallDemoData(*m_standin, m_options.demoOptions);
        if (m_standin->start() == 0)
            throw std::runtime_error("the stand-in service did not start");
        service = m_standin->baseUrl();
    } else {
        service = accClosedAddress();
    }
    m_address = m_options.address.arg(service);
    m_api = AccApi::withBaseUrl(m_address);
    // As at start-up: the token store's once-per-run clean-up of an old
    // stored token is over before the first request, so that it never holds
    // up the task of a test's first sign-in or sign-out.
    accRunTask(m_api->saveToken(std::nullopt));
    if (m_options.signedIn)
        signIn();
}

AccServiceBench::~AccServiceBench()
{
    // Without this, settle() would wait for answers that only a release can send, until its
    // timeout ran out.
    m_standin->releaseHeld();
    (void)settle();
    m_api.reset();
    m_standin.reset();
}

void AccServiceBench::signIn()
{
    if (m_options.demo && m_options.reachable) {
        accRunTask(m_api->login(QString::fromLatin1(kAccDemoLogin), QString::fromLatin1(kAccDemoPassword)));
        // The sign-in's own request is forgotten, so a test counts from zero.
        m_standin->clearRequests();
    } else {
        accRunTask(m_api->saveToken(QString::fromLatin1(kToken)));
    }
}

bool AccServiceBench::settle(int timeoutMs)
{
    return accWaitUntil([this] { return m_api->client().requestsInFlight() == 0; }, timeoutMs);
}

bool AccServiceBench::idle(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    const auto left = [&deadline] { return int(qMax<qint64>(0, deadline.remainingTime())); };
    while (!deadline.hasExpired()) {
        if (!settle(left()))
            return false;
        // Taken before the drain: a request that starts and ends during it leaves nothing in
        // flight, but moves the count from, say, 4 to 5, and the loop goes round again.
        const int sent = m_standin->count();
        if (!accDrainEvents(left()))
            return false;
        if (m_api->client().requestsInFlight() == 0 && m_standin->count() == sent)
            return true;
    }
    return false;
}

quint16 accClosedPort()
{
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost))
        throw std::runtime_error("no loopback port to be had");
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

QString accClosedAddress()
{
    return QStringLiteral("http://127.0.0.1:%1").arg(accClosedPort());
}
