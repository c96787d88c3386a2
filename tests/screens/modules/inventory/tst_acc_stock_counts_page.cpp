/*
 * Drives the stock counts page, its form and the demo service together: a test clicks, triggers an
 * action or sets the form's state, then compares the requests sent, the snack text and what the
 * page shows. Tests get their page from makePage(), and openForm() puts a count form on it; both
 * let the bench go idle and clear the recorded requests, so later checks see just the traffic of
 * the step under test. init() answers questions through a seam and fixes the clock, which lets
 * generated references, dates and file names be compared as whole strings. Expected values rest on
 * the two counts the service starts with, ids 1 and 2, so a newly saved count gets id 3.
 */
#include "screens/modules/inventory/acc_stock_counts_page.h"

#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "printing/preview/acc_print_preview_page.h"
#include "screens/acc_page_factory.h"
#include "screens/modules/inventory/acc_stock_count_form_page.h"
#include "support/acc_page_bench.h"
#include "support/acc_page_test.h"
#include "support/acc_pixels.h"
#include "support/acc_scripted_file_dialogs.h"
#include "support/acc_test_runner.h"
#include "theme/acc_theme.h"
#include "utils/acc_clock.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_confirm.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_list_page.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_question_dialog.h"
#include "widgets/acc_snack_bar.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The stock counts page against the demo service: the form's save, back,
// shortage hand-over and print; the list's post, export and the form in
// place; and a count from entry to the stock it sets.
class TstAccStockCountsPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { accApplyProgramLook(qApp); }
    void init();
    void cleanup();
    void saveBodies();
    void back_data();
    void back();
    void shortage_data();
    void shortage();
    void printAsksThenFetches();
    void postFromTheList();
    void exporting();
    void formOpensInPlace();
    void endToEnd();
    void pictures_data();
    void pictures();

private:
    // Comes first in a test: openForm() and state() read m_page without checking it.
    AccStockCountsPage *makePage();
    // Opens the form for `id` (a new count without one) and waits until it is ready.
    AccStockCountFormPage *openForm(std::optional<qint64> id = std::nullopt);
    // Null when the page shows no count form. The state belongs to the form that is open now, so
    // it is fetched anew on each call and not kept across a close.
    AccStockCountFormState *state() const;
    // The code has to be one the form lists; another one selects nothing.
    void chooseWarehouse(const char *code);
    // The recorded requests other than GET, in the order they were sent.
    QStringList writes() const;
    QStringList requests() const;
    // The body of the last recorded request with this verb, or a null value when there was none.
    AccJson lastBody(const QByteArray &verb) const;
    QString message() const;

    std::unique_ptr<AccPageBench> m_bench;
    AccStockCountsPage *m_page = nullptr;
    // What the page told its form-open callback, in order: a form opened and then closed gives
    // true, false.
    QList<bool> m_told;
    // Ids the page passed to its other callback; after a shortage is sent this is the id of the
    // manufacturing draft made from it.
    QList<qint64> m_opened;
    // Titles of the questions that went through the seam, in order.
    QStringList m_asked;
    // The reply given to such questions. With 1 the shortage question goes on to its request.
    std::optional<int> m_answer = 1;
};

void TstAccStockCountsPage::init()
{
    AccLocaleController::instance()->setLocale(AccLocale::en);
    // This moment shows up in compared strings: the reference CNT-2026-0312-091500, the issue date
    // 2026-03-12 for a blank count date, and the export name stock-counts-2026-03-12_0915.xlsx.
    AccClock::set([] { return QDateTime(QDate(2026, 3, 12), QTime(9, 15, 0)); });
    m_bench = std::make_unique<AccPageBench>();
    // One test object serves all functions and data rows, so what an earlier row recorded has to
    // go before the next one counts its own.
    m_told.clear();
    m_opened.clear();
    m_asked.clear();
    m_answer = 1;
    // The lambda holds `this` and the seam is global, which is why cleanup() puts an empty
    // answerer back.
    AccQuestionSeam::setAnswerer([this](const AccQuestion &question) {
        m_asked << question.title;
        return m_answer;
    });
}

void TstAccStockCountsPage::cleanup()
{
    if (m_bench) {
        // A test that stopped at a failed check may have left the preview open. It is closed
        // before the bench is asked to settle, since the form stays busy while its preview is up.
        if (AccPrintPreviewPage *preview = AccPrintPreviewPage::current(m_bench->window()))
            preview->closePage();
        QVERIFY(m_bench->settle());
    }
    // m_page is a plain pointer to a page the bench hosts, so it is dropped along with the bench.
    m_bench.reset();
    m_page = nullptr;
    AccQuestionSeam::setAnswerer({});
    AccClock::set({});
}

AccStockCountsPage *TstAccStockCountsPage::makePage()
{
    // The two callbacks just record, so a test can compare the full history of calls and not
    // merely the latest one.
    m_page = m_bench->host(new AccStockCountsPage(
        AccRepositories::load(m_bench->api()), QStringLiteral("Diwan"),
        AccFormOpenCallback([this](bool open, const QString &) { m_told.append(open); }),
        [this](qint64 id) { m_opened.append(id); }));
    // A warning and not a QVERIFY, because QVERIFY returns without a value and this function has
    // to return the page.
    if (!m_bench->settle())
        qWarning("the first load did not end");
    // Forgets the list's first load; without this, the tests that compare requests() to a whole
    // list would find an extra GET.
    m_bench->standin().clearRequests();
    return m_page;
}

AccStockCountFormState *TstAccStockCountsPage::state() const
{
    // qobject_cast passes null through, so a page without a form and a form of another type both
    // end in a null state.
    auto *form = qobject_cast<AccStockCountFormPage *>(m_page->form());
    return form ? form->state() : nullptr;
}

// Null when no count form opened or its loading did not end. Callers check that with
// QVERIFY(form), which stops the test before state() is used.
AccStockCountFormPage *TstAccStockCountsPage::openForm(std::optional<qint64> id)
{
    if (id) {
        // The row holds nothing but the id, so whatever else the form shows for a stored count was
        // not handed over by the test.
        AccJson row = {{"id", *id}};
        m_page->editRow(AccStockCount(row));
    } else {
        m_page->openNew();
    }
    auto *form = qobject_cast<AccStockCountFormPage *>(m_page->form());
    // The form can be ready while its system quantities are still loading, so both are waited for,
    // and then the bench for whatever else is under way.
    if (!form || !accWaitUntil([form] { return form->state()->ready() && !form->state()->loadingSystemQty(); })
        || !m_bench->settle())
        return nullptr;
    m_bench->standin().clearRequests();
    return form;
}

void TstAccStockCountsPage::chooseWarehouse(const char *code)
{
    for (const AccJsonObject &warehouse : state()->warehouses()) {
        if (asString(warehouse, "code") == QLatin1String(code))
            state()->setWarehouse(warehouse);
    }
    // Choosing a warehouse loads its system quantities. Waiting here means that lines are placed
    // after that load and not during it.
    QVERIFY(accWaitUntil([this] { return !state()->loadingSystemQty(); }));
}

QStringList TstAccStockCountsPage::requests() const
{
    // Shortens the lines for comparison: "POST /api/v1/accounting/stock-counts/post" becomes "POST
    // stock-counts/post".
    return accRequestLines(*m_bench).replaceInStrings(QStringLiteral("/api/v1/accounting/"), QString());
}

QStringList TstAccStockCountsPage::writes() const
{
    QStringList list;
    for (const QString &request : requests()) {
        if (!request.startsWith(QStringLiteral("GET ")))
            list << request;
    }
    return list;
}

AccJson TstAccStockCountsPage::lastBody(const QByteArray &verb) const
{
    AccJson body;
    // Goes through the whole record and lets later matches replace earlier ones, so the last
    // request with the verb wins.
    for (const AccRecordedRequest &request : m_bench->standin().requests()) {
        if (request.verb == verb)
            body = AccJson::parse(request.body.toStdString(), nullptr, false);
    }
    return body;
}

QString TstAccStockCountsPage::message() const
{
    return accSnackText(*m_bench);
}

// ---- the form's actions ------------------------------------------------------------------

void TstAccStockCountsPage::saveBodies()
{
    makePage();
    AccStockCountFormPage *form = openForm();
    QVERIFY(form);
    chooseWarehouse("MAIN");
    // Item 3 with 32 in the books and 4.5 counted. The body compared below carries just the item
    // id and the counted quantity; the sku, the name and the 32 are not sent.
    state()->placeLine(AccStockCountLineDraft(3, QStringLiteral("CHK-01"), QStringLiteral("Whole chicken"), 32, 4.5),
                       std::nullopt);
    // Notes of nothing but spaces go out as null, as the body below shows.
    state()->setNotesText(QStringLiteral("   "));
    m_bench->standin().clearRequests();
    // Not a calendar date (nor a blank one): nothing is sent. A blank date is
    // required; one that is no calendar date says so, as the transfer and the
    // movements filter do.
    const QString invalid = QStringLiteral("Enter a valid date");
    for (const QString &date : {QStringLiteral("2026-02-30"), QStringLiteral("5/3/2026"), QStringLiteral(" ")}) {
        state()->setDateText(date);
        // A save that is refused gives false, and the reason is in the snack.
        QVERIFY(!accRunTask(form->trigger(QStringLiteral("save"))));
        QCOMPARE(message(), date.trimmed().isEmpty() ? QStringLiteral("Count date required") : invalid);
    }
    // Checked after the three tries together: not one of them reached the service, not even with a
    // read.
    QCOMPARE(requests(), QStringList());
    // A month and a day of one digit are taken and sent padded, as 2026-03-05. The date differs
    // from the clock's 12 March on purpose of the check: the reference follows the clock, the
    // count date follows the field.
    state()->setDateText(QStringLiteral("2026-3-5"));
    QVERIFY(accRunTask(form->trigger(QStringLiteral("save"))));
    QCOMPARE(writes(), QStringList{QStringLiteral("POST stock-counts")});
    // Comparing the dumped text and not single keys also catches an additional key, a changed
    // order or a number written as text.
    QCOMPARE(QString::fromStdString(lastBody("POST").dump()),
             QStringLiteral(R"({"reference_no":"CNT-2026-0312-091500","count_type":"periodic","warehouse_id":1,)"
                            R"("count_date":"2026-03-05","notes":null,"lines":[{"item_id":3,"counted_qty":4.5}],)"
                            R"("post":false})"));
    // Saved: the form closes and the list reloads with the new draft, read
    // once.
    QVERIFY(accWaitUntil([this] { return !m_page->isFormOpen(); }));
    QCOMPARE(m_told, (QList<bool>{true, false}));
    QVERIFY(m_bench->settle());
    // The two counts the service starts with and the new draft.
    QCOMPARE(m_page->list()->shownIds().size(), 3);
    QCOMPARE(requests().count(QStringLiteral("GET stock-counts")), 1);

    // A stored count is updated, without "post".
    form = openForm(2);
    QVERIFY(form);
    // The spaces around the notes are trimmed before sending, while the one between the words
    // stays.
    state()->setNotesText(QStringLiteral(" checked twice "));
    QVERIFY(accRunTask(form->trigger(QStringLiteral("save"))));
    QCOMPARE(writes(), QStringList{QStringLiteral("PATCH stock-counts/2")});
    const AccJson body = lastBody("PATCH");
    QVERIFY(!body.contains("post"));
    QCOMPARE(body["notes"], AccJson("checked twice"));
    // An update sends the full set of lines, although just the notes were changed: count 2 has
    // three.
    QCOMPARE(body["lines"].size(), std::size_t(3));
}

void TstAccStockCountsPage::back_data()
{
    QTest::addColumn<int>("count");         // 0: a new count
    QTest::addColumn<int>("lines");         // lines to add to a new count; -1: remove every line
    QTest::addColumn<int>("status");        // a scripted answer to the write; 0: none
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QString>("text");
    // Nothing was entered, so there is nothing to save and Back simply closes.
    QTest::newRow("empty new count") << 0 << 0 << 0 << QStringList() << true << QString();
    QTest::newRow("new count with lines") << 0 << 2 << 0 << QStringList{"POST stock-counts"} << true << "Saved";
    // A stored count cannot be left without lines: the save behind Back stops before any request,
    // and the form stays open.
    QTest::newRow("stored count emptied") << 2 << -1 << 0 << QStringList() << false << "Add at least one line";
    // The message in the service's answer is shown to the user word for word.
    QTest::newRow("refused") << 0 << 1 << 422 << QStringList{"POST stock-counts"} << false << "المستودع مقفل";
    // This answer is not JSON, so its wording is left open: an empty text skips that comparison,
    // but back() still asks for some message because the form stays.
    QTest::newRow("service down") << 0 << 1 << 503 << QStringList{"POST stock-counts"} << false << QString();
    // Count 1 is posted and opens view-only, so Back has nothing to write.
    QTest::newRow("posted count") << 1 << 0 << 0 << QStringList() << true << QString();
}

// Back saves before it leaves: a new count with lines is posted first, and the form closes when
// that succeeds. If the save is refused or fails, the form stays open with its entries.
void TstAccStockCountsPage::back()
{
    QFETCH(int, count);
    QFETCH(int, lines);
    QFETCH(int, status);
    QFETCH(QStringList, sent);
    QFETCH(bool, closed);
    QFETCH(QString, text);
    makePage();
    // Count 0 becomes "no id", which makes openForm() start a new count.
    AccStockCountFormPage *form = openForm(count ? std::optional<qint64>(count) : std::nullopt);
    QVERIFY(form);
    if (!count && lines > 0) {
        chooseWarehouse("MAIN");
        for (int i = 0; i < lines; ++i)
            state()->placeLine(AccStockCountLineDraft(1 + i, QStringLiteral("S%1").arg(i), QStringLiteral("N"), 0, 2),
                               std::nullopt);
    }
    // Runs for rows with -1 lines. Removing index 0 moves the following lines up, so repeating it
    // empties the list.
    while (lines < 0 && !state()->lines().isEmpty())
        state()->removeLineAt(0);
    if (status == 422)
        m_bench->standin().script("POST", "/api/v1/accounting/stock-counts", 422, R"({"message":"المستودع مقفل"})");
    else if (status)
        m_bench->standin().script("POST", "/api/v1/accounting/stock-counts", status, "down");
    // Choosing the warehouse above may have sent requests of its own; from here on the record
    // belongs to Back.
    m_bench->standin().clearRequests();
    QTest::mouseClick(form->backButton(), Qt::LeftButton);
    // Settling comes before the look at the form. For rows where the form stays open, the wait
    // below is met at once and would not wait for the write to end.
    QVERIFY(m_bench->settle());
    QVERIFY(accWaitUntil([&] { return m_page->isFormOpen() != closed; }));
    QCOMPARE(writes(), sent);
    if (!text.isEmpty())
        QCOMPARE(message(), text);
    if (!closed) {
        // Everything entered stays, and the form can be saved again.
        QVERIFY(!message().isEmpty());
        QVERIFY(!form->busy());
        QVERIFY(form->backButton()->isEnabled());
        // The -1 of the emptied count stands for no lines left, hence the lower limit of 0; the
        // refused row keeps its one line.
        QCOMPARE(state()->lines().size(), qsizetype(std::max(lines, 0)));
    }
}

void TstAccStockCountsPage::shortage_data()
{
    // A null date leaves the stored 2026-03-10 in place, while a blank but non-null one clears the
    // field.
    QTest::addColumn<QString>("date");
    QTest::addColumn<QByteArray>("answer"); // empty: the stand-in's own
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("issueDate");
    // Whether the form counts the shortage as sent afterwards, which is not the same as `opened`:
    // a draft can only be opened when the answer names one.
    QTest::addColumn<bool>("sent");
    QTest::addColumn<bool>("opened");
    QTest::newRow("sent and opened") << QString() << QByteArray() << 200 << "2026-03-10" << true << true;
    // With no count date to go by, the issue date falls back to the clock's day, 12 March.
    QTest::newRow("empty date: today") << " " << QByteArray() << 200 << "2026-03-12" << true << true;
    // A successful answer without an id still marks the shortage as sent, but there is no draft to
    // open.
    QTest::newRow("no draft id") << QString() << QByteArray(R"({"message":"Queued"})") << 200 << "2026-03-10" << true
                                 << false;
    // The same status as the "refused" row with the opposite outcome: the message tells that the
    // shortage went earlier, so the button turns to "Shortage sent" all the same.
    QTest::newRow("already sent") << QString() << QByteArray(R"({"message":"This shortage was ALREADY sent"})") << 422
                                  << "2026-03-10" << true << false;
    QTest::newRow("refused") << QString() << QByteArray(R"({"message":"No manufacturing warehouse"})") << 422
                             << "2026-03-10" << false << false;
    QTest::newRow("service down") << QString() << QByteArray("down") << 503 << "2026-03-10" << false << false;
}

// Sends the shortage of count 2 and checks the question, the request body, the button and the
// callback. The "sent and opened" row goes on to open the count again.
void TstAccStockCountsPage::shortage()
{
    QFETCH(QString, date);
    QFETCH(QByteArray, answer);
    QFETCH(int, status);
    QFETCH(QString, issueDate);
    QFETCH(bool, sent);
    QFETCH(bool, opened);
    makePage();
    AccStockCountFormPage *form = openForm(2);
    QVERIFY(form);
    QVERIFY(form->shortageButton()->isVisible());
    QVERIFY(!state()->shortageSent());
    // isNull() and not isEmpty(): the blank-date row has to reach setDateText(), and the rows with
    // QString() must not.
    if (!date.isNull())
        state()->setDateText(date);
    // Without a scripted answer the demo service handles the request itself and stores a draft,
    // which the last part of this test looks up.
    if (!answer.isEmpty())
        m_bench->standin().script("POST", "/api/v1/accounting/manufacturing-issues/import-shortage", status, answer);
    QTest::mouseClick(form->shortageButton(), Qt::LeftButton);
    QVERIFY(accWaitUntil([form] { return !form->busy(); }));
    QVERIFY(m_bench->settle());
    // The question comes once, and before the request, whatever the service answers later.
    QCOMPARE(m_asked, QStringList{QStringLiteral("Send count shortage")});
    QCOMPARE(writes(), QStringList{QStringLiteral("POST manufacturing-issues/import-shortage")});
    // Only the rice is short: 12.5 in the books, 10 counted.
    const AccJson body = lastBody("POST");
    QCOMPARE(QString::fromStdString(body.dump()),
             QStringLiteral(R"({"warehouse_id":2,"issue_date":"%1","source_ref":"CNT-2026-0310-183000",)"
                            R"("lines":[{"item_id":1,"sku":"RICE-01","name":"Basmati rice","qty":2.5,)"
                            R"("system_qty":12.5,"counted_qty":10.0,"unit_valuation":1975.0}]})")
                 .arg(issueDate));
    QCOMPARE(state()->shortageSent(), sent);
    QCOMPARE(form->shortageButton()->text(), sent ? QStringLiteral("Shortage sent")
                                                  : QStringLiteral("Send shortage to manufacturing"));
    // After a failure the button stays enabled, so the user can try again.
    QCOMPARE(form->shortageButton()->isEnabled(), !sent);
    QCOMPARE(m_opened.size(), opened ? 1 : 0);
    QVERIFY(!message().isEmpty());
    // Where the answer is JSON, its message is what the snack shows. The plain "down" has none, so
    // for that row the check above for some text has to do.
    if (answer.startsWith('{'))
        QCOMPARE(message(), QString::fromUtf8(AccJson::parse(answer.constData())["message"].get<std::string>()));
    // Just the "sent and opened" row goes further: it uses the service's own answer and the stored
    // date, so a real draft exists under the count's reference.
    if (!opened || !answer.isEmpty() || !date.isNull())
        return;
    // The draft opened is the one the service made of this count.
    qint64 made = 0;
    // The draft is found through source_ref, which holds the count's reference. If none matched,
    // `made` would stay 0 and the comparison would fail.
    for (const AccJson &draft : m_bench->standin().collection("manufacturing_issues").rows()) {
        if (draft.value("source_ref", AccJson()) == AccJson("CNT-2026-0310-183000"))
            made = draft.value("id", qint64(0));
    }
    QCOMPARE(m_opened.first(), made);
    // Opened again, the count knows its shortage went: its reference is a draft's source.
    QTest::mouseClick(form->backButton(), Qt::LeftButton);
    QVERIFY(accWaitUntil([this] { return !m_page->isFormOpen(); }));
    QVERIFY(m_bench->settle());
    form = openForm(2);
    QVERIFY(form);
    QVERIFY(state()->shortageSent());
    QVERIFY(!form->shortageButton()->isEnabled());
    QCOMPARE(form->shortageButton()->text(), QStringLiteral("Shortage sent"));
}

void TstAccStockCountsPage::printAsksThenFetches()
{
    makePage();
    AccStockCountFormPage *form = openForm(2);
    QVERIFY(form);
    QVERIFY(form->printButton()->isVisible());
    // Cancel: no request.
    QTest::mouseClick(form->printButton(), Qt::LeftButton);
    AccQuestionDialog *options = nullptr;
    // This dialog is really shown and not answered through the seam, so the test finds it in the
    // window and clicks its buttons: the first one cancels, the last one prints.
    QVERIFY(accWaitUntil([&] { return bool(options = m_bench->window()->findChild<AccQuestionDialog *>()); }));
    QTest::mouseClick(options->buttons().constFirst(), Qt::LeftButton);
    QVERIFY(accWaitUntil([form] { return !form->busy(); }));
    QCOMPARE(requests(), QStringList());
    // Print: the count as stored, in the preview, whatever the screen holds.
    state()->removeLineAt(0);
    QTest::mouseClick(form->printButton(), Qt::LeftButton);
    // The dialog cancelled above may still be a child of the window, so finding one is not enough;
    // it has to be visible too.
    QVERIFY(accWaitUntil([&] {
        options = m_bench->window()->findChild<AccQuestionDialog *>();
        return options && options->isVisible();
    }));
    QTest::mouseClick(options->buttons().constLast(), Qt::LeftButton);
    // A QPointer turns null if the preview is deleted, which a plain pointer would not show.
    QPointer<AccPrintPreviewPage> preview;
    QVERIFY(accWaitUntil([&] { return bool(preview = AccPrintPreviewPage::current(m_bench->window())); }));
    // One read of the stored count and no write: the line removed above is neither saved nor
    // printed.
    QCOMPARE(requests(), QStringList{QStringLiteral("GET stock-counts/2")});
    QCOMPARE(preview->jobName(), QStringLiteral("CNT-2026-0310-183000"));
    // The form stays busy for as long as the preview is open, so a second print cannot start over
    // it.
    QVERIFY(!form->printButton()->isEnabled());
    preview->closePage();
    QVERIFY(accWaitUntil([form] { return !form->busy(); }));
}

// ---- the list ------------------------------------------------------------------------------

void TstAccStockCountsPage::postFromTheList()
{
    makePage();
    QCOMPARE(m_page->list()->shownIds(), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    // With no row selected there is nothing to post.
    QVERIFY(!m_page->postButton()->isEnabled());
    m_page->list()->setSelectedId(QStringLiteral("2"));
    QVERIFY(m_page->postButton()->isEnabled());
    // A refusal keeps the selection and the list.
    m_bench->standin().script("POST", "/api/v1/accounting/stock-counts/post", 422, R"({"message":"الجرد مقفل"})");
    // The result of the task is not looked at; the snack, the selection and the requests tell how
    // it went.
    accRunTask(m_page->postSelected());
    QCOMPARE(message(), QStringLiteral("الجرد مقفل"));
    QCOMPARE(m_page->list()->selectedId(), QStringLiteral("2"));
    // A refusal does not reload the list, so the post stands alone here.
    QCOMPARE(requests(), QStringList{QStringLiteral("POST stock-counts/post")});
    QVERIFY(!m_page->isPosting());
    // Posted once: the selection goes and the list reloads.
    m_bench->standin().clearScripts();
    // Drops the refused post from the record, or the list compared below would start with it.
    m_bench->standin().clearRequests();
    accRunTask(m_page->postSelected());
    QVERIFY(m_bench->settle());
    // The order matters: the list is read after the post, so it already shows the new status.
    QCOMPARE(requests(), (QStringList{QStringLiteral("POST stock-counts/post"), QStringLiteral("GET stock-counts")}));
    QCOMPARE(QString::fromStdString(lastBody("POST").dump()), QStringLiteral(R"({"ids":[2]})"));
    QCOMPARE(message(), QStringLiteral("Stock count posted"));
    QVERIFY(m_page->list()->selectedId().isEmpty());
    // Row 1 is count 2, the second id in the list, and column 5 holds the status.
    QCOMPARE(m_page->list()->table()->cellAt(1, 5).text, QStringLiteral("Posted"));
}

void TstAccStockCountsPage::exporting()
{
    // Declared first, so the folder outlives the scripted dialogs and is removed with its contents
    // when the test ends.
    QTemporaryDir folder;
    AccScriptedFileDialogs dialogs;
    // The chosen path has no extension, unlike the suggested name checked below.
    dialogs.answerSave(folder.filePath(QStringLiteral("counts")));
    makePage();
    QVERIFY(m_page->exportButton()->isEnabled());
    accRunTask(m_page->exportExcel());
    QCOMPARE(requests(), QStringList{QStringLiteral("GET stock-counts/export")});
    QCOMPARE(dialogs.saveRequests().size(), 1);
    // The name carries the fixed clock's date and time, 09:15 written as 0915.
    QCOMPARE(dialogs.saveRequests().first().suggestedName, QStringLiteral("stock-counts-2026-03-12_0915.xlsx"));
    QVERIFY(!m_page->isExporting());
}

void TstAccStockCountsPage::formOpensInPlace()
{
    QWidget parent;
    QList<bool> told;
    // The page is built by its key here, with the same callback that makePage() hands over
    // directly.
    AccPageContext context{.key = QStringLiteral("stock_counts"),
                           .repositories = AccRepositories::load(m_bench->api()),
                           .onFormOpenChanged = AccFormOpenCallback([&told](bool open, const QString &) {
                               told.append(open);
                           })};
    QWidget *built = AccPageFactory::build(context, &parent);
    QVERIFY(qobject_cast<AccStockCountsPage *>(built));
    QVERIFY(m_bench->settle());
    // Deleted by hand so that `told` can be read afterwards; Qt takes a deleted child off its
    // parent, so `parent` does not delete it again.
    delete built;
    // No form was opened, and by the time the page is gone the callback has been told so exactly
    // once.
    QCOMPARE(told, QList<bool>{false});

    makePage();
    // A posted row opens view-only; Back closes it with no write and reloads.
    m_page->list()->setSelectedId(QStringLiteral("1"));
    QTest::mouseClick(m_page->editButton(), Qt::LeftButton);
    QVERIFY(m_page->isFormOpen());
    auto *form = qobject_cast<AccStockCountFormPage *>(m_page->form());
    // openForm() is not used because the Edit button is under test, so its waiting and clearing
    // are done here step by step.
    QVERIFY(accWaitUntil([form] { return form->state()->ready(); }));
    QVERIFY(form->state()->viewOnly());
    QVERIFY(m_bench->settle());
    m_bench->standin().clearRequests();
    QTest::mouseClick(form->backButton(), Qt::LeftButton);
    QVERIFY(accWaitUntil([this] { return !m_page->isFormOpen(); }));
    QVERIFY(m_bench->settle());
    // A view-only count has nothing to save, so Back leaves one request: the reload of the list.
    QCOMPARE(requests(), QStringList{QStringLiteral("GET stock-counts")});
    QCOMPARE(m_told, (QList<bool>{true, false}));
}

void TstAccStockCountsPage::endToEnd()
{
    makePage();
    AccStockCountFormPage *form = openForm();
    chooseWarehouse("KITCHEN");
    // 14 in the books and 11.25 counted, so posting has to set the stock to 11.25 and book 11.25 −
    // 14 = −2.75.
    state()->placeLine(AccStockCountLineDraft(4, QStringLiteral("TOM-01"), QStringLiteral("Tomatoes"), 14, 11.25),
                       std::nullopt);
    QVERIFY(accRunTask(form->trigger(QStringLiteral("save"))));
    QVERIFY(accWaitUntil([this] { return !m_page->isFormOpen(); }));
    QVERIFY(m_bench->settle());
    // The service already holds counts 1 and 2, so the one just saved is 3.
    m_page->list()->setSelectedId(QStringLiteral("3"));
    accRunTask(m_page->postSelected());
    QVERIFY(m_bench->settle());
    // The stock of the kitchen now holds the counted tomatoes, and the
    // ledger the difference.
    AccApi &api = m_bench->api();
    const QList<AccInventoryStock> stock = accRunTask(api.listInventory(2));
    bool found = false;
    // Comparing with == is exact here, because 11.25 has an exact binary form.
    for (const AccInventoryStock &row : stock)
        found = found || (row.itemId() == 4 && row.qty() == 11.25);
    QVERIFY(found);
    // The newest movement comes last, and that is the one posting has just added.
    const AccJson &movement = m_bench->standin().collection("movements").rows().back();
    QCOMPARE(movement["movement_type"], AccJson("count_adjust"));
    QCOMPARE(movement["qty"].get<double>(), -2.75);
    QCOMPARE(movement["item"]["sku"], AccJson("TOM-01"));
    // Posted counts are no longer changed.
    m_bench->standin().clearRequests();
    // Posting cleared the selection, so this first call has no count to post; the second one is
    // made with the posted count selected.
    accRunTask(m_page->postSelected());
    m_page->list()->setSelectedId(QStringLiteral("3"));
    accRunTask(m_page->postSelected());
    QVERIFY(!message().isEmpty());
}

void TstAccStockCountsPage::pictures_data()
{
    // The locale travels as an int and is turned back into an AccLocale in pictures().
    QTest::addColumn<int>("locale");
    QTest::addColumn<QSize>("size");
    for (const auto &[name, locale] : {std::pair{"en", AccLocale::en}, std::pair{"ar", AccLocale::ar}}) {
        // "1024": the page's room in a 1024 × 700 window, beside the sidebar.
        for (const auto &[width, size] : {std::pair{"wide", QSize(1200, 720)}, std::pair{"narrow", QSize(460, 860)},
                                          std::pair{"1024", QSize(776, 640)}})
            QTest::addRow("%s_%s", name, width) << int(locale) << size;
    }
}

void TstAccStockCountsPage::pictures()
{
    // The checks of this function are few; its result is the pictures saved to the output folder
    // for someone to look at.
    ACC_PICTURES_ONLY();
    QFETCH(int, locale);
    QFETCH(QSize, size);
    AccLocaleController::instance()->setLocale(AccLocale(static_cast<AccLocale::Value>(locale)));
    // Resized before the page is built, so its first layout already has the size of the row.
    m_bench->window()->resize(size);
    makePage();
    m_page->list()->setSelectedId(QStringLiteral("2"));
    // Lets the pending layout and paint events run, so the picture shows the selected row.
    QCoreApplication::processEvents();
    const QString tag = QString::fromLatin1(QTest::currentDataTag());
    QVERIFY(m_bench->window()->grab().save(accTestOutputFolder() + QStringLiteral("/stock_counts_list_%1.png").arg(tag)));
    // The kitchen's count with its shortage sent.
    AccStockCountFormPage *form = openForm(2);
    QVERIFY(form);
    QTest::mouseClick(form->shortageButton(), Qt::LeftButton);
    // The question before sending is answered by the seam, so the click alone is enough to get
    // here.
    QVERIFY(accWaitUntil([this] { return state()->shortageSent(); }));
    QVERIFY(m_bench->settle());
    QCoreApplication::processEvents();
    QVERIFY(m_bench->window()->grab().save(accTestOutputFolder()
                                           + QStringLiteral("/stock_count_shortage_sent_%1.png").arg(tag)));
}

// The class with Q_OBJECT is declared in this source file, so its moc output has to be included
// after it.
QTEST_MAIN(TstAccStockCountsPage)
#include "tst_acc_stock_counts_page.moc"
