/*
 * Runs the real page and its state object against the bench's test service, which records requests
 * and can script, delay or fail its replies. Each test builds a page with makePage(), lets the
 * supplier list settle, then acts on the state and checks three things: what was requested, what
 * the state holds and what the work scope was told. choose() needs the loaded list, and state()
 * needs a living page. The clock is fixed before the page is built, since the first period comes
 * from it.
 */
#include "core/acc_api_exception.h"
#include "domain/repositories/acc_customers_repository.h"
#include "l10n/acc_locale_controller.h"
#include "screens/acc_shell_work_scope.h"
#include "screens/modules/suppliers/acc_supplier_statement_page.h"
#include "screens/shared/acc_statement_state.h"
#include "support/acc_page_bench.h"
#include "support/acc_standin.h"
#include "support/acc_test_runner.h"
#include "theme/acc_theme.h"
#include "utils/acc_clock.h"
#include "utils/acc_dates.h"
#include "widgets/acc_date_field.h"
#include "widgets/acc_date_picker.h"
#include "widgets/acc_dialog_actions.h"
#include "widgets/acc_empty_state.h"
#include "widgets/acc_page_layout.h"
#include "widgets/acc_page_toolbar.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_snack_bar.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <chrono>
#include <memory>

namespace {

constexpr const char *kSuppliers = "/api/v1/accounting/suppliers";
const QByteArray kListTarget = "/api/v1/accounting/suppliers?with_balance=1";

// Builds the target exactly as it is expected on the wire. The dates are pasted in unencoded, so
// callers pass them already trimmed.
QByteArray statementTarget(qint64 id, const char *from, const char *to)
{
    return QByteArray("/api/v1/accounting/suppliers/") + QByteArray::number(id) + "/statement?from=" + from + "&to="
           + to;
}

// A statement whose rows are told apart by their reference.
AccJson statementWith(const char *reference)
{
    // The braces around the row add one level: the inner list of key and value pairs becomes an
    // object, and the outer one makes transactions an array holding that single row.
    return {{"summary", {{"closing_balance_iqd", 1000}}},
            {"transactions", {{{"entry_type", "purchase"}, {"reference_label", reference}, {"debit", 1000}}}}};
}

// Gives a null string when there are no rows, so a test expecting a reference fails in its
// comparison instead of reading the first element of an empty list.
QString firstReference(const AccStatementState &state)
{
    const QList<AccJsonObject> rows = state.rows();
    return rows.isEmpty() ? QString() : QString::fromStdString(rows.first().at("reference_label").get<std::string>());
}

} // namespace

// The supplier statement page's state and frame against the demo suppliers:
// the period rules on the wire, the clock's period, only the latest load
// counting, failures, list reloads and the work scope.
class TestAccStatementState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { accApplyProgramLook(qApp); }
    void init();
    void cleanup();

    void opensOnTheClocksMonth_data();
    void opensOnTheClocksMonth();
    void requestIsExact();
    void periodRulesBeforeLoading_data();
    void periodRulesBeforeLoading();
    void shortcutsWriteAndReload();
    void pickedDateIsWrittenAndLoads();
    void latestChoiceWins();
    void failures_data();
    void failures();
    void listReloadWithoutTheChosenSupplier();
    void listReloadKeepsTheChosenSupplier();
    void retryDropsTheChoice();
    void displayCurrencySendsNothing();
    void demoStatement();
    void destroyedWhileLoading();

private:
    // A page inside a work scope that records what it is told.
    AccSupplierStatementPage *makePage();
    // Reads through m_page, so it may be used after makePage() and as long as the page lives.
    AccStatementState *state() const { return m_page->state(); }
    QString snackText() const
    {
        const AccSnackBar *bar = AccSnackBar::current(m_page);
        return bar ? bar->text() : QString();
    }
    int statementRequests() const;
    // Chooses the demo supplier `id` from the loaded list.
    void choose(qint64 id);

    std::unique_ptr<AccPageBench> m_bench;
    // Does not own the page, which goes when its parent widget is deleted.
    AccSupplierStatementPage *m_page = nullptr;
    // The active flag of each call to the work scope's callback, in order of arrival. Tests
    // compare the whole list, so a repeated or surplus report fails them too.
    QList<bool> m_work;
};

void TestAccStatementState::init()
{
    AccLocaleController::instance()->setLocale(AccLocale::en);
    // With this day the page opens on 2026-06-01 to 2026-06-15, the period that many scripted
    // targets below spell out. Changing it means changing those targets as well.
    AccClock::set([] { return QDateTime(QDate(2026, 6, 15), QTime(10, 0)); });
    m_bench = std::make_unique<AccPageBench>();
    m_work.clear();
    m_page = nullptr;
}

void TestAccStatementState::cleanup()
{
    // The bench is destroyed first, while the test's clock and locale are still in force for
    // whatever it holds.
    m_bench.reset();
    AccClock::set({});
    AccLocaleController::instance()->setLocale(AccLocale::en);
}

AccSupplierStatementPage *TestAccStatementState::makePage()
{
    // The scope is hosted first and then given the page, so the page's reports reach the callback.
    // Just the middle argument, the active flag, is recorded.
    auto *scope = m_bench->host(new AccShellWorkScope(
        QStringLiteral("supplier_statement"),
        [this](const QString &, bool active, const QString &) { m_work.append(active); }));
    m_page = new AccSupplierStatementPage(AccRepositories::load(m_bench->api()), QStringLiteral("مطعم الديوان"));
    scope->setPage(m_page);
    return m_page;
}

// The recorded path carries no query, unlike the target, so its ending tells statement requests
// from list requests whatever the period.
int TestAccStatementState::statementRequests() const
{
    int count = 0;
    for (const AccRecordedRequest &request : m_bench->standin().requests())
        count += request.path.endsWith("/statement") ? 1 : 0;
    return count;
}

// Hands over the object from the loaded list, as a user's choice would. Call it once the list has
// settled: on an empty list it fails. QFAIL returns from this helper alone, and the calling test
// runs on.
void TestAccStatementState::choose(qint64 id)
{
    for (const AccJsonObject &supplier : state()->parties()) {
        if (supplier.at("id") == id) {
            state()->selectParty(supplier);
            return;
        }
    }
    QFAIL("no such supplier");
}

// The page starts on the first of the clock's month up to its today, loads
// the list once and shows the spinner until it has come.
void TestAccStatementState::opensOnTheClocksMonth_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    // On the first of a month the period is a single day, its start and end being equal.
    QTest::newRow("1 March") << QDate(2026, 3, 1) << "2026-03-01" << "2026-03-01";
    QTest::newRow("31 December") << QDate(2026, 12, 31) << "2026-12-01" << "2026-12-31";
}

void TestAccStatementState::opensOnTheClocksMonth()
{
    QFETCH(QDate, today);
    QFETCH(QString, from);
    QFETCH(QString, to);
    // Replaces the clock of init() before the page exists, because the period is already filled in
    // when the constructor returns. One minute to midnight must still count as the same day.
    AccClock::set([today] { return QDateTime(today, QTime(23, 59)); });
    makePage();
    QCOMPARE(state()->fromText(), from);
    QCOMPARE(state()->toText(), to);
    QVERIFY(state()->isThisMonth());
    // Checked before the event loop runs, so the list's answer cannot have arrived yet.
    QCOMPARE(m_page->frame()->shown(), AccPageLayout::Shown::spinner);
    QVERIFY(m_page->frame()->toolbar()->isHidden());
    QVERIFY(m_bench->settle());
    QCOMPARE(m_page->frame()->shown(), AccPageLayout::Shown::body);
    QCOMPARE(m_bench->standin().requestsTo(kSuppliers), 1);
    // The list request is also the latest one, so opening the page asks for no statement.
    QCOMPARE(m_bench->standin().last().target, kListTarget);
    QCOMPARE(std::size_t(state()->parties().size()), m_bench->standin().collection("suppliers").rows().size());
    QVERIFY(!state()->selectedParty());
    QVERIFY(!state()->statement());
    QVERIFY(m_work.isEmpty());
}

void TestAccStatementState::requestIsExact()
{
    makePage();
    QVERIFY(m_bench->settle());
    state()->setFromText(QStringLiteral(" 2026-06-01"));
    state()->setToText(QStringLiteral("2026-06-30 "));
    // Writing the fields sends nothing by itself; a statement is requested when a supplier is
    // chosen or the period is applied.
    QCOMPARE(statementRequests(), 0);
    choose(1);
    // The scope is told at the moment of choosing, before the statement has arrived.
    QCOMPARE(m_work, QList<bool>{true});
    QVERIFY(state()->loadingStatement());
    QVERIFY(m_bench->settle());
    // The blanks typed around both dates are gone from the query.
    QCOMPARE(m_bench->standin().last().target, statementTarget(1, "2026-06-01", "2026-06-30"));
    QVERIFY(!state()->loadingStatement());
    QVERIFY(state()->statement());
    QCOMPARE(state()->selectedId(), std::optional<qint64>(1));
}

// A period that may not be loaded shows why and sends nothing, whichever way
// the load was asked for; one that may loads.
void TestAccStatementState::periodRulesBeforeLoading_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("message"); // empty: it loads

    const QString dateInvalid = QStringLiteral("Enter a valid date");
    QTest::newRow("29 February 2026") << "2026-02-29" << "2026-03-31" << dateInvalid;
    QTest::newRow("month 13") << "2026-06-01" << "2026-13-01" << dateInvalid;
    QTest::newRow("reversed") << "2026-06-10" << "2026-06-09"
                              << QStringLiteral("The end date is before the start date");
    QTest::newRow("blanks around 28 February") << " 2026-02-28 " << "2026-03-01" << QString();
    QTest::newRow("one same day") << "2026-06-10" << "2026-06-10" << QString();
}

void TestAccStatementState::periodRulesBeforeLoading()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, message);
    makePage();
    QVERIFY(m_bench->settle());
    state()->setFromText(from);
    state()->setToText(to);

    // Without a supplier, Enter does nothing and says nothing.
    state()->applyPeriodFromFields();
    // This holds for the refused periods too: with no supplier chosen there is nothing to load, so
    // the period is not complained about.
    QCOMPARE(snackText(), QString());

    // Choosing a supplier, then Enter: each validates first.
    choose(2);
    // The choice stands even when the period is refused; what is withheld is the request.
    QCOMPARE(state()->selectedId(), std::optional<qint64>(2));
    QCOMPARE(snackText(), message);
    QVERIFY(m_bench->settle());
    state()->applyPeriodFromFields();
    QVERIFY(m_bench->settle());
    QCOMPARE(snackText(), message);
    // An accepted period is requested twice, once by choosing the supplier and once by applying
    // the fields. A refused one is stopped both times, which leaves 0.
    QCOMPARE(statementRequests(), message.isEmpty() ? 2 : 0);
    QCOMPARE(state()->statement().has_value(), message.isEmpty());
    QVERIFY(!state()->loadingStatement());
    if (message.isEmpty()) {
        // The blanks row expects from=2026-02-28. The temporary byte arrays live until the end of
        // the whole expression, so their pointers stay valid while the target is built.
        QCOMPARE(m_bench->standin().last().target,
                 statementTarget(2, from.trimmed().toLatin1().constData(), to.trimmed().toLatin1().constData()));
    }
}

// The shortcuts write their period and reload the chosen supplier; the marks
// follow the fields.
void TestAccStatementState::shortcutsWriteAndReload()
{
    // A January day makes last month fall in the year before: 2025-12-01 to 2025-12-31.
    AccClock::set([] { return QDateTime(QDate(2026, 1, 20), QTime(9, 0)); });
    makePage();
    QVERIFY(m_bench->settle());
    QSignalSpy written(state(), &AccStatementState::periodTextChanged);
    state()->applyLastMonth();
    QCOMPARE(state()->fromText(), QStringLiteral("2025-12-01"));
    QCOMPARE(state()->toText(), QStringLiteral("2025-12-31"));
    QVERIFY(state()->isLastMonth());
    QVERIFY(!state()->isThisMonth());
    // Both texts change but the signal comes once, so a listener does not see a half-written
    // period.
    QCOMPARE(written.count(), 1);
    QCOMPARE(statementRequests(), 0);

    choose(1);
    QVERIFY(m_bench->settle());
    QCOMPARE(m_bench->standin().last().target, statementTarget(1, "2025-12-01", "2025-12-31"));
    state()->applyThisMonth();
    QVERIFY(m_bench->settle());
    QCOMPARE(m_bench->standin().last().target, statementTarget(1, "2026-01-01", "2026-01-20"));
    QVERIFY(state()->isThisMonth());
    // The clock says 20 January, so an end date of the 19th takes the mark away.
    state()->setToText(QStringLiteral("2026-01-19"));
    QVERIFY(!state()->isThisMonth());
    // One request came from choosing and one from applyThisMonth(); editing the end date added
    // none.
    QCOMPARE(statementRequests(), 2);
}

// The picker opens at the field's date, or today when the field holds none;
// the chosen day is written as yyyy-MM-dd and the statement reloaded.
void TestAccStatementState::pickedDateIsWrittenAndLoads()
{
    makePage();
    QVERIFY(m_bench->settle());
    choose(3);
    QVERIFY(m_bench->settle());
    state()->setToText(QStringLiteral("not a date"));
    QDate shownAt;
    // The timer has to be queued before pickDate() runs, since the task does not finish until the
    // dialog is answered. It fires from the event loop while the dialog is open and acts as the
    // user. A failed QVERIFY in here leaves the lambda alone, and the dialog then stays
    // unanswered.
    QTimer::singleShot(0, m_page, [&] {
        auto *picker = m_page->window()->findChild<AccDatePickerDialog *>();
        QVERIFY(picker);
        shownAt = picker->selectedDate();
        picker->calendar()->setSelectedDate(QDate(2026, 6, 9));
        picker->buttons()->confirmButton()->click();
    });
    accRunTask(state()->pickDate(false), 5000);
    // The text could not be read as a date, so the picker opened on the fixed clock's today.
    QCOMPARE(shownAt, QDate(2026, 6, 15));
    QCOMPARE(state()->toText(), QStringLiteral("2026-06-09"));
    QVERIFY(m_bench->settle());
    QCOMPARE(m_bench->standin().last().target, statementTarget(3, "2026-06-01", "2026-06-09"));

    // The picker reads the field leniently: without dashes this still opens at 3 June, although
    // the check before loading would refuse it.
    state()->setFromText(QStringLiteral("20260603"));
    QTimer::singleShot(0, m_page, [&] {
        auto *picker = m_page->window()->findChild<AccDatePickerDialog *>();
        QVERIFY(picker);
        shownAt = picker->selectedDate();
        picker->buttons()->cancelButton()->click();
    });
    accRunTask(state()->pickDate(true), 5000);
    QCOMPARE(shownAt, QDate(2026, 6, 3));
    // Cancelling leaves the text as typed; it is not even rewritten with dashes.
    QCOMPARE(state()->fromText(), QStringLiteral("20260603"));
    // One request for choosing and one for the confirmed day; the cancelled picker adds none.
    QCOMPARE(statementRequests(), 2);
}

// Supplier A's answer is held back; B is chosen and answers: B's statement is
// shown, and A's late answer changes nothing.
void TestAccStatementState::latestChoiceWins()
{
    makePage();
    QVERIFY(m_bench->settle());
    m_bench->standin().script("GET", statementTarget(1, "2026-06-01", "2026-06-15"),
                              AccStandinReply::json(200, statementWith("A")).heldBack());
    m_bench->standin().scriptJson("GET", statementTarget(2, "2026-06-01", "2026-06-15"), statementWith("B"));
    choose(1);
    // A's request must have reached the service before B is chosen, or there would be no late
    // answer to test.
    QVERIFY(accWaitUntil([&] { return m_bench->standin().heldCount() == 1; }));
    choose(2);
    // Waits for B's statement itself, because A's reply is still being held.
    QVERIFY(accWaitUntil([&] { return state()->statement().has_value(); }));
    QCOMPARE(firstReference(*state()), QStringLiteral("B"));
    // A count of 1 shows that A's reply was still waiting while B's statement was on display.
    QCOMPARE(m_bench->standin().releaseHeld(), 1);
    QVERIFY(m_bench->settle());
    QCOMPARE(firstReference(*state()), QStringLiteral("B"));
    QCOMPARE(state()->selectedId(), std::optional<qint64>(2));
    QVERIFY(!state()->loadingStatement());
    // Each choice is reported as active, with no false in between when one supplier replaces
    // another.
    QCOMPARE(m_work, (QList<bool>{true, true}));

    // Likewise when B is chosen while A loads and B's period is refused:
    // nothing of A shows under B.
    m_bench->standin().script("GET", statementTarget(1, "2026-06-01", "2026-06-15"),
                              AccStandinReply::json(200, statementWith("A")).heldBack());
    choose(1);
    QVERIFY(accWaitUntil([&] { return m_bench->standin().heldCount() == 1; }));
    // June has 30 days, so choosing B is refused before any request is sent.
    state()->setFromText(QStringLiteral("2026-06-31"));
    choose(2);
    // The refusal ends the loading state at once, though A's reply is still outstanding.
    QVERIFY(!state()->loadingStatement());
    m_bench->standin().releaseHeld();
    QVERIFY(m_bench->settle());
    // Neither A's late answer nor B's statement from the first half is shown, as B has none for
    // the refused period.
    QVERIFY(!state()->statement());
    QVERIFY(!state()->loadingStatement());
}

// A refusal and a lost connection each clear the spinner and show their
// text; the statement held before stays, under its own period.
void TestAccStatementState::failures_data()
{
    QTest::addColumn<bool>("refusal");
    QTest::newRow("refused by the service") << true;
    QTest::newRow("connection lost") << false;
}

void TestAccStatementState::failures()
{
    QFETCH(bool, refusal);
    makePage();
    QVERIFY(m_bench->settle());
    m_bench->standin().scriptJson("GET", statementTarget(1, "2026-06-01", "2026-06-15"), statementWith("kept"));
    choose(1);
    QVERIFY(m_bench->settle());
    QCOMPARE(firstReference(*state()), QStringLiteral("kept"));

    // A different end date gives a different target, so the failure can be scripted without
    // touching the reply that filled the kept statement.
    const QByteArray target = statementTarget(1, "2026-06-01", "2026-06-10");
    if (refusal) {
        m_bench->standin().script("GET", target,
                                  AccStandinReply::json(422, {{"message", "The period is closed"}}));
    } else {
        // The held reply does not come, so the client's own limit of 300 ms ends the request. The
        // wait below allows 10 seconds, well beyond it.
        m_bench->api().client().setTransferTimeout(std::chrono::milliseconds(300));
        m_bench->standin().script("GET", target, AccStandinReply::json(200, statementWith("late")).heldBack());
    }
    state()->setToText(QStringLiteral("2026-06-10"));
    state()->applyPeriodFromFields();
    QVERIFY(state()->loadingStatement());
    QVERIFY(accWaitUntil([&] { return !state()->loadingStatement(); }, 10000));
    QCOMPARE(snackText(), refusal ? QStringLiteral("The period is closed")
                                  : QStringLiteral("The connection to the service timed out. Try again."));
    QCOMPARE(firstReference(*state()), QStringLiteral("kept"));
    // The period goes back to the statement's, as do the fields.
    QCOMPARE(state()->toText(), QStringLiteral("2026-06-15"));
    QCOMPARE(m_page->toField()->edit()->text(), QStringLiteral("2026-06-15"));
    m_bench->standin().releaseHeld();
}

// The chosen supplier is gone from a reloaded list: choice and statement are
// cleared and the work scope hears false.
void TestAccStatementState::listReloadWithoutTheChosenSupplier()
{
    makePage();
    QVERIFY(m_bench->settle());
    choose(3);
    QVERIFY(m_bench->settle());
    QVERIFY(state()->statement());
    // Removed from the service's data while the page still holds the old list; the difference
    // appears at the next list load.
    m_bench->standin().collection("suppliers").remove(3);
    state()->loadList();
    QVERIFY(m_bench->settle());
    QVERIFY(!state()->selectedParty());
    QVERIFY(!state()->statement());
    QCOMPARE(m_work, (QList<bool>{true, false}));
    // The one request is from the first choice; a supplier that has gone is not asked for again.
    QCOMPARE(statementRequests(), 1);
}

// Still in the list: chosen again from the new list and reloaded.
void TestAccStatementState::listReloadKeepsTheChosenSupplier()
{
    makePage();
    QVERIFY(m_bench->settle());
    choose(2);
    QVERIFY(m_bench->settle());
    // The changed name tells the new list's object from the one chosen earlier, so a selection
    // kept by id with stale data would fail.
    m_bench->standin().collection("suppliers").find(2)->operator[]("name") = "Erbil Fresh Produce Co.";
    state()->loadList();
    QVERIFY(m_bench->settle());
    QCOMPARE(state()->selectedParty()->at("name"), AccJson("Erbil Fresh Produce Co."));
    QCOMPARE(statementRequests(), 2);
    QVERIFY(state()->statement());
    // Choosing again from the new list reports true a second time, without a false between.
    QCOMPARE(m_work, (QList<bool>{true, true}));
}

// A failed list load shows the error state; its retry reloads the list
// without keeping the chosen supplier.
void TestAccStatementState::retryDropsTheChoice()
{
    makePage();
    QVERIFY(m_bench->settle());
    choose(1);
    QVERIFY(m_bench->settle());
    m_bench->standin().script("GET", kListTarget, AccStandinReply::json(503, {{"message", "Busy"}}));
    state()->loadList();
    QVERIFY(m_bench->settle());
    QCOMPARE(m_page->frame()->shown(), AccPageLayout::Shown::error);
    QCOMPARE(m_page->frame()->errorState()->message(), QStringLiteral("[503] Busy"));
    // The failed load leaves the earlier list in place, and the chosen supplier with it.
    QCOMPARE(std::size_t(state()->parties().size()), m_bench->standin().collection("suppliers").rows().size());
    QCOMPARE(state()->selectedId(), std::optional<qint64>(1));

    // Takes the scripted 503 away, so the retry gets the service's ordinary supplier list.
    m_bench->standin().clearScripts();
    QPushButton *retry = m_page->frame()->errorState()->actionButton();
    QVERIFY(retry && retry->isVisible());
    QTest::mouseClick(retry, Qt::LeftButton);
    // Choice and statement are dropped on the click itself, before the new list has answered.
    QVERIFY(!state()->selectedParty());
    QVERIFY(!state()->statement());
    QCOMPARE(m_work, (QList<bool>{true, false}));
    QCOMPARE(m_page->frame()->shown(), AccPageLayout::Shown::spinner);
    QVERIFY(m_bench->settle());
    QCOMPARE(m_page->frame()->shown(), AccPageLayout::Shown::body);
    QVERIFY(!state()->listError());
    // No supplier is chosen after the retry, so no second statement is requested.
    QCOMPARE(statementRequests(), 1);
}

void TestAccStatementState::displayCurrencySendsNothing()
{
    makePage();
    QVERIFY(m_bench->settle());
    AccJson answer = AccJson::object();
    // The opening balance has a dinar figure alone and the total debit a dollar figure alone,
    // which lets the checks below tell a fallback from a direct read.
    answer["summary"] = {{"opening_balance_iqd", 148000}, {"total_debit_usd", 50}};
    answer["transactions"] = AccJson::array();
    answer["transactions"].push_back({{"debit", 10}, {"currency_code", "USD"}, {"exchange_rate", 1500}, {"eur_rate", 1600}});
    m_bench->standin().scriptJson("GET", statementTarget(1, "2026-06-01", "2026-06-15"), answer);
    choose(1);
    QVERIFY(m_bench->settle());
    const int requests = m_bench->standin().count();
    const AccJsonObject row = state()->rows().first();
    // The row was entered in dollars, so in dinars it is 10 × 1500 = 15000.
    QCOMPARE(state()->rowDebit(row), (AccStatementAmount{15000, AccStatementCurrency::iqd}));
    state()->setDisplayCurrency(AccStatementCurrency::usd);
    // Shown in the row's own currency, the amount is the entered 10 and needs no rate.
    QCOMPARE(state()->rowDebit(row), (AccStatementAmount{10, AccStatementCurrency::usd}));
    // The summary has no dollar form of this figure, so it stays in dinars and says so in its
    // currency. It is not converted.
    QCOMPARE(state()->summaryAmount(QStringLiteral("opening_balance")),
             (AccStatementAmount{148000, AccStatementCurrency::iqd}));
    QCOMPARE(state()->summaryAmount(QStringLiteral("total_debit")), (AccStatementAmount{50, AccStatementCurrency::usd}));
    state()->setDisplayCurrency(AccStatementCurrency::eur);
    // Euros go by way of dinars: 10 × 1500 = 15000, then 15000 / 1600 = 9.375.
    QCOMPARE(state()->rowDebit(row), (AccStatementAmount{15000.0 / 1600, AccStatementCurrency::eur}));
    // The amounts are worked out from the statement already held, so changing the currency costs
    // no request.
    QCOMPARE(m_bench->standin().count(), requests);
}

// The demo's statement of supplier 1 over its whole history: an opening row
// heads the period, the summary adds up, rows carry both forms.
void TestAccStatementState::demoStatement()
{
    makePage();
    QVERIFY(m_bench->settle());
    // The period follows the real date and not the clock fixed in init(): the 30 days before
    // today, and today.
    const QDate today = QDate::currentDate();
    state()->setFromText(formatIsoDate(today.addDays(-30)));
    state()->setToText(formatIsoDate(today));
    choose(1);
    QVERIFY(m_bench->settle());
    const QList<AccJsonObject> rows = state()->rows();
    QVERIFY(rows.size() > 4);
    QCOMPARE(rows.first().at("entry_type"), AccJson("opening"));
    // Opening 500,000 + purchase 750,000 before the period.
    const AccJsonObject summary = state()->summary();
    QCOMPARE(summary.at("opening_balance_iqd"), AccJson(1250000.0));
    const double closing = summary.at("closing_balance_iqd").get<double>();
    // Debits raise what is owed and credits lower it, so closing is opening plus debits minus
    // credits.
    QCOMPARE(closing, summary.at("opening_balance_iqd").get<double>() + summary.at("total_debit_iqd").get<double>()
                          - summary.at("total_credit_iqd").get<double>());
    // The running balance of the last row must arrive at the same closing figure.
    QCOMPARE(state()->rowBalance(rows.last()).value, closing);
    bool withForms = false;
    bool withoutForms = false;
    // The conditional selects which flag is set to true, so both end up true when some rows carry
    // balance_usd and others do not.
    for (const AccJsonObject &row : rows) {
        (row.find("balance_usd") != row.end() ? withForms : withoutForms) = true;
    }
    QVERIFY(withForms && withoutForms);

    // Refusals of the demo service.
    state()->setFromText(QStringLiteral("2026-06-01"));
    state()->setToText(QStringLiteral("2026-06-30"));
    // Calls the repository directly, past the state's own period check, so that the reversed
    // period reaches the service and is refused there.
    AccRepositories repositories = AccRepositories::load(m_bench->api());
    try {
        accRunTask(repositories.customers().getSupplierStatement(99, {.from = QStringLiteral("2026-06-01")}));
        // Reached when the call returns without throwing, which would mean the service accepted
        // the unknown id.
        QFAIL("an unknown supplier has no statement");
    } catch (const AccApiException &refusal) {
        QCOMPARE(refusal.statusCode(), 404);
    }
    try {
        accRunTask(repositories.customers().getSupplierStatement(
            1, {.from = QStringLiteral("2026-06-10"), .to = QStringLiteral("2026-06-09")}));
        QFAIL("a reversed period is refused");
    } catch (const AccApiException &refusal) {
        QCOMPARE(refusal.statusCode(), 422);
    }
}

// The page goes while its statement loads: the request is aborted, nothing
// is applied, nothing crashes.
void TestAccStatementState::destroyedWhileLoading()
{
    makePage();
    QVERIFY(m_bench->settle());
    m_bench->standin().script("GET", statementTarget(1, "2026-06-01", "2026-06-15"),
                              AccStandinReply::json(200, statementWith("A")).heldBack());
    choose(1);
    // Makes sure the request is under way, so that the page is deleted in the middle of a load.
    QVERIFY(accWaitUntil([&] { return m_bench->standin().heldCount() == 1; }));
    // Deleting the parent takes the page and its state along. The pointer is cleared next because
    // state() would otherwise read freed memory.
    delete m_page->parentWidget();
    m_page = nullptr;
    QVERIFY(m_bench->settle());
    // The reply is not released here, so the count can fall to zero only when the client's side
    // closes the request.
    QVERIFY(accWaitUntil([&] { return m_bench->standin().heldOpen() == 0; }));
}

QTEST_MAIN(TestAccStatementState)
#include "tst_acc_supplier_statement_state.moc"
