#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "screens/acc_page_factory.h"
#include "screens/acc_page_updates.h"
#include "screens/acc_placeholder_page.h"
#include "screens/acc_shell_screen.h"
#include "screens/acc_shell_work_scope.h"
#include "screens/acc_work_session_dock.h"
#include "support/acc_service_bench.h"
#include "support/acc_tab_order.h"
#include "theme/acc_theme.h"
#include "widgets/acc_confirm.h"
#include "widgets/acc_form_open_callback.h"
#include "widgets/acc_program_look.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QtTest>

#include <memory>

// The shell's page area with stand-in pages registered for the keys: pages
// kept while they hold work, the dock of work sessions, closing a session,
// the manufacturing hand-over and sign-out.
class TestAccShellWorkSessions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void everyKeyYieldsAPage();
    void pagesGetTheShellsValues();
    void openFormSurvivesATrip();
    void detailKeepsTheTopBar();
    void pageWithoutWorkComesBackNew();
    void activeWorkWithoutForm();
    void closingASession_data();
    void closingASession();
    void hiddenPageReportingClosedKeepsItsChip();
    void sessionsKeepTheirFirstOrder();
    void dockBuiltWithTheFirstSession();
    void manufacturingHandOver_data();
    void manufacturingHandOver();
    void signOutDiscardsEverything();
    void signOutAsksWhileAFormIsOpen_data();
    void signOutAsksWhileAFormIsOpen();

private:
    std::unique_ptr<AccShellScreen> makeShell(const QStringList &permissions = {QStringLiteral("acc.manage")});

    std::unique_ptr<AccServiceBench> m_bench;
};

namespace {

// A page standing in for a module's: a text field for its state, a form it
// opens and closes, work it reports through the work scope, and a button
// that leaves it from its own click handler.
class TestPage : public QWidget
{
public:
    TestPage(AccPageContext context, QWidget *parent)
        : QWidget(parent)
        , m_context(std::move(context))
    {
        setObjectName(QStringLiteral("shellPage_") + m_context.key);
        edit = new QLineEdit(this);
        leave = new QPushButton(QStringLiteral("leave"), this);
        leave->move(0, 40);
        connect(leave, &QPushButton::clicked, this, [this] { m_context.navigateTo(QStringLiteral("cash")); });
    }
    // A page reports its form closed as it goes.
    ~TestPage() override { m_context.onFormOpenChanged(false); }

    const AccPageContext &context() const { return m_context; }
    void openForm(const QString &title = {}) { m_context.onFormOpenChanged(true, title); }
    void openDetail() { m_context.onFormOpenChanged(true, {}, AccFormOpenCallback::Shown::detail); }
    void closeForm() { m_context.onFormOpenChanged(false); }
    void setWorkActive(bool active) { AccShellWorkScope::setActive(edit, active); }

    QLineEdit *edit = nullptr;
    QPushButton *leave = nullptr;

private:
    AccPageContext m_context;
};

const QStringList kTestKeys = {"dashboard", "purchases", "transfers", "supplier_statement", "stock_counts",
                               "manufacturing_issue"};

TestPage *page(const AccShellScreen &shell, const QString &key)
{
    return dynamic_cast<TestPage *>(shell.hostedPage(key));
}

void dropDeleted()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

AccWorkSessionDock *dock(const AccShellScreen &shell)
{
    return shell.findChild<AccWorkSessionDock *>(QStringLiteral("workSessionDock"));
}

QStringList dockKeys(const AccShellScreen &shell)
{
    QStringList keys;
    if (dock(shell) && dock(shell)->isVisibleTo(&shell)) {
        for (const AccWorkSession &session : dock(shell)->sessions())
            keys.append(session.key());
    }
    return keys;
}

QString chipText(const AccShellScreen &shell, const QString &key)
{
    const QAbstractButton *chip = dock(shell) ? dock(shell)->chip(key) : nullptr;
    return chip ? chip->text() : QString();
}

bool topBarShown(const AccShellScreen &shell)
{
    return shell.findChild<QWidget *>(QStringLiteral("shellTopBar"))->isVisibleTo(&shell);
}

// Answers every question with `choice` (none: dismissed) and records them.
struct Answerer
{
    explicit Answerer(std::optional<int> choice)
    {
        AccQuestionSeam::setAnswerer([this, choice](const AccQuestion &question) {
            asked.append(question);
            return choice;
        });
    }
    ~Answerer() { AccQuestionSeam::setAnswerer({}); }
    QList<AccQuestion> asked;
};

} // namespace

void TestAccShellWorkSessions::initTestCase()
{
    accApplyProgramLook(qApp);
    m_bench = std::make_unique<AccServiceBench>(AccServiceBenchOptions{.demo = true});
}

void TestAccShellWorkSessions::init()
{
    AccLocaleController::instance()->setLocale(AccLocale::en);
    for (const QString &key : kTestKeys) {
        AccPageFactory::setTestBuilder(key, [](const AccPageContext &context, QWidget *parent) {
            return new TestPage(context, parent);
        });
    }
}

void TestAccShellWorkSessions::cleanup()
{
    AccPageFactory::clearTestBuilders();
    dropDeleted();
}

void TestAccShellWorkSessions::cleanupTestCase()
{
    m_bench.reset();
}

std::unique_ptr<AccShellScreen> TestAccShellWorkSessions::makeShell(const QStringList &permissions)
{
    auto shell = std::make_unique<AccShellScreen>(m_bench->api(), *AccLocaleController::instance(),
                                                  QStringLiteral("مطعم الديوان"), permissions);
    shell->resize(1280, 800);
    shell->show();
    if (!m_bench->settle())
        return nullptr;
    return shell;
}

// Each of the 29 keys yields a page; a page not built yet shows its name in
// the current language, and a key outside the table gets the dashboard's.
void TestAccShellWorkSessions::everyKeyYieldsAPage()
{
    AccPageFactory::clearTestBuilders();
    QWidget parent;
    const AccRepositories repositories = AccRepositories::load(m_bench->api());
    QCOMPARE(AccPageFactory::keys().size(), 29);
    QCOMPARE(AccShellNavigation::table().size(), 29);
    for (const AccShellNavigation::Nav &nav : AccShellNavigation::table()) {
        QVERIFY2(AccPageFactory::keys().contains(nav.key), qPrintable(nav.key));
        AccLocaleController::instance()->setLocale(AccLocale::ar);
        const QString arabic = accT(nav.labelKey);
        QWidget *built = AccPageFactory::build(AccPageContext{.key = nav.key, .repositories = repositories}, &parent);
        QVERIFY(built);
        // A module's own page has its own tests; the others are placeholders.
        if (!qobject_cast<AccPlaceholderPage *>(built)) {
            delete built;
            continue;
        }
        QCOMPARE(built->objectName(), QStringLiteral("shellPage_") + nav.key);
        auto *title = built->findChild<QLabel *>(QStringLiteral("shellPageTitle"));
        QVERIFY(title);
        QCOMPARE(title->text(), accT(nav.labelKey));
        AccLocaleController::instance()->setLocale(AccLocale::en);
        QCOMPARE(title->text(), accT(nav.labelKey));
        QVERIFY(title->text() != arabic);
        delete built;
    }
    QWidget *other = AccPageFactory::build(AccPageContext{.key = QStringLiteral("nope"), .repositories = repositories},
                                           &parent);
    QCOMPARE(other->objectName(), QStringLiteral("shellPage_dashboard"));
}

// A page gets the shell's values when it is built, and those that change
// while it lives through the context's updates.
void TestAccShellWorkSessions::pagesGetTheShellsValues()
{
    AccPageFactory::setTestBuilder(QStringLiteral("recipes"), [](const AccPageContext &context, QWidget *parent) {
        return new TestPage(context, parent);
    });
    const auto shell = makeShell({QStringLiteral("acc.menu_items"), QStringLiteral("acc.expenses")});
    QVERIFY(shell);
    QCOMPARE(shell->currentKey(), QStringLiteral("expenses"));
    shell->navigateTo(QStringLiteral("recipes"));
    TestPage *recipes = page(*shell, QStringLiteral("recipes"));
    QVERIFY(recipes);
    const AccPageContext &context = recipes->context();
    QCOMPARE(context.restaurantName, QStringLiteral("مطعم الديوان"));
    QCOMPARE(context.businessType, std::optional<QString>(QStringLiteral("restaurant")));
    QVERIFY(!context.canViewReports);
    QCOMPARE(context.allowedHistoryKinds, (QList<AccHistoryKind>{AccHistoryKind::expenses, AccHistoryKind::receipts}));
    QCOMPARE(context.workScope->navKey(), QStringLiteral("recipes"));
    QCOMPARE(AccShellWorkScope::maybeOf(recipes->edit), context.workScope);
    QVERIFY(!AccShellWorkScope::maybeOf(shell.get()));

    QSignalSpy businessType(context.updates, &AccPageUpdates::businessTypeChanged);
    AccJson boot = {{"restaurant", {{"name", "x"}, {"business_type", "cafe"}}}};
    m_bench->standin().scriptJson("GET", "/api/v1/accounting/bootstrap", boot);
    shell->loadBoot();
    QVERIFY(m_bench->settle());
    m_bench->standin().clearScripts();
    QCOMPARE(businessType.count(), 1);
    QCOMPARE(businessType.first().first().value<std::optional<QString>>(), std::optional<QString>("cafe"));
    QCOMPARE(page(*shell, QStringLiteral("recipes")), recipes); // not rebuilt
    shell->loadBoot();
    QVERIFY(m_bench->settle());
    QCOMPARE(businessType.count(), 2); // back to "restaurant"
    shell->loadBoot();
    QVERIFY(m_bench->settle());
    QCOMPARE(businessType.count(), 2); // unchanged: no signal
}

// An open purchase form survives a trip to Cash: its chip carries the
// page's name until the form reports a title, and the chip brings back the
// same page, unchanged, with the top bar hidden.
void TestAccShellWorkSessions::openFormSurvivesATrip()
{
    const auto shell = makeShell();
    QVERIFY(shell);
    shell->navigateTo(QStringLiteral("purchases"));
    QPointer<TestPage> purchases = page(*shell, QStringLiteral("purchases"));
    QVERIFY(purchases);
    QTest::keyClicks(purchases->edit, QStringLiteral("half typed"));
    purchases->openForm();
    QVERIFY(!topBarShown(*shell));
    QVERIFY(dockKeys(*shell).isEmpty()); // the only session is the current page's

    QTest::mouseClick(shell->findChild<QWidget *>(QStringLiteral("nav_cash")), Qt::LeftButton);
    QCOMPARE(shell->currentKey(), QStringLiteral("cash"));
    QVERIFY(topBarShown(*shell));
    QVERIFY(!purchases->isVisible());
    QCOMPARE(dockKeys(*shell), QStringList{"purchases"});
    QCOMPARE(chipText(*shell, QStringLiteral("purchases")), QStringLiteral("Purchases"));
    QCOMPARE(dock(*shell)->sessions().first().nav.icon, AccIcons::shoppingCart);
    purchases->openForm(QStringLiteral("PI-000123"));
    QCOMPARE(chipText(*shell, QStringLiteral("purchases")), QStringLiteral("PI-000123"));
    QCOMPARE(dock(*shell)->chip(QStringLiteral("purchases"))->toolTip(), QStringLiteral("Restore window"));

    QTest::mouseClick(dock(*shell)->chip(QStringLiteral("purchases")), Qt::LeftButton);
    dropDeleted();
    QCOMPARE(shell->currentKey(), QStringLiteral("purchases"));
    QCOMPARE(page(*shell, QStringLiteral("purchases")), purchases.data());
    QVERIFY(purchases->isVisible());
    QCOMPARE(purchases->edit->text(), QStringLiteral("half typed"));
    QVERIFY(!topBarShown(*shell));
    QVERIFY(dockKeys(*shell).isEmpty());
    QVERIFY(!page(*shell, QStringLiteral("cash"))); // Cash had no work
}

// A detail view in a list's place keeps the shell's top bar (language,
// refresh, sign-out), and is kept alive as a form is.
void TestAccShellWorkSessions::detailKeepsTheTopBar()
{
    const auto shell = makeShell();
    QVERIFY(shell);
    shell->navigateTo(QStringLiteral("purchases"));
    QPointer<TestPage> purchases = page(*shell, QStringLiteral("purchases"));
    QVERIFY(purchases);
    purchases->openDetail();
    QVERIFY(topBarShown(*shell));
    QTest::mouseClick(shell->findChild<QWidget *>(QStringLiteral("nav_cash")), Qt::LeftButton);
    QCOMPARE(dockKeys(*shell), QStringList{"purchases"});
    QTest::mouseClick(dock(*shell)->chip(QStringLiteral("purchases")), Qt::LeftButton);
    dropDeleted();
    QCOMPARE(page(*shell, QStringLiteral("purchases")), purchases.data());
    QVERIFY(topBarShown(*shell));
}

// A page left without work is discarded and built anew on return: the
// dashboard too, left here from its own button.
void TestAccShellWorkSessions::pageWithoutWorkComesBackNew()
{
    const auto shell = makeShell();
    QVERIFY(shell);
    QPointer<TestPage> dashboard = page(*shell, QStringLiteral("dashboard"));
    QVERIFY(dashboard && dashboard->isVisible());
    QVERIFY(dashboard->context().canViewReports);
    QCOMPARE(dashboard->context().allowedHistoryKinds.size(), 7);
    QTest::mouseClick(dashboard->leave, Qt::LeftButton);
    QCOMPARE(shell->currentKey(), QStringLiteral("cash"));
    dropDeleted();
    QVERIFY(!dashboard);
    shell->navigateTo(QStringLiteral("dashboard"));
    QVERIFY(page(*shell, QStringLiteral("dashboard")));
    QVERIFY(dockKeys(*shell).isEmpty());
}

// A supplier statement with a supplier selected stays as a chip under the
// page's name; restored and cleared, the chip goes, and leaving discards it.
void TestAccShellWorkSessions::activeWorkWithoutForm()
{
    const auto shell = makeShell();
    QVERIFY(shell);
    shell->navigateTo(QStringLiteral("supplier_statement"));
    QPointer<TestPage> statement = page(*shell, QStringLiteral("supplier_statement"));
    statement->setWorkActive(true);
    QVERIFY(topBarShown(*shell));
    shell->navigateTo(QStringLiteral("cash"));
    QCOMPARE(dockKeys(*shell), QStringList{"supplier_statement"});
    QCOMPARE(chipText(*shell, QStringLiteral("supplier_statement")), QStringLiteral("Supplier statements"));

    QTest::mouseClick(dock(*shell)->chip(QStringLiteral("supplier_statement")), Qt::LeftButton);
    QCOMPARE(page(*shell, QStringLiteral("supplier_statement")), statement.data());
    QVERIFY(topBarShown(*shell));
    statement->setWorkActive(false);
    QVERIFY(shell->work().sessions().isEmpty());
    shell->navigateTo(QStringLiteral("cash"));
    dropDeleted();
    QVERIFY(!statement);
    QVERIFY(dockKeys(*shell).isEmpty());
}

void TestAccShellWorkSessions::closingASession_data()
{
    QTest::addColumn<bool>("form");
    QTest::addColumn<std::optional<int>>("choice");
    QTest::addColumn<bool>("closed");

    QTest::newRow("form, yes") << true << std::optional<int>(1) << true;
    QTest::newRow("form, cancel") << true << std::optional<int>(0) << false;
    QTest::newRow("form, dismissed") << true << std::optional<int>() << false;
    QTest::newRow("active work, yes") << false << std::optional<int>(1) << true;
    QTest::newRow("active work, cancel") << false << std::optional<int>(0) << false;
}

// The cross of a chip asks first, warning of unsaved changes when the page
// has an open form; only yes discards the page with its work.
void TestAccShellWorkSessions::closingASession()
{
    QFETCH(bool, form);
    QFETCH(std::optional<int>, choice);
    QFETCH(bool, closed);

    const auto shell = makeShell();
    QVERIFY(shell);
    shell->navigateTo(QStringLiteral("purchases"));
    QPointer<TestPage> purchases = page(*shell, QStringLiteral("purchases"));
    QTest::keyClicks(purchases->edit, QStringLiteral("kept"));
    if (form)
        purchases->openForm(QStringLiteral("PI-9"));
    else
        purchases->setWorkActive(true);
    shell->navigateTo(QStringLiteral("cash"));

    Answerer answerer(choice);
    QAbstractButton *cross = dock(*shell)->findChild<QAbstractButton *>(QStringLiteral("workSessionClose_purchases"));
    QVERIFY(cross);
    QCOMPARE(cross->toolTip(), QStringLiteral("Close window"));
    QTest::mouseClick(cross, Qt::LeftButton);
    QVERIFY(accWaitUntil([&] { return answerer.asked.size() == 1; }));
    QCoreApplication::processEvents();
    dropDeleted();
    const AccQuestion &question = answerer.asked.first();
    QCOMPARE(question.title, QStringLiteral("Close window"));
    QCOMPARE(question.text, form ? QStringLiteral("Close this minimized window? Unsaved changes will be lost.")
                                 : QStringLiteral("Close this minimized window?"));
    QCOMPARE(question.choices, (QStringList{"Cancel", "Close window"}));
    QVERIFY(question.destructive);

    QCOMPARE(bool(purchases), !closed);
    QCOMPARE(shell->work().sessions().isEmpty(), closed);
    QCOMPARE(dockKeys(*shell).isEmpty(), closed);
    QCOMPARE(shell->currentKey(), QStringLiteral("cash"));
    if (closed) {
        // The next visit starts afresh.
        shell->navigateTo(QStringLiteral("purchases"));
        QVERIFY(page(*shell, QStringLiteral("purchases"))->edit->text().isEmpty());
        QVERIFY(topBarShown(*shell));
    } else {
        QCOMPARE(shell->work().isFormOpen(QStringLiteral("purchases")), form);
        QCOMPARE(purchases->edit->text(), QStringLiteral("kept"));
    }
}

void TestAccShellWorkSessions::hiddenPageReportingClosedKeepsItsChip()
{
    const auto shell = makeShell();
    QVERIFY(shell);
    shell->navigateTo(QStringLiteral("purchases"));
    TestPage *purchases = page(*shell, QStringLiteral("purchases"));
    purchases->openForm(QStringLiteral("PI-3"));
    shell->navigateTo(QStringLiteral("cash"));
    purchases->closeForm();
    QCOMPARE(dockKeys(*shell), QStringList{"purchases"});
    QCOMPARE(chipText(*shell, QStringLiteral("purchases")), QStringLiteral("PI-3"));
    QCOMPARE(page(*shell, QStringLiteral("purchases")), purchases);
}

// Two sessions keep the order in which they were first made, whatever their
// titles become; the dock leaves out the page shown.
void TestAccShellWorkSessions::sessionsKeepTheirFirstOrder()
{
    const auto shell = makeShell();
    QVERIFY(shell);
    shell->navigateTo(QStringLiteral("purchases"));
    TestPage *purchases = page(*shell, QStringLiteral("purchases"));
    purchases->openForm(QStringLiteral("PI-1"));
    shell->navigateTo(QStringLiteral("transfers"));
    TestPage *transfers = page(*shell, QStringLiteral("transfers"));
    transfers->openForm(QStringLiteral("TR-1"));
    QCOMPARE(dockKeys(*shell), QStringList{"purchases"});
    shell->navigateTo(QStringLiteral("cash"));
    purchases->openForm(QStringLiteral("PI-2"));
    QCOMPARE(dockKeys(*shell), (QStringList{"purchases", "transfers"}));
    QCOMPARE(chipText(*shell, QStringLiteral("purchases")), QStringLiteral("PI-2"));
    // Chips in that order from the start of the row (the left in English).
    QTRY_VERIFY(dock(*shell)->chip(QStringLiteral("purchases"))->x() + 100
                < dock(*shell)->chip(QStringLiteral("transfers"))->x());
    QTest::mouseClick(dock(*shell)->chip(QStringLiteral("transfers")), Qt::LeftButton);
    QCOMPARE(shell->currentKey(), QStringLiteral("transfers"));
    QCOMPARE(dockKeys(*shell), QStringList{"purchases"});
    shell->navigateTo(QStringLiteral("purchases"));
    QCOMPARE(dockKeys(*shell), QStringList{"transfers"});
}

// The dock is built with the first session to show, below the pages. Its chips
// are made as sessions come, so Tab meets them last, after the page built
// before them, and comes round to the sidebar next.
void TestAccShellWorkSessions::dockBuiltWithTheFirstSession()
{
    const auto shell = makeShell();
    QVERIFY(shell);
    QVERIFY(!dock(*shell)); // nothing to show at sign-in
    shell->navigateTo(QStringLiteral("purchases"));
    page(*shell, QStringLiteral("purchases"))->openForm();
    shell->navigateTo(QStringLiteral("transfers"));
    QCOMPARE(dockKeys(*shell), QStringList{"purchases"});

    const QWidget *pages = shell->findChild<QWidget *>(QStringLiteral("shellPages"));
    QLayout *column = pages->parentWidget()->layout();
    QCOMPARE(column->indexOf(dock(*shell)), column->indexOf(pages) + 1);
    QCOMPARE(column->indexOf(dock(*shell)), column->count() - 1);
    QAbstractButton *chip = dock(*shell)->chip(QStringLiteral("purchases"));
    const QList<QWidget *> stops{chip, chip->findChild<QWidget *>(QStringLiteral("workSessionClose_purchases")),
                                 shell->findChild<QWidget *>(QStringLiteral("nav_dashboard"))};
    QCOMPARE(accTabStopsAfter(page(*shell, QStringLiteral("transfers"))->leave, 3), stops);
}

void TestAccShellWorkSessions::manufacturingHandOver_data()
{
    QTest::addColumn<QStringList>("permissions");
    QTest::addColumn<bool>("manufacturingForm"); // a manufacturing issue form is open, hidden
    QTest::addColumn<std::optional<int>>("choice");
    QTest::addColumn<bool>("handedOver");

    QTest::newRow("no manufacturing page") << QStringList{"acc.manage"} << false << std::optional<int>() << true;
    QTest::newRow("open form, discard it") << QStringList{"acc.manage"} << true << std::optional<int>(1) << true;
    QTest::newRow("open form, keep it") << QStringList{"acc.manage"} << true << std::optional<int>(0) << false;
    QTest::newRow("open form, dismissed") << QStringList{"acc.manage"} << true << std::optional<int>() << false;
    QTest::newRow("without the right") << QStringList{"acc.stock_counts"} << false << std::optional<int>() << false;
}

// The stock counts page hands a draft over: the manufacturing issue page is
// built afresh with it and clears it once opened; the count form waits in
// the dock. An open manufacturing form is only discarded after a yes.
void TestAccShellWorkSessions::manufacturingHandOver()
{
    QFETCH(QStringList, permissions);
    QFETCH(bool, manufacturingForm);
    QFETCH(std::optional<int>, choice);
    QFETCH(bool, handedOver);

    const auto shell = makeShell(permissions);
    QVERIFY(shell);
    const bool mayOpen = shell->can(QStringLiteral("manufacturing_issue"));
    QPointer<TestPage> oldManufacturing;
    if (manufacturingForm) {
        shell->navigateTo(QStringLiteral("manufacturing_issue"));
        oldManufacturing = page(*shell, QStringLiteral("manufacturing_issue"));
        oldManufacturing->openForm(QStringLiteral("MI-1"));
    }
    shell->navigateTo(QStringLiteral("stock_counts"));
    TestPage *counts = page(*shell, QStringLiteral("stock_counts"));
    counts->openForm(QStringLiteral("SC-5"));

    Answerer answerer(choice);
    counts->context().openManufacturingIssue(42);
    QVERIFY(accWaitUntil([&] { return answerer.asked.size() == (manufacturingForm ? 1 : 0); }));
    QCoreApplication::processEvents();
    dropDeleted();
    if (manufacturingForm)
        QCOMPARE(answerer.asked.first().text,
                 QStringLiteral("Close this minimized window? Unsaved changes will be lost."));

    if (handedOver) {
        QCOMPARE(shell->currentKey(), QStringLiteral("manufacturing_issue"));
        QVERIFY(!oldManufacturing);
        TestPage *manufacturing = page(*shell, QStringLiteral("manufacturing_issue"));
        QCOMPARE(manufacturing->context().initialDraftId, std::optional<qint64>(42));
        QCOMPARE(dockKeys(*shell), QStringList{"stock_counts"});
        QCOMPARE(shell->work().pendingManufacturingDraftId(), std::optional<qint64>(42));
        manufacturing->context().onInitialDraftConsumed();
        QCOMPARE(shell->work().pendingManufacturingDraftId(), std::nullopt);
        return;
    }
    // Nothing visible changes.
    QCOMPARE(shell->currentKey(), QStringLiteral("stock_counts"));
    QVERIFY(!topBarShown(*shell)); // the count form is still open
    if (manufacturingForm) {
        QVERIFY(oldManufacturing);
        QCOMPARE(page(*shell, QStringLiteral("manufacturing_issue")), oldManufacturing.data());
        QVERIFY(shell->work().isFormOpen(QStringLiteral("manufacturing_issue")));
        QCOMPARE(dockKeys(*shell), QStringList{"manufacturing_issue"});
        QCOMPARE(shell->work().pendingManufacturingDraftId(), std::nullopt);
    } else {
        QVERIFY(!mayOpen);
        QVERIFY(dockKeys(*shell).isEmpty());
        QCOMPARE(shell->work().pendingManufacturingDraftId(), std::optional<qint64>(42));
    }
}

// Sign-out discards every page and session; reports of the discarded pages
// change nothing.
void TestAccShellWorkSessions::signOutDiscardsEverything()
{
    const auto shell = makeShell();
    QVERIFY(shell);
    shell->navigateTo(QStringLiteral("purchases"));
    QPointer<TestPage> purchases = page(*shell, QStringLiteral("purchases"));
    purchases->openForm(QStringLiteral("PI-1"));
    shell->navigateTo(QStringLiteral("supplier_statement"));
    QPointer<TestPage> statement = page(*shell, QStringLiteral("supplier_statement"));
    statement->setWorkActive(true);
    shell->navigateTo(QStringLiteral("cash"));
    QCOMPARE(dockKeys(*shell), (QStringList{"purchases", "supplier_statement"}));

    Answerer answerer(1); // log out, unsaved changes and all
    QSignalSpy signedOut(shell.get(), &AccShellScreen::signedOut);
    // The discarded pages live on until the event loop deletes them: what
    // they report then changes nothing.
    bool lateReports = false;
    connect(shell.get(), &AccShellScreen::signedOut, shell.get(), [&] {
        if (!statement || !purchases)
            return;
        statement->setWorkActive(true);
        purchases->openForm(QStringLiteral("late"));
        lateReports = true;
    });
    shell->logout();
    QVERIFY(accWaitUntil([&] { return signedOut.count() == 1; }));
    QVERIFY(lateReports);
    QVERIFY(shell->work().sessions().isEmpty());
    QVERIFY(!shell->hostedPage(QStringLiteral("purchases")));
    QVERIFY(!shell->hostedPage(QStringLiteral("cash")));
    QVERIFY(dockKeys(*shell).isEmpty());
    dropDeleted();
    QVERIFY(!purchases && !statement);
    m_bench->signIn();
}

void TestAccShellWorkSessions::signOutAsksWhileAFormIsOpen_data()
{
    QTest::addColumn<bool>("formOpen");
    QTest::addColumn<std::optional<int>>("answer"); // none: dismissed
    QTest::addColumn<bool>("signedOut");
    QTest::newRow("no form: no question") << false << std::optional<int>() << true;
    QTest::newRow("form, cancel") << true << std::optional<int>(0) << false;
    QTest::newRow("form, dismissed") << true << std::optional<int>() << false;
    QTest::newRow("form, log out") << true << std::optional<int>(1) << true;
}

// A page holding an open form (here a minimised one) is not thrown away
// without asking; Cancel keeps the form, its typed text and its chip.
void TestAccShellWorkSessions::signOutAsksWhileAFormIsOpen()
{
    QFETCH(bool, formOpen);
    QFETCH(std::optional<int>, answer);
    QFETCH(bool, signedOut);
    const auto shell = makeShell();
    QVERIFY(shell);
    shell->navigateTo(QStringLiteral("purchases"));
    QPointer<TestPage> purchases = page(*shell, QStringLiteral("purchases"));
    purchases->edit->setText(QStringLiteral("typed"));
    if (formOpen)
        purchases->openForm(QStringLiteral("PI-1"));
    shell->navigateTo(QStringLiteral("cash"));
    Answerer answerer(answer);
    QSignalSpy out(shell.get(), &AccShellScreen::signedOut);
    shell->logout();
    QVERIFY(accWaitUntil([&] { return answerer.asked.size() == (formOpen ? 1 : 0); }));
    if (formOpen) {
        QCOMPARE(answerer.asked.constFirst().text, accT(QStringLiteral("shell.logoutConfirmForm")));
        QCOMPARE(answerer.asked.constFirst().choices,
                 (QStringList{accT(QStringLiteral("common.cancel")), accT(QStringLiteral("common.logout"))}));
    }
    if (signedOut) {
        QVERIFY(accWaitUntil([&] { return out.count() == 1; }));
        QVERIFY(shell->work().sessions().isEmpty());
        m_bench->signIn();
        return;
    }
    QCoreApplication::processEvents();
    QCOMPARE(out.count(), 0);
    QVERIFY(purchases);
    QCOMPARE(purchases->edit->text(), QStringLiteral("typed"));
    QCOMPARE(dockKeys(*shell), QStringList{"purchases"});
    // Asked again, the user may still sign out.
    AccQuestionSeam::setAnswerer([](const AccQuestion &) { return std::optional<int>(1); });
    shell->logout();
    QVERIFY(accWaitUntil([&] { return out.count() == 1; }));
    m_bench->signIn();
}

QTEST_MAIN(TestAccShellWorkSessions)
#include "tst_acc_shell_work_sessions.moc"
