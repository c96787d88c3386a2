/*
 * Puts an expense or receipt list page in a test window, acts on it through its buttons, keys and
 * table signals, and compares request lines, cell texts and messages. Every data row gets a new
 * bench from init(); makePage() then hosts the page, waits for the first load and clears the
 * request log, so that requests() shows what the test's own action caused. Whatever should shape
 * the first load, such as scripted answers or changed demo rows, therefore has to be in place
 * before makePage(). Answers for questions and for the dialog probe must likewise be set before
 * the action that asks for them.
 */
#include "screens/modules/cash/acc_voucher_list_page.h"

#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "printing/preview/acc_print_preview_page.h"
#include "screens/acc_page_factory.h"
#include "support/acc_page_bench.h"
#include "support/acc_page_test.h"
#include "support/acc_scripted_file_dialogs.h"
#include "support/acc_scripted_questions.h"
#include "support/acc_standin.h"
#include "support/acc_standin_demo.h"
#include "support/acc_test_runner.h"
#include "theme/acc_icons.h"
#include "theme/acc_theme.h"
#include "utils/acc_clock.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_confirm.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_list_page.h"
#include "widgets/acc_page_layout.h"
#include "widgets/acc_page_toolbar.h"
#include "widgets/acc_pagination_bar.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_record_count.h"

#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <optional>

// The expense and receipt lists against the demo service: the set-up read
// before the first list, paging and row numbers, the row texts, posting,
// deleting, editing, the selection kept by id, the voucher dialog and the
// print offer, printing and export. The dialog is a probe that answers as
// the test asks; questions are answered by the seam; messages are read from
// the snack bar.
namespace {

const QByteArray kBase = "/api/v1/accounting/";

// A draft (IQD, general) and a posted voucher (USD) of each kind; an expense
// without a status.
constexpr qint64 kDraftId = 1;
constexpr qint64 kPostedId = 2;
constexpr qint64 kNoStatusId = 6;

// Cell and question texts may wrap numbers and codes in direction marks, which would spoil a plain
// comparison. The text is taken by value because remove() changes it in place.
QString plain(QString text)
{
    return text.remove(accLtrIsolate).remove(accPopIsolate);
}

// A coroutine that finishes at once. The result is a by-value parameter and so lives in the
// coroutine's own frame, independent of the caller's variable.
QCoro::Task<std::optional<AccVoucherSaved>> answered(std::optional<AccVoucherSaved> result)
{
    co_return result;
}

// The voucher dialog the page opens, standing in for the real one: it keeps
// what it was given and ends with `result`.
struct DialogProbe
{
    int opened = 0;
    AccVoucherFormState::Options options;
    // Empty means the dialog was closed without saving; a value whose record is empty means the
    // voucher was stored but did not come back.
    std::optional<AccVoucherSaved> result;

    // The returned function keeps a pointer to this probe, so the probe has to stay where it is
    // while a page can open the dialog. That is why init() assigns a new value to m_dialog and
    // does not create another object.
    AccVoucherListPage::DialogOpener opener()
    {
        // A plain lambda that passes the work to answered(); the result is read at the moment of
        // opening, so a test can set it up to then.
        return [this](QWidget *, AccVoucherFormState::Options given) {
            ++opened;
            options = std::move(given);
            return answered(result);
        };
    }
};

} // namespace

class TstAccVoucherListPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The look belongs to the whole application, so applying it once before the first test is
    // enough.
    void initTestCase() { accApplyProgramLook(qApp); }
    void init();
    void cleanup();

    void firstLoadReadsTheSetupThenTheList_data();
    void firstLoadReadsTheSetupThenTheList();
    void aFailedSetupIsReadAgain();
    void pagingNumbersRows_data();
    void pagingNumbersRows();
    void expenseCells();
    void receiptCells();
    void posting_data();
    void posting();
    void deleting_data();
    void deleting();
    void postedVouchersAreNotEdited_data();
    void postedVouchersAreNotEdited();
    void selectionAndKeys();
    void aFailedPageChangeKeepsTheRows();
    void theDialogGuards_data();
    void theDialogGuards();
    void savingAndThePrintOffer_data();
    void savingAndThePrintOffer();
    void printing();
    void exporting();
    void theShellBuildsBoth();

private:
    // Pass false for settle to look at the first load itself, its requests included.
    AccVoucherListPage *makePage(bool expense = true, bool settle = true);
    QByteArray listPath(int page) const;
    QStringList columnTexts(int column) const;
    // The last text the snack bar showed (read as the event loop runs, so
    // that a slow run does not outlast the bar); empty when none.
    QString message();
    void readSnack();
    QStringList requests() const { return accRequestLines(*m_bench); }
    // Selects through the list's id, independent of where the voucher stands on the page.
    void select(qint64 id) { m_page->list()->setSelectedId(QString::number(id)); }
    // Keeps `count` expenses, adding copies of the first one.
    void holdExpenses(int count);

    std::unique_ptr<AccPageBench> m_bench;
    // Hosted by the bench and not owned here; cleanup() sets it to null before the bench ends.
    AccVoucherListPage *m_page = nullptr;
    DialogProbe m_dialog;
    std::unique_ptr<AccScriptedQuestions> m_questions;
    QTimer m_snackWatch;
    // The distinct messages in the order they were seen, filled by the timer and by message().
    QStringList m_told;
};

void TstAccVoucherListPage::init()
{
    // The moment is set because the suggested name of an export contains it, as 2026-03-07_1405.
    m_bench = accStartPageTest(QDateTime(QDate(2026, 3, 7), QTime(14, 5)));
    m_dialog = DialogProbe();
    m_questions = std::make_unique<AccScriptedQuestions>();
    m_told.clear();
    // The timer lives as long as the test object. Without this, every init() would add one more
    // connection and readSnack() would run several times per tick.
    m_snackWatch.disconnect();
    connect(&m_snackWatch, &QTimer::timeout, this, &TstAccVoucherListPage::readSnack);
    m_snackWatch.start(5);
}

void TstAccVoucherListPage::readSnack()
{
    const QString text = accSnackText(*m_bench);
    // The bar is read every few milliseconds and shows a text for much longer, so a text equal to
    // the last one is not added again. Two equal messages in a row therefore count as one.
    if (!text.isEmpty() && (m_told.isEmpty() || m_told.last() != text))
        m_told.append(text);
}

QString TstAccVoucherListPage::message()
{
    // Read once more here, as the timer may not have fired since the last change.
    readSnack();
    return m_told.isEmpty() ? QString() : m_told.last();
}

void TstAccVoucherListPage::cleanup()
{
    // The timer stops first, because readSnack() reads from the bench that is ended below.
    m_snackWatch.stop();
    m_page = nullptr;
    m_questions.reset();
    accEndPageTest(m_bench);
}

AccVoucherListPage *TstAccVoucherListPage::makePage(bool expense, bool settle)
{
    const AccRepositories repositories = AccRepositories::load(m_bench->api());
    const QString name = QStringLiteral("مطعم الديوان");
    // The two branches of the conditional give pointers to different page classes; casting one to
    // the common base lets the other convert to it.
    m_page = expense ? static_cast<AccVoucherListPage *>(
                           m_bench->host(new AccExpensesPage(repositories, name, nullptr, m_dialog.opener())))
                     : m_bench->host(new AccReceiptsPage(repositories, name, nullptr, m_dialog.opener()));
    if (settle) {
        // A warning and not QVERIFY, which would expand to a bare return and cannot stand in a
        // function that returns a value.
        if (!m_bench->settle())
            qWarning("the first load did not end");
        m_bench->standin().clearRequests();
    }
    return m_page;
}

// Gives the target exactly as it is sent, so it works for comparing requests and for scripting an
// answer. It asks m_page for its kind, so the page has to exist.
QByteArray TstAccVoucherListPage::listPath(int page) const
{
    const QByteArray kind = m_page->kind() == AccVoucherKind::expense ? "expenses" : "receipts";
    return kBase + kind + "?page=" + QByteArray::number(page) + "&per_page=50";
}

QStringList TstAccVoucherListPage::columnTexts(int column) const
{
    QStringList texts;
    AccDataTable *table = m_page->list()->table();
    // Covers the rows of the current page from top to bottom, so one comparison checks a whole
    // column.
    for (int row = 0; row < table->rowCount(); ++row)
        texts << plain(table->cellAt(row, column).text);
    return texts;
}

void TstAccVoucherListPage::holdExpenses(int count)
{
    std::vector<AccJson> &rows = m_bench->standin().collection("expenses").rows();
    // A copy and not a reference, since inserting may move the rows in memory. The collection must
    // hold at least one expense.
    const AccJson first = rows.front();
    if (int(rows.size()) > count)
        rows.resize(std::size_t(count));
    for (int i = int(rows.size()); i < count; ++i) {
        AccJson copy = first;
        // Without its id the copy can be stored as a voucher of its own and does not pass for the
        // first one again.
        copy.erase("id");
        m_bench->standin().collection("expenses").insert(copy);
    }
}

// ---- loading -----------------------------------------------------------------

void TstAccVoucherListPage::firstLoadReadsTheSetupThenTheList_data()
{
    QTest::addColumn<bool>("expense");
    QTest::newRow("expenses") << true;
    QTest::newRow("receipts") << false;
}

void TstAccVoucherListPage::firstLoadReadsTheSetupThenTheList()
{
    QFETCH(bool, expense);
    // Not settled by makePage(), which would also clear the requests this test is about.
    makePage(expense, false);
    QVERIFY(m_bench->settle());
    const QString types = expense ? QStringLiteral("expense-types") : QStringLiteral("receipt-types");
    // The five set-up requests may arrive in any order, so they are cut off and sorted before they
    // are compared.
    QStringList setup = requests().mid(0, 5);
    // Started together: all five before the list, each once.
    std::sort(setup.begin(), setup.end());
    QCOMPARE(setup, (QStringList{QStringLiteral("GET /api/v1/accounting/cash/accounts"),
                                 QStringLiteral("GET /api/v1/accounting/debt-accounts?with_balance=1"),
                                 QStringLiteral("GET /api/v1/accounting/exchange-rates"),
                                 QStringLiteral("GET /api/v1/accounting/%1?active_only=1").arg(types),
                                 QStringLiteral("GET /api/v1/accounting/suppliers?with_balance=1")}));
    // What follows the first five must be the list request and nothing else.
    QCOMPARE(requests().mid(5), QStringList{QStringLiteral("GET ") + QString::fromLatin1(listPath(1))});
    QVERIFY(m_page->setupLoaded());
    const AccVoucherSetup lists = m_page->setup();
    QCOMPARE(lists.types.size(), 9); // the active ones
    QCOMPARE(lists.debtAccounts.size(), 3);
    // The balance is there because the page asks for debt accounts with with_balance=1.
    QVERIFY(asDouble(lists.debtAccounts.first(), "balance"));
    // Only the currencies that have a cash account (the euro has none).
    QStringList codes;
    for (const AccJsonObject &currency : lists.currencies)
        codes << asString(currency, "code").value_or(QString());
    QCOMPARE(codes, (QStringList{QStringLiteral("IQD"), QStringLiteral("USD")}));
    // The expenses fill a page of 50; the receipts all fit, 15 of them.
    QCOMPARE(m_page->list()->shownIds().size(), expense ? 50 : 15);

    // A reload reads the list only.
    m_bench->standin().clearRequests();
    m_page->list()->reload();
    QVERIFY(m_bench->settle());
    QCOMPARE(requests(), QStringList{QStringLiteral("GET ") + QString::fromLatin1(listPath(1))});
}

void TstAccVoucherListPage::aFailedSetupIsReadAgain()
{
    // The key includes the query, just as the page sends it.
    m_bench->standin().script("GET", "/api/v1/accounting/debt-accounts?with_balance=1",
                              AccStandinReply::message(503, QStringLiteral("Debts unavailable")));
    makePage(true, false);
    QVERIFY(m_bench->settle());
    QCOMPARE(m_page->list()->frame()->shown(), AccPageLayout::Shown::error);
    QVERIFY(m_page->list()->errorText().value_or(QString()).contains(QStringLiteral("Debts unavailable")));
    QVERIFY(!m_page->setupLoaded());
    // The list must not be asked for while the set-up is incomplete.
    QCOMPARE(m_bench->standin().requestsTo(kBase + "expenses"), 0);

    // Retry: the set-up again, then the list.
    m_bench->standin().clearScripts();
    m_bench->standin().clearRequests();
    m_page->list()->reload();
    QVERIFY(m_bench->settle());
    // Five set-up requests and the list: all five are read again, not just the one that failed.
    QCOMPARE(requests().size(), 6);
    QVERIFY(m_page->setupLoaded());
    QCOMPARE(m_page->list()->shownIds().size(), 50);
}

void TstAccVoucherListPage::pagingNumbersRows_data()
{
    QTest::addColumn<int>("expenses");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("meta");
    QTest::addColumn<QString>("first");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("bar");
    // Page 3 begins at (3 - 1) x 50 + 1 = 101 and holds the remaining 130 - 100 = 30 rows.
    QTest::newRow("130, page 3") << 130 << 3 << true << "101" << 130 << true;
    QTest::newRow("one page") << 30 << 1 << true << "1" << 30 << false;
    // Without paging figures the page shows the 60 rows it was given and counts them itself, with
    // no bar.
    QTest::newRow("no meta") << 60 << 1 << false << "1" << 60 << false;
}

void TstAccVoucherListPage::pagingNumbersRows()
{
    QFETCH(int, expenses);
    QFETCH(int, page);
    QFETCH(bool, meta);
    QFETCH(QString, first);
    QFETCH(int, count);
    QFETCH(bool, bar);
    // Done before makePage(), so the first load already sees this number of expenses.
    holdExpenses(expenses);
    if (!meta) {
        // Every voucher in one answer, without paging figures.
        AccJson rows = AccJson::array();
        for (const AccJson &row : m_bench->standin().collection("expenses").rows())
            rows.push_back(row);
        m_bench->standin().scriptJson("GET", kBase + "expenses?page=1&per_page=50", {{"expenses", rows}});
    }
    makePage();
    AccPaginationBar *pages = m_page->list()->pagination();
    QCOMPARE(pages->isVisible(), bar);
    if (page > 1) {
        // Emits what the bar emits when a page is chosen, so the page's own handling runs.
        Q_EMIT pages->pageRequested(page);
        QVERIFY(m_bench->settle());
        QCOMPARE(requests(), QStringList{QStringLiteral("GET ") + QString::fromLatin1(listPath(page))});
    }
    QCOMPARE(columnTexts(0).first(), first);
    QCOMPARE(m_page->list()->frame()->toolbar()->recordCount()->count(), count);
    // The three cases in numbers: 30 expenses on page 1 give min(30, 50) = 30, page 3 of 130 gives
    // 30, and the answer without figures gives all 60.
    QCOMPARE(m_page->list()->shownIds().size(), meta && page < 3 ? std::min(count, 50) : meta ? 30 : count);
}

// ---- cells -------------------------------------------------------------------

void TstAccVoucherListPage::expenseCells()
{
    // The first row is complete but padded with blanks; the others leave out or spoil one field
    // after another, so every column meets its fallback.
    const AccJson rows = AccJson::parse(R"([
        {"id": 1, "expense_no": " EXP-1 ", "expense_date": "2026-03-01T10:00:00", "amount": 1500.5,
         "currency_code": " USD ", "party_mode": "general", "expense_type": {"name": "كهرباء", "name_ar": "كهرباء", "name_en": "Power"},
         "party_label": "Generator", "notes": "  March ", "created_by_name": " Sara "},
        {"id": 2, "status": "posted", "amount": "abc", "party_mode": " customer ",
         "expense_type": {"name": "غاز", "name_en": "Gas"}, "party_label": "", "payee": "Ali"},
        {"id": 3, "status": "draft", "amount": "25000", "expense_type": {}, "party_label": null, "payee": " Ali "},
        {"id": 4, "status": "reversed", "amount": 2500000.75, "currency_code": "", "expense_type": "x"}])");
    m_bench->standin().scriptJson("GET", kBase + "expenses?page=1&per_page=50",
                                  {{"expenses", rows}, {"meta", {{"total", 4}, {"page", 1}, {"last_page", 1}}}});
    makePage();
    // #, no., date, status, type, amount, payee, notes, created by, actions
    QCOMPARE(columnTexts(1), QStringList({"EXP-1", "—", "—", "—"}));
    QCOMPARE(columnTexts(2), QStringList({"2026-03-01", "—", "—", "—"}));
    // A missing status reads as a draft, and "reversed" is shown as posted.
    QCOMPARE(columnTexts(3), QStringList({"Draft", "Posted", "Draft", "Posted"}));
    // A customer voucher shows its mode in place of its type, so "Gas" does not appear. An empty
    // type object and a type that is no object both give the dash.
    QCOMPARE(columnTexts(4), QStringList({"Power", "Customer", "—", "—"}));
    // An unreadable or missing amount counts as 0, a numeric text is read as a number, and a
    // missing or empty currency becomes IQD.
    QCOMPARE(columnTexts(5), QStringList({"1,500.5 USD", "0 IQD", "25,000 IQD", "2,500,000.75 IQD"}));
    // An empty label still counts as given and shows the dash, even though the second row has a
    // payee. The payee steps in when the label is null, as in the third row.
    QCOMPARE(columnTexts(6), QStringList({"Generator", "—", "Ali", "—"}));
    QCOMPARE(columnTexts(7), QStringList({"March", "—", "—", "—"}));
    QCOMPARE(columnTexts(8), QStringList({"Sara", "—", "—", "—"}));
    // Drafts and posted vouchers differ in colour as well as in text.
    QCOMPARE(m_page->list()->table()->cellAt(0, 3).color, QRgb(0xFFF59E0B));
    QCOMPARE(m_page->list()->table()->cellAt(1, 3).color, QRgb(0xFF10B981));

    // In place in Arabic: the type's Arabic name, English digits.
    AccLocaleController::instance()->setLocale(AccLocale::ar);
    // No reload takes place in between: the cells follow the language from the rows already
    // loaded.
    QCOMPARE(columnTexts(4).first(), QStringLiteral("كهرباء"));
    QCOMPARE(columnTexts(3).first(), accT(QStringLiteral("expenses.statusDraft")));
    QCOMPARE(columnTexts(5).first(), QStringLiteral("1,500.5 USD"));
}

void TstAccVoucherListPage::receiptCells()
{
    const AccJson rows = AccJson::parse(R"([
        {"id": 1, "receipt_no": "RCV-1", "receipt_date": "2026-03-02", "amount": 60000, "currency_code": "IQD",
         "receipt_type": {"name": "بيع زيت", "name_en": "Oil sale"}, "party_label": "Someone", "party_mode": "general"},
        {"id": 2, "status": "posted", "amount": 100, "currency_code": "USD", "receipt_type": {},
         "party_label": " Erbil Fresh ", "party_mode": "supplier"},
        {"id": 3, "party_label": "Abu Ali", "party_mode": "customer", "payee": "ignored"},
        {"id": 4, "party_mode": " supplier"},
        {"id": 5, "party_mode": "Supplier", "party_label": "  "}])");
    // The answer has no paging figures, so the count of 5 further down comes from the rows.
    m_bench->standin().scriptJson("GET", kBase + "receipts?page=1&per_page=50", {{"receipts", rows}});
    makePage(false);
    // #, no., date, status, party, mode, amount, notes, created by, actions
    QCOMPARE(m_page->list()->table()->columnCount(), 10);
    QCOMPARE(columnTexts(1), QStringList({"RCV-1", "—", "—", "—", "—"}));
    QCOMPARE(columnTexts(3), QStringList({"Draft", "Posted", "Draft", "Draft", "Draft"}));
    // A general receipt shows its type, so "Someone" is passed over; the other modes show the
    // party label, trimmed. With neither type nor usable label there is a dash.
    QCOMPARE(columnTexts(4), QStringList({"Oil sale", "Erbil Fresh", "Abu Ali", "—", "—"}));
    // The mode has to match exactly here: " supplier" with a blank and "Supplier" with a capital
    // both fall back to general. The expense list, in contrast, accepts " customer ".
    QCOMPARE(columnTexts(5), QStringList({"General", "Supplier", "Customer", "General", "General"}));
    QCOMPARE(columnTexts(6), QStringList({"60,000 IQD", "100 USD", "0 IQD", "0 IQD", "0 IQD"}));
    QCOMPARE(m_page->list()->frame()->toolbar()->recordCount()->count(), 5);
    QVERIFY(!m_page->list()->pagination()->isVisible());
}

// ---- posting -----------------------------------------------------------------

void TstAccVoucherListPage::posting_data()
{
    QTest::addColumn<bool>("expense");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("cancelled") << true << "cancel";
    QTest::newRow("posted") << true << "yes";
    QTest::newRow("receipt posted") << false << "yes";
    QTest::newRow("refused") << true << "refused";
    QTest::newRow("connection dropped") << true << "dropped";
}

void TstAccVoucherListPage::posting()
{
    QFETCH(bool, expense);
    QFETCH(QString, outcome);
    makePage(expense);
    AccStandin &standin = m_bench->standin();
    const QByteArray postPath = kBase + (expense ? "expenses" : "receipts") + "/post";
    // Nothing selected: a word, no question.
    accRunTask(m_page->postSelected());
    QCOMPARE(message(), expense ? QStringLiteral("Select at least one expense to post")
                                : QStringLiteral("Select at least one receipt to post"));
    QVERIFY(m_questions->asked().isEmpty());
    m_told.clear();

    // The posted voucher goes to the service all the same: it refuses.
    const qint64 id = outcome == u"refused" ? kPostedId : kDraftId;
    select(id);
    // The number is the place of the chosen button: 0 cancels, 1 confirms.
    m_questions->answer(outcome == u"cancel" ? 0 : 1);
    if (outcome == u"dropped") {
        // The service is stopped while the page is idle, so the connection fails on the post
        // itself.
        standin.stop();
        accRunTask(m_page->postSelected());
        QVERIFY(accWaitUntil([&] { return !message().isEmpty() && !m_page->isPosting(); }));
        // The wording of a network failure is left open; what matters is that there is a message
        // and that it does not claim success.
        QVERIFY(message() != QStringLiteral("Posted successfully"));
        // The buttons work again and the voucher stays selected, so the user can try once more.
        QVERIFY(m_page->postButton()->isEnabled() && m_page->deleteButton()->isEnabled());
        QCOMPARE(m_page->list()->selectedId(), QString::number(id));
        return;
    }
    accRunTask(m_page->postSelected());
    QVERIFY(m_bench->settle());
    QCOMPARE(m_questions->asked().size(), 1);
    QCOMPARE(m_questions->asked().first().title, QStringLiteral("Post"));
    // The question names the voucher it posts, under its text.
    QCOMPARE(plain(m_questions->asked().first().text),
             (expense ? QStringLiteral("Post this expense? It will leave this page after posting.\nEXP-%1")
                      : QStringLiteral("Post this receipt? It will leave this list.\nRCV-%1"))
                 .arg(id, 5, 10, QLatin1Char('0')));
    if (outcome == u"cancel") {
        QCOMPARE(requests(), QStringList());
        QCOMPARE(m_page->list()->selectedId(), QString::number(id));
        return;
    }
    QCOMPARE(standin.requestsTo(postPath), 1);
    // One selected voucher is still sent as a list, for example {"ids":[1]}.
    QCOMPARE(QString::fromStdString(standin.requests().first().json().dump()), QStringLiteral("{\"ids\":[%1]}").arg(id));
    QVERIFY(!m_page->isPosting());
    if (outcome == u"refused") {
        // The refusal is shown in the service's own words.
        QCOMPARE(message(), QStringLiteral("السند مرحّل مسبقاً"));
        QCOMPARE(m_page->list()->selectedId(), QString::number(id));
        // Just the refused post: the list is not read again when nothing has changed.
        QCOMPARE(requests().size(), 1);
        return;
    }
    QCOMPARE(message(), QStringLiteral("Posted successfully"));
    // After a successful post the selection is dropped and the first page is read again, which the
    // next line confirms.
    QCOMPARE(m_page->list()->selectedId(), QString());
    QCOMPARE(requests().last(), QStringLiteral("GET ") + QString::fromLatin1(listPath(1)));
    // Looked up in the service's own data, so this checks what was stored and not merely what the
    // page shows.
    QCOMPARE(asString(*standin.collection(expense ? "expenses" : "receipts").find(id), "status"),
             std::optional<QString>(QStringLiteral("posted")));
    // The dinar account: 1,250,100.5 less the 85,000 expense, or with the 250,000 receipt.
    QCOMPARE(asDouble(*standin.collection("cash_accounts").find(1), "balance"),
             std::optional<double>(expense ? 1165100.5 : 1500100.5));
}

// ---- deleting ----------------------------------------------------------------

void TstAccVoucherListPage::deleting_data()
{
    QTest::addColumn<qint64>("id");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("deleted");
    // Refused by the page itself: no question is put, so the prepared answer is not used and no
    // request goes out.
    QTest::newRow("posted") << kPostedId << 1 << "Posted expenses cannot be deleted" << false << false;
    QTest::newRow("cancelled") << kDraftId << 0 << "" << true << false;
    QTest::newRow("confirmed") << kDraftId << 1 << "Expense deleted" << true << true;
    // A voucher without a status can be deleted like a draft.
    QTest::newRow("no status") << kNoStatusId << 1 << "Expense deleted" << true << true;
}

void TstAccVoucherListPage::deleting()
{
    QFETCH(qint64, id);
    QFETCH(int, answer);
    QFETCH(QString, expected);
    QFETCH(bool, asked);
    QFETCH(bool, deleted);
    makePage();
    select(id);
    QCOMPARE(m_page->list()->selectedId(), QString::number(id));
    m_questions->answer(answer);
    accRunTask(m_page->deleteSelected());
    QVERIFY(m_bench->settle());
    // The cancelled row expects an empty text: giving up is not commented on.
    QCOMPARE(message(), expected);
    QCOMPARE(m_questions->asked().size(), asked ? 1 : 0);
    if (asked)
        QCOMPARE(plain(m_questions->asked().first().text),
                 QStringLiteral("Delete this expense? This cannot be undone.\nEXP-%1").arg(id, 5, 10, QLatin1Char('0')));
    const QString path = QStringLiteral("DELETE /api/v1/accounting/expenses/%1").arg(id);
    if (!deleted) {
        QCOMPARE(requests(), QStringList());
        QCOMPARE(m_page->list()->selectedId(), QString::number(id));
        return;
    }
    // The order counts: the list may be read again only after the voucher has been deleted.
    QCOMPARE(requests(), (QStringList{path, QStringLiteral("GET ") + QString::fromLatin1(listPath(1))}));
    QCOMPARE(m_page->list()->selectedId(), QString());
    QVERIFY(!m_page->list()->shownIds().contains(QString::number(id)));
}

// ---- editing -----------------------------------------------------------------

void TstAccVoucherListPage::postedVouchersAreNotEdited_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Enter") << "enter";
    QTest::newRow("double click") << "double";
    QTest::newRow("row button") << "button";
}

void TstAccVoucherListPage::postedVouchersAreNotEdited()
{
    QFETCH(QString, how);
    makePage();
    AccDataTable *table = m_page->list()->table();
    // The posted voucher goes first, so the probe must still be unopened after it; the single
    // opening counted at the end then belongs to the draft.
    for (const qint64 id : {kPostedId, kDraftId}) {
        // The signals below name a row by its place on the page, not by its id.
        const int index = int(m_page->list()->shownIds().indexOf(QString::number(id)));
        QVERIFY(index >= 0);
        select(id);
        if (how == u"enter") {
            // The key goes to the table and acts on the selected row, whereas the other two ways
            // pass the row along.
            table->setFocus();
            QTest::keyClick(table, Qt::Key_Return);
        } else if (how == u"double") {
            Q_EMIT table->rowDoubleTapped(index);
        } else {
            Q_EMIT table->actionTriggered(index, QStringLiteral("edit"));
        }
        // Editing runs as a task after the signal has returned, so the test waits until the page
        // no longer reports it.
        QVERIFY(accWaitUntil([&] { return !m_page->isActing(QStringLiteral("edit")); }));
        if (id == kPostedId) {
            QCOMPARE(message(), QStringLiteral("Cannot edit posted expense"));
            QCOMPARE(m_dialog.opened, 0);
        }
    }
    // The draft opens in the dialog, with the page's lists.
    QCOMPARE(m_dialog.opened, 1);
    QCOMPARE(asString(m_dialog.options.initialRecord, "expense_no"), std::optional<QString>(QStringLiteral("EXP-00001")));
    QCOMPARE(m_dialog.options.kind, AccVoucherKind::expense);
    QCOMPARE(m_dialog.options.restaurantName, QStringLiteral("مطعم الديوان"));
    QCOMPARE(m_dialog.options.setup.currencies.size(), 2);
    // The dialog receives the lists the page already holds, which is why no request is expected at
    // the end.
    QCOMPARE(m_dialog.options.setup.suppliers.size(), m_page->setup().suppliers.size());
    QVERIFY(!m_dialog.options.setup.cashByCurrency.empty());
    QCOMPARE(requests(), QStringList());
}

// ---- selection ---------------------------------------------------------------

void TstAccVoucherListPage::selectionAndKeys()
{
    makePage();
    AccDataTable *table = m_page->list()->table();
    table->setFocus();
    // Down from none selects the first row, Up from none the last; Space lets go.
    QTest::keyClick(table, Qt::Key_Down);
    QCOMPARE(m_page->list()->selectedId(), m_page->list()->shownIds().first());
    QTest::keyClick(table, Qt::Key_Space);
    QCOMPARE(m_page->list()->selectedId(), QString());
    QTest::keyClick(table, Qt::Key_Up);
    QCOMPARE(m_page->list()->selectedId(), m_page->list()->shownIds().last());

    // A newer voucher comes first: the selection moves with the voucher.
    select(kDraftId);
    const qsizetype before = m_page->list()->shownIds().indexOf(QString::number(kDraftId));
    // Made from an existing voucher so that all fields are valid; the id is removed to let it be
    // stored as a separate one.
    AccJson newer = *m_bench->standin().collection("expenses").find(kPostedId);
    newer.erase("id");
    newer["expense_date"] = "2026-03-06";
    m_bench->standin().collection("expenses").insert(newer);
    m_page->list()->reload();
    QVERIFY(m_bench->settle());
    // The new voucher is listed ahead of the draft and pushes it down by one row.
    QCOMPARE(m_page->list()->shownIds().indexOf(QString::number(kDraftId)), before + 1);
    QCOMPARE(m_page->list()->selectedId(), QString::number(kDraftId));
    QCOMPARE(m_page->selectedRow()->id(), std::optional<qint64>(kDraftId));
    // The highlighted row must follow too: selecting by id is of no use if the table still marks
    // the old place.
    QCOMPARE(table->selectedRows(), QSet<int>{int(before + 1)});

    // On page 2 the voucher is not shown: nothing is selected, Post and Delete rest.
    Q_EMIT m_page->list()->pagination()->pageRequested(2);
    QVERIFY(m_bench->settle());
    QCOMPARE(m_page->list()->selectedId(), QString());
    QVERIFY(!m_page->postButton()->isEnabled() && !m_page->deleteButton()->isEnabled());
}

void TstAccVoucherListPage::aFailedPageChangeKeepsTheRows()
{
    makePage();
    // Scripted after makePage(), because listPath() needs the page; the first page has been loaded
    // normally by then.
    m_bench->standin().script("GET", listPath(2), AccStandinReply::message(503, QStringLiteral("Busy")));
    const QStringList shown = m_page->list()->shownIds();
    Q_EMIT m_page->list()->pagination()->pageRequested(2);
    QVERIFY(m_bench->settle());
    // The bar goes back to the page whose rows are still shown, so row numbers and page number
    // keep matching. The failure appears as a message and does not replace the rows, unlike a
    // failed first load.
    QCOMPARE(m_page->list()->pagination()->page(), 1);
    QCOMPARE(m_page->list()->shownIds(), shown);
    QCOMPARE(columnTexts(0).first(), QStringLiteral("1"));
    QVERIFY(message().contains(QStringLiteral("Busy")));
}

// ---- the dialog --------------------------------------------------------------

void TstAccVoucherListPage::theDialogGuards_data()
{
    QTest::addColumn<bool>("expense");
    QTest::addColumn<QString>("empty"); // the lists the service answers empty
    QTest::addColumn<QString>("expected");
    // An expense needs at least one of the party lists; a receipt without them still opens, as
    // "receipt, no party lists" shows.
    QTest::newRow("expense, no party lists") << true << "parties" << "Add expense types, suppliers, or debt accounts first";
    QTest::newRow("expense, no cash") << true << "cash" << "Add a cash account per currency in Cash";
    // During the first load the page has neither party lists nor cash accounts. The expense
    // reports the party lists, so that check comes before the one for cash; the receipt goes
    // straight to cash.
    QTest::newRow("expense, first load") << true << "loading" << "Add expense types, suppliers, or debt accounts first";
    QTest::newRow("receipt, no party lists") << false << "parties" << "";
    QTest::newRow("receipt, no cash") << false << "cash" << "Add a cash account per currency under Cash";
    QTest::newRow("receipt, first load") << false << "loading" << "Add a cash account per currency under Cash";
}

void TstAccVoucherListPage::theDialogGuards()
{
    QFETCH(bool, expense);
    QFETCH(QString, empty);
    QFETCH(QString, expected);
    AccStandin &standin = m_bench->standin();
    if (empty == u"parties") {
        standin.scriptJson("GET", kBase + (expense ? "expense-types?active_only=1" : "receipt-types?active_only=1"),
                           {{expense ? "expense_types" : "receipt_types", AccJson::array()}});
        standin.scriptJson("GET", kBase + "suppliers?with_balance=1", {{"suppliers", AccJson::array()}});
        standin.scriptJson("GET", kBase + "debt-accounts?with_balance=1", {{"accounts", AccJson::array()}});
    } else if (empty == u"cash") {
        standin.scriptJson("GET", kBase + "cash/accounts", {{"accounts", AccJson::array()}});
    } else {
        standin.script("GET", kBase + "exchange-rates", AccStandinReply::json(200, {{"currencies", AccJson::array()}}, 800));
    }
    // For the loading rows the page must still be waiting when Add is pressed, so the first load
    // is not settled here.
    makePage(expense, empty != u"loading");
    if (empty == u"loading")
        QVERIFY(m_page->list()->isLoading());
    accRunTask(m_page->addVoucher());
    QCOMPARE(message(), expected);
    // An empty expected message means the guards let the dialog open.
    QCOMPARE(m_dialog.opened, expected.isEmpty() ? 1 : 0);
    if (expected.isEmpty()) {
        // A null record is how the form recognises a new voucher.
        QVERIFY(m_dialog.options.initialRecord.is_null());
        QVERIFY(m_dialog.options.setup.types.isEmpty() && m_dialog.options.setup.suppliers.isEmpty());
    }
    // Lets a load that is still running finish before cleanup() takes the page away.
    QVERIFY(m_bench->settle());
}

void TstAccVoucherListPage::savingAndThePrintOffer_data()
{
    QTest::addColumn<bool>("expense");
    QTest::addColumn<bool>("isNew");
    QTest::addColumn<QString>("result"); // "none", "record", "unread"
    QTest::addColumn<int>("answer");     // the offer's: 0 later, 1 preview
    QTest::newRow("closed without saving") << true << true << "none" << 1;
    QTest::newRow("new, preview") << true << true << "record" << 1;
    QTest::newRow("new receipt, preview") << false << true << "record" << 1;
    QTest::newRow("new, later") << true << true << "record" << 0;
    QTest::newRow("edited") << true << false << "record" << 1;
    QTest::newRow("stored unread") << true << true << "unread" << 1;
}

void TstAccVoucherListPage::savingAndThePrintOffer()
{
    QFETCH(bool, expense);
    QFETCH(bool, isNew);
    QFETCH(QString, result);
    QFETCH(int, answer);
    // For "none" the probe's result stays empty, which is a dialog closed without saving.
    if (result != u"none") {
        AccVoucherSaved saved;
        if (result == u"record") {
            AccJson record = accDemoVoucher(m_bench->standin(), expense, kDraftId);
            // The number differs from that of the stored draft, EXP-00001 or RCV-00001, so the
            // preview's name tells whether the voucher from the dialog or the one in the list is
            // printed.
            record[expense ? "expense_no" : "receipt_no"] = expense ? "EXP-00099" : "RCV-00099";
            saved.record.emplace(*asMap(record));
        }
        m_dialog.result.emplace(std::move(saved));
    }
    makePage(expense);
    // Set before the task starts, because the offer comes up in the middle of it.
    m_questions->answer(answer);
    // Started but not yet awaited, so that the test can look at the preview and close it before
    // running the task to its end.
    QCoro::Task<> opening = isNew ? m_page->addVoucher()
                                  : m_page->editRow(*m_page->list()->rowAt<AccVoucherRow>(
                                        int(m_page->list()->shownIds().indexOf(QString::number(kDraftId)))));
    // Becomes null by itself when the preview page is deleted.
    QPointer<AccPrintPreviewPage> preview;
    const bool previews = result == u"record" && isNew && answer == 1;
    if (previews) {
        // Saved, reloaded, offered: the voucher as the dialog returned it.
        QVERIFY(accWaitUntil([&] { return bool(preview = AccPrintPreviewPage::current(m_bench->window())); }));
        QCOMPARE(preview->jobName(), expense ? QStringLiteral("EXP-00099") : QStringLiteral("RCV-00099"));
        // The list has already been read again when the offer appears.
        QCOMPARE(requests(), QStringList{QStringLiteral("GET ") + QString::fromLatin1(listPath(1))});
        QCOMPARE(m_questions->asked().size(), 1);
        preview->closePage();
    }
    accRunTask(std::move(opening));
    QVERIFY(m_bench->settle());
    QCOMPARE(m_dialog.opened, 1);
    QCOMPARE(m_dialog.options.initialRecord.is_null(), isNew);
    if (result == u"none") {
        QCOMPARE(requests(), QStringList());
        QCOMPARE(message(), QString());
        return;
    }
    // Saved: the same page again; "Saved" only when the voucher came back.
    QCOMPARE(requests(), QStringList{QStringLiteral("GET ") + QString::fromLatin1(listPath(1))});
    // For a voucher that was stored but not returned the page stays silent; the form has already
    // told the user, as saveEnds() in the form's tests shows.
    QCOMPARE(message(), result == u"record" ? QStringLiteral("Saved") : QString());
    // The offer is for new vouchers; saving an edited one reloads the list and ends there.
    const bool offered = result == u"record" && isNew;
    QCOMPARE(m_questions->asked().size(), offered ? 1 : 0);
    if (offered) {
        const AccQuestion &offer = m_questions->asked().first();
        QCOMPARE(offer.title, expense ? QStringLiteral("Print voucher") : QStringLiteral("Print receipt voucher"));
        // The order of these choices gives the answer column its meaning: 0 is Later, 1 is
        // Preview.
        QCOMPARE(offer.choices, (QStringList{QStringLiteral("Later"), QStringLiteral("Preview")}));
        QCOMPARE(offer.glyph, AccIcons::print);
        QCOMPARE(offer.lastGlyph, AccIcons::visibility);
    }
    if (!previews)
        QVERIFY(!AccPrintPreviewPage::current(m_bench->window()));
}

// ---- printing and export -----------------------------------------------------

void TstAccVoucherListPage::printing()
{
    makePage(false);
    // Nothing is selected yet, so printing ends with a hint.
    accRunTask(m_page->printSelected());
    QCOMPARE(message(), QStringLiteral("Select a row first"));

    // A row's print button: the voucher as the list holds it, no request.
    const int index = int(m_page->list()->shownIds().indexOf(QString::number(kPostedId)));
    // The row's button passes its own row, so it works without a selection.
    Q_EMIT m_page->list()->table()->actionTriggered(index, QStringLiteral("print"));
    QPointer<AccPrintPreviewPage> preview;
    QVERIFY(accWaitUntil([&] { return bool(preview = AccPrintPreviewPage::current(m_bench->window())); }));
    // The print job is named after the voucher's number.
    QCOMPARE(preview->jobName(), QStringLiteral("RCV-00002"));
    // Printing counts as under way for as long as the preview is open, and ends after it is
    // closed.
    QVERIFY(m_page->isPrinting());
    preview->closePage();
    QVERIFY(accWaitUntil([&] { return !AccPrintPreviewPage::current(m_bench->window()) && !m_page->isPrinting(); }));
    QCOMPARE(requests(), QStringList());
}

void TstAccVoucherListPage::exporting()
{
    QTemporaryDir folder;
    AccScriptedFileDialogs dialogs;
    // The chosen name has no extension; the file opened below shows that ".xlsx" is added.
    dialogs.answerSave(folder.filePath(QStringLiteral("list")));
    makePage();
    QVERIFY(m_page->exportButton()->isEnabled());
    accRunTask(m_page->exportExcel());
    // The export is a single request without page figures, made apart from the paged list.
    QCOMPARE(requests(), QStringList{QStringLiteral("GET /api/v1/accounting/expenses/export")});
    QCOMPARE(dialogs.saveRequests().size(), 1);
    // Built from the list's name and the clock set in init(), 7 March 2026 at 14:05.
    QCOMPARE(dialogs.saveRequests().first().suggestedName, QStringLiteral("expenses-2026-03-07_1405.xlsx"));
    QFile written(folder.filePath(QStringLiteral("list.xlsx")));
    QVERIFY(written.open(QIODevice::ReadOnly));
    // An xlsx workbook is a ZIP archive, and those begin with the letters PK.
    QVERIFY(written.readAll().startsWith("PK"));
    QVERIFY(!m_page->isExporting());
}

void TstAccVoucherListPage::theShellBuildsBoth()
{
    for (const QString &key : {QStringLiteral("expenses"), QStringLiteral("receipts")}) {
        // Declared first and inside the loop: the page is built as its child and goes with it at
        // the end of each round.
        QWidget parent;
        AccPageContext context{.key = key, .repositories = AccRepositories::load(m_bench->api()),
                               .restaurantName = QStringLiteral("Diwan")};
        QWidget *page = AccPageFactory::build(context, &parent);
        auto *list = qobject_cast<AccVoucherListPage *>(page);
        QVERIFY(list);
        QCOMPARE(list->kind(), key == u"expenses" ? AccVoucherKind::expense : AccVoucherKind::receipt);
        // Both pages pass the cast to the common base, so this makes sure the right one of the two
        // was built for the key.
        QCOMPARE(key == u"expenses", bool(qobject_cast<AccExpensesPage *>(page)));
        // The last request is the list only once the set-up has been read, so the load has to
        // finish first.
        QVERIFY(m_bench->settle());
        QCOMPARE(m_bench->standin().requests().last().target, kBase + key.toLatin1() + "?page=1&per_page=50");
    }
}

QTEST_MAIN(TstAccVoucherListPage)
#include "tst_acc_voucher_list_page.moc"
