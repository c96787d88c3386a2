#include "services/acc_api.h"
#include "services/acc_app_update_check.h"
#include "support/acc_service_bench.h"

#include <QtTest>

#include <memory>

namespace {

const QByteArray kUpdatePath = "/api/v1/app-updates/check";

// Turns a status into one line, so that a single QCOMPARE covers all its fields and a failure
// prints them side by side. Booleans come out as 1 or 0.
QString describe(const AccAppUpdateStatus &status)
{
    // An absent value gives a bare none while text is quoted, so a missing message and a message
    // reading "none" stay different.
    const auto text = [](const auto &value) {
        if (!value)
            return QStringLiteral("none");
        // The choice has to be made at compile time: QString::number() does not accept a QString,
        // so a plain if would not build for the text fields.
        if constexpr (std::is_same_v<std::decay_t<decltype(*value)>, QString>)
            return QStringLiteral("\"%1\"").arg(*value);
        else
            return QString::number(*value);
    };
    // The phase and the four optional fields go into one arg() call, which fills %2 to %6 in a
    // single pass; chained calls would let a "%3" inside one value be taken for a marker.
    return QStringLiteral("available=%1 phase=\"%2\" latest=%3 url=%4 message=%5 seconds=%6 grace=%7 forced=%8")
        .arg(status.updateAvailable())
        .arg(status.phase(), text(status.latestVersion()), text(status.downloadUrl()), text(status.message()),
             text(status.secondsRemaining()))
        .arg(status.isGrace())
        .arg(status.isForced());
}

} // namespace

// Lets the "url" column of opensOnlyWebAddresses_data() carry an optional through the
// QVariant-based test table. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(std::optional<QString>)

class TstAccAppUpdateCheck : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void requestIsPublicAndCarriesTheVersion()
    {
        // Default options here, where the other service tests pass signedIn = false.
        AccServiceBench bench;
        AccStandin &standin = bench.standin();
        standin.scriptJson("GET", kUpdatePath, {{"update_available", false}});

        accRunTask(bench.api().checkAppUpdate());

        QCOMPARE(AccAppUpdateCheck::installedVersion(), QStringLiteral(ACC_APP_VERSION).trimmed());
        // Exactly one request, so last() below is the update check itself.
        QCOMPARE(standin.count(), 1);
        const AccRecordedRequest &sent = standin.last();
        QCOMPARE(sent.verb, QByteArray("GET"));
        // The whole target is compared, so the order of the parameters counts. The version must be
        // percent-encoded: a "+" in it would have to arrive as %2B.
        QCOMPARE(sent.target, kUpdatePath + "?product=accounting&platform=windows&current_version="
                     + QUrl::toPercentEncoding(AccAppUpdateCheck::installedVersion()));
        QVERIFY(!sent.hasHeader("Authorization"));
        QCOMPARE(sent.header("Accept"), QByteArray("application/json"));
    }

    // Each row pairs a raw JSON body with the description of the status it must give. Qt Test
    // fills this table first, then runs readsEveryAnswerForm() once per row.
    void readsEveryAnswerForm_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("expected"); // describe() of the expected status
        const auto status = [](bool available, const QString &phase, std::optional<QString> latest,
                               std::optional<QString> url, std::optional<QString> message,
                               std::optional<qint64> seconds) {
            return describe(AccAppUpdateStatus(available, phase, latest, url, message, seconds));
        };
        const QString ok = describe(AccAppUpdateStatus::ok());
        QTest::newRow("grace, every field")
            << QByteArray("{\"update_available\":true,\"phase\":\"grace\",\"latest_version\":\"2.1.0\","
                          "\"download_url\":\"https://dl.example.com/s.exe?a=1&b=2\",\"message\":\"حدّث الآن\",\"seconds_remaining\":600}")
            << status(true, "grace", "2.1.0", "https://dl.example.com/s.exe?a=1&b=2", "حدّث الآن", 600);
        // Zero seconds is a value in its own right: it must read seconds=0, not none.
        QTest::newRow("forced") << QByteArray("{\"update_available\":true,\"phase\":\"forced\",\"seconds_remaining\":0}")
                                << status(true, "forced", {}, {}, {}, 0);
        QTest::newRow("seconds as text") << QByteArray("{\"update_available\":true,\"phase\":\"grace\",\"seconds_remaining\":\"600\"}")
                                         << status(true, "grace", {}, {}, {}, 600);
        // Digits in quotes are read as a number in the row above, but a number written with a
        // fraction part counts as absent, even when it is whole.
        QTest::newRow("seconds as a real") << QByteArray("{\"seconds_remaining\":600.0}")
                                           << status(false, "ok", {}, {}, {}, {});
        QTest::newRow("seconds unreadable") << QByteArray("{\"seconds_remaining\":\"soon\"}")
                                            << status(false, "ok", {}, {}, {}, {});
        QTest::newRow("seconds null") << QByteArray("{\"seconds_remaining\":null}")
                                      << status(false, "ok", {}, {}, {}, {});
        // Only a JSON true sets the flag; "true" and 1 leave it off, while the phase beside it is
        // still kept.
        QTest::newRow("flag as text") << QByteArray("{\"update_available\":\"true\",\"phase\":\"forced\"}")
                                      << status(false, "forced", {}, {}, {}, {});
        QTest::newRow("flag as number") << QByteArray("{\"update_available\":1,\"phase\":\"grace\"}")
                                        << status(false, "grace", {}, {}, {}, {});
        // The phase falls back to "ok" without touching the flag, so "ok" can go together with an
        // available update.
        QTest::newRow("phase absent") << QByteArray("{\"update_available\":true}")
                                      << status(true, "ok", {}, {}, {}, {});
        QTest::newRow("phase null") << QByteArray("{\"update_available\":true,\"phase\":null}")
                                    << status(true, "ok", {}, {}, {}, {});
        QTest::newRow("other phase kept") << QByteArray("{\"update_available\":true,\"phase\":\"beta\"}")
                                          << status(true, "beta", {}, {}, {}, {});
        // Text fields accept a number, unlike the flag: 2.5 becomes "2.5".
        QTest::newRow("numbers as text") << QByteArray("{\"update_available\":true,\"phase\":\"grace\",\"latest_version\":2.5}")
                                         << status(true, "grace", "2.5", {}, {}, {});
        QTest::newRow("empty object") << QByteArray("{}") << ok;
        // The object inside the list is not looked into; the result is the same as for an empty
        // object.
        QTest::newRow("a list") << QByteArray("[{\"update_available\":true,\"phase\":\"forced\"}]") << ok;
    }
    void readsEveryAnswerForm()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, expected);
        AccServiceBench bench({.signedIn = false});
        bench.standin().script("GET", kUpdatePath, 200, answer);

        QCOMPARE(describe(accRunTask(bench.api().checkAppUpdate())), expected);
    }

    void failuresMeanNoUpdate_data()
    {
        QTest::addColumn<int>("status"); // 0: the service cannot be reached
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        // A body that would force an update if it were read, so the error rows prove that the HTTP
        // status decides first.
        const QByteArray forced = "{\"update_available\":true,\"phase\":\"forced\"}";
        QTest::newRow("server error") << 500 << QByteArray("application/json") << forced;
        QTest::newRow("not found") << 404 << QByteArray("application/json") << forced;
        QTest::newRow("html page") << 200 << QByteArray("text/html") << QByteArray("<!doctype html><p>forced</p>");
        // The byte 0xff never occurs in UTF-8. One such byte in the message discards the whole
        // answer, including the flag and phase that could be read on their own.
        QTest::newRow("not valid UTF-8") << 200 << QByteArray("application/json")
                                         << QByteArray("{\"update_available\":true,\"phase\":\"forced\",\"message\":\"" "\xff" "\"}");
        QTest::newRow("unreachable") << 0 << QByteArray() << QByteArray();
    }
    void failuresMeanNoUpdate()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        AccServiceBench bench({.signedIn = false, .reachable = status != 0});
        bench.standin().script("GET", kUpdatePath, status, body, contentType);

        // A failure has to arrive as an ordinary status, not as an exception, and must neither
        // announce nor force an update.
        const AccAppUpdateStatus result = accRunTask(bench.api().checkAppUpdate());

        QVERIFY(!result.updateAvailable());
        QCOMPARE(result.phase(), QStringLiteral("ok"));
        QVERIFY(!result.isForced());
        QVERIFY(!result.isGrace());
    }

    // Addresses are opened only with an http or https scheme and a host; the other rows expect an
    // empty string, meaning that the opener is not called.
    void opensOnlyWebAddresses_data()
    {
        QTest::addColumn<std::optional<QString>>("url");
        QTest::addColumn<QString>("opened"); // empty: nothing opened
        QTest::newRow("none") << std::optional<QString>() << QString();
        QTest::newRow("blanks") << std::optional<QString>(QStringLiteral("  \t ")) << QString();
        QTest::newRow("ftp") << std::optional<QString>(QStringLiteral("ftp://dl.example.com/s.exe")) << QString();
        QTest::newRow("file") << std::optional<QString>(QStringLiteral("file:///C:/Windows/system32/cmd.exe")) << QString();
        QTest::newRow("script") << std::optional<QString>(QStringLiteral("javascript:alert(1)")) << QString();
        QTest::newRow("no scheme") << std::optional<QString>(QStringLiteral("dl.example.com/s.exe")) << QString();
        QTest::newRow("relative") << std::optional<QString>(QStringLiteral("/s.exe")) << QString();
        // Has the right scheme but no "//", so QUrl finds a path and no host.
        QTest::newRow("no host") << std::optional<QString>(QStringLiteral("https:s.exe")) << QString();
        // A quote and blanks within the address refuse it as a whole; it is not shortened to the
        // part before them. The next row shows that "&" alone is no reason to refuse.
        QTest::newRow("command tail") << std::optional<QString>(QStringLiteral("https://dl.example.com/s.exe\" & calc"))
                                      << QString();
        QTest::newRow("query kept in full") << std::optional<QString>(QStringLiteral("https://dl.example.com/s.exe?a=1&b=2"))
                                            << QStringLiteral("https://dl.example.com/s.exe?a=1&b=2");
        QTest::newRow("trimmed http") << std::optional<QString>(QStringLiteral(" http://dl.example.com/s.exe\n"))
                                      << QStringLiteral("http://dl.example.com/s.exe");
        // QUrl lower-cases the scheme, while the path keeps its capitals: S.exe stays S.exe.
        QTest::newRow("scheme in capitals") << std::optional<QString>(QStringLiteral("HTTPS://dl.example.com/S.exe"))
                                            << QStringLiteral("https://dl.example.com/S.exe");
    }
    void opensOnlyWebAddresses()
    {
        QFETCH(std::optional<QString>, url);
        QFETCH(QString, opened);
        QStringList seen;

        // The opener only records, so nothing is launched. The list is read right after the call,
        // which therefore has to call the opener before it returns.
        AccAppUpdateCheck::openDownloadUrl(
            url, [&seen](const QUrl &address) { seen << address.toString(QUrl::FullyEncoded); });

        // Comparing lists also checks the count: an accepted address must be opened once, not
        // twice.
        QCOMPARE(seen, opened.isEmpty() ? QStringList() : QStringList({opened}));
    }

    // Passes when both calls return: the opener's exception must not leave openDownloadUrl(), and
    // an opener given as {} must be tolerated as well.
    void failingOpenerIsIgnored()
    {
        AccAppUpdateCheck::openDownloadUrl(QStringLiteral("https://dl.example.com/s.exe"),
                                           [](const QUrl &) { throw std::runtime_error("no browser"); });
        AccAppUpdateCheck::openDownloadUrl(QStringLiteral("https://dl.example.com/s.exe"), {});
    }
};

// Runs on a QCoreApplication, which gives the tasks an event loop without needing a display.
QTEST_GUILESS_MAIN(TstAccAppUpdateCheck)
#include "tst_acc_app_update_check.moc"
