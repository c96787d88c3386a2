/*
 * Renders the accounting shell with its dashboard for a table of languages, window sizes and boot
 * outcomes, and saves two pictures per row. One service bench is made before the first row and
 * shared by them all, so a row that scripts a failure must clear it again. Each row builds its own
 * shell, waits for it, checks that the report and boot state are as expected, and only then takes
 * its pictures.
 */
#include "l10n/acc_locale_controller.h"
#include "screens/acc_dashboard_screen.h"
#include "screens/acc_shell_screen.h"
#include "support/acc_pixels.h"
#include "support/acc_service_bench.h"
#include "support/acc_settle.h"
#include "theme/acc_theme.h"
#include "widgets/acc_program_look.h"

#include <QApplication>
#include <QtTest>

#include <memory>

// The dashboard in the shell over the demo, with today's figures and with a
// failed boot summary, in Arabic and English, at 1200, 880 and 360 wide,
// saved as pictures under ACC_TEST_OUTPUT for a look by eye: the window as
// shown, and the whole page as it scrolls.
class TestAccDashboardScreenLook : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void screenshots_data();
    void screenshots();

private:
    // Lives from initTestCase() to cleanupTestCase(), while the shells that use its api() are
    // local to each row and are gone before it.
    std::unique_ptr<AccServiceBench> m_bench;
};

void TestAccDashboardScreenLook::initTestCase()
{
    accApplyProgramLook(qApp);
    m_bench = std::make_unique<AccServiceBench>(AccServiceBenchOptions{.demo = true});
}

void TestAccDashboardScreenLook::cleanupTestCase()
{
    m_bench.reset();
}

void TestAccDashboardScreenLook::screenshots_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("bootFails");
    QTest::addColumn<QString>("name");

    const QList<std::pair<QSize, QString>> sizes{
        {QSize(1200, 800), QStringLiteral("1200")}, {QSize(880, 800), QStringLiteral("880")},
        {QSize(360, 640), QStringLiteral("narrow")}};
    // Two languages, three sizes and two boot outcomes give 12 rows. The row name is also the file
    // name, so it has to stay unique: Arabic at 360 wide with a failed boot is
    // "dashboard-ar-narrow-boot-failed".
    for (const auto &[language, code] : {std::pair{AccLocale::ar, "ar"}, std::pair{AccLocale::en, "en"}}) {
        for (const auto &[size, width] : sizes) {
            for (const bool fails : {false, true}) {
                const QString name = QStringLiteral("dashboard-%1-%2%3")
                                         .arg(QString::fromLatin1(code), width,
                                              fails ? QStringLiteral("-boot-failed") : QString());
                QTest::newRow(qPrintable(name)) << int(language) << size << fails << name;
            }
        }
    }
}

void TestAccDashboardScreenLook::screenshots()
{
    QFETCH(int, language);
    QFETCH(QSize, size);
    QFETCH(bool, bootFails);
    QFETCH(QString, name);

    AccLocaleController::instance()->setLocale(AccLocale(AccLocale::Value(language)));
    // Scripted before the shell exists, so that its boot request meets the 422.
    if (bootFails) {
        m_bench->standin().scriptJson("GET", "/api/v1/accounting/bootstrap",
                                      {{"message", "تعذر تحميل ملخص المطعم، حاول مرة أخرى"}}, 422);
    }
    AccShellScreen shell(m_bench->api(), *AccLocaleController::instance(), QStringLiteral("مطعم الديوان"),
                         {QStringLiteral("acc.manage")});
    shell.resize(size);
    shell.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shell));
    QVERIFY(m_bench->idle());
    // The bench outlives this row; a script left in place could fail the boot of the next one.
    m_bench->standin().clearScripts();

    auto *page = shell.findChild<AccDashboardScreen *>();
    QVERIFY(page);
    // Required in the failed rows too: the day's figures must arrive without the boot summary.
    QVERIFY(page->dailyReport().has_value());
    QCOMPARE(shell.bootError().has_value(), bootFails);
    QVERIFY(accLookSettled(&shell));

    const QString folder = accTestOutputFolder() + QLatin1Char('/');
    QVERIFY(shell.grab().toImage().save(folder + name + QStringLiteral(".png")));
    // The whole page, as far as it scrolls.
    QWidget *content = page->findChild<QWidget *>(QStringLiteral("dashboardContent"));
    QVERIFY(content);
    QVERIFY(content->grab().toImage().save(folder + name + QStringLiteral("-full.png")));
}

QTEST_MAIN(TestAccDashboardScreenLook)
#include "tst_acc_dashboard_screen_look.moc"
