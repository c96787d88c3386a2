#include "core/acc_async.h"

#include "core/acc_api_client.h"
#include "core/acc_request_scope.h"
#include "support/acc_service_bench.h"
#include "support/acc_standin.h"
#include "support/acc_test_runner.h"

#include <QCoroTimer>
#include <QtTest>

#include <memory>
#include <stdexcept>

namespace {

constexpr const char *kPath = "/api/v1/accounting/async-probe";

// What reached the callbacks of one accRun.
struct Outcome
{
    int done = 0;
    int failed = 0;
    QString text;
    AccJson value;
};

QCoro::Task<int> answerLater(int value)
{
    co_await QCoro::sleepFor(std::chrono::milliseconds(5));
    co_return value;
}

QCoro::Task<int> failLater()
{
    co_await QCoro::sleepFor(std::chrono::milliseconds(5));
    throw std::runtime_error("disk full");
}

} // namespace

class TstAccAsync : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The value reaches `done`, a failure its text in `failed`; a failure of
    // `done` itself goes to `failed` too; a void task calls `done` without one.
    void callbacks()
    {
        QObject owner;
        Outcome ok;
        Outcome failing;
        Outcome doneThrows;
        bool voidDone = false;
        accRun(&owner, [] { return answerLater(7); },
               [&](int value) { ++ok.done, ok.value = value; },
               [&](const QString &) { ++ok.failed; });
        accRun(&owner, [] { return failLater(); },
               [&](int) { ++failing.done; },
               [&](const QString &text) { ++failing.failed, failing.text = text; });
        accRun(&owner, [] { return answerLater(1); },
               [&](int) { throw std::runtime_error("broken screen"); },
               [&](const QString &text) { ++doneThrows.failed, doneThrows.text = text; });
        accRun(&owner, []() -> QCoro::Task<> { co_await answerLater(0); },
               [&] { voidDone = true; }, [](const QString &) {});
        QVERIFY(accWaitUntil([&] { return ok.done && failing.failed && doneThrows.failed && voidDone; }));
        QCOMPARE(ok.value, AccJson(7));
        QCOMPARE(ok.failed, 0);
        QCOMPARE(failing.done, 0);
        QCOMPARE(failing.text, QStringLiteral("disk full"));
        QCOMPARE(doneThrows.text, QStringLiteral("broken screen"));
    }

    // A failure callback may take the failure itself (to read a service answer).
    void failureItself()
    {
        QObject owner;
        std::exception_ptr caught;
        accRun(&owner, [] { return failLater(); }, [](int) {},
               [&](std::exception_ptr failure) { caught = failure; });
        QVERIFY(accWaitUntil([&] { return bool(caught); }));
        QCOMPARE(accErrorText(caught), QStringLiteral("disk full"));
    }

    // The owner goes while its GET runs: the request is aborted with it, and
    // neither callback runs; a write runs to its end, reaching nobody.
    void ownerGoneWhileWaiting()
    {
        AccServiceBench bench;
        bench.standin().script("GET", kPath, AccStandinReply::json(200, {{"rows", 1}}).heldBack());
        bench.standin().script("POST", kPath, AccStandinReply::json(200, {{"saved", true}}).heldBack());
        auto *owner = new QObject;
        int calls = 0;
        AccApiClient *client = &bench.client();
        accRun(owner, [client] { return client->get(QString::fromLatin1(kPath)); },
               [&](const AccJsonObject &) { ++calls; }, [&](const QString &) { ++calls; });
        accRun(owner, [client] { return client->post(QString::fromLatin1(kPath), AccJsonObject()); },
               [&](const AccJsonObject &) { ++calls; }, [&](const QString &) { ++calls; });
        QVERIFY(accWaitUntil([&] { return bench.standin().heldCount() == 2; }));
        QCOMPARE(AccRequestScope::of(owner)->running(), 1);

        delete owner;
        QVERIFY(accWaitUntil([&] { return bench.client().requestsInFlight() == 1; }));
        // The stand-in learns of the aborted connection a moment later.
        QVERIFY(accWaitUntil([&] { return bench.standin().heldOpen() == 1; }));
        QCOMPARE(bench.standin().releaseHeld(), 1);
        QVERIFY(bench.settle());
        QCOMPARE(calls, 0);
    }

    // Only the latest load counts; voiding drops every load in flight.
    void loadTicket()
    {
        AccLoadTicket loads;
        const quint64 first = loads.next();
        const quint64 second = loads.next();
        QVERIFY(!loads.isCurrent(first));
        QVERIFY(loads.isCurrent(second));
        loads.voidAll();
        QVERIFY(!loads.isCurrent(second));
    }
};

QTEST_GUILESS_MAIN(TstAccAsync)
#include "tst_acc_async.moc"
