#include "core/acc_json_coercion.h"
#include "l10n/acc_locale_controller.h"
#include "printing/preview/acc_print_preview_page.h"
#include "screens/modules/inventory/acc_inventory_page.h"
#include "support/acc_page_bench.h"
#include "support/acc_page_test.h"
#include "support/acc_pixels.h"
#include "support/acc_scripted_file_dialogs.h"
#include "support/acc_standin.h"
#include "support/acc_test_runner.h"
#include "support/acc_typing.h"
#include "theme/acc_theme.h"
#include "utils/acc_clock.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_excel_button.h"
#include "widgets/acc_filter_chip.h"
#include "widgets/acc_page_layout.h"
#include "widgets/acc_pagination_bar.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_snack_bar.h"
#include "widgets/acc_value_box.h"
#include "widgets/acc_warehouse_filter.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Scripted without a query, as in lowMarking_data's test, this path answers the page's request
// although that carries page and per_page. An answer scripted through target() is tied to one
// exact query instead.
constexpr const char *kInventory = "/api/v1/accounting/inventory";
constexpr const char *kExport = "/api/v1/accounting/inventory/export";

// The table's columns.
enum Column { number, sku, name, warehouse, unit, qty, minStock, badge };

// A text without the left-to-right isolates that figures are wrapped in.
QString plain(QString text)
{
    // U+2066 opens the isolate and U+2069 closes it. Both are invisible, so without this step
    // "4.5" from a cell would differ from the literal "4.5". The argument is a copy, so the
    // caller's text stays as it was.
    return text.remove(QChar(0x2066)).remove(QChar(0x2069));
}

// A negative total stands for "as many as there are rows", so rowsOf(3) alone reports 3 on page 1
// of 1. An explicit total may exceed the rows given: 50 rows with page 1, last page 5 and total
// 230 describe one page of a longer list. A total of 0 is kept as 0.
AccJson answerOf(const AccJson &rows, int page = 1, int lastPage = 1, int total = -1)
{
    return {{"stock", rows},
            {"meta", {{"total", total < 0 ? int(rows.size()) : total}, {"page", page}, {"last_page", lastPage}}}};
}

// `count` rows of item i in warehouse 1, quantity i.
AccJson rowsOf(int count, int first = 1)
{
    // Starting from an array means that a count of 0 still gives an empty list.
    AccJson rows = AccJson::array();
    // Item id, quantity and SKU come from the same number, so expected figures can be worked out:
    // rowsOf(50, 101) gives items 101 to 150, SKUs S101 to S150 and a quantity sum of 50 × (101 +
    // 150) / 2 = 6275.
    for (int i = first; i < first + count; ++i)
        rows.push_back({{"item_id", i}, {"warehouse_id", 1}, {"qty", i},
                        {"item", {{"sku", std::string("S").append(std::to_string(i))}}}});
    return rows;
}

// The query has to be percent-encoded already and to keep the page's parameter order (warehouse,
// low stock, search, page, page size), because recorded targets are compared byte for byte.
QByteArray target(const char *query)
{
    return QByteArray(kInventory) + '?' + query;
}

} // namespace

// The stock-on-hand page: what it asks the service, how rows read and are
// marked, paging, searching, failures, export and print; and its pictures.
class TestAccInventoryPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { accApplyProgramLook(qApp); }
    // Qt runs this before each test function and again before each data row. The pinned time, 5
    // March 2025 at 09:30, reappears in the suggested export name and in the print job name, so
    // changing it breaks those comparisons.
    void init() { m_bench = accStartPageTest(QDateTime(QDate(2025, 3, 5), QTime(9, 30))); }
    void cleanup()
    {
        // The page was handed to the bench by host(), so this pointer is dropped before the bench
        // is taken down and cannot dangle into the next test.
        m_page = nullptr;
        accEndPageTest(m_bench);
    }

    // Filters are added one after the other on the same page, so a later request has to carry the
    // earlier ones as well.
    void filtersSent()
    {
        open();
        QCOMPARE(targets(), QList<QByteArray>({target("page=1&per_page=50")}));
        QCOMPARE(m_page->warehouseButton()->text(), QStringLiteral("All warehouses"));

        m_page->setWarehouseFilter(2, QStringLiteral("Kitchen"));
        QVERIFY(m_bench->settle());
        QTest::mouseClick(m_page->lowStockChip(), Qt::LeftButton);
        QVERIFY(m_bench->settle());
        // The log was not read between the two changes, so it holds both requests in order; the
        // second still has warehouse_id=2.
        QCOMPARE(targets(), QList<QByteArray>({target("warehouse_id=2&page=1&per_page=50"),
                                               target("warehouse_id=2&low_stock_only=1&page=1&per_page=50")}));
        QCOMPARE(m_page->warehouseButton()->text(), QStringLiteral("Kitchen"));

        // Five keys, one request once the typing stops, the text trimmed.
        accTypeText(m_page->frame()->searchField(), QStringLiteral(" زيت "));
        // The request leaves only after the typing delay, so the test first waits for it to appear
        // and then for its answer. The typed spaces are gone from the query, and the three letters
        // arrive as two UTF-8 bytes each: D8 B2, D9 8A, D8 AA.
        QVERIFY(accWaitUntil([&] { return m_bench->standin().count() > 0; }));
        QVERIFY(m_bench->settle());
        QCOMPARE(targets(), QList<QByteArray>({target(
                                "warehouse_id=2&low_stock_only=1&search=%D8%B2%D9%8A%D8%AA&page=1&per_page=50")}));
        // The demo's oil in the kitchen: 6 against a minimum of 20.
        QCOMPARE(m_page->rows().size(), 1);

        AccScriptedFileDialogs dialogs;
        // The save dialog is answered with a cancel, so no file is needed. The export request is
        // still expected, with the same filters as the list but without page and per_page.
        dialogs.cancelSave();
        accRunTask(m_page->exportExcel());
        QVERIFY(m_bench->settle());
        QCOMPARE(targets(), QList<QByteArray>({QByteArray(kExport) +
                                               "?warehouse_id=2&low_stock_only=1&search=%D8%B2%D9%8A%D8%AA"}));

        // Back to all warehouses from the warehouse list: page 1, no warehouse.
        m_page->pickWarehouseFilter();
        // Choosing an entry closes the dialog and may delete it; a QPointer turns null then
        // instead of dangling.
        QPointer<QWidget> dialog;
        QVERIFY(accWaitUntil([&] {
            dialog = m_bench->window()->findChild<QWidget *>(QStringLiteral("accChoiceListDialog"));
            return dialog != nullptr;
        }));
        const QList<QPushButton *> entries = dialog->findChildren<QPushButton *>(QStringLiteral("accChoiceEntry"));
        // The click below relies on the entry for all warehouses being the first one found, which
        // the button's text confirms afterwards. The count fails early if the demo's warehouses
        // change.
        QCOMPARE(entries.size(), 4);
        QTest::mouseClick(entries.at(0), Qt::LeftButton);
        QVERIFY(accWaitUntil([&] { return m_page->warehouseButton()->text() == QStringLiteral("All warehouses"); }));
        QVERIFY(m_bench->settle());
        // Opening the list fetched the warehouses, and the choice then loaded the stock again.
        // Only warehouse_id is gone; the low-stock and search filters survive.
        QCOMPARE(targets(), QList<QByteArray>({"/api/v1/accounting/warehouses",
                                               target("low_stock_only=1&search=%D8%B2%D9%8A%D8%AA&page=1&per_page=50")}));
    }

    void lowMarking_data()
    {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QString>("qtyText");
        QTest::addColumn<QString>("minText");
        QTest::addColumn<bool>("low");
        // A row is low when its quantity is strictly under a minimum that is above zero. So 4.5
        // against 5 is low and 5 against 5 is not, and neither is −1 against 0 nor −5 against −3,
        // although both are smaller.
        QTest::newRow("4.5 under 5") << QByteArray(R"({"qty": 4.5, "item": {"min_stock": 5}})") << "4.5" << "5" << true;
        QTest::newRow("equal") << QByteArray(R"({"qty": 5, "item": {"min_stock": 5}})") << "5" << "5" << false;
        // Negative figures are shown with the real minus sign U+2212, not with a hyphen, so the
        // expected text has to use it too.
        QTest::newRow("minimum 0") << QByteArray(R"({"qty": -1, "item": {"min_stock": 0}})") << "\u22121" << "0" << false;
        QTest::newRow("negative minimum") << QByteArray(R"({"qty": -5, "item": {"min_stock": -3}})") << "\u22125"
                                          << "\u22123" << false;
        // A missing minimum shows a dash, while one that cannot be read as a number counts as 0
        // and shows "0". Neither can mark a row low.
        QTest::newRow("no minimum") << QByteArray(R"({"qty": 1, "item": {"sku": "A"}})") << "1" << "—" << false;
        QTest::newRow("minimum abc") << QByteArray(R"({"qty": 1, "item": {"min_stock": "abc"}})") << "1" << "0" << false;
        // Numbers sent as text count as well: "2.50" becomes 2.5, and 2 is under it.
        QTest::newRow("minimum as text") << QByteArray(R"({"qty": 2, "item": {"min_stock": "2.50"}})") << "2" << "2.5"
                                         << true;
        // A missing quantity counts as 0, which is under 5, so the row is marked.
        QTest::newRow("no qty") << QByteArray(R"({"item": {"min_stock": 5}})") << "0" << "5" << true;
        // Figures are grouped by thousands and rounded to two decimals: 1234.567 reads 1,234.57.
        QTest::newRow("no item") << QByteArray(R"({"qty": 1234.567})") << "1,234.57" << "—" << false;
    }
    void lowMarking()
    {
        QFETCH(QByteArray, row);
        QFETCH(QString, qtyText);
        QFETCH(QString, minText);
        QFETCH(bool, low);
        m_bench->standin().scriptJson("GET", kInventory, answerOf(AccJson::array({AccJson::parse(row.toStdString())})));
        open();
        AccDataTable *table = m_page->table();
        const AccTableCell qtyCell = table->cellAt(0, qty);
        QCOMPARE(plain(qtyCell.text), qtyText);
        // Colours are compared as ARGB numbers, red for a low row and near black otherwise. The
        // weight of 800 below is the same in both cases, so only colour and badge tell them apart.
        QCOMPARE(uint(qtyCell.color), low ? 0xFFDC2626u : 0xFF1C1C1Eu);
        QCOMPARE(qtyCell.weight, 800);
        QCOMPARE(plain(table->cellAt(0, minStock).text), minText);
        QCOMPARE(table->cellAt(0, badge).text, low ? QStringLiteral("Low") : QString());
    }

    void cells()
    {
        // The first row is complete. The second has no SKU and no Arabic name, and gives unit and
        // warehouse as bare strings where the first has objects.
        m_bench->standin().scriptJson("GET", kInventory, answerOf(AccJson::parse(R"([
            {"qty": 1, "item": {"sku": "OIL-01", "name": "Oil", "name_ar": "زيت", "unit": {"code": "L"}},
             "warehouse": {"name": "Kitchen", "name_ar": "مخزن المطبخ"}},
            {"qty": 1, "item": {"name": "Salt", "unit": "KG"}, "warehouse": "MAIN"}])")));
        // The language is set before the page is made, so the first load already fills the cells
        // in Arabic.
        AccLocaleController::instance()->setLocale(AccLocale::ar);
        open();
        AccDataTable *table = m_page->table();
        const QStringList first = {table->cellAt(0, number).text, plain(table->cellAt(0, sku).text),
                                   table->cellAt(0, name).text, table->cellAt(0, warehouse).text,
                                   table->cellAt(0, unit).text};
        // The warehouse named in the language on show; no code, no dash.
        QCOMPARE(first, QStringList({"1", "OIL-01", "زيت", "مخزن المطبخ", "L"}));
        QCOMPARE(uint(table->cellAt(0, sku).color), 0xFFE9252Eu);
        const QStringList second = {table->cellAt(1, number).text, plain(table->cellAt(1, sku).text),
                                    table->cellAt(1, name).text, table->cellAt(1, warehouse).text,
                                    table->cellAt(1, unit).text};
        // With no Arabic name the plain name is used. The bare strings "KG" and "MAIN" are not
        // taken as a code or a name, so those cells show a dash like the missing SKU.
        QCOMPARE(second, QStringList({"2", "—", "Salt", "—", "—"}));
    }

    void searchPagingAndFigures()
    {
        // Page 1 of 5 for "ric", page 3 of the same list, and "ri" answered late.
        m_bench->standin().scriptJson("GET", target("search=ric&page=1&per_page=50"), answerOf(rowsOf(50), 1, 5, 230));
        m_bench->standin().scriptJson("GET", target("search=ric&page=3&per_page=50"),
                                      answerOf(rowsOf(50, 101), 3, 5, 230));
        // Items 900 to 902 are unlike anything in the "ric" list, so if this answer were wrongly
        // applied the first SKU would be S900 and the row count 3.
        m_bench->standin().script("GET", target("search=ri&page=1&per_page=50"),
                                  AccStandinReply::json(200, answerOf(rowsOf(3, 900)), 900));
        open();
        // Called only to empty the log: the first load must not count in the checks of count()
        // below.
        targets();

        // Two changes within the search delay: one request, for the final text.
        accTypeText(m_page->frame()->searchField(), QStringLiteral("ri"));
        // Typing alone sends nothing; the delay is still running when the next letter comes and
        // starts it anew.
        QCOMPARE(m_bench->standin().count(), 0);
        accTypeText(m_page->frame()->searchField(), QStringLiteral("c"));
        QVERIFY(accWaitUntil([&] { return m_bench->standin().count() > 0; }));
        QVERIFY(m_bench->settle());
        QCOMPARE(targets(), QList<QByteArray>({target("search=ric&page=1&per_page=50")}));

        AccDataTable *table = m_page->table();
        m_page->goToPage(3);
        QVERIFY(m_bench->settle());
        // Row numbers run on across pages: two full pages of 50 come before page 3, so its first
        // row is 101.
        QCOMPARE(table->cellAt(0, number).text, QStringLiteral("101"));
        QCOMPARE(m_page->pagination()->page(), 3);
        QVERIFY(m_page->pagination()->isVisible());
        // The count of every page, the quantity of this one: 101 + … + 150.
        QCOMPARE(m_page->itemCountBox()->text(), QStringLiteral("230"));
        QCOMPARE(plain(m_page->totalQtyBox()->text()), QStringLiteral("6,275"));

        // A late answer for an older search is dropped.
        targets();
        // Setting the text replaces "ric" as a whole. The list was on page 3, yet both searches
        // ask for page 1, since a changed filter starts the list again.
        m_page->frame()->searchField()->setText(QStringLiteral("ri"));
        QVERIFY(accWaitUntil([&] { return m_bench->standin().count() > 0; }));
        // Changed only after the request for "ri" has left, so that both are on their way together
        // and the older one, held up by its delay, is answered last.
        m_page->frame()->searchField()->setText(QStringLiteral("ric"));
        QVERIFY(accWaitUntil([&] { return m_bench->standin().count() > 1; }));
        // Every answer has landed, the late one for "ri" too.
        QVERIFY(m_bench->settle());
        QCOMPARE(targets(), QList<QByteArray>({target("search=ri&page=1&per_page=50"),
                                               target("search=ric&page=1&per_page=50")}));
        QCOMPARE(table->cellAt(0, number).text, QStringLiteral("1"));
        QCOMPARE(plain(table->cellAt(0, sku).text), QStringLiteral("S1"));
        QCOMPARE(m_page->rows().size(), 50);
    }

    void selectionAndKeys()
    {
        // The full list holds items 1, 2 and 3 and the low-stock list items 2 and 3, all in
        // warehouse 1. Item 3 is therefore in both, at different positions.
        m_bench->standin().scriptJson("GET", target("page=1&per_page=50"), answerOf(rowsOf(3)));
        m_bench->standin().scriptJson("GET", target("low_stock_only=1&page=1&per_page=50"), answerOf(rowsOf(2, 2)));
        open();
        AccDataTable *table = m_page->table();
        // Up without a selection takes the last row; Down then stays on it.
        QTest::keyClick(table, Qt::Key_Up);
        // A selection is named "item/warehouse", so 3/1 is item 3 in warehouse 1, the last of the
        // three rows.
        QCOMPARE(m_page->selectedId(), QStringLiteral("3/1"));
        QTest::keyClick(table, Qt::Key_Down);
        QCOMPARE(m_page->selectedId(), QStringLiteral("3/1"));
        // The row stays selected where the new list still holds it, by item and warehouse.
        QTest::mouseClick(m_page->lowStockChip(), Qt::LeftButton);
        QVERIFY(m_bench->settle());
        QCOMPARE(m_page->selectedId(), QStringLiteral("3/1"));
        // Item 3 moved from index 2 to index 1, which shows that the highlighted row follows the
        // id and not the old position.
        QCOMPARE(table->selectedRows(), QSet<int>({1}));
        // Gone from the list: cleared.
        QTest::mouseClick(m_page->lowStockChip(), Qt::LeftButton);
        QVERIFY(m_bench->settle());
        // Scripting the same target again replaces its earlier answer. The chip was switched off
        // first, so reload() asks for exactly this target and gets a list with item 1 only.
        m_bench->standin().scriptJson("GET", target("page=1&per_page=50"), answerOf(rowsOf(1)));
        m_page->reload();
        QVERIFY(m_bench->settle());
        QCOMPARE(m_page->selectedId(), QString());
    }

    void failures()
    {
        // 60 items over two pages, so that page 2 exists and asking for it is a valid step that
        // the service then refuses.
        m_bench->standin().scriptJson("GET", target("page=1&per_page=50"), answerOf(rowsOf(50), 1, 2, 60));
        m_bench->standin().script("GET", target("page=2&per_page=50"), AccStandinReply::message(503, QStringLiteral("Busy")));
        m_bench->standin().script("GET", target("warehouse_id=2&page=1&per_page=50"),
                                  AccStandinReply::message(500, QStringLiteral("Broken")));
        open();
        AccDataTable *table = m_page->table();

        // A failed page change: a snack bar, rows 1–50 under page 1.
        m_page->goToPage(2);
        QVERIFY(m_bench->settle());
        QVERIFY(snackTexts().contains(QStringLiteral("Busy")));
        // The page number has to go back together with the rows: page 2 above rows 1 to 50 would
        // name the wrong page.
        QCOMPARE(m_page->pagination()->page(), 1);
        QCOMPARE(table->cellAt(0, number).text, QStringLiteral("1"));
        QCOMPARE(table->cellAt(49, number).text, QStringLiteral("50"));
        QCOMPARE(m_page->frame()->shown(), AccPageLayout::Shown::body);

        // A failed filter change: no old rows, the error with its retry.
        m_page->setWarehouseFilter(2, QStringLiteral("Kitchen"));
        QVERIFY(m_bench->settle());
        QCOMPARE(m_page->frame()->shown(), AccPageLayout::Shown::error);
        // A failed page change may keep its rows because they still belong to the same list. After
        // a filter change they would be stock of all warehouses under the name "Kitchen", so they
        // are removed, and with them the count and the means to print or export.
        QVERIFY(m_page->rows().isEmpty());
        QCOMPARE(m_page->itemCountBox()->text(), QStringLiteral("0"));
        QVERIFY(!m_page->printButton()->isEnabled());
        QVERIFY(!m_page->exportButton()->isEnabled());
        // Replaces the scripted 500. The filter was kept through the failure, so the reload asks
        // for this same target and now succeeds.
        m_bench->standin().scriptJson("GET", target("warehouse_id=2&page=1&per_page=50"), answerOf(rowsOf(2)));
        m_page->reload(); // the retry's action
        QVERIFY(m_bench->settle());
        QCOMPARE(m_page->frame()->shown(), AccPageLayout::Shown::body);
        QCOMPARE(m_page->rows().size(), 2);
    }

    void emptyList()
    {
        m_bench->standin().scriptJson("GET", kInventory, answerOf(AccJson::array()));
        open();
        QCOMPARE(m_page->itemCountBox()->text(), QStringLiteral("0"));
        QCOMPARE(plain(m_page->totalQtyBox()->text()), QStringLiteral("0"));
        QVERIFY(!m_page->exportButton()->isEnabled());
        QVERIFY(!m_page->printButton()->isEnabled());
        QVERIFY(!m_page->pagination()->isVisible());
        // Calls the export directly although its button is disabled: it answers with a message
        // and, as the last check shows, sends no export request.
        accRunTask(m_page->exportExcel());
        QCOMPARE(snackTexts(), QStringLiteral("Nothing to export"));
        // Print is disabled on an empty list, and a disabled action never
        // runs, whoever calls it: nothing printed, nothing more said.
        accRunTask(m_page->printReport());
        // snackTexts() joins several bars with "|", so a second message would change this text
        // even if it repeated the first.
        QCOMPARE(snackTexts(), QStringLiteral("Nothing to export"));
        QCOMPARE(targets(), QList<QByteArray>({target("page=1&per_page=50")}));
    }

    void exportPaths_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        // An .xlsx ending counts in upper or lower case and is left alone. Any other name gets
        // .xlsx added at its end, so stock.xls keeps its own ending and becomes stock.xls.xlsx.
        QTest::newRow("upper case kept") << "Stock.XLSX" << "Stock.XLSX";
        QTest::newRow("no extension") << "stock" << "stock.xlsx";
        QTest::newRow("another extension") << "stock.xls" << "stock.xls.xlsx";
    }
    void exportPaths()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        open();
        // The folder and the exported file in it are removed when this object goes out of scope.
        QTemporaryDir folder;
        AccScriptedFileDialogs dialogs;
        dialogs.answerSave(folder.filePath(chosen));
        accRunTask(m_page->exportExcel());
        QVERIFY(m_bench->settle());
        QCOMPARE(dialogs.saveRequests().size(), 1);
        QCOMPARE(dialogs.saveRequests().constFirst().suggestedName, QStringLiteral("inventory-2025-03-05_0930.xlsx"));
        QCOMPARE(dialogs.saveRequests().constFirst().title, QStringLiteral("Export Excel"));
        QCOMPARE(dialogs.saveRequests().constFirst().extensions, QStringList({"xlsx"}));
        // Where file names are case-sensitive, this also proves that the chosen spelling was kept.
        // The size check after it rules out a file that was created but left empty.
        QVERIFY(QFile::exists(folder.filePath(written)));
        QVERIFY(QFileInfo(folder.filePath(written)).size() > 4);
        QCOMPARE(snackTexts(), QStringLiteral("Excel file saved"));
        QVERIFY(m_page->exportButton()->isEnabled());
        QVERIFY(!m_page->exportButton()->isBusy());
    }

    void printing()
    {
        AccLocaleController::instance()->setLocale(AccLocale::ar);
        open();
        const AccInventoryPrintOptions options = m_page->printOptions();
        // With no warehouse chosen, the report's warehouse name is the translated text for all
        // warehouses, and an empty search field gives no search at all.
        QCOMPARE(options.warehouseName, QStringLiteral("كل المستودعات"));
        QVERIFY(options.allWarehouses);
        QVERIFY(!options.lowStockOnly);
        QVERIFY(!options.search);

        m_page->printReport();
        // The preview may be deleted once it is closed, so it is held by a QPointer. The condition
        // below both stores the current preview and tests it, which is why the assignment is
        // wrapped in bool().
        QPointer<AccPrintPreviewPage> preview;
        QVERIFY(accWaitUntil([&] { return bool(preview = AccPrintPreviewPage::current(m_bench->window())); }));
        QCOMPARE(preview->jobName(), QStringLiteral("inventory-20250305-0930"));
        QCOMPARE(preview->title(), QStringLiteral("تقرير المخزون"));
        // Printing stays disabled for as long as the preview is open. That is why printReport() is
        // started above without waiting for its end, and why the button is waited for separately
        // after the close.
        QVERIFY(!m_page->printButton()->isEnabled());
        preview->closePage();
        QVERIFY(accWaitUntil([&] { return !AccPrintPreviewPage::current(m_bench->window()); }));
        QVERIFY(accWaitUntil([&] { return m_page->printButton()->isEnabled(); }));

        m_page->setWarehouseFilter(1, QStringLiteral("Main store"));
        QVERIFY(m_bench->settle());
        // The name is the one handed to setWarehouseFilter(), used as it stands even though the
        // page is in Arabic.
        QCOMPARE(m_page->printOptions().warehouseName, QStringLiteral("Main store"));
        QVERIFY(!m_page->printOptions().allWarehouses);
    }

    void pictures_data()
    {
        QTest::addColumn<int>("locale");
        QTest::addColumn<int>("width");
        // The row name becomes part of the picture's file name: ar_wide is saved as
        // inventory_page_ar_wide.png.
        QTest::newRow("ar_wide") << int(AccLocale::ar) << 1280;
        QTest::newRow("en_wide") << int(AccLocale::en) << 1280;
        QTest::newRow("ar_narrow") << int(AccLocale::ar) << 420;
        QTest::newRow("en_narrow") << int(AccLocale::en) << 420;
    }
    void pictures()
    {
        ACC_PICTURES_ONLY();
        QFETCH(int, locale);
        QFETCH(int, width);
        // Takes the place of the bench from init(), as the window size is set at construction. The
        // new bench is built before the assignment destroys the old one, so both exist for a
        // moment; no page has been opened on the old one yet.
        m_bench = std::make_unique<AccPageBench>(AccServiceBenchOptions{.demo = true}, QSize(width, 800));
        // More rows than a page holds, to show the pagination bar.
        AccStandinCollection &stock = m_bench->standin().collection("stock_lines");
        // Spreads the rows over items 1 to 8 and warehouses 2 and 3: i = 2 gives item 3 in
        // warehouse 2 with 6.5, which is the "3/2" selected below. These 40 alone would fit on a
        // page of 50; together with the demo's own rows they do not.
        for (int i = 0; i < 40; ++i)
            stock.insert({{"item_id", 1 + i % 8}, {"warehouse_id", 2 + i % 2}, {"qty", 3.25 * i}});
        AccLocaleController::instance()->setLocale(AccLocale(static_cast<AccLocale::Value>(locale)));
        open();
        QVERIFY(m_page->pagination()->isVisible());
        m_page->setSelectedId(QStringLiteral("3/2"));
        QCoreApplication::processEvents();
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        QVERIFY(m_bench->window()->grab().toImage().save(accTestOutputFolder() + "/inventory_page_" + tag + ".png"));
    }

private:
    void open()
    {
        // Cleared before the page is made, so the log afterwards holds the page's first request
        // and nothing older.
        m_bench->standin().clearRequests();
        m_page = m_bench->host(new AccInventoryPage(AccRepositories::load(m_bench->api()), QStringLiteral("Demo")));
        QVERIFY(m_bench->settle());
        QVERIFY(!m_page->isLoading());
    }
    // The targets requested since the last call.
    QList<QByteArray> targets()
    {
        QList<QByteArray> sent;
        for (const AccRecordedRequest &request : m_bench->standin().requests())
            sent << request.target;
        // Emptying the log also brings count() back to 0, which the waits for count() > 0 depend
        // on.
        m_bench->standin().clearRequests();
        return sent;
    }
    // With one bar the result is just its text, with none it is empty, and with several the texts
    // are joined, such as "A|B".
    QString snackTexts() const
    {
        QStringList texts;
        for (AccSnackBar *bar : m_bench->window()->findChildren<AccSnackBar *>())
            texts << bar->text();
        return texts.join(u'|');
    }

    std::unique_ptr<AccPageBench> m_bench;
    AccInventoryPage *m_page = nullptr;
};

// The test class is declared in this source file and not in a header, so its moc code has to be
// included here, after the class.
QTEST_MAIN(TestAccInventoryPage)
#include "tst_acc_inventory_page.moc"
