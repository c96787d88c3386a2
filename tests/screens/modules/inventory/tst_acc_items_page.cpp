/*
 * Drives AccItemsPage in a bench window against a demo service and checks both ends: the requests
 * the service recorded, and the rows, messages and buttons the page then shows. init() builds a
 * new bench for a test, so changed rows, scripted answers and recorded requests do not reach the
 * next one. Rows and answers meant for the first load have to be in place before openPage(), which
 * returns once that load is over. A test then acts, waits with accWaitUntil() and compares.
 * Answers held back keep a request unfinished while its busy state is inspected.
 */
#include "core/acc_json_coercion.h"
#include "data/repositories/acc_repositories.h"
#include "l10n/acc_locale_controller.h"
#include "screens/modules/inventory/acc_item_form_dialog.h"
#include "screens/modules/inventory/acc_items_page.h"
#include "support/acc_page_bench.h"
#include "support/acc_pixels.h"
#include "support/acc_scripted_file_dialogs.h"
#include "support/acc_standin_sheet.h"
#include "support/acc_scripted_questions.h"
#include "support/acc_test_runner.h"
#include "support/acc_typing.h"
#include "theme/acc_theme.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_confirm.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_excel_button.h"
#include "widgets/acc_page_layout.h"
#include "widgets/acc_page_toolbar.h"
#include "widgets/acc_pagination_bar.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_record_count.h"
#include "widgets/acc_snack_bar.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The items page against the demo service (twelve items, one the service
// keeps): the search it sends, numbering across pages, late answers, the
// add and delete guards, where the list goes after each action, the bulk
// operations and the retail-products setup; and its pictures.
class TstAccItemsPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { accApplyProgramLook(qApp); }
    void init();
    void cleanup();

    void searchRequest_data();
    void searchRequest();
    void searchWithoutAMatchSaysSo();
    void rowsAreNumberedAcrossPages();
    void lateAnswerOfAnOlderSearchIsDropped();
    void noUnitsOpensNothing();
    void deleteGuard_data();
    void deleteGuard();
    void deletionRunsOnItsRow();
    void whereTheListGoes_data();
    void whereTheListGoes();
    void linkAnswerWithoutAFigureShowsZero();
    void exportCoversTheSearch();
    void setup_data();
    void setup();
    void pictures_data();
    void pictures();

private:
    // Gives null when the first load does not finish in time, so callers wrap it in QVERIFY and
    // stop there.
    AccItemsPage *openPage();
    QStringList shownSkus() const;
    QString snackText() const;
    QList<QByteArray> itemLoads() const;
    void addItems(int count);

    std::unique_ptr<AccPageBench> m_bench;
    // Points at the page hosted in m_bench's window; it is cleared before the bench is destroyed
    // and never deleted here.
    AccItemsPage *m_page = nullptr;
    std::unique_ptr<AccScriptedQuestions> m_questions;
};

namespace {

// Also the prefix of the item and export addresses, as in kItems + "/9" and kItems + "/export".
const QByteArray kItems = "/api/v1/accounting/items";
const QByteArray kSetup = "/api/v1/accounting/retail-products/setup";
const QByteArray kLink = "/api/v1/accounting/retail-products/link-by-barcode";

} // namespace

void TstAccItemsPage::init()
{
    // The controller is shared by the whole program and some tests switch it to Arabic, while most
    // expected texts below are English.
    AccLocaleController::instance()->setLocale(AccLocale::en);
    m_bench = std::make_unique<AccPageBench>();
    m_questions = std::make_unique<AccScriptedQuestions>(); // yes to every question
}

void TstAccItemsPage::cleanup()
{
    m_questions.reset();
    // A test that stopped at a failed check may leave an answer held; it has to be freed before
    // settle(), or that request could never finish.
    m_bench->standin().releaseHeld();
    // The save case opens this form, and a failed check can leave it open.
    if (auto *dialog = m_bench->window()->findChild<AccItemFormDialog *>())
        dialog->cancel();
    QVERIFY(m_bench->settle());
    m_page = nullptr;
    m_bench.reset();
}

AccItemsPage *TstAccItemsPage::openPage()
{
    m_page = m_bench->host(new AccItemsPage(AccRepositories::load(m_bench->api()), QStringLiteral("Demo")));
    // Both conditions matter: the setup and the list are separate requests, and tests that clear
    // the record right after opening would otherwise count a late one as their own.
    if (!accWaitUntil([this] { return m_page->isSetupLoaded() && !m_page->isLoading(); }, 10000))
        return nullptr;
    return m_page;
}

QStringList TstAccItemsPage::shownSkus() const
{
    QStringList skus;
    // A row without a sku adds an empty text instead of being skipped, so the size of the list is
    // also the number of rows shown.
    for (const AccJsonObject &row : m_page->rows())
        skus << asString(row, "sku").value_or(QString());
    return skus;
}

QString TstAccItemsPage::snackText() const
{
    const AccSnackBar *bar = AccSnackBar::current(m_page);
    // An empty text stands for "no message", so a non-empty one proves that a snack bar is up.
    return bar ? bar->text() : QString();
}

// The item pages asked for, as sent (path and query).
QList<QByteArray> TstAccItemsPage::itemLoads() const
{
    QList<QByteArray> loads;
    for (const AccRecordedRequest &request : m_bench->standin().requests()) {
        // The path is compared whole and without its query, which leaves out the export and the
        // single-item addresses; the target collected below still carries the query.
        if (request.verb == "GET" && request.path == kItems)
            loads << request.target;
    }
    return loads;
}

// `count` more active items, "GEN-001" on.
void TstAccItemsPage::addItems(int count)
{
    AccStandinCollection &items = m_bench->standin().collection("items");
    // The unit is copied from item 1, so that item must exist. A copy stays valid while the
    // inserts below change the collection.
    const AccJson unit = (*items.find(1))["unit"];
    for (int i = 1; i <= count; ++i) {
        // Padded to three digits: 7 gives "GEN-007" and 238 gives "GEN-238".
        const std::string sku = QStringLiteral("GEN-%1").arg(i, 3, 10, QLatin1Char('0')).toStdString();
        // With can_delete set, the generated rows pass the page's delete guard, which the delete
        // case of whereTheListGoes() needs if it meets one.
        items.insert({{"sku", sku}, {"name", sku}, {"name_ar", sku}, {"name_ku", sku}, {"unit_id", unit["id"]},
                      {"unit", unit}, {"is_active", true}, {"can_delete", true}});
    }
}

void TstAccItemsPage::searchRequest_data()
{
    QTest::addColumn<QString>("before"); // a search shown first
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("sent");
    // An empty list stands for the full list of twelve, not for a search without a match.
    QTest::addColumn<QStringList>("skus");

    // The outer blanks go and the inner one becomes a plus, so "  olive oil " is sent as
    // q=olive+oil.
    QTest::newRow("trimmed, a blank as +")
        << QString() << QStringLiteral("  olive oil ")
        << QByteArray("/api/v1/accounting/items?active_only=0&q=olive+oil&page=1&per_page=50") << QStringList{"OLIVE-01"};
    // The three letters take two UTF-8 bytes each, which makes the six escapes of the query. Two
    // items answer to the word.
    QTest::newRow("Arabic, percent-encoded")
        << QString() << QStringLiteral("زيت")
        << QByteArray("/api/v1/accounting/items?active_only=0&q=%D8%B2%D9%8A%D8%AA&page=1&per_page=50")
        << QStringList{"OIL-01", "OLIVE-01"};
    // "rice" is searched first so that the blank text is a change from a narrowed list; the full
    // twelve rows must come back.
    QTest::newRow("blanks send no q")
        << QStringLiteral("rice") << QStringLiteral("   ")
        << QByteArray("/api/v1/accounting/items?active_only=0&page=1&per_page=50") << QStringList();
}

// Typed quickly, a search sends one request, after the typing.
void TstAccItemsPage::searchRequest()
{
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(QByteArray, sent);
    QFETCH(QStringList, skus);
    QVERIFY(openPage());
    QCOMPARE(shownSkus().size(), 12);
    QLineEdit *field = m_page->frame()->searchField();
    field->setFocus();
    if (!before.isEmpty()) {
        accTypeText(field, before);
        // Waiting for the rows and for the end of loading keeps the first search's request out of
        // the record that is cleared next.
        QVERIFY(accWaitUntil([this] { return shownSkus() == QStringList{"RICE-01"} && !m_page->isLoading(); }));
    }
    m_bench->standin().clearRequests();
    // The typed text has to replace the earlier search, not be appended to it.
    field->selectAll();
    accTypeText(field, typed);
    QVERIFY(accWaitUntil([this] { return !itemLoads().isEmpty() && !m_page->isLoading(); }));
    // The whole list is compared, so a request sent for a half-typed text would fail here even if
    // the last one were right.
    QCOMPARE(itemLoads(), QList<QByteArray>{sent});
    QCOMPARE(shownSkus().size(), skus.isEmpty() ? 12 : skus.size());
    if (!skus.isEmpty())
        QCOMPARE(shownSkus(), skus);
    // These results fit on one page, so the total in the toolbar equals the rows shown.
    QCOMPARE(m_page->frame()->toolbar()->recordCount()->count(), shownSkus().size());
}

// Page 3 of 5 numbers its rows 101 to 150.
void TstAccItemsPage::rowsAreNumberedAcrossPages()
{
    // Twelve demo items and 238 more make 250, which at 50 to a page fills five pages exactly.
    addItems(238); // 250 in all
    QVERIFY(openPage());
    QCOMPARE(m_page->pagination()->lastPage(), 5);
    m_page->goToPage(3);
    QVERIFY(accWaitUntil([this] { return !m_page->isLoading() && m_page->pagination()->page() == 3; }));
    // The first load of page 1 is in the record too, hence the last entry. Without a search the
    // query has no q at all.
    QCOMPARE(itemLoads().constLast(), QByteArray("/api/v1/accounting/items?active_only=0&page=3&per_page=50"));
    QCOMPARE(m_page->table()->rowCount(), 50);
    // A number is (page - 1) × 50 + row + 1: row 0 of page 3 gives 101 and row 49 gives 150.
    QCOMPARE(m_page->table()->cellAt(0, 0).text, QStringLiteral("101"));
    QCOMPARE(m_page->table()->cellAt(49, 0).text, QStringLiteral("150"));
    // The toolbar counts all the items the service reports, not the 50 rows of the page.
    QCOMPARE(m_page->frame()->toolbar()->recordCount()->count(), 250);
}

void TstAccItemsPage::lateAnswerOfAnOlderSearchIsDropped()
{
    QVERIFY(openPage());
    // The script names the full target with its query, so only the "rice" search is held back and
    // "sugar" gets the demo service's ordinary answer. It must match what the page sends to the
    // letter.
    m_bench->standin().script("GET", kItems + "?active_only=0&q=rice&page=1&per_page=50",
                              AccStandinReply::json(200, {{"items", AccJson::array({{{"id", 1}, {"sku", "RICE-01"}}})},
                                                          {"meta", {{"page", 1}, {"last_page", 1}, {"total", 1}}}})
                                  .heldBack());
    QLineEdit *field = m_page->frame()->searchField();
    accTypeText(field, QStringLiteral("rice"));
    // The first search must have reached the service before more is typed; otherwise the typing
    // delay would merge the two and no late answer would exist.
    QVERIFY(accWaitUntil([this] { return m_bench->standin().heldCount() == 1; }));
    field->selectAll();
    accTypeText(field, QStringLiteral("sugar"));
    // The newer result has to be on screen before the older answer is let go, since the test is
    // about that order.
    QVERIFY(accWaitUntil([this] { return shownSkus() == QStringList{"SUG-01"} && !m_page->isLoading(); }));
    QCOMPARE(m_bench->standin().releaseHeld(), 1);
    // Gives the page the chance to take the late answer in, so the checks below would notice it
    // replacing the rows, the query or the count.
    QVERIFY(m_bench->settle());
    QCOMPARE(shownSkus(), QStringList{"SUG-01"});
    QCOMPARE(m_page->query().search, QStringLiteral("sugar"));
    QCOMPARE(m_page->frame()->toolbar()->recordCount()->count(), 1);
}

// A search that finds nothing says so, not the empty list's hint; clearing
// it brings the hint back for an empty list.
void TstAccItemsPage::searchWithoutAMatchSaysSo()
{
    QVERIFY(openPage());
    accTypeText(m_page->frame()->searchField(), QStringLiteral("no such item"));
    // The page's own query is awaited because the old rows and the old empty text stay readable
    // until the new search is taken up.
    QVERIFY(accWaitUntil([this] { return m_page->query().search == QStringLiteral("no such item") && !m_page->isLoading(); }));
    QCOMPARE(m_page->table()->rowCount(), 0);
    QCOMPARE(m_page->table()->emptyText(), QStringLiteral("No records match the search"));
    AccLocaleController::instance()->setLocale(AccLocale::ar);
    // Compared right after the switch with no wait and no reload, so the text must follow the
    // language by itself.
    QCOMPARE(m_page->table()->emptyText(), QStringLiteral("لا توجد سجلات مطابقة للبحث"));
    AccLocaleController::instance()->setLocale(AccLocale::en);
    m_page->frame()->searchField()->clear();
    QVERIFY(accWaitUntil([this] { return m_page->query().search.isEmpty() && !m_page->isLoading(); }));
    // All twelve items are listed again here; emptyText() can still be compared, as it is the text
    // kept for an empty table.
    QCOMPARE(m_page->table()->emptyText(), QStringLiteral("No items. Add a unit first, then «New item»."));
}

// A first start without units: the empty list says so and "New item" opens nothing.
void TstAccItemsPage::noUnitsOpensNothing()
{
    m_bench->standin().scriptJson("GET", "/api/v1/accounting/units", {{"units", AccJson::array()}});
    // Scripted by path alone, so it answers the list request whatever its query is. An empty list
    // still reports one page.
    m_bench->standin().scriptJson("GET", kItems,
                                  {{"items", AccJson::array()}, {"meta", {{"page", 1}, {"last_page", 1}, {"total", 0}}}});
    QVERIFY(openPage());
    QCOMPARE(m_page->table()->emptyText(), QStringLiteral("No items. Add a unit first, then «New item»."));
    // Taken before the click and compared after settle(), so a request sent late would be counted
    // as well.
    const int before = m_bench->standin().count();
    m_page->frame()->toolbar()->addButton()->click();
    // Lets anything queued by the click run, so that a form opened with a delay would be found
    // below.
    QCoreApplication::processEvents();
    QCOMPARE(snackText(), QStringLiteral("Add a unit of measure first"));
    QVERIFY(!m_bench->window()->findChild<AccItemFormDialog *>());
    QVERIFY(m_bench->settle());
    QCOMPARE(m_bench->standin().count(), before);
}

void TstAccItemsPage::deleteGuard_data()
{
    QTest::addColumn<QString>("sku");
    QTest::addColumn<bool>("dropFlag"); // the row comes without "can_delete"
    QTest::addColumn<QString>("text");  // the tooltip and the message

    // The reason is the service's own text and is shown as it came, in Arabic, although the page
    // is in English.
    QTest::newRow("the service's reason") << QStringLiteral("OLIVE-01") << false << QStringLiteral("للصنف حركات مخزون");
    // With the flag missing, the row counts as not deletable and the page supplies its own
    // wording.
    QTest::newRow("no can_delete") << QStringLiteral("SUG-01") << true << QStringLiteral("Cannot delete item");
}

// A blocked bin explains itself and sends nothing.
void TstAccItemsPage::deleteGuard()
{
    QFETCH(QString, sku);
    QFETCH(bool, dropFlag);
    QFETCH(QString, text);
    for (AccJson &row : m_bench->standin().collection("items").rows()) {
        // The key is removed, not set to false, and it is done on the service's rows before the
        // page loads them.
        if (dropFlag && row["sku"] == sku.toStdString())
            row.erase("can_delete");
    }
    QVERIFY(openPage());
    const int index = int(shownSkus().indexOf(sku));
    QVERIFY(index >= 0);
    // Column 7 holds the row's buttons: action 0 is the pencil and action 1 the bin.
    const AccTableCell cell = m_page->table()->cellAt(index, 7);
    QCOMPARE(cell.actions.at(1).tooltip, text);
    // A blocked bin stays enabled, because pressing it is how the user gets the explanation as a
    // message.
    QVERIFY(cell.actions.at(1).enabled);
    m_bench->standin().clearRequests();
    Q_EMIT m_page->table()->actionTriggered(index, QStringLiteral("delete"));
    QCoreApplication::processEvents();
    QCOMPARE(snackText(), text);
    // The guard comes before the question, so nobody is asked to confirm a deletion that cannot
    // happen.
    QVERIFY(m_questions->asked().isEmpty());
    QVERIFY(m_bench->settle());
    QCOMPARE(m_bench->standin().count(), 0);
}

// The row's bin spins and its buttons rest until the answer; a refusal shows
// the service's text and keeps the row; a success reloads without it.
void TstAccItemsPage::deletionRunsOnItsRow()
{
    QVERIFY(openPage());
    const int milk = int(shownSkus().indexOf(QStringLiteral("MILK-01")));
    // Milk has id 9. The refusal is held back so that the row can be inspected while the request
    // is running.
    m_bench->standin().script("DELETE", kItems + "/9",
                              AccStandinReply::message(422, QStringLiteral("الصنف مستخدم في وصفة")).heldBack());
    // By keyboard: the table takes the focus, the arrows reach the row (not
    // selecting it) and its buttons, Enter presses the bin.
    AccDataTable *table = m_page->table();
    QCOMPARE(table->focusPolicy(), Qt::StrongFocus);
    table->setFocus();
    // The first Down reaches row 0, so row n takes n + 1 presses; the loop therefore includes
    // `milk` itself.
    for (int i = 0; i <= milk; ++i)
        QTest::keyClick(table, Qt::Key_Down);
    QCOMPARE(table->activeRow(), milk);
    QVERIFY(table->selectedRows().isEmpty());
    // The first Right reaches the pencil (0), the second the bin (1).
    QTest::keyClick(table, Qt::Key_Right);
    QTest::keyClick(table, Qt::Key_Right);
    QCOMPARE(table->keyboardAction(), 1);
    QTest::keyClick(table, Qt::Key_Return);
    // A held request shows that the question was answered yes and the DELETE has left the page.
    QVERIFY(accWaitUntil([this] { return m_bench->standin().heldCount() == 1; }));
    QCOMPARE(m_questions->asked().constFirst().text, QStringLiteral("Delete this item?\nFresh milk"));
    QVERIFY(m_page->isDeleting(9));
    const AccTableCell busy = m_page->table()->cellAt(milk, 7);
    QVERIFY(busy.actions.at(1).busy && !busy.actions.at(0).enabled);
    // Only the row being deleted rests; the bin of the next row can still be pressed.
    QVERIFY(m_page->table()->cellAt(milk + 1, 7).actions.at(1).enabled);
    // A second press on the busy row must stop before the question, so the number of questions
    // stays at one.
    Q_EMIT m_page->table()->actionTriggered(milk, QStringLiteral("delete"));
    QCOMPARE(m_questions->asked().size(), 1);
    m_bench->standin().releaseHeld();
    QVERIFY(accWaitUntil([this] { return !m_page->isDeleting(9); }));
    QCOMPARE(snackText(), QStringLiteral("الصنف مستخدم في وصفة"));
    QVERIFY(shownSkus().contains(QStringLiteral("MILK-01")));

    // Without the scripted refusal, the next DELETE reaches the demo service itself, which removes
    // the row.
    m_bench->standin().clearScripts();
    Q_EMIT m_page->table()->actionTriggered(milk, QStringLiteral("delete"));
    QVERIFY(accWaitUntil([this] { return !shownSkus().contains(QStringLiteral("MILK-01")) && !m_page->isLoading(); }));
    QCOMPARE(snackText(), QStringLiteral("Item deleted"));
}

void TstAccItemsPage::whereTheListGoes_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("page"); // the page loaded after it

    QTest::newRow("save") << QStringLiteral("save") << 2;
    QTest::newRow("delete") << QStringLiteral("delete") << 2;
    QTest::newRow("import") << QStringLiteral("import") << 1;
    QTest::newRow("link by barcode") << QStringLiteral("link") << 1;
    QTest::newRow("import from menu") << QStringLiteral("menu") << 1;
}

// After a save or a deletion the page stays; after an import, a link or an
// import from menu the list starts again at page 1.
void TstAccItemsPage::whereTheListGoes()
{
    QFETCH(QString, action);
    QFETCH(int, page);
    // With the twelve demo items that is 112, or pages of 50, 50 and 12. Page 2 therefore still
    // exists after one item is removed.
    addItems(100); // three pages
    QTemporaryDir dir;
    AccScriptedFileDialogs dialogs;
    QVERIFY(openPage());
    // Starting on page 2 makes "stays" and "starts again" give different results.
    m_page->goToPage(2);
    QVERIFY(accWaitUntil([this] { return !m_page->isLoading() && m_page->pagination()->page() == 2; }));
    // Cleared once page 2 is shown, so the single load expected below can only be the one the
    // action caused.
    m_bench->standin().clearRequests();

    if (action == u"save") {
        // The form is opened on an existing row and saved unchanged, and it must be findable as
        // soon as openForm() returns.
        m_page->openForm(AccJsonRecord(m_page->rows().constFirst()));
        auto *dialog = m_bench->window()->findChild<AccItemFormDialog *>();
        QVERIFY(dialog);
        dialog->save();
    } else if (action == u"delete") {
        Q_EMIT m_page->table()->actionTriggered(0, QStringLiteral("delete"));
    } else if (action == u"import") {
        // A small workbook the service reads: one new item.
        QFile workbook(dir.filePath(QStringLiteral("items.xlsx")));
        QVERIFY(workbook.open(QIODevice::WriteOnly));
        workbook.write(accStandinWorkbook({QStringLiteral("sku"), QStringLiteral("name")},
                                          {{QStringLiteral("SALT-01"), QStringLiteral("Sea salt")}}));
        // Closing writes the buffered bytes out, so the page reads a complete workbook.
        workbook.close();
        // The answer is set before the click, as the page asks for a file in response to it.
        dialogs.answerOpen(workbook.fileName());
        m_page->importButton()->click();
    } else if (action == u"link") {
        m_page->linkByBarcodeButton()->click();
    } else {
        m_page->importFromMenuButton()->click();
    }
    QVERIFY(accWaitUntil([this] { return !itemLoads().isEmpty() && !m_page->isLoading(); }, 10000));
    QCOMPARE(itemLoads().size(), 1);
    QCOMPARE(m_page->pagination()->page(), page);
    QCOMPARE(itemLoads().constFirst(),
             QByteArray("/api/v1/accounting/items?active_only=0&page=") + QByteArray::number(page) + "&per_page=50");
    QVERIFY(!snackText().isEmpty());
    // The units and the setup were fetched once, with the first load.
    QCOMPARE(m_bench->standin().requestsTo(kSetup), 0);
}

// A missing figure of the link answer reads 0; the import from menu sends
// the first unit.
void TstAccItemsPage::linkAnswerWithoutAFigureShowsZero()
{
    // Covers two ways a figure can be absent: skipped_conflicts is null, and the stock-only figure
    // has no key at all. Both read 0 in the message.
    m_bench->standin().scriptJson("POST", kLink, {{"linked", 4}, {"skipped_existing_recipe", 1},
                                                   {"skipped_conflicts", nullptr}, {"unmatched_menu", 2}});
    QVERIFY(openPage());
    m_page->linkByBarcodeButton()->click();
    QVERIFY(accWaitUntil([this] { return snackText().startsWith(QStringLiteral("Linked")); }));
    QCOMPARE(snackText(), QStringLiteral("Linked: 4 — skipped: 1 — conflicts: 0 — menu only: 2 — stock only: 0"));
    QCOMPARE(m_questions->asked().constFirst().text, QStringLiteral("Create 1:1 recipes for matching barcodes without changing "
                                                        "existing recipes. Continue?"));
    QVERIFY(!m_questions->asked().constFirst().destructive);
    // The link reloads the list; the next bulk action waits until that is over and the buttons are
    // free again.
    QVERIFY(accWaitUntil([this] { return !m_page->isLoading() && m_page->linkByBarcodeButton()->isEnabled(); }));

    m_page->importFromMenuButton()->click();
    QVERIFY(accWaitUntil([this] { return snackText().startsWith(QStringLiteral("New stock")); }));
    QByteArray body;
    for (const AccRecordedRequest &request : m_bench->standin().requests()) {
        // Matched by the end of the path, and compared below as compact JSON text, so an extra key
        // in the body would fail too.
        if (request.path.endsWith("/import-from-menu"))
            body = QByteArray::fromStdString(request.json().dump());
    }
    QCOMPARE(body, QByteArray(R"({"unit_id":1})"));
}

// The export asks for every item of the search, not only the page shown; its
// button spins and rests while it runs, and a second press sends nothing.
void TstAccItemsPage::exportCoversTheSearch()
{
    QTemporaryDir dir;
    AccScriptedFileDialogs dialogs;
    QVERIFY(openPage());
    // Set with blanks around it; the export target below carries the trimmed q=oil and no page or
    // per_page.
    m_page->setSearch(QStringLiteral(" oil "));
    QVERIFY(accWaitUntil([this] { return !m_page->isLoading() && shownSkus().size() == 2; }));
    const QByteArray target = kItems + "/export?active_only=0&q=oil";
    AccStandinReply workbook;
    workbook.contentType = "application/octet-stream";
    // The four bytes a ZIP archive, and so an xlsx workbook, starts with. The test needs no
    // readable content.
    workbook.body = "PK\x03\x04";
    m_bench->standin().script("GET", target, workbook.heldBack());
    // Set before the click, so the save question is answered with this path whenever the page asks
    // it.
    dialogs.answerSave(dir.filePath(QStringLiteral("items.xlsx")));
    m_page->exportButton()->click();
    QVERIFY(accWaitUntil([this] { return m_bench->standin().heldCount() == 1; }));
    QVERIFY(m_page->exportButton()->isBusy() && !m_page->exportButton()->isEnabled());
    QVERIFY(!m_page->printButton()->isEnabled());
    // Qt ignores click() on a disabled button, so the resting state alone keeps the second press
    // from starting an export.
    m_page->exportButton()->click();
    m_bench->standin().releaseHeld();
    QVERIFY(accWaitUntil([this] { return !m_page->exportButton()->isBusy(); }));
    QVERIFY(m_bench->settle());
    QCOMPARE(m_bench->standin().requestsTo(kItems + "/export"), 1);
    // One save question for two presses: the second press did not reach the dialog either.
    QCOMPARE(dialogs.saveRequests().size(), 1);
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("items.xlsx"))));
    QVERIFY(m_page->exportButton()->isEnabled() && m_page->printButton()->isEnabled());
}

void TstAccItemsPage::setup_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("menuShown");
    QTest::addColumn<bool>("linkShown");

    QTest::newRow("unified, both allowed")
        << 200 << QByteArray(R"({"unified_products":true,"can_link":true,"can_create":true,"matchable_pairs":2})")
        << true << true;
    // The number 1 does not count as true, so both buttons stay hidden even though both
    // permissions are given.
    QTest::newRow("not unified") << 200 << QByteArray(R"({"unified_products":1,"can_link":true,"can_create":true})")
                                 << false << false;
    // The text "1" is no true either, which hides the import while the link stays. The answer also
    // has no matchable_pairs, which the last check of setup() relies on.
    QTest::newRow("link only") << 200 << QByteArray(R"({"unified_products":true,"can_link":true,"can_create":"1"})")
                               << false << true;
    QTest::newRow("failed setup") << 500 << QByteArray(R"({"message":"Server error"})") << false << false;
}

// The setup decides the bulk buttons; a failed one is never shown and leaves
// the page usable. A link with no pairs to link answers without asking.
void TstAccItemsPage::setup()
{
    QFETCH(int, status);
    QFETCH(QByteArray, answer);
    QFETCH(bool, menuShown);
    QFETCH(bool, linkShown);
    m_bench->standin().script("GET", kSetup, status, answer);
    QVERIFY(openPage());
    // isVisibleTo() tells whether the button would show within the page, whatever the state of the
    // window around it.
    QCOMPARE(m_page->importFromMenuButton()->isVisibleTo(m_page), menuShown);
    QCOMPARE(m_page->linkByBarcodeButton()->isVisibleTo(m_page), linkShown);
    QVERIFY(!m_page->errorText());
    QCOMPARE(shownSkus().size(), 12);
    QVERIFY(m_page->printButton()->isEnabled() && m_page->exportButton()->isEnabled());
    // Only the "link only" row gets here. The message is compared straight after the call, so it
    // must be set before anything is sent.
    if (linkShown && !menuShown) {
        m_page->linkByBarcode();
        QCOMPARE(snackText(), QStringLiteral("No barcode pairs ready to link"));
        QVERIFY(m_questions->asked().isEmpty());
    }
}

void TstAccItemsPage::pictures_data()
{
    QTest::addColumn<int>("locale");
    QTest::addColumn<QSize>("window");
    for (const AccLocale language : {AccLocale::ar, AccLocale::en}) {
        const QByteArray code = language.code().toLatin1();
        // The tag becomes part of the file name, as in items_page_ar_wide.png, so tags have to
        // differ.
        QTest::addRow("%s_wide", code.constData()) << int(language) << QSize(1280, 800);
        QTest::addRow("%s_narrow", code.constData()) << int(language) << QSize(390, 760);
        QTest::addRow("%s_1366", code.constData()) << int(language) << QSize(1366, 768);
        QTest::addRow("%s_1024", code.constData()) << int(language) << QSize(1024, 700);
    }
}

void TstAccItemsPage::pictures()
{
    ACC_PICTURES_ONLY();
    QFETCH(int, locale);
    QFETCH(QSize, window);
    AccLocaleController::instance()->setLocale(AccLocale(static_cast<AccLocale::Value>(locale)));
    // Sized before the page is opened, so the page is laid out at this width from the start.
    m_bench->window()->resize(window);
    QVERIFY(openPage());
    // The keyboard on the second row's pencil.
    m_page->table()->setFocus();
    QTest::keyClick(m_page->table(), Qt::Key_Down);
    QTest::keyClick(m_page->table(), Qt::Key_Down);
    // In a right-to-left table the buttons lie the other way, so the arrow that leads to them is
    // Left.
    QTest::keyClick(m_page->table(), m_page->table()->isRightToLeft() ? Qt::Key_Left : Qt::Key_Right);
    QCoreApplication::processEvents();
    const QImage image = m_bench->window()->grab().toImage();
    const QString name = QStringLiteral("items_page_%1.png").arg(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(image.save(QDir(accTestOutputFolder()).filePath(name)));
}

// The class with Q_OBJECT is defined in a .cpp, so its generated meta-object code has to be
// included below it.
QTEST_MAIN(TstAccItemsPage)
#include "tst_acc_items_page.moc"
