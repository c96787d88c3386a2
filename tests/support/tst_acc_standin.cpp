/*
 * Checks the test helpers themselves: the scripted HTTP server AccStandin, the coroutine runner
 * accRunTask and the typing helper accTypeText. Requests go through a real QNetworkAccessManager,
 * so headers, bodies and status codes are compared after a round trip over HTTP. A test starts a
 * server, gives it scripts or routes, sends requests and then looks at both the answer and what
 * the server recorded. The later tests measure time: held answers, delayed answers and tasks that
 * outlast the runner's limit.
 */
#include "support/acc_standin.h"
#include "support/acc_test_runner.h"
#include "support/acc_typing.h"

#include <QCoroNetworkReply>
#include <QCoroTimer>
#include <QHttpMultiPart>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtTest>

// What is left of a reply once send() has handed the QNetworkReply itself to deleteLater().
struct RawAnswer
{
    // Stays 0 when no HTTP status came back, as an absent attribute converts to 0.
    int status = 0;
    QByteArray contentType;
    QByteArray body;
};

// Parameters are taken by value because the coroutine suspends: a reference to a caller's
// temporary could dangle by the time it resumes. A status such as 404 comes back in the answer and
// is not thrown.
static QCoro::Task<RawAnswer> send(QNetworkAccessManager *nam, QByteArray verb, QString url, QByteArray body,
                                   QByteArray contentType)
{
    QNetworkRequest req{QUrl(url)};
    if (!contentType.isEmpty())
        req.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    QNetworkReply *reply = nam->sendCustomRequest(req, verb, body);
    co_await reply;
    RawAnswer a;
    a.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // An absent header reads as an empty array, which is what the rows without a content type
    // expect.
    a.contentType = reply->rawHeader("Content-Type");
    a.body = reply->readAll();
    // The coroutine may be resumed from the reply's own finished signal, where deleting it at once
    // would pull the object from under its emitter.
    reply->deleteLater();
    co_return a;
}

// Suspends before it throws, so the exception is raised from the event loop and has to travel
// through the task to the caller of accRunTask.
static QCoro::Task<int> failAfter(int ms)
{
    QTimer t;
    t.start(ms);
    co_await t;
    throw std::logic_error("boom");
}

// The caller's flag must stay alive until the task ends, even when the runner has stopped waiting
// for it.
static QCoro::Task<int> slow(bool *finished)
{
    QTimer t;
    t.start(400);
    co_await t;
    *finished = true;
    co_return 1;
}

class TstAccStandin : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The bodies include bytes that a conversion to text would spoil: \xe9 alone is not valid
    // UTF-8, and the zip row holds a zero byte and \xff.
    void scriptedRoundTripKeepsExactBytes_data()
    {
        QTest::addColumn<QByteArray>("verb");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("json") << QByteArray("POST") << QByteArray("/api/v1/x?q=a+b&n=%D8%A7") << 201
                              << QByteArray("application/json; charset=utf-8") << QByteArray(R"({"a": 7.0})");
        QTest::newRow("html 502") << QByteArray("GET") << QByteArray("/api/v1/y") << 502
                                  << QByteArray("text/html") << QByteArray("<html><title>502 Bad Gateway</title></html>");
        QTest::newRow("latin1 bytes") << QByteArray("PATCH") << QByteArray("/z/1") << 422
                                      << QByteArray("application/json; charset=iso-8859-1")
                                      << QByteArray("{\"message\":\"caf\xe9\"}");
        // The explicit length 6 keeps the zero byte and what follows it; without it the array
        // would end at the zero.
        QTest::newRow("zip bytes, no content type") << QByteArray("GET") << QByteArray("/export")
                                                    << 200 << QByteArray() << QByteArray("PK\x03\x04\x00\xff", 6);
        QTest::newRow("204 empty") << QByteArray("DELETE") << QByteArray("/w/9") << 204 << QByteArray() << QByteArray();
    }
    void scriptedRoundTripKeepsExactBytes()
    {
        QFETCH(QByteArray, verb);
        QFETCH(QByteArray, target);
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        AccStandin standin;
        QVERIFY(standin.start() > 0);
        standin.script(verb, target, status, body, contentType);
        QNetworkAccessManager nam;
        // Sent with every verb, GET and DELETE included, so that the recorded body can be compared
        // in each row.
        const QByteArray sent = "{\"x\": 1}";
        const RawAnswer a = accRunTask(send(&nam, verb, standin.baseUrl() + QString::fromLatin1(target), sent,
                                            "application/json"));
        QCOMPARE(a.status, status);
        QCOMPARE(a.body, body);
        QCOMPARE(a.contentType, contentType);
        QCOMPARE(standin.count(), 1);
        QCOMPARE(standin.last().verb, verb);
        QCOMPARE(standin.last().target, target);
        QCOMPARE(standin.last().body, sent);
        // Asked for in capitals on purpose: the lookup must find the header whatever its letter
        // case.
        QCOMPARE(standin.last().header("CONTENT-TYPE"), QByteArray("application/json"));
    }

    void routesCaptureSegmentsAndUnknownPathsAre404()
    {
        AccStandin standin;
        QVERIFY(standin.start() > 0);
        standin.collection("items").insert({{"name", "Rice"}});
        standin.route("GET", "/api/items/{id}", [&](const AccRecordedRequest &, const QStringList &args) {
            AccJson *row = standin.collection("items").find(args.value(0).toLongLong());
            return row ? AccStandinReply::json(200, *row) : AccStandinReply::message(404, QStringLiteral("gone"));
        });
        QNetworkAccessManager nam;
        RawAnswer a = accRunTask(send(&nam, "GET", standin.baseUrl() + "/api/items/1", {}, {}));
        QCOMPARE(a.status, 200);
        QCOMPARE(a.body, QByteArray(R"({"name":"Rice","id":1})"));
        a = accRunTask(send(&nam, "GET", standin.baseUrl() + "/api/items/2", {}, {}));
        QCOMPARE(a.status, 404);
        // No route matches here, whereas the 404 before it came from the handler. Both kinds are
        // recorded, hence the count of 3.
        a = accRunTask(send(&nam, "GET", standin.baseUrl() + "/nowhere", {}, {}));
        QCOMPARE(a.status, 404);
        QCOMPARE(standin.count(), 3);
    }

    // Runs the same requests with the routes added in opposite orders, since the choice must not
    // depend on which came first.
    void literalSegmentWinsOverAPlaceholder_data()
    {
        QTest::addColumn<bool>("placeholderFirst");
        QTest::newRow("placeholder added first") << true;
        QTest::newRow("literal added first") << false;
    }
    void literalSegmentWinsOverAPlaceholder()
    {
        QFETCH(bool, placeholderFirst);
        AccStandin standin;
        QVERIFY(standin.start() > 0);
        // Each handler answers under its own key, so the body tells which route was chosen and
        // what the placeholder captured.
        const auto byId = [](const AccRecordedRequest &, const QStringList &args) {
            return AccStandinReply::json(200, {{"id", args.value(0).toStdString()}});
        };
        const auto exported = [](const AccRecordedRequest &, const QStringList &) {
            return AccStandinReply::json(200, {{"export", true}});
        };
        const auto lines = [](const AccRecordedRequest &, const QStringList &args) {
            return AccStandinReply::json(200, {{"lines", args.value(0).toStdString()}});
        };
        if (placeholderFirst) {
            standin.route("GET", "/purchases/{id}", byId);
            standin.route("GET", "/purchases/{id}/lines", lines);
            standin.route("GET", "/purchases/export", exported);
            standin.route("GET", "/purchases/export/lines", exported);
        } else {
            standin.route("GET", "/purchases/export/lines", exported);
            standin.route("GET", "/purchases/export", exported);
            standin.route("GET", "/purchases/{id}/lines", lines);
            standin.route("GET", "/purchases/{id}", byId);
        }
        QNetworkAccessManager nam;
        QCOMPARE(accRunTask(send(&nam, "GET", standin.baseUrl() + "/purchases/export", {}, {})).body,
                 QByteArray(R"({"export":true})"));
        QCOMPARE(accRunTask(send(&nam, "GET", standin.baseUrl() + "/purchases/7", {}, {})).body,
                 QByteArray(R"({"id":"7"})"));
        // Both "{id}/lines" and "export/lines" fit this path; the literal one must win in the
        // middle of a path too.
        QCOMPARE(accRunTask(send(&nam, "GET", standin.baseUrl() + "/purchases/export/lines", {}, {})).body,
                 QByteArray(R"({"export":true})"));
        QCOMPARE(accRunTask(send(&nam, "GET", standin.baseUrl() + "/purchases/8/lines", {}, {})).body,
                 QByteArray(R"({"lines":"8"})"));
    }

    void heldAnswersWaitForTheTest()
    {
        AccStandin standin;
        QVERIFY(standin.start() > 0);
        standin.script("GET", "/held", AccStandinReply::json(200, {{"late", true}}).heldBack());
        QNetworkAccessManager nam;
        QNetworkReply *reply = nam.get(QNetworkRequest(QUrl(standin.baseUrl() + "/held")));
        // Waits for the request to arrive first: before that, an unfinished reply would prove
        // nothing about holding back.
        QVERIFY(accWaitUntil([&] { return standin.heldCount() == 1; }));
        QVERIFY(!reply->isFinished());
        QCOMPARE(standin.releaseHeld(), 1);
        QVERIFY(accWaitUntil([&] { return reply->isFinished(); }));
        QCOMPARE(reply->readAll(), QByteArray(R"({"late":true})"));
        QCOMPARE(standin.heldCount(), 0);
        reply->deleteLater();

        // A client that gave up gets nothing written to its closed connection.
        reply = nam.get(QNetworkRequest(QUrl(standin.baseUrl() + "/held")));
        // The one script() call above serves this second request as well.
        QVERIFY(accWaitUntil([&] { return standin.heldCount() == 1; }));
        QCOMPARE(standin.heldOpen(), 1);
        reply->abort();
        reply->deleteLater();
        QVERIFY(accWaitUntil([&] { return standin.heldOpen() == 0; }));
        // heldCount() still includes the abandoned request while heldOpen() has dropped it, and
        // releaseHeld() returns 0 as there was no open connection to answer.
        QCOMPARE(standin.heldCount(), 1);
        QCOMPARE(standin.releaseHeld(), 0);
    }

    void recordsMultipartParts()
    {
        AccStandin standin;
        QVERIFY(standin.start() > 0);
        standin.scriptJson("POST", "/import", {{"ok", true}});
        QNetworkAccessManager nam;
        auto *multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QVariant(QStringLiteral("form-data; name=\"file\"; filename=\"items.xlsx\"")));
        part.setHeader(QNetworkRequest::ContentTypeHeader, QVariant(QStringLiteral("application/octet-stream")));
        // A line that looks like a delimiter sits inside the data, so a parser that cuts at any
        // line starting with two dashes would shorten the part.
        const QByteArray bytes("PK\x03\x04\r\n--not-a-boundary\r\n\x00\x01", 24);
        part.setBody(bytes);
        multi->append(part);
        QNetworkReply *reply = nam.post(QNetworkRequest(QUrl(standin.baseUrl() + "/import")), multi);
        // The multipart body must live as long as the upload that reads from it; as a child it is
        // deleted together with the reply.
        multi->setParent(reply);
        QVERIFY(accWaitUntil([&] { return reply->isFinished(); }));
        reply->deleteLater();
        QCOMPARE(standin.count(), 1);
        const auto &parts = standin.last().parts;
        QCOMPARE(parts.size(), 1);
        QCOMPARE(parts[0].name, QByteArray("file"));
        QCOMPARE(parts[0].fileName, QByteArray("items.xlsx"));
        QCOMPARE(parts[0].contentType, QByteArray("application/octet-stream"));
        QCOMPARE(parts[0].data, bytes);
    }

    void delayedAnswerArrivesLater()
    {
        AccStandin standin;
        QVERIFY(standin.start() > 0);
        standin.script("GET", "/slow", 200, "{}", "application/json", 150);
        QNetworkAccessManager nam;
        QElapsedTimer clock;
        clock.start();
        const RawAnswer a = accRunTask(send(&nam, "GET", standin.baseUrl() + "/slow", {}, {}));
        QCOMPARE(a.status, 200);
        // The bound lies a little under the 150 ms asked for, leaving room for a timer that fires
        // slightly early.
        QVERIFY(clock.elapsed() >= 140);
    }

    void runnerPropagatesExceptionAndTimesOut()
    {
        QVERIFY_THROWS_EXCEPTION(std::logic_error, accRunTask(failAfter(10)));
        QElapsedTimer clock;
        clock.start();
        // The abandoned task writes to this local after its 400 ms, so the last wait of the test
        // also keeps it alive long enough.
        bool finished = false;
        QVERIFY_THROWS_EXCEPTION(AccTaskTimeout, accRunTask(slow(&finished), 100));
        // Less than the 400 ms the task needs: the runner gave up at its limit of 100 ms instead
        // of waiting for the end.
        QVERIFY(clock.elapsed() < 400);
        // The abandoned task goes on and ends by itself.
        QVERIFY(accWaitUntil([&] { return finished; }));
    }

    void typingHelperTypesArabic()
    {
        QLineEdit edit;
        // Mixes Arabic and Kurdish letters, a digit, blanks and an emoji; the emoji takes two
        // UTF-16 units, which must arrive in one key event.
        const QString text = QStringLiteral("مطعم 7 ڕێ 😀");
        accTypeText(&edit, text);
        QCOMPARE(edit.text(), text);
    }
};

// QTEST_MAIN provides the application object that the QLineEdit above needs.
QTEST_MAIN(TstAccStandin)
#include "tst_acc_standin.moc"
