/*
 * Checks the purchase return catalog in two ways. The rule tests feed small JSON texts to static
 * functions of AccPurchaseReversalCatalog and compare the lines, totals, labels and colors that
 * come back. The other tests each build a Bench, which shows a real page in a window over the demo
 * service, waits for the first load and forgets its requests. A test then scripts or holds back
 * replies, drives the list or catalog, and compares rows, selection, questions, messages and the
 * requests sent. Bench answers confirm questions itself and sends prints to a fake printer, so
 * nothing waits for a user.
 */
#include "screens/modules/purchases/acc_purchase_reversal_catalog.h"

#include "screens/acc_page_context.h"
#include "screens/modules/purchases/acc_purchase_reversal_page.h"

#include "core/acc_json_coercion.h"
#include "l10n/acc_locale_controller.h"
#include "printing/acc_pdf_tools.h"
#include "printing/preview/acc_print_preview_page.h"
#include "services/acc_api.h"
#include "support/acc_fake_print_bridges.h"
#include "support/acc_service_bench.h"
#include "theme/acc_theme.h"
#include "utils/acc_clock.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_action.h"
#include "widgets/acc_confirm.h"
#include "support/acc_table_clicks.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_list_page.h"
#include "widgets/acc_page_layout.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_dialog_actions.h"
#include "screens/modules/purchases/acc_purchase_reversal_picker_dialog.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_snack_bar.h"

#include <QCoroTimer>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

#include <chrono>
#include <memory>
#include <optional>

using Mode = AccPurchaseReversalState::Mode;
using Text = AccPurchaseReversalState::Text;

// The purchase returns catalog on its page's list: the rules of stored
// drafts, loading, the selection, and opening, posting, deleting and printing
// a draft, against the demo service. Its pending drafts: invoice 4 (partial: lines 1 and 3 of
// it, 5 and 2.5; discount 3000 of 215,000) and invoice 5 (full, in dollars:
// 216 and 30 remaining at 0.5 and 0.9).
namespace {

// The targets below are compared and scripted as exact text, query included. kPending is built
// from kForReversal at start-up, so it has to stay after it.
const QByteArray kForReversal = "/api/v1/accounting/purchases/for-reversal";
const QByteArray kPending = kForReversal + "?scope=pending";

// The text must hold a JSON object at its top level. The return by value copies the object out
// before the parsed value goes away.
AccJsonObject object(const char *text)
{
    const AccJson value = AccJson::parse(text);
    return value.get_ref<const AccJsonObject &>();
}

AccPurchase purchase(const char *text)
{
    return AccPurchase(AccJson::parse(text));
}

// "id:qty:line_total" of each line, joined by ";".
QString describe(const QList<AccJsonObject> &lines)
{
    QStringList parts;
    for (const AccJsonObject &line : lines) {
        parts << QStringLiteral("%1:%2:%3")
                     .arg(asInt(line, "id").value_or(-1))
                     .arg(asDouble(line, "qty").value_or(-1))
                     .arg(asDouble(line, "line_total").value_or(-1));
    }
    return parts.join(QLatin1Char(';'));
}

// One page over its own demo service, built anew by each test that needs it. The order of the
// members matters: service comes first because the references and pointers below are taken from
// it, and it is destroyed last.
struct Bench
{
    AccServiceBench service{AccServiceBenchOptions{.demo = true}};
    AccStandin &standin = service.standin();
    AccApi *api = &service.api();
    std::optional<AccRepositories> repositories = AccRepositories::load(service.api());
    QWidget window;
    // One entry for each time the page reports its form opened (true) or closed (false), in order.
    // An unexpected extra report therefore shows as a longer list.
    QList<bool> shellTold;
    QList<AccQuestion> asked;
    // The index into a question's choices: 0 cancels, 1 confirms, and no value stands for a
    // question dismissed without a choice. Set it before the action that asks.
    std::optional<int> answer = 1; // the confirm button
    AccFakePrintBridge printer;
    QStringList printedWords; // each print's text, without white space
    // A QPointer, because a test may delete the page itself. It then reads null and the delete in
    // the destructor does nothing.
    QPointer<AccPurchaseReversalPage> page;
    AccPurchaseReversalCatalog *catalog = nullptr;
    AccListPage *list = nullptr;

    Bench()
    {
        // The picker test works out its expected dialog size from these numbers, so change both
        // together.
        window.resize(1000, 700);
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        window.show();
        // Replies at once with the answer set at that moment and keeps the question for the test
        // to read. The answerer is global and holds this Bench, so the destructor has to take it
        // away again.
        AccQuestionSeam::setAnswerer([this](const AccQuestion &question) {
            asked.append(question);
            return answer;
        });
        // The repositories are dereferenced without a check: a Bench needs the load from the demo
        // service to have succeeded.
        AccPageContext context{.key = QStringLiteral("purchase_reversal"), .repositories = *repositories,
                               .restaurantName = QStringLiteral("Diwan")};
        context.onFormOpenChanged = AccFormOpenCallback([this](bool open, const QString &) { shellTold.append(open); });
        page = new AccPurchaseReversalPage(context, &window);
        column->addWidget(page);
        catalog = page->catalog();
        list = page->list();
        // The page loads its list by itself when built. Waiting for that and then clearing the
        // recorded requests means requests() starts empty, so tests can compare it with exactly
        // what their own steps send.
        accWaitUntil([this] { return !list->isLoading(); });
        standin.clearRequests();
    }

    // The answerer goes first, as it points into this object. The page is deleted here by hand:
    // left to the window it would go after shellTold, which is declared later than the window and
    // so destroyed earlier, and its last report would write to a dead list. Held replies are then
    // released so that settle() has nothing left to wait for from a test that ended early.
    ~Bench()
    {
        AccQuestionSeam::setAnswerer({});
        // The page tells shellTold as it goes.
        delete page;
        standin.releaseHeld();
        (void)service.settle();
    }

    AccPurchaseReversalState *form() const { return catalog->form(); }
    // Reloads the list and returns when that load has ended, whether it worked or failed.
    void load() { accRunTask(list->reloaded()); }

    // The ids of the rows shown, joined by ",".
    QString ids() const { return list->shownIds().join(QLatin1Char(',')); }
    // Gives -1 for an id that is not shown. row() below dereferences what it finds, so call that
    // one just for ids in the list.
    int rowOf(qint64 id) const { return int(list->shownIds().indexOf(QString::number(id))); }
    AccPurchase row(qint64 id) const { return *list->rowAt<AccPurchase>(rowOf(id)); }
    void select(qint64 id) { list->setSelectedId(QString::number(id)); }
    // Gives -1 both when nothing is selected and when the selected id is no longer among the rows.
    int selectedIndex() const
    {
        return list->selectedId().isEmpty() ? -1 : int(list->shownIds().indexOf(list->selectedId()));
    }
    // Print, post and delete may be pressed.
    QList<bool> enabled() const
    {
        return {page->printButton()->isEnabled(), page->postButton()->isEnabled(),
                page->deleteButton()->isEnabled()};
    }

    // The text of the snack bar now on the window, or an empty text if there is none, which lets
    // tests compare "no message" with "".
    QString message()
    {
        AccSnackBar *bar = AccSnackBar::current(&window);
        return bar ? bar->text() : QString();
    }

    // Each request as "VERB target" in the order recorded since the last clearRequests(), so a
    // comparison checks the number and order of requests as well as their content.
    QStringList requests() const
    {
        QStringList sent;
        for (const AccRecordedRequest &request : standin.requests())
            sent << QString::fromLatin1(request.verb + ' ' + request.target);
        return sent;
    }

    // Runs a print to its end: a preview that opens is printed, read and closed.
    void print(QCoro::Task<> task)
    {
        // The task may end without a preview, when the print is refused or its fetch fails, so the
        // wait stops at whichever comes first. Waiting for the preview alone would hang in those
        // tests.
        QPointer<AccPrintPreviewPage> preview;
        accWaitUntil([&] {
            preview = AccPrintPreviewPage::current(&window);
            return preview || task.isReady();
        });
        if (preview) {
            accRunTask(preview->printDocument());
            // The fake printer keeps what it was given. The last document is written to a PDF and
            // read back as words, so tests check what is really on the paper.
            const QString path = accPdfWriteOutput(QStringLiteral("reversal_catalog_print.pdf"), printer.printed().last());
            printedWords << accPdfWords(path);
            preview->closePage();
        }
        // With a preview open the task runs on until the page is closed, so its end is awaited
        // after closePage().
        accWaitUntil([&] { return task.isReady(); });
    }
};

} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data fills the table for
// the slot of the same name, which then runs once for each row of it.
class TstAccPurchaseReversalCatalog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Called once before the tests, while init() and cleanup() run around each test function and
    // each of its data rows.
    void initTestCase();
    void init();
    void cleanup();

    void returnLinesFromDraft_data();
    void returnLinesFromDraft();
    void returnTotals_data();
    void returnTotals();
    void statusWords_data();
    void statusWords();
    void headerTotal_data();
    void headerTotal();

    void keepsOnlyRowsWithADraft();
    void selectionByIdAndButtons();
    void reloadWithTheFormOpen();
    void failedLoads();
    void onlyTheLatestLoadCounts();
    void pickedRowIsFetchedAndOpened_data();
    void pickedRowIsFetchedAndOpened();
    void pickerEndToEnd();
    void postSelectedOpensAndAsks_data();
    void postSelectedOpensAndAsks();
    void deleteAsksDeletesAndReloads_data();
    void deleteAsksDeletesAndReloads();
    void secondDeleteWhileOneRunsDoesNothing();
    void actionsWithoutSelection();
    void printStoredDraft();
    void printUsesTheOpenForm_data();
    void printUsesTheOpenForm();
    void printFailureShowsItsText();
    void catalogGoneWhileLoading();
};

void TstAccPurchaseReversalCatalog::initTestCase()
{
    accApplyProgramLook(qApp);
}

void TstAccPurchaseReversalCatalog::init()
{
    // The tests compare English labels and messages, so the language is set again before each one.
    AccLocaleController::instance()->setLocale(AccLocale::en);
    // Today is fixed at 3 June 2026. Default return dates and the date on a print are compared
    // with it.
    AccClock::set([] { return QDateTime(QDate(2026, 6, 3), QTime(10, 0)); });
}

void TstAccPurchaseReversalCatalog::cleanup()
{
    // Takes the fixed clock away, including one that a test has set over it.
    AccClock::set({});
}

// ---- rules -----------------------------------------------------------------------------

void TstAccPurchaseReversalCatalog::returnLinesFromDraft_data()
{
    QTest::addColumn<QString>("invoice");
    QTest::addColumn<QString>("draft");
    QTest::addColumn<QString>("lines");

    const QString three = QStringLiteral(R"({"lines": [
        {"id": 1, "qty": 5, "remaining_qty": 2, "unit_cost": 100},
        {"id": 2, "qty": 5, "remaining_qty": 0, "unit_cost": 50},
        "not a line", {"qty": 3, "unit_cost": 1},
        {"id": "3", "qty": 4, "remaining_qty": 1.5}]})");
    QTest::newRow("full: what remains, no cost is 0") << three << R"({"is_full": true})" << "1:2:200;3:1.5:0";
    QTest::newRow("full with nothing remaining")
        << R"({"lines": [{"id": 1, "qty": 5, "remaining_qty": 0, "unit_cost": 100}]})" << R"({"is_full": true})" << "";
    QTest::newRow("partial in the draft's order, above remaining kept")
        << three << R"({"is_full": false, "lines": [{"line_id": 3, "qty": 1}, {"line_id": 1, "qty": 7}]})"
        << "3:1:0;1:7:700";
    QTest::newRow("partial: unknown line, 0, negative, no id, not an object skipped")
        << three
        << R"({"is_full": false, "lines": [{"line_id": 9, "qty": 1}, {"line_id": 1, "qty": 0},
              {"line_id": 2, "qty": -1}, {"qty": 2}, 7, {"line_id": 2}, {"line_id": 2, "qty": "2"}]})"
        << "2:2:100";
    // Only a real JSON true makes a draft full. Taken as full, this one would give
    // "1:2:200;3:1.5:0" instead of the single stored line.
    QTest::newRow("is_full as text reads the lines")
        << three << R"({"is_full": "true", "lines": [{"line_id": 1, "qty": 1}]})" << "1:1:100";
    QTest::newRow("draft lines not a list") << three << R"({"is_full": false, "lines": {"line_id": 1}})" << "";
    QTest::newRow("invoice lines not a list") << R"({"lines": "none"})" << R"({"is_full": true})" << "";
    QTest::newRow("a later line of one id takes its place")
        << R"({"lines": [{"id": 1, "remaining_qty": 1, "unit_cost": 10}, {"id": 2, "remaining_qty": 1, "unit_cost": 20},
                         {"id": 1, "remaining_qty": 3, "unit_cost": 10}]})"
        << R"({"is_full": true})" << "1:3:30;2:1:20";
}

void TstAccPurchaseReversalCatalog::returnLinesFromDraft()
{
    QFETCH(QString, invoice);
    QFETCH(QString, draft);
    QFETCH(QString, lines);
    QCOMPARE(describe(AccPurchaseReversalCatalog::returnLinesFromDraft(object(qPrintable(invoice)),
                                                                      object(qPrintable(draft)))),
             lines);
}

void TstAccPurchaseReversalCatalog::returnTotals_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("qty");

    const char *lines = R"("lines": [{"id": 1, "remaining_qty": 5, "unit_cost": 500}, {"id": 2, "remaining_qty": 0, "unit_cost": 90}])";
    // Gross is 2 × 500 = 1000. The invoice's discount is 1000 of 10,000, so a tenth of the gross
    // is taken off, leaving 900.
    QTest::newRow("discount shared by subtotal")
        << QStringLiteral(R"({"discount": 1000, "subtotal": 10000, %1,
                              "reversal_draft": {"is_full": false, "lines": [{"line_id": 1, "qty": 2}]}})").arg(lines)
        << 900.0 << 2.0;
    QTest::newRow("discount 0: the gross value")
        << QStringLiteral(R"({"discount": 0, "subtotal": 10000, %1,
                              "reversal_draft": {"is_full": false, "lines": [{"line_id": 1, "qty": 2}]}})").arg(lines)
        << 1000.0 << 2.0;
    // A share of the discount cannot be worked out by dividing by a subtotal of 0, so the 1000
    // stays whole.
    QTest::newRow("subtotal 0: the gross value")
        << QStringLiteral(R"({"discount": 1000, "subtotal": 0, %1,
                              "reversal_draft": {"is_full": false, "lines": [{"line_id": 1, "qty": 2}]}})").arg(lines)
        << 1000.0 << 2.0;
    QTest::newRow("above remaining counted as stored")
        << QStringLiteral(R"({%1, "reversal_draft": {"is_full": false, "lines": [{"line_id": 2, "qty": 3}]}})").arg(lines)
        << 270.0 << 3.0;
    QTest::newRow("full") << QStringLiteral(R"({%1, "reversal_draft": {"is_full": true}})").arg(lines) << 2500.0 << 5.0;
    QTest::newRow("full with nothing remaining")
        << R"({"lines": [{"id": 1, "remaining_qty": 0, "unit_cost": 500}], "reversal_draft": {"is_full": true}})" << 0.0
        << 0.0;
    QTest::newRow("no draft") << QStringLiteral(R"({%1, "reversal_draft": null})").arg(lines) << 0.0 << 0.0;
    QTest::newRow("a line of another invoice ignored")
        << QStringLiteral(R"({%1, "reversal_draft": {"is_full": false, "lines": [{"line_id": 8, "qty": 3}, {"line_id": 1, "qty": 1}]}})")
               .arg(lines)
        << 500.0 << 1.0;
    // The demo's partial draft, as the form's post question shows it (25,883.72).
    QTest::newRow("three lines, discount 3000 of 215,000")
        << R"({"discount": 3000, "subtotal": 215000, "lines": [{"id": 1, "unit_cost": 2000}, {"id": 2, "unit_cost": 3500},
              {"id": 3, "unit_cost": 6500}], "reversal_draft": {"is_full": false, "lines": [{"line_id": 1, "qty": 5},
              {"line_id": 3, "qty": 2.5}]}})"
        << 26250.0 - 26250.0 * 3000 / 215000 << 7.5;
}

void TstAccPurchaseReversalCatalog::returnTotals()
{
    QFETCH(QString, row);
    QFETCH(double, value);
    QFETCH(double, qty);
    const AccPurchaseReversalCatalog::ReturnTotals totals =
        AccPurchaseReversalCatalog::catalogReturnTotals(purchase(qPrintable(row)));
    // QCOMPARE allows doubles a tiny relative difference, so the order of the multiplications
    // inside the function does not matter here.
    QCOMPARE(totals.value, value);
    QCOMPARE(totals.qty, qty);
}

void TstAccPurchaseReversalCatalog::statusWords_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("catalogLabel");
    // The colors are uint columns, and the values carry a u suffix because Qt Test checks that
    // each value in a row has exactly its column's type.
    QTest::addColumn<uint>("color");
    QTest::addColumn<uint>("catalogColor");

    QTest::newRow("partially reversed") << R"({"status": "partially_reversed"})" << "Partially reversed"
                                        << "Partially reversed" << 0xFFF59E0Bu << 0xFFF59E0Bu;
    QTest::newRow("reversed") << R"({"status": "reversed"})" << "Reversed" << "Reversed" << 0xFFDC2626u << 0xFFDC2626u;
    QTest::newRow("posted") << R"({"status": "posted"})" << "Posted" << "Posted" << 0xFF10B981u << 0xFF10B981u;
    QTest::newRow("none") << R"({})" << "Posted" << "Posted" << 0xFF10B981u << 0xFF10B981u;
    // Statuses match by exact case. "Reversed" is not "reversed", so it falls to the same default
    // as a missing status.
    QTest::newRow("anything else") << R"({"status": "Reversed"})" << "Posted" << "Posted" << 0xFF10B981u << 0xFF10B981u;
    // An empty object is already a draft. It changes the label and color of the catalog only: the
    // plain status stays "Reversed" in red.
    QTest::newRow("a draft waits") << R"({"status": "reversed", "reversal_draft": {}})" << "Reversed" << "Return draft"
                                   << 0xFFDC2626u << 0xFFF59E0Bu;
    QTest::newRow("a draft that is not an object") << R"({"status": "posted", "reversal_draft": "yes"})" << "Posted"
                                                   << "Posted" << 0xFF10B981u << 0xFF10B981u;
}

void TstAccPurchaseReversalCatalog::statusWords()
{
    QFETCH(QString, row);
    QFETCH(QString, label);
    QFETCH(QString, catalogLabel);
    QFETCH(uint, color);
    QFETCH(uint, catalogColor);
    const AccPurchase invoice = purchase(qPrintable(row));
    // The plain label and color see nothing but the status text, which may be missing. The
    // catalog's pair gets the whole invoice, as it also has to look at the draft.
    const std::optional<QString> status = asString(invoice.json(), "status");
    QCOMPARE(AccPurchaseReversalCatalog::statusLabel(status), label);
    QCOMPARE(AccPurchaseReversalCatalog::statusColor(status), QRgb(color));
    QCOMPARE(AccPurchaseReversalCatalog::catalogStatusLabel(invoice), catalogLabel);
    QCOMPARE(AccPurchaseReversalCatalog::catalogStatusColor(invoice), QRgb(catalogColor));
}

void TstAccPurchaseReversalCatalog::headerTotal_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("text");

    // 730,000 / 1460 = 500. The total is taken to be in IQD and is divided by the invoice's own
    // rate.
    QTest::newRow("USD stored in IQD") << R"({"currency_code": "USD", "exchange_rate": 1460, "total": 730000})"
                                       << "500 USD";
    // Same code and rate as the row above, so the size of the total alone decides: 147 is left as
    // it is, not divided by 1460.
    QTest::newRow("USD already in dollars") << R"({"currency_code": "USD", "exchange_rate": 1460, "total": 147})"
                                            << "147 USD";
    // The rate may come as text: "1460" divides 14,600 to 10 like the number would.
    QTest::newRow("code trimmed and in capitals") << R"({"currency_code": " usd ", "exchange_rate": "1460", "total": 14600})"
                                                  << "10 USD";
    QTest::newRow("IQD") << R"({"currency_code": "IQD", "exchange_rate": 1460, "total": 730000.5})" << "730,000.5 IQD";
    QTest::newRow("no code, no total") << R"({})" << "0 IQD";
    // Without a rate there is nothing to divide by. The amount stays whole and still gets the
    // invoice's USD code.
    QTest::newRow("no rate: nothing converted") << R"({"currency_code": "USD", "total": 730000})" << "730,000 USD";
}

void TstAccPurchaseReversalCatalog::headerTotal()
{
    QFETCH(QString, row);
    QFETCH(QString, text);
    QCOMPARE(AccPurchaseReversalCatalog::formatRowTotal(purchase(qPrintable(row))), text);
}

// ---- loading and selection -------------------------------------------------------------

void TstAccPurchaseReversalCatalog::keepsOnlyRowsWithADraft()
{
    Bench bench;
    QCOMPARE(bench.ids(), QStringLiteral("5,4"));
    QVERIFY(!bench.list->isLoading());
    // What the service lists is filtered again: only a "reversal_draft" object counts.
    bench.standin.scriptJson("GET", kPending,
                             AccJson::parse(R"({"purchases": [{"id": 1, "reversal_draft": null}, {"id": 2},
                                 {"id": 3, "reversal_draft": {"is_full": true}}, {"id": 4, "reversal_draft": "draft"},
                                 {"id": 6, "reversal_draft": {}}]})"));
    // Of the five scripted rows, null, a missing key and a text count as no draft. An empty object
    // does count, so 3 and 6 stay.
    bench.load();
    QCOMPARE(bench.ids(), QStringLiteral("3,6"));
    QCOMPARE(bench.requests(), QStringList({"GET " + QString::fromLatin1(kPending)}));
    bench.standin.scriptJson("GET", kPending, AccJson::parse(R"({"purchases": [{"id": 1, "reversal_draft": null}]})"));
    bench.load();
    QVERIFY(bench.list->shownIds().isEmpty());
    // An empty list after filtering is a normal result and must not show as an error.
    QVERIFY(!bench.list->errorText());
}

void TstAccPurchaseReversalCatalog::selectionByIdAndButtons()
{
    Bench bench;
    AccDataTable *table = bench.page->catalogTable();
    QCOMPARE(bench.enabled(), QList<bool>({false, false, false}));
    // The rows are "5,4", so row 1 is invoice 4.
    QVERIFY(accClickTableRow(table, 1));
    QCOMPARE(bench.list->selectedId(), QStringLiteral("4"));
    QCOMPARE(bench.enabled(), QList<bool>({true, true, true}));
    QVERIFY(accClickTableRow(table, 0));
    QCOMPARE(bench.selectedIndex(), 0);
    // A second click on the selected row clears the selection.
    QVERIFY(accClickTableRow(table, 0));
    QCOMPARE(bench.selectedIndex(), -1);
    QCOMPARE(bench.enabled(), QList<bool>({false, false, false}));

    // A save of the form holds the buttons back while it runs.
    bench.select(4);
    bool saved = false;
    // A task that runs until the flag is set, so the test decides when the "save" ends. It polls
    // the flag through a reference, which has to outlive the task.
    const auto saving = [&saved]() -> QCoro::Task<> {
        while (!saved)
            co_await QCoro::sleepFor(std::chrono::milliseconds(5));
    };
    // Started on the list's own runner under the key "save". Of the three buttons, delete goes off
    // while it runs, and print and post stay on.
    QCoro::Task<> save = bench.list->runner()->run({.key = QStringLiteral("save"), .task = saving});
    QCOMPARE(bench.enabled(), QList<bool>({true, true, false}));
    saved = true;
    accRunTask(std::move(save));
    QCOMPARE(bench.enabled(), QList<bool>({true, true, true}));

    // A load with no invoice open clears the selection.
    bench.load();
    // Invoice 4 is still in the reloaded list, so the selection is dropped because of the load
    // itself, not because its row went away.
    QCOMPARE(bench.selectedIndex(), -1);

    // A row without an id is never selected.
    bench.standin.scriptJson("GET", kPending,
                             AccJson::parse(R"({"purchases": [{"invoice_no": "X", "reversal_draft": {}}]})"));
    bench.load();
    QVERIFY(accClickTableRow(table, 0));
    QCOMPARE(bench.selectedIndex(), -1);
    // The table must drop its highlight too. Otherwise a row would look selected while the buttons
    // stay off.
    QVERIFY(table->selectedRows().isEmpty());
    QVERIFY(!bench.page->printButton()->isEnabled());
}

void TstAccPurchaseReversalCatalog::reloadWithTheFormOpen()
{
    Bench bench;
    bench.select(4);
    bench.catalog->openRow(bench.row(4));
    QCOMPARE(bench.shellTold, QList<bool>({true}));
    // Typed but not saved. The reload below replaces it with the stored notes, which shows that
    // the form is filled again from the new row.
    bench.form()->setText(Text::notes, QStringLiteral("typed"));

    // The rows come back in another order: the selection follows the id, and
    // the open invoice shows its stored draft again.
    bench.standin.scriptJson("GET", kPending,
                             AccJson::parse(R"({"purchases": [{"id": 7, "reversal_draft": {}},
                                 {"id": 4, "invoice_no": "NEW-4", "lines": [],
                                  "reversal_draft": {"is_full": true, "notes": "stored again"}}]})"));
    bench.load();
    QCOMPARE(bench.selectedIndex(), 1);
    QCOMPARE(bench.form()->notesText(), QStringLiteral("stored again"));
    QCOMPARE(asString(bench.form()->openedInvoice()->json(), "invoice_no"), std::optional<QString>("NEW-4"));
    // The shell is not told again.
    QCOMPARE(bench.shellTold, QList<bool>({true}));

    // Gone from the list: the selection is cleared, the form keeps its invoice.
    bench.standin.scriptJson("GET", kPending, AccJson::parse(R"({"purchases": [{"id": 7, "reversal_draft": {}}]})"));
    bench.load();
    QCOMPARE(bench.selectedIndex(), -1);
    // The form holds its own invoice, so a row leaving the list does not close it or lose what it
    // shows.
    QCOMPARE(bench.form()->openedInvoice()->id(), std::optional<qint64>(4));
}

void TstAccPurchaseReversalCatalog::failedLoads()
{
    Bench bench;
    AccListPage *list = bench.list;
    bench.standin.script("GET", kPending, AccStandinReply::message(422, QStringLiteral("Not now")));
    // The task is kept instead of run to its end, so that the page can be checked while the load
    // is under way.
    QCoro::Task<> load = list->reloaded();
    // Every load shows as a first one: the spinner, then the error with Retry
    // in place of the rows.
    QCOMPARE(list->frame()->shown(), AccPageLayout::Shown::spinner);
    accRunTask(std::move(load));
    QVERIFY(!list->isLoading());
    QCOMPARE(list->errorText(), std::optional<QString>(QStringLiteral("Not now")));
    QCOMPARE(list->frame()->shown(), AccPageLayout::Shown::error);
    QVERIFY(list->shownIds().isEmpty());

    // With an invoice open the form stays on screen, and the failure is kept
    // for when the list shows again (it is no longer dropped).
    bench.standin.clearScripts();
    bench.load();
    QVERIFY(!list->errorText());
    bench.catalog->openRow(bench.row(5));
    bench.standin.script("GET", kPending, AccStandinReply::message(422, QStringLiteral("Not now")));
    load = list->reloaded();
    QVERIFY(bench.page->showsForm());
    accRunTask(std::move(load));
    QVERIFY(bench.page->showsForm());
    QVERIFY(bench.form()->openedInvoice());
    QCOMPARE(list->errorText(), std::optional<QString>(QStringLiteral("Not now")));
    // Closed (its own load failing too): the list shows the error with Retry.
    bench.form()->clearInvoice();
    QVERIFY(!bench.page->showsForm());
    QVERIFY(accWaitUntil([&] { return !list->isLoading(); }));
    QCOMPARE(list->frame()->shown(), AccPageLayout::Shown::error);
    bench.standin.clearScripts();
    bench.load();
    QCOMPARE(bench.ids(), QStringLiteral("5,4"));
}

void TstAccPurchaseReversalCatalog::onlyTheLatestLoadCounts()
{
    Bench bench;
    AccListPage *list = bench.list;
    // A load that closing the form starts must not overwrite a newer one.
    bench.standin.script("GET", kPending,
                         AccStandinReply::json(200, AccJson::parse(R"({"purchases": [{"id": 9, "reversal_draft": {}}]})"))
                             .heldBack());
    // Opening and closing the form is how the older load gets started here. Its reply with invoice
    // 9 is held back, so it is still pending when the newer load runs.
    bench.catalog->openRow(bench.row(5));
    bench.form()->clearInvoice();
    QVERIFY(accWaitUntil([&] { return bench.standin.heldCount() == 1; }));
    QVERIFY(list->isLoading());
    // Clearing the scripts affects later requests only. The reply already held stays held, as the
    // count of 1 from releaseHeld() below confirms.
    bench.standin.clearScripts();
    bench.load();
    QCOMPARE(bench.ids(), QStringLiteral("5,4"));
    QVERIFY(!list->isLoading());
    QCOMPARE(bench.standin.releaseHeld(), 1);
    // Lets the late reply arrive and be handled before the rows are checked. Checked at once, the
    // list could still look right just because the reply had not come in yet.
    QVERIFY(bench.service.settle());
    QCoreApplication::processEvents();
    QCOMPARE(bench.ids(), QStringLiteral("5,4"));
    QVERIFY(!list->isLoading());

    // A failure of a voided load is dropped too.
    bench.standin.script("GET", kPending, AccStandinReply::message(422, QStringLiteral("late")).heldBack());
    // The same race with an error as the late reply. The voided task must still end by itself, as
    // accRunTask() waits for it, but its text must not reach the list.
    QCoro::Task<> first = list->reloaded();
    QVERIFY(accWaitUntil([&] { return bench.standin.heldCount() == 1; }));
    bench.standin.clearScripts();
    bench.load();
    bench.standin.releaseHeld();
    accRunTask(std::move(first));
    QVERIFY(!list->errorText());
    QCOMPARE(bench.ids(), QStringLiteral("5,4"));
}

// ---- opening ---------------------------------------------------------------------------

void TstAccPurchaseReversalCatalog::pickedRowIsFetchedAndOpened_data()
{
    QTest::addColumn<QString>("row");
    // 0 means that no request is expected. 200 needs no script, since the demo service then
    // answers itself, and another status is scripted as a failure.
    QTest::addColumn<int>("fetchStatus"); // 0: no fetch
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("openedNo");

    // The number changes from "as listed" to that of the demo's invoice 2, which proves that the
    // fetched invoice is opened and not the picked row.
    QTest::newRow("fetched whole") << R"({"id": 2, "invoice_no": "as listed"})" << 200 << ""
                                   << "PUR-2026-0520-141000";
    QTest::newRow("fetch fails: opened as listed") << R"({"id": 2, "invoice_no": "as listed"})" << 503
                                                   << "The service is busy" << "as listed";
    // The id "two" is not an integer, so there is nothing to fetch by and the row is opened as it
    // came, without a message.
    QTest::newRow("no id: opened as listed") << R"({"id": "two", "invoice_no": "as listed"})" << 0 << ""
                                             << "as listed";
}

void TstAccPurchaseReversalCatalog::pickedRowIsFetchedAndOpened()
{
    QFETCH(QString, row);
    QFETCH(int, fetchStatus);
    QFETCH(QString, message);
    QFETCH(QString, openedNo);
    Bench bench;
    if (fetchStatus != 200 && fetchStatus != 0)
        bench.standin.script("GET", "/api/v1/accounting/purchases/2",
                             AccStandinReply::json(fetchStatus, {{"message", message.toStdString()}}));
    accRunTask(bench.catalog->openPicked(purchase(qPrintable(row))));
    QCOMPARE(bench.requests(), fetchStatus ? QStringList({"GET /api/v1/accounting/purchases/2"}) : QStringList());
    QVERIFY(bench.form()->openedInvoice());
    QCOMPARE(asString(bench.form()->openedInvoice()->json(), "invoice_no"), std::optional<QString>(openedNo));
    // This holds for any bar text when no message is expected, since an empty text is contained in
    // every text. The check for the end of the text is therefore limited to rows with a message.
    QCOMPARE(bench.message().contains(message), true);
    if (!message.isEmpty())
        QVERIFY(bench.message().endsWith(message));
    QCOMPARE(bench.shellTold, QList<bool>({true}));
    // No draft: a full return dated today.
    QCOMPARE(bench.form()->mode(), Mode::full);
    QCOMPARE(bench.form()->reversalDateText(), QStringLiteral("2026-06-03"));
}

void TstAccPurchaseReversalCatalog::pickerEndToEnd()
{
    Bench bench;
    // The picker starts with a search from today to today, so today is moved to 20 May, where the
    // search finds its one invoice. This replaces the clock from init(), and cleanup() clears it.
    AccClock::set([] { return QDateTime(QDate(2026, 5, 20), QTime(10, 0)); });
    // The spaces are there to be trimmed: both the dialog's search field and the request below
    // carry plain "PUR".
    bench.form()->setText(Text::invoice, QStringLiteral("  PUR "));
    QCoro::Task<> picking = bench.catalog->openInvoicePicker();
    // The dialog can be looked up straight away because openInvoicePicker() runs up to its first
    // wait before it returns. The task itself ends later, when a row is chosen and its invoice is
    // open.
    auto *dialog = bench.window.findChild<AccPurchaseReversalPickerDialog *>();
    QVERIFY(dialog);
    QCOMPARE(dialog->searchField()->text(), QStringLiteral("PUR"));
    QVERIFY(accWaitUntil([&] { return !dialog->loading(); }));
    // 94 % of the window's width, at most 90 % of its height (the shell's 88 % wins).
    QCOMPARE(dialog->maxWidth(), 940.0);
    QCOMPARE(dialog->maxHeight(), 630.0);
    QCOMPARE(dialog->barrierColor(), QRgb(0x61000000));
    QCOMPARE(bench.standin.last().target,
             kForReversal + "?search=PUR&from=2026-05-20&to=2026-05-20&scope=reversible");
    QCOMPARE(dialog->rows().size(), 1);
    // Nothing is clicked in the list first, so the confirm button has to work on the single row
    // found.
    QTest::mouseClick(dialog->footer()->confirmButton(), Qt::LeftButton);
    QVERIFY(accWaitUntil([&] { return picking.isReady(); }));
    QCOMPARE(bench.requests().last(), QStringLiteral("GET /api/v1/accounting/purchases/2"));
    QCOMPARE(bench.form()->openedInvoice()->id(), std::optional<qint64>(2));
    QCOMPARE(bench.form()->invoiceText(), QStringLiteral("PUR-2026-0520-141000"));
    // The whole invoice: its lines have quantity fields.
    QCOMPARE(bench.form()->qtyFieldIds().size(), 2);
}

// ---- posting and deleting --------------------------------------------------------------

void TstAccPurchaseReversalCatalog::postSelectedOpensAndAsks_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("posted") << true;
    QTest::newRow("declined: stays open") << false;
}

void TstAccPurchaseReversalCatalog::postSelectedOpensAndAsks()
{
    QFETCH(bool, yes);
    Bench bench;
    bench.answer = yes ? 1 : 0;
    bench.select(4);
    // The form is not opened beforehand: the post action has to open the selected row itself,
    // since the question's numbers come from the form.
    accRunTask(bench.list->trigger(QStringLiteral("post")));
    QCOMPARE(bench.asked.size(), 1);
    QCOMPARE(bench.asked.first().title, QStringLiteral("Confirm return"));
    // The row's stored draft was open when the question came: partial, 2 lines.
    QVERIFY(bench.asked.first().text.contains(QStringLiteral("Lines to return: 2")));
    if (!yes) {
        // Declining sends nothing and leaves the form open on the stored draft, so the user can go
        // on editing it.
        QCOMPARE(bench.requests(), QStringList());
        QCOMPARE(bench.form()->openedInvoice()->id(), std::optional<qint64>(4));
        QCOMPARE(bench.form()->mode(), Mode::partial);
        QCOMPARE(bench.shellTold, QList<bool>({true}));
        return;
    }
    // Exactly two requests: the post and one reload. A second reload, such as one started by the
    // closing form on top of the post's own, would fail here.
    QCOMPARE(bench.requests(), QStringList({"POST /api/v1/accounting/purchases/4/reversal-draft/post",
                                            "GET " + QString::fromLatin1(kPending)}));
    QVERIFY(!bench.form()->openedInvoice());
    QCOMPARE(bench.shellTold, QList<bool>({true, false}));
    QCOMPARE(bench.ids(), QStringLiteral("5"));
    QCOMPARE(bench.message(), QStringLiteral("Return completed"));
}

void TstAccPurchaseReversalCatalog::deleteAsksDeletesAndReloads_data()
{
    // An optional, because dismissing a question (no value) differs from pressing Cancel (0). Both
    // must leave the draft alone.
    QTest::addColumn<std::optional<int>>("answer");
    QTest::addColumn<int>("status"); // of the DELETE
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("rows");

    const QString del = QStringLiteral("DELETE /api/v1/accounting/purchases/5/reversal-draft");
    QTest::newRow("deleted") << std::optional<int>(1) << 200
                             << QStringList({del, "GET " + QString::fromLatin1(kPending)})
                             << "Return draft deleted" << "4";
    QTest::newRow("cancelled") << std::optional<int>(0) << 200 << QStringList() << "" << "5,4";
    QTest::newRow("dismissed") << std::optional<int>() << 200 << QStringList() << "" << "5,4";
    // The message column has two uses here: it is the text the service refuses with and the text
    // the snack bar is expected to show. No reload follows a refusal.
    QTest::newRow("refused") << std::optional<int>(1) << 422 << QStringList({del}) << "Draft is locked" << "5,4";
}

void TstAccPurchaseReversalCatalog::deleteAsksDeletesAndReloads()
{
    QFETCH(std::optional<int>, answer);
    QFETCH(int, status);
    QFETCH(QStringList, requests);
    QFETCH(QString, message);
    QFETCH(QString, rows);
    Bench bench;
    bench.answer = answer;
    if (status != 200)
        bench.standin.script("DELETE", "/api/v1/accounting/purchases/5/reversal-draft",
                             AccStandinReply::message(status, message));
    bench.select(5);
    accRunTask(bench.list->trigger(QStringLiteral("delete")));
    QCOMPARE(bench.asked.size(), 1);
    const AccQuestion &question = bench.asked.first();
    QCOMPARE(question.title, QStringLiteral("Delete"));
    // The question names the draft's invoice under its text.
    QCOMPARE(question.text, QStringLiteral("Delete the return draft without posting?\n")
                                + accLtrIsolated(QStringLiteral("PUR-2026-0528-160000")));
    QCOMPARE(question.choices, QStringList({"Cancel", "Delete"}));
    QVERIFY(question.destructive);
    QCOMPARE(bench.requests(), requests);
    QCOMPARE(bench.message(), message);
    QCOMPARE(bench.ids(), rows);
    // A successful delete reloads the list, which clears the selection. In the other rows invoice
    // 5 stays selected, so the user can try again.
    QCOMPARE(bench.selectedIndex(), status == 200 && answer == 1 ? -1 : bench.rowOf(5));
    // Checked for each outcome: a flag left set after a refusal or a cancel would block later
    // deletes.
    QVERIFY(!bench.catalog->saving());
    QCOMPARE(bench.page->deleteButton()->isEnabled(), bench.selectedIndex() >= 0);
}

void TstAccPurchaseReversalCatalog::secondDeleteWhileOneRunsDoesNothing()
{
    Bench bench;
    bench.standin.script("DELETE", "/api/v1/accounting/purchases/4/reversal-draft",
                         AccStandinReply::message(200, QStringLiteral("ok")).heldBack());
    bench.select(4);
    // The question is answered at once by Bench, so the task gets as far as the DELETE, whose
    // reply is held. The first delete is then running for as long as the test needs.
    QCoro::Task<> first = bench.list->trigger(QStringLiteral("delete"));
    QVERIFY(accWaitUntil([&] { return bench.standin.heldCount() == 1; }));
    QVERIFY(bench.catalog->saving());
    QVERIFY(!bench.page->deleteButton()->isEnabled());
    // The button is already off, so the action is triggered directly to show that the action
    // refuses by itself. It ends without asking, which leaves the count of questions at 1.
    accRunTask(bench.list->trigger(QStringLiteral("delete")));
    QCOMPARE(bench.asked.size(), 1);
    bench.standin.releaseHeld();
    accRunTask(std::move(first));
    QCOMPARE(bench.standin.requestsTo("/api/v1/accounting/purchases/4/reversal-draft"), 1);
    QVERIFY(!bench.catalog->saving());
}

void TstAccPurchaseReversalCatalog::actionsWithoutSelection()
{
    Bench bench;
    for (const QString &action : {QStringLiteral("delete"), QStringLiteral("post"), QStringLiteral("print")}) {
        // The three actions show the same text. A bar left from the previous one would let an
        // action that says nothing pass, so the old bar is told to go first.
        AccSnackBar *old = AccSnackBar::current(&bench.window);
        if (old)
            old->deleteLater();
        QCoreApplication::processEvents();
        accRunTask(bench.list->trigger(action));
        QCOMPARE(bench.message(), QStringLiteral("Select an invoice"));
    }
    // The selection is checked before anything else happens: no question is asked and no request
    // is sent.
    QVERIFY(bench.asked.isEmpty());
    QCOMPARE(bench.requests(), QStringList());
}

// ---- printing --------------------------------------------------------------------------

void TstAccPurchaseReversalCatalog::printStoredDraft()
{
    Bench bench;
    // The partial draft of invoice 4: its two lines and its date (printed day first).
    bench.select(4);
    // The action fetches the whole invoice before it prints, which is the single request expected
    // below.
    bench.print(bench.list->trigger(QStringLiteral("print")));
    QCOMPARE(bench.requests(), QStringList({"GET /api/v1/accounting/purchases/4"}));
    QCOMPARE(bench.printedWords.size(), 1);
    // The amounts are the two lines of the draft: 5 × 2,000 = 10,000 and 2.5 × 6,500 = 16,250. The
    // words of the PDF are kept without white space, so the expected texts are stripped the same
    // way.
    for (const QString &text : {QStringLiteral("RET-PUR-2026-0525-093000"), QStringLiteral("28-05-2026"),
                                QStringLiteral("10,000.00"), QStringLiteral("16,250.00")})
        QVERIFY2(bench.printedWords.last().contains(accWithoutSpaces(text)), qPrintable(text));
    QVERIFY(!bench.list->isRunning(QStringLiteral("print")));

    // A full draft on an invoice with nothing left prints nothing.
    bench.standin.collection("purchases").find(4)->operator[]("reversal_draft") = {{"is_full", true}};
    for (AccJson &line : bench.standin.collection("purchases").find(4)->operator[]("lines"))
        line["remaining_qty"] = 0.0;
    // Needed so that the row carries the changed draft. It also clears the selection, so invoice 4
    // is selected again after it.
    bench.load();
    bench.select(4);
    QCOMPARE(AccPurchaseReversalCatalog::catalogReturnTotals(bench.row(4)).qty, 0.0);
    bench.print(bench.list->trigger(QStringLiteral("print")));
    // Still the one document from the first print: the refused print added none.
    QCOMPARE(bench.printedWords.size(), 1);
    QCOMPARE(bench.message(), QStringLiteral("Enter a return qty for at least one line"));
    QVERIFY(!bench.list->isRunning(QStringLiteral("print")));
}

void TstAccPurchaseReversalCatalog::printUsesTheOpenForm_data()
{
    QTest::addColumn<QString>("typed"); // the first line's return quantity
    QTest::addColumn<QString>("message"); // empty: printed

    QTest::newRow("typed quantity printed") << "3" << "";
    QTest::newRow("above the remaining: refused as saving is")
        << "41" << "Return quantity of RICE-01 — Basmati rice is above the remaining quantity";
    // A comma is not taken as a decimal point, so this is refused and not read as 1.5 or 15.
    QTest::newRow("not a number") << "1,5" << "Return quantity of RICE-01 — Basmati rice is not a valid number";
    QTest::newRow("nothing typed") << "" << "Enter a return qty for at least one line";
}

void TstAccPurchaseReversalCatalog::printUsesTheOpenForm()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    Bench bench;
    bench.select(4);
    bench.catalog->openRow(bench.row(4));
    AccPurchaseReversalState *form = bench.form();
    // Opening the row filled the fields from the stored draft, so they are emptied first.
    // Otherwise the second line's 2.5 would still be printed and the row with nothing typed would
    // not be empty.
    for (const qint64 id : form->qtyFieldIds())
        form->setQtyText(id, QString());
    form->setQtyText(form->qtyFieldIds().first(), typed);
    // An emptied date must fall back to today, 3 June, and the spaces around the notes must not
    // get in the way.
    form->setText(Text::reversalDate, QString());
    form->setText(Text::notes, QStringLiteral("  torn bags  "));
    bench.print(bench.list->triggerOn(QStringLiteral("print"), bench.row(4)));
    // Holds for the refused rows as well: the invoice is fetched before the quantities are
    // checked.
    QCOMPARE(bench.requests(), QStringList({"GET /api/v1/accounting/purchases/4"}));
    if (!message.isEmpty()) {
        QCOMPARE(bench.printedWords.size(), 0);
        QCOMPARE(bench.message(), message);
        return;
    }
    QCOMPARE(bench.printedWords.size(), 1);
    // 3 × 2,000 from the form, dated today (the date was emptied), with its
    // notes; not the stored draft.
    for (const QString &text : {QStringLiteral("6,000.00"), QStringLiteral("03-06-2026"), QStringLiteral("torn bags")})
        QVERIFY2(bench.printedWords.last().contains(accWithoutSpaces(text)), qPrintable(text));
    // 16,250.00 belongs to the stored draft's other line. Its absence shows that the form's
    // contents replaced the draft and were not merged with it.
    QVERIFY(!bench.printedWords.last().contains(accWithoutSpaces(QStringLiteral("16,250.00"))));
}

void TstAccPurchaseReversalCatalog::printFailureShowsItsText()
{
    Bench bench;
    bench.select(5);
    // The fetch fails, so no preview opens and the service's own text becomes the message.
    bench.standin.script("GET", "/api/v1/accounting/purchases/5", AccStandinReply::message(404, QStringLiteral("Gone")));
    bench.print(bench.list->trigger(QStringLiteral("print")));
    QCOMPARE(bench.printedWords.size(), 0);
    QCOMPARE(bench.message(), QStringLiteral("Gone"));
    // The action must count as ended after a failure, or it would stay marked as running in the
    // list.
    QVERIFY(!bench.list->isRunning(QStringLiteral("print")));
    // A row without an integer id prints nothing and asks nothing.
    bench.standin.clearRequests();
    // Passed directly with triggerOn(), without the selection, since a row with such an id could
    // not be selected.
    accRunTask(bench.list->triggerOn(QStringLiteral("print"), purchase(R"({"id": "x", "reversal_draft": {}})")));
    QCOMPARE(bench.requests(), QStringList());
}

void TstAccPurchaseReversalCatalog::catalogGoneWhileLoading()
{
    Bench bench;
    bench.standin.script("GET", kPending, AccStandinReply::json(200, {{"purchases", AccJson::array()}}).heldBack());
    // Called on the catalog itself and kept as a task, so the page can be deleted while the reply
    // is still held.
    QCoro::Task<> load = bench.catalog->loadCatalog();
    QVERIFY(accWaitUntil([&] { return bench.standin.heldCount() == 1; }));
    // From here bench.page is null, and bench.catalog and bench.list, which came from the page,
    // must not be used. The reply arrives after this, and the load has to end without touching
    // them.
    delete bench.page;
    bench.standin.releaseHeld();
    // The task must still finish although its catalog is gone. A load that waited for it forever
    // would hang here.
    accRunTask(std::move(load));
    QVERIFY(bench.service.settle());
}

// Supplies main() with an application object for the widgets. The .moc file is included below
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TstAccPurchaseReversalCatalog)
#include "tst_acc_purchase_reversal_catalog.moc"
