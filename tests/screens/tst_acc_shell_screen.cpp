#include "core/acc_failure_words.h"
#include "l10n/acc_locale_controller.h"
#include "screens/acc_app_update_gate.h"
#include "screens/acc_language_button.h"
#include "screens/acc_shell_drawer.h"
#include "screens/acc_shell_screen.h"
#include "screens/acc_shell_sidebar.h"
#include "screens/acc_shell_sidebar_item.h"
#include "screens/acc_shell_top_bar.h"
#include "services/acc_api.h"
#include "support/acc_service_bench.h"
#include "theme/acc_icon_cache.h"
#include "theme/acc_theme.h"
#include "widgets/acc_elided_label.h"
#include "widgets/acc_filled_box.h"
#include "widgets/acc_list_page.h"
#include "widgets/acc_page_layout.h"
#include "widgets/acc_page_toolbar.h"
#include "widgets/acc_program_look.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <memory>

// The tests share the bench and the global locale but no shell, so a test may leave either changed
// as long as init() resets what it touched.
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
    void bootAnswerWithoutASummaryFails_data();
    void bootAnswerWithoutASummaryFails();
    void onlyTheLastBootLoadCounts();
    void signOut();
    void destroyedWhileLoading();
    void updateGate_data();
    void updateGate();
    void relabelsAndMirrorsInPlace();
    void sidebarIconsAreDrawnOnce();

private:
    // A shown shell over the demo, with its boot summary and update check in;
    // null when the boot summary never came.
    std::unique_ptr<AccShellScreen> makeShell(const QStringList &permissions, QSize size = QSize(1280, 800));
    AccStandin &standin() { return m_bench->standin(); }
    int requestsTo(const char *path) const { return m_bench->standin().requestsTo(path); }

    // Made in initTestCase() and dropped in cleanupTestCase(). The shells use its API object and
    // are local to their tests, so they are gone before it.
    std::unique_ptr<AccServiceBench> m_bench;
};

namespace {

const char *const kBootPath = "/api/v1/accounting/bootstrap";
const char *const kUpdatePath = "/api/v1/app-updates/check";
const char *const kLogoutPath = "/api/v1/accounting/auth/logout";
// Handed to the shell for its sidebar and also expected in the demo's boot answer, so it has to
// equal the name the demo serves.
const QString kRestaurant = QStringLiteral("مطعم الديوان");

// Finds a descendant by object name and type; null when the name is absent or belongs to another
// type. Without the flush below, a page just left would still be found and checks that it is gone
// would fail.
template<typename T = QWidget>
T *part(const QWidget *shell, const char *name)
{
    // Pages the shell dropped are deleted on the next turn of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return shell->findChild<T *>(QString::fromLatin1(name));
}

// A missing widget counts as not shown. Visibility is judged relative to the shell, so the answer
// does not depend on the shell's own window being shown.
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

// Takes the expected keys from the navigation rules themselves, so the sidebar is compared with
// those rules and not with a second copy of them.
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

// Clicks the middle of the widget. A failed QVERIFY2 returns from this helper only: the failure is
// recorded, but the calling test runs on to its next line.
void click(const QWidget *shell, const char *name)
{
    QWidget *widget = part(shell, name);
    QVERIFY2(widget && widget->isVisibleTo(shell->window()), name);
    QTest::mouseClick(widget, Qt::LeftButton);
}

} // namespace

void TestAccShellScreen::initTestCase()
{
    accApplyProgramLook(qApp);
    // Starts signed out because init() signs in before each test, also after one that signed out.
    m_bench = std::make_unique<AccServiceBench>(AccServiceBenchOptions{.demo = true, .signedIn = false});
}

// Undoes what tests leave behind: the English locale, a "forced" update phase, scripted answers
// and a finished sign-out. Shared state changed by a new test belongs here too, since a failed
// check can skip a test's own clean-up.
void TestAccShellScreen::init()
{
    AccLocaleController::instance()->setLocale(AccLocale::ar);
    standin().state()["update_phase"] = "ok";
    standin().clearScripts();
    m_bench->signIn();
}

void TestAccShellScreen::cleanupTestCase()
{
    // Answers still on their way land before the service goes.
    m_bench.reset();
}

// Builds and shows a shell, then lets the bench settle. A boot error counts as an arrived answer
// just like a summary, which the tests of failed loads rely on; with neither, the result is null
// and callers must check it before use.
std::unique_ptr<AccShellScreen> TestAccShellScreen::makeShell(const QStringList &permissions, QSize size)
{
    auto shell = std::make_unique<AccShellScreen>(m_bench->api(), *AccLocaleController::instance(), kRestaurant,
                                                  permissions);
    // The size is set before showing, so the shell is first shown at the width under test.
    shell->resize(size);
    shell->show();
    if (!m_bench->settle() || !(shell->boot() || shell->bootError()))
        return nullptr;
    return shell;
}

void TestAccShellScreen::startPageFollowsTheRights_data()
{
    QTest::addColumn<QStringList>("permissions");
    QTest::addColumn<QString>("start");

    QTest::newRow("manage") << QStringList{"acc.manage"} << "dashboard";
    QTest::newRow("expenses") << QStringList{"acc.expenses"} << "expenses";
    QTest::newRow("movements") << QStringList{"acc.movements"} << "operations_history";
    // The start page is the first visible one in display order, not the one named after the right:
    // currency_exchange comes before vouchers.
    QTest::newRow("vouchers") << QStringList{"acc.vouchers"} << "currency_exchange";
    QTest::newRow("menu items") << QStringList{"acc.menu_items", "acc.unknown"} << "recipes";
}

void TestAccShellScreen::startPageFollowsTheRights()
{
    QFETCH(QStringList, permissions);
    QFETCH(QString, start);

    const auto shell = makeShell(permissions);
    QVERIFY2(shell, "the boot summary did not arrive");
    QCOMPARE(shell->currentKey(), start);
    QCOMPARE(shell->currentNav()->key, start);
    QCOMPARE(title(shell.get()), accT(QStringLiteral("nav.") + start));
    QCOMPARE(sidebarKeys(shell.get()), visibleKeys(permissions));
    const QByteArray page = "shellPage_" + start.toLatin1();
    QVERIFY(shown(shell.get(), page.constData()));
    // Checks each entry, so exactly the start page's entry is selected and no other.
    for (const AccShellSidebarItem *item : part<AccShellSidebar>(shell.get(), "shellSidebar")->items())
        QCOMPARE(item->isSelected(), item->nav().key == start);
    // Of these rows only acc.manage opens the dashboard, and it is also the only one that starts
    // there, so one comparison covers both cases.
    QCOMPARE(shell->can(QStringLiteral("dashboard")), start == QLatin1String("dashboard"));
    // No plain QLabel goes by this name; the restaurant name sits in an AccElidedLabel, and the
    // lookup on the next line has to ask for that type.
    QCOMPARE(part<QLabel>(shell.get(), "shellRestaurantName") != nullptr, false);
    QCOMPARE(part<AccElidedLabel>(shell.get(), "shellRestaurantName")->text(), kRestaurant);
    QVERIFY(shell->boot());
}

void TestAccShellScreen::noPermissions_data()
{
    QTest::addColumn<QStringList>("permissions");
    QTest::newRow("none") << QStringList();
    // Each name fails for its own reason: the first is unknown, the recipes page opens with
    // acc.menu_items instead, and the last differs from acc.manage in letter case.
    QTest::newRow("matching no page") << QStringList{"acc.unknown", "acc.recipes", "Acc.Manage"};
}

void TestAccShellScreen::noPermissions()
{
    QFETCH(QStringList, permissions);

    const auto shell = makeShell(permissions);
    QVERIFY2(shell, "the boot summary did not arrive");
    QLabel *text = nullptr;
    // The label is found by its text. If several labels carried it, the last one would be checked.
    for (QLabel *label : shell->findChildren<QLabel *>()) {
        if (label->text() == AccShellScreen::noPermissionsText())
            text = label;
    }
    QVERIFY(text && text->isVisible());
    QVERIFY(!shell->updateGate());
    QVERIFY(!part(shell.get(), "shellSidebar"));
    // Even a direct call must not open a page when no right allows one.
    shell->navigateTo(QStringLiteral("dashboard"));
    QVERIFY(!shell->currentNav());

    // The bar keeps the language and the way out; nothing acts on pages.
    QVERIFY(shown(shell.get(), "shellTopBar"));
    QVERIFY(part<AccLanguageButton>(shell.get(), "accLanguageButton")->isVisibleTo(shell.get()));
    QVERIFY(!shown(shell.get(), "shellRefresh"));
    QVERIFY(!shown(shell.get(), "shellMenu"));
    QVERIFY(shown(shell.get(), "shellLogoutButton"));
    // At this width sign-out moves from the button to an icon, while the menu button stays away
    // because there is no sidebar to open.
    shell->resize(360, 640);
    QVERIFY(!shown(shell.get(), "shellMenu"));
    QVERIFY(!shown(shell.get(), "shellLogoutButton"));
    // Compared as a difference, so sign-outs sent before this point do not matter.
    const int logouts = requestsTo(kLogoutPath);
    QSignalSpy signedOut(shell.get(), &AccShellScreen::signedOut);
    click(shell.get(), "shellLogoutIcon");
    // wait() counts only signals that come after it is called, so sign-out has to finish on a
    // later turn of the event loop and not inside the click.
    QVERIFY(signedOut.wait());
    QCOMPARE(requestsTo(kLogoutPath), logouts + 1);
}

void TestAccShellScreen::navigatesOnlyToVisiblePages()
{
    // The two rights open pages in the operations and stock groups. Operations comes first, which
    // makes expenses the start page.
    const auto shell = makeShell({QStringLiteral("acc.expenses"), QStringLiteral("acc.items")});
    QVERIFY2(shell, "the boot summary did not arrive");
    QCOMPARE(shell->currentKey(), QStringLiteral("expenses"));
    // Two real pages without the right, an unknown key and an empty one: each call is ignored and
    // the current page stays.
    for (const char *key : {"purchases", "dashboard", "not_a_page", ""}) {
        shell->navigateTo(QString::fromLatin1(key));
        QCOMPARE(shell->currentKey(), QStringLiteral("expenses"));
    }
    // The fill behind the page depends on the page: scaffold for expenses here, surface once items
    // is open.
    QCOMPARE(part<AccFilledBox>(shell.get(), "shellContent")->fill(), AccColors::scaffold);

    click(shell.get(), "nav_items");
    QCOMPARE(shell->currentKey(), QStringLiteral("items"));
    QCOMPARE(title(shell.get()), accT(QStringLiteral("nav.items")));
    QVERIFY(shown(shell.get(), "shellPage_items"));
    // The page left behind is dropped, not just hidden.
    QVERIFY(!part(shell.get(), "shellPage_expenses"));
    QVERIFY(part<AccShellSidebarItem>(shell.get(), "nav_items")->isSelected());
    QVERIFY(!part<AccShellSidebarItem>(shell.get(), "nav_expenses")->isSelected());
    QCOMPARE(part<AccFilledBox>(shell.get(), "shellContent")->fill(), AccColors::surface);
}

// The rows sit on both sides of each limit: from 900 the panel is fixed, below it the drawer takes
// over; from 600 the title is 17 with 16 padding, at 599 it is 15 with 8. The drawer is 320 wide,
// but 310 on a 360 screen. The 0 in the wide rows is never compared.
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

    QVERIFY2(shell, "the boot summary did not arrive");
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

    // Also called at wide widths, where it must do nothing, as the panel is already in view.
    shell->openDrawer();
    QCOMPARE(shell->isDrawerOpen(), !wide);
    if (!wide) {
        const QWidget *panel = part(shell.get(), "shellDrawerPanel");
        QCOMPARE(panel->width(), drawerWidth);
        QCOMPARE(panel->height(), shell->height());
        // In the narrow layout the sidebar lives inside the drawer's panel.
        QVERIFY(panel->isAncestorOf(part(shell.get(), "shellSidebar")));
        QVERIFY(shown(shell.get(), "shellDrawerClose"));
    } else {
        QVERIFY(!shown(shell.get(), "shellDrawerClose"));
    }
}

// Tries the ways to close the drawer one after another: choosing a page, the close button, Escape
// and a press beside the panel. Each needs it open, so the menu is clicked again before each.
void TestAccShellScreen::drawerCloses()
{
    const auto shell = makeShell({QStringLiteral("acc.manage")}, QSize(360, 640));
    QVERIFY2(shell, "the boot summary did not arrive");
    click(shell.get(), "shellMenu");
    QVERIFY(shell->isDrawerOpen());
    click(shell.get(), "nav_cash");
    QVERIFY(!shell->isDrawerOpen());
    QCOMPARE(shell->currentKey(), QStringLiteral("cash"));
    QCOMPARE(title(shell.get()), accT(QStringLiteral("nav.cash")));
    QVERIFY(shown(shell.get(), "shellPage_cash"));

    // The pointer is used across several openings, so closing must hide the drawer and not delete
    // it.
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
    // Aims left of the panel. With the drawer as wide as the 360 shell, x is 180 - 140 = 40, and
    // the 310 wide panel, on the right in Arabic, begins at 50. In English the panel lies on the
    // left and the same point would hit it.
    QTest::mouseClick(drawer, Qt::LeftButton, {}, QPoint(drawer->width() / 2 - 140, drawer->height() / 2));
    QVERIFY(!shell->isDrawerOpen());
    QCOMPARE(shell->currentKey(), QStringLiteral("cash"));
}

void TestAccShellScreen::resizingKeepsThePage()
{
    const auto shell = makeShell({QStringLiteral("acc.manage")});
    QVERIFY2(shell, "the boot summary did not arrive");
    click(shell.get(), "nav_cash");
    // 700 is below the limit of 900, so the fixed panel goes away while the page stays.
    shell->resize(700, 800);
    QVERIFY(!shown(shell.get(), "shellPanel"));
    QCOMPARE(shell->currentKey(), QStringLiteral("cash"));
    shell->openDrawer();
    QVERIFY(part<AccShellSidebarItem>(shell.get(), "nav_cash")->isSelected());
    QVERIFY(part(shell.get(), "shellDrawerPanel")->isAncestorOf(part(shell.get(), "nav_cash")));

    // Widening with the drawer open has to close it and bring the entries back into the fixed
    // panel, or they would stay inside a hidden drawer.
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
    QVERIFY2(shell, "the boot summary did not arrive");
    QVERIFY(shell->boot());
    QCOMPARE(shell->boot()->restaurant().name(), kRestaurant);
    QVERIFY(!shown(shell.get(), "shellBootError"));

    // The message in the failing answer must reach the user, so the error is checked for this very
    // text.
    standin().scriptJson("GET", kBootPath, {{"message", "تعذر تحميل الملخص"}}, 500);
    click(shell.get(), "shellRefresh");
    QVERIFY(accWaitUntil([&] { return shell->bootError().has_value(); }));
    QVERIFY(shell->bootError()->contains(QStringLiteral("تعذر تحميل الملخص")));
    QVERIFY(shell->boot()); // the last summary stays
    QVERIFY(shown(shell.get(), "shellBootError"));
    QCOMPARE(part<QLabel>(shell.get(), "shellBootError")->text(), *shell->bootError());
    // The text can come from the service, so the label must show it as it is and not read it as
    // markup.
    QCOMPARE(part<QLabel>(shell.get(), "shellBootError")->textFormat(), Qt::PlainText);

    // Without the script the demo answers again, so the next refresh succeeds.
    standin().clearScripts();
    click(shell.get(), "shellRefresh");
    QVERIFY(!shell->bootError()); // cleared as the load starts
    // Three boot requests: the one from makeShell(), the failed refresh and this retry.
    QVERIFY(accWaitUntil([&] { return requestsTo(kBootPath) == 3; }));
    QTRY_VERIFY(!shown(shell.get(), "shellBootError"));
    QVERIFY(!shell->bootError());

    // The network itself fails: the short text of the failure.
    AccServiceBench unreachable({.reachable = false});
    // Declared after its bench, so it is destroyed first and never outlives the API it uses. It is
    // not shown, so the boot load must start without that.
    AccShellScreen offline(unreachable.api(), *AccLocaleController::instance(), kRestaurant, {QStringLiteral("acc.manage")});
    QVERIFY(unreachable.settle());
    QCOMPARE(offline.bootError(), std::optional<QString>(AccFailureWords::text(AccFailureWords::Word::unreachable)));
    QVERIFY(!offline.boot());
}

void TestAccShellScreen::bootAnswerWithoutASummaryFails_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("error"); // empty: a summary
    const QByteArray json = "application/json; charset=utf-8";
    // Each row is answered with status 200, so the failure can come only from the body, and the
    // expected text carries that status.
    const QString unexpected = AccFailureWords::text(AccFailureWords::Word::unexpectedAnswer, 200);
    QTest::newRow("portal page") << QByteArray("text/html") << QByteArray("<html><body>Wi-Fi</body></html>")
                                 << unexpected;
    QTest::newRow("empty") << json << QByteArray() << unexpected;
    // The summary's key sits inside a list element, not at the top level, so it does not count.
    QTest::newRow("a list") << json << QByteArray(R"([{"restaurant":{"name":"x"}}])") << unexpected;
    QTest::newRow("cut-off JSON") << json << QByteArray(R"({"restaurant":{"name":"Diw)") << unexpected;
    // A message in the answer is shown as it stands instead of the general text.
    QTest::newRow("message only") << json << QByteArray(R"({"message":"x"})") << QStringLiteral("x");
    QTest::newRow("summary only") << json << QByteArray(R"({"summary":{"items":3}})") << QString();
    // The balance comes as a string and must be read as the number 12.5.
    QTest::newRow("cash only") << json << QByteArray(R"({"cash":{"balance":"12.5"}})") << QString();
}

// A boot answer holding none of the summary's keys is a failed load, not an
// empty restaurant; one holding some of them is a summary.
void TestAccShellScreen::bootAnswerWithoutASummaryFails()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, answer);
    QFETCH(QString, error);
    // Scripted before the shell is made, because its first load has to meet this answer.
    standin().script("GET", kBootPath, 200, answer, contentType);
    const auto shell = makeShell({QStringLiteral("acc.manage")});
    QVERIFY2(shell, "the boot summary did not arrive");
    if (error.isEmpty()) {
        QVERIFY(!shell->bootError());
        QVERIFY(shell->boot());
        const std::optional<AccBootstrapCash> cash = shell->boot()->cash();
        // One check serves both good rows: the first has three items, the second a cash balance of
        // 12.5, and either one proves that the partial answer was read.
        QVERIFY(shell->boot()->summary().items() == std::optional<qint64>(3)
                || (cash && cash->balance() == std::optional<double>(12.5)));
        return;
    }
    QCOMPARE(shell->bootError(), std::optional<QString>(error));
    QVERIFY(!shell->boot());
    QVERIFY(shown(shell.get(), "shellBootError"));
    QCOMPARE(part<QLabel>(shell.get(), "shellBootError")->text(), error);

    standin().clearScripts();
    // A failed first load must not be final: the refresh meets the demo's answer and clears the
    // error.
    click(shell.get(), "shellRefresh");
    QVERIFY(m_bench->settle());
    QVERIFY(!shell->bootError());
    QVERIFY(!shown(shell.get(), "shellBootError"));
    QCOMPARE(shell->boot()->restaurant().name(), kRestaurant);
}

void TestAccShellScreen::onlyTheLastBootLoadCounts()
{
    const auto shell = makeShell({QStringLiteral("acc.manage")});
    QVERIFY2(shell, "the boot summary did not arrive");
    // Starts the count afresh, so the 2 below means the held load and the refresh, without the
    // load from makeShell().
    standin().clearRequests();
    // The first load fails, but only after the refresh started after it has
    // succeeded: its late answer must not count.
    standin().script("GET", kBootPath, AccStandinReply::json(500, {{"message", "late"}}).heldBack());
    shell->loadBoot();
    // The script may go only once the first request is held; cleared earlier, that request could
    // meet the demo's answer instead.
    QVERIFY(accWaitUntil([&] { return standin().heldCount() == 1; }));
    standin().clearScripts();
    shell->loadBoot();
    // The one request still in flight is the held one, so the second load has its answer.
    QVERIFY(accWaitUntil([&] { return m_bench->client().requestsInFlight() == 1; }));
    QCOMPARE(requestsTo(kBootPath), 2);
    QVERIFY(!shell->bootError());
    // One answer released shows that the first request was still waiting, so its failure really
    // arrives after the success.
    QCOMPARE(standin().releaseHeld(), 1);
    QVERIFY(m_bench->settle());
    QVERIFY(!shell->bootError());
    QVERIFY(shell->boot());
}

void TestAccShellScreen::signOut()
{
    const auto shell = makeShell({QStringLiteral("acc.manage")});
    QVERIFY2(shell, "the boot summary did not arrive");
    QSignalSpy signedOut(shell.get(), &AccShellScreen::signedOut);
    // The second click comes before the event loop has run, while the first sign-out is still
    // under way, and must not send another.
    click(shell.get(), "shellLogoutButton");
    click(shell.get(), "shellLogoutButton");
    QVERIFY(signedOut.wait());
    // Gives a second sign-out time to show up before the counts are taken.
    QVERIFY(m_bench->settle());
    QCOMPARE(signedOut.count(), 1);
    QCOMPARE(requestsTo(kLogoutPath), 1);
    // Signing out also forgets the stored token and the name used for new records.
    QCOMPARE(accRunTask(m_bench->client().getToken()), std::nullopt);
    QVERIFY(!m_bench->api().createdByName());

    // Signed out, the service refuses the next summary: the shell shows it.
    standin().clearRequests();
    shell->loadBoot();
    QVERIFY(accWaitUntil([&] { return shell->bootError().has_value(); }));
    QCOMPARE(requestsTo(kBootPath), 0); // refused before it is sent
}

void TestAccShellScreen::updateGate_data()
{
    QTest::addColumn<QString>("phase");
    QTest::addColumn<bool>("banner");
    QTest::addColumn<bool>("blocking");

    // "ok" shows nothing, "grace" a banner with a countdown while the shell stays usable, "forced"
    // a card that blocks the shell.
    QTest::newRow("ok") << "ok" << false << false;
    QTest::newRow("grace") << "grace" << true << false;
    QTest::newRow("forced") << "forced" << false << true;
}

void TestAccShellScreen::updateGate()
{
    QFETCH(QString, phase);
    QFETCH(bool, banner);
    QFETCH(bool, blocking);

    // Set before the shell is made, so that its update check already gets this phase.
    standin().state()["update_phase"] = phase.toStdString();
    const auto shell = makeShell({QStringLiteral("acc.manage")});
    QVERIFY2(shell, "the boot summary did not arrive");
    shell->activateWindow();
    // Without an active window there is no focus widget, and the focus checks below would fail.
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
    // Both events go straight to the entry, past whatever covers it, so a card drawn on top is not
    // enough: the entry itself must not react.
    QTest::keyClick(cash, Qt::Key_Space);
    QTest::mouseClick(cash, Qt::LeftButton);
    // Sent to the window, so it takes the normal way through focus handling; Tab must not lead out
    // of the card.
    QTest::keyClick(shell->windowHandle(), Qt::Key_Tab);
    QVERIFY(part(shell.get(), "updateCard")->isAncestorOf(QApplication::focusWidget()));
    QCOMPARE(shell->currentKey(), QStringLiteral("dashboard"));

    // "Check again" asks the service; answered with "ok", the shell works again.
    const int checks = requestsTo(kUpdatePath);
    standin().state()["update_phase"] = "ok";
    click(shell.get(), "updateCardRecheck");
    QVERIFY(accWaitUntil([&] { return !gate->isBlocking(); }));
    QCOMPARE(requestsTo(kUpdatePath), checks + 1);
    // The same entry, still held by pointer, works again once the block is lifted.
    QTest::mouseClick(cash, Qt::LeftButton);
    QCOMPARE(shell->currentKey(), QStringLiteral("cash"));
}

// Switches the language with the drawer open. Title, entries, page and drawer must follow at once,
// without being rebuilt: the panel pointer is taken once and used after both switches, and the
// checks do not wait for the event loop.
void TestAccShellScreen::relabelsAndMirrorsInPlace()
{
    const auto shell = makeShell({QStringLiteral("acc.manage")}, QSize(360, 640));
    QVERIFY2(shell, "the boot summary did not arrive");
    shell->navigateTo(QStringLiteral("cash"));
    shell->openDrawer();
    const QWidget *panel = part(shell.get(), "shellDrawerPanel");
    // QRect::right() is x + width - 1, so a panel touching the right edge of a 360 wide shell ends
    // at 359.
    QCOMPARE(panel->geometry().right(), shell->width() - 1); // Arabic: from the right

    AccLocaleController::instance()->setLocale(AccLocale::en);
    QCOMPARE(title(shell.get()), QStringLiteral("Cash"));
    QCOMPARE(part<AccShellSidebarItem>(shell.get(), "nav_cash")->text(), QStringLiteral("Cash"));
    QCOMPARE(part<AccShellSidebarItem>(shell.get(), "nav_pos_sales")->text(), QStringLiteral("Post sales"));
    // The page shown relabels itself in place.
    const auto *page = shell->findChild<AccListPage *>(QStringLiteral("shellPage_cash"));
    QVERIFY(page);
    QCOMPARE(page->frame()->toolbar()->titleLabel()->text(), QStringLiteral("Cash"));
    QCOMPARE(part<QToolButton>(shell.get(), "shellMenu")->toolTip(), QStringLiteral("Menu"));
    QCOMPARE(panel->x(), 0); // English: from the left
    QVERIFY(shell->isDrawerOpen());
    QCOMPARE(shell->currentKey(), QStringLiteral("cash"));
    QStringList groupTitles;
    // Takes in each QLabel below the list, so a plain QLabel added to an entry would turn up among
    // the group titles and fail the comparison.
    for (const QLabel *label : part(shell.get(), "shellNavList")->findChildren<QLabel *>())
        groupTitles.append(label->text());
    QCOMPARE(groupTitles, (QStringList{"MAIN", "OPERATIONS", "PREVIOUS OPERATIONS", "INVENTORY", "SETTINGS",
                                       "FINANCE"}));

    AccLocaleController::instance()->setLocale(AccLocale::ar);
    QCOMPARE(title(shell.get()), QStringLiteral("الصندوق"));
    QCOMPARE(panel->geometry().right(), shell->width() - 1);
}

// The entries take their icons from the icon cache: painting the panel again
// draws no glyph anew.
void TestAccShellScreen::sidebarIconsAreDrawnOnce()
{
    // Empties the cache of what earlier tests painted, so the count comes from this shell alone.
    AccIconCache::clear();
    const auto shell = makeShell({QStringLiteral("acc.manage")});
    QVERIFY2(shell, "the boot summary did not arrive");
    QWidget *panel = part(shell.get(), "shellSidebar");
    // grab() renders the panel at once, so its icons are in the cache when the count is read.
    panel->grab();
    const int drawn = AccIconCache::count();
    // Shows that painting really filled the cache; otherwise the last comparison could pass with
    // zero on both sides.
    QVERIFY(drawn >= 10);
    panel->grab();
    panel->grab();
    QCOMPARE(AccIconCache::count(), drawn);
}

// The template for every page: destroyed while its loads are under way. Its
// GETs end with it (the service sees the connections close) and nothing of it
// runs again.
void TestAccShellScreen::destroyedWhileLoading()
{
    standin().script("GET", kBootPath, AccStandinReply::json(200, AccJson::object()).heldBack());
    // Built by hand because makeShell() waits for the boot load to end, and here it is held back
    // on purpose.
    auto shell = std::make_unique<AccShellScreen>(m_bench->api(), *AccLocaleController::instance(), kRestaurant,
                                                  QStringList{QStringLiteral("acc.manage")});
    shell->show();
    // Both requests have reached the service before the shell goes, so it is destroyed in the
    // middle of a load and not before one.
    QVERIFY(accWaitUntil([&] { return standin().heldCount() == 1 && requestsTo(kUpdatePath) == 1; }));
    QVERIFY(!shell->boot() && !shell->bootError());

    shell.reset();
    QVERIFY(accWaitUntil([&] { return standin().heldOpen() == 0; }));
    // No held answer is left to release, as nobody waits for it any more.
    QCOMPARE(standin().releaseHeld(), 0);
    QVERIFY(m_bench->settle());
    // Still a single request: the aborted load was not sent again.
    QCOMPARE(requestsTo(kBootPath), 1);
}

// Widgets, focus and window activation need a full QApplication.
QTEST_MAIN(TestAccShellScreen)
#include "tst_acc_shell_screen.moc"
