/*
 * Drives a real shell, backed by a service bench with demo data, into a chosen state and saves
 * what it draws as PNG files. One bench is made before the first test and shared by all rows,
 * while each row sets the locale, builds its own shell, lets the bench settle, navigates and then
 * grabs the window. The checks in between make sure that the picture shows the intended state: the
 * number of sessions in the dock, the height of the top bar, a loaded payroll detail.
 */
#include "l10n/acc_locale_controller.h"
#include "screens/acc_page_factory.h"
#include "screens/acc_placeholder_page.h"
#include "screens/acc_shell_screen.h"
#include "screens/acc_shell_work_scope.h"
#include "screens/modules/payroll/acc_payroll_page.h"
#include "screens/modules/payroll/acc_payroll_staff_detail_page.h"
#include "support/acc_pixels.h"
#include "support/acc_service_bench.h"
#include "theme/acc_theme.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_list_page.h"
#include "widgets/acc_program_look.h"

#include <QApplication>
#include <QtTest>

#include <memory>

// The shell hosting pages with two work sessions in its dock (a purchase
// invoice form and a supplier statement), in Arabic and in English, wide and
// narrow, and the payroll page showing a staff member's detail under the top
// bar, saved as pictures under ACC_TEST_OUTPUT for a look by eye.
class TestAccShellWorkSessionsLook : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void screenshots_data();
    void screenshots();
    void staffDetail_data();
    void staffDetail();

private:
    // Shared by the rows of both tests; each shell holds on to its API, so it has to outlive them.
    std::unique_ptr<AccServiceBench> m_bench;
};

void TestAccShellWorkSessionsLook::initTestCase()
{
    // The look goes on the application before the first shell exists, so that the pictures show
    // the widgets as styled.
    accApplyProgramLook(qApp);
    m_bench = std::make_unique<AccServiceBench>(AccServiceBenchOptions{.demo = true});
}

void TestAccShellWorkSessionsLook::cleanupTestCase()
{
    m_bench.reset();
}

void TestAccShellWorkSessionsLook::screenshots_data()
{
    // The locale travels as a plain int and is turned back through AccLocale::Value in the test.
    QTest::addColumn<int>("language");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("title");
    // Becomes the file name without its ending, so two rows with the same name would overwrite
    // each other's picture.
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

    // The controller is one shared instance and keeps its locale from row to row, so each row sets
    // it before the shell is built.
    AccLocaleController::instance()->setLocale(AccLocale(AccLocale::Value(language)));
    // The pages report their work as the module pages will.
    AccPageFactory::setTestBuilder(QStringLiteral("purchases"), [title](const AccPageContext &context, QWidget *parent) {
        // A placeholder stands in for the purchases page and reports an open form while it is
        // being built. The title is captured by value because the factory keeps the builder beyond
        // this statement.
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
    // The statement has no form to open, so it is marked as active work by hand. This must happen
    // before the shell moves on, since a page left without work is dropped and gets no session.
    AccShellWorkScope::setActive(shell.hostedPage(QStringLiteral("supplier_statement")), true);
    // Cash has no work of its own; going there hides both working pages, which puts both sessions
    // in the dock: purchases and supplier_statement make 2.
    shell.navigateTo(QStringLiteral("cash"));
    AccPageFactory::clearTestBuilders();
    QCOMPARE(shell.work().dockSessions().size(), 2);
    // The purchases page was kept alive by its open form, so it is shown again without the builder
    // that was just cleared. Its own session leaves the dock and the statement's chip remains.
    if (restored)
        shell.navigateTo(QStringLiteral("purchases"));
    QVERIFY(m_bench->settle());
    // The chips in the dock take nothing from the top bar.
    const auto *topBar = shell.findChild<QWidget *>(QStringLiteral("shellTopBar"));
    QVERIFY(topBar);
    // In the restored rows the open form hides the bar, so its height is compared just when it is
    // shown.
    if (topBar->isVisible())
        QCOMPARE(topBar->height(), topBar->sizeHint().height());
    const QImage image = shell.grab().toImage();
    QVERIFY(!image.isNull());
    // A failed save, for instance into a folder that cannot be written, fails the row instead of
    // leaving the picture out silently.
    QVERIFY(image.save(accTestOutputFolder() + QLatin1Char('/') + name + QStringLiteral(".png")));
}

void TestAccShellWorkSessionsLook::staffDetail_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QSize>("size");
    // Two languages by two sizes give 4 rows.
    for (const AccLocale language : {AccLocale(AccLocale::ar), AccLocale(AccLocale::en)}) {
        for (const QSize size : {QSize(1366, 768), QSize(1024, 700)}) {
            // The tag names the row and later the picture, for example with 1366x768 at its end,
            // so it must stay unique and fit for a file name.
            const QString tag = QStringLiteral("%1-%2x%3").arg(language.code()).arg(size.width()).arg(size.height());
            QTest::newRow(qPrintable(tag)) << int(language) << size;
        }
    }
}

// The staff detail takes the list's place; the top bar (language, refresh,
// sign-out) stays above it.
void TestAccShellWorkSessionsLook::staffDetail()
{
    QFETCH(int, language);
    QFETCH(QSize, size);
    AccLocaleController::instance()->setLocale(AccLocale(AccLocale::Value(language)));
    AccShellScreen shell(m_bench->api(), *AccLocaleController::instance(), QStringLiteral("مطعم الديوان"),
                         {QStringLiteral("acc.manage")});
    shell.resize(size);
    shell.show();
    QVERIFY(m_bench->settle());
    shell.navigateTo(QStringLiteral("payroll"));
    // The cast gives null when the hosted page is of another type, and the check below then ends
    // the row before the pointer is used.
    auto *payroll = qobject_cast<AccPayrollPage *>(shell.hostedPage(QStringLiteral("payroll")));
    QVERIFY(payroll);
    QVERIFY(m_bench->settle());
    // Polls while events run, because the list loads on its own time. At least one row is needed,
    // as row 0 is opened next.
    QTRY_VERIFY(!payroll->list()->isLoading() && payroll->list()->table()->rowCount() > 0);
    // Sends the table's own signal in place of a real double tap, so no click position has to be
    // worked out for each size and direction.
    Q_EMIT payroll->list()->table()->rowDoubleTapped(0);
    // The detail has to exist as soon as the signal returns; its data may still be on the way and
    // is awaited below.
    QVERIFY(payroll->detail());
    QVERIFY(m_bench->settle());
    QTRY_VERIFY(!payroll->detail()->isLoading());
    const auto *topBar = shell.findChild<QWidget *>(QStringLiteral("shellTopBar"));
    // Unlike an open purchase form, the detail leaves the top bar visible, so here a hidden bar is
    // a failure.
    QVERIFY(topBar && topBar->isVisible());
    const QImage image = shell.grab().toImage();
    QVERIFY(image.save(accTestOutputFolder() + QStringLiteral("/shell-staff-detail-%1.png")
                                                   .arg(QString::fromLatin1(QTest::currentDataTag()))));
}

// Creates the full QApplication that the widgets and the program look need.
QTEST_MAIN(TestAccShellWorkSessionsLook)
#include "tst_acc_shell_work_sessions_look.moc"
