/*
 * Drives AccApiClient against a scripted HTTP service on the local machine and checks both what
 * goes out on the wire and what an answer or failure becomes for the caller. init() builds a new
 * bench before a test row runs; the row then scripts an answer for a verb and path, saves a token
 * with signIn(), runs the call to its end through accRunTask() and looks at the recorded requests,
 * the result or the exception. Data rows name a client call as text, and callNamed() turns that
 * text into the call. Tests that need control over raw bytes or closed connections run a
 * QTcpServer of their own and aim a separate client at its port.
 */
#include "core/acc_api_client.h"
#include "core/acc_api_exception.h"
#include "core/acc_failure_words.h"
#include "core/acc_lost_answers.h"
#include "core/acc_network_errors.h"
#include "core/acc_query.h"
#include "core/acc_request_scope.h"
#include "core/acc_session_watch.h"
#include "core/acc_transport_exception.h"
#include "support/acc_service_bench.h"
#include "support/acc_settle.h"

#include <QElapsedTimer>
#include <QSet>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace {

// Written out here instead of being taken from AccFailureWords, so the tests fix the exact wording
// a caller gets when no usable token is saved.
const QString kSignInFirst = QStringLiteral("يجب تسجيل الدخول");
// The program's own texts for failures (in English: no language layer runs).
const QString kProtection = AccFailureWords::text(AccFailureWords::Word::blocked);
// Takes the place of a service's message that is too long or holds markup.
const QString kInvalidText = AccFailureWords::text(AccFailureWords::Word::invalidAnswer);
// Stands for a download that turned out to be JSON without a message of its own.
const QString kExportText = AccFailureWords::text(AccFailureWords::Word::exportInvalid);
// Serves twice: as the Accept header expected from getBytes, and as the Content-Type of scripted
// downloads.
const QByteArray kXlsx = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
// Kept as bytes because recorded targets are compared as bytes. It is plain ASCII, so the
// fromLatin1() conversions at the calls lose nothing.
const QByteArray kPath = "/api/v1/accounting/things";

// One call of the client, as a test row names it.
using Call = std::function<QCoro::Task<AccJsonObject>(AccApiClient &, QString path)>;

AccJsonObject sampleBody()
{
    AccJsonObject body;
    body["name"] = "رز";
    body["qty"] = 7.0;
    body["ids"] = AccJson::array({1, 2});
    return body;
}

// Gives getBytes the return type Call asks for by reducing the download to its size. The path is
// taken by value because the coroutine suspends at co_await and must still own it afterwards; the
// client is only referenced and has to outlive the task.
QCoro::Task<AccJsonObject> bytesAsObject(AccApiClient &client, QString path)
{
    const QByteArray bytes = co_await client.getBytes(path);
    AccJsonObject result;
    result["size"] = bytes.size();
    co_return result;
}

// Maps the text of a data row to a call on kPath or whatever path the test passes. The lambdas
// capture nothing, so a returned Call can be kept as long as needed. A name missing here stops the
// whole test program, so a new row name needs a branch; "import" has none because
// lostAnswerIsNeverSentAgain() handles it itself.
Call callNamed(const QString &name)
{
    if (name == "get")
        return [](AccApiClient &c, QString p) { return c.get(p); };
    if (name == "post")
        return [](AccApiClient &c, QString p) { return c.post(p, sampleBody()); };
    // The false makes this the sign-in's kind of call: it needs no saved token and goes out
    // without an Authorization header.
    if (name == "post unauthenticated")
        return [](AccApiClient &c, QString p) { return c.post(p, sampleBody(), false); };
    if (name == "put")
        return [](AccApiClient &c, QString p) { return c.put(p, sampleBody()); };
    if (name == "patch")
        return [](AccApiClient &c, QString p) { return c.patch(p, sampleBody()); };
    if (name == "delete")
        return [](AccApiClient &c, QString p) { return c.del(p); };
    if (name == "getBytes")
        return [](AccApiClient &c, QString p) { return bytesAsObject(c, p); };
    if (name == "getPublic")
        return [](AccApiClient &c, QString p) { return c.getPublic(p); };
    qFatal("unknown call");
}

// Turns an AccApiException into its message so that a test can compare it with QCOMPARE. Other
// exception types pass through to the caller. When nothing is thrown, the marker text comes back
// and *status keeps its old value, so start it at a number that is not the expected one, as the
// tests do with 0.
QString messageOf(const std::function<void()> &action, qint64 *status = nullptr)
{
    try {
        action();
    } catch (const AccApiException &e) {
        if (status)
            *status = e.statusCode();
        return e.message();
    }
    return QStringLiteral("<no failure>");
}

// {"message": <the text for an answer that is not JSON>}
QString unexpected(int status)
{
    // Built as JSON text because the rows of answers_data() hold their expected result as text,
    // which answers() parses again before comparing.
    const QString text = AccFailureWords::text(AccFailureWords::Word::unexpectedAnswer, status);
    return QString::fromStdString(AccJson{{"message", text.toStdString()}}.dump());
}

// The length is passed along, so the parser gets exactly the bytes of the array and need not look
// for a terminating zero.
AccJson parsed(const QByteArray &text)
{
    return accJsonParse(std::string_view(text.constData(), size_t(text.size())));
}

// What a page's task saw, once it ended.
struct PageRun
{
    // A count and not a flag, so a task that ran to its end twice would show up as 2. The struct
    // belongs to the test and must outlive the task that writes to it.
    int ended = 0;
    int withOwner = 0; // ended while its owner was still there
    // Stays NoError unless the task caught an AccNetworkException.
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    AccJson answer;
};

// A page's load: one GET, then another after the first answer.
QCoro::Task<> readTwice(QPointer<QObject> owner, AccApiClient &client, QString second, PageRun *run)
{
    // Callers drop the returned task: a QCoro task starts at once, runs up to its first suspension
    // inside the caller and goes on from the event loop. The QPointer turns null when the owner is
    // destroyed, so whether there was an owner at all has to be noted here, before the first
    // co_await.
    const bool owned = owner;
    try {
        co_await client.get(QString::fromLatin1(kPath));
        run->answer = co_await client.get(second);
    } catch (const AccNetworkException &e) {
        // Only network failures are caught. Another exception would leave the coroutine before
        // `ended` is raised, and the waiting test would fail on that count.
        run->error = e.code();
    }
    ++run->ended;
    // Reads as (owned && owner) ? 1 : 0, so a run started with a null owner adds nothing.
    run->withOwner += owned && owner ? 1 : 0;
}

// The counterpart of readTwice() for a write: a single POST, whose answer is expected even after
// the owner is gone. It must not touch the owner after the co_await except through the QPointer.
QCoro::Task<> save(QPointer<QObject> owner, AccApiClient &client, PageRun *run)
{
    try {
        run->answer = co_await client.post(QString::fromLatin1(kPath), sampleBody());
    } catch (const AccNetworkException &e) {
        run->error = e.code();
    }
    ++run->ended;
    run->withOwner += owner ? 1 : 0;
}

// A read whose refusal is kept.
QCoro::Task<> readRefused(AccApiClient &client, std::optional<AccApiException> *refusal, int *ended)
{
    // The exception is copied into the caller's optional because `e` ends with the handler, while
    // the test looks at it long after this coroutine has finished.
    try {
        co_await client.get(QString::fromLatin1(kPath));
    } catch (const AccApiException &e) {
        refusal->emplace(e);
    }
    ++*ended;
}

// A list answer of about `bytes` bytes, in Arabic and English.
QByteArray largeList(qsizetype bytes)
{
    // Adds entries such as {"id":1,"name":"رز بسمتي 1","code":"R-1","balance":1.5}, until the
    // UTF-8 size reaches `bytes`; one arg() call fills every %1. The last comma is then cut off
    // and the list closed. `bytes` must be greater than 9, the length of the opening {"data":[, so
    // that at least one entry is there and the cut takes a comma and not the bracket.
    QByteArray body = "{\"data\":[";
    for (int id = 1; body.size() < bytes; ++id)
        body += QStringLiteral(R"({"id":%1,"name":"رز بسمتي %1","code":"R-%1","balance":%1.5},)").arg(id).toUtf8();
    body.chop(1);
    return body + "]}";
}

// How a call ended, in words a test compares: "ok <JSON>",
// "api <status> <message>" or "format <text>".
QString outcomeOf(const std::function<AccJsonObject()> &call)
{
    // Flattens result, refusal and decoding failure into one string, so two ways of reading the
    // same answer can be compared with a single QCOMPARE. Network failures are not turned into
    // text and go on to the caller.
    try {
        return "ok " + QString::fromStdString(AccJson(call()).dump());
    } catch (const AccApiException &e) {
        return QStringLiteral("api %1 %2").arg(e.statusCode()).arg(e.message());
    } catch (const AccFormatException &e) {
        return "format " + e.text();
    }
}

} // namespace

// The temporary folder lasts for the whole run, the bench for one test row. Tests that bring a
// second bench or a server of their own still have m_bench beside it.
class TstAccApiClient : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // A pointer, so that init() can build it anew and a test can swap in a bench with other
    // options.
    std::unique_ptr<AccServiceBench> m_bench;

    AccStandin &standin() { return m_bench->standin(); }

    // Waits until the token is stored, so the next call is sure to find it. Saving sends no
    // request, which is why tests can still expect a count of 0 or 1 afterwards.
    void signIn(AccApiClient &client, const QString &token = QStringLiteral("tok-123"))
    {
        accRunTask(client.saveToken(token));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Redirects native settings files into the temporary folder, so the tests do not depend on
        // the user's own settings. QSettings objects that already exist keep their old path, so
        // this has to come before the first bench is built in init().
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
    }
    void init()
    {
        // The bench starts signed out, because a test decides for itself which token is saved, if
        // one is.
        m_bench = std::make_unique<AccServiceBench>(AccServiceBenchOptions{.signedIn = false});
    }
    void cleanup()
    {
        // Qt Test runs this after a failed row too, so the bench is gone before the next row
        // starts.
        m_bench.reset();
    }

    // ---- Refusing to send without a token --------------------------------------

    void withoutTokenNothingIsSent_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QVariant>("token"); // what was saved before
        // These are the calls that need a token. The unauthenticated post and getPublic are left
        // out because they work without one.
        for (const char *call : {"get", "post", "put", "patch", "delete", "getBytes"}) {
            QTest::addRow("%s, never signed in", call) << QString::fromLatin1(call) << QVariant();
            // A saved token made only of blanks has to count as no token; otherwise the header
            // would be "Bearer " followed by nothing useful.
            QTest::addRow("%s, token of blanks", call) << QString::fromLatin1(call) << QVariant("  \t");
        }
    }
    void withoutTokenNothingIsSent()
    {
        QFETCH(QString, call);
        QFETCH(QVariant, token);
        AccApiClient &client = m_bench->client();
        // A null QVariant means that no token was ever saved, which differs from the row where one
        // was saved but holds only blanks.
        if (!token.isNull())
            signIn(client, token.toString());
        qint64 status = 0;
        QCOMPARE(messageOf([&] { accRunTask(callNamed(call)(client, QString::fromLatin1(kPath))); }, &status),
                 kSignInFirst);
        QCOMPARE(status, 401);
        QCOMPARE(standin().count(), 0);
    }

    void fileImportWithoutTokenNothingIsSent()
    {
        AccApiClient &client = m_bench->client();
        qint64 status = 0;
        // The file does not exist either, so this also fixes the order of the checks: the token is
        // looked at before the file. The other way round, an AccFileException would come out of
        // messageOf().
        QCOMPARE(messageOf([&] { accRunTask(client.postFileImport(QStringLiteral("/nonexistent"), kPath)); },
                           &status),
                 kSignInFirst);
        QCOMPARE(status, 401);
        QCOMPARE(standin().count(), 0);
    }

    // ---- Headers and bodies on the wire -------------------------------------------

    void headersOfEachVerb_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("locale");        // set before the call; null: never set
        QTest::addColumn<QByteArray>("verb");
        QTest::addColumn<QByteArray>("accept");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<bool>("authorization");
        QTest::addColumn<QByteArray>("localeHeader"); // empty: absent
        QTest::addColumn<bool>("body");

        const QByteArray json = "application/json";
        const QByteArray jsonUtf8 = "application/json; charset=utf-8";
        // Calls without a body still carry a Content-Type of application/json, here without the
        // charset that the calls with a body add.
        QTest::newRow("get") << "get" << QString() << QByteArray("GET") << json << json << true << QByteArray() << false;
        // The blanks around the locale are trimmed before it goes into the header.
        QTest::newRow("get, locale set") << "get" << " ku " << QByteArray("GET") << json << json << true
                                         << QByteArray("ku") << false;
        // A locale of blanks is treated like none: the header is left out and not sent empty.
        QTest::newRow("get, locale set blank") << "get" << "  " << QByteArray("GET") << json << json << true
                                               << QByteArray() << false;
        QTest::newRow("post") << "post" << "fa" << QByteArray("POST") << json << jsonUtf8 << true << QByteArray("fa")
                              << true;
        // A locale is set, yet the unauthenticated post sends neither it nor the token. getPublic
        // below differs: it drops the token but keeps the locale.
        QTest::newRow("post unauthenticated") << "post unauthenticated" << "fa" << QByteArray("POST") << json
                                              << jsonUtf8 << false << QByteArray() << true;
        QTest::newRow("put") << "put" << "tr" << QByteArray("PUT") << json << jsonUtf8 << true << QByteArray("tr")
                             << true;
        QTest::newRow("patch") << "patch" << QString() << QByteArray("PATCH") << json << jsonUtf8 << true
                               << QByteArray() << true;
        QTest::newRow("delete") << "delete" << "en" << QByteArray("DELETE") << json << json << true
                                << QByteArray("en") << false;
        // Only Accept changes for a spreadsheet download; the Content-Type stays that of the other
        // calls without a body.
        QTest::newRow("getBytes") << "getBytes" << "ar" << QByteArray("GET") << kXlsx << json << true
                                  << QByteArray("ar") << false;
        QTest::newRow("getPublic") << "getPublic" << QString() << QByteArray("GET") << json << json << false
                                   << QByteArray() << false;
        QTest::newRow("getPublic, locale set") << "getPublic" << "ku" << QByteArray("GET") << json << json << false
                                               << QByteArray("ku") << false;
    }
    void headersOfEachVerb()
    {
        QFETCH(QString, call);
        QFETCH(QString, locale);
        QFETCH(QByteArray, verb);
        QFETCH(QByteArray, accept);
        QFETCH(QByteArray, contentType);
        QFETCH(bool, authorization);
        QFETCH(QByteArray, localeHeader);
        QFETCH(bool, body);

        // One answer that suits every row: getBytes accepts it because it starts with the four
        // bytes of a zip file, and the other calls succeed because a 200 whose body is not JSON
        // becomes a message and not a failure.
        standin().script(verb, kPath, 200, "PK\x03\x04{}", "application/json");
        AccApiClient &client = m_bench->client();
        // The blanks around the token must be gone from the header, which is compared with "Bearer
        // tok-123" below.
        signIn(client, QStringLiteral("  tok-123 "));
        // QString() is null and leaves the locale untouched, while "  " is not null and goes
        // through setRequestLocale(). The two rows reach the same missing header by different
        // paths.
        if (!locale.isNull())
            client.setRequestLocale(locale);
        accRunTask(callNamed(call)(client, QString::fromLatin1(kPath)));

        QCOMPARE(standin().count(), 1);
        const AccRecordedRequest &sent = standin().last();
        QCOMPARE(sent.verb, verb);
        QCOMPARE(sent.target, kPath);
        QCOMPARE(sent.header("Accept"), accept);
        QCOMPARE(sent.header("Content-Type"), contentType);
        QCOMPARE(sent.hasHeader("Authorization"), authorization);
        if (authorization)
            QCOMPARE(sent.header("Authorization"), QByteArray("Bearer tok-123"));
        // Presence is checked apart from the value, so a header sent with an empty value does not
        // pass for an absent one.
        QCOMPARE(sent.hasHeader("X-Acc-Locale"), !localeHeader.isEmpty());
        QCOMPARE(sent.header("X-Acc-Locale"), localeHeader);
        if (body)
            QCOMPARE(sent.body, QByteArray(R"({"name":"رز","qty":7.0,"ids":[1,2]})"));
        else
            QVERIFY(sent.body.isEmpty());
    }

    void fileImportSendsOneFilePart_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("recordedName");
        QTest::newRow("plain") << "items.xlsx" << QByteArray("items.xlsx");
        QTest::newRow("Arabic") << "مواد.xlsx" << QString("مواد.xlsx").toUtf8();
        // A bare quote would end the quoted file name in the part's header after `a`. The recorded
        // name has the quote back, so it was escaped on the wire and read again whole.
        QTest::newRow("quote escaped") << "a\"b.xlsx" << QByteArray("a\"b.xlsx");
        // A line break would end the header line in the middle of the name, so both characters are
        // dropped: x\r\ny.xlsx arrives as xy.xlsx.
        QTest::newRow("line breaks removed") << "x\r\ny.xlsx" << QByteArray("xy.xlsx");
    }
    void fileImportSendsOneFilePart()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, recordedName);

        // 300000 bytes that pass through all 256 values, since 7 and 256 share no factor: 0, 7, 14
        // and so on to 252, then 3. A conversion to text or a stop at a zero byte would change
        // them.
        QByteArray content;
        for (int i = 0; i < 300000; ++i)
            content += char(i * 7 % 256);
        // Looks like the line that separates two parts. The upload must still arrive as one part
        // with these bytes inside it.
        content += "\r\n--boundary-like\r\n";
        // The file is really created under the row's name, quote or line break included, so the
        // test needs a file system that permits such names.
        const QString filePath = m_dir.filePath(fileName);
        QFile file(filePath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();

        standin().scriptJson("POST", "/api/v1/accounting/items/import", {{"imported", 3}});
        AccApiClient &client = m_bench->client();
        signIn(client);
        client.setRequestLocale(QStringLiteral("ar"));
        const AccJsonObject result =
            accRunTask(client.postFileImport(filePath, QStringLiteral("/api/v1/accounting/items/import")));
        QCOMPARE(AccJson(result).dump(), std::string(R"({"imported":3})"));

        const AccRecordedRequest &sent = standin().last();
        QCOMPARE(sent.verb, QByteArray("POST"));
        QCOMPARE(sent.header("Authorization"), QByteArray("Bearer tok-123"));
        QCOMPARE(sent.header("Accept"), QByteArray("application/json"));
        // File imports leave the locale out although one was set just above, unlike the other
        // signed calls.
        QVERIFY(!sent.hasHeader("X-Acc-Locale"));
        // The boundary differs from request to request, so only the text before it is compared.
        QVERIFY(sent.header("Content-Type").startsWith("multipart/form-data; boundary="));
        QCOMPARE(sent.parts.size(), 1);
        QCOMPARE(sent.parts[0].name, QByteArray("file"));
        QCOMPARE(sent.parts[0].fileName, recordedName);
        QCOMPARE(sent.parts[0].contentType, QByteArray("application/octet-stream"));
        QCOMPARE(sent.parts[0].data, content);
    }

    void fileImportOfMissingFileSendsNothing()
    {
        AccApiClient &client = m_bench->client();
        // With a token saved, the missing file is the only thing left that can stop the import.
        signIn(client);
        try {
            accRunTask(client.postFileImport(m_dir.filePath(QStringLiteral("missing.xlsx")), kPath));
            QFAIL("no failure");
        } catch (const AccFileException &e) {
            // The failure has to name the file, so that the user can tell which one could not be
            // opened.
            QVERIFY(e.text().contains(QLatin1String("missing.xlsx")));
        }
        QCOMPARE(standin().count(), 0);
    }

    void queryReachesTheWireUnchanged()
    {
        // The address ends in a slash and the path below begins with one; the recorded target must
        // still start with a single slash. The bench from init() is replaced before a client is
        // taken from it.
        m_bench = std::make_unique<AccServiceBench>(AccServiceBenchOptions{.address = QStringLiteral("%1/")});
        AccApiClient &client = m_bench->client();
        AccQuery query;
        query.add("q", QStringLiteral("رز & لحم+1 = 100%")).add("page", 2).add("from", QStringLiteral("2025-03-01"));
        // A space becomes +, while the characters with a meaning of their own are escaped: & as
        // %26, + as %2B, = as %3D and % as %25. رز is D8 B1 D8 B2 in UTF-8. If a later layer
        // decoded %2B or %26 again, the service would read other values, so the recorded target is
        // compared byte for byte.
        const QByteArray target = "/api/v1/accounting/items"
                                  "?q=%D8%B1%D8%B2+%26+%D9%84%D8%AD%D9%85%2B1+%3D+100%25&page=2&from=2025-03-01";
        standin().scriptJson("GET", target, AccJson::object());
        accRunTask(client.get(QStringLiteral("/api/v1/accounting/items") + query.toString()));
        QCOMPARE(standin().last().target, target);
    }

    // ---- Reading answers ------------------------------------------------------------

    void answers_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType"); // empty: no Content-Type header
        QTest::addColumn<QByteArray>("body");
        // Selects the branch in answers(): a returned object, an AccApiException or an
        // AccFormatException. For "format" the expected text is left empty and not looked at.
        QTest::addColumn<QString>("outcome");  // "ok", "api" or "format"
        QTest::addColumn<QString>("expected"); // ok: the result as JSON; api: the message

        const QByteArray json = "application/json";
        const QByteArray html = "text/html; charset=UTF-8";
        const QString html502 = QStringLiteral("<!DOCTYPE html><html><body>Bad gateway</body></html>");

        // Even an empty answer yields an object, so callers need no special case for a body that
        // is missing.
        QTest::newRow("204 empty") << "delete" << 204 << QByteArray() << QByteArray() << "ok"
                                   << unexpected(204);
        QTest::newRow("object as it is, after white space")
            << "get" << 200 << json << QByteArray(" \r\n\t{\"b\":1,\"a\":7.0}") << "ok" << R"({"b":1,"a":7.0})";
        // Callers get an object in every case; an array is put under "data" to make one.
        QTest::newRow("array under data") << "get" << 200 << json << QByteArray("[1,{\"x\":null}]") << "ok"
                                          << R"({"data":[1,{"x":null}]})";
        // The status decides between success and failure, not the body. A 201 that cannot be
        // parsed is still a success, with a message in place of the data.
        QTest::newRow("broken JSON is a message") << "post" << 201 << json << QByteArray("{\"a\":") << "ok"
                                                  << unexpected(201);
        // The brackets match, so this is well-formed JSON; only the depth of 100000 is wrong. A
        // parser that recursed once per level could run out of stack, so it has to be given up
        // like broken JSON.
        QTest::newRow("absurd nesting is a message") << "get" << 200 << json << QByteArray(100000, '[') + QByteArray(100000, ']') << "ok"
                                                     << unexpected(200);
        // This page and the next are both HTML sent with 502. The one with a doctype gives the
        // protection text behind a "[502] " prefix, the bare one gives the service error without a
        // prefix.
        QTest::newRow("HTML 502 with marker") << "get" << 502 << html << html502.toUtf8() << "api"
                                              << "[502] " + kProtection;
        QTest::newRow("HTML 502 without marker")
            << "get" << 502 << html << QByteArray("<html><title>502 Bad Gateway</title></html>") << "api"
            << AccFailureWords::text(AccFailureWords::Word::serviceError, 502);
        // The bot check is recognised by its words, but the status is 200, so the text is returned
        // as a message and not thrown.
        QTest::newRow("HTML bot check 200 is a success") << "get" << 200 << html
                                                         << QByteArray("<p>Bot Verification</p>") << "ok"
                                                         << QString::fromStdString(AccJson{{"message", kProtection.toStdString()}}.dump());
        // A signed call refused 401 has ended its session: the program's own
        // text, whatever the answer says.
        QTest::newRow("401 not JSON") << "get" << 401 << QByteArray("text/plain") << QByteArray("no") << "api"
                                      << AccFailureWords::text(AccFailureWords::Word::sessionEnded);
        // The same answer as in the row above, but to a call that was not signed: there is no
        // session to end, so the plain refusal text is used.
        QTest::newRow("401 to the sign-in, not JSON")
            << "post unauthenticated" << 401 << QByteArray("text/plain") << QByteArray("no") << "api"
            << AccFailureWords::text(AccFailureWords::Word::refused, 401);
        QTest::newRow("404 not JSON") << "get" << 404 << QByteArray("text/plain") << QByteArray("Not Found") << "api"
                                      << AccFailureWords::text(AccFailureWords::Word::unexpectedAnswer, 404);
        // The first text of the first field wins, in the order of the document: qty is used
        // although b comes first in the alphabet. Reading the errors into a sorted map would
        // change the message.
        QTest::newRow("422 errors map") << "post" << 422 << json
                                        << QByteArray(R"({"errors":{"qty":["الكمية مطلوبة","x"],"b":["y"]}})")
                                        << "api" << QStringLiteral("الكمية مطلوبة");
        // A blank message does not count, so the errors are searched. The empty list a, the number
        // 5 and the object c are passed over, and e is taken although it is a plain text and not a
        // list.
        QTest::newRow("422 errors skip empty lists and numbers")
            << "post" << 422 << json << QByteArray(R"({"message":" ","errors":{"a":[],"b":5,"c":{"d":1},"e":"نص"}})")
            << "api" << QStringLiteral("نص");
        // The first element of a list is used even when it is a number: 12 is turned into text and
        // not skipped in favour of "x".
        QTest::newRow("422 errors, first element not text") << "post" << 422 << json
                                                            << QByteArray(R"({"errors":{"a":[12,"x"]}})") << "api"
                                                            << "12";
        QTest::newRow("blank message") << "get" << 400 << json << QByteArray(R"({"message":"   "})") << "api"
                                       << AccFailureWords::text(AccFailureWords::Word::error, 400);
        // Only a text counts as a message. The number 5 is treated like a blank one and gives the
        // general text with the status in it.
        QTest::newRow("message not text") << "get" << 400 << json << QByteArray(R"({"message":5})") << "api"
                                          << AccFailureWords::text(AccFailureWords::Word::error, 400);
        QTest::newRow("message trimmed") << "get" << 409 << json << QByteArray(R"({"message":"  مكرر \n"})") << "api"
                                         << QStringLiteral("مكرر");
        // 279 Arabic letters and one emoji make 280 characters but 281 UTF-16 units, since the
        // emoji takes two. The message must still be shown, so the limit counts characters;
        // QString::size() alone would give 281 and be one too many.
        const QString m280 = QString(279, QChar(0x0628)) + QStringLiteral("😀");
        QTest::newRow("280 characters shown") << "get" << 400 << json
                                              << QByteArray(AccJson{{"message", m280.toStdString()}}.dump().c_str())
                                              << "api" << m280;
        // One more letter makes 281 characters, and the whole message is replaced instead of being
        // cut.
        QTest::newRow("281 characters replaced")
            << "get" << 400 << json << QByteArray(AccJson{{"message", (m280 + "x").toStdString()}}.dump().c_str())
            << "api" << kInvalidText;
        // The tag is in capitals here, so markup has to be found whatever its case.
        QTest::newRow("markup in message replaced") << "get" << 400 << json
                                                    << QByteArray(R"({"message":"<HTML>oops"})") << "api"
                                                    << kInvalidText;
        // With the next row this marks the border: from status 500 on, a service's message gets
        // the status in brackets before it; at 499 it does not.
        QTest::newRow("499 without prefix") << "get" << 499 << json << QByteArray(R"({"message":"boom"})") << "api"
                                            << "boom";
        QTest::newRow("500 with prefix") << "get" << 500 << json << QByteArray(R"({"message":"boom"})") << "api"
                                         << "[500] boom";
        QTest::newRow("500 without message") << "get" << 503 << json << QByteArray(R"({"ok":false})") << "api"
                                             << AccFailureWords::text(AccFailureWords::Word::error, 503);

        // Shared by the charset rows. رز takes four bytes in UTF-8, so reading them in the wrong
        // charset shows at once.
        const QByteArray arabic = QStringLiteral(R"({"name":"رز"})").toUtf8();
        QTest::newRow("JSON without charset is UTF-8") << "get" << 200 << json << arabic << "ok" << R"({"name":"رز"})";
        // The charset may stand in quotes and go by an alias. The type text/plain does not matter
        // either: a body that parses as JSON is used as JSON.
        QTest::newRow("quoted UTF-8 alias") << "get" << 200 << QByteArray("text/plain; charset=\"csUTF8\"") << arabic
                                            << "ok" << R"({"name":"رز"})";
        // The byte E9 is é in Latin-1 but would be a broken sequence in UTF-8, so the row passes
        // only if the alias is recognised.
        QTest::newRow("Latin-1 named") << "get" << 200 << QByteArray("application/json;charset=ISO_8859-1:1987")
                                       << QByteArray("{\"name\":\"caf\xe9\"}") << "ok" << R"({"name":"café"})";
        // Without a Content-Type the UTF-8 bytes D8 B1 D8 B2 are read one by one as Latin-1 and
        // give the four characters Ø±Ø². Only a JSON type without a charset is read as UTF-8, as
        // the first charset row shows.
        QTest::newRow("no content type is Latin-1")
            << "get" << 200 << QByteArray() << arabic << "ok"
            << AccJson{{"name", QString::fromLatin1(QStringLiteral("رز").toUtf8()).toStdString()}}.dump().c_str();
        // A charset the client does not know is no failure: the byte E1 is read as Latin-1 and
        // becomes á, although windows-1256 has an Arabic letter there.
        QTest::newRow("unknown charset is Latin-1")
            << "get" << 200 << QByteArray("application/json; charset=windows-1256") << QByteArray("{\"n\":\"\xe1\"}")
            << "ok" << R"({"n":"á"})";
        QTest::newRow("ASCII alias") << "get" << 200 << QByteArray("application/json; charset=us") << QByteArray("{}")
                                     << "ok" << "{}";
        // ASCII ends at 7F. E9 has to raise a format failure and not turn quietly into a
        // replacement character.
        QTest::newRow("byte above ASCII") << "get" << 200 << QByteArray("application/json; charset=US-ASCII")
                                          << QByteArray("{\"n\":\"\xe9\"}") << "format" << QString();
        // C3 opens a two-byte sequence and must be followed by a byte from 80 to BF; 28 is an
        // opening parenthesis.
        QTest::newRow("invalid UTF-8") << "get" << 200 << json << QByteArray("{\"n\":\"\xc3\x28\"}") << "format"
                                       << QString();
        // C0 AF spells "/" in two bytes where one is enough, which UTF-8 forbids.
        QTest::newRow("overlong UTF-8") << "get" << 200 << json << QByteArray("{\"n\":\"\xc0\xaf\"}") << "format"
                                        << QString();
        // ED A0 80 would decode to U+D800, half of a surrogate pair and no character by itself.
        QTest::newRow("surrogate in UTF-8") << "get" << 200 << json << QByteArray("{\"n\":\"\xed\xa0\x80\"}")
                                            << "format" << QString();
        // JSON's own white space includes neither the mark EF BB BF nor the no-break space C2 A0,
        // so the client has to skip them before it parses.
        QTest::newRow("byte order mark and no-break space before JSON")
            << "get" << 200 << json << QByteArray("\xef\xbb\xbf\xc2\xa0\n{\"n\":\"رز\"}") << "ok" << R"({"n":"رز"})";
        QTest::newRow("Arabic text that is not JSON") << "get" << 200 << QByteArray("text/plain; charset=utf-8")
                                                      << QByteArray("\xc2\xa0تم") << "ok" << unexpected(200);
        // D8 opens a sequence that never ends. Decoding comes before the status is judged, so this
        // 500 ends as a format failure and not as a refusal.
        QTest::newRow("truncated UTF-8 in an error page") << "get" << 500 << QByteArray("text/html; charset=utf-8")
                                                          << QByteArray("<p>\xd8") << "format" << QString();
        // A type without a slash cannot be read, and that alone fails the call, although {} would
        // parse.
        QTest::newRow("content type unreadable") << "get" << 200 << QByteArray("json") << QByteArray("{}")
                                                 << "format" << QString();
    }
    void answers()
    {
        QFETCH(QString, call);
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QString, outcome);
        QFETCH(QString, expected);

        // Covers the calls used in these rows: both kinds of post start with "post", and what is
        // neither a post nor a delete is a GET. A row with put or patch would need a case here.
        const QByteArray verb = call == "delete" ? "DELETE" : call.startsWith("post") ? "POST" : "GET";
        standin().script(verb, kPath, status, body, contentType);
        AccApiClient &client = m_bench->client();
        signIn(client);
        // Sends a new request at every call, so each branch below runs it once.
        const auto run = [&] { return accRunTask(callNamed(call)(client, QString::fromLatin1(kPath))); };

        if (outcome == "ok") {
            // Both sides are parsed first, so spacing in the expected text makes no difference.
            QCOMPARE(AccJson(run()), parsed(expected.toUtf8()));
        } else if (outcome == "api") {
            qint64 raised = 0;
            QCOMPARE(messageOf(run, &raised), expected);
            QCOMPARE(raised, status);
        } else {
            QVERIFY_THROWS_EXCEPTION(AccFormatException, run());
        }
        // A refused request leaves the token in place.
        QCOMPARE(accRunTask(client.getToken()), std::optional<QString>(QStringLiteral("tok-123")));
    }

    void spreadsheetDownloads_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        // The status the exception carries, which is not always the one the service sent: a 200
        // with an unusable body is raised as 500.
        QTest::addColumn<qint64>("failure"); // 0: the bytes come back
        QTest::addColumn<QString>("message");

        // The explicit length keeps this at the four bytes that open a zip file, which an .xlsx
        // file is. The loop then adds every byte value, zero included, so a download treated as
        // text would come back changed.
        QByteArray zip("PK\x03\x04", 4);
        for (int i = 0; i < 256; ++i)
            zip += char(i);
        QTest::newRow("4 bytes") << 200 << kXlsx << QByteArray("PK\x03\x04", 4) << qint64(0) << QString();
        // There is no Content-Type here and the bytes are still accepted, so the opening bytes
        // decide and not the header.
        QTest::newRow("every byte value") << 200 << QByteArray() << zip << qint64(0) << QString();
        // One byte short of the opening. The text names the 200 the service sent, while the prefix
        // and the raised status say 500.
        QTest::newRow("3 bytes") << 200 << kXlsx << QByteArray("PK.") << qint64(500)
                                 << "[500] " + AccFailureWords::text(AccFailureWords::Word::unexpectedAnswer, 200);
        QTest::newRow("not a zip") << 200 << kXlsx << QByteArray("PX\x03\x04") << qint64(500)
                                   << "[500] " + AccFailureWords::text(AccFailureWords::Word::unexpectedAnswer, 200);
        QTest::newRow("JSON without message") << 200 << QByteArray("application/json") << QByteArray("{\"rows\":0}")
                                              << qint64(500) << "[500] " + kExportText;
        // A JSON answer in place of the file is still searched for a message, so the user gets the
        // service's reason and not the general export text.
        QTest::newRow("JSON with message") << 200 << QByteArray("application/json")
                                           << QByteArray("{\"message\":\"لا توجد بيانات\"}") << qint64(500)
                                           << QStringLiteral("[500] لا توجد بيانات");
        QTest::newRow("HTML page") << 200 << QByteArray("text/html") << QByteArray("<!doctype html><p>login</p>")
                                   << qint64(500) << "[500] " + kProtection;
        // A real refusal keeps its own status and, being below 500, has no prefix.
        QTest::newRow("refused") << 403 << QByteArray("application/json") << QByteArray("{\"message\":\"ممنوع\"}")
                                 << qint64(403) << QStringLiteral("ممنوع");
    }
    void spreadsheetDownloads()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(qint64, failure);
        QFETCH(QString, message);

        standin().script("GET", kPath, status, body, contentType);
        AccApiClient &client = m_bench->client();
        signIn(client);
        if (failure == 0) {
            QCOMPARE(accRunTask(client.getBytes(QString::fromLatin1(kPath))), body);
        } else {
            qint64 raised = 0;
            QCOMPARE(messageOf([&] { accRunTask(client.getBytes(QString::fromLatin1(kPath))); }, &raised), message);
            QCOMPARE(raised, failure);
        }
    }

    void redirectsStayWithinTheOrigin_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("followed");
        QTest::newRow("get, same origin followed") << "get" << 302 << "127.0.0.1" << true;
        QTest::newRow("get, other origin refused") << "get" << 302 << "localhost" << false;
        // A 307 asks for the same verb and body again, so following it would hand the sign-in's
        // body to the other host.
        QTest::newRow("sign-in, other origin refused") << "post unauthenticated" << 307 << "localhost" << false;
        QTest::newRow("update check, other origin refused") << "getPublic" << 302 << "localhost" << false;
    }
    // Neither the token nor the sign-in's password ever goes to another origin.
    void redirectsStayWithinTheOrigin()
    {
        QFETCH(QString, call);
        QFETCH(int, status);
        QFETCH(QString, host);
        QFETCH(bool, followed);
        const QByteArray verb = call == "get" || call == "getPublic" ? "GET" : "POST";
        AccStandinReply moved;
        moved.status = status;
        moved.contentType.clear();
        moved.extraHeaders = {{"Location", QStringLiteral("http://%1:%2/moved").arg(host).arg(standin().port()).toLatin1()}};
        standin().script(verb, kPath, moved);
        // Scripted in the refused rows too, so the target is there to be reached and its absence
        // from the requests means something.
        standin().scriptJson(verb, "/moved", {{"here", true}});
        AccApiClient &client = m_bench->client();
        signIn(client);
        // The network layer may resend a request on a fresh connection, so
        // look at which targets were reached rather than at the count.
        const auto reachedMoved = [&] {
            for (const auto &r : standin().requests()) {
                if (r.path == "/moved")
                    return true;
            }
            return false;
        };
        if (followed) {
            QCOMPARE(AccJson(accRunTask(callNamed(call)(client, QString::fromLatin1(kPath)))), AccJson({{"here", true}}));
            QVERIFY(reachedMoved());
            // The redirected request is signed again, as it stays with the service the token
            // belongs to.
            QVERIFY(standin().last().header("Authorization").startsWith("Bearer "));
        } else {
            // A refused redirect ends as a network failure and not as an AccApiException with
            // status 302, so callers handle it like a connection that failed.
            QVERIFY_THROWS_EXCEPTION(AccNetworkException, accRunTask(callNamed(call)(client, QString::fromLatin1(kPath))));
            QVERIFY(!reachedMoved());
        }
    }

    // ---- Connections, time-out, abort ---------------------------------------------------

    void eachCallHasAConnectionOfItsOwn()
    {
        standin().scriptJson("GET", kPath, AccJson::object());
        standin().scriptJson("POST", kPath, AccJson::object());
        AccApiClient &client = m_bench->client();
        signIn(client);
        accRunTask(client.get(QString::fromLatin1(kPath)));
        accRunTask(client.post(QString::fromLatin1(kPath), sampleBody(), false));
        accRunTask(client.getPublic(QString::fromLatin1(kPath)));
        const QList<quint16> ports = standin().peerPorts();
        QCOMPARE(ports.size(), 3);
        // A connection that was used again would show the same client port twice, and the set
        // would be smaller than the list.
        QCOMPARE(QSet<quint16>(ports.cbegin(), ports.cend()).size(), 3);
        for (const AccRecordedRequest &sent : standin().requests())
            QCOMPARE(sent.header("Connection").toLower(), QByteArray("close"));
    }

    void silentServiceFailsAfterTheTimeOut_data()
    {
        QTest::addColumn<QString>("call");
        for (const char *call : {"get", "post unauthenticated", "getBytes"})
            QTest::newRow(call) << QString::fromLatin1(call);
    }
    // A service that takes the request and never answers.
    void silentServiceFailsAfterTheTimeOut()
    {
        QFETCH(QString, call);
        const QByteArray verb = call == "post unauthenticated" ? "POST" : "GET";
        // Held back means that the request is taken and recorded while the answer waits, so only
        // the client's time-out can end the call.
        standin().script(verb, kPath, AccStandinReply::json(200, AccJson::object()).heldBack());
        AccApiClient &client = m_bench->client();
        // Fixes the default of one minute before the test shortens it to keep the run quick.
        QCOMPARE(client.transferTimeout(), std::chrono::milliseconds(60000));
        client.setTransferTimeout(std::chrono::milliseconds(300));
        signIn(client);
        QElapsedTimer clock;
        clock.start();
        try {
            accRunTask(callNamed(call)(client, QString::fromLatin1(kPath)), 20000);
            QFAIL("no failure");
        } catch (const AccNetworkException &e) {
            // A time-out has a code of its own. Reads aborted because their owner was closed
            // report OperationCanceledError instead, as the owner tests below expect.
            QCOMPARE(e.code(), QNetworkReply::TimeoutError);
            QCOMPARE(AccNetworkErrors::friendlyMessage(e), AccFailureWords::text(AccFailureWords::Word::timeout));
        }
        // Leaves 50 ms below the set 300, since timers may fire a little early. The check shows
        // that the call did wait and did not fail at once for another reason.
        QVERIFY2(clock.elapsed() >= 250, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(standin().heldCount(), 1);
        // The failed call must not stay in the count of running requests.
        QCOMPARE(client.requestsInFlight(), 0);
    }

    void answerThatKeepsMovingOutlastsTheTimeOut()
    {
        // Each chunk comes well within the time-out; the whole takes longer.
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QTimer chunks;
        connect(&server, &QTcpServer::newConnection, &server, [&] {
            QTcpSocket *socket = server.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [socket, &chunks] {
                socket->readAll();
                // The promised length of 9 is this brace, seven spaces and a closing brace. The
                // rest comes in eight ticks of 200 ms, about 1600 ms in all, against a time-out of
                // 1000 ms that no single gap comes near.
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 9\r\n\r\n{");
                socket->flush();
                int *sent = new int(0);
                connect(&chunks, &QTimer::timeout, socket, [socket, sent] {
                    socket->write(++*sent < 8 ? " " : "}");
                    socket->flush();
                    if (*sent == 8) {
                        delete sent;
                        socket->disconnectFromHost();
                    }
                });
                chunks.start(200);
            });
        });
        AccApiClient client(QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()));
        client.setTransferTimeout(std::chrono::milliseconds(1000));
        signIn(client);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(AccJson(accRunTask(client.get(QString::fromLatin1(kPath)))), AccJson::object());
        // Without this the test could pass on an answer that arrived before the time-out mattered.
        QVERIFY(clock.elapsed() > 1000);
    }

    // A large answer is read on a worker thread while the event loop goes on,
    // and ends as the same answer read at once would: the same object, the
    // same refusal, the same failure.
    void largeAnswersEndAsSmallOnes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("elsewhere"); // read on a worker thread

        const QByteArray json = "application/json";
        const QByteArray list = largeList(2 * 1024 * 1024);
        QByteArray badByte = list;
        // FF occurs nowhere in valid UTF-8, so it breaks the text whatever byte it replaces. Near
        // the end, nearly the whole body has been decoded before the failure appears.
        badByte[badByte.size() - 40] = '\xff';
        const QByteArray html = "<!DOCTYPE html><html><body>" + QByteArray(1024 * 1024, 'x') + "</body></html>";
        QTest::newRow("list") << 200 << json << list << true;
        // Cuts the eight characters {"data": from the front and the last brace from the end, which
        // leaves the bare array.
        QTest::newRow("list as an array") << 200 << json << list.sliced(8).chopped(1) << true;
        // Without its last five characters, .5}]}, the list is broken JSON under status 200, so
        // the expected outcome is a message and not a failure.
        QTest::newRow("list cut short") << 200 << json << list.chopped(5) << true;
        QTest::newRow("invalid UTF-8 near the end") << 200 << json << badByte << true;
        QTest::newRow("HTML error page") << 502 << QByteArray("text/html; charset=utf-8") << html << true;
        // The spaces only make the body large. The é shows that the charset of the header reaches
        // the worker thread as well.
        QTest::newRow("refusal in Latin-1") << 422 << QByteArray("application/json; charset=latin1")
                                            << "{\"message\":\"caf\xe9\",\"pad\":\"" + QByteArray(300000, ' ') + "\"}"
                                            << true;
        QTest::newRow("small list at once") << 200 << json << largeList(1000) << false;
    }
    void largeAnswersEndAsSmallOnes()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(bool, elsewhere);
        // Guards the rows against a change of the threshold: a body meant to be large has to reach
        // largeBodySize, and the small one has to stay under it.
        QCOMPARE(body.size() >= AccApiClient::largeBodySize, elsewhere);

        standin().script("GET", kPath, status, body, contentType);
        AccApiClient &client = m_bench->client();
        signIn(client);
        // The event loop turns while the worker reads.
        int seenReading = 0;
        QTimer watch;
        // A timer of 0 fires on every turn of the event loop. If the answer were read on this
        // thread, the loop would stand still and the count of 1 would never be seen.
        connect(&watch, &QTimer::timeout, this, [&] { seenReading = std::max(seenReading, client.answersBeingRead()); });
        watch.start(0);
        const QString read = outcomeOf([&] { return accRunTask(client.get(QString::fromLatin1(kPath))); });
        watch.stop();
        QCOMPARE(seenReading, elsewhere ? 1 : 0);
        QCOMPARE(client.requestsInFlight(), 0);

        const AccHttpAnswer answer{status, contentType, body};
        // handleResponse() reads the same status, type and bytes at once, without a network.
        // Comparing the two outcomes means that no expected text has to be written for these rows.
        QCOMPARE(read, outcomeOf([&] { return AccApiClient::handleResponse(answer); }));
        QVERIFY(!read.contains(QStringLiteral("<no failure>")));
    }

    // A page closed while its answer is read gets nothing more, and its next
    // request is never sent.
    void ownerClosedWhileTheAnswerIsRead()
    {
        const QByteArray second = "/api/v1/accounting/second";
        // 4 MiB keep the worker busy long enough for the wait below to catch the answer while it
        // is being read.
        standin().script("GET", kPath, 200, largeList(4 * 1024 * 1024), "application/json");
        standin().scriptJson("GET", second, AccJson::object());
        AccApiClient &client = m_bench->client();
        signIn(client);

        auto *owner = new QObject;
        PageRun read;
        {
            // Requests started while this object lives belong to the owner. The braces end it
            // before the test waits, so requests made later by the test itself are not counted as
            // the page's.
            const AccRequestScope::Use use(AccRequestScope::of(owner));
            readTwice(owner, client, QString::fromLatin1(second), &read);
        }
        // From here the network part is over and only the reading goes on, so aborting the reply
        // would no longer be enough to stop the page.
        QVERIFY(accWaitUntil([&] { return client.answersBeingRead() == 1; }));
        delete owner;
        QVERIFY(accWaitUntil([&] { return read.ended == 1; }));
        // The page's task gets the same code as for an aborted request, so it need not know how
        // far its answer had come.
        QCOMPARE(read.error, QNetworkReply::OperationCanceledError);
        QCOMPARE(read.withOwner, 0);
        QCOMPARE(client.requestsInFlight(), 0);
        // Only the first GET arrived: the failure at the first co_await took readTwice() past the
        // second.
        QCOMPARE(standin().requests().size(), 1);
    }

    // A page's GETs end with the page; its writes run to their end; nothing
    // of the page runs again once it is gone.
    void destroyedOwnerAbortsItsReadsOnly()
    {
        const QByteArray second = "/api/v1/accounting/second";
        // Answered at once so that the page moves on to its second GET, which is held back and is
        // the one to be aborted.
        standin().scriptJson("GET", kPath, {{"first", true}});
        standin().script("GET", second, AccStandinReply::json(200, AccJson::object()).heldBack());
        standin().script("POST", kPath, AccStandinReply::json(201, {{"saved", true}}).heldBack());
        standin().script("GET", "/api/v1/accounting/other", AccStandinReply::json(200, AccJson::object()).heldBack());
        AccApiClient &client = m_bench->client();
        signIn(client);

        auto *owner = new QObject;
        PageRun read;
        PageRun write;
        PageRun elsewhere; // a GET of nobody's scope
        {
            const AccRequestScope::Use use(AccRequestScope::of(owner));
            readTwice(owner, client, QString::fromLatin1(second), &read);
            save(owner, client, &write);
        }
        // Started outside the braces and with no owner, so destroying the page must not touch it.
        readTwice(nullptr, client, QStringLiteral("/api/v1/accounting/other"), &elsewhere);
        // The second GET of the page was started after the first answer
        // arrived: it belongs to the page too.
        QVERIFY(accWaitUntil([&] { return standin().heldCount() == 3; }));
        // Only the page's GET is counted. The POST was started in the same braces, but writes do
        // not belong to the scope.
        QCOMPARE(AccRequestScope::of(owner)->running(), 1);
        QCOMPARE(client.requestsInFlight(), 3);

        delete owner;
        // The abort has to reach the task through the event loop. Resumed within the delete, the
        // page's code would run while its object is being taken apart.
        QCOMPARE(read.ended, 0); // never resumed inside the owner's destruction
        QVERIFY(accWaitUntil([&] { return read.ended == 1; }));
        QCOMPARE(read.error, QNetworkReply::OperationCanceledError);
        QCOMPARE(read.withOwner, 0);
        // Of the three requests the second GET is gone; the POST and the unowned GET go on.
        QCOMPARE(client.requestsInFlight(), 2);

        // The write and the other GET still get their answers.
        QVERIFY(accWaitUntil([&] { return standin().heldOpen() == 2; }));
        QCOMPARE(standin().releaseHeld(), 2);
        QVERIFY(accWaitUntil([&] { return client.requestsInFlight() == 0; }));
        QCOMPARE(write.ended, 1);
        QCOMPARE(write.error, QNetworkReply::NoError);
        QCOMPARE(write.answer, AccJson({{"saved", true}}));
        // The write's task ran to its end, but its QPointer was null by then.
        QCOMPARE(write.withOwner, 0);
        QCOMPARE(elsewhere.ended, 1);
        QCOMPARE(elsewhere.error, QNetworkReply::NoError);
    }

    // ---- Writes go out once ------------------------------------------------------------

    void lostAnswerIsNeverSentAgain_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QByteArray>("verb");
        // True for the calls that may have changed data at the service. For the others, trying
        // again does no harm, so the plain network failure is enough.
        QTest::addColumn<bool>("outcomeUnknown"); // else the failure of a closed connection
        QTest::newRow("post") << "post" << QByteArray("POST") << true;
        QTest::newRow("put") << "put" << QByteArray("PUT") << true;
        QTest::newRow("patch") << "patch" << QByteArray("PATCH") << true;
        QTest::newRow("delete") << "delete" << QByteArray("DELETE") << true;
        QTest::newRow("file import") << "import" << QByteArray("POST") << true;
        // The sign-in changes no business data: a closed connection as such.
        QTest::newRow("sign-in") << "post unauthenticated" << QByteArray("POST") << false;
        QTest::newRow("get") << "get" << QByteArray("GET") << false;
    }
    // A service (or a proxy before it) that takes the whole request and
    // closes the connection without a word. The network stack sends a request
    // again once on a fresh connection then; never a write.
    void lostAnswerIsNeverSentAgain()
    {
        QFETCH(QString, call);
        QFETCH(QByteArray, verb);
        QFETCH(bool, outcomeUnknown);

        int open = 0; // connections taken and not yet closed (outlives the server's sockets)
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QList<QByteArray> received; // request lines
        connect(&server, &QTcpServer::newConnection, &server, [&] {
            // One signal can stand for several waiting connections, so all of them are taken.
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                ++open;
                connect(socket, &QTcpSocket::disconnected, socket, [&open] { --open; });
                // One buffer for each connection, as a request may arrive in several pieces. It is
                // freed with the socket, which removes itself once disconnected.
                auto *buffer = new QByteArray;
                connect(socket, &QObject::destroyed, socket, [buffer] { delete buffer; });
                connect(socket, &QTcpSocket::readyRead, socket, [socket, buffer, &received] {
                    *buffer += socket->readAll();
                    // The headers end at the first blank line; until it has arrived there is
                    // nothing to measure.
                    const qsizetype headerEnd = buffer->indexOf("\r\n\r\n");
                    if (headerEnd < 0)
                        return;
                    qsizetype length = 0;
                    for (const QByteArray &line : buffer->left(headerEnd).split('\n')) {
                        // "content-length:" has 15 characters, so mid(15) is the number, and
                        // trimmed() takes off the \r that splitting at \n leaves. A GET without
                        // this header keeps a length of 0.
                        if (line.toLower().startsWith("content-length:"))
                            length = line.mid(15).trimmed().toLongLong();
                    }
                    // The 4 is the blank line \r\n\r\n. Closing before the body is in would test a
                    // request cut short and not an answer lost.
                    if (buffer->size() < headerEnd + 4 + length)
                        return;
                    received << buffer->left(buffer->indexOf("\r\n"));
                    buffer->clear();
                    socket->disconnectFromHost();
                });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        AccApiClient client(QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()));
        signIn(client);
        const QString file = m_dir.filePath(QStringLiteral("rows.xlsx"));
        {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write("PK\x03\x04 rows");
        }
        // Created before the call, since a spy records only what is emitted after it exists.
        QSignalSpy lost(AccLostAnswers::instance(), &AccLostAnswers::writeLost);

        // The failure is kept and examined later, because the requests have to be counted first
        // and the wait for that cannot run inside the handler's order of checks.
        std::exception_ptr failure;
        try {
            if (call == "import")
                accRunTask(client.postFileImport(file, QString::fromLatin1(kPath)));
            else
                accRunTask(callNamed(call)(client, QString::fromLatin1(kPath)));
        } catch (...) {
            failure = std::current_exception();
        }
        QVERIFY(failure);
        // A request sent again goes out before the failure is reported: once
        // every connection the server took is read and closed and a turn of
        // the event loop brings no new one, all that was sent is in.
        QVERIFY(accWaitUntil([&] { return open == 0; }));
        QVERIFY(accDrainEvents());
        QCOMPARE(open, 0);
        QVERIFY(!server.hasPendingConnections());
        // The whole request line is compared, so a retry under another verb or path would also be
        // noticed.
        const QByteArray line = verb + ' ' + kPath + " HTTP/1.1";
        if (verb == "GET") {
            // The network stack may repeat a GET once by itself, so one or two requests are both
            // right. For a write the list must hold exactly one line.
            QVERIFY2(!received.isEmpty() && received.size() <= 2, qPrintable(QString::number(received.size())));
            QCOMPARE(received.first(), line);
        } else {
            QCOMPARE(received, QList<QByteArray>{line});
        }
        try {
            std::rethrow_exception(failure);
        } catch (const AccOutcomeUnknownException &e) {
            QVERIFY(outcomeUnknown);
            // The cause stays readable in the code; what changes for a write is the type of the
            // exception and the text shown to the user.
            QCOMPARE(e.code(), QNetworkReply::RemoteHostClosedError);
            QCOMPARE(AccNetworkErrors::friendlyMessage(e), AccFailureWords::text(AccFailureWords::Word::outcomeUnknown));
        } catch (const AccNetworkException &e) {
            QVERIFY(!outcomeUnknown);
            QCOMPARE(e.code(), QNetworkReply::RemoteHostClosedError);
            QCOMPARE(AccNetworkErrors::friendlyMessage(e),
                     AccFailureWords::text(AccFailureWords::Word::unreachable));
        }
        // The signal is emitted once for a write whose outcome is unknown, and not at all for the
        // sign-in or a GET.
        QCOMPARE(lost.size(), outcomeUnknown ? 1 : 0);
        QCOMPARE(client.requestsInFlight(), 0);
    }

    // A signed write that times out may have been done all the same.
    void silentServiceLeavesAWritesOutcomeUnknown()
    {
        standin().script("PATCH", kPath, AccStandinReply::json(200, AccJson::object()).heldBack());
        AccApiClient &client = m_bench->client();
        client.setTransferTimeout(std::chrono::milliseconds(300));
        signIn(client);
        // The same silence gives the unauthenticated post and the GETs above a plain TimeoutError.
        // Here the request was signed and may have changed data, so the type differs.
        QVERIFY_THROWS_EXCEPTION(AccOutcomeUnknownException,
                                 accRunTask(client.patch(QString::fromLatin1(kPath), sampleBody()), 20000));
        // The time-out did not lead to a second attempt.
        QCOMPARE(standin().count(), 1);
    }

    // A write the service could not be reached for was never sent: its own failure.
    void unreachableWriteIsNotUnknown()
    {
        // This bench has no service to connect to. signedIn keeps its default here, and the
        // expected connection failure shows that the call gets past the token check.
        AccServiceBench unreachable({.reachable = false});
        try {
            accRunTask(unreachable.client().post(QString::fromLatin1(kPath), sampleBody()));
            QFAIL("no failure");
        } catch (const AccOutcomeUnknownException &) {
            QFAIL("never sent, so not unknown");
        } catch (const AccNetworkException &e) {
            QCOMPARE(e.code(), QNetworkReply::ConnectionRefusedError);
        }
    }

    // ---- The session ----------------------------------------------------------------------

    void refusedSession_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("ended");
        QTest::newRow("get 401") << "get" << 401 << true;
        QTest::newRow("post 401") << "post" << 401 << true;
        QTest::newRow("spreadsheet 401") << "getBytes" << 401 << true;
        // A 403 refuses one action and leaves the session alone, so the service's own message is
        // kept.
        QTest::newRow("get 403") << "get" << 403 << false;
        // The sign-in's refusal is the service's own word on the password.
        QTest::newRow("sign-in 401") << "post unauthenticated" << 401 << false;
    }
    // A signed call answered 401: the session has ended, and the watch says so
    // until a call is answered otherwise or a new token comes.
    void refusedSession()
    {
        QFETCH(QString, call);
        QFETCH(int, status);
        QFETCH(bool, ended);
        const QByteArray verb = call == "get" || call == "getBytes" ? "GET" : "POST";
        standin().script(verb, kPath, AccStandinReply::message(status, QStringLiteral("Unauthenticated.")));
        AccApiClient &client = m_bench->client();
        signIn(client);
        // The watch is shared by the whole process. Saving the token has cleared what an earlier
        // row may have left in it.
        QVERIFY(!AccSessionWatch::refused());
        try {
            accRunTask(callNamed(call)(client, QString::fromLatin1(kPath)));
            QFAIL("no failure");
        } catch (const AccApiException &e) {
            QCOMPARE(e.statusCode(), status);
            QCOMPARE(e.sessionEnded(), ended);
            // For an ended session the program's own text replaces "Unauthenticated."; otherwise
            // the service's words reach the caller unchanged.
            QCOMPARE(e.message(), ended ? AccFailureWords::text(AccFailureWords::Word::sessionEnded)
                                        : QStringLiteral("Unauthenticated."));
        }
        QCOMPARE(AccSessionWatch::refused(), ended);
        signIn(client, QStringLiteral("tok-2"));
        QVERIFY(!AccSessionWatch::refused());
    }

    // The refusal of a call signed with a token that has since been replaced
    // says nothing of the session now.
    void refusalOfAnOldTokenLeavesTheWatch()
    {
        standin().script("GET", kPath, AccStandinReply::message(401, QStringLiteral("Unauthenticated.")).heldBack());
        AccApiClient &client = m_bench->client();
        signIn(client);
        std::optional<AccApiException> refusal;
        int ended = 0;
        readRefused(client, &refusal, &ended);
        // The request has to be at the service, signed with the first token, before the token is
        // replaced; otherwise it might go out with the new one.
        QVERIFY(accWaitUntil([&] { return standin().heldCount() == 1; }));
        signIn(client, QStringLiteral("tok-2"));
        QCOMPARE(standin().releaseHeld(), 1);
        QVERIFY(accWaitUntil([&] { return ended == 1; }));
        // The caller still learns that its own call failed for an ended session. Only the shared
        // watch stays as it is, because the token saved by now is another one.
        QVERIFY(refusal && refusal->sessionEnded());
        QVERIFY(!AccSessionWatch::refused());
    }

    // ---- Transport failures -------------------------------------------------------------

    void refusedConnectionIsUnreachable()
    {
        AccServiceBench unreachable({.reachable = false});
        AccApiClient &client = unreachable.client();
        try {
            accRunTask(client.get(QString::fromLatin1(kPath)));
            QFAIL("no failure");
        } catch (const AccNetworkException &e) {
            // The same code as for the write above: a refused connection means that nothing was
            // sent, so reads and writes fail alike.
            QCOMPARE(e.code(), QNetworkReply::ConnectionRefusedError);
            QCOMPARE(AccNetworkErrors::friendlyMessage(e),
                     AccFailureWords::text(AccFailureWords::Word::unreachable));
        }
    }

    void answerCutShortIsATransportFailure()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        connect(&server, &QTcpServer::newConnection, &server, [&] {
            QTcpSocket *socket = server.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                socket->readAll();
                // Promises 500 bytes and sends the five of {"a": before it closes.
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 500\r\n\r\n{\"a\":");
                socket->flush();
                socket->disconnectFromHost();
            });
        });
        AccApiClient client(QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()));
        signIn(client);
        // The status 200 has already arrived. Were the short body handed on, it would count as
        // broken JSON and come back as a success with a message, so the missing bytes have to be
        // noticed before the body is read.
        QVERIFY_THROWS_EXCEPTION(AccNetworkException, accRunTask(client.get(QString::fromLatin1(kPath))));
    }
};

QTEST_GUILESS_MAIN(TstAccApiClient)
#include "tst_acc_api_client.moc"
