/*
 * Builds a fresh AccShellScreen for each data row, waits until its requests have settled, then
 * grabs it and writes a PNG named by the row. One bench serves all rows, so each test sets the
 * locale and the update phase before it makes its shell. The checks cover the state reached and
 * whether the picture was saved; the pixels are compared with nothing.
 */
#include "l10n/acc_locale_controller.h"
#include "screens/acc_shell_screen.h"
#include "support/acc_pixels.h"
#include "support/acc_service_bench.h"
#include "theme/acc_theme.h"
#include "widgets/acc_program_look.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include <memory>

// The shell over the demo as a user sees it, in Arabic and in English, wide,
// narrow, with the drawer open and under each update phase, saved as pictures
// under ACC_TEST_OUTPUT for a look by eye.
class TestAccShellScreenLook : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    // Qt Test pairs a test with its table by the _data suffix and runs it once per row.
    void screenshots_data();
    void screenshots();
    void failures_data();
    void failures();

private:
    std::unique_ptr<AccServiceBench> m_bench;
};

void TestAccShellScreenLook::initTestCase()
{
    accApplyProgramLook(qApp);
    m_bench = std::make_unique<AccServiceBench>(AccServiceBenchOptions{.demo = true});
}

void TestAccShellScreenLook::cleanupTestCase()
{
    // The shells are locals of the test functions, so none is left using the bench's api() here.
    m_bench.reset();
}

void TestAccShellScreenLook::screenshots_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("drawer");
    QTest::addColumn<bool>("listEnd"); // the navigation scrolled to its last entries
    // The plain literals streamed into this column are stored as QString, which is the type QFETCH
    // asks for.
    QTest::addColumn<QString>("phase");
    QTest::addColumn<QString>("name");

    // Eight rows per language, sixteen in all. The code goes into both the row's tag and its file
    // name; without it the second language would overwrite the first one's pictures.
    for (const AccLocale language : {AccLocale(AccLocale::ar), AccLocale(AccLocale::en)}) {
        const QString code = language.code();
        QTest::addRow("%s wide", qPrintable(code))
            << int(language) << QSize(1280, 800) << false << false << "ok" << QStringLiteral("shell-%1-wide").arg(code);
        QTest::addRow("%s narrow", qPrintable(code))
            << int(language) << QSize(360, 640) << false << false << "ok" << QStringLiteral("shell-%1-narrow").arg(code);
        QTest::addRow("%s drawer", qPrintable(code))
            << int(language) << QSize(360, 640) << true << false << "ok" << QStringLiteral("shell-%1-drawer").arg(code);
        QTest::addRow("%s grace", qPrintable(code))
            << int(language) << QSize(1280, 800) << false << false << "grace" << QStringLiteral("shell-%1-grace").arg(code);
        QTest::addRow("%s forced", qPrintable(code))
            << int(language) << QSize(1280, 800) << false << false << "forced" << QStringLiteral("shell-%1-forced").arg(code);
        QTest::addRow("%s forced narrow", qPrintable(code)) << int(language) << QSize(360, 640) << false << false << "forced"
                                                            << QStringLiteral("shell-%1-forced-narrow").arg(code);
        QTest::addRow("%s navigation end", qPrintable(code)) << int(language) << QSize(1280, 800) << false << true
                                                             << "ok" << QStringLiteral("shell-%1-nav-end").arg(code);
        QTest::addRow("%s grace narrow", qPrintable(code)) << int(language) << QSize(360, 640) << false << false << "grace"
                                                           << QStringLiteral("shell-%1-grace-narrow").arg(code);
    }
}

void TestAccShellScreenLook::screenshots()
{
    QFETCH(int, language);
    QFETCH(QSize, size);
    QFETCH(bool, drawer);
    QFETCH(bool, listEnd);
    QFETCH(QString, phase);
    QFETCH(QString, name);

    AccLocaleController::instance()->setLocale(AccLocale(AccLocale::Value(language)));
    // Set before the shell exists, so that its first answers already carry the phase.
    m_bench->standin().state()["update_phase"] = phase.toStdString();
    AccShellScreen shell(m_bench->api(), *AccLocaleController::instance(), QStringLiteral("مطعم الديوان"),
                         {QStringLiteral("acc.manage")});
    shell.resize(size);
    shell.show();
    QVERIFY(m_bench->settle());
    QVERIFY(shell.boot());
    // Guards the picture's label: without it a row named for "grace" could save a shell in another
    // phase.
    QCOMPARE(shell.updateStatus().phase(), phase);
    if (drawer)
        shell.openDrawer();
    if (listEnd) {
        auto *list = shell.findChild<QScrollArea *>(QStringLiteral("shellNavList"));
        QVERIFY(list);
        // The maximum is only meaningful once the list has been laid out, hence after show() and
        // settle(). If all entries fit, the range is empty and nothing moves.
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    }
    // Lets posted layout and paint events run, so the grab shows the opened drawer or scrolled
    // list.
    QCoreApplication::processEvents();
    const QImage image = shell.grab().toImage();
    QVERIFY(!image.isNull());
    // The .png suffix picks the format; save() returns false when the file can't be written, which
    // fails the row.
    QVERIFY(image.save(accTestOutputFolder() + QLatin1Char('/') + name + QStringLiteral(".png")));
}

void TestAccShellScreenLook::failures_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("rights");
    QTest::addColumn<QString>("name");
    for (const AccLocale language : {AccLocale(AccLocale::ar), AccLocale(AccLocale::en)}) {
        const QString code = language.code();
        QTest::addRow("%s no rights", qPrintable(code))
            << int(language) << QSize(1280, 800) << false << QStringLiteral("shell-%1-no-rights").arg(code);
        QTest::addRow("%s no rights narrow", qPrintable(code))
            << int(language) << QSize(360, 640) << false << QStringLiteral("shell-%1-no-rights-narrow").arg(code);
        QTest::addRow("%s boot no summary", qPrintable(code))
            << int(language) << QSize(1280, 800) << true << QStringLiteral("shell-%1-boot-no-summary").arg(code);
    }
}

// The shell of an actor without rights, and one whose boot answer was a page
// that is not the summary.
void TestAccShellScreenLook::failures()
{
    QFETCH(int, language);
    QFETCH(QSize, size);
    QFETCH(bool, rights);
    QFETCH(QString, name);

    AccLocaleController::instance()->setLocale(AccLocale(AccLocale::Value(language)));
    // In a full run the last screenshots row leaves "grace" in the shared state, so the phase is
    // put back here.
    m_bench->standin().state()["update_phase"] = "ok";
    // Status 200 with an HTML body: the request itself succeeds, and only the content shows that
    // it isn't the summary. It is scripted for the rows without rights too.
    m_bench->standin().script("GET", "/api/v1/accounting/bootstrap", 200, "<html><body>Wi-Fi</body></html>",
                              "text/html");
    AccShellScreen shell(m_bench->api(), *AccLocaleController::instance(), QStringLiteral("مطعم الديوان"),
                         rights ? QStringList{QStringLiteral("acc.manage")} : QStringList());
    shell.resize(size);
    shell.show();
    QVERIFY(m_bench->settle());
    // Only after settle(), or the boot request could miss the scripted page; before the next
    // check, because a failing QVERIFY returns at once and would leave the script on the shared
    // bench.
    m_bench->standin().clearScripts();
    QVERIFY(shell.bootError());
    QCoreApplication::processEvents();
    const QImage image = shell.grab().toImage();
    QVERIFY(!image.isNull());
    QVERIFY(image.save(accTestOutputFolder() + QLatin1Char('/') + name + QStringLiteral(".png")));
}

// Runs the slots in the order they are declared, screenshots before failures. The .moc include is
// needed because the Q_OBJECT class is defined in a .cpp.
QTEST_MAIN(TestAccShellScreenLook)
#include "tst_acc_shell_screen_look.moc"
