/*
 * Builds print jobs from small JSON stock rows and checks the laid-out pages, mostly without
 * writing a PDF. layoutOf() turns options and rows into a layout; tableCells() and tagged() then
 * read text back from it, by cell rectangle or by tag, for comparison with the expected strings.
 * printedPages() alone goes on to a real PDF file, which it measures and renders. The clock is the
 * one piece of state shared between tests, and cleanup() resets it.
 */
#include "printing/acc_inventory_printer.h"
#include "printing/acc_pdf_layout.h"
#include "utils/acc_clock.h"

#include "acc_pdf_tools.h"

#include <QtTest>

// The stock-on-hand printer: what it reads from the stock rows, how a low
// row prints, the columns with and without a warehouse, the filter line, the
// summary and the heading row once over several pages.
class TstAccInventoryPrinter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after every test function and data row, even a failed one, so the fixed
    // time set in headingStandsOnce() can't leak into a later test.
    void cleanup() { AccClock::set({}); }
    void cells_data();
    void cells();
    void lowRowsInRed();
    void filterLine_data();
    void filterLine();
    void summary_data();
    void summary();
    void emptyList();
    void headingStandsOnce();
    void printedPages_data();
    void printedPages();
};

namespace {

// The cells of the stock table on every page, row by row from the left edge;
// the heading as the first row when asked.
QList<QList<AccPdfItem>> tableCells(const AccPdfLayout &layout, bool withHeading = false)
{
    QList<QList<AccPdfItem>> rows;
    for (int page = 0; page < layout.pageCount(); ++page) {
        // Both maps sort by key: rows by number, so the heading with its negative number comes
        // first, and cells by left edge. A fresh map per page keeps equal row numbers on different
        // pages apart, so a repeated heading would show up as an extra row.
        QMap<int, QMap<qreal, AccPdfItem>> cells;
        for (const AccPdfItem &cell : layout.items(page, AccPdfItem::Kind::tableCell)) {
            if (!cell.isTagged(QStringLiteral("stock")) || (cell.row < 0 && !withHeading))
                continue;
            AccPdfItem text;
            text.kind = AccPdfItem::Kind::tableCell;
            for (const AccPdfItem &item : layout.items(page, AccPdfItem::Kind::text)) {
                // Text items are matched to a cell by position: the centre of the text must lie
                // inside the cell's rectangle. Several pieces in one cell are joined in layout
                // order, and the style of the last one is kept.
                if (cell.rect.contains(item.textRect.center())) {
                    text.text += item.text;
                    text.style = item.style;
                }
            }
            // A cell without text is stored too, so column indexes and column counts stay right.
            cells[cell.row][cell.rect.left()] = text;
        }
        for (const QMap<qreal, AccPdfItem> &row : std::as_const(cells))
            rows << row.values();
    }
    return rows;
}

// Joins a row into one string with bars between cells and all blanks removed, so expected rows
// must be written without spaces, as in "MAIN-Main".
QString joined(const QList<AccPdfItem> &cells)
{
    QStringList texts;
    for (const AccPdfItem &cell : cells)
        texts << cell.text;
    return texts.join(QLatin1Char('|')).remove(QLatin1Char(' '));
}

// Pieces are joined with nothing between them, which is why the expected summary reads "Item
// count: 3Total qty: 1,234.5".
QString tagged(const AccPdfLayout &layout, const QString &tag, int page = 0)
{
    QStringList texts;
    for (const AccPdfItem &item : layout.tagged(page, tag)) {
        if (item.kind == AccPdfItem::Kind::text)
            texts << item.text;
    }
    return texts.join(QString());
}

AccJsonObject row(const char *json)
{
    // The reference points into a temporary, but returning by value copies the object before that
    // temporary is destroyed.
    return AccJson::parse(json).get_ref<const AccJsonObject &>();
}

AccInventoryPrintOptions allWarehouses()
{
    return {.warehouseName = QStringLiteral("All warehouses"), .allWarehouses = true};
}

AccPdfLayout layoutOf(const AccInventoryPrintOptions &options, const QList<AccJsonObject> &rows,
                      AccLocale locale = AccLocale::en)
{
    // The fixed user and business names only fill the job's arguments; tests that need other
    // values call job() themselves.
    return AccInventoryPrinter::job(locale, options, QStringLiteral("Sara"), QStringLiteral("Demo"), rows)
        .document()
        .layout();
}

} // namespace

void TstAccInventoryPrinter::cells_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("all");
    QTest::addColumn<QString>("cells");
    // The quantity 5 is below the minimum 10, so the status is "Low". The unit prints its code
    // even though a name is given as well.
    QTest::newRow("all warehouses: eight columns")
        << QByteArray(R"({"qty": 5, "item": {"sku": "RICE-01", "name": "Rice", "min_stock": 10,
            "unit": {"code": "KG", "name": "Kilogram"}}, "warehouse": {"code": "MAIN", "name": "Main"}})")
        << true << "1|RICE-01|Rice|MAIN-Main|KG|5|10|Low";
    // A quantity equal to the minimum is not low: 10 against 10 prints a dash. The warehouse
    // column is left out although the row has a warehouse.
    QTest::newRow("one warehouse: seven columns")
        << QByteArray(R"({"qty": 10, "item": {"sku": "RICE-01", "name": "Rice", "min_stock": 10,
            "unit": {"code": "KG"}}, "warehouse": {"code": "MAIN", "name": "Main"}})")
        << false << "1|RICE-01|Rice|KG|10|10|-";
    // Unreadable text counts as 0 while numeric text is read as a number, so 0 against 3.5 is low.
    QTest::newRow("minimum as text, quantity unreadable")
        << QByteArray(R"({"qty": "abc", "item": {"sku": "A", "name": "Oil", "min_stock": "3.5"}})") << false
        << "1|A|Oil|-|0|3.5|Low";
    // With a minimum of 0 the row is not marked low, even at a quantity of -2.
    QTest::newRow("minimum unreadable counts as 0")
        << QByteArray(R"({"qty": -2, "item": {"sku": "A", "name": "Oil", "min_stock": "n/a"}})") << false
        << "1|A|Oil|-|-2|0|-";
    // A missing minimum prints a dash, unlike an unreadable one, which prints 0. The quantity is
    // rounded to two decimals and grouped: 1234.567 becomes 1,234.57.
    QTest::newRow("no item, no warehouse") << QByteArray(R"({"qty": 1234.567})") << true << "1|-|-|-|-|1,234.57|-|-";
    // A numeric sku prints as text, and the names stand in for the missing warehouse and unit
    // codes.
    QTest::newRow("warehouse without code, unit by name")
        << QByteArray(R"({"qty": "7", "item": {"sku": 12, "name": "Salt", "unit": {"name": "Bag"}},
            "warehouse": {"name": "Kitchen"}})")
        << true << "1|12|Salt|Kitchen|Bag|7|-|-";
}

void TstAccInventoryPrinter::cells()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, all);
    QFETCH(QString, cells);
    AccInventoryPrintOptions options{.warehouseName = QStringLiteral("Main"), .allWarehouses = all};
    const QList<QList<AccPdfItem>> rows = tableCells(layoutOf(options, {row(json.constData())}, AccLocale::en), true);
    // Two rows are expected because the heading is asked for: index 0 is the heading, index 1 the
    // stock row.
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).size(), all ? 8 : 7);
    if (all)
        QCOMPARE(rows.at(0).at(3).text, QStringLiteral("Warehouse"));
    QCOMPARE(joined(rows.at(1)), cells);
}

void TstAccInventoryPrinter::lowRowsInRed()
{
    const QList<QList<AccPdfItem>> rows = tableCells(layoutOf(
        allWarehouses(), {row(R"({"qty": 5, "item": {"sku": "A", "min_stock": 10}})"),
                          row(R"({"qty": 10, "item": {"sku": "B", "min_stock": 10}})")}));
    QCOMPARE(rows.size(), 2);
    // With the warehouse column present, index 5 is the quantity and index 7 the status; without
    // it both would move one to the left.
    const AccPdfItem &lowQty = rows.at(0).at(5);
    const AccPdfItem &plainQty = rows.at(1).at(5);
    QCOMPARE(lowQty.text, QStringLiteral("5"));
    QCOMPARE(uint(lowQty.style.colour), 0xFFC00000u);
    QCOMPARE(plainQty.text, QStringLiteral("10"));
    QCOMPARE(uint(plainQty.style.colour), 0xFF000000u);
    // Both bold.
    QVERIFY(lowQty.style.font.bold);
    QVERIFY(plainQty.style.font.bold);
    // The status: the mark for the low row, a dash for the other, both red.
    QCOMPARE(rows.at(0).at(7).text, QStringLiteral("Low"));
    QCOMPARE(rows.at(1).at(7).text, QStringLiteral("-"));
    QCOMPARE(uint(rows.at(0).at(7).style.colour), 0xFFC00000u);
    QCOMPARE(uint(rows.at(1).at(7).style.colour), 0xFFC00000u);
}

void TstAccInventoryPrinter::filterLine_data()
{
    QTest::addColumn<QString>("warehouse");
    QTest::addColumn<bool>("low");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("line");
    // A search of blanks only is left out of the line, and the "with a search" row shows that
    // outer blanks are trimmed.
    QTest::newRow("warehouse and low stock") << "Main" << true << "   " << "Warehouse: Main  •  Low stock only";
    QTest::newRow("warehouse alone") << "All warehouses" << false << "" << "Warehouse: All warehouses";
    QTest::newRow("with a search") << "Main" << false << " oil " << "Warehouse: Main  •  Search: oil";
    // A search typed in Arabic keeps the English labels in their order.
    QTest::newRow("an Arabic search") << "Main" << false << " زيت " << "Warehouse: Main  •  Search: زيت";
}

void TstAccInventoryPrinter::filterLine()
{
    QFETCH(QString, warehouse);
    QFETCH(bool, low);
    QFETCH(QString, search);
    QFETCH(QString, line);
    // Only an empty string becomes "no search". The three blanks of the first data row are passed
    // on as they are, so the printer itself has to drop them.
    AccInventoryPrintOptions options{.warehouseName = warehouse, .lowStockOnly = low,
                                     .search = search.isEmpty() ? std::nullopt : std::optional<QString>(search)};
    const AccPdfLayout layout = layoutOf(options, {row(R"({"qty": 1})")});
    QCOMPARE(tagged(layout, QStringLiteral("filters")), line);
    // Each text piece must run left to right, including the one with the Arabic search; otherwise
    // the labels could change places on the page.
    for (const AccPdfItem &item : layout.tagged(0, QStringLiteral("filters"))) {
        if (item.kind == AccPdfItem::Kind::text)
            QCOMPARE(item.direction, Qt::LeftToRight);
    }
}

void TstAccInventoryPrinter::summary_data()
{
    QTest::addColumn<QList<double>>("quantities");
    QTest::addColumn<QString>("text");
    // The total is a signed sum: 1000 + 250 - 15.5 = 1,234.5. The count is the number of rows, not
    // of units.
    QTest::newRow("1,234.5") << QList<double>{1000, 250, -15.5} << "Item count: 3Total qty: 1,234.5";
    QTest::newRow("whole 12") << QList<double>{12} << "Item count: 1Total qty: 12";
}

void TstAccInventoryPrinter::summary()
{
    QFETCH(QList<double>, quantities);
    QFETCH(QString, text);
    QList<AccJsonObject> rows;
    for (double qty : quantities)
        rows << AccJson{{"qty", qty}}.get_ref<const AccJsonObject &>();
    const AccPdfLayout layout = layoutOf(allWarehouses(), rows);
    QCOMPARE(tagged(layout, QStringLiteral("summary")), text);
    // Pushed to the end of the line.
    const QList<AccPdfItem> items = layout.tagged(0, QStringLiteral("summary"));
    // The furthest right edge of all the summary's pieces is taken, so the order in which they
    // come back doesn't matter.
    qreal right = 0;
    for (const AccPdfItem &item : items)
        right = std::max(right, item.textRect.right());
    QVERIFY(right > layout.format.size.width() - 24 - 1);
}

void TstAccInventoryPrinter::emptyList()
{
    const QList<QList<AccPdfItem>> rows = tableCells(layoutOf(allWarehouses(), {}));
    // An empty list still prints one body row, with a dash in each of the eight columns, the
    // number column included.
    QCOMPARE(rows.size(), 1);
    QCOMPARE(joined(rows.at(0)), QStringLiteral("-|-|-|-|-|-|-|-"));
}

void TstAccInventoryPrinter::headingStandsOnce()
{
    // The time must be fixed before the job is made, because the job name is built from it. The
    // name stops at the minute, while the page texts checked below show the seconds too.
    AccClock::set([] { return QDateTime(QDate(2025, 3, 5), QTime(9, 30, 15)); });
    QList<AccJsonObject> rows;
    for (int i = 0; i < 80; ++i)
        rows << row(R"({"qty": 1, "item": {"sku": "RICE-01", "name": "Rice"}})");
    const AccPreviewJob job = AccInventoryPrinter::job(AccLocale::en, allWarehouses(), QString(), QString(), rows);
    QCOMPARE(job.name, QStringLiteral("inventory-20250305-0930"));
    QVERIFY(job.landscape);
    const AccPdfLayout layout = job.document().layout();
    // More than one page is needed here, or a heading repeated on each page could not be noticed.
    QVERIFY(layout.pageCount() > 1);
    const QList<QList<AccPdfItem>> cells = tableCells(layout, true);
    // 80 stock rows and one heading; a second heading on a later page would make it 82 or more.
    QCOMPARE(cells.size(), 81);
    int headings = 0;
    // Each match adds 1. The stock rows hold "RICE-01" and "Rice" but never "SKU", so only
    // headings are counted.
    for (const QList<AccPdfItem> &cellsOfRow : cells)
        headings += joined(cellsOfRow).contains(QStringLiteral("SKU"));
    QCOMPARE(headings, 1);
    // Header and footer on every page: brand, user, time and "Page k / n".
    for (int page = 0; page < layout.pageCount(); ++page) {
        // The bar keeps neighbouring texts apart, so a match can't come about by two of them
        // running together.
        const QString texts = layout.texts(page).join(u'|');
        QVERIFY(texts.contains(QStringLiteral("KORVANE")));
        QVERIFY(texts.contains(QStringLiteral("2025-03-05  09:30:15")));
        QVERIFY(texts.contains(QStringLiteral("Page %1 / %2").arg(page + 1).arg(layout.pageCount())));
    }
    // The summary is looked for on the last page, and its count covers the rows of every page.
    QVERIFY(tagged(layout, QStringLiteral("summary"), layout.pageCount() - 1).startsWith(QStringLiteral("Item count: 80")));
}

void TstAccInventoryPrinter::printedPages_data()
{
    QTest::addColumn<AccLocale>("locale");
    QTest::newRow("ar") << AccLocale(AccLocale::ar);
    QTest::newRow("en") << AccLocale(AccLocale::en);
    QTest::newRow("tr") << AccLocale(AccLocale::tr);
}

void TstAccInventoryPrinter::printedPages()
{
    QFETCH(AccLocale, locale);
    // The rows mix quantities above, below and equal to their minimum, and one below zero, with
    // Arabic names beside the plain ones.
    const QList<AccJsonObject> rows = {
        row(R"({"qty": 125.5, "item": {"sku": "RICE-01", "name": "Basmati rice", "name_ar": "رز بسمتي", "min_stock": 50,
            "unit": {"code": "KG"}}, "warehouse": {"code": "MAIN", "name": "Main store"}})"),
        row(R"({"qty": 4.5, "item": {"sku": "SUG-01", "name": "Sugar", "name_ar": "سكر", "min_stock": 10,
            "unit": {"code": "KG"}}, "warehouse": {"code": "MAIN", "name": "Main store"}})"),
        row(R"({"qty": -2, "item": {"sku": "NAP-01", "name": "Paper napkins", "name_ar": "مناديل ورقية", "min_stock": 5,
            "unit": {"code": "BOX"}}, "warehouse": {"code": "KITCHEN", "name": "Kitchen"}})"),
        row(R"({"qty": 14, "item": {"sku": "TOM-01", "name": "Tomatoes", "name_ar": "طماطم", "min_stock": 14,
            "unit": {"code": "KG"}}, "warehouse": {"code": "KITCHEN", "name": "Kitchen"}})"),
    };
    const bool arabic = locale == AccLocale::ar;
    const QString warehouses = arabic ? QStringLiteral("كل المستودعات") : QStringLiteral("All warehouses");
    const AccInventoryPrintOptions options{.warehouseName = warehouses, .lowStockOnly = false,
                                           .search = QStringLiteral("زيت"), .allWarehouses = true};
    const QString user = arabic ? QStringLiteral("مدير المطعم") : QStringLiteral("Sara");
    const AccPreviewJob job = AccInventoryPrinter::job(locale, options, user, QStringLiteral("مطعم الديوان"), rows);
    // The file name carries the locale code, so the three runs don't overwrite each other's
    // output. The returned path is what the checks below read.
    const QString path = accPdfWriteOutput(QStringLiteral("inventory-%1.pdf").arg(locale.code()), job.pdf());
    // A4 in landscape is about 841.89 by 595.28 points, which toSize() rounds to 842 by 595.
    QCOMPARE(accPdfPageSize(path).toSize(), QSize(842, 595));
    QVERIFY(!accPdfRenderPages(path, accPdfOutputDirectory() + QStringLiteral("/inventory-%1").arg(locale.code())).isEmpty());
    // The title is looked for in the English run only, and its blanks are removed before the
    // search.
    if (locale == AccLocale::en)
        QVERIFY(accPdfWords(path).contains(accWithoutSpaces(QStringLiteral("Inventory report"))));
}

// Fonts and text layout in Qt need a GUI application object, which this macro creates when the
// test is built with Qt GUI; the guiless variant would not.
QTEST_MAIN(TstAccInventoryPrinter)
#include "tst_acc_inventory_printer.moc"
