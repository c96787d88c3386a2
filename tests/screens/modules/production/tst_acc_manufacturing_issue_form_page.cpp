/*
 * Runs the manufacturing issue form against one demo service that is kept for the whole run, and
 * checks what the form shows, asks, tells and sends. Tests of behaviour open the form through
 * openState, where a scripted host answers questions and keeps messages. Tests of the widgets open
 * a shown page through openPage. The usual course is to script the service's replies, open the
 * form, clear the recorded requests and messages, act, wait until the form is idle, then compare
 * what was recorded. Clearing just before the act matters, because opening a form and choosing a
 * warehouse make requests of their own. Callbacks from the form land in m_calls, and cleanup tears
 * the form down before the host it points to.
 */
#include "screens/modules/production/acc_manufacturing_issue_form_page.h"

#include "core/acc_api_client.h"
#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "models/acc_manufacturing_issue_draft.h"
#include "printing/acc_manufacturing_issue_printer.h"
#include "printing/acc_pdf_reading.h"
#include "printing/acc_stock_issue_document.h"
#include "services/acc_api.h"
#include "support/acc_form_test_bench.h"
#include "support/acc_issue_test_helpers.h"
#include "support/acc_pixels.h"
#include "support/acc_scripted_host.h"
#include "support/acc_service_bench.h"
#include "support/acc_standin.h"
#include "support/acc_table_clicks.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_action.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_confirm.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_date_field.h"
#include "widgets/acc_lookup_field.h"
#include "widgets/acc_snack_bar.h"
#include "widgets/acc_value_box.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <algorithm>

#include <chrono>
#include <memory>

using State = AccManufacturingIssueFormState;

// The manufacturing issue form against the demo service: new drafts and their
// lines, the checks before a save, the bodies sent, a draft made from a
// count's shortage, posting, deleting, the stock of the chosen warehouse,
// printing, the view-only form, and pictures.
class TestAccManufacturingIssueFormPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls these four slots by name: initTestCase and cleanupTestCase once around the
    // whole run, init and cleanup around each test function and each of its data rows. Every row
    // of a data-driven test therefore starts with a fresh host and an empty m_calls.
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void newLines();
    void validation_data();
    void validation();
    void saveBodies();
    void createAnswerWithoutId();
    void shortageDraft();
    void post_data();
    void post();
    void postCutOffLeavesTheButtonsEnabled();
    void lineNamesFollowTheLanguage();
    void deleteAsksThenCloses();
    void stockOfTheChosenWarehouse();
    void printRecord();
    void notesLeaveTheLinesAlone();
    void viewOnly();
    void lineDialogNamesTheDocument();
    void estimatesUntilStored();
    void pictures_data();
    void pictures();

private:
    // A state without widgets over the scripted host, its set-up loaded.
    State *openState(std::optional<qint64> draftId = std::nullopt);
    // Opens a shown page that has no scripted host, so messages appear in its own snack bar. A
    // `record` given together with viewOnly is displayed as it is, instead of the draft being
    // fetched by its id.
    AccManufacturingIssueFormPage *openPage(std::optional<qint64> draftId, QSize size = {1100, 700},
                                            bool viewOnly = false, AccJson record = AccJson());
    // The warehouse of `code` chosen, its stock loaded.
    QString snackText() const;

    // Members are destroyed in reverse order, so the pages go before the host and the repositories
    // they were built on. Keep the pages declared below both.
    std::unique_ptr<AccServiceBench> m_bench;
    std::optional<AccRepositories> m_repositories;
    std::unique_ptr<AccScriptedHost> m_host;
    // The page of a state test, its actions run through the scripted host.
    std::unique_ptr<AccManufacturingIssueFormPage> m_form;
    std::unique_ptr<AccManufacturingIssueFormPage> m_page;
    // The form's onSaved and onClose callbacks in the order they came, as "saved" and "close".
    // Tests compare the whole list, so an extra call or a swapped order fails too.
    QStringList m_calls;
};

namespace {

// Base of the targets: a draft's own address adds "/" and its id, and posting it adds "/post"
// after that.
const QByteArray kIssues = "/api/v1/accounting/manufacturing-issues";
// Tests add the query to this in the order item_id, warehouse_id, as_of_date and compare the
// recorded target as text, so a form that sent the same parameters in another order would fail.
const QByteArray kStats = "/api/v1/accounting/purchases/item-stats";

// Builds the inventory answer for one warehouse from pairs of item id and quantity. An item left
// out of the pairs has no stock for the form: with {{5, 5}}, half a unit of item 6 is already too
// much.
AccJson stockAnswer(std::initializer_list<std::pair<qint64, double>> rows)
{
    // Starting from an explicit array keeps the value a JSON list even when no rows are given; a
    // default value would stay null.
    AccJson stock = AccJson::array();
    for (const auto &[item, qty] : rows)
        stock.push_back({{"item_id", item}, {"qty", qty}});
    return {{"stock", stock}};
}

// The parameters stand in the order in which the form tries the figures. They are JSON values
// rather than doubles so that a test can also pass null or a number written as text, both of which
// the form has to cope with.
AccJson statsAnswer(AccJson valuation, AccJson month, AccJson last, AccJson avgCost)
{
    return {{"stats",
             {{"unit_valuation", valuation}, {"avg_purchase_price_month", month}, {"last_purchase_price", last},
              {"avg_cost", avgCost}}}};
}

// Keeps what `task` gives in `into` once it has ended.
QCoro::Task<> keep(QCoro::Task<bool> task, bool *into)
{
    *into = co_await std::move(task);
}

// A line as the user would enter it, with no valuation or count quantities. Whatever valuation the
// line ends up with was therefore put there by the form.
AccStockLineDraft typed(qint64 itemId, const char *sku, const char *name, double qty)
{
    return AccStockLineDraft(itemId, QString::fromUtf8(sku), QString::fromUtf8(name), qty, std::nullopt);
}

} // namespace

void TestAccManufacturingIssueFormPage::initTestCase()
{
    accStartFormBench(m_bench, m_repositories);
}

// Runs before each test and each data row. The moment passed here is the form's today: a new draft
// takes 2025-03-05 as its date, and the statistics requests for its lines carry the same day.
void TestAccManufacturingIssueFormPage::init()
{
    accBeginFormTest(*m_bench, QDateTime(QDate(2025, 3, 5), QTime(14, 20, 0)));
    m_host = std::make_unique<AccScriptedHost>();
    m_calls.clear();
    // Recorded requests are dropped before any form opens, which lets viewOnly count from zero and
    // show that opening a given record asks the service for nothing.
    m_bench->standin().clearRequests();
}

// Runs after each test, also when the test stopped early at a failed check, so it has to cope with
// whatever was left open. In tests that use openState there is no m_page, and the pointer passed
// to the dialog helper is null.
void TestAccManufacturingIssueFormPage::cleanup()
{
    QVERIFY(accCloseFormDialogs(m_page.get()));
    // Replies still held back are let go before waiting for the bench to settle, since a request
    // without its answer could hold up that wait. postCutOffLeavesTheButtonsEnabled leaves such a
    // reply behind.
    m_bench->standin().releaseHeld();
    QVERIFY(m_bench->settle(10000));
    // Undoes the 300 ms limit set by postCutOffLeavesTheButtonsEnabled. The API client is shared
    // by all tests, so a limit left that short could cut off requests in later ones. Doing it here
    // covers a test that failed halfway.
    m_bench->api().client().setTransferTimeout(AccApiClient::defaultTransferTimeout);
    // Both forms go before the host, because a form opened by openState holds a plain pointer to
    // it.
    m_page.reset();
    m_form.reset();
    m_host.reset();
    accEndFormTest();
}

void TestAccManufacturingIssueFormPage::cleanupTestCase()
{
    accStopFormBench(m_bench, m_repositories);
}

// The page is built but not shown; the test works on its state. The returned pointer belongs to
// m_form and is valid until cleanup or the next openState. It is null when loading did not finish
// in time, which is why callers check it first.
State *TestAccManufacturingIssueFormPage::openState(std::optional<qint64> draftId)
{
    State::Options options;
    options.draftId = draftId;
    options.host = m_host.get();
    options.onSaved = [this] { m_calls << QStringLiteral("saved"); };
    options.onClose = [this] { m_calls << QStringLiteral("close"); };
    m_form = std::make_unique<AccManufacturingIssueFormPage>(*m_repositories, std::move(options));
    State *state = m_form->state();
    // Three separate loads have to end: the form's set-up with its draft, the stock of the
    // warehouse, and the valuations its lines lack. Returning earlier would let their requests mix
    // with those a test is about to count.
    if (!accWaitUntil([state] { return !state->loading() && !state->stockLoading() && !state->fillingValuations(); }))
        return nullptr;
    return state;
}

// No host is set here, unlike in openState, so a test that triggers a question has to answer it
// through AccQuestionSeam. The result is null if the window was not exposed or loading did not end
// in time.
AccManufacturingIssueFormPage *TestAccManufacturingIssueFormPage::openPage(std::optional<qint64> draftId, QSize size,
                                                                          bool viewOnly, AccJson record)
{
    State::Options options;
    options.draftId = draftId;
    options.viewOnly = viewOnly;
    options.initialRecord = std::move(record);
    options.onSaved = [this] { m_calls << QStringLiteral("saved"); };
    options.onClose = [this] { m_calls << QStringLiteral("close"); };
    m_page = std::make_unique<AccManufacturingIssueFormPage>(*m_repositories, std::move(options));
    m_page->resize(size);
    m_page->show();
    // Visibility checks and mouse clicks need a window that is really on the screen, so this comes
    // before anything is read from the widgets.
    if (!QTest::qWaitForWindowExposed(m_page.get()))
        return nullptr;
    State *state = m_page->state();
    if (!accWaitUntil([state] { return !state->loading() && !state->stockLoading() && !state->fillingValuations(); }))
        return nullptr;
    // Lets updates that are still queued after loading reach the labels and the table before a
    // test reads them.
    QCoreApplication::processEvents();
    return m_page.get();
}

// Empty text means that no snack bar is showing, so a check for non-empty text also proves that
// one appeared.
QString TestAccManufacturingIssueFormPage::snackText() const
{
    const AccSnackBar *bar = AccSnackBar::current(m_page.get());
    return bar ? bar->text() : QString();
}

// Add line wants a warehouse; a new line's valuation is the first figure
// above 0 of the item's statistics as of the form's date; an item already
// on a line is refused.
void TestAccManufacturingIssueFormPage::newLines()
{
    State *state = openState();
    QVERIFY(state);
    QVERIFY(state->createMode());
    QCOMPARE(state->dateText(), QStringLiteral("2025-03-05"));
    // Without a warehouse the form tells what is missing and opens nothing, which is why the
    // host's count of opened dialogs has to stay at 0.
    state->openAddLine();
    QCOMPARE(m_host->told(), QStringList{QStringLiteral("Select warehouse")});
    QCOMPARE(m_host->opened(), 0);

    QVERIFY(accChooseWarehouse(state, "KITCHEN"));
    // The first two figures are passed over, 0 for not being above 0 and null for being absent.
    // The third, 1187.5, is taken although it comes as text, and the 900 behind it is not reached.
    // KITCHEN is warehouse 2, hence the id in the query.
    m_bench->standin().scriptJson("GET", kStats + "?item_id=5&warehouse_id=2&as_of_date=2025-03-05",
                                  statsAnswer(0, nullptr, "1187.5", 900));
    m_bench->standin().clearRequests();
    // The task starts at once and writes its result through this pointer when it ends. The
    // variable must therefore outlive the task, and the wait below has to come before it is read.
    bool put = false;
    keep(state->putLine(typed(5, "FLR-01", "Flour", 2.5), std::nullopt), &put);
    QVERIFY(accWaitUntil([state] { return !state->addingLine(); }));
    QVERIFY(put);
    QCOMPARE(accRequestsTo(m_bench->standin(), "GET", kStats).size(), 1);
    QCOMPARE(state->lines().size(), 1);
    QCOMPARE(state->lines().at(0).unitValuation(), std::optional<double>(1187.5));
    // System and counted quantities belong to drafts made from a count; a typed line has none.
    QCOMPARE(state->lines().at(0).systemQty(), std::nullopt);
    QCOMPARE(state->totalValue(), 2.5 * 1187.5);

    m_host->clear();
    // The refusal comes before the first suspension of the task, so the message can be checked
    // right away without a wait. The one line left shows that the quantity of 1 was neither added
    // as a new line nor merged into the 2.5.
    state->putLine(typed(5, "FLR-01", "Flour", 1), std::nullopt);
    QCOMPARE(m_host->told(), QStringList{QStringLiteral("Item already added")});
    QCOMPARE(state->lines().size(), 1);
}

void TestAccManufacturingIssueFormPage::validation_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<bool>("warehouse");
    QTest::addColumn<qint64>("itemId");
    QTest::addColumn<double>("qty"); // below 0: no line
    QTest::addColumn<QString>("problem"); // empty: saved, the date sent as "sent"
    QTest::addColumn<QString>("sent");

    const QString today = QStringLiteral("2025-03-05");
    // QTest requires each value to have exactly its column's type, hence qint64(5) and 1.0 rather
    // than plain 5 and 1. Plain string literals are accepted for the QString columns.
    QTest::newRow("year and month") << "2025-03" << true << qint64(5) << 1.0 << "Enter a valid date" << "";
    QTest::newRow("no such day") << "2025-02-30" << true << qint64(5) << 1.0 << "Enter a valid date" << "";
    // This row still puts a line in. putLine itself accepts one without a warehouse, and it is the
    // save that refuses, so the message can come from nothing but the warehouse check.
    QTest::newRow("no warehouse") << today << false << qint64(5) << 1.0 << "Select warehouse" << "";
    // A negative quantity makes the test skip putLine, leaving a form with a warehouse and a valid
    // date but nothing to issue.
    QTest::newRow("no lines") << today << true << qint64(5) << -1.0 << "No lines" << "";
    QTest::newRow("zero quantity") << today << true << qint64(5) << 0.0 << "Invalid quantity" << "";
    // The scripted stock of item 5 is 5. A quantity of 5.00005 is over by 0.00005 and passes,
    // while 5.001 in the next row is over by 0.001 and is refused, so the two rows enclose the
    // tolerance.
    QTest::newRow("within the tolerance") << today << true << qint64(5) << 5.00005 << "" << today;
    QTest::newRow("above the stock") << today << true << qint64(5) << 5.001
                                     << "A line quantity exceeds the source warehouse stock" << "";
    QTest::newRow("no stock of the item") << today << true << qint64(6) << 0.5
                                          << "A line quantity exceeds the source warehouse stock" << "";
    // This row and the next are dates written loosely but without doubt about the day. They are
    // accepted and must reach the service as 2025-03-05, unlike "2025-03" above, which lacks a
    // day.
    QTest::newRow("compact date") << "20250305" << true << qint64(5) << 1.0 << "" << today;
    QTest::newRow("one-digit month and day") << "2025-3-5" << true << qint64(5) << 1.0 << "" << today;
}

// The checks in order, the first problem told and nothing sent; a date goes
// out as yyyy-MM-dd.
void TestAccManufacturingIssueFormPage::validation()
{
    QFETCH(QString, date);
    QFETCH(bool, warehouse);
    QFETCH(qint64, itemId);
    QFETCH(double, qty);
    QFETCH(QString, problem);
    QFETCH(QString, sent);
    // Scripted before the form opens, because choosing the warehouse is what loads its stock; the
    // save then checks the line against the figures already loaded.
    m_bench->standin().scriptJson("GET", "/api/v1/accounting/inventory?warehouse_id=2", stockAnswer({{5, 5}}));
    State *state = openState();
    QVERIFY(state);
    if (warehouse)
        QVERIFY(accChooseWarehouse(state, "KITCHEN"));
    if (qty >= 0) {
        bool put = false;
        keep(state->putLine(typed(itemId, "SK", "Item", qty), std::nullopt), &put);
        // Waiting on `put` itself rather than on the form being idle also proves that the line was
        // accepted, as it turns true on no other outcome.
        QVERIFY(accWaitUntil([&put] { return put; }));
    }
    state->setDateText(date);
    // Messages and requests from opening the form and adding the line are dropped here, so what
    // follows belongs to the save alone.
    m_host->clear();
    m_bench->standin().clearRequests();
    bool saved = false;
    keep(m_form->trigger(QStringLiteral("save")), &saved);
    QVERIFY(accWaitUntil([this] { return !m_form->busy(); }));
    QVERIFY(m_bench->settle());
    // The result, the message and the number of writes must agree: a row with a problem gives
    // false, that one text and no write, and a row without one gives true, "Saved" and a single
    // write.
    QCOMPARE(saved, problem.isEmpty());
    QCOMPARE(m_host->told(), QStringList{problem.isEmpty() ? QStringLiteral("Saved") : problem});
    QCOMPARE(accWriteRequests(m_bench->standin()).size(), problem.isEmpty() ? 1 : 0);
    // The date is read from the body that was sent, not from the field, because the conversion to
    // yyyy-MM-dd is what the loosely typed rows are there to check.
    if (saved)
        QCOMPARE(QString::fromStdString(accWriteRequests(m_bench->standin()).at(0).json()["issue_date"].get<std::string>()),
                 sent);
}

// The first save creates the draft with exactly the form's body (no system
// or counted quantity for typed lines); later saves change it.
void TestAccManufacturingIssueFormPage::saveBodies()
{
    State *state = openState();
    QVERIFY(state);
    QVERIFY(accChooseWarehouse(state, "KITCHEN"));
    m_bench->standin().scriptJson("GET", kStats + "?item_id=5&warehouse_id=2&as_of_date=2025-03-05",
                                  statsAnswer(nullptr, 0, 1187.5, 900));
    state->putLine(typed(5, "FLR-01", "Flour", 2.5), std::nullopt);
    QVERIFY(accWaitUntil([state] { return state->lines().size() == 1; }));
    m_bench->standin().clearRequests();
    m_form->trigger(QStringLiteral("save"));
    QVERIFY(accWaitUntil([this] { return !m_form->busy(); }));
    QVERIFY(m_bench->settle());
    const QList<AccRecordedRequest> writes = accWriteRequests(m_bench->standin());
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes.at(0).verb, QByteArray("POST"));
    QCOMPARE(writes.at(0).target, kIssues);
    // Comparing the whole text pins the order of the keys and the absence of further ones, which
    // checks of single fields would miss. Empty notes go out as null, and the line carries the
    // 1187.5 read from the statistics.
    QCOMPARE(QString::fromStdString(writes.at(0).json().dump()),
             QStringLiteral(R"({"warehouse_id":2,"issue_date":"2025-03-05","notes":null,"lines":[{"item_id":5,)"
                            R"("sku":"FLR-01","name":"Flour","qty":2.5,"unit_valuation":1187.5}]})"));
    // The id comes from the answer to the create. Having it is what ends create mode and turns the
    // next save into a PATCH of that draft.
    const std::optional<qint64> id = state->draftId();
    QVERIFY(id);
    QVERIFY(!state->createMode());
    QCOMPARE(state->sourceText(), QStringLiteral("Manual")); // the code "manual" by its label

    // The spaces at both ends are there to be removed: the PATCH has to carry "For the grill"
    // without them.
    state->setNotesText(QStringLiteral("  For the grill  "));
    m_bench->standin().clearRequests();
    m_form->trigger(QStringLiteral("save"));
    QVERIFY(accWaitUntil([this] { return !m_form->busy(); }));
    QVERIFY(m_bench->settle());
    const QList<AccRecordedRequest> later = accWriteRequests(m_bench->standin());
    QCOMPARE(later.size(), 1);
    QCOMPARE(later.at(0).verb, QByteArray("PATCH"));
    QCOMPARE(later.at(0).target, kIssues + "/" + QByteArray::number(*id));
    QCOMPARE(later.at(0).json()["notes"], AccJson("For the grill"));
}

// An answer to a create without the draft's id is a failure: told, no id
// taken, so a second save creates again rather than losing the draft.
void TestAccManufacturingIssueFormPage::createAnswerWithoutId()
{
    State *state = openState();
    QVERIFY(state);
    QVERIFY(accChooseWarehouse(state, "KITCHEN"));
    state->putLine(typed(1, "RICE-01", "Basmati rice", 1), std::nullopt);
    QVERIFY(accWaitUntil([state] { return state->lines().size() == 1; }));
    // A success status with a draft in the body but no id in it. The status alone must not make
    // the form treat the draft as stored.
    m_bench->standin().scriptJson("POST", kIssues, {{"draft", {{"issue_date", "2025-03-05"}}}}, 201);
    m_host->clear();
    // Starts as true so that the false expected below can come only from the finished task, not
    // from the variable's first value.
    bool saved = true;
    keep(m_form->trigger(QStringLiteral("save")), &saved);
    QVERIFY(accWaitUntil([this] { return !m_form->busy(); }));
    QVERIFY(!saved);
    QVERIFY(state->createMode());
    // Just one message, not empty and not the success text. The wording itself is left open, so
    // rephrasing it does not break this test.
    QCOMPARE(m_host->told().size(), 1);
    QVERIFY(m_host->told().at(0) != QStringLiteral("Saved"));
    QVERIFY(!m_host->told().at(0).isEmpty());
}

// A draft made from a count's shortage: the service's note hidden (and sent
// back untouched, never as null, until notes are typed), the warehouse
// read-only in the current language, its source, and the valuations
// its lines lack fetched one after the other, in line order. An edited line
// keeps its valuation and its count quantities.
void TestAccManufacturingIssueFormPage::shortageDraft()
{
    AccStandin &standin = m_bench->standin();
    const QString note = QStringLiteral("عجز من جرد CNT-2026-0301-170000");
    // The three lines differ in what they lack. The rice has a valuation, the chicken has neither
    // valuation nor name, and the tomatoes have a valuation of 0, which counts as lacking. The
    // date carries a time that the form has to drop. The stored total of 9000 disagrees with the
    // lines on purpose of the check below, which expects the sum of the lines.
    standin.scriptJson("GET", kIssues + "/1",
                       {{"draft",
                         {{"id", 1},
                          {"issue_date", "2026-03-01T08:00:00"},
                          {"notes", note.toStdString()},
                          {"source_ref", "CNT-2026-0301-170000"},
                          {"warehouse",
                           {{"id", 2}, {"code", "KITCHEN"}, {"name", "Kitchen"}, {"name_en", "Kitchen"}, {"name_ar", "المطبخ"}}},
                          {"total_value", 9000},
                          {"lines",
                           {{{"item_id", 1}, {"sku", "RICE-01"}, {"name", "Basmati rice"}, {"qty", 2.5},
                             {"system_qty", 12.5}, {"counted_qty", 10}, {"unit_valuation", 1975}},
                            {{"item_id", 3}, {"sku", "CHK-01"}, {"qty", 1.25}, {"system_qty", 8},
                             {"counted_qty", 6.75}},
                            {{"item_id", 4}, {"sku", "TOM-01"}, {"qty", 1}, {"unit_valuation", 0}}}}}}});
    // The statistics are asked as of the draft's own date, 2026-03-01, and not as of the test's
    // today, 2025-03-05.
    const QByteArray chicken = kStats + "?item_id=3&warehouse_id=2&as_of_date=2026-03-01";
    const QByteArray tomatoes = kStats + "?item_id=4&warehouse_id=2&as_of_date=2026-03-01";
    // Both replies are held back so that the test can look at the form between the two requests.
    // Asked together, both would be waiting at once and the count of held replies would reach 2.
    standin.script("GET", chicken, AccStandinReply::json(200, statsAnswer(6400, 0, 0, 0)).heldBack());
    standin.script("GET", tomatoes, AccStandinReply::json(200, statsAnswer(nullptr, 1250, 0, 0)).heldBack());

    // Built by hand because openState waits until the valuations are filled, which cannot happen
    // while their replies are held back.
    State::Options options;
    options.draftId = 1;
    options.host = m_host.get();
    m_form = std::make_unique<AccManufacturingIssueFormPage>(*m_repositories, std::move(options));
    State *state = m_form->state();
    // One valuation at a time: the tomatoes are asked only once the chicken's came.
    QVERIFY(accWaitUntil([&standin] { return standin.heldCount() == 1; }));
    QCOMPARE(state->notesText(), QString());
    QCOMPARE(state->warehouseText(), QStringLiteral("KITCHEN — Kitchen"));
    QCOMPARE(state->sourceText(), QStringLiteral("CNT-2026-0301-170000"));
    QCOMPARE(state->dateText(), QStringLiteral("2026-03-01"));
    // The chicken's line came without a name, so this one was looked up by its item.
    QCOMPARE(state->lines().at(1).name(), QStringLiteral("Whole chicken"));
    QCOMPARE(accRequestsTo(m_bench->standin(), "GET", kStats).size(), 1);
    QCOMPARE(accRequestsTo(m_bench->standin(), "GET", kStats).at(0).target, chicken);
    // Releasing the chicken's reply lets the form go on to the next line. The wait that follows
    // sees one held reply again, and this time it is the one for the tomatoes.
    standin.releaseHeld();
    QVERIFY(accWaitUntil([&standin] { return standin.heldCount() == 1; }));
    QCOMPARE(accRequestsTo(m_bench->standin(), "GET", kStats).at(1).target, tomatoes);
    standin.releaseHeld();
    QVERIFY(accWaitUntil([state] { return !state->fillingValuations() && !state->stockLoading(); }));
    QCOMPARE(state->lines().at(1).unitValuation(), std::optional<double>(6400));
    QCOMPARE(state->lines().at(2).unitValuation(), std::optional<double>(1250));
    // 4,937.5 for the rice, 8,000 for the chicken and 1,250 for the tomatoes make 14,187.5, worked
    // out from the lines and not taken from the draft's stored 9000.
    QCOMPARE(state->totalValue(), 2.5 * 1975 + 1.25 * 6400 + 1250);

    // Another item chosen for the rice line keeps its valuation and counts.
    standin.clearRequests();
    // The index 0 replaces that line instead of adding one. Since the line already has a
    // valuation, no statistics are asked for the new item, and the edit is complete when the call
    // returns.
    state->putLine(typed(2, "OIL-01", "Sunflower oil", 2), 0);
    QCOMPARE(accRequestsTo(m_bench->standin(), "GET", kStats).size(), 0);
    const AccStockIssueLineDraft edited = state->lines().at(0);
    QCOMPARE(edited.itemId(), qint64(2));
    QCOMPARE(edited.unitValuation(), std::optional<double>(1975));
    QCOMPARE(edited.systemQty(), std::optional<double>(12.5));
    QCOMPARE(edited.countedQty(), std::optional<double>(10));

    // Saved without typing notes: the service's note goes back as it came.
    standin.scriptJson("GET", "/api/v1/accounting/inventory?warehouse_id=2",
                       stockAnswer({{1, 50}, {2, 50}, {3, 50}, {4, 50}}));
    // The stock loaded at opening was the demo's own. Reading it again brings in the scripted 50
    // of each item, so the save below cannot stop at the stock check, the oil just put in
    // included.
    state->reloadAvailableQty();
    QVERIFY(accWaitUntil([state] { return !state->stockLoading(); }));
    standin.clearRequests();
    m_form->trigger(QStringLiteral("save"));
    QVERIFY(accWaitUntil([this] { return !m_form->busy(); }));
    QVERIFY(m_bench->settle());
    const QList<AccRecordedRequest> writes = accWriteRequests(standin);
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes.at(0).verb, QByteArray("PATCH"));
    QCOMPARE(writes.at(0).json()["notes"], AccJson(note.toStdString()));

    // Typed notes take the service's place; the warehouse shows its name in
    // the language of the moment.
    state->setNotesText(QStringLiteral("Spilled in the walk-in"));
    standin.clearRequests();
    m_form->trigger(QStringLiteral("save"));
    QVERIFY(accWaitUntil([this] { return !m_form->busy(); }));
    QVERIFY(m_bench->settle());
    QCOMPARE(accWriteRequests(standin).at(0).json()["notes"], AccJson("Spilled in the walk-in"));
    AccLocaleController::instance()->setLocale(AccLocale::ar);
    // The set-up's warehouse of that id, with all its names.
    QCOMPARE(state->warehouseText(), QStringLiteral("KITCHEN — مخزن المطبخ"));
    AccLocaleController::instance()->setLocale(AccLocale::en);
}

void TestAccManufacturingIssueFormPage::post_data()
{
    // Each row gives the user's answer, whether the draft passes the checks, the reply to the
    // post, and the messages and callbacks expected in order.
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QByteArray>("answer"); // the post's answer; empty: the demo's
    QTest::addColumn<QStringList>("told");
    QTest::addColumn<QStringList>("calls");

    const QStringList both = {QStringLiteral("saved"), QStringLiteral("close")};
    QTest::newRow("cancelled") << false << true << QByteArray() << QStringList() << QStringList();
    // The service's own message is told as it came, in Arabic although the form runs in English.
    // The next row answers with an empty object, and then the form's own text takes its place.
    QTest::newRow("posted, the service's message")
        << true << true << QByteArray() << QStringList{QStringLiteral("Saved"), QStringLiteral("تم ترحيل الإخراج للتصنيع")}
        << both;
    QTest::newRow("posted, no message") << true << true << QByteArray("{}")
                                        << QStringList{QStringLiteral("Saved"), QStringLiteral("Manufacturing issue posted")}
                                        << both;
    // "Saved" is told because the save before the post went through. Yet neither callback runs:
    // here they wait for the post to succeed, so the form stays open on the saved draft.
    QTest::newRow("refused") << true << true << QByteArray(R"({"message":"Stock is short"})")
                             << QStringList{QStringLiteral("Saved"), QStringLiteral("Stock is short")} << QStringList();
    // The question is still asked in this case, as the test expects one question in every row. The
    // checks run after the user has confirmed.
    QTest::newRow("invalid") << true << false << QByteArray()
                             << QStringList{QStringLiteral("A line quantity exceeds the source warehouse stock")} << QStringList();
}

// Post asks, saves, posts, tells and closes; a refused question or a failed
// check sends nothing; a refused post leaves the saved draft open.
void TestAccManufacturingIssueFormPage::post()
{
    QFETCH(bool, confirm);
    QFETCH(bool, valid);
    QFETCH(QByteArray, answer);
    QFETCH(QStringList, told);
    QFETCH(QStringList, calls);
    // A draft of its own for each case: a posted one cannot be posted again.
    AccStandin &standin = m_bench->standin();
    const qint64 id = standin.collection("manufacturing_issues")
                          .insert({{"issue_date", "2025-03-01"},
                                   {"warehouse_id", 1},
                                   {"source_ref", "manual"},
                                   {"notes", nullptr},
                                   {"status", "draft"},
                                   {"lines",
                                    {{{"item_id", 2}, {"sku", "OIL-01"}, {"name", "Sunflower oil"}, {"qty", 1},
                                      {"unit_valuation", 3450}}}}})["id"]
                          .get<qint64>();
    const QByteArray path = kIssues + '/' + QByteArray::number(id);
    State *state = openState(id);
    QVERIFY(state);
    if (!valid) {
        // A quantity far above the stock of the warehouse makes the save's check fail, so neither
        // the PATCH nor the post may be sent.
        state->putLine(typed(1, "RICE-01", "Basmati rice", 100000), std::nullopt);
        QVERIFY(accWaitUntil([state] { return state->lines().size() == 2; }));
    }
    // The status follows from the answer's text: a body with a message stands for a refusal and
    // goes out as 422, any other as 200. With an empty answer nothing is scripted and the demo
    // service posts the draft itself.
    if (!answer.isEmpty())
        standin.script("POST", path + "/post", answer.contains("message") ? 422 : 200, answer);
    m_host->clear();
    // 1 confirms the question and 0 cancels it.
    m_host->answer(confirm ? 1 : 0);
    standin.clearRequests();
    accRunTask(m_form->trigger(QStringLiteral("post")));
    QVERIFY(m_bench->settle());
    QCOMPARE(m_host->asked().size(), 1);
    QCOMPARE(m_host->asked().at(0).title, QStringLiteral("Post issue?"));
    QCOMPARE(m_host->told(), told);
    QCOMPARE(m_calls, calls);
    QStringList writes;
    for (const AccRecordedRequest &request : accWriteRequests(standin))
        writes << QString::fromUtf8(request.verb + ' ' + request.target);
    QStringList expected;
    if (confirm && valid) {
        // The form has to be stored before it is posted, as the service posts the draft it holds.
        // That is why the PATCH must come first and the post carries nothing but an empty object.
        expected << QStringLiteral("PATCH ") + QString::fromUtf8(path)
                 << QStringLiteral("POST ") + QString::fromUtf8(path) + QStringLiteral("/post");
        QCOMPARE(accWriteRequests(standin).at(1).body, QByteArray("{}"));
    }
    QCOMPARE(writes, expected);
}

// A stored draft's lines take their items' names in a language chosen while
// the form is open, and back; their other parts stay.
void TestAccManufacturingIssueFormPage::lineNamesFollowTheLanguage()
{
    AccManufacturingIssueFormPage *page = openPage(1);
    QVERIFY(page);
    QVERIFY(!page->state()->lines().isEmpty());
    // Reads the line afresh at each call, since a copy taken before the change of language would
    // keep the old name.
    const auto first = [page] { return page->state()->lines().at(0); };
    const QString english = first().name();
    const double qty = first().qty();
    AccLocaleController::instance()->setLocale(AccLocale::ar);
    // Checking for Arabic letters as well as for a difference keeps an empty name or some other
    // fallback from passing. The name is read straight after the switch, with no wait in between.
    QVERIFY2(first().name() != english
                 && std::any_of(first().name().cbegin(), first().name().cend(),
                                [](QChar c) { return c.script() == QChar::Script_Arabic; }),
             qPrintable(first().name()));
    QCOMPARE(first().qty(), qty);
    AccLocaleController::instance()->setLocale(AccLocale::en);
    QCOMPARE(first().name(), english);
}

// A save cut off (the connection lost) ends the post: its text is told and
// every button can be pressed again.
void TestAccManufacturingIssueFormPage::postCutOffLeavesTheButtonsEnabled()
{
    AccManufacturingIssueFormPage *page = openPage(2);
    QVERIFY(page);
    // Set after the page has opened, so that its loading keeps the normal limit. The reply to the
    // PATCH is held back and does not come, so after 300 ms the client gives up as it would on a
    // lost connection.
    m_bench->api().client().setTransferTimeout(std::chrono::milliseconds(300));
    m_bench->standin().script("PATCH", kIssues + "/2", AccStandinReply::json(200, AccJson::object()).heldBack());
    // The page has no scripted host, so the question is answered here, with 1 for yes.
    AccQuestionSeam::setAnswerer([](const AccQuestion &) { return 1; });
    QTest::mouseClick(page->actionButton(QStringLiteral("post")), Qt::LeftButton);
    // Waits first for the post to start and then for it to end. Without the first wait, the second
    // could pass before the click had taken effect.
    QVERIFY(accWaitUntil([page] { return page->runner()->isRunning(QStringLiteral("post")); }));
    QVERIFY(accWaitUntil([page] { return !page->runner()->isRunning(QStringLiteral("post")); }, 10000));
    QCoreApplication::processEvents();
    QVERIFY(!snackText().isEmpty());
    // The save failed, so the post itself must not have been sent: it would have posted a draft
    // without the latest changes.
    QCOMPARE(accRequestsTo(m_bench->standin(), "POST", kIssues + "/2/post").size(), 0);
    for (const QString &key : {QStringLiteral("save"), QStringLiteral("post"), QStringLiteral("print"),
                               QStringLiteral("delete")})
        QVERIFY2(page->actionButton(key)->isEnabled(), qPrintable(key));
    QVERIFY(page->backButton()->isEnabled());
    QVERIFY(page->addLineButton()->isEnabled());
    QVERIFY(!page->notesEdit()->isReadOnly());
    QVERIFY(m_calls.isEmpty());
}

// Delete asks (destructive), deletes the draft, tells and closes.
void TestAccManufacturingIssueFormPage::deleteAsksThenCloses()
{
    // Draft 3 is removed from the shared demo service by this test, so other tests should not
    // count on it being there.
    State *state = openState(3);
    QVERIFY(state);
    m_host->clear();
    m_bench->standin().clearRequests();
    m_form->trigger(QStringLiteral("delete"));
    QVERIFY(accWaitUntil([this] { return !m_calls.isEmpty(); }));
    QCOMPARE(m_host->asked().size(), 1);
    QVERIFY(m_host->asked().at(0).destructive);
    QCOMPARE(m_host->told(), QStringList{QStringLiteral("Draft deleted")});
    // Deleting closes the form without the "saved" callback, since nothing was stored.
    QCOMPARE(m_calls, QStringList{QStringLiteral("close")});
    const QList<AccRecordedRequest> writes = accWriteRequests(m_bench->standin());
    QCOMPARE(writes.size(), 1);
    QCOMPARE(writes.at(0).verb + ' ' + writes.at(0).target, "DELETE " + kIssues + "/3");
}

// A failed stock request tells its text and leaves nothing available; only
// the answer for the warehouse still chosen applies.
void TestAccManufacturingIssueFormPage::stockOfTheChosenWarehouse()
{
    AccStandin &standin = m_bench->standin();
    State *state = openState();
    QVERIFY(state);
    standin.script("GET", "/api/v1/accounting/inventory?warehouse_id=1",
                   AccStandinReply::message(500, QStringLiteral("المخزون غير متاح")));
    // The choice of the warehouse stands although its stock request fails. The failure shows as
    // one message and an empty map of available quantities.
    QVERIFY(accChooseWarehouse(state, "MAIN"));
    QCOMPARE(m_host->told().size(), 1);
    QVERIFY(m_host->told().at(0).contains(QStringLiteral("المخزون غير متاح")));
    QVERIFY(state->availableQtyByItemId().isEmpty());

    // The answer for warehouse 1 is held back and carries a quantity, 999, that would stand out if
    // it were applied. Warehouse 2 answers at once with 12.5.
    standin.script("GET", "/api/v1/accounting/inventory?warehouse_id=1",
                   AccStandinReply::json(200, stockAnswer({{1, 999}})).heldBack());
    standin.script("GET", "/api/v1/accounting/inventory?warehouse_id=2",
                   AccStandinReply::json(200, stockAnswer({{1, 12.5}})));
    // Two choices in a row, the second before the first is answered. Index 0 is expected to be
    // warehouse 1 and index 1 warehouse 2, matching the scripted targets.
    state->setWarehouse(state->warehouses().at(0));
    state->setWarehouse(state->warehouses().at(1));
    // Loading has to end with the answer for warehouse 2, even though the request for warehouse 1
    // is still open.
    QVERIFY(accWaitUntil([state] { return !state->stockLoading(); }));
    QCOMPARE(state->availableQtyByItemId().value(1), 12.5);
    // Now the late 999 arrives, and the quantity must stay at 12.5. Otherwise the form would check
    // its lines against the stock of a warehouse that is no longer chosen.
    standin.releaseHeld();
    QVERIFY(m_bench->settle());
    QCOMPARE(state->availableQtyByItemId().value(1), 12.5);
}

// What print shows: the form while unsaved, then the last saved draft,
// whatever was typed since.
void TestAccManufacturingIssueFormPage::printRecord()
{
    State *state = openState();
    QVERIFY(state);
    QVERIFY(accChooseWarehouse(state, "KITCHEN"));
    state->putLine(typed(1, "RICE-01", "Basmati rice", 2), std::nullopt);
    QVERIFY(accWaitUntil([state] { return state->lines().size() == 1; }));
    // An unsaved form prints as a draft with an empty id and the source "manual", the same code a
    // stored draft of this kind carries.
    const AccStockIssuePrint unsaved = state->printRecord();
    QCOMPARE(unsaved.sourceRef, QStringLiteral("manual"));
    QVERIFY(!unsaved.posted);
    QVERIFY(unsaved.id.isEmpty());
    QCOMPARE(unsaved.lines.size(), 1);
    // The valuation the form read is printed as its estimate, as it shows it.
    QVERIFY(unsaved.lines.at(0).estimated);
    QVERIFY(unsaved.totalEstimated);

    m_form->trigger(QStringLiteral("save"));
    QVERIFY(accWaitUntil([this] { return !m_form->busy(); }));
    // The note and the second line are typed after the save on purpose. The print must show
    // neither, hence the empty notes and the single line expected below.
    state->setNotesText(QStringLiteral("not saved"));
    state->putLine(typed(2, "OIL-01", "Sunflower oil", 1), std::nullopt);
    QVERIFY(accWaitUntil([state] { return state->lines().size() == 2; }));
    const AccStockIssuePrint saved = state->printRecord();
    QCOMPARE(saved.id, QString::number(*state->draftId()));
    QVERIFY(saved.notes.isEmpty());
    QCOMPARE(saved.lines.size(), 1);
}

// The history's view: the record at once, nothing fetched, nothing to
// change or select; Print stays.
// A keystroke in the notes reaches the state and leaves the lines table as
// it was: no new rows, the chosen line still chosen.
void TestAccManufacturingIssueFormPage::notesLeaveTheLinesAlone()
{
    AccManufacturingIssueFormPage *page = openPage(1);
    QVERIFY(page);
    State *state = page->state();
    // The test selects the line at index 1, so the draft needs at least two.
    QVERIFY(state->lines().size() > 1);
    state->setSelectedLineIndex(1);
    QCoreApplication::processEvents();
    // The helper types into the notes and returns an empty text when the table was left alone, so
    // a failure shows its description in the comparison.
    QCOMPARE(accTypingBesideTable(page->notesEdit(), page->linesTable(), 1, QStringLiteral("For lunch")), QString());
    QCOMPARE(state->notesText(), QStringLiteral("For lunch"));
    QCOMPARE(state->selectedLineIndex(), std::optional<int>(1));
}

void TestAccManufacturingIssueFormPage::viewOnly()
{
    const AccJson record = {{"id", 9},
                            {"issue_date", "2026-03-01"},
                            {"notes", "Posted from the lunch prep"},
                            {"source_ref", "manual"},
                            {"status", "posted"},
                            {"warehouse", {{"id", 2}, {"code", "KITCHEN"}, {"name", "Kitchen"}}},
                            {"lines", {{{"item_id", 1}, {"sku", "RICE-01"}, {"name", "Basmati rice"}, {"qty", 3}}}}};
    // The record is passed in along with its id, which is what makes the request for the draft
    // unnecessary.
    AccManufacturingIssueFormPage *page = openPage(9, {1100, 700}, true, record);
    QVERIFY(page);
    QVERIFY(m_bench->settle());
    QCOMPARE(m_bench->standin().requests().size(), 0);
    QCOMPARE(page->titleLabel()->text(), QStringLiteral("Manufacturing issue"));
    QVERIFY(!page->actionButton(QStringLiteral("save"))->isVisible());
    QVERIFY(!page->actionButton(QStringLiteral("post"))->isVisible());
    QVERIFY(!page->actionButton(QStringLiteral("delete"))->isVisible());
    QVERIFY(page->actionButton(QStringLiteral("print"))->isVisible());
    QVERIFY(!page->addLineButton()->isVisible());
    QCOMPARE(page->warehouseBox()->text(), QStringLiteral("KITCHEN — Kitchen"));
    QVERIFY(page->notesEdit()->isReadOnly());
    QCOMPARE(page->notesEdit()->text(), QStringLiteral("Posted from the lunch prep"));
    // Tapping a line normally selects it; in the view-only form the tap must leave nothing
    // selected.
    page->state()->tapLine(0);
    QCOMPARE(page->state()->selectedLineIndex(), std::nullopt);
}

// One figure for one document. The count's shortage draft stores the rice's
// valuation (2.5 × 1,975) but not the chicken's: the list shows 4,938. The
// form reads the chicken's month average (1.25 × 6,400) and shows it, and
// the total 12,938, marked as estimates; its print shows the same figures
// marked the same way. A save stores the estimate: the marks go and the list
// shows 12,938.
void TestAccManufacturingIssueFormPage::estimatesUntilStored()
{
    AccStandin &standin = m_bench->standin();
    AccStandinCollection &drafts = standin.collection("manufacturing_issues");
    // A copy, not a reference, because the draft is changed below and put back from this copy at
    // the end. Other tests open draft 1 as well, pictures among them.
    const AccJson stored = *drafts.find(1);
    // The demo's shortage draft as the service made it (another case may
    // have saved it), and stock enough to save it.
    AccJson &draft = *drafts.find(1);
    draft["warehouse_id"] = 2;
    // With no stored total, the value in the list has to come from the lines.
    draft.erase("total_value");
    draft["lines"] = AccJson::parse(R"([
        {"item_id": 1, "sku": "RICE-01", "name": "Basmati rice", "qty": 2.5, "system_qty": 12.5, "counted_qty": 10,
         "unit_valuation": 1975},
        {"item_id": 3, "sku": "CHK-01", "name": "Whole chicken", "qty": 1.25, "system_qty": 8, "counted_qty": 6.75}])");
    standin.scriptJson("GET", "/api/v1/accounting/inventory?warehouse_id=2", stockAnswer({{1, 50}, {3, 50}}));
    // Asks the service for the list each time it is called, so it gives the stored figure and not
    // the form's. The result is -1 when draft 1 is not listed or has no total, which no expected
    // value can match.
    const auto listedValue = [this] {
        for (const AccManufacturingIssueDraft &draft : accRunTask(m_bench->api().listManufacturingIssueDrafts())) {
            if (asInt(draft.json(), "id") == 1)
                return asDouble(draft.json(), "total_value").value_or(-1);
        }
        return -1.0;
    };
    // 2.5 × 1975 is 4,937.5; the chicken has no stored valuation and adds nothing.
    QCOMPARE(listedValue(), 4937.5);

    AccManufacturingIssueFormPage *page = openPage(1);
    QVERIFY(page);
    State *state = page->state();
    QVERIFY(!state->lines().at(0).valuationEstimated());
    QVERIFY(state->lines().at(1).valuationEstimated());
    QVERIFY(state->valueEstimated());
    // 4,937.5 for the rice plus 1.25 × 6400, or 8,000, for the chicken. The label rounds the sum
    // to 12,938, while the state keeps the half.
    QCOMPARE(state->totalValue(), 12937.5);
    // Takes out the invisible direction marks put around figures, which would make the comparisons
    // below fail although the text looks the same.
    const auto plain = [](QString text) { return text.remove(accLtrIsolate).remove(accPopIsolate); };
    QCOMPARE(plain(page->totalValueLabel()->text()), QStringLiteral("Total value: \u2248 12,938 IQD"));
    // Column 6 holds the unit valuation and column 7 the value of the line. The mark goes by line:
    // the rice keeps its plain stored figure next to the chicken's estimate.
    QCOMPARE(plain(page->linesTable()->cellAt(0, 6).text), QStringLiteral("1,975"));
    QCOMPARE(plain(page->linesTable()->cellAt(1, 6).text), QStringLiteral("\u2248 6,400"));
    QCOMPARE(plain(page->linesTable()->cellAt(1, 7).text), QStringLiteral("\u2248 8,000 IQD"));
    QVERIFY(page->estimateNote()->isVisible());

    // The print: the stored draft with the form's estimate in its place, marked.
    const AccStockIssuePrint printed = state->printRecord();
    QCOMPARE(printed.lines.at(1).unitValuation, std::optional<double>(6400));
    QVERIFY(printed.lines.at(1).estimated);
    QVERIFY(!printed.lines.at(0).estimated);
    QCOMPARE(printed.totalValue, 12937.5);
    QVERIFY(printed.totalEstimated);
    // The printed page is laid out in memory and its text read back, so the check needs no printer
    // or file.
    const AccPdfLayout layout =
        AccManufacturingIssuePrinter::job(printed, AccLocale::en, QStringLiteral("Sara"), QStringLiteral("Diwan"))
            .document()
            .layout();
    // The total quantity is 2.5 + 1.25 = 3.75. The estimate mark goes on the value alone, as
    // quantities are not estimated.
    QCOMPARE(accPdfTaggedText(layout, QStringLiteral("totals")),
             QStringLiteral("Lines:|2|Total qty:|3.75|Total value:|\u2248 12,938|IQD"));
    QCOMPARE(accPdfTableRows(layout, QStringLiteral("lines")).at(1).section(QLatin1Char('|'), 6),
             QStringLiteral("\u2248 6,400|\u2248 8,000"));
    QCOMPARE(accPdfTaggedText(layout, QStringLiteral("estimate")),
             QStringLiteral("\u2248 Estimate from the month's average price, stored when the draft is saved"));

    // Saved: the valuation is stored, no figure is an estimate any more.
    QVERIFY(accRunTask(page->trigger(QStringLiteral("save"))));
    QVERIFY(m_bench->settle());
    QVERIFY(!state->valueEstimated());
    // The total is the same as before the save. What changes is its standing: the 6400 is now
    // stored with the line, so the marks and the note go away.
    QCOMPARE(state->totalValue(), 12937.5);
    QCOMPARE(plain(page->totalValueLabel()->text()), QStringLiteral("Total value: 12,938 IQD"));
    QVERIFY(!page->estimateNote()->isVisible());
    QVERIFY(!state->printRecord().totalEstimated);
    // The list, read again from the service, now agrees with the form, which proves that the
    // chicken's valuation was in the saved body.
    QCOMPARE(listedValue(), 12937.5);
    *drafts.find(1) = stored;
}

// The line dialog is titled for the document's lines, not a transfer's.
void TestAccManufacturingIssueFormPage::lineDialogNamesTheDocument()
{
    // The language is set before the page is opened, then changed while it stays open, so the
    // second title shows that the dialog takes the language of the moment.
    AccLocaleController::instance()->setLocale(AccLocale::ar);
    auto *page = openPage(std::nullopt);
    QVERIFY(page);
    QVERIFY(accChooseWarehouse(page->state(), "KITCHEN"));
    QCOMPARE(accLineDialogTitle(page->state(), page->window()), QStringLiteral("بند إخراج للتصنيع"));
    AccLocaleController::instance()->setLocale(AccLocale::en);
    QCOMPARE(accLineDialogTitle(page->state(), page->window()), QStringLiteral("Manufacturing issue line"));
}

void TestAccManufacturingIssueFormPage::pictures_data()
{
    QTest::addColumn<int>("locale");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("kind");
    // Two languages, two window sizes and three kinds of form give 12 rows. The tag joins the
    // three parts with underscores and later becomes part of the picture's file name, so it has to
    // be different for each row.
    for (const AccLocale language : {AccLocale(AccLocale::ar), AccLocale(AccLocale::en)}) {
        for (const bool wide : {true, false}) {
            for (const QString &kind : {QStringLiteral("new"), QStringLiteral("shortage"), QStringLiteral("viewonly")}) {
                const QString tag = QStringLiteral("%1_%2_%3")
                                        .arg(language.code(), wide ? QStringLiteral("wide") : QStringLiteral("narrow"),
                                             kind);
                // The language travels through the table as a plain int, matching its column, and
                // pictures turns it back into an AccLocale.
                QTest::newRow(qPrintable(tag)) << int(language) << (wide ? QSize(1366, 768) : QSize(1024, 700))
                                               << kind;
            }
        }
    }
}

// The form as the user sees it, saved as pictures to be looked at.
void TestAccManufacturingIssueFormPage::pictures()
{
    ACC_PICTURES_ONLY();
    QFETCH(int, locale);
    QFETCH(QSize, size);
    QFETCH(QString, kind);
    AccLocaleController::instance()->setLocale(AccLocale(static_cast<AccLocale::Value>(locale)));
    AccManufacturingIssueFormPage *page = nullptr;
    if (kind == u"new") {
        page = openPage(std::nullopt, size);
        QVERIFY(page);
        QVERIFY(accChooseWarehouse(page->state(), "KITCHEN"));
        page->state()->putLine(typed(1, "RICE-01", "Basmati rice", 4), std::nullopt);
        // Waiting for the first line before putting the second fixes their order, so index 1 below
        // is the chicken.
        QVERIFY(accWaitUntil([page] { return page->state()->lines().size() == 1; }));
        page->state()->putLine(typed(3, "CHK-01", "Whole chicken", 2.75), std::nullopt);
        QVERIFY(accWaitUntil([page] { return page->state()->lines().size() == 2; }));
        page->state()->tapLine(1);
    } else if (kind == u"shortage") {
        page = openPage(1, size);
        QVERIFY(page);
    } else {
        // The second line has no valuation, so the picture also shows how a posted record looks
        // with a figure missing. The warehouse carries its Arabic name for the rows in that
        // language.
        const AccJson record = {{"id", 1},
                                {"issue_date", "2026-03-01"},
                                {"notes", "Lunch prep"},
                                {"source_ref", "manual"},
                                {"status", "posted"},
                                {"total_value", 9000},
                                {"warehouse",
                                 {{"id", 2}, {"code", "KITCHEN"}, {"name", "Kitchen"}, {"name_en", "Kitchen"},
                                  {"name_ar", "مخزن المطبخ"}}},
                                {"lines",
                                 {{{"item_id", 1}, {"sku", "RICE-01"}, {"name", "Basmati rice"}, {"qty", 3},
                                   {"unit_valuation", 2000}},
                                  {{"item_id", 3}, {"sku", "CHK-01"}, {"name", "Whole chicken"}, {"qty", 0.5}}}}};
        page = openPage(1, size, true, record);
        QVERIFY(page);
    }
    // Lets pending layout and painting finish, so that the picture shows the form in its final
    // state.
    QCoreApplication::processEvents();
    const QString name = QStringLiteral("/manufacturing_issue_form_%1.png").arg(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(page->grab().save(accTestOutputFolder() + name));
}

QTEST_MAIN(TestAccManufacturingIssueFormPage)
#include "tst_acc_manufacturing_issue_form_page.moc"
