#include "core/acc_api_exception.h"
#include "core/acc_settings.h"
#include "services/acc_api.h"
#include "support/acc_standin.h"
#include "support/acc_test_runner.h"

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
        AccStandin standin;
        QVERIFY(standin.start() > 0);
        standin.scriptJson("GET", kBootPath, AccJson::object());
        standin.scriptJson("GET", kUpdatePath, {{"update_available", false}});
        const std::unique_ptr<AccApi> api = AccApi::withBaseUrl(standin.baseUrl());
        accRunTask(api->saveToken(QStringLiteral("t")));
        for (const QString &code : codes)
            api->setRequestLocale(code);

        accRunTask(api->bootstrap());
        accRunTask(api->checkAppUpdate());

        QCOMPARE(standin.count(), 2);
        for (const AccRecordedRequest &sent : standin.requests()) {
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
        AccStandin standin;
        QVERIFY(standin.start() > 0);
        standin.scriptJson("GET", kBootPath, AccJson::object());
        const std::unique_ptr<AccApi> api = AccApi::withBaseUrl(address.arg(standin.baseUrl()));
        QCOMPARE(api->client().baseUrl(), standin.baseUrl());
        accRunTask(api->saveToken(QStringLiteral("t")));

        accRunTask(api->bootstrap());

        QCOMPARE(standin.count(), 1);
        QCOMPARE(standin.last().target, kBootPath);
    }

    void loadUsesTheStoredAddress()
    {
        AccStandin standin;
        QVERIFY(standin.start() > 0);
        standin.scriptJson("GET", kBootPath, AccJson::object());
        {
            const std::unique_ptr<QSettings> settings = AccSettings::open();
            settings->setValue(QStringLiteral("korvane_acc_api_base"), QString(standin.baseUrl() + QStringLiteral("/")));
        }
        const std::unique_ptr<AccApi> api = AccApi::load();
        accRunTask(api->saveToken(QStringLiteral("t")));

        accRunTask(api->bootstrap());

        QCOMPARE(standin.count(), 1);
        QCOMPARE(standin.last().target, kBootPath);
    }

    void saveTokenSignsInAndOut()
    {
        AccStandin standin;
        QVERIFY(standin.start() > 0);
        standin.scriptJson("GET", kBootPath, AccJson::object());
        const std::unique_ptr<AccApi> api = AccApi::withBaseUrl(standin.baseUrl());

        accRunTask(api->saveToken(QStringLiteral(" abc ")));
        accRunTask(api->bootstrap());
        QCOMPARE(standin.last().header("Authorization"), QByteArray("Bearer abc"));

        accRunTask(api->saveToken(std::nullopt));
        QVERIFY_THROWS_EXCEPTION(AccApiException, accRunTask(api->bootstrap()));
        QCOMPARE(standin.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TstAccApi)
#include "tst_acc_api.moc"
