/*
 * Runs the purchases list page against the demo service and checks what the user sees and what is
 * sent. makePage() builds the page, waits for its first load and empties the request log, so demo
 * rows and scripted answers must be in place before it, and the requests a test reads are those of
 * its own actions. Actions are started through signals, real clicks and keys, or the page's own
 * tasks, and judged by the request lines, the snack bar, the selection and the button states.
 * Scripted questions and a probe form replace the parts that would wait for a user.
 */
#include "screens/modules/purchases/acc_purchases_page.h"

#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "printing/preview/acc_print_preview_page.h"
#include "screens/acc_page_factory.h"
#include "support/acc_page_bench.h"
#include "support/acc_page_test.h"
#include "support/acc_scripted_questions.h"
#include "support/acc_scripted_file_dialogs.h"
#include "support/acc_standin.h"
#include "support/acc_table_clicks.h"
#include "support/acc_test_runner.h"
#include "theme/acc_theme.h"
#include "utils/acc_clock.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_confirm.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_list_page.h"
#include "widgets/acc_page_layout.h"
#include "widgets/acc_pagination_bar.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_snack_bar.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The purchases list against the demo service: paging and row numbers, the
// row texts, posting, editing in place, deleting, the selection kept by id,
// printing and export. Questions are answered by the seam, the invoice form
// is a probe that reports what it was given, and messages are read from the
// snack bar.
namespace {

// The plain address also serves to count requests, since the count disregards the query: a load of
// page 1 is counted under it.
const QByteArray kList = "/api/v1/accounting/purchases";
// A scripted list answer is matched with its query, so this must be exactly the address the page's
// first load asks for.
const QByteArray kPage1 = "/api/v1/accounting/purchases?page=1&per_page=50";

// Columns of the table.
enum Column { rowNum, invoiceNo, date, status, supplier, warehouse, subtotal, discount, total, createdBy };

// The purchase the demo lists first: the dollar draft "PUR-2026-0601-101500".
constexpr qint64 kDraftId = 1;
// A posted one (IQD).
constexpr qint64 kPostedId = 2;

// Table cells and questions wrap numbers and codes in invisible direction marks. They are removed
// so that the expected texts can be written plainly.
QString plain(QString text)
{
    return text.remove(accLtrIsolate).remove(accPopIsolate);
}

// The form the page opens, standing in for the invoice form: it keeps what
// it was given and leaves as the test asks.
struct FormProbe
{
    int made = 0;
    AccJson record;
    // Holds the callbacks the page handed over. By calling onTitle, onSaved or onClose a test
    // plays the part of the form, even after the form widget has gone.
    AccPurchaseFormRequest request;

    AccPurchasesPage::FormMaker maker()
    {
        // The lambda holds the probe's address, so the probe must stay where it is for as long as
        // the page can open a form. Each call overwrites what was kept from the one before; made
        // tells how many there were.
        return [this](const AccPurchaseFormRequest &given, QWidget *parent) {
            ++made;
            record = given.initialRecord;
            request = given;
            return new QWidget(parent);
        };
    }
};

} // namespace

// Each data row gets a new bench, and so the demo data in its first state; rows may delete or
// rewrite invoices freely. The page is made by the tests themselves, because several have to
// prepare the data before its first load.
class TstAccPurchasesPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { accApplyProgramLook(qApp); }
    void init();
    void cleanup();

    void pagingNumbersRowsAcrossPages_data();
    void pagingNumbersRowsAcrossPages();
    void rowTexts();
    void aSecondClickLetsTheRowGo();
    void actsOnTheRowJustClicked_data();
    void actsOnTheRowJustClicked();
    void posting_data();
    void posting();
    void editingOpensTheFormInPlace_data();
    void editingOpensTheFormInPlace();
    void leavingTheForm();
    void deleting_data();
    void deleting();
    void selectionFollowsTheInvoice();
    void lateAndFailedLoads();
    void printing();
    void exporting();
    void theShellBuildsItAndHearsItGo();

private:
    AccPurchasesPage *makePage();
    // The page's table texts of `column`, as shown (without isolates).
    QStringList columnTexts(int column) const;
    QString message() const;
    QStringList requests() const;
    // Selects by id without a click, so no press or double-click handling takes part. The list
    // keeps its ids as text.
    void select(qint64 id) { m_page->list()->setSelectedId(QString::number(id)); }
    // Keeps the first `count` demo invoices, adding copies of the first one
    // when the demo holds fewer.
    void holdInvoices(int count);

    // Carries the service, the window and the hosted page. m_page only points into it and is
    // cleared as soon as the bench is reset.
    std::unique_ptr<AccPageBench> m_bench;
    AccPurchasesPage *m_page = nullptr;
    FormProbe m_form;
    // The open state and the title of each call, in order. An untitled opening gives {true, ""}.
    QList<QPair<bool, QString>> m_told; // onFormOpenChanged
    std::unique_ptr<AccScriptedQuestions> m_questions; // the confirm button unless told otherwise
};

// The probe is assigned a fresh value in place, not made anew, so its address stays valid for the
// form maker.
void TstAccPurchasesPage::init()
{
    AccLocaleController::instance()->setLocale(AccLocale::en);
    m_bench = std::make_unique<AccPageBench>();
    m_form = FormProbe();
    m_told.clear();
    m_questions = std::make_unique<AccScriptedQuestions>();
}

void TstAccPurchasesPage::cleanup()
{
    // The page goes before the scripted questions, so that a question asked while it closes still
    // finds its answerer.
    m_bench.reset();
    m_page = nullptr;
    m_questions.reset();
    AccClock::set({});
}

AccPurchasesPage *TstAccPurchasesPage::makePage()
{
    // The page loads as soon as it is made. Whatever that load should find must be prepared before
    // this call.
    const AccRepositories repositories = AccRepositories::load(m_bench->api());
    m_page = m_bench->host(new AccPurchasesPage(
        repositories, QStringLiteral("Diwan"),
        AccFormOpenCallback([this](bool open, const QString &title) { m_told.append({open, title}); }), nullptr,
        m_form.maker()));
    // A warning and not QVERIFY, because that macro returns without a value and cannot stand in a
    // function that returns a pointer.
    if (!m_bench->settle())
        qWarning("the first load did not end");
    // Forgets the first load, so that a later "no requests" or "one request" speaks of the test's
    // own action.
    m_bench->standin().clearRequests();
    return m_page;
}

QStringList TstAccPurchasesPage::columnTexts(int column) const
{
    QStringList texts;
    // Read from the table cells and not from the service's rows, so formatting and language are
    // part of what is compared.
    AccDataTable *table = m_page->list()->table();
    for (int row = 0; row < table->rowCount(); ++row)
        texts << plain(table->cellAt(row, column).text);
    return texts;
}

QString TstAccPurchasesPage::message() const
{
    return accSnackText(*m_bench);
}

QStringList TstAccPurchasesPage::requests() const
{
    return accRequestLines(*m_bench);
}

void TstAccPurchasesPage::holdInvoices(int count)
{
    std::vector<AccJson> &rows = m_bench->standin().collection("purchases").rows();
    // A copy and not a reference: the inserts below can move the vector's storage, and a reference
    // to its first row would then be left hanging.
    const AccJson first = rows.front();
    if (int(rows.size()) > count)
        rows.resize(std::size_t(count));
    for (int i = int(rows.size()); i < count; ++i) {
        AccJson copy = first;
        // Without this all copies would carry the first invoice's id, and the selection, which is
        // kept by id, could not tell them apart.
        copy.erase("id");
        copy["invoice_no"] = "PUR-COPY-" + std::to_string(i);
        m_bench->standin().collection("purchases").insert(copy);
    }
}

// ---- paging ------------------------------------------------------------------

void TstAccPurchasesPage::pagingNumbersRowsAcrossPages_data()
{
    QTest::addColumn<int>("invoices");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<bool>("bar");
    // 120 invoices at 50 a page make three pages. Page 3 starts at 2 × 50 + 1 = 101 and holds the
    // remaining 20.
    QTest::newRow("120, page 3") << 120 << 3 << 20 << "101" << "120" << true;
    QTest::newRow("120, page 2") << 120 << 2 << 50 << "51" << "100" << true;
    // 30 fit on one page, so the pagination bar is hidden.
    QTest::newRow("one page") << 30 << 1 << 30 << "1" << "30" << false;
}

void TstAccPurchasesPage::pagingNumbersRowsAcrossPages()
{
    QFETCH(int, invoices);
    QFETCH(int, page);
    QFETCH(int, rows);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(bool, bar);
    holdInvoices(invoices);
    makePage();
    AccPaginationBar *pages = m_page->list()->pagination();
    QCOMPARE(pages->isVisible(), bar);
    if (page > 1) {
        // Rows with a page above 1 all hold 120 invoices, which is where the fixed 3 comes from.
        QCOMPARE(pages->lastPage(), 3);
        // Sends the signal the bar sends when a page is chosen. The page must answer with exactly
        // one GET for it.
        Q_EMIT pages->pageRequested(page);
        QVERIFY(m_bench->settle());
        QCOMPARE(requests(), QStringList{QStringLiteral("GET %1?page=%2&per_page=50").arg(kList).arg(page)});
    }
    const QStringList numbers = columnTexts(rowNum);
    QCOMPARE(numbers.size(), rows);
    QCOMPARE(numbers.first(), first);
    QCOMPARE(numbers.last(), last);
    QCOMPARE(pages->page(), page);
    QCOMPARE(m_page->list()->frame()->toolbar() != nullptr, true);
}

// ---- rows --------------------------------------------------------------------

void TstAccPurchasesPage::rowTexts()
{
    // The first invoice has no status and an untidy currency, the second has a rate sent as text,
    // a discount that is no number and a supplier that is no object, the third has no currency,
    // and the fourth has a rate of 0 and no subtotal.
    const AccJson rows = AccJson::parse(R"([
        {"id": 1, "invoice_no": "PUR-1", "invoice_date": "2026-06-01T10:15:00", "currency_code": " usd ",
         "exchange_rate": 1460, "subtotal": 2920000, "discount": 0, "total": 2920000,
         "warehouse": {"code": "W1", "name": "Main"}, "supplier": {"name": "Erbil Fresh"},
         "created_by_name": "  Sara  "},
        {"id": 2, "status": "posted", "currency_code": "USD", "exchange_rate": "1460", "subtotal": 14599,
         "discount": "abc", "total": 14599, "warehouse": {"code": "W2"}, "supplier": "Erbil"},
        {"id": 3, "status": "reversed", "subtotal": 1250000, "discount": 50000.5, "total": 1199999.5,
         "warehouse": null, "created_by_name": ""},
        {"id": 4, "status": "draft", "currency_code": "EUR", "exchange_rate": 0, "total": 16000}])");
    // Scripted before makePage(), so that the first load receives these rows. One page in all is
    // also why the bar is hidden further down.
    m_bench->standin().scriptJson("GET", kPage1,
                                  {{"purchases", rows},
                                   {"meta", {{"total", 4}, {"page", 1}, {"per_page", 50}, {"last_page", 1}}}});
    makePage();
    // A missing number gives a dash, never an empty cell.
    QCOMPARE(columnTexts(invoiceNo), QStringList({"PUR-1", "—", "—", "—"}));
    QCOMPARE(columnTexts(date), QStringList({"2026-06-01", "—", "—", "—"}));
    // A missing status reads as a draft, and a reversed invoice is shown as posted.
    QCOMPARE(columnTexts(status), QStringList({"Draft", "Posted", "Posted", "Draft"}));
    // The second supplier is a bare text where an object with a name is expected, so it shows a
    // dash.
    QCOMPARE(columnTexts(supplier), QStringList({"Erbil Fresh", "—", "—", "—"}));
    // A code without a name stands alone, with no dash after it.
    QCOMPARE(columnTexts(warehouse), QStringList({"W1 — Main", "W2", "—", "—"}));
    // Stored in IQD (at least ten times the rate) or already in the currency.
    QCOMPARE(columnTexts(total), QStringList({"2,000 USD", "14,599 USD", "1,199,999.5 IQD", "16,000 EUR"}));
    QCOMPARE(columnTexts(subtotal), QStringList({"2,000 USD", "14,599 USD", "1,250,000 IQD", "0 EUR"}));
    // "abc" and a missing discount both read as 0, still with the invoice's currency.
    QCOMPARE(columnTexts(discount), QStringList({"0 USD", "0 USD", "50,000.5 IQD", "0 EUR"}));
    QCOMPARE(columnTexts(createdBy), QStringList({"Sara", "—", "—", "—"}));
    QCOMPARE(m_page->list()->table()->cellAt(0, status).color, QRgb(0xFFF59E0B));
    QCOMPARE(m_page->list()->table()->cellAt(1, status).color, QRgb(0xFF10B981));
    QVERIFY(!m_page->list()->pagination()->isVisible());

    // The same texts in Arabic, with English digits.
    AccLocaleController::instance()->setLocale(AccLocale::ar);
    // Read at once, with no new load: the cells follow the locale by themselves. accT() is asked
    // after the switch, so it gives the Arabic word.
    QCOMPARE(columnTexts(status).first(), accT(QStringLiteral("purchases.statusDraft")));
    QCOMPARE(columnTexts(total).first(), QStringLiteral("2,000 USD"));
}

void TstAccPurchasesPage::aSecondClickLetsTheRowGo()
{
    makePage();
    AccDataTable *table = m_page->list()->table();
    QVERIFY(!m_page->postButton()->isEnabled());
    // The first press on a row selects it, and the same press again lets it go. Post, print and
    // delete follow the selection.
    Q_EMIT table->rowPressed(1);
    QCOMPARE(m_page->list()->selectedId(), m_page->list()->shownIds().at(1));
    QVERIFY(m_page->postButton()->isEnabled() && m_page->printButton()->isEnabled()
            && m_page->deleteButton()->isEnabled());
    Q_EMIT table->rowPressed(1);
    QCOMPARE(m_page->list()->selectedId(), QString());
    QVERIFY(!m_page->postButton()->isEnabled() && !m_page->printButton()->isEnabled()
            && !m_page->deleteButton()->isEnabled());
    // Export takes the whole list, so it needs no selection.
    QVERIFY(m_page->exportButton()->isEnabled());
}

// A click selects its row on the press: an action pressed before the
// double-click interval has passed acts on the row just clicked (shown
// selected), not on the one selected before, and its question names that
// invoice. A double click opens its row and leaves it selected.
void TstAccPurchasesPage::actsOnTheRowJustClicked_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("request");
    QTest::newRow("delete button") << "delete" << "DELETE /api/v1/accounting/purchases/%1";
    QTest::newRow("post button") << "post" << "POST /api/v1/accounting/purchases/post";
    QTest::newRow("Enter opens") << "enter" << "";
    QTest::newRow("double click opens") << "double" << "";
}

void TstAccPurchasesPage::actsOnTheRowJustClicked()
{
    QFETCH(QString, action);
    QFETCH(QString, request);
    holdInvoices(3);
    // Posted invoices can be neither edited nor deleted, so each row is made a draft; otherwise
    // the refusal would hide which row was acted on.
    for (AccJson &row : m_bench->standin().collection("purchases").rows())
        row["status"] = "draft";
    makePage();
    AccListPage *list = m_page->list();
    AccDataTable *table = list->table();
    QCOMPARE(table->rowCount(), 3);
    // Another row is selected first. An action that still used the old selection would then name
    // the wrong invoice and be caught.
    select(list->shownIds().at(0).toLongLong());
    const QString clicked = list->shownIds().at(2);
    const QString number = plain(table->cellAt(2, invoiceNo).text);
    // Taken before the click, in the viewport's coordinates, because that is the widget the mouse
    // event is sent to.
    const QPoint at = table->cellRect(2, invoiceNo).center();

    if (action == u"double") {
        accDoubleClickTableRow(table, 2);
        QVERIFY(m_bench->settle());
        QCOMPARE(m_form.made, 1);
        QCOMPARE(QString::number(asInt(m_form.record, "id").value_or(0)), clicked);
        QCOMPARE(list->selectedId(), clicked);
        return;
    }
    // The click, and at once (the table still waits for a second click) the action.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(list->selectedId(), clicked);
    QCOMPARE(table->selectedRows(), QSet<int>{2});
    if (action == u"enter") {
        // The key goes to the table, which has to hold the focus for Enter to open the row.
        table->setFocus();
        QTest::keyClick(table, Qt::Key_Return);
        QVERIFY(m_bench->settle());
        QCOMPARE(m_form.made, 1);
        QCOMPARE(QString::number(asInt(m_form.record, "id").value_or(0)), clicked);
        return;
    }
    (action == u"delete" ? m_page->deleteButton() : m_page->postButton())->click();
    QVERIFY(m_bench->settle());
    QCOMPARE(m_questions->asked().size(), 1);
    // The question closes with the invoice number on a line of its own. Looking for that ending
    // shows that it names the clicked invoice and not the one selected before.
    QVERIFY2(plain(m_questions->asked().first().text).endsWith(QLatin1Char('\n') + number),
             qPrintable(m_questions->asked().first().text));
    // Only the first request is compared, since a reload of the list may follow it.
    QCOMPARE(requests().first(), request.arg(clicked));
    // The address for posting carries no id, so the invoice has to be looked for in the body.
    if (action == u"post")
        QCOMPARE(QString::fromStdString(m_bench->standin().requests().first().json().dump()),
                 QStringLiteral("{\"ids\":[%1]}").arg(clicked));
}

// ---- posting -----------------------------------------------------------------

void TstAccPurchasesPage::posting_data()
{
    QTest::addColumn<QString>("outcome");
    QTest::newRow("cancelled") << "cancel";
    QTest::newRow("dismissed") << "dismiss";
    QTest::newRow("posted") << "yes";
    QTest::newRow("refused") << "refused";
    QTest::newRow("connection dropped") << "dropped";
}

void TstAccPurchasesPage::posting()
{
    QFETCH(QString, outcome);
    makePage();
    AccPaginationBar *pages = m_page->list()->pagination();
    // Posting from page 2 lets the end of the test tell "the same page again" from a return to
    // page 1.
    Q_EMIT pages->pageRequested(2);
    QVERIFY(m_bench->settle());
    const QString id = m_page->list()->shownIds().at(3);
    m_page->list()->setSelectedId(id);
    m_bench->standin().clearRequests();
    // 0 is the cancel button, 1 the confirm button, and no value a question closed without an
    // answer.
    m_questions->answer(outcome == u"cancel"    ? std::optional<int>(0)
                        : outcome == u"dismiss" ? std::nullopt
                                                : std::optional<int>(1));
    AccStandin &standin = m_bench->standin();
    if (outcome == u"refused") {
        AccStandinReply refusal = AccStandinReply::message(422, QStringLiteral("Already posted"));
        // The delay keeps the request open long enough to look at the buttons and press a second
        // time.
        refusal.delayMs = 300;
        standin.script("POST", "/api/v1/accounting/purchases/post", refusal);
    } else {
        standin.script("POST", "/api/v1/accounting/purchases/post",
                       AccStandinReply::json(200, {{"posted", 1}}, 300));
    }

    if (outcome == u"dropped") {
        // The service cannot be reached: the short network text, Post again.
        standin.stop();
        accRunTask(m_page->postSelected());
        QVERIFY(accWaitUntil([&] { return !message().isEmpty(); }));
        QVERIFY(message() != QStringLiteral("Purchase posted"));
        // The busy state has to end after a failure too; otherwise the buttons would stay off and
        // the invoice could not be posted again.
        QVERIFY(!m_page->isPosting() && m_page->postButton()->isEnabled() && m_page->deleteButton()->isEnabled());
        QCOMPARE(m_page->list()->selectedId(), id);
        return;
    }
    QCoro::Task<> post = m_page->postSelected();
    if (outcome == u"cancel" || outcome == u"dismiss") {
        accRunTask(std::move(post));
        QCOMPARE(m_questions->asked().size(), 1);
        QCOMPARE(m_questions->asked().first().title, QStringLiteral("Post"));
        // A question not confirmed leaves no trace: no request, and the row is still selected.
        QCOMPARE(requests(), QStringList());
        QCOMPARE(m_page->list()->selectedId(), id);
        return;
    }
    // While it runs: Post and Delete are off, the post button turns, and a
    // second press does nothing.
    QVERIFY(accWaitUntil([&] { return standin.requestsTo("/api/v1/accounting/purchases/post") == 1; }));
    QVERIFY(m_page->isPosting());
    QVERIFY(!m_page->postButton()->isEnabled() && !m_page->deleteButton()->isEnabled());
    // Started while the first is still waiting. It must end without a request of its own, which
    // the count below shows.
    QCoro::Task<> second = m_page->postSelected();
    accRunTask(std::move(post));
    accRunTask(std::move(second));
    QVERIFY(m_bench->settle());
    QCOMPARE(standin.requestsTo("/api/v1/accounting/purchases/post"), 1);
    QCOMPARE(QString::fromStdString(standin.requests().first().json().dump()),
             QStringLiteral("{\"ids\":[%1]}").arg(id));
    QVERIFY(!m_page->isPosting());
    if (outcome == u"yes") {
        QCOMPARE(message(), QStringLiteral("Purchase posted"));
        // A posted invoice is let go, and page 2, not page 1, is loaded again.
        QCOMPARE(m_page->list()->selectedId(), QString());
        QCOMPARE(requests().last(), QStringLiteral("GET %1?page=2&per_page=50").arg(kList));
        QCOMPARE(pages->page(), 2);
        return;
    }
    QVERIFY(!message().isEmpty());
    if (outcome == u"refused")
        QCOMPARE(message(), QStringLiteral("Already posted"));
    QCOMPARE(m_page->list()->selectedId(), id);
    QVERIFY(m_page->postButton()->isEnabled());
    // Only the POST itself: a refusal changes nothing on the service, so the list is not loaded
    // again.
    QCOMPARE(requests().size(), 1);
}

// ---- the form in place -------------------------------------------------------

void TstAccPurchasesPage::editingOpensTheFormInPlace_data()
{
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("postedMeanwhile"); // the fetched status
    QTest::addColumn<bool>("opens");
    QTest::addColumn<int>("reads");
    QTest::newRow("draft") << kDraftId << QString() << true << 1;
    // The row already says it is posted, so the refusal needs no request. In the next case only
    // the fetched invoice can tell.
    QTest::newRow("posted") << kPostedId << QString() << false << 0;
    QTest::newRow("posted meanwhile") << kDraftId << QStringLiteral("posted") << false << 1;
    QTest::newRow("fetch refused") << kDraftId << QStringLiteral("404") << false << 1;
}

void TstAccPurchasesPage::editingOpensTheFormInPlace()
{
    QFETCH(qint64, id);
    QFETCH(QString, postedMeanwhile);
    QFETCH(bool, opens);
    QFETCH(int, reads);
    makePage();
    const QByteArray path = kList + '/' + QByteArray::number(id);
    if (postedMeanwhile == u"posted") {
        // Changes a copy. The list goes on showing a draft, and only the single fetch reports the
        // invoice as posted.
        AccJson purchase = *m_bench->standin().collection("purchases").find(id);
        purchase["status"] = "posted";
        m_bench->standin().scriptJson("GET", path, {{"purchase", purchase}});
    } else if (postedMeanwhile == u"404") {
        m_bench->standin().script("GET", path, AccStandinReply::message(404, QStringLiteral("Not there")));
    }
    // Chosen by id, so the test does not depend on where the demo lists the invoice.
    select(id);
    // Enter opens the selected row.
    m_page->list()->table()->setFocus();
    QTest::keyClick(m_page->list()->table(), Qt::Key_Return);
    QVERIFY(m_bench->settle());
    QCOMPARE(m_bench->standin().requestsTo(path), reads);
    QCOMPARE(m_page->isFormOpen(), opens);
    if (!opens) {
        // A refusal by the service is shown in its own words; a posted invoice gets the page's
        // text.
        QCOMPARE(message(), postedMeanwhile == u"404" ? QStringLiteral("Not there")
                                                      : QStringLiteral("Posted invoices cannot be edited"));
        QCOMPARE(m_form.made, 0);
        // The shell is told nothing until the form really opens, so a refused edit never makes it
        // look open.
        QVERIFY(m_told.isEmpty());
        return;
    }
    QCOMPARE(asString(m_form.record, "invoice_no"), std::optional<QString>(QStringLiteral("PUR-2026-0601-101500")));
    QVERIFY(asMap(m_form.record, "supplier")); // the whole invoice, as fetched
    m_form.request.onTitle(QStringLiteral("PUR-2026-0601-101500"));
    // Two calls: the opening, still without a title, and then the title the form reported.
    QCOMPARE(m_told, (QList<QPair<bool, QString>>{{true, QString()}, {true, QStringLiteral("PUR-2026-0601-101500")}}));
    QVERIFY(m_page->form() && m_page->form()->isVisible() && !m_page->list()->isVisible());
}

void TstAccPurchasesPage::leavingTheForm()
{
    makePage();
    Q_EMIT m_page->list()->pagination()->pageRequested(2);
    QVERIFY(m_bench->settle());
    const QStringList shown = m_page->list()->shownIds();
    // Page 2 and its fifth row, a state that a fresh list would not have by chance, so keeping it
    // can be seen.
    m_page->list()->setSelectedId(shown.at(4));
    m_bench->standin().clearRequests();

    // A new invoice, left without saving: the same page and selection, nothing asked.
    m_page->openForm();
    // A new invoice is marked by a null record. An edit hands over the fetched one.
    QVERIFY(m_form.record.is_null());
    // Turns null when the widget is destroyed, which is how the next lines notice that the form is
    // really gone.
    QPointer<QWidget> form = m_page->form();
    m_form.request.onClose();
    QVERIFY(!m_page->isFormOpen());
    // The widget may go only when the event loop runs again, so this is tried repeatedly, while
    // isFormOpen() has to be false at once.
    QTRY_VERIFY(!form);
    QVERIFY(m_page->list()->isVisible());
    QCOMPARE(m_page->list()->shownIds(), shown);
    QCOMPARE(m_page->list()->selectedId(), shown.at(4));
    QCOMPARE(m_page->list()->pagination()->page(), 2);
    QCOMPARE(requests(), QStringList());
    QCOMPARE(m_told, (QList<QPair<bool, QString>>{{true, QString()}, {false, QString()}}));

    // Saved: "Saved" and the same page again; the form's close after it changes nothing.
    m_page->openForm();
    // A form may report its save and then also its close. Both are sent here in that order, and a
    // single reload must come of it.
    m_form.request.onSaved();
    m_form.request.onClose();
    QCOMPARE(message(), QStringLiteral("Saved"));
    QVERIFY(m_bench->settle());
    QCOMPARE(requests(), QStringList{QStringLiteral("GET %1?page=2&per_page=50").arg(kList)});
    QVERIFY(!m_page->isFormOpen());
    QCOMPARE(m_told.last(), (QPair<bool, QString>{false, QString()}));
    // A title told after the form has gone reaches nobody.
    const int told = int(m_told.size());
    // The probe still holds the callback of a form that is gone. Calling it must not add a title
    // to the list view.
    m_form.request.onTitle(QStringLiteral("late"));
    QCOMPARE(m_told.size(), told);
}

// ---- deleting ----------------------------------------------------------------

void TstAccPurchasesPage::deleting_data()
{
    QTest::addColumn<qint64>("id");
    QTest::addColumn<std::optional<int>>("answer");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("deleted");
    // Refused before the question, even though the answer would have been yes.
    QTest::newRow("posted") << kPostedId << std::optional<int>(1) << "Posted invoices cannot be deleted" << false
                            << false;
    QTest::newRow("cancelled") << kDraftId << std::optional<int>(0) << "" << true << false;
    QTest::newRow("confirmed") << kDraftId << std::optional<int>(1) << "Purchase deleted" << true << true;
}

void TstAccPurchasesPage::deleting()
{
    QFETCH(qint64, id);
    QFETCH(std::optional<int>, answer);
    QFETCH(QString, expected);
    QFETCH(bool, asked);
    QFETCH(bool, deleted);
    makePage();
    select(id);
    m_questions->answer(answer);
    accRunTask(m_page->deleteSelected());
    QVERIFY(m_bench->settle());
    QCOMPARE(message(), expected);
    QCOMPARE(m_questions->asked().size(), asked ? 1 : 0);
    // The question is marked as destructive, since the deletion is not undone from this page.
    if (asked)
        QVERIFY(m_questions->asked().first().destructive);
    const QString path = QStringLiteral("DELETE %1/%2").arg(kList).arg(id);
    if (!deleted) {
        QVERIFY(!requests().contains(path));
        QCOMPARE(m_page->list()->selectedId(), QString::number(id));
        return;
    }
    // The deletion first and then one load of the current page, with nothing in between or after.
    QCOMPARE(requests(), (QStringList{path, QStringLiteral("GET %1?page=1&per_page=50").arg(kList)}));
    QCOMPARE(m_page->list()->selectedId(), QString());
    QVERIFY(!m_page->list()->shownIds().contains(QString::number(id)));
    QVERIFY(!m_page->isDeleting());
}

// ---- loads and selection -----------------------------------------------------

void TstAccPurchasesPage::selectionFollowsTheInvoice()
{
    makePage();
    select(kDraftId);
    QCOMPARE(m_page->list()->shownIds().indexOf(QString::number(kDraftId)), 0);
    // A newer invoice comes first: the selection moves with the invoice.
    AccJson newer = *m_bench->standin().collection("purchases").find(kDraftId);
    newer.erase("id");
    // A date later than the demo invoice's puts the copy on top, so the selected invoice slides
    // from row 0 to row 1.
    newer["invoice_date"] = "2026-06-30";
    m_bench->standin().collection("purchases").insert(newer);
    m_page->list()->reload();
    QVERIFY(m_bench->settle());
    QCOMPARE(m_page->list()->shownIds().indexOf(QString::number(kDraftId)), 1);
    QCOMPARE(m_page->list()->selectedId(), QString::number(kDraftId));
    QCOMPARE(m_page->selectedRow()->id(), std::optional<qint64>(kDraftId));
    // The highlight is kept by row and the selection by id, so after a reload the table has to be
    // told the new row.
    QCOMPARE(m_page->list()->table()->selectedRows(), QSet<int>{1});
    // Gone from the page: nothing is selected, Post and Delete are off.
    m_bench->standin().collection("purchases").remove(kDraftId);
    m_page->list()->reload();
    QVERIFY(m_bench->settle());
    // An id that is no longer on the page is dropped, so that no action can reach an invoice the
    // user does not see.
    QCOMPARE(m_page->list()->selectedId(), QString());
    QVERIFY(!m_page->selectedRow());
    QVERIFY(!m_page->postButton()->isEnabled() && !m_page->deleteButton()->isEnabled());
}

void TstAccPurchasesPage::lateAndFailedLoads()
{
    makePage();
    AccStandin &standin = m_bench->standin();
    // An earlier load's answer arrives last and is ignored.
    standin.script("GET", kPage1,
                   AccStandinReply::json(200, {{"purchases", AccJson::array()},
                                               {"meta", {{"total", 0}, {"page", 1}, {"last_page", 1}}}},
                                         600));
    m_page->list()->reload();
    // The first load has to reach the service before the scripts are cleared; otherwise it would
    // get the demo's answer and nothing would arrive late.
    QVERIFY(accWaitUntil([&] { return standin.requestsTo(kList) == 1; }));
    standin.clearScripts();
    m_page->list()->reload();
    QVERIFY(m_bench->settle());
    QCOMPARE(m_page->list()->shownIds().size(), 50);
    QVERIFY(m_page->exportButton()->isEnabled());

    // A failed move to page 2: page 1's rows stay under page 1.
    standin.script("GET", "/api/v1/accounting/purchases?page=2&per_page=50",
                   AccStandinReply::message(503, QStringLiteral("Busy")));
    const QStringList shown = m_page->list()->shownIds();
    Q_EMIT m_page->list()->pagination()->pageRequested(2);
    // Checked straight after the signal, before the event loop runs: the list is loading and
    // export is off from the first moment.
    QVERIFY(m_page->list()->isLoading());
    QVERIFY(!m_page->exportButton()->isEnabled());
    QVERIFY(m_bench->settle());
    QCOMPARE(m_page->list()->pagination()->page(), 1);
    // The query has to go back with the bar. If it stayed at 2, the next reload would ask for a
    // page the user is not on.
    QCOMPARE(m_page->list()->query().page, 1);
    QCOMPARE(m_page->list()->shownIds(), shown);
    QCOMPARE(columnTexts(rowNum).first(), QStringLiteral("1"));
    QVERIFY(message().contains(QStringLiteral("Busy")));
}

// ---- printing and export -----------------------------------------------------

void TstAccPurchasesPage::printing()
{
    makePage();
    // No row: a word, no request.
    accRunTask(m_page->printSelected());
    QCOMPARE(message(), QStringLiteral("Select a row first"));
    QCOMPARE(requests(), QStringList());

    // The row's print button: the stored invoice, in the preview.
    const int index = int(m_page->list()->shownIds().indexOf(QString::number(kPostedId)));
    // The print button within the row acts on its row number and needs no selection, as none is
    // set here.
    Q_EMIT m_page->list()->table()->actionTriggered(index, QStringLiteral("print"));
    QPointer<AccPrintPreviewPage> preview;
    QVERIFY(accWaitUntil([&] { return bool(preview = AccPrintPreviewPage::current(m_bench->window())); }));
    // The invoice is fetched again for printing; the list's row is not used as it stands.
    QCOMPARE(requests(), QStringList{QStringLiteral("GET %1/%2").arg(kList).arg(kPostedId)});
    QCOMPARE(preview->jobName(), QStringLiteral("PUR-2026-0520-141000"));
    // While the preview shows, the print is busy: a second press does nothing.
    QVERIFY(m_page->isPrinting());
    // Passes the same row again while the print is busy. The call returns without a second fetch,
    // so the count stays at 1.
    accRunTask(m_page->printRow(*m_page->list()->rowAt<AccPurchase>(index)));
    QCOMPARE(requests().size(), 1);
    preview->closePage();
    // The print ends only when its preview is closed, so both conditions are waited for together.
    QVERIFY(accWaitUntil([&] { return !AccPrintPreviewPage::current(m_bench->window()) && !m_page->isPrinting(); }));

    // A failed fetch or a record the printer cannot read: its text.
    m_bench->standin().scriptJson("GET", kList + "/2", {{"purchase", {{"id", 2}, {"warehouse", "W1"}}}});
    select(kPostedId);
    accRunTask(m_page->printSelected());
    QVERIFY(!message().isEmpty());
    QVERIFY(!AccPrintPreviewPage::current(m_bench->window()));
    m_bench->standin().script("GET", kList + "/2", AccStandinReply::message(404, QStringLiteral("Not there")));
    accRunTask(m_page->printSelected());
    QCOMPARE(message(), QStringLiteral("Not there"));
}

void TstAccPurchasesPage::exporting()
{
    // The suggested file name is made from this clock, 7 March 2026 at 14:05, giving
    // "2026-03-07_1405".
    AccClock::set([] { return QDateTime(QDate(2026, 3, 7), QTime(14, 5)); });
    QTemporaryDir folder;
    AccScriptedFileDialogs dialogs;
    // Chosen without an ending. The file is looked for as "list.xlsx" below, so the ending has to
    // be added on the way.
    dialogs.answerSave(folder.filePath(QStringLiteral("list")));
    makePage();
    QVERIFY(m_page->exportButton()->isEnabled());
    accRunTask(m_page->exportExcel());
    QCOMPARE(requests(), QStringList{QStringLiteral("GET %1/export").arg(kList)});
    QCOMPARE(dialogs.saveRequests().size(), 1);
    QCOMPARE(dialogs.saveRequests().first().suggestedName, QStringLiteral("purchases-2026-03-07_1405.xlsx"));
    QFile written(folder.filePath(QStringLiteral("list.xlsx")));
    QVERIFY(written.open(QIODevice::ReadOnly));
    // An xlsx file is a zip archive, and those begin with the letters PK. This shows that the
    // service's bytes were written, not some text.
    QVERIFY(written.readAll().startsWith("PK"));
    QCOMPARE(message(), accT(QStringLiteral("excel.exportExcelDone")));
    QVERIFY(!m_page->isExporting() && m_page->exportButton()->isEnabled());

    // An empty list offers nothing to export.
    m_bench->standin().scriptJson("GET", kPage1,
                                  {{"purchases", AccJson::array()},
                                   {"meta", {{"total", 0}, {"page", 1}, {"last_page", 1}}}});
    m_page->list()->reload();
    QVERIFY(m_bench->settle());
    QVERIFY(!m_page->exportButton()->isEnabled());
    m_bench->standin().clearRequests();
    // Calls the task directly, past the disabled button: it has to refuse by itself, without a
    // request.
    accRunTask(m_page->exportExcel());
    QCOMPARE(requests(), QStringList());
}

void TstAccPurchasesPage::theShellBuildsItAndHearsItGo()
{
    QWidget parent;
    QList<bool> told;
    // Built the way the shell does it, by key and without makePage(), so the page uses its
    // ordinary form maker and not the probe.
    AccPageContext context{.key = QStringLiteral("purchases"),
                           .repositories = AccRepositories::load(m_bench->api()),
                           .onFormOpenChanged = AccFormOpenCallback([&told](bool open, const QString &) {
                               told.append(open);
                           })};
    QWidget *page = AccPageFactory::build(context, &parent);
    QVERIFY(qobject_cast<AccPurchasesPage *>(page));
    QVERIFY(m_bench->settle());
    QCOMPARE(m_bench->standin().requests().last().target, kPage1);
    // Deleted by hand while told still exists, because the callback writes into it.
    delete page;
    // No form was ever opened, yet the page reports "closed" as it goes, so the shell cannot be
    // left believing that one is open.
    QCOMPARE(told, QList<bool>{false});
}

QTEST_MAIN(TstAccPurchasesPage)
#include "tst_acc_purchases_page.moc"
