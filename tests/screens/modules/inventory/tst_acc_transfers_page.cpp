#include "screens/modules/inventory/acc_transfers_page.h"

#include "core/acc_json.h"
#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "models/acc_stock_line_draft.h"
#include "printing/preview/acc_print_preview_page.h"
#include "screens/modules/inventory/acc_transfer_form_page.h"
#include "screens/modules/inventory/acc_transfer_form_state.h"
#include "support/acc_page_bench.h"
#include "support/acc_page_test.h"
#include "support/acc_scripted_questions.h"
#include "support/acc_pixels.h"
#include "support/acc_scripted_file_dialogs.h"
#include "support/acc_settle.h"
#include "support/acc_standin.h"
#include "support/acc_test_runner.h"
#include "theme/acc_theme.h"
#include "utils/acc_clock.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_confirm.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_list_page.h"
#include "widgets/acc_page_layout.h"
#include "widgets/acc_page_toolbar.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_record_count.h"
#include "widgets/acc_snack_bar.h"

#include <QList>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <string>

// The transfers list against the demo service: the empty list, cells,
// deleting and posting (with the stock it moves), the form in place,
// printing, export and pictures.
class TstAccTransfersPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void emptyServiceOffersOnlyNew();
    void cells();
    void deleting();
    void postingMovesTheStock();
    void formInPlace();
    void savingReadsTheListOnce();
    void printing();
    void exporting();
    void pictures_data();
    void pictures();

private:
    AccTransfersPage *makePage();
    QString message() const;
    QStringList requests() const;
    // The list keys its rows by text, so the numeric id is converted: 1 selects the row with id
    // "1".
    void select(qint64 id) { m_page->list()->setSelectedId(QString::number(id)); }
    QStringList columnTexts(int column) const;

    // Replaced for every test, so a transfer deleted or posted in one test is back for the next.
    std::unique_ptr<AccPageBench> m_bench;
    // Null until makePage has run and again after cleanup; the form callback relies on that null.
    AccTransfersPage *m_page = nullptr;
    QList<bool> m_told; // onFormOpenChanged
    // Runs parallel to m_told: entry i is whether the page already reported its form open when
    // m_told[i] arrived.
    QList<bool> m_formShownWhenTold;
    std::unique_ptr<AccScriptedQuestions> m_questions; // the confirm button unless told otherwise
};

namespace {

// Root of the routes used here; tests append "/1", "/post" or "/export" to script or expect a
// request.
const QString kList = QStringLiteral("/api/v1/accounting/transfers");

// Strips the Unicode direction isolates U+2066 to U+2069, which are invisible but would make a
// cell text differ from the plain literal it is compared with. The text is taken by value because
// remove edits it in place.
QString plain(QString text)
{
    return text.remove(QChar(0x2066)).remove(QChar(0x2067)).remove(QChar(0x2068)).remove(QChar(0x2069));
}

} // namespace

// Runs once before the tests, when QTEST_MAIN has already created the application that qApp points
// to.
void TstAccTransfersPage::initTestCase()
{
    accApplyProgramLook(qApp);
}

void TstAccTransfersPage::init()
{
    // Expected cell texts such as "Draft" are English, and pictures may have left another language
    // set.
    AccLocaleController::instance()->setLocale(AccLocale::en);
    m_bench = std::make_unique<AccPageBench>();
    m_told.clear();
    m_formShownWhenTold.clear();
    m_questions = std::make_unique<AccScriptedQuestions>();
}

void TstAccTransfersPage::cleanup()
{
    if (m_bench) {
        // A reply still held back would leave its request unanswered, so it is let go before
        // waiting for the bench to settle.
        m_bench->standin().releaseHeld();
        QVERIFY(m_bench->settle());
    }
    m_bench.reset();
    m_page = nullptr;
    m_questions.reset();
    // Takes away the fixed time that exporting sets, so it does not reach the tests after it.
    AccClock::set({});
}

// Builds the page on the bench's API, waits for its first load and empties the request log, so a
// test's expected requests start from its own first action. Requests sent before the call, such as
// the stock queries in postingMovesTheStock, are dropped as well.
AccTransfersPage *TstAccTransfersPage::makePage()
{
    const AccRepositories repositories = AccRepositories::load(m_bench->api());
    // The callback may run before this assignment is done; m_page is still null then, and the
    // guard records false instead of calling through it.
    m_page = m_bench->host(new AccTransfersPage(repositories, QStringLiteral("Diwan"),
                                                AccFormOpenCallback([this](bool open, const QString &) {
                                                    m_told.append(open);
                                                    m_formShownWhenTold.append(m_page && m_page->isFormOpen());
                                                })));
    // Only a warning, because QVERIFY returns without a value and cannot be used in a function
    // that returns a pointer.
    if (!m_bench->settle())
        qWarning("the first load did not end");
    m_bench->standin().clearRequests();
    return m_page;
}

QString TstAccTransfersPage::message() const
{
    return accSnackText(*m_bench);
}

// Requests since the last clear, in the order sent, as method, space and path, for example "GET
// /api/v1/accounting/transfers".
QStringList TstAccTransfersPage::requests() const
{
    return accRequestLines(*m_bench);
}

// One text per row from top to bottom, without direction marks, so a whole column is checked in
// one comparison.
QStringList TstAccTransfersPage::columnTexts(int column) const
{
    QStringList texts;
    AccDataTable *table = m_page->list()->table();
    for (int row = 0; row < table->rowCount(); ++row)
        texts << plain(table->cellAt(row, column).text);
    return texts;
}

void TstAccTransfersPage::emptyServiceOffersOnlyNew()
{
    // Scripted before the page exists, because making the page already reads the list.
    m_bench->standin().scriptJson("GET", kList.toLatin1(), {{"transfers", AccJson::array()}});
    makePage();
    QCOMPARE(m_page->list()->table()->rowCount(), 0);
    QCOMPARE(m_page->list()->table()->emptyText(), accT(QStringLiteral("transfers.empty")));
    QCOMPARE(m_page->list()->frame()->toolbar()->recordCount()->count(), 0);
    // Export is in the list too: with no rows there is nothing to export, although it needs no
    // selection.
    const QList<QPushButton *> buttons{m_page->postButton(), m_page->editButton(), m_page->printButton(),
                                       m_page->exportButton(), m_page->deleteButton()};
    for (QPushButton *button : buttons)
        QVERIFY2(!button->isEnabled(), qPrintable(button->objectName()));
    QVERIFY(m_page->list()->frame()->toolbar()->addButton()->isEnabled());
}

// Dates with a time, empty or not a date; a warehouse with a code only.
void TstAccTransfersPage::cells()
{
    const AccJson rows = AccJson::array({
        {{"id", 1}, {"transfer_date", "2025-03-05 14:20:00"}, {"from_warehouse", {{"code", "W1"}}}, {"lines_count", 2}},
        {{"id", 2}, {"transfer_date", ""}, {"fromWarehouse", {{"code", "W2"}, {"name", "Bar"}}}, {"status", "posted"}},
        {{"id", 3}, {"transfer_date", "next week"}, {"reference_no", "TRF-9"}, {"created_by_name", "  Omar "}},
    });
    m_bench->standin().scriptJson("GET", kList.toLatin1(), {{"transfers", rows}});
    makePage();
    // The time is cut from a readable date, an empty date becomes a dash, and text that is no date
    // is shown as it came.
    QCOMPARE(columnTexts(2), (QStringList{"2025-03-05", "—", "next week"}));
    // Row 1 uses the key from_warehouse and row 2 fromWarehouse; both are read. A code without a
    // name stands alone, and a missing warehouse gives a dash.
    QCOMPARE(columnTexts(3), (QStringList{"W1", "W2 — Bar", "—"}));
    QCOMPARE(columnTexts(1), (QStringList{"—", "—", "TRF-9"}));
    // Rows 1 and 3 carry no status and count as drafts.
    QCOMPARE(columnTexts(5), (QStringList{"Draft", "Posted", "Draft"}));
    // A missing line count gives a dash rather than 0, which would claim the transfer is empty.
    QCOMPARE(columnTexts(6), (QStringList{"2", "—", "—"}));
    QCOMPARE(columnTexts(7), (QStringList{"—", "—", "Omar"}));
}

// A posted row: a word and no question. A draft: asked, DELETE, reloaded.
// A refusal or a failure that is not the service's: its text, rows kept.
void TstAccTransfersPage::deleting()
{
    // A second draft, for the failure that is not the service's.
    AccJson copy = *m_bench->standin().collection("transfers").find(1);
    // Without its id the copy is stored as a new transfer; the last part of this test selects it
    // as 3.
    copy.erase("id");
    m_bench->standin().collection("transfers").insert(copy);
    makePage();
    QCOMPARE(m_page->list()->table()->rowCount(), 3);
    select(2);
    accRunTask(m_page->deleteSelected());
    QCOMPARE(message(), accT(QStringLiteral("transfers.cannotDeletePosted")));
    QVERIFY(m_questions->asked().isEmpty());
    // The page turns a posted row down by itself, before the service is contacted.
    QVERIFY(requests().isEmpty());

    select(1);
    m_bench->standin().script("DELETE", (kList + QStringLiteral("/1")).toLatin1(),
                              AccStandinReply::message(422, QStringLiteral("التحويل مقفل")));
    accRunTask(m_page->deleteSelected());
    QCOMPARE(message(), QStringLiteral("التحويل مقفل"));
    QCOMPARE(m_page->list()->selectedId(), QStringLiteral("1"));
    QCOMPARE(m_page->list()->table()->rowCount(), 3);
    QVERIFY(m_page->deleteButton()->isEnabled());

    m_bench->standin().clearScripts();
    m_bench->standin().clearRequests();
    m_questions->clearAsked();
    // The question names the transfer, by its reference, under its text
    // (read before the delete takes the row away).
    QString reference;
    for (const AccJson &row : m_bench->standin().collection("transfers").rows())
        if (row.value("id", 0) == 1)
            reference = QString::fromStdString(row.value("reference_no", std::string()));
    QVERIFY(!reference.isEmpty());
    accRunTask(m_page->deleteSelected());
    QCOMPARE(m_questions->asked().size(), 1);
    QCOMPARE(m_questions->asked().first().text,
             accT(QStringLiteral("transfers.deleteConfirm")) + QLatin1Char('\n') + accLtrIsolated(reference));
    QVERIFY(m_questions->asked().first().destructive);
    // The reload can still be running when the delete task ends; the request list and row count
    // are compared after it.
    QVERIFY(accWaitUntil([this] { return !m_page->list()->isLoading(); }));
    QCOMPARE(requests(), (QStringList{"DELETE " + kList + "/1", "GET " + kList}));
    QCOMPARE(message(), accT(QStringLiteral("transfers.deleteSuccess")));
    QVERIFY(m_page->list()->selectedId().isEmpty());
    QCOMPARE(m_page->list()->table()->rowCount(), 2);

    // The service cannot be reached: the failure's text, rows and selection kept.
    select(3);
    // Kept for last, as nothing after this point can be answered.
    m_bench->standin().stop();
    accRunTask(m_page->deleteSelected());
    QVERIFY(!message().isEmpty());
    // The earlier success text could still be showing, so a message that is merely not empty would
    // prove nothing.
    QVERIFY(message() != accT(QStringLiteral("transfers.deleteSuccess")));
    QCOMPARE(m_page->list()->selectedId(), QStringLiteral("3"));
    QCOMPARE(m_page->list()->table()->rowCount(), 2);
    QVERIFY(!m_page->isDeleting());
    QVERIFY(m_page->deleteButton()->isEnabled());
}

// Cancel sends nothing; yes posts the id once with Post and Delete disabled,
// clears the selection and reloads; the stock moved shows on the inventory
// and in the ledger.
void TstAccTransfersPage::postingMovesTheStock()
{
    AccStandin &standin = m_bench->standin();
    AccApi &api = m_bench->api();
    // Asks the service directly, not the page, for one item's quantity in a warehouse. An item
    // that is not listed and a quantity that is null both count as 0.
    const auto onHand = [&api](qint64 warehouse, qint64 item) {
        for (const AccInventoryStock &row : accRunTask(api.listInventory(warehouse))) {
            if (row.itemId() == item)
                return row.qty().value_or(0);
        }
        return 0.0;
    };
    // Taken before posting, so the checks below compare differences and do not depend on the
    // starting stock.
    const double riceInKitchen = onHand(2, 1);
    const double riceInMain = onHand(1, 1);
    makePage();
    select(1);
    // Answers are button positions: 0 cancels here, 1 confirms further down.
    m_questions->answer(0);
    accRunTask(m_page->postSelected());
    QVERIFY(requests().isEmpty());

    m_questions->answer(1);
    // Holding the reply back keeps the post in flight long enough to check the busy state and to
    // call postSelected a second time.
    standin.script("POST", (kList + QStringLiteral("/post")).toLatin1(),
                   AccStandinReply::json(200, {{"message", "ok"}}).heldBack());
    QCoro::Task<> posting = m_page->postSelected();
    QVERIFY(accWaitUntil([&standin] { return standin.heldCount() == 1; }));
    QVERIFY(m_page->isPosting());
    QVERIFY(!m_page->postButton()->isEnabled());
    QVERIFY(!m_page->deleteButton()->isEnabled());
    // Called while the first post is still waiting; the single POST in the log below shows that it
    // sent nothing.
    QCoro::Task<> second = m_page->postSelected();
    // The scripted answer held the request: now the real route posts.
    standin.clearScripts();
    standin.releaseHeld();
    accRunTask(std::move(posting));
    accRunTask(std::move(second));
    QVERIFY(accWaitUntil([this] { return !m_page->list()->isLoading(); }));
    QCOMPARE(requests(), (QStringList{"POST " + kList + "/post", "GET " + kList}));
    QCOMPARE(standin.requests().first().json().dump(), std::string(R"({"ids":[1]})"));
    QCOMPARE(message(), accT(QStringLiteral("transfers.postSuccess")));
    QVERIFY(m_page->list()->selectedId().isEmpty());

    // The held answer was the scripted one: post through the route itself.
    select(1);
    // The canned "ok" changed no data, so transfer 1 is still a draft and can be posted here. This
    // time 10 of item 1 and 5 of item 3 move from warehouse 1 to warehouse 2.
    accRunTask(m_page->postSelected());
    QVERIFY(accWaitUntil([this] { return !m_page->list()->isLoading(); }));
    QCOMPARE(columnTexts(5).value(0), QStringLiteral("Posted"));
    QCOMPARE(onHand(2, 1), riceInKitchen + 10);
    QCOMPARE(onHand(1, 1), riceInMain - 10);
    // Warehouse 2 starts with 8 of item 3 and ends with 13.
    QCOMPARE(onHand(2, 3), 8.0 + 5);
    AccMovementsQuery query;
    QStringList moved;
    const QList<AccMovement> ledger = accRunTask(api.listMovementsPaged(query)).movements;
    for (const AccMovement &movement : ledger) {
        // Picks out this transfer's movements by its reference in the notes. The quoted 'TRF-' and
        // the digits are copied literally around today's date: 5 March 2025 would give
        // TRF-2025-0305-091500.
        if (asString(movement.json(), "notes") == QDate::currentDate().toString(QStringLiteral("'TRF-'yyyy-MMdd-091500")))
            moved << asString(movement.json(), "movement_type").value_or(QString()) + u' '
                         + QString::number(asDouble(movement.json(), "qty").value_or(0));
    }
    // Each line gives an out and an in of equal size, next to each other, so the total over both
    // warehouses stays the same.
    QCOMPARE(moved, (QStringList{"transfer_out -10", "transfer_in 10", "transfer_out -5", "transfer_in 5"}));

    // Posted again, or a source that holds too little: refused, nothing moves.
    select(1);
    accRunTask(m_page->postSelected());
    QVERIFY(message().contains(QStringLiteral("مرحّل")));
    QCOMPARE(onHand(2, 1), riceInKitchen + 10);
}

// The shell hears true before the form shows and false when it closes; the
// list reloads. A posted row opens view-only and Back sends nothing.
void TstAccTransfersPage::formInPlace()
{
    makePage();
    QTest::mouseClick(m_page->list()->frame()->toolbar()->addButton(), Qt::LeftButton);
    QVERIFY(m_page->isFormOpen());
    QCOMPARE(m_told, QList<bool>{true});
    // False is the point of this check: the callback came while the form was not yet open.
    QCOMPARE(m_formShownWhenTold, QList<bool>{false});
    AccTransferFormPage *form = m_page->form();
    // The form loads data of its own; that has to end and be cleared from the log, or it would mix
    // with the requests Back causes.
    QVERIFY(accWaitUntil([form] { return !form->state()->loading(); }));
    QVERIFY(m_bench->settle());
    m_bench->standin().clearRequests();
    QTest::mouseClick(form->backButton(), Qt::LeftButton);
    QVERIFY(!m_page->isFormOpen());
    QCOMPARE(m_told, (QList<bool>{true, false}));
    QVERIFY(m_bench->settle());
    QCOMPARE(requests(), QStringList{"GET " + kList});

    // Enter on the posted row.
    select(2);
    m_page->list()->table()->setFocus();
    QTest::keyClick(m_page->list()->table(), Qt::Key_Return);
    QVERIFY(m_page->isFormOpen());
    form = m_page->form();
    QVERIFY(accWaitUntil([form] { return !form->state()->loading() && !form->state()->stockLoading(); }));
    QVERIFY(form->state()->viewOnly());
    // For a posted transfer the save button is hidden, not just disabled.
    QVERIFY(!form->saveButton()->isVisible());
    m_bench->standin().clearRequests();
    QTest::mouseClick(form->backButton(), Qt::LeftButton);
    QVERIFY(!m_page->isFormOpen());
    QVERIFY(m_bench->settle());
    QCOMPARE(requests(), QStringList{"GET " + kList});
}

// A saved transfer closes the form; the list is read once for it.
void TstAccTransfersPage::savingReadsTheListOnce()
{
    makePage();
    QTest::mouseClick(m_page->list()->frame()->toolbar()->addButton(), Qt::LeftButton);
    AccTransferFormPage *form = m_page->form();
    AccTransferFormState *state = form->state();
    QVERIFY(accWaitUntil([state] { return !state->loading(); }));
    // Finds a warehouse by its code, so the test does not depend on ids or order; null if no row
    // has that code.
    const auto warehouse = [state](const char *code) -> const AccJsonObject * {
        for (const AccJsonObject &row : state->warehouses()) {
            if (asString(row, "code") == QLatin1String(code))
                return &row;
        }
        return nullptr;
    };
    state->setFromWarehouse(warehouse("MAIN"));
    state->setToWarehouse(warehouse("KITCHEN"));
    // Choosing the warehouses starts a stock load, which is awaited before a line is added.
    QVERIFY(accWaitUntil([state] { return !state->stockLoading(); }));
    QVERIFY(state->applyLineFromDialog(AccStockLineDraft(1, QStringLiteral("RICE-01"), QStringLiteral("Rice"), 2, 125.5),
                                       std::nullopt, std::nullopt));
    QVERIFY(m_bench->settle());
    m_bench->standin().clearRequests();
    QVERIFY(accRunTask(form->trigger(QStringLiteral("save"))));
    QVERIFY(m_bench->settle());
    QVERIFY(!m_page->isFormOpen());
    // One GET, although both the save and the closing form are reasons to reload; a second one
    // here means the list was read twice.
    QCOMPARE(requests(), (QStringList{"POST " + kList, "GET " + kList}));
}

// Print fetches the whole transfer and prints it; a failed fetch shows its text.
void TstAccTransfersPage::printing()
{
    makePage();
    select(2);
    // The task is kept rather than run to its end, because it does not finish until the preview is
    // closed further down.
    QCoro::Task<> job = m_page->printSelected();
    // QPointer turns null if the preview is destroyed, so it cannot be left dangling after
    // closePage.
    QPointer<AccPrintPreviewPage> preview;
    QVERIFY(accWaitUntil([&] { return bool(preview = AccPrintPreviewPage::current(m_bench->window())); }));
    QCOMPARE(requests(), QStringList{"GET " + kList + "/2"});
    QCOMPARE(preview->jobName(), QStringLiteral("TRF-2025-0305-142000"));
    QVERIFY(m_page->isPrinting());
    QVERIFY(!m_page->printButton()->isEnabled());
    preview->closePage();
    accRunTask(std::move(job));
    QVERIFY(!m_page->isPrinting());

    m_bench->standin().script("GET", (kList + QStringLiteral("/2")).toLatin1(),
                              AccStandinReply::message(404, QStringLiteral("Not there")));
    accRunTask(m_page->printSelected());
    QCOMPARE(message(), QStringLiteral("Not there"));
    QVERIFY(m_page->printButton()->isEnabled());
    // A transfer the printer cannot read.
    m_bench->standin().scriptJson("GET", (kList + QStringLiteral("/2")).toLatin1(),
                                  {{"transfer", {{"id", 2}, {"lines", "none"}}}});
    // Here "lines" is text where a list belongs: the fetch succeeds but no preview may open, and
    // the message must differ from the 404 text before it.
    accRunTask(m_page->printSelected());
    QVERIFY(!message().isEmpty() && message() != QStringLiteral("Not there"));
    QVERIFY(!AccPrintPreviewPage::current(m_bench->window()));
}

void TstAccTransfersPage::exporting()
{
    // A fixed clock makes the suggested name exact: 5 March 2025, 14:20 becomes
    // transfers-2025-03-05_1420.xlsx.
    AccClock::set([] { return QDateTime(QDate(2025, 3, 5), QTime(14, 20)); });
    QTemporaryDir folder;
    AccScriptedFileDialogs dialogs;
    // The chosen name has no extension; the file is then expected as list.xlsx, so the suffix must
    // be added on the way.
    dialogs.answerSave(folder.filePath(QStringLiteral("list")));
    makePage();
    QVERIFY(m_page->exportButton()->isEnabled());
    accRunTask(m_page->exportExcel());
    QCOMPARE(requests(), QStringList{"GET " + kList + "/export"});
    QCOMPARE(dialogs.saveRequests().first().suggestedName, QStringLiteral("transfers-2025-03-05_1420.xlsx"));
    QFile written(folder.filePath(QStringLiteral("list.xlsx")));
    QVERIFY(written.open(QIODevice::ReadOnly));
    // An xlsx file is a ZIP archive, and those begin with the letters PK.
    QVERIFY(written.readAll().startsWith("PK"));
}

// Qt Test pairs this with pictures by its name. Two languages by three sizes give six rows, and so
// six pictures.
void TstAccTransfersPage::pictures_data()
{
    QTest::addColumn<int>("locale");
    QTest::addColumn<QSize>("size");
    for (const AccLocale language : {AccLocale(AccLocale::ar), AccLocale(AccLocale::en)}) {
        QTest::newRow(qPrintable(language.code() + QStringLiteral("_wide"))) << int(language) << QSize(1180, 560);
        QTest::newRow(qPrintable(language.code() + QStringLiteral("_narrow"))) << int(language) << QSize(460, 700);
        // The page's room in a 1024 × 700 window, beside the sidebar.
        QTest::newRow(qPrintable(language.code() + QStringLiteral("_1024"))) << int(language) << QSize(776, 640);
    }
}

void TstAccTransfersPage::pictures()
{
    ACC_PICTURES_ONLY();
    QFETCH(int, locale);
    QFETCH(QSize, size);
    // The locale travels through the data table as an int and is cast back here. It is set before
    // makePage so the page is built in that language, replacing the English from init.
    AccLocaleController::instance()->setLocale(AccLocale(static_cast<AccLocale::Value>(locale)));
    makePage();
    m_bench->window()->resize(size);
    select(1);
    // Waits until the look has settled after the resize and selection, so the grab does not catch
    // a half-finished state.
    QVERIFY(accLookSettled(m_bench->window()));
    // The row's tag goes into the file name, which keeps the six pictures from overwriting one
    // another.
    const QString name = QStringLiteral("/transfers_page_%1.png").arg(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(m_bench->window()->grab().save(accTestOutputFolder() + name));
}

// Supplies main with a QApplication, which widgets need. The moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TstAccTransfersPage)
#include "tst_acc_transfers_page.moc"
