#include "l10n/acc_locale_controller.h"
#include "printing/acc_pdf_text.h"
#include "printing/acc_pdf_tools.h"
#include "printing/preview/acc_print_preview_page.h"
#include "screens/acc_page_context.h"
#include "screens/acc_page_factory.h"
#include "screens/acc_shell_screen.h"
#include "screens/acc_shell_work_scope.h"
#include "screens/modules/debts/acc_debt_statement_page.h"
#include "screens/shared/acc_statement_state.h"
#include "screens/shared/acc_statement_tiles.h"
#include "support/acc_fake_print_bridges.h"
#include "support/acc_page_bench.h"
#include "support/acc_pixels.h"
#include "support/acc_scripted_file_dialogs.h"
#include "support/acc_settle.h"
#include "support/acc_standin.h"
#include "support/acc_test_runner.h"
#include "theme/acc_theme.h"
#include "utils/acc_clock.h"
#include "utils/acc_dates.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_action_bar.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_date_field.h"
#include "widgets/acc_empty_state.h"
#include "widgets/acc_filter_chip.h"
#include "widgets/acc_print_period_dialog.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_question_dialog.h"
#include "widgets/acc_snack_bar.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// Common prefix of the list, statement and export targets that the tests compare or script.
const QByteArray kAccounts = "/api/v1/accounting/debt-accounts";

// The result is used both to script replies and to compare recorded requests, so the order of the
// parameters matters: `from` first, then `to`, both as ISO dates.
QByteArray statementTarget(qint64 id, const QString &from, const QString &to)
{
    return kAccounts + '/' + QByteArray::number(id) + "/statement?from=" + from.toLatin1() + "&to=" + to.toLatin1();
}

// A statement of one row told apart by its reference.
AccJson statementWith(const char *reference)
{
    // The row carries no date and no balance, because callers read only its reference, through
    // firstReference().
    return {{"summary", {{"closing_balance", 1000}}},
            {"transactions", {{{"entry_type", "sale"}, {"reference_label", reference}, {"debit", 1000}}}}};
}

// The demo's movements are dated back from the real today.
QString daysAgo(int days)
{
    // Reads the system date and not AccClock, so its result does not move with the 15 June 2026
    // that init() sets.
    return formatIsoDate(QDate::currentDate().addDays(-days));
}

// The text a table cell is expected to hold for an amount: figures are wrapped in a left-to-right
// isolate so that they keep their order beside Arabic, while the dash stands bare.
QString amountText(const QString &text)
{
    return text == accDash ? text : accLtrIsolated(text);
}

// A statement of `count` rows, a sale each, with its running balance.
AccJson statementOfRows(int count)
{
    // Every fourth row is a payment of 10,000 and the others are sales of 25,000, so i / 4 counts
    // the payments up to row i. With 5 rows there are four sales and one payment: 100,000 − 10,000
    // leaves 90,000, which is both the last row's balance and the summary's closing balance.
    AccJson rows = AccJson::array();
    for (int i = 1; i <= count; ++i)
        rows.push_back({{"entry_date", "2026-06-01"}, {"entry_type", i % 4 == 0 ? "payment" : "sale"},
                        {"reference_label", "INV-" + std::to_string(2000 + i)}, {"notes", "طلبية عشاء"},
                        {"debit", i % 4 == 0 ? 0 : 25000}, {"credit", i % 4 == 0 ? 10000 : 0},
                        {"balance", 25000 * (i - i / 4) - 10000 * (i / 4)}});
    return {{"summary", {{"opening_balance", 0}, {"total_debit", 25000 * (count - count / 4)},
                         {"total_credit", 10000 * (count / 4)},
                         {"closing_balance", 25000 * (count - count / 4) - 10000 * (count / 4)}}},
            {"transactions", rows}};
}

// The whole rows of `table` the user sees, whatever scrolls around it.
int rowsInView(const AccDataTable *table)
{
    // The visible region is already clipped by the scroll areas around the table, which the
    // viewport's own size would not show. The integer division drops a row that is only partly in
    // view: 100 pixels at 30 a row count as 3. A row height of zero gives 0 instead of a division
    // by zero.
    const QRect shown = table->viewport()->visibleRegion().boundingRect();
    return table->bodyRowHeight() > 0 ? shown.height() / table->bodyRowHeight() : 0;
}

} // namespace

// The debt statement page on the demo debt accounts: the account and its
// work scope, the period, the figures in each display currency, the order of
// loads and their failures, the export and the print.
class TestAccDebtStatementPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once, before the first test, so that every page is laid out with the program's look;
    // inTheShell() depends on it for its measurements.
    void initTestCase() { accApplyProgramLook(qApp); }
    void init();
    void cleanup();

    void choosingAndLosingAnAccount();
    void demoRows();
    void periodRules_data();
    void periodRules();
    void lastMonthInJanuary();
    void amounts_data();
    void amounts();
    void noRowsKeepsTheTiles();
    void latestLoadWins();
    void refusedFirstLoadOffersRetry();
    void refusedPeriodPutsThePeriodBack();
    void exportRequestAndName_data();
    void exportRequestAndName();
    void printFetchesTheDialogsPeriod();
    void printOffersThePeriodShown();
    void registeredForItsKey();
    void inTheShell_data();
    void inTheShell();
    void pictures_data();
    void pictures();

private:
    void makePage(QSize window = {1280, 800});
    // Needs m_page to be set, by makePage() or by hand as in inTheShell().
    AccStatementState *state() const { return m_page->state(); }
    // Chooses the demo account `id` and waits for its statement's answer.
    bool choose(qint64 id);
    // Empty when no snack bar is up, which lets periodRules() compare an accepted period with an
    // empty message.
    QString snackText() const
    {
        const AccSnackBar *bar = AccSnackBar::current(m_page);
        return bar ? bar->text() : QString();
    }
    // Column 2 holds the reference, the text by which statementWith() tells statements apart.
    QString firstReference() const { return m_page->table()->cellAt(0, 2).text; }
    void typePeriod(const QString &from, const QString &to);
    // The print dialog asking for a period, once shown.
    AccQuestionDialog *shownPrintPeriod() const;

    std::unique_ptr<AccPageBench> m_bench;
    // A borrowed pointer into the widget tree. It is null until a test sets it and is cleared
    // before that tree goes.
    AccDebtStatementPage *m_page = nullptr;
    // The active flags the work scope reported, in order, so a repeated report would show as an
    // extra entry.
    QList<bool> m_work;
};

// Runs before each test and each data row. The fixed day makes the month so far 2026-06-01 to
// 2026-06-15, the period most scripted targets name, and the English locale gives the texts the
// tests compare.
void TestAccDebtStatementPage::init()
{
    AccLocaleController::instance()->setLocale(AccLocale::en);
    AccClock::set([] { return QDateTime(QDate(2026, 6, 15), QTime(10, 0)); });
    m_work.clear();
    m_page = nullptr;
}

// QtTest calls this even when a check ended the test early, so the clock and locale a test changed
// do not leak into the next one. The pointer is cleared first because resetting the bench takes
// the page with it.
void TestAccDebtStatementPage::cleanup()
{
    m_page = nullptr;
    m_bench.reset();
    AccClock::set({});
    AccLocaleController::instance()->setLocale(AccLocale::en);
}

// Builds the page as the shell would host it, inside a work scope whose reports go to m_work. A
// test that needs another clock or locale sets it before calling this.
void TestAccDebtStatementPage::makePage(QSize window)
{
    m_bench = std::make_unique<AccPageBench>(AccServiceBenchOptions{.demo = true}, window);
    auto *scope = m_bench->host(new AccShellWorkScope(
        QStringLiteral("debt_statement"),
        [this](const QString &, bool active, const QString &) { m_work.append(active); }));
    m_page = new AccDebtStatementPage(AccRepositories::load(m_bench->api()), QStringLiteral("مطعم الديوان"));
    scope->setPage(m_page);
    // Waits for the account list, which choose() and the tests read from state()->parties().
    QVERIFY(m_bench->settle());
}

// True means the account was found and the bench settled, not that the statement loaded: a refused
// load gives true as well. An id that is not among the offered accounts gives false without
// sending anything.
bool TestAccDebtStatementPage::choose(qint64 id)
{
    for (const AccJsonObject &account : state()->parties()) {
        if (account.at("id") == id) {
            state()->selectParty(account);
            // Returns at once, since selecting may change the list the loop is walking.
            return m_bench->settle();
        }
    }
    return false;
}

// Looks for the period view inside the dialog, so another visible question is not taken for it.
// Returns null until the dialog is up, which is why callers poll it with accWaitUntil().
AccQuestionDialog *TestAccDebtStatementPage::shownPrintPeriod() const
{
    for (AccQuestionDialog *shown : m_bench->window()->findChildren<AccQuestionDialog *>()) {
        if (shown->isVisible() && shown->findChild<AccPrintPeriodView *>())
            return shown;
    }
    return nullptr;
}

// Only fills the fields. The dates take effect with Return in one of them or with the next choice
// of an account, and several tests rely on that difference.
void TestAccDebtStatementPage::typePeriod(const QString &from, const QString &to)
{
    m_page->fromField()->edit()->setText(from);
    m_page->toField()->edit()->setText(to);
}

// The active accounts are offered; a choice tells the work scope and loads
// the month so far; a refresh after the account went shows the hint again.
void TestAccDebtStatementPage::choosingAndLosingAnAccount()
{
    makePage();
    // The list being the last request also shows that no statement is asked for before an account
    // is chosen.
    QCOMPARE(m_bench->standin().last().target, kAccounts + "?with_balance=1");
    QCOMPARE(state()->parties().size(), 3);
    QCOMPARE(m_page->statementStack()->currentWidget(), m_page->hint());
    QVERIFY(!m_page->exportButton()->isEnabled());
    QVERIFY(m_work.isEmpty());

    QVERIFY(choose(1));
    QCOMPARE(m_work, QList<bool>{true});
    // Nothing was typed, so these dates come from the clock: the first of June up to the fixed
    // today.
    QCOMPARE(m_bench->standin().last().target, statementTarget(1, "2026-06-01", "2026-06-15"));
    QCOMPARE(m_page->statementStack()->currentWidget(), m_page->statementCard());
    QVERIFY(m_page->exportButton()->isEnabled() && m_page->actions()->printButton()->isEnabled());

    (*m_bench->standin().collection("debt_accounts").find(1))["is_active"] = false;
    QTest::mouseClick(m_page->refreshButton(), Qt::LeftButton);
    QVERIFY(m_bench->settle());
    QVERIFY(!state()->selectedParty());
    QCOMPARE(m_page->statementStack()->currentWidget(), m_page->hint());
    // One report for the choice and one for the loss; the refresh itself must not report the
    // account as active again.
    QCOMPARE(m_work, (QList<bool>{true, false}));
}

// The demo's rows of the first account over three months: the service's
// opening, its types as pills, and the closing tile in dinars.
void TestAccDebtStatementPage::demoRows()
{
    // The period is typed before the choice, so the first load already covers the 90 days in which
    // the demo's movements lie.
    makePage();
    typePeriod(daysAgo(90), daysAgo(0));
    QVERIFY(choose(1));
    AccDataTable *table = m_page->table();
    QStringList pills;
    for (int row = 0; row < table->rowCount(); ++row)
        pills << table->cellAt(row, 1).text;
    // Compares the whole list, so a missing row, an extra one or a changed order fails along with
    // a wrong label.
    QCOMPARE(pills, (QStringList{"Opening", "Opening", "Debt sale", "Debt sale", "Receipt/payment",
                                 "Receipt/payment", "Debt expense", "Debt sale"}));
    // 350,000 + 185,000 + 300 × 1,480 − 250,000 − 150 × 1,480 + 15,000 + 92,500
    QCOMPARE(m_page->tiles()->tiles().at(3).value, QStringLiteral("614,500 د.ع"));

    // Another type shows made readable, never as the code it travels as.
    QVERIFY(choose(2));
    // The last row of the second account has the type checked here.
    QCOMPARE(table->cellAt(table->rowCount() - 1, 1).text, QStringLiteral("Settlement"));
    QCOMPARE(table->cellAt(table->rowCount() - 1, 1).color, 0xFF6B7280u);
}

// Two periods that are refused and one that loads. A period of one day is allowed, so equal ends
// must not count as reversed.
void TestAccDebtStatementPage::periodRules_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("message"); // empty: it loads
    QTest::newRow("30 February") << "2026-02-30" << "2026-06-15" << "Enter a valid date";
    QTest::newRow("last day first") << "2026-06-30" << "2026-06-01" << "The end date is before the start date";
    QTest::newRow("one day") << "2026-06-15" << "2026-06-15" << QString();
}

void TestAccDebtStatementPage::periodRules()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, message);
    makePage();
    QVERIFY(choose(3));
    // Taken before typing, because these are the dates the fields must return to after a refusal.
    const QString shownFrom = state()->from();
    const QString shownTo = state()->to();
    // Counted after the account's own load, so the difference below belongs to the typed period
    // alone.
    const qsizetype requests = m_bench->standin().requests().size();
    typePeriod(from, to);
    QTest::keyClick(m_page->toField()->edit(), Qt::Key_Return);
    QVERIFY(m_bench->settle());
    QCOMPARE(snackText(), message);
    // A refused period is stopped on the page and sends nothing; an accepted one sends exactly one
    // request.
    QCOMPARE(m_bench->standin().requests().size(), requests + (message.isEmpty() ? 1 : 0));
    if (message.isEmpty()) {
        QCOMPARE(m_bench->standin().last().target, statementTarget(3, from, to));
        return;
    }
    // Refused: the fields name the statement still shown, not the refused dates.
    QCOMPARE(m_page->fromField()->edit()->text(), shownFrom);
    QCOMPARE(m_page->toField()->edit()->text(), shownTo);
    QCOMPARE(state()->shownPeriod().from, std::optional<QString>(shownFrom));
}

// Dates typed and not applied are not what Print offers: it offers the
// period of the statement shown.
void TestAccDebtStatementPage::printOffersThePeriodShown()
{
    makePage();
    typePeriod(daysAgo(20), daysAgo(0));
    QVERIFY(choose(1));
    typePeriod(daysAgo(50), daysAgo(45));
    // The coroutine starts at the call and then waits on the dialog, so the task is kept while the
    // test works with it.
    QCoro::Task<> printing = m_page->actions()->print();
    AccQuestionDialog *dialog = nullptr;
    QVERIFY(accWaitUntil([&] { return (dialog = shownPrintPeriod()) != nullptr; }));
    auto *view = dialog->findChild<AccPrintPeriodView *>();
    QCOMPARE(view->fromField()->text(), daysAgo(20));
    QCOMPARE(view->toField()->text(), daysAgo(0));
    dialog->reject();
    // Rejecting the dialog lets the task end; running it out here keeps it from outliving the
    // page.
    accRunTask(std::move(printing));
}

// Guards the step over the year: from 20 January 2026 the previous month is all of December 2025,
// not month zero of 2026.
void TestAccDebtStatementPage::lastMonthInJanuary()
{
    // Replaces the June date of init() before the page is built.
    AccClock::set([] { return QDateTime(QDate(2026, 1, 20), QTime(9, 0)); });
    makePage();
    QTest::mouseClick(m_page->periodChips().at(1), Qt::LeftButton);
    QCOMPARE(m_page->fromField()->edit()->text(), QStringLiteral("2025-12-01"));
    QCOMPARE(m_page->toField()->edit()->text(), QStringLiteral("2025-12-31"));
    QVERIFY(m_page->periodChips().at(1)->isMarked());
    QVERIFY(!m_page->periodChips().at(0)->isMarked());
}

// One row's debit in each display currency. A figure the row has only in its
// own currency is never shown under another currency's sign.
void TestAccDebtStatementPage::amounts_data()
{
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<int>("currency");
    QTest::addColumn<QString>("shown");
    // The currency travels as an int because it also serves as the index of its chip in amounts(),
    // so the enum and the chips must keep the same order.
    const int iqd = int(AccStatementCurrency::iqd);
    const int usd = int(AccStatementCurrency::usd);
    const int eur = int(AccStatementCurrency::eur);
    // Left without its closing brace so that a case can add fields: the others close it with "}"
    // and the euro case first appends its rate.
    const QByteArray plainDollars = R"({"debit": 100, "currency_code": "USD", "exchange_rate": 1500)";
    // The row's own dollar figure is shown as it stands.
    QTest::newRow("its dollar figure") << QByteArray(R"({"debit": 1875000, "debit_usd": 1250})") << usd << "1,250 $";
    // 1,500,000 dinars / 1,500 = 1,000 dollars.
    QTest::newRow("dinars at its dollar rate")
        << QByteArray(R"({"debit_iqd": 1500000, "usd_rate": 1500})") << usd << "1,000 $";
    // 100 dollars × 1,500 = 150,000 dinars.
    QTest::newRow("plain dollars in dinars") << plainDollars + "}" << iqd << "150,000 د.ع";
    QTest::newRow("plain dollars in dollars") << plainDollars + "}" << usd << "100 $";
    // Goes through dinars: 150,000 / 1,600 = 93.75, shown rounded as 94.
    QTest::newRow("plain dollars in euros") << plainDollars + R"(, "eur_rate": 1600})" << eur << "94 €";
    // Without a euro rate the amount falls back to dinars with the dinar sign, even though euros
    // are chosen.
    QTest::newRow("plain dollars, no euro rate") << plainDollars + "}" << eur << "150,000 د.ع";
    QTest::newRow("nothing owed") << QByteArray(R"({"debit": 0, "credit": 5000})") << iqd << accDash;
}

void TestAccDebtStatementPage::amounts()
{
    QFETCH(QByteArray, row);
    QFETCH(int, currency);
    QFETCH(QString, shown);
    makePage();
    // The summary gives its total in dinars only and no rate, so the tile has nothing to convert
    // with whichever chip is pressed.
    AccJson statement = {{"summary", {{"total_debit_iqd", 300000}}}, {"transactions", AccJson::array()}};
    statement["transactions"].push_back(AccJson::parse(row.toStdString()));
    // Scripted before the choice, since choose() sends this very request.
    m_bench->standin().scriptJson("GET", statementTarget(1, "2026-06-01", "2026-06-15"), statement);
    QVERIFY(choose(1));
    const qsizetype requests = m_bench->standin().requests().size();
    QTest::mouseClick(m_page->currencyChips().at(currency), Qt::LeftButton);
    // Column 4 is the debit.
    QCOMPARE(m_page->table()->cellAt(0, 4).text, amountText(shown));
    // The total debit the summary has only in dinars stays in dinars.
    QCOMPARE(m_page->tiles()->tiles().at(1).value, QStringLiteral("300,000 د.ع"));
    // Changing the currency redraws the statement already held and must not ask the service again.
    QCOMPARE(m_bench->standin().requests().size(), requests);
}

// The answer is an empty object, with neither a summary nor transactions. That still counts as a
// loaded statement: the card stays up with its label, and the four tiles read missing figures as
// zero.
void TestAccDebtStatementPage::noRowsKeepsTheTiles()
{
    makePage();
    m_bench->standin().scriptJson("GET", statementTarget(2, "2026-06-01", "2026-06-15"), AccJson::object());
    QVERIFY(choose(2));
    QCOMPARE(m_page->statementStack()->currentWidget(), m_page->statementCard());
    QVERIFY(m_page->noRowsLabel()->isVisible());
    QCOMPARE(m_page->noRowsLabel()->text(), QStringLiteral("No transactions"));
    QCOMPARE(m_page->tiles()->tiles().size(), 4);
    QCOMPARE(m_page->tiles()->tiles().at(0).value, QStringLiteral("0 د.ع"));
}

// A's answer is held back while B is chosen: only B's figures show.
void TestAccDebtStatementPage::latestLoadWins()
{
    makePage();
    // The reply is kept until releaseHeld(), which makes the older answer arrive last on every run
    // rather than by luck of timing.
    m_bench->standin().script("GET", statementTarget(1, "2026-06-01", "2026-06-15"),
                              AccStandinReply::json(200, statementWith("A")).heldBack());
    m_bench->standin().scriptJson("GET", statementTarget(2, "2026-06-01", "2026-06-15"), statementWith("B"));
    // Selects directly instead of through choose(), which would wait for a reply that is being
    // held.
    state()->selectParty(state()->parties().at(0));
    QVERIFY(accWaitUntil([&] { return m_bench->standin().heldCount() == 1; }));
    state()->selectParty(state()->parties().at(1));
    QVERIFY(accWaitUntil([&] { return state()->statement().has_value(); }));
    QCOMPARE(firstReference(), QStringLiteral("B"));
    // Exactly one reply is let go, so the check below really follows the arrival of A's answer.
    QCOMPARE(m_bench->standin().releaseHeld(), 1);
    QVERIFY(m_bench->settle());
    QCOMPARE(firstReference(), QStringLiteral("B"));
    QCOMPARE(state()->selectedId(), std::optional<qint64>(2));
}

// The first load of an account is refused: no spinner, the text with Retry,
// which loads it again.
void TestAccDebtStatementPage::refusedFirstLoadOffersRetry()
{
    makePage();
    m_bench->standin().script("GET", statementTarget(2, "2026-06-01", "2026-06-15"),
                              AccStandinReply::json(422, {{"message", "The account is locked"}}));
    // Passes although the service answers 422, since choose() reports only that the bench settled.
    QVERIFY(choose(2));
    QVERIFY(!state()->loadingStatement());
    QCOMPARE(m_page->statementStack()->currentWidget(), m_page->statementFailure());
    QCOMPARE(m_page->statementFailure()->message(), QStringLiteral("The account is locked"));

    // With the script gone the same request gets the demo's own answer, so Retry can succeed.
    m_bench->standin().clearScripts();
    QPushButton *retry = m_page->statementFailure()->actionButton();
    QVERIFY(retry->isVisible());
    QTest::mouseClick(retry, Qt::LeftButton);
    QVERIFY(m_bench->settle());
    QCOMPARE(m_page->statementStack()->currentWidget(), m_page->statementCard());
    QVERIFY(state()->statement());
}

// A refused new period keeps the statement held and puts its dates back in
// the fields, so that no figures show under dates they are not of.
void TestAccDebtStatementPage::refusedPeriodPutsThePeriodBack()
{
    makePage();
    m_bench->standin().scriptJson("GET", statementTarget(1, "2026-06-01", "2026-06-15"), statementWith("kept"));
    QVERIFY(choose(1));
    m_bench->standin().script("GET", statementTarget(1, "2026-05-01", "2026-06-15"),
                              AccStandinReply::json(422, {{"message", "The period is closed"}}));
    typePeriod(QStringLiteral("2026-05-01"), QStringLiteral("2026-06-15"));
    // Return is pressed in the first field here and in the last one in periodRules(), so both are
    // covered.
    QTest::keyClick(m_page->fromField()->edit(), Qt::Key_Return);
    QVERIFY(m_bench->settle());
    QCOMPARE(snackText(), QStringLiteral("The period is closed"));
    QCOMPARE(m_page->fromField()->edit()->text(), QStringLiteral("2026-06-01"));
    QCOMPARE(state()->from(), QStringLiteral("2026-06-01"));
    QCOMPARE(m_page->statementStack()->currentWidget(), m_page->statementCard());
    // The old row must still be there, as the restored dates describe it.
    QCOMPARE(firstReference(), QStringLiteral("kept"));
}

void TestAccDebtStatementPage::exportRequestAndName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("fileName");
    // Each sign or blank becomes one hyphen and runs are not merged: " / " gives three and ": "
    // gives two.
    QTest::newRow("signs and blanks") << "North / Shop: 2"
                                      << "debt-statement-North---Shop--2-2026-06-01-2026-06-30.xlsx";
    // A name of blanks alone would leave nothing readable, so the account's id 1 takes its place.
    QTest::newRow("a blank name: the id") << " " << "debt-statement-1-2026-06-01-2026-06-30.xlsx";
}

// The workbook of the page's period in the display currency, under a name
// made of the account's.
void TestAccDebtStatementPage::exportRequestAndName()
{
    QFETCH(QString, name);
    QFETCH(QString, fileName);
    makePage();
    (*m_bench->standin().collection("debt_accounts").find(1))["name"] = name.toStdString();
    m_page->state()->loadList();
    QVERIFY(m_bench->settle());
    typePeriod(QStringLiteral("2026-06-01"), QStringLiteral("2026-06-30"));
    QVERIFY(choose(1));
    // Chip 1 is the dollar, which has to reach the request as currency=USD.
    QTest::mouseClick(m_page->currencyChips().at(1), Qt::LeftButton);

    QTemporaryDir dir;
    AccScriptedFileDialogs dialogs;
    // The answer has no extension on purpose: the file is looked for below as statement.xlsx, so
    // the export has to add it.
    dialogs.answerSave(dir.filePath(QStringLiteral("statement")));
    QCoro::Task<> exporting = m_page->exportExcel();
    // Checked while the export is still under way, before accRunTask() runs it to its end; neither
    // output may be started again meanwhile.
    QVERIFY(!m_page->exportButton()->isEnabled() && !m_page->actions()->printButton()->isEnabled());
    accRunTask(std::move(exporting));
    QCOMPARE(m_bench->standin().last().target,
             kAccounts + "/1/statement/export?from=2026-06-01&to=2026-06-30&currency=USD");
    QCOMPARE(dialogs.saveRequests().size(), 1);
    QCOMPARE(dialogs.saveRequests().constFirst().suggestedName, fileName);
    QCOMPARE(dialogs.saveRequests().constFirst().title, QStringLiteral("Export Excel"));
    QFile saved(dir.filePath(QStringLiteral("statement.xlsx")));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // An .xlsx workbook is a zip archive, and those begin with the letters PK.
    QVERIFY(saved.readAll().startsWith("PK"));
    QCOMPARE(snackText(), QStringLiteral("Excel file saved"));
}

// Print asks for its own period, fetches that statement and previews it in
// the display currency; the page keeps its period and statement, and both
// buttons rest until the preview closes.
void TestAccDebtStatementPage::printFetchesTheDialogsPeriod()
{
    makePage();
    typePeriod(daysAgo(20), daysAgo(0));
    QVERIFY(choose(1));
    QTest::mouseClick(m_page->currencyChips().at(1), Qt::LeftButton);
    // Compared again once the preview is up, to show that the statement fetched for printing did
    // not replace the page's own.
    const quint64 revision = state()->statementRevision();

    QCoro::Task<> printing = m_page->actions()->print();
    AccQuestionDialog *dialog = nullptr;
    QVERIFY(accWaitUntil([&] { return (dialog = shownPrintPeriod()) != nullptr; }));
    auto *view = dialog->findChild<AccPrintPeriodView *>();
    QCOMPARE(view->fromField()->text(), daysAgo(20));
    // Chosen to miss the page's period altogether: 40 to 25 days ago against 20 to today. A
    // movement can then belong to only one of them.
    view->fromField()->setText(daysAgo(40));
    view->toField()->setText(daysAgo(25));
    // The last button is the one that confirms.
    dialog->buttons().constLast()->click();

    AccPrintPreviewPage *preview = nullptr;
    QVERIFY(accWaitUntil([&] { return (preview = AccPrintPreviewPage::current(m_bench->window())) != nullptr; }));
    // The dates come from the dialog, not from the page's fields.
    QCOMPARE(m_bench->standin().last().target, statementTarget(1, daysAgo(40), daysAgo(25)));
    QCOMPARE(preview->jobName(), QStringLiteral("debt-1"));
    QVERIFY(!m_page->actions()->printButton()->isEnabled() && !m_page->exportButton()->isEnabled());
    QCOMPARE(m_page->fromField()->edit()->text(), daysAgo(20));
    QCOMPARE(state()->statementRevision(), revision);

    // Reading the words back needs the PDF tools, so the content is checked only where they are
    // present; the rest of the test runs regardless.
    if (accPdfToolsPresent()) {
        AccFakePrintBridge printer;
        accRunTask(preview->printDocument());
        QCOMPARE(printer.printed().size(), 1);
        const QString words = accPdfWords(
            accPdfWriteOutput(QStringLiteral("debt-statement-page-print.pdf"), printer.printed().first()));
        QVERIFY(words.contains(QStringLiteral("INV-2041")));  // 30 days ago: the dialog's period only
        QVERIFY(!words.contains(QStringLiteral("RV-0112")));  // 15 days ago: the page's only
        QVERIFY(words.contains(QStringLiteral("$")));         // the display currency
        // The account's kind as the list named it (the statement names none),
        // never its key.
        QVERIFY(words.contains(accWithoutSpaces(AccPdfText::sanitize(QStringLiteral("أبو علي الحداد")))));
        QVERIFY(words.contains(QStringLiteral("شخص")));
        QVERIFY(!words.contains(QStringLiteral("person")) && !words.contains(QStringLiteral("Person")));
    }
    // The print task waits on the preview, so it can finish, and the buttons come back, only once
    // the preview is closed.
    preview->closePage();
    accRunTask(std::move(printing));
    QVERIFY(m_page->actions()->printButton()->isEnabled() && m_page->exportButton()->isEnabled());
}

// Builds the page through the factory by its key, as opposed to makePage(), which constructs the
// class directly. m_page stays null here.
void TestAccDebtStatementPage::registeredForItsKey()
{
    m_bench = std::make_unique<AccPageBench>(AccServiceBenchOptions{.demo = true});
    QWidget *page = AccPageFactory::build(
        AccPageContext{.key = QStringLiteral("debt_statement"), .repositories = AccRepositories::load(m_bench->api())},
        m_bench->window());
    QVERIFY(qobject_cast<AccDebtStatementPage *>(page));
    QCOMPARE(page->objectName(), QStringLiteral("shellPage_debt_statement"));
    // Lets the page's first load end before the page is deleted, while the bench it reads from
    // still exists.
    QVERIFY(m_bench->settle());
    delete page;
}

// In the shell of a 1366 by 768 and a 1024 by 700 window (what their caption
// bars leave): the currency chips stand on one line; a short statement keeps
// its rows and its four tiles in view without scrolling; a long one keeps
// eight rows in view with the tiles under them.
void TestAccDebtStatementPage::inTheShell_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("locale");
    // Both heights are 32 pixels short of the nominal window. Two sizes, two row counts and two
    // languages make eight cases.
    for (const auto &[size, window] : {std::pair{"1366x768", QSize(1366, 736)}, std::pair{"1024x700", QSize(1024, 668)}}) {
        for (const int rows : {5, 30}) {
            for (const auto &[tag, locale] : {std::pair{"ar", AccLocale::ar}, std::pair{"en", AccLocale::en}})
                QTest::addRow("%s_%d_rows_%s", size, rows, tag) << window << rows << int(locale);
        }
    }
}

void TestAccDebtStatementPage::inTheShell()
{
    QFETCH(QSize, window);
    QFETCH(int, rows);
    QFETCH(int, locale);
    // Set before the shell is built, so that its layout starts out in the right direction.
    AccLocaleController::instance()->setLocale(AccLocale(static_cast<AccLocale::Value>(locale)));
    // The shell below is a local that uses this bench's api(). It goes at the end of the test,
    // while the bench lives on until cleanup().
    m_bench = std::make_unique<AccPageBench>(AccServiceBenchOptions{.demo = true});
    AccShellScreen shell(m_bench->api(), *AccLocaleController::instance(), QStringLiteral("مطعم الديوان"),
                         QStringList{"acc.manage"});
    shell.resize(window);
    shell.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shell));
    QVERIFY(m_bench->settle());
    shell.navigateTo(QStringLiteral("debt_statement"));
    m_page = qobject_cast<AccDebtStatementPage *>(shell.hostedPage(QStringLiteral("debt_statement")));
    QVERIFY(m_page);
    QVERIFY(m_bench->settle());
    // Scripted once the page has settled and before the choice, so the statement has exactly the
    // wanted number of rows.
    m_bench->standin().scriptJson("GET", statementTarget(1, "2026-06-01", "2026-06-15"), statementOfRows(rows));
    QVERIFY(choose(1));
    // The positions below are only meaningful once the layout has come to rest.
    QVERIFY(accLookSettled(&shell));

    // IQD, USD and EUR on one line, in order from the reading start.
    QList<QRect> chips;
    for (const AccFilterChip *chip : m_page->currencyChips())
        chips << QRect(chip->mapTo(m_page, QPoint(0, 0)), chip->size());
    // Equal tops mean that no chip has wrapped to a second line.
    for (const QRect &chip : chips)
        QCOMPARE(chip.top(), chips.first().top());
    const bool rtl = locale == int(AccLocale::ar);
    // In Arabic the second chip stands left of the first, in English right of it, and the two may
    // not overlap.
    QVERIFY(rtl ? chips.at(1).right() < chips.at(0).left() : chips.at(1).left() > chips.at(0).right());

    auto *pageScroll = m_page->findChild<QScrollArea *>(QStringLiteral("accStatementPageScroll"));
    QVERIFY(pageScroll);
    AccDataTable *table = m_page->table();
    const QString name = QStringLiteral("debt_statement_shell_%1.png").arg(QString::fromLatin1(QTest::currentDataTag()));
    // The tiles whole in the page's view, on one line where they have the
    // width for it.
    const auto tilesInView = [this, pageScroll] {
        const QRect tiles(m_page->tiles()->mapTo(pageScroll->viewport(), QPoint(0, 0)), m_page->tiles()->size());
        QVERIFY2(pageScroll->viewport()->rect().contains(tiles),
                 qPrintable(QStringLiteral("tiles %1..%2, view %3").arg(tiles.top()).arg(tiles.bottom())
                                .arg(pageScroll->viewport()->height())));
        if (m_page->tiles()->width() >= AccStatementTiles::oneLineFrom) {
            for (const QWidget *tile : m_page->tiles()->tileWidgets())
                QCOMPARE(tile->y(), 0);
        }
    };
    if (rows < 8) {
        // The rows must be in view as the page opens, before anything has scrolled.
        QCOMPARE(pageScroll->verticalScrollBar()->value(), 0);
        QCOMPARE(rowsInView(table), rows);
        if (m_page->tiles()->width() >= AccStatementTiles::oneLineFrom) {
            // Nothing to scroll to: the tiles stand under the last row.
            tilesInView();
            QCOMPARE(pageScroll->verticalScrollBar()->maximum(), 0);
        } else {
            // Two lines of tiles under the toolbar's three lines: the page
            // scrolls by less than a row to show them with every row.
            pageScroll->verticalScrollBar()->setValue(pageScroll->verticalScrollBar()->maximum());
            // Lets the scroll take effect before positions and visible regions are measured.
            QCoreApplication::processEvents();
            QCOMPARE(rowsInView(table), rows);
            tilesInView();
        }
    } else {
        // Scrolled to its end the page must show the tiles and at least eight whole rows together;
        // the other rows are left to the table's own scrolling.
        pageScroll->verticalScrollBar()->setValue(pageScroll->verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
        QVERIFY2(rowsInView(table) >= 8, qPrintable(QString::number(rowsInView(table))));
        tilesInView();
    }
    QVERIFY(accSavePicture(shell.grab().toImage(), name));
    // The shell and its page go when this function returns, ahead of cleanup(), so the pointer is
    // dropped here.
    m_page = nullptr;
}

void TestAccDebtStatementPage::pictures_data()
{
    QTest::addColumn<int>("locale");
    QTest::addColumn<QSize>("window");
    // Four cases, whose tags, such as ar_wide, become part of the picture names.
    for (const auto &[tag, locale] : {std::pair{"ar", AccLocale::ar}, std::pair{"en", AccLocale::en}}) {
        for (const auto &[size, window] : {std::pair{"wide", QSize(1366, 768)}, std::pair{"narrow", QSize(1024, 700)}})
            QTest::newRow(qPrintable(QStringLiteral("%1_%2").arg(QLatin1String(tag), QLatin1String(size))))
                << int(locale) << window;
    }
}

void TestAccDebtStatementPage::pictures()
{
    ACC_PICTURES_ONLY();
    QFETCH(int, locale);
    QFETCH(QSize, window);
    AccLocaleController::instance()->setLocale(AccLocale(static_cast<AccLocale::Value>(locale)));
    makePage(window);
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    // Taken before an account is chosen, while the page still shows its hint.
    QVERIFY(m_bench->window()->grab().save(accTestOutputFolder()
                                           + QStringLiteral("/debt_statement_hint_%1.png").arg(tag)));
    // Drops the fixed June date, since the demo's movements and daysAgo() both follow the real
    // day.
    AccClock::set({});
    typePeriod(daysAgo(90), daysAgo(0));
    QVERIFY(choose(1));
    // Puts a selected row into the picture.
    state()->setSelectedRow(2);
    QVERIFY(accLookSettled(m_bench->window()));
    QVERIFY(m_bench->window()->grab().save(accTestOutputFolder()
                                           + QStringLiteral("/debt_statement_%1.png").arg(tag)));
    // The other language, switched in place over the same statement.
    AccLocaleController::instance()->setLocale(locale == int(AccLocale::ar) ? AccLocale::en : AccLocale::ar);
    // Gives the widgets a turn to take up the new texts and direction before the picture is taken.
    QCoreApplication::processEvents();
    QVERIFY(m_bench->window()->grab().save(accTestOutputFolder()
                                           + QStringLiteral("/debt_statement_%1_switched.png").arg(tag)));
}

// Supplies main() with the application object. The .moc include after it is needed because the
// Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestAccDebtStatementPage)
#include "tst_acc_debt_statement_page.moc"
