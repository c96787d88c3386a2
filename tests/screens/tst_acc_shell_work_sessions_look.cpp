#include "l10n/acc_locale_controller.h"
#include "screens/acc_page_factory.h"
#include "screens/acc_placeholder_page.h"
#include "screens/acc_shell_screen.h"
#include "screens/acc_shell_work_scope.h"
#include "support/acc_pixels.h"
#include "support/acc_service_bench.h"
#include "theme/acc_theme.h"

#include <QApplication>
#include <QtTest>

#include <memory>

// The shell hosting pages with two work sessions in its dock (a purchase
// invoice form and a supplier statement), in Arabic and in English, wide and
// narrow, saved as pictures under ACC_TEST_OUTPUT for a look by eye.
class TestAccShellWorkSessionsLook : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void screenshots_data();
    void screenshots();

private:
    std::unique_ptr<AccServiceBench> m_bench;
};

void TestAccShellWorkSessionsLook::initTestCase()
{
    buildAccTheme().apply(qApp);
    m_bench = std::make_unique<AccServiceBench>(AccServiceBenchOptions{.demo = true});
}

void TestAccShellWorkSessionsLook::cleanupTestCase()
{
    m_bench.reset();
}

void TestAccShellWorkSessionsLook::screenshots_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("restored"); // the purchase form shown again: no top bar, one chip

    QTest::newRow("ar wide") << int(AccLocale::ar) << QSize(1280, 800) << QStringLiteral("فاتورة شراء PI-000123")
                             << QStringLiteral("shell-sessions-ar-wide") << false;
    QTest::newRow("ar narrow") << int(AccLocale::ar) << QSize(360, 640) << QStringLiteral("فاتورة شراء PI-000123")
                               << QStringLiteral("shell-sessions-ar-narrow") << false;
    QTest::newRow("en wide") << int(AccLocale::en) << QSize(1280, 800) << QStringLiteral("Purchase invoice PI-000123")
                             << QStringLiteral("shell-sessions-en-wide") << false;
    QTest::newRow("en narrow") << int(AccLocale::en) << QSize(360, 640) << QStringLiteral("Purchase invoice PI-000123")
                               << QStringLiteral("shell-sessions-en-narrow") << false;
    QTest::newRow("ar 1024") << int(AccLocale::ar) << QSize(1024, 700) << QStringLiteral("فاتورة شراء PI-000123")
                             << QStringLiteral("shell-sessions-ar-1024") << false;
    QTest::newRow("ar restored") << int(AccLocale::ar) << QSize(1280, 800) << QStringLiteral("فاتورة شراء PI-000123")
                                 << QStringLiteral("shell-sessions-ar-restored") << true;
    QTest::newRow("en restored") << int(AccLocale::en) << QSize(1280, 800)
                                 << QStringLiteral("Purchase invoice PI-000123")
                                 << QStringLiteral("shell-sessions-en-restored") << true;
}

void TestAccShellWorkSessionsLook::screenshots()
{
    QFETCH(int, language);
    QFETCH(QSize, size);
    QFETCH(QString, title);
    QFETCH(QString, name);
    QFETCH(bool, restored);

    AccLocaleController::instance()->setLocale(AccLocale(AccLocale::Value(language)));
    // The pages report their work as the module pages will.
    AccPageFactory::setTestBuilder(QStringLiteral("purchases"), [title](const AccPageContext &context, QWidget *parent) {
        QWidget *page = AccPlaceholderPage::build(context, parent);
        context.onFormOpenChanged(true, title);
        return page;
    });
    AccShellScreen shell(m_bench->api(), *AccLocaleController::instance(), QStringLiteral("مطعم الديوان"),
                         {QStringLiteral("acc.manage")});
    shell.resize(size);
    shell.show();
    QVERIFY(m_bench->settle());
    shell.navigateTo(QStringLiteral("purchases"));
    shell.navigateTo(QStringLiteral("supplier_statement"));
    AccShellWorkScope::setActive(shell.hostedPage(QStringLiteral("supplier_statement")), true);
    shell.navigateTo(QStringLiteral("cash"));
    AccPageFactory::clearTestBuilders();
    QCOMPARE(shell.work().dockSessions().size(), 2);
    if (restored)
        shell.navigateTo(QStringLiteral("purchases"));
    QVERIFY(m_bench->settle());
    // The chips in the dock take nothing from the top bar.
    const auto *topBar = shell.findChild<QWidget *>(QStringLiteral("shellTopBar"));
    QVERIFY(topBar);
    if (topBar->isVisible())
        QCOMPARE(topBar->height(), topBar->sizeHint().height());
    const QImage image = shell.grab().toImage();
    QVERIFY(!image.isNull());
    QVERIFY(image.save(accTestOutputFolder() + QLatin1Char('/') + name + QStringLiteral(".png")));
}

QTEST_MAIN(TestAccShellWorkSessionsLook)
#include "tst_acc_shell_work_sessions_look.moc"
