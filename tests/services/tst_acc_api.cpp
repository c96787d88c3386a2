#include "core/acc_api_exception.h"
#include "core/acc_settings.h"
#include "services/acc_api.h"
#include "support/acc_service_bench.h"

#include <QtTest>

#include <memory>

namespace {

const QByteArray kBootPath = "/api/v1/accounting/bootstrap";
const QByteArray kUpdatePath = "/api/v1/app-updates/check";

} // namespace

class TstAccApi : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Codes are applied in order, so the last one decides: "ar" followed by "\ten\n" leaves "en",
    // and a blank code after "fa" removes the header again.
    void requestLocaleHeader_data()
    {
        QTest::addColumn<QStringList>("codes"); // handed to setRequestLocale in turn
        QTest::addColumn<QByteArray>("header"); // empty: not sent
        QTest::newRow("never set") << QStringList() << QByteArray();
        QTest::newRow("trimmed") << QStringList({" ku "}) << QByteArray("ku");
        QTest::newRow("replaced") << QStringList({"ar", "\ten\n"}) << QByteArray("en");
        QTest::newRow("blank stops it") << QStringList({"fa", "   "}) << QByteArray();
        QTest::newRow("empty stops it") << QStringList({"tr", ""}) << QByteArray();
    }
    void requestLocaleHeader()
    {
        QFETCH(QStringList, codes);
        QFETCH(QByteArray, header);
        AccServiceBench bench;
        // Two routes are scripted because the header has to go out with the update check as well
        // as with the accounting call.
        bench.standin().scriptJson("GET", kBootPath, AccJson::object());
        bench.standin().scriptJson("GET", kUpdatePath, {{"update_available", false}});
        for (const QString &code : codes)
            bench.api().setRequestLocale(code);

        accRunTask(bench.api().bootstrap());
        accRunTask(bench.api().checkAppUpdate());

        // Counting first matters: with no recorded requests the loop below would pass without
        // checking anything.
        QCOMPARE(bench.standin().count(), 2);
        for (const AccRecordedRequest &sent : bench.standin().requests()) {
            // An absent header also reads as an empty value, so presence is compared separately
            // from the text.
            QCOMPARE(sent.hasHeader("X-Acc-Locale"), !header.isEmpty());
            QCOMPARE(sent.header("X-Acc-Locale"), header);
        }
    }

    void baseAddressGivesSingleSlashes_data()
    {
        QTest::addColumn<QString>("address"); // %1: the stand-in's address
        QTest::newRow("plain") << QStringLiteral("%1");
        QTest::newRow("trailing slash") << QStringLiteral("%1/");
        QTest::newRow("blanks and trailing slash") << QStringLiteral("  %1/ ");
    }
    void baseAddressGivesSingleSlashes()
    {
        QFETCH(QString, address);
        AccServiceBench bench({.address = address});
        bench.standin().scriptJson("GET", kBootPath, AccJson::object());
        QCOMPARE(bench.client().baseUrl(), bench.standin().baseUrl());

        accRunTask(bench.api().bootstrap());

        QCOMPARE(bench.standin().count(), 1);
        // Had the slash of the base been kept, the target would begin with "//api" and differ
        // here.
        QCOMPARE(bench.standin().last().target, kBootPath);
    }

    // The facade resolves the address once; the client uses it as given.
    void addressOfARequest_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("address");
        QTest::newRow("trailing slash of the base dropped") << "http://127.0.0.1:9/ "
                                                            << "http://127.0.0.1:9/api/v1/accounting/items?page=2";
        // Host and scheme change together here: upper-case http becomes lower-case https, while
        // the loopback address above keeps http.
        QTest::newRow("legacy address resolved") << " HTTP://ACCOUNTING.KORVANE.EXAMPLE/ "
                                                 << "https://accounting.korvane.example/api/v1/accounting/items?page=2";
    }
    void addressOfARequest()
    {
        QFETCH(QString, base);
        QFETCH(QString, address);
        const std::unique_ptr<AccApi> api = AccApi::withBaseUrl(base);
        QCOMPARE(api->client().uri(QStringLiteral("/api/v1/accounting/items?page=2")).toString(QUrl::FullyEncoded),
                 address);
    }

    void loadUsesTheStoredAddress()
    {
        AccServiceBench bench;
        AccStandin &standin = bench.standin();
        standin.scriptJson("GET", kBootPath, AccJson::object());
        {
            // Leaving the inner scope destroys the QSettings object, which writes pending changes
            // before load() reads them.
            const std::unique_ptr<QSettings> settings = AccSettings::open();
            settings->setValue(QStringLiteral("korvane_acc_api_base"), QString(standin.baseUrl() + QStringLiteral("/")));
        }
        // The facade of the start-up, over the stored address.
        const std::unique_ptr<AccApi> api = AccApi::load();
        accRunTask(api->saveToken(QStringLiteral("t")));

        accRunTask(api->bootstrap());

        QCOMPARE(standin.count(), 1);
        QCOMPARE(standin.last().target, kBootPath);
    }

    void saveTokenSignsInAndOut()
    {
        // Starting signed out means the Authorization header below can only come from saveToken().
        AccServiceBench bench({.signedIn = false});
        AccStandin &standin = bench.standin();
        standin.scriptJson("GET", kBootPath, AccJson::object());

        accRunTask(bench.api().saveToken(QStringLiteral(" abc ")));
        accRunTask(bench.api().bootstrap());
        QCOMPARE(standin.last().header("Authorization"), QByteArray("Bearer abc"));

        accRunTask(bench.api().saveToken(std::nullopt));
        // The route is still scripted, so the exception comes from the cleared token; the count
        // staying at 1 shows that no request went out.
        QVERIFY_THROWS_EXCEPTION(AccApiException, accRunTask(bench.api().bootstrap()));
        QCOMPARE(standin.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TstAccApi)
#include "tst_acc_api.moc"
