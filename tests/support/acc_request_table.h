#pragma once

#include "core/acc_json.h"
#include "support/acc_call_table.h"
#include "support/acc_standin.h"
#include "support/acc_test_runner.h"

#include <QCoroTask>
#include <QtTest>

#include <utility>

// Tables of "this call sends exactly this request" for endpoint groups.
//
//     using Call = AccCall<PurchasesApi>;
//     QTest::addColumn<Call>("call"); ... accAddRequestColumns();
//     QTest::newRow("page only")
//         << Call([](PurchasesApi &api) { return accDropResult(api.listPurchases({}, {}, {}, 3)); })
//         << QByteArray("GET") << QByteArray("/api/v1/accounting/purchases?page=3&per_page=50") << QByteArray();
//
// The stand-in answers {} for the expected path whatever the query, so a
// wrong query still shows up as a wrong target rather than as a 404.

inline void accAddRequestColumns()
{
    QTest::addColumn<QByteArray>("verb");
    QTest::addColumn<QByteArray>("target"); // path with the query as sent
    QTest::addColumn<QByteArray>("body");   // expected JSON text; empty: no body at all
}

// Sends the call and compares the one request it made with the row's verb,
// target and body.
template<class Api>
void accCheckRequest(AccStandin &standin, Api &api, const AccCall<Api> &call)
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

// An object written as JSON text, for bodies and answers in tables.
inline AccJsonObject accObject(const char *text)
{
    return AccJson::parse(text).get_ref<const AccJsonObject &>();
}

// The compact JSON text of a value, for comparisons that show what differs.
inline QByteArray accDumped(const AccJson &value)
{
    return QByteArray::fromStdString(value.dump());
}

// Pages keep results in their state and replace them on every load: this
// instantiates a copy assignment of each result, so that one that cannot be
// assigned fails to build.
template<class Result>
void accAssignOne()
{
    Result kept;
    const Result other;
    kept = other;
}

template<class... Result>
void accAssignEach()
{
    (accAssignOne<Result>(), ...);
}
