#pragma once

#include "core/acc_json.h"
#include "support/acc_standin.h"
#include "support/acc_test_runner.h"

#include <QCoroTask>
#include <QtTest>

#include <functional>
#include <utility>

// Tables of "this call sends exactly this request" for endpoint groups.
//
//     using Call = AccRequestCall<PurchasesApi>;
//     QTest::addColumn<Call>("call"); ... accAddRequestColumns();
//     QTest::newRow("page only") << Call([](PurchasesApi &api) { return accDiscard(api.listPurchases({}, {}, {}, 3)); })
//                                << QByteArray("GET") << QByteArray("/api/v1/accounting/purchases?page=3&per_page=50")
//                                << QByteArray();
//
// The stand-in answers {} for the expected path whatever the query, so a
// wrong query still shows up as a wrong target rather than as a 404.

template<class Api>
using AccRequestCall = std::function<QCoro::Task<>(Api &)>;

template<class T>
QCoro::Task<> accDiscard(QCoro::Task<T> task)
{
    co_await std::move(task);
}

inline void accAddRequestColumns()
{
    QTest::addColumn<QByteArray>("verb");
    QTest::addColumn<QByteArray>("target"); // path with the query as sent
    QTest::addColumn<QByteArray>("body");   // expected JSON text; empty: no body at all
}

// Sends the call and compares the one request it made with the row's verb,
// target and body.
template<class Api>
void accCheckRequest(AccStandin &standin, Api &api, const AccRequestCall<Api> &call)
{
    QFETCH(QByteArray, verb);
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, body);
    const QByteArray path = target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?'));
    standin.clearRequests();
    standin.clearScripts();
    standin.scriptJson(verb, path, AccJson::object());
    try {
        accRunTask(call(api));
    } catch (const std::exception &error) {
        QFAIL(error.what());
    }
    QCOMPARE(standin.count(), 1);
    const AccRecordedRequest &request = standin.last();
    QCOMPARE(request.verb, verb);
    QCOMPARE(request.target, target);
    if (body.isEmpty()) {
        QCOMPARE(request.body, QByteArray());
    } else {
        // ordered_json compares objects key by key in order, so this checks the key order too.
        QCOMPARE(QByteArray::fromStdString(request.json().dump()),
                 QByteArray::fromStdString(AccJson::parse(body.toStdString()).dump()));
    }
}
