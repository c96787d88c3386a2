#include "l10n/acc_locale_controller.h"
#include "screens/acc_app_update_gate.h"
#include "screens/acc_shell_drawer.h"
#include "screens/acc_shell_screen.h"
#include "screens/acc_shell_sidebar.h"
#include "screens/acc_shell_sidebar_item.h"
#include "screens/acc_shell_top_bar.h"
#include "services/acc_api.h"
#include "support/acc_pixels.h"
#include "support/acc_standin.h"
#include "support/acc_standin_demo.h"
#include "support/acc_test_runner.h"
#include "theme/acc_theme.h"
#include "widgets/acc_elided_label.h"
#include "widgets/acc_filled_box.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <memory>

class TestAccShellScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void startPageFollowsTheRights_data();
    void startPageFollowsTheRights();
    void noPermissions_data();
    void noPermissions();
    void navigatesOnlyToVisiblePages();
    void widths_data();
    void widths();
    void drawerCloses();
    void resizingKeepsThePage();
    void bootFailureShowsAndRefreshRetries();
    void onlyTheLastBootLoadCounts();
    void signOut();
    void updateGate_data();
    void updateGate();
    void relabelsAndMirrorsInPlace();
    void screenshots_data();
    void screenshots();

private:
    std::unique_ptr<AccShellScreen> makeShell(const QStringList &permissions, QSize size = QSize(1280, 800));
    int requestsTo(const char *path) const;

    AccStandin m_standin;
    std::unique_ptr<AccApi> m_api;
};

namespace {

const char *const kBootPath = "/api/v1/accounting/bootstrap";
const char *const kUpdatePath = "/api/v1/app-updates/check";
const char *const kLogoutPath = "/api/v1/accounting/auth/logout";
const QString kRestaurant = QStringLiteral("مطعم الديوان");

template<typename T = QWidget>
T *part(const QWidget *shell, const char *name)
{
    return shell->findChild<T *>(QString::fromLatin1(name));
}

bool shown(const QWidget *shell, const char *name)
{
    const QWidget *widget = part(shell, name);
    return widget && widget->isVisibleTo(shell);
}

QStringList sidebarKeys(const QWidget *shell)
{
    QStringList keys;
    for (const AccShellSidebarItem *item : part<AccShellSidebar>(shell, "shellSidebar")->items())
        keys.append(item->nav().key);
    return keys;
}

QStringList visibleKeys(const QStringList &permissions)
{
    QStringList keys;
    for (const AccShellNavigation::NavGroup &group : AccShellNavigation(permissions).visibleGroups()) {
        for (const AccShellNavigation::Nav &nav : group.items)
            keys.append(nav.key);
    }
    return keys;
}

QString title(const QWidget *shell)
{
    return part<AccShellTopBar>(shell, "shellTopBar")->title();
}

void click(const QWidget *shell, const char *name)
{
    QWidget *widget = part(shell, name);
    QVERIFY2(widget && widget->isVisibleTo(shell->window()), name);
    QTest::mouseClick(widget, Qt::LeftButton);
}

} // namespace

void TestAccShellScreen::initTestCase()
{
    buildAccTheme().apply(qApp);
    accInstallDemoData(m_standin);
    QVERIFY(m_standin.start() != 0);
    m_api = AccApi::withBaseUrl(m_standin.baseUrl());
}

void TestAccShellScreen::init()
{
    AccLocaleController::instance()->setLocale(AccLocale::ar);
    m_standin.state()["update_phase"] = "ok";
    m_standin.clearScripts();
    accRunTask(m_api->login(QString::fromLatin1(kAccDemoLogin), QString::fromLatin1(kAccDemoPassword)));
    m_standin.clearRequests();
}

void TestAccShellScreen::cleanupTestCase()
{
    // Answers still on their way reach shells that are gone: let them land.
    QTest::qWait(300);
    m_api.reset();
}

int TestAccShellScreen::requestsTo(const char *path) const
{
    int count = 0;
    for (const AccRecordedRequest &request : m_standin.requests())
        count += request.path == path ? 1 : 0;
    return count;
}

std::unique_ptr<AccShellScreen> TestAccShellScreen::makeShell(const QStringList &permissions, QSize size)
{
    auto shell = std::make_unique<AccShellScreen>(*m_api, *AccLocaleController::instance(), kRestaurant, permissions);
    shell->resize(size);
    shell->show();
    AccShellScreen *raw = shell.get();
    const bool loaded = accWaitUntil([raw] { return raw->boot() || raw->bootError(); });
    if (!loaded)
        qWarning("the boot summary did not arrive");
    accWaitUntil([this] { return requestsTo(kUpdatePath) > 0; });
    QTest::qWait(20);
    return shell;
}

void TestAccShellScreen::startPageFollowsTheRights_data()
{
    QTest::addColumn<QStringList>("permissions");
    QTest::addColumn<QString>("start");

    QTest::newRow("manage") << QStringList{"acc.manage"} << "dashboard";
    QTest::newRow("expenses") << QStringList{"acc.expenses"} << "expenses";
    QTest::newRow("movements") << QStringList{"acc.movements"} << "operations_history";
    QTest::newRow("vouchers") << QStringList{"acc.vouchers"} << "currency_exchange";
    QTest::newRow("menu items") << QStringList{"acc.menu_items", "acc.unknown"} << "recipes";
}

void TestAccShellScreen::startPageFollowsTheRights()
{
    QFETCH(QStringList, permissions);
    QFETCH(QString, start);

    const auto shell = makeShell(permissions);
    QCOMPARE(shell->currentKey(), start);
    QCOMPARE(shell->currentNav()->key, start);
    QCOMPARE(title(shell.get()), accT(QStringLiteral("nav.") + start));
    QCOMPARE(sidebarKeys(shell.get()), visibleKeys(permissions));
    const QByteArray page = "shellPage_" + start.toLatin1();
    QVERIFY(shown(shell.get(), page.constData()));
    for (const AccShellSidebarItem *item : part<AccShellSidebar>(shell.get(), "shellSidebar")->items())
        QCOMPARE(item->isSelected(), item->nav().key == start);
    QCOMPARE(shell->can(QStringLiteral("dashboard")), start == QLatin1String("dashboard"));
    QCOMPARE(part<QLabel>(shell.get(), "shellRestaurantName") != nullptr, false);
    QCOMPARE(part<AccElidedLabel>(shell.get(), "shellRestaurantName")->text(), kRestaurant);
    QVERIFY(shell->boot());
}

void TestAccShellScreen::noPermissions_data()
{
    QTest::addColumn<QStringList>("permissions");
    QTest::newRow("none") << QStringList();
    QTest::newRow("matching no page") << QStringList{"acc.unknown", "acc.recipes", "Acc.Manage"};
}

void TestAccShellScreen::noPermissions()
{
    QFETCH(QStringList, permissions);

    const auto shell = makeShell(permissions);
    QLabel *text = nullptr;
    for (QLabel *label : shell->findChildren<QLabel *>()) {
        if (label->text() == AccShellScreen::noPermissionsText())
            text = label;
    }
    QVERIFY(text && text->isVisible());
    QVERIFY(!shell->updateGate());
    QVERIFY(!part(shell.get(), "shellTopBar"));
    QVERIFY(!part(shell.get(), "shellSidebar"));
    shell->navigateTo(QStringLiteral("dashboard"));
    QVERIFY(!shell->currentNav());
}

void TestAccShellScreen::navigatesOnlyToVisiblePages()
{
    const auto shell = makeShell({QStringLiteral("acc.expenses"), QStringLiteral("acc.items")});
    QCOMPARE(shell->currentKey(), QStringLiteral("expenses"));
    for (const char *key : {"purchases", "dashboard", "not_a_page", ""}) {
        shell->navigateTo(QString::fromLatin1(key));
        QCOMPARE(shell->currentKey(), QStringLiteral("expenses"));
    }
    QCOMPARE(part<AccFilledBox>(shell.get(), "shellContent")->fill(), AccColors::scaffold);

    click(shell.get(), "nav_items");
    QCOMPARE(shell->currentKey(), QStringLiteral("items"));
    QCOMPARE(title(shell.get()), accT(QStringLiteral("nav.items")));
    QVERIFY(shown(shell.get(), "shellPage_items"));
    QVERIFY(!part(shell.get(), "shellPage_expenses"));
    QVERIFY(part<AccShellSidebarItem>(shell.get(), "nav_items")->isSelected());
    QVERIFY(!part<AccShellSidebarItem>(shell.get(), "nav_expenses")->isSelected());
    QCOMPARE(part<AccFilledBox>(shell.get(), "shellContent")->fill(), AccColors::surface);
}

void TestAccShellScreen::widths_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("wide");
    QTest::addColumn<int>("drawerWidth");
    QTest::addColumn<qreal>("titleSize");
    QTest::addColumn<int>("padding");

    QTest::newRow("1280") << 1280 << true << 0 << qreal(17) << 16;
    QTest::newRow("900") << 900 << true << 0 << qreal(17) << 16;
    QTest::newRow("899") << 899 << false << 320 << qreal(17) << 16;
    QTest::newRow("600") << 600 << false << 320 << qreal(17) << 16;
    QTest::newRow("599") << 599 << false << 320 << qreal(15) << 8;
    QTest::newRow("360") << 360 << false << 310 << qreal(15) << 8;
}

void TestAccShellScreen::widths()
{
    QFETCH(int, width);
    QFETCH(bool, wide);
    QFETCH(int, drawerWidth);
    QFETCH(qreal, titleSize);
    QFETCH(int, padding);

    const auto shell = makeShell({QStringLiteral("acc.manage")}, QSize(width, 700));
    QCOMPARE(shown(shell.get(), "shellPanel"), wide);
    if (wide)
        QCOMPARE(part(shell.get(), "shellPanel")->width(), AccShellSidebar::panelWidth);
    QCOMPARE(shown(shell.get(), "shellMenu"), !wide);
    QCOMPARE(shown(shell.get(), "shellLogoutButton"), wide);
    QCOMPARE(shown(shell.get(), "shellLogoutIcon"), !wide);
    if (wide)
        QCOMPARE(part<QPushButton>(shell.get(), "shellLogoutButton")->text(), accT(QStringLiteral("common.logout")));
    QCOMPARE(part<AccElidedLabel>(shell.get(), "shellTitle")->style().size, titleSize);
    const QMargins margins = part(shell.get(), "shellTopBar")->layout()->contentsMargins();
    QCOMPARE(margins.left(), padding);
    QCOMPARE(margins.right(), padding);
    QCOMPARE(margins.top(), 10);

    shell->openDrawer();
    QCOMPARE(shell->isDrawerOpen(), !wide);
    if (!wide) {
        const QWidget *panel = part(shell.get(), "shellDrawerPanel");
        QCOMPARE(panel->width(), drawerWidth);
        QCOMPARE(panel->height(), shell->height());
        QVERIFY(panel->isAncestorOf(part(shell.get(), "shellSidebar")));
        QVERIFY(shown(shell.get(), "shellDrawerClose"));
    } else {
        QVERIFY(!shown(shell.get(), "shellDrawerClose"));
    }
}

void TestAccShellScreen::drawerCloses()
{
    const auto shell = makeShell({QStringLiteral("acc.manage")}, QSize(360, 640));
    click(shell.get(), "shellMenu");
    QVERIFY(shell->isDrawerOpen());
    click(shell.get(), "nav_cash");
    QVERIFY(!shell->isDrawerOpen());
    QCOMPARE(shell->currentKey(), QStringLiteral("cash"));
    QCOMPARE(title(shell.get()), accT(QStringLiteral("nav.cash")));
    QVERIFY(shown(shell.get(), "shellPage_cash"));

    auto *drawer = part<AccShellDrawer>(shell.get(), "shellDrawer");
    click(shell.get(), "shellMenu");
    click(shell.get(), "shellDrawerClose");
    QVERIFY(!shell->isDrawerOpen());

    click(shell.get(), "shellMenu");
    QTest::keyClick(drawer, Qt::Key_Escape);
    QVERIFY(!shell->isDrawerOpen());

    // A press on the panel stays in it; one on the dimmed screen closes the drawer.
    click(shell.get(), "shellMenu");
    QTest::mouseClick(part(shell.get(), "shellSidebarTitle"), Qt::LeftButton);
    QVERIFY(shell->isDrawerOpen());
    QTest::mouseClick(drawer, Qt::LeftButton, {}, QPoint(drawer->width() / 2 - 140, drawer->height() / 2));
    QVERIFY(!shell->isDrawerOpen());
    QCOMPARE(shell->currentKey(), QStringLiteral("cash"));
}

void TestAccShellScreen::resizingKeepsThePage()
{
    const auto shell = makeShell({QStringLiteral("acc.manage")});
    click(shell.get(), "nav_cash");
    shell->resize(700, 800);
    QVERIFY(!shown(shell.get(), "shellPanel"));
    QCOMPARE(shell->currentKey(), QStringLiteral("cash"));
    shell->openDrawer();
    QVERIFY(part<AccShellSidebarItem>(shell.get(), "nav_cash")->isSelected());
    QVERIFY(part(shell.get(), "shellDrawerPanel")->isAncestorOf(part(shell.get(), "nav_cash")));

    shell->resize(1280, 800);
    QVERIFY(!shell->isDrawerOpen());
    QVERIFY(shown(shell.get(), "shellPanel"));
    QVERIFY(part(shell.get(), "shellPanel")->isAncestorOf(part(shell.get(), "nav_cash")));
    QVERIFY(shown(shell.get(), "nav_cash"));
    QCOMPARE(shell->currentKey(), QStringLiteral("cash"));
    QVERIFY(shown(shell.get(), "shellPage_cash"));
}

void TestAccShellScreen::bootFailureShowsAndRefreshRetries()
{
    const auto shell = makeShell({QStringLiteral("acc.manage")});
    QVERIFY(shell->boot());
    QCOMPARE(shell->boot()->restaurant().name(), kRestaurant);
    QVERIFY(!shown(shell.get(), "shellBootError"));

    m_standin.scriptJson("GET", kBootPath, {{"message", "تعذر تحميل الملخص"}}, 500);
    click(shell.get(), "shellRefresh");
    QVERIFY(accWaitUntil([&] { return shell->bootError().has_value(); }));
    QVERIFY(shell->bootError()->contains(QStringLiteral("تعذر تحميل الملخص")));
    QVERIFY(shell->boot()); // the last summary stays
    QVERIFY(shown(shell.get(), "shellBootError"));
    QCOMPARE(part<QLabel>(shell.get(), "shellBootError")->text(), *shell->bootError());
    QCOMPARE(part<QLabel>(shell.get(), "shellBootError")->textFormat(), Qt::PlainText);

    m_standin.clearScripts();
    click(shell.get(), "shellRefresh");
    QVERIFY(!shell->bootError()); // cleared as the load starts
    QVERIFY(accWaitUntil([&] { return requestsTo(kBootPath) == 3; }));
    QTRY_VERIFY(!shown(shell.get(), "shellBootError"));
    QVERIFY(!shell->bootError());

    // The network itself fails: the short text of the failure.
    const auto unreachable = AccApi::withBaseUrl(QStringLiteral("http://127.0.0.1:1"));
    accRunTask(unreachable->saveToken(QStringLiteral("token")));
    AccShellScreen offline(*unreachable, *AccLocaleController::instance(), kRestaurant, {QStringLiteral("acc.manage")});
    QVERIFY(accWaitUntil([&] { return offline.bootError().has_value(); }));
    QVERIFY(!offline.bootError()->isEmpty());
    QVERIFY(!offline.boot());
    QTest::qWait(100); // the update check of that shell ends too
}

void TestAccShellScreen::onlyTheLastBootLoadCounts()
{
    const auto shell = makeShell({QStringLiteral("acc.manage")});
    m_standin.clearRequests();
    // The first load fails late; the refresh started after it succeeds at once.
    m_standin.script("GET", kBootPath, AccStandinReply::json(500, {{"message", "late"}}, 400));
    shell->loadBoot();
    QVERIFY(accWaitUntil([&] { return requestsTo(kBootPath) == 1; }));
    m_standin.clearScripts();
    shell->loadBoot();
    QVERIFY(accWaitUntil([&] { return requestsTo(kBootPath) == 2; }));
    QTest::qWait(700);
    QVERIFY(!shell->bootError());
    QVERIFY(shell->boot());
}

void TestAccShellScreen::signOut()
{
    const auto shell = makeShell({QStringLiteral("acc.manage")});
    QSignalSpy signedOut(shell.get(), &AccShellScreen::signedOut);
    click(shell.get(), "shellLogoutButton");
    click(shell.get(), "shellLogoutButton");
    QVERIFY(signedOut.wait());
    QTest::qWait(100);
    QCOMPARE(signedOut.count(), 1);
    QCOMPARE(requestsTo(kLogoutPath), 1);
    QCOMPARE(accRunTask(m_api->client().getToken()), std::nullopt);
    QVERIFY(!m_api->createdByName());

    // Signed out, the service refuses the next summary: the shell shows it.
    m_standin.clearRequests();
    shell->loadBoot();
    QVERIFY(accWaitUntil([&] { return shell->bootError().has_value(); }));
    QCOMPARE(requestsTo(kBootPath), 0); // refused before it is sent
}

void TestAccShellScreen::updateGate_data()
{
    QTest::addColumn<QString>("phase");
    QTest::addColumn<bool>("banner");
    QTest::addColumn<bool>("blocking");

    QTest::newRow("ok") << "ok" << false << false;
    QTest::newRow("grace") << "grace" << true << false;
    QTest::newRow("forced") << "forced" << false << true;
}

void TestAccShellScreen::updateGate()
{
    QFETCH(QString, phase);
    QFETCH(bool, banner);
    QFETCH(bool, blocking);

    m_standin.state()["update_phase"] = phase.toStdString();
    const auto shell = makeShell({QStringLiteral("acc.manage")});
    shell->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(shell.get()));
    AccAppUpdateGate *gate = shell->updateGate();
    QTRY_COMPARE(shell->updateStatus().phase(), phase);
    QCOMPARE(gate->status(), shell->updateStatus());
    QCOMPARE(gate->isBannerShown(), banner);
    QCOMPARE(gate->isBlocking(), blocking);
    if (banner) {
        QVERIFY(gate->bodyText().contains(QStringLiteral("9.0.0")));
        QVERIFY(gate->isCountingDown());
    }
    if (!blocking)
        return;

    // Nothing behind the card can be reached: not by keys, not by clicks.
    QVERIFY(part(shell.get(), "updateCard")->isAncestorOf(QApplication::focusWidget()));
    auto *cash = part<AccShellSidebarItem>(shell.get(), "nav_cash");
    QTest::keyClick(cash, Qt::Key_Space);
    QTest::mouseClick(cash, Qt::LeftButton);
    QTest::keyClick(shell->windowHandle(), Qt::Key_Tab);
    QVERIFY(part(shell.get(), "updateCard")->isAncestorOf(QApplication::focusWidget()));
    QCOMPARE(shell->currentKey(), QStringLiteral("dashboard"));

    // "Check again" asks the service; answered with "ok", the shell works again.
    const int checks = requestsTo(kUpdatePath);
    m_standin.state()["update_phase"] = "ok";
    click(shell.get(), "updateCardRecheck");
    QVERIFY(accWaitUntil([&] { return !gate->isBlocking(); }));
    QCOMPARE(requestsTo(kUpdatePath), checks + 1);
    QTest::mouseClick(cash, Qt::LeftButton);
    QCOMPARE(shell->currentKey(), QStringLiteral("cash"));
}

void TestAccShellScreen::relabelsAndMirrorsInPlace()
{
    const auto shell = makeShell({QStringLiteral("acc.manage")}, QSize(360, 640));
    shell->navigateTo(QStringLiteral("cash"));
    shell->openDrawer();
    const QWidget *panel = part(shell.get(), "shellDrawerPanel");
    QCOMPARE(panel->geometry().right(), shell->width() - 1); // Arabic: from the right

    AccLocaleController::instance()->setLocale(AccLocale::en);
    QCOMPARE(title(shell.get()), QStringLiteral("Cash"));
    QCOMPARE(part<AccShellSidebarItem>(shell.get(), "nav_cash")->text(), QStringLiteral("Cash"));
    QCOMPARE(part<AccShellSidebarItem>(shell.get(), "nav_pos_sales")->text(), QStringLiteral("Post sales"));
    QCOMPARE(part<QLabel>(shell.get(), "shellPageTitle")->text(), QStringLiteral("Cash"));
    QCOMPARE(part<QToolButton>(shell.get(), "shellMenu")->toolTip(), QStringLiteral("Menu"));
    QCOMPARE(panel->x(), 0); // English: from the left
    QVERIFY(shell->isDrawerOpen());
    QCOMPARE(shell->currentKey(), QStringLiteral("cash"));
    QStringList groupTitles;
    for (const QLabel *label : part(shell.get(), "shellNavList")->findChildren<QLabel *>())
        groupTitles.append(label->text());
    QCOMPARE(groupTitles, (QStringList{"MAIN", "OPERATIONS", "PREVIOUS OPERATIONS", "INVENTORY", "SETTINGS",
                                       "FINANCE"}));

    AccLocaleController::instance()->setLocale(AccLocale::ar);
    QCOMPARE(title(shell.get()), QStringLiteral("الصندوق"));
    QCOMPARE(panel->geometry().right(), shell->width() - 1);
}

void TestAccShellScreen::screenshots_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("drawer");
    QTest::addColumn<QString>("phase");
    QTest::addColumn<QString>("name");

    for (const AccLocale language : {AccLocale(AccLocale::ar), AccLocale(AccLocale::en)}) {
        const QString code = language.code();
        QTest::addRow("%s wide", qPrintable(code))
            << int(language) << QSize(1280, 800) << false << "ok" << QStringLiteral("shell-%1-wide").arg(code);
        QTest::addRow("%s narrow", qPrintable(code))
            << int(language) << QSize(360, 640) << false << "ok" << QStringLiteral("shell-%1-narrow").arg(code);
        QTest::addRow("%s drawer", qPrintable(code))
            << int(language) << QSize(360, 640) << true << "ok" << QStringLiteral("shell-%1-drawer").arg(code);
        QTest::addRow("%s grace", qPrintable(code))
            << int(language) << QSize(1280, 800) << false << "grace" << QStringLiteral("shell-%1-grace").arg(code);
        QTest::addRow("%s forced", qPrintable(code))
            << int(language) << QSize(1280, 800) << false << "forced" << QStringLiteral("shell-%1-forced").arg(code);
        QTest::addRow("%s forced narrow", qPrintable(code)) << int(language) << QSize(360, 640) << false << "forced"
                                                            << QStringLiteral("shell-%1-forced-narrow").arg(code);
        QTest::addRow("%s grace narrow", qPrintable(code)) << int(language) << QSize(360, 640) << false << "grace"
                                                           << QStringLiteral("shell-%1-grace-narrow").arg(code);
    }
}

void TestAccShellScreen::screenshots()
{
    QFETCH(int, language);
    QFETCH(QSize, size);
    QFETCH(bool, drawer);
    QFETCH(QString, phase);
    QFETCH(QString, name);

    AccLocaleController::instance()->setLocale(AccLocale(AccLocale::Value(language)));
    m_standin.state()["update_phase"] = phase.toStdString();
    const auto shell = makeShell({QStringLiteral("acc.manage")}, size);
    QTRY_COMPARE(shell->updateStatus().phase(), phase);
    if (drawer)
        shell->openDrawer();
    QTest::qWait(50);
    const QImage image = shell->grab().toImage();
    QVERIFY(!image.isNull());
    const QString folder = accTestOutputFolder();
    QVERIFY(image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
}

QTEST_MAIN(TestAccShellScreen)
#include "tst_acc_shell_screen.moc"
