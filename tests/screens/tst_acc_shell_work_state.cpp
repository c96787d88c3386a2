#include "screens/acc_history_kind.h"
#include "screens/acc_shell_navigation.h"
#include "screens/acc_shell_work_state.h"

#include <QtTest>

// The shell's bookkeeping of kept pages and work sessions, without widgets.
class TestAccShellWorkState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void openFormSurvivesATrip();
    void detailKeepsTheTopBar();
    void pageWithoutWorkIsDropped();
    void activeWorkWithoutForm();
    void closingASession_data();
    void closingASession();
    void hiddenPageReportingClosedKeepsItsSession();
    void sessionsKeepTheirFirstOrder();
    void unknownKeysGetNoSession();
    void manufacturingHandOver();
    void allowedHistoryKinds_data();
    void allowedHistoryKinds();
};

namespace {

const QString kDashboard = QStringLiteral("dashboard");
const QString kPurchases = QStringLiteral("purchases");
const QString kCash = QStringLiteral("cash");
const QString kStatement = QStringLiteral("supplier_statement");
const QString kStockCounts = QStringLiteral("stock_counts");
const QString kManufacturing = QStringLiteral("manufacturing_issue");

QStringList keysOf(const QList<AccWorkSession> &sessions)
{
    QStringList keys;
    for (const AccWorkSession &session : sessions)
        keys.append(session.key());
    return keys;
}

} // namespace

// An open purchase form survives a trip to Cash: the page keeps its identity,
// its session carries the reported title, and coming back hides the top bar.
void TestAccShellWorkState::openFormSurvivesATrip()
{
    AccShellWorkState work(kDashboard);
    work.navigate(kPurchases);
    const quint64 page = work.pageKey(kPurchases);
    QVERIFY(!work.hideChrome());

    work.handleFormOpen(kPurchases, true);
    QVERIFY(work.hideChrome());
    QCOMPARE(work.session(kPurchases)->title, QString()); // the page's name until a title comes
    QVERIFY(work.dockSessions().isEmpty());               // the only session is the current page's
    work.handleFormOpen(kPurchases, true, QStringLiteral("  PI-000123 "));
    QCOMPARE(work.session(kPurchases)->title, QStringLiteral("PI-000123"));
    work.handleFormOpen(kPurchases, true, QStringLiteral("   ")); // a blank title keeps the last one
    QCOMPARE(work.session(kPurchases)->title, QStringLiteral("PI-000123"));

    work.navigate(kCash);
    QVERIFY(!work.hideChrome());
    QCOMPARE(work.aliveKeys(), (QStringList{kPurchases, kCash}));
    QCOMPARE(keysOf(work.dockSessions()), QStringList{kPurchases});
    QCOMPARE(work.dockSessions().first().nav.icon, AccShellNavigation::navByKey(kPurchases)->icon);

    work.navigate(kPurchases);
    QVERIFY(work.hideChrome());
    QCOMPARE(work.pageKey(kPurchases), page);
    QVERIFY(work.dockSessions().isEmpty());
    QVERIFY(!work.isAlive(kCash));

    // The form closes on its own page: the session goes, the page stays current.
    work.handleFormOpen(kPurchases, false);
    QVERIFY(!work.hideChrome());
    QVERIFY(work.sessions().isEmpty());
    QVERIFY(work.isAlive(kPurchases));
    work.navigate(kCash);
    QVERIFY(!work.isAlive(kPurchases));
}

// A detail view in a list's place (a staff member's payroll) is kept like a
// form, but the top bar stays, also after a trip; a form on the same page
// later hides it.
void TestAccShellWorkState::detailKeepsTheTopBar()
{
    const QString payroll = QStringLiteral("payroll");
    AccShellWorkState work(kDashboard);
    work.navigate(payroll);
    work.handleFormOpen(payroll, true, {}, true);
    QVERIFY(!work.hideChrome());
    QVERIFY(work.isFormOpen(payroll));
    work.navigate(kCash);
    QCOMPARE(keysOf(work.dockSessions()), QStringList{payroll});
    work.navigate(payroll);
    QVERIFY(!work.hideChrome());
    work.handleFormOpen(payroll, false, {}, true);
    QVERIFY(!work.hideChrome());
    work.handleFormOpen(payroll, true);
    QVERIFY(work.hideChrome());
}

// A page left without work is dropped: the next visit builds it anew. The
// dashboard never reports work, so every return to it builds it again.
void TestAccShellWorkState::pageWithoutWorkIsDropped()
{
    AccShellWorkState work(kDashboard);
    const quint64 first = work.pageKey(kDashboard);
    work.navigate(kCash);
    QCOMPARE(work.aliveKeys(), QStringList{kCash});
    QCOMPARE(work.existingPageKey(kDashboard), quint64(0));
    QVERIFY(work.sessions().isEmpty());
    work.navigate(kDashboard);
    QVERIFY(work.pageKey(kDashboard) != first);
}

// The supplier statement with a supplier selected: kept when left, with a
// session under the page's name; cleared after its return, it is dropped
// when left again.
void TestAccShellWorkState::activeWorkWithoutForm()
{
    AccShellWorkState work(kStatement);
    work.setWorkActive(kStatement, true);
    QVERIFY(work.sessions().isEmpty()); // no title: the session comes when the page is left
    QVERIFY(!work.hideChrome());
    work.navigate(kCash);
    QCOMPARE(keysOf(work.dockSessions()), QStringList{kStatement});
    QCOMPARE(work.session(kStatement)->title, QString());

    work.navigate(kStatement);
    QVERIFY(!work.hideChrome());
    work.setWorkActive(kStatement, false);
    QVERIFY(work.sessions().isEmpty());
    QVERIFY(work.isAlive(kStatement)); // current: stays
    work.navigate(kCash);
    QVERIFY(!work.isAlive(kStatement));

    // Inactive while hidden: dropped at once. A title names the session.
    work.navigate(kStatement);
    work.setWorkActive(kStatement, true, QStringLiteral("Acme"));
    QCOMPARE(work.session(kStatement)->title, QStringLiteral("Acme"));
    work.navigate(kCash);
    work.setWorkActive(kStatement, false);
    QVERIFY(work.sessions().isEmpty());
    QVERIFY(!work.isAlive(kStatement));
}

void TestAccShellWorkState::closingASession_data()
{
    QTest::addColumn<bool>("form");
    QTest::addColumn<bool>("current");
    QTest::newRow("hidden form") << true << false;
    QTest::newRow("hidden active work") << false << false;
    QTest::newRow("current form") << true << true;
}

void TestAccShellWorkState::closingASession()
{
    QFETCH(bool, form);
    QFETCH(bool, current);

    AccShellWorkState work(kPurchases);
    if (form)
        work.handleFormOpen(kPurchases, true, QStringLiteral("PI-1"));
    else
        work.setWorkActive(kPurchases, true, QStringLiteral("PI-1"));
    if (!current)
        work.navigate(kCash);
    work.closeSession(kPurchases);
    QVERIFY(work.sessions().isEmpty());
    QVERIFY(!work.keepsAlive(kPurchases));
    QVERIFY(!work.hideChrome());
    QCOMPARE(work.isAlive(kPurchases), current);
}

// A page kept alive while hidden that reports its form closed changes
// nothing; shown again, its session stays until it closes it there.
void TestAccShellWorkState::hiddenPageReportingClosedKeepsItsSession()
{
    AccShellWorkState work(kPurchases);
    work.handleFormOpen(kPurchases, true, QStringLiteral("PI-7"));
    work.navigate(kCash);
    work.handleFormOpen(kPurchases, false);
    QCOMPARE(keysOf(work.dockSessions()), QStringList{kPurchases});
    QVERIFY(work.isFormOpen(kPurchases));
    QVERIFY(work.isAlive(kPurchases));
}

// Sessions keep the order in which they were first made, whatever their
// titles become.
void TestAccShellWorkState::sessionsKeepTheirFirstOrder()
{
    AccShellWorkState work(kPurchases);
    work.handleFormOpen(kPurchases, true, QStringLiteral("PI-1"));
    work.navigate(QStringLiteral("transfers"));
    work.handleFormOpen(QStringLiteral("transfers"), true, QStringLiteral("TR-1"));
    work.navigate(kCash);
    work.handleFormOpen(kPurchases, true, QStringLiteral("PI-2"));
    QCOMPARE(keysOf(work.dockSessions()), (QStringList{kPurchases, QStringLiteral("transfers")}));
    QCOMPARE(work.session(kPurchases)->title, QStringLiteral("PI-2"));
    work.navigate(QStringLiteral("transfers"));
    work.navigate(kPurchases);
    QCOMPARE(keysOf(work.sessions()), (QStringList{kPurchases, QStringLiteral("transfers")}));
    QCOMPARE(keysOf(work.dockSessions()), QStringList{QStringLiteral("transfers")});
}

void TestAccShellWorkState::unknownKeysGetNoSession()
{
    AccShellWorkState work(kDashboard);
    work.handleFormOpen(QStringLiteral("not_a_page"), true, QStringLiteral("x"));
    work.setWorkActive(QStringLiteral("not_a_page"), true, QStringLiteral("x"));
    QVERIFY(work.sessions().isEmpty());
}

// The stock counts page hands a draft over: any manufacturing issue page is
// dropped with its work and session, the draft waits until the rebuilt page
// has opened it.
void TestAccShellWorkState::manufacturingHandOver()
{
    AccShellWorkState work(kManufacturing);
    work.handleFormOpen(kManufacturing, true, QStringLiteral("MI-1"));
    const quint64 oldPage = work.pageKey(kManufacturing);
    work.navigate(kStockCounts);
    work.handleFormOpen(kStockCounts, true);

    work.handOverManufacturingDraft(42);
    QCOMPARE(work.pendingManufacturingDraftId(), std::optional<qint64>(42));
    QVERIFY(!work.isAlive(kManufacturing));
    QVERIFY(!work.keepsAlive(kManufacturing));
    QVERIFY(!work.session(kManufacturing));

    work.navigate(kManufacturing);
    QVERIFY(work.pageKey(kManufacturing) != oldPage);
    QCOMPARE(keysOf(work.dockSessions()), QStringList{kStockCounts});
    work.consumeManufacturingDraft();
    QCOMPARE(work.pendingManufacturingDraftId(), std::nullopt);

    // Handed over while the manufacturing page is the one shown: it is built
    // afresh in its place.
    work.handleFormOpen(kManufacturing, true);
    const quint64 shown = work.pageKey(kManufacturing);
    work.handOverManufacturingDraft(43);
    QVERIFY(work.isAlive(kManufacturing));
    QVERIFY(work.pageKey(kManufacturing) != shown);
    QVERIFY(!work.hideChrome());
}

void TestAccShellWorkState::allowedHistoryKinds_data()
{
    using K = AccHistoryKind;
    QTest::addColumn<QStringList>("permissions");
    QTest::addColumn<QList<AccHistoryKind>>("kinds");

    QTest::newRow("manage") << QStringList{"acc.manage"}
                            << QList<K>{K::purchases, K::expenses,     K::receipts,       K::stockCounts,
                                        K::manufacturing, K::waste, K::purchaseReturns};
    QTest::newRow("purchases") << QStringList{"acc.purchases"} << QList<K>{K::purchases, K::purchaseReturns};
    QTest::newRow("expenses") << QStringList{"acc.expenses"} << QList<K>{K::expenses, K::receipts};
    QTest::newRow("movements") << QStringList{"acc.movements"} << QList<K>{K::manufacturing, K::waste};
    QTest::newRow("stock counts and expenses") << QStringList{"acc.stock_counts", "acc.expenses"}
                                               << QList<K>{K::expenses, K::receipts, K::stockCounts};
    QTest::newRow("none") << QStringList{} << QList<K>{};
    QTest::newRow("case matters") << QStringList{"Acc.Purchases", "acc.cash"} << QList<K>{};
}

void TestAccShellWorkState::allowedHistoryKinds()
{
    QFETCH(QStringList, permissions);
    QFETCH(QList<AccHistoryKind>, kinds);
    QCOMPARE(accAllowedHistoryKinds(AccShellNavigation(permissions)), kinds);
}

QTEST_GUILESS_MAIN(TestAccShellWorkState)
#include "tst_acc_shell_work_state.moc"
