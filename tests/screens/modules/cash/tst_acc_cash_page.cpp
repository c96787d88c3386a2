/*
 * Drives the cash accounts page through its widgets and compares what it shows and which requests
 * it sends. Most tests call open(), which hosts the page on a demo bench, waits for its load and
 * empties the request log, so later request lists hold just what the test caused. Tests that need
 * a special first answer build the bench themselves and script that answer before the page exists.
 * The bench and the page pointer are shared by the tests and dropped in cleanup(), after forms
 * left open are rejected.
 */
#include "screens/modules/cash/acc_cash_page.h"

#include "core/acc_json.h"
#include "core/acc_json_coercion.h"
#include "l10n/acc_locale_controller.h"
#include "screens/acc_page_context.h"
#include "screens/acc_page_factory.h"
#include "screens/modules/cash/acc_cash_account_form_dialog.h"
#include "screens/modules/cash/acc_cash_balances.h"
#include "support/acc_layout_probe.h"
#include "support/acc_page_bench.h"
#include "support/acc_pixels.h"
#include "support/acc_scripted_file_dialogs.h"
#include "support/acc_settle.h"
#include "support/acc_standin.h"
#include "support/acc_test_runner.h"
#include "theme/acc_theme.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_dialog_actions.h"
#include "widgets/acc_excel_button.h"
#include "widgets/acc_number_edit.h"
#include "widgets/acc_page_layout.h"
#include "widgets/acc_page_toolbar.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_record_count.h"
#include "widgets/acc_snack_bar.h"
#include "widgets/acc_wrap_layout.h"

#include <QKeyEvent>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>

namespace {

// Used both to script the answer to the page's load and, written out in full, in the expected
// request lists.
constexpr const char *kAccounts = "/api/v1/accounting/cash/accounts";
// Stands in a cell for a missing code and for an account that is not the default.
const QString kDash = QStringLiteral("\u2014");

// The requests so far as "VERB target" in the order they were recorded, so a comparison checks
// their order and number as well as their paths.
QList<QByteArray> targets(const AccStandin &standin)
{
    QList<QByteArray> list;
    for (const AccRecordedRequest &request : standin.requests())
        list << request.verb + ' ' + request.target;
    return list;
}

// `count` accounts, in the currencies a restaurant meets first and then in
// made-up codes (AAA, AAB, …), with balances growing by 1,000.5.
AccJson manyAccounts(int count)
{
    // The first two match the demo's currencies, so index 1 is the dollar here too.
    static const char *const known[] = {"IQD", "USD", "EUR", "TRY", "IRR", "GBP", "AED", "SAR", "KWD", "JOD",
                                        "SYP", "LBP", "EGP", "QAR", "BHD", "OMR", "CNY", "JPY", "CHF", "CAD"};
    AccJson accounts = AccJson::array();
    for (int i = 0; i < count; ++i) {
        // Negative while the known codes last. With 20 of them, i = 20 gives 0 and the first
        // made-up code; the cast keeps the subtraction signed.
        const int made = i - int(std::size(known));
        // The index counts in base 26 over three letters: 0 is AAA, 1 is AAB, 26 is ABA, and 1979,
        // the last for 2,000 accounts, is CYD.
        const std::string code = made < 0 ? known[i]
                                          : std::string{char('A' + made / 676 % 26), char('A' + made / 26 % 26),
                                                        char('A' + made % 26)};
        // Ids start at 1, one above the index. The second account gets 1000.5 × 2 = 2001, the
        // figure manyBalances looks for.
        accounts.push_back({{"id", i + 1}, {"code", "CASH-" + code}, {"name", "Till " + code},
                            {"currency_code", code}, {"balance", 1000.5 * (i + 1)}, {"opening_balance", 0},
                            {"is_default", i == 0}});
    }
    // With no currency left to offer, the page keeps its add button off for these accounts.
    return {{"accounts", accounts}, {"available_currencies", AccJson::array()}};
}

// Sends `key` to the table as a press; whether the table took it.
bool pressOn(QWidget *table, Qt::Key key)
{
    // The event lives on the stack, so it has to be sent and not posted: sendEvent returns after
    // the handlers have run, and the accepted flag can then be read.
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(table, &event);
    return event.isAccepted();
}

} // namespace

// The cash accounts page against the demo service (IQD 1,250,100.5 and USD
// 350.5; EUR still free): its cells and balance figures, the add button's
// rest, the keys and the mark, adding and editing through the form, the
// export, and its pictures with both forms.
class TestAccCashPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the tests, so that the pages are built and measured in the program's own
    // look.
    void initTestCase() { accApplyProgramLook(qApp); }
    void init();
    void cleanup();
    void cells();
    void balancesAsTheServiceSendsThem();
    void toolbarReadsInOrder();
    void keys();
    void markFollowsTheAccount();
    void addThenEdit();
    void exportButton();
    void registeredForItsKey();
    void manyBalances_data();
    void manyBalances();
    void pictures_data();
    void pictures();

private:
    void open(QSize window = {1366, 768});
    // The form now on screen, or null when none is visible.
    AccCashAccountFormDialog *form() const;
    // Empty when no message is showing, which lets a test compare without checking for the bar
    // first.
    QString snackText() const;
    // Saves the open form and waits until it closed, the page told `told`
    // and reloaded.
    void saveForm(const QString &told);

    // Replaced by each test that needs a page, and null in a test that ends before building one.
    std::unique_ptr<AccPageBench> m_bench;
    // A plain pointer for reaching the page; cleanup() clears it just before it drops the bench.
    AccCashPage *m_page = nullptr;
};

// The expected texts are English, so the language is set back before each test, whatever the one
// before it chose.
void TestAccCashPage::init()
{
    AccLocaleController::instance()->setLocale(AccLocale::en);
}

// Runs after a failed test as well, and a test may end with its form open, as keys() does. Dialogs
// are rejected first, then the bench settles and pending events run, all while page and bench
// still exist.
void TestAccCashPage::cleanup()
{
    // A test can end without a bench, so there may be nothing to close.
    if (m_bench) {
        for (AccDialogShell *dialog : m_bench->window()->findChildren<AccDialogShell *>())
            dialog->reject();
        QVERIFY(m_bench->settle());
        QCoreApplication::processEvents();
    }
    m_page = nullptr;
    m_bench.reset();
    AccLocaleController::instance()->setLocale(AccLocale::en);
}

void TestAccCashPage::open(QSize window)
{
    // The demo option gives the page accounts to show; a test that scripts other answers
    // afterwards has to reload.
    m_bench = std::make_unique<AccPageBench>(AccServiceBenchOptions{.demo = true}, window);
    m_page = m_bench->host(new AccCashPage(AccRepositories::load(m_bench->api())));
    QVERIFY(m_bench->settle());
    // The bench being settled is not taken as proof that the page finished; its own loading flag
    // is awaited too.
    QTRY_VERIFY(!m_page->isLoading());
    // Drops the requests of the first load. The count of 0 in keys() and the request lists of
    // addThenEdit() rely on it.
    m_bench->standin().clearRequests();
}

AccCashAccountFormDialog *TestAccCashPage::form() const
{
    // A closed form can still be a child of the window for a while, so visibility decides and not
    // mere existence.
    for (AccCashAccountFormDialog *dialog : m_bench->window()->findChildren<AccCashAccountFormDialog *>()) {
        if (dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

QString TestAccCashPage::snackText() const
{
    const AccSnackBar *bar = AccSnackBar::current(m_page);
    return bar ? bar->text() : QString();
}

void TestAccCashPage::saveForm(const QString &told)
{
    // The form first loads what it needs; its confirm button is used once the phase says the
    // fields are up.
    QVERIFY(accWaitUntil([this] { return form() && form()->phase() == AccCashAccountFormDialog::Phase::form; }, 20000));
    form()->actionsRow()->confirmButton()->click();
    QVERIFY(accWaitUntil([this] { return !form(); }, 20000));
    // The message comes from the page after the form has closed, so it is awaited separately, and
    // the reload after that.
    QVERIFY(accWaitUntil([this, told] { return snackText() == told; }, 20000));
    QVERIFY(m_bench->settle());
    QTRY_VERIFY(!m_page->isLoading());
}

void TestAccCashPage::cells()
{
    open();
    AccDataTable *table = m_page->table();
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(m_page->frame()->toolbar()->recordCount()->count(), 2);
    QCOMPARE(table->emptyText(), QStringLiteral("No cash accounts yet."));
    QStringList headers;
    for (int column = 0; column < table->columnCount(); ++column)
        headers << table->headerText(column);
    // The other checks address columns by these positions: 1 code, 3 balance, 4 opening balance, 5
    // currency, 6 default, 7 actions.
    QCOMPARE(headers, (QStringList{"#", "Code", "Name", "Balance", "Opening balance", "Currency", "Default",
                                   "Actions"}));
    // The dinar rounded to 250 for display; the dollar as it is.
    QCOMPARE(table->cellAt(0, 1).text, QStringLiteral("CASH-IQD"));
    QCOMPARE(table->cellAt(0, 1).color, AccColors::primary);
    // The account holds 1,250,100.5; divided by 250 that is 5000.402, so 5000 × 250 is shown.
    QCOMPARE(table->cellAt(0, 3).text, QStringLiteral("1,250,000"));
    QCOMPARE(table->cellAt(0, 3).color, AccColors::primary);
    QCOMPARE(table->cellAt(0, 4).text, QStringLiteral("1,000,000"));
    QCOMPARE(table->cellAt(0, 5).text, QStringLiteral("IQD"));
    QCOMPARE(table->cellAt(0, 6).kind, AccCellKind::pill);
    QCOMPARE(table->cellAt(0, 6).text, QStringLiteral("Default"));
    QCOMPARE(table->cellAt(1, 3).text, QStringLiteral("350.5"));
    QCOMPARE(table->cellAt(1, 6).text, kDash);
    QCOMPARE(table->cellAt(1, 7).actions.at(0).tooltip, QStringLiteral("Edit account"));
    QCOMPARE(m_page->balanceTexts(), (QStringList{"IQD: 1,250,000", "USD: 350.5"}));
    // EUR is free; the edit button waits for a mark.
    QVERIFY(m_page->frame()->toolbar()->addButton()->isEnabled());
    QVERIFY(!m_page->actionButton(QStringLiteral("edit"))->isEnabled());
    QVERIFY(m_page->exportButton()->isEnabled());

    // A change of language relabels in place.
    AccLocaleController::instance()->setLocale(AccLocale::ar);
    // Read through the same table pointer and without a reload, so headers, cells and button must
    // have been given new texts where they stand.
    QCOMPARE(table->headerText(3), QStringLiteral("الرصيد"));
    QCOMPARE(table->cellAt(0, 6).text, QStringLiteral("افتراضي"));
    QCOMPARE(m_page->frame()->toolbar()->addButton()->text(), QStringLiteral("إضافة حساب صندوق"));
}

void TestAccCashPage::balancesAsTheServiceSendsThem()
{
    // Not open(): the answer has to be scripted before the page is made, or its first load would
    // read the demo's accounts.
    m_bench = std::make_unique<AccPageBench>(AccServiceBenchOptions{.demo = true});
    m_bench->standin().script("GET", kAccounts, 200, R"({"accounts": [
        {"id": 1, "code": "A", "name": "Till", "currency_code": "IQD", "balance": 1125, "opening_balance": "1500.5"},
        {"id": 2, "name": null, "balance": 1124, "opening_balance": "x", "is_default": true},
        {"id": 3, "code": "C", "currency_code": "USD", "balance": 1234.567},
        {"id": 4, "currency_code": "IQD", "balance": -0.00005}],
        "available_currencies": []})");
    m_page = m_bench->host(new AccCashPage(AccRepositories::load(m_bench->api())));
    QVERIFY(m_bench->settle());
    QTRY_VERIFY(!m_page->isLoading());
    AccDataTable *table = m_page->table();
    QStringList balances;
    for (int row = 0; row < table->rowCount(); ++row)
        balances << table->cellAt(row, 3).text;
    // The second account has no currency and still rounds like a dinar: 1124 becomes 1,000. The
    // dollar keeps its cents, and the tiny negative ends as 0 without a sign.
    QCOMPARE(balances, (QStringList{"1,250", "1,000", "1,234.57", "0"}));
    // Without a currency: IQD, rounded as IQD; no code, no name.
    QCOMPARE(table->cellAt(1, 5).text, QStringLiteral("IQD"));
    QCOMPARE(table->cellAt(1, 1).text, kDash);
    QCOMPARE(table->cellAt(1, 2).text, QString());
    // An opening balance is not rounded to 250, even in dinars; it came as a text and shows its
    // exact value. The next two, an unreadable and a missing one, show 0.
    QCOMPARE(table->cellAt(0, 4).text, QStringLiteral("1,500.5"));
    QCOMPARE(table->cellAt(1, 4).text, QStringLiteral("0"));
    QCOMPARE(table->cellAt(2, 4).text, QStringLiteral("0"));
    QCOMPARE(m_page->balanceTexts(), (QStringList{"IQD: 1,250", "IQD: 1,000", "USD: 1,234.57", "IQD: 0"}));
    // Every currency has its account: no add.
    QVERIFY(!m_page->frame()->toolbar()->addButton()->isEnabled());
    // Called directly because the button is off. The page must refuse by itself, with a message
    // and without a form.
    m_page->add();
    QCOMPARE(snackText(), QStringLiteral("All currencies already have cash accounts"));
    QVERIFY(!form());
}

// Refresh, Edit, Export, the balances, the count, then Add, in reading
// order in either direction.
void TestAccCashPage::toolbarReadsInOrder()
{
    open();
    AccPageToolbar *toolbar = m_page->frame()->toolbar();
    // Kept as a list so that neighbours can be compared pair by pair; a new toolbar item goes in
    // at its reading position.
    const QList<QWidget *> order{toolbar->refreshButton(), m_page->actionButton(QStringLiteral("edit")),
                                 m_page->exportButton(), m_page->balances(), toolbar->recordCount(),
                                 toolbar->addButton()};
    for (const AccLocale language : {AccLocale(AccLocale::en), AccLocale(AccLocale::ar)}) {
        AccLocaleController::instance()->setLocale(language);
        // The change of language moves the widgets through posted events, which must run before
        // positions are read.
        QCoreApplication::processEvents();
        const bool rtl = language.textDirection() == Qt::RightToLeft;
        for (int i = 1; i < int(order.size()); ++i) {
            // Positions are mapped to the toolbar because the widgets may sit in different
            // parents, whose own coordinates cannot be compared.
            const QRect before(order.at(i - 1)->mapTo(toolbar, QPoint(0, 0)), order.at(i - 1)->size());
            const QRect after(order.at(i)->mapTo(toolbar, QPoint(0, 0)), order.at(i)->size());
            QVERIFY(order.at(i)->isVisible());
            // Strict comparisons, so neighbours may not overlap. From right to left the later
            // widget has to end before the earlier one begins.
            QVERIFY2(rtl ? after.right() < before.left() : after.left() > before.right(),
                     qPrintable(QStringLiteral("%1 %2").arg(language.code()).arg(i)));
        }
    }
}

void TestAccCashPage::keys()
{
    open();
    AccDataTable *table = m_page->table();
    // Enter without a mark is taken and does nothing.
    QVERIFY(pressOn(table, Qt::Key_Return));
    QCoreApplication::processEvents();
    QVERIFY(!form());
    // Enter with no mark must not even start loading a form, which would show up as a request.
    QCOMPARE(m_bench->standin().count(), 0);
    // Down from no mark: the first row; Up from no mark: the last.
    QVERIFY(pressOn(table, Qt::Key_Down));
    QCOMPARE(m_page->selectedId(), QStringLiteral("1"));
    QVERIFY(m_page->actionButton(QStringLiteral("edit"))->isEnabled());
    // Two presses from the first of two rows: the first reaches account 2, the second stays there
    // and does not wrap round.
    QVERIFY(pressOn(table, Qt::Key_Down));
    QVERIFY(pressOn(table, Qt::Key_Down));
    QCOMPARE(m_page->selectedId(), QStringLiteral("2"));
    m_page->setSelectedId(QString());
    QVERIFY(pressOn(table, Qt::Key_Up));
    QCOMPARE(m_page->selectedId(), QStringLiteral("2"));
    // Enter opens the marked account.
    QVERIFY(pressOn(table, Qt::Key_Return));
    QVERIFY(accWaitUntil([this] { return form() && form()->phase() == AccCashAccountFormDialog::Phase::form; }, 20000));
    QCOMPARE(form()->codeField()->text(), QStringLiteral("CASH-USD"));
}

void TestAccCashPage::markFollowsTheAccount()
{
    open();
    m_page->setSelectedId(QStringLiteral("2"));
    // The same accounts in another order: the mark stays on its account.
    m_bench->standin().script("GET", kAccounts, 200, R"({"accounts": [
        {"id": 2, "code": "CASH-USD", "currency_code": "USD", "balance": 1},
        {"id": 1, "code": "CASH-IQD", "currency_code": "IQD", "balance": 1}], "available_currencies": []})");
    // The scripted answer replaces the demo's for this load, with account 2 moved from the second
    // row to the first.
    QTest::mouseClick(m_page->frame()->toolbar()->refreshButton(), Qt::LeftButton);
    QTRY_VERIFY(!m_page->isLoading());
    QCOMPARE(m_page->selectedId(), QStringLiteral("2"));
    // The mark is held by id, so the selected row follows from 1 to 0.
    QCOMPARE(m_page->table()->selectedRows(), (QSet<int>{0}));
    // Gone from the list: no mark, and not another account at its place.
    m_bench->standin().script("GET", kAccounts, 200, R"({"accounts": [
        {"id": 1, "code": "CASH-IQD", "currency_code": "IQD", "balance": 1}], "available_currencies": []})");
    m_page->reload();
    QTRY_VERIFY(!m_page->isLoading());
    // Row 0 now holds account 1. A mark kept by row would have jumped to it; one kept by id is
    // dropped.
    QCOMPARE(m_page->selectedId(), QString());
    QVERIFY(m_page->table()->selectedRows().isEmpty());
}

void TestAccCashPage::addThenEdit()
{
    open();
    QTest::mouseClick(m_page->frame()->toolbar()->addButton(), Qt::LeftButton);
    QVERIFY(accWaitUntil([this] { return form(); }, 20000));
    saveForm(QStringLiteral("Cash account created"));
    // In order: the form loads the accounts, saves the new one, and the page reloads its list.
    QCOMPARE(targets(m_bench->standin()), (QList<QByteArray>{"GET /api/v1/accounting/cash/accounts",
                                                              "POST /api/v1/accounting/cash/accounts",
                                                              "GET /api/v1/accounting/cash/accounts"}));
    QCOMPARE(m_page->table()->rowCount(), 3);
    QCOMPARE(m_page->balanceTexts().last(), QStringLiteral("EUR: 0"));
    // No currency is left free.
    QVERIFY(!m_page->frame()->toolbar()->addButton()->isEnabled());

    m_bench->standin().clearRequests();
    // Sends the signal of the row's own edit action: row 1 is the dollar account, and the text is
    // the action's key.
    Q_EMIT m_page->table()->actionTriggered(1, QStringLiteral("edit"));
    QVERIFY(accWaitUntil([this] { return form() && form()->phase() == AccCashAccountFormDialog::Phase::form; }, 20000));
    form()->openingField()->setText(QStringLiteral("0"));
    saveForm(QStringLiteral("Cash account updated"));
    // Editing loads the exchange rates where adding loaded the accounts; the PATCH names account
    // 2, and the reload follows.
    QCOMPARE(targets(m_bench->standin()), (QList<QByteArray>{"GET /api/v1/accounting/exchange-rates",
                                                              "PATCH /api/v1/accounting/cash/accounts/2",
                                                              "GET /api/v1/accounting/cash/accounts"}));
    // The balance moved with the opening balance: 350.5 − 500.
    QCOMPARE(m_page->table()->cellAt(1, 3).text, QString(accMinusSign) + QStringLiteral("149.5"));

    // Closed without saving: no text, no reload.
    m_bench->standin().clearRequests();
    Q_EMIT m_page->table()->actionTriggered(0, QStringLiteral("edit"));
    QVERIFY(accWaitUntil([this] { return form() && form()->phase() == AccCashAccountFormDialog::Phase::form; }, 20000));
    form()->actionsRow()->cancelButton()->click();
    QVERIFY(accWaitUntil([this] { return !form(); }, 20000));
    QVERIFY(m_bench->settle());
    // Just the form's own load: no PATCH, and no second GET of the accounts.
    QCOMPARE(targets(m_bench->standin()), (QList<QByteArray>{"GET /api/v1/accounting/exchange-rates"}));
    // The edit action counts as running while its form is open, and has to end after a cancel too.
    QTRY_VERIFY(!m_page->isRunning(QStringLiteral("edit")));
}

void TestAccCashPage::exportButton()
{
    m_bench = std::make_unique<AccPageBench>(AccServiceBenchOptions{.demo = true});
    m_bench->standin().script("GET", kAccounts, 200, R"({"accounts": [], "available_currencies": [{"code": "IQD"}]})");
    m_page = m_bench->host(new AccCashPage(AccRepositories::load(m_bench->api())));
    QVERIFY(m_bench->settle());
    QTRY_VERIFY(!m_page->isLoading());
    // No accounts: no export; the add button and the empty text.
    QCOMPARE(m_page->table()->rowCount(), 0);
    QVERIFY(!m_page->exportButton()->isEnabled());
    QVERIFY(m_page->frame()->toolbar()->addButton()->isEnabled());

    // Back to the demo's own accounts, so the reload brings rows that can be exported.
    m_bench->standin().clearScripts();
    m_page->reload();
    QTRY_VERIFY(m_page->exportButton()->isEnabled());
    QTemporaryDir dir;
    // Must exist before the click, so that the save question is answered here and no real file
    // dialog opens.
    AccScriptedFileDialogs dialogs;
    // The answer has no suffix on purpose of the check below, which opens out.xlsx: the export has
    // to add it.
    dialogs.answerSave(dir.filePath(QStringLiteral("out")));
    QTest::mouseClick(m_page->exportButton(), Qt::LeftButton);
    QTRY_VERIFY(!m_page->exportButton()->isBusy());
    QCOMPARE(dialogs.saveRequests().size(), 1);
    // The suggested name carries a day and a four-digit time, so it is matched by pattern and not
    // as a fixed text.
    static const QRegularExpression name(QStringLiteral("^cash-accounts-\\d{4}-\\d{2}-\\d{2}_\\d{4}\\.xlsx$"));
    QVERIFY2(name.match(dialogs.saveRequests().constFirst().suggestedName).hasMatch(),
             qPrintable(dialogs.saveRequests().constFirst().suggestedName));
    QFile exported(dir.filePath(QStringLiteral("out.xlsx")));
    QVERIFY(exported.open(QIODevice::ReadOnly));
    // An .xlsx workbook is a ZIP archive, and these four bytes open one, so an empty or plain text
    // file would fail.
    QVERIFY(exported.readAll().startsWith("PK\x03\x04"));
}

void TestAccCashPage::registeredForItsKey()
{
    m_bench = std::make_unique<AccPageBench>(AccServiceBenchOptions{.demo = true});
    // Built through the factory from the key alone; the cast then proves that the key leads to
    // this page class.
    QWidget *page = AccPageFactory::build(
        AccPageContext{.key = QStringLiteral("cash"), .repositories = AccRepositories::load(m_bench->api())},
        m_bench->window());
    QVERIFY(qobject_cast<AccCashPage *>(page));
    // The page starts loading at once, so its requests have to end before it is deleted. m_page
    // stays null in this test.
    QVERIFY(m_bench->settle());
    delete page;
}

// Far more accounts than the toolbar can show: the row of balances is laid
// out a few times, not once per account; it shows the balances that fit from
// its start edge, in list order, and counts the rest; the page still fits a
// narrow window.
void TestAccCashPage::manyBalances_data()
{
    QTest::addColumn<int>("locale");
    QTest::addColumn<QString>("rest"); // the count of 5 more
    // U+2066 and U+2069 isolate the number from left to right, so that "+5" keeps its order inside
    // Arabic text.
    QTest::newRow("en") << int(AccLocale::en) << QStringLiteral("\u2066+5\u2069 more");
    QTest::newRow("ar") << int(AccLocale::ar) << QStringLiteral("\u2066+5\u2069 أخرى");
}

void TestAccCashPage::manyBalances()
{
    QFETCH(int, locale);
    QFETCH(QString, rest);
    const AccLocale language(static_cast<AccLocale::Value>(locale));
    AccLocaleController::instance()->setLocale(language);
    QCOMPARE(AccCashBalances::restText(5), rest);
    // Opens with the demo's two accounts first; the many come with one reload, so the probe below
    // measures that change.
    open({1024, 700});
    AccWrapLayout *row = m_page->frame()->toolbar()->rowLayout();
    // Put into the toolbar's row after the first load, so the passes of that load are not counted.
    AccLayoutProbe *probe = accLayoutProbe(row);
    constexpr int count = 2000;
    m_bench->standin().scriptJson("GET", kAccounts, manyAccounts(count));
    m_page->reload();
    QVERIFY(m_bench->settle());
    QTRY_VERIFY(!m_page->isLoading());
    QCoreApplication::processEvents();
    QCOMPARE(m_page->table()->rowCount(), count);
    // The texts cover every account, also those the toolbar has no room to show; shownCount()
    // below tells how many it draws.
    QCOMPARE(m_page->balanceTexts().size(), count);
    QCOMPARE(m_page->balanceTexts().at(1), QStringLiteral("USD: 2,001"));
    // The probe has to be in the row still, or its low count would prove nothing.
    QVERIFY(row->indexOf(probe) >= 0);
    QVERIFY2(probe->passes() <= 6, QByteArray::number(probe->passes()).constData());

    AccCashBalances *balances = m_page->balances();
    QVERIFY(balances->isVisible());
    const qsizetype shown = balances->shownCount();
    QVERIFY2(shown > 1 && shown < count, QByteArray::number(shown).constData());
    QVERIFY(balances->width() < m_bench->window()->width());
    // The page may not force the window wider than the 1024 it was opened with.
    QVERIFY(m_bench->window()->minimumSizeHint().width() <= 1024);
    // The first balance stands at the start edge.
    const QImage drawn = balances->grab().toImage();
    // The corner pixel is taken as the background; whatever differs from it counts as drawn.
    const QRgb ground = drawn.pixel(0, 0);
    // Both start outside the picture, so a blank one fails whichever edge is checked.
    int first = drawn.width();
    int last = -1;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (drawn.pixel(x, y) != ground)
                first = std::min(first, x), last = std::max(last, x);
    // The picture is in device pixels and the margin in logical ones. With a ratio of 2, the
    // allowed distance doubles.
    const int ratio = int(drawn.devicePixelRatio());
    if (language.textDirection() == Qt::RightToLeft)
        QVERIFY2(last >= drawn.width() - (AccCashBalances::sideMargin + 3) * ratio, QByteArray::number(last).constData());
    else
        QVERIFY2(first <= (AccCashBalances::sideMargin + 3) * ratio, QByteArray::number(first).constData());
}

void TestAccCashPage::pictures_data()
{
    QTest::addColumn<int>("locale");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QString>("form"); // "", "new" or "edit"; "many": 60 accounts, no form
    for (const AccLocale language : {AccLocale::ar, AccLocale::en}) {
        const QByteArray code = language.code().toLatin1();
        for (const auto &[size, tag] : {std::pair{QSize(1366, 768), "wide"}, std::pair{QSize(1024, 700), "narrow"}}) {
            for (const char *shown : {"", "new", "edit", "many"}) {
                // The row's name becomes the picture's file name. An empty form name leaves out
                // the last underscore: "ar_wide" beside "ar_wide_new".
                QTest::addRow("%s_%s%s%s", code.constData(), tag, *shown ? "_" : "", shown)
                    << int(language) << size << QString::fromLatin1(shown);
            }
        }
    }
}

void TestAccCashPage::pictures()
{
    ACC_PICTURES_ONLY();
    QFETCH(int, locale);
    QFETCH(QSize, window);
    // This local hides the method form(), which is why the method is called through this-> further
    // down.
    QFETCH(QString, form);
    AccLocaleController::instance()->setLocale(AccLocale(static_cast<AccLocale::Value>(locale)));
    open(window);
    if (form == u"many") {
        m_bench->standin().scriptJson("GET", kAccounts, manyAccounts(60));
        m_page->reload();
        QVERIFY(m_bench->settle());
        QTRY_VERIFY(!m_page->isLoading());
        // From here on the many accounts count as a picture of the page without a form.
        form.clear();
    }
    // The edit button is off without a mark, so an account is marked before it is clicked.
    m_page->setSelectedId(QStringLiteral("2"));
    if (form == u"new")
        QTest::mouseClick(m_page->frame()->toolbar()->addButton(), Qt::LeftButton);
    else if (form == u"edit")
        m_page->actionButton(QStringLiteral("edit"))->click();
    if (!form.isEmpty()) {
        QVERIFY(accWaitUntil([this] {
            return this->form() && this->form()->phase() == AccCashAccountFormDialog::Phase::form;
        }, 20000));
        QVERIFY(m_bench->settle());
    }
    const QString name = QStringLiteral("/cash_page_%1.png").arg(QString::fromLatin1(QTest::currentDataTag()));
    // A form is a window of its own over the page, which it draws beneath.
    QWidget *shown = form.isEmpty() ? m_bench->window() : static_cast<QWidget *>(this->form());
    // The grab takes what is painted at that moment, so the look has to settle first.
    QVERIFY(accLookSettled(shown));
    QVERIFY(shown->grab().save(accTestOutputFolder() + name));
}

QTEST_MAIN(TestAccCashPage)
#include "tst_acc_cash_page.moc"
