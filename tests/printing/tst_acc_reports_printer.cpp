/*
 * Checks report printing at three depths: the value and JSON helpers by what they return, the page
 * layout by the tags, texts and boxes of its items, and the finished PDF by writing it out and
 * reading it back. Small builders in the anonymous namespace make rows, tables and framed or bare
 * layouts, which the tests then take apart again by tag. Two tests go through the print preview
 * instead, where a print task stays open until the page is closed. The tests share no data but the
 * application clock, which is pinned before each test and released after it, since the header
 * prints the time.
 */
#include "core/acc_transport_exception.h"
#include "printing/acc_pdf_layout.h"
#include "printing/acc_pdf_text.h"
#include "printing/acc_reports_printer.h"
#include "printing/preview/acc_pdf_pages_view.h"
#include "printing/preview/acc_print_preview.h"
#include "printing/preview/acc_print_preview_page.h"
#include "support/acc_fake_print_bridges.h"
#include "support/acc_test_runner.h"
#include "utils/acc_clock.h"

#include "acc_pdf_reading.h"
#include "acc_pdf_tools.h"

#include <QPointer>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>

// The reports printer's frame and pieces: tables that go on over a page break
// under their heading row, with no row alone on either side, the value texts, the header and footer on every page, the entry (title,
// file name, page format, unknown kinds, unreadable reports) and the printed
// pages of a sample with two sections.
class TstAccReportsPrinter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    // Qt Test calls this after each data row, also after a failed one, so the pinned clock can't
    // leak into later code.
    void cleanup() { AccClock::set({}); }
    // Qt Test pairs a slot with its table by name: `tables_data` fills the rows `tables` is run
    // with. Renaming one without the other leaves the test without its data.
    void tables_data();
    void tables();
    void longTablesRunOver();
    void rowsPerPrintedPage_data();
    void rowsPerPrintedPage();
    void valueTexts_data();
    void valueTexts();
    void readingTheReport_data();
    void readingTheReport();
    void header_data();
    void header();
    void chipsAndSections_data();
    void chipsAndSections();
    void printingOpensThePreview_data();
    void printingOpensThePreview();
    void unreadablePeriodShowsItsFailure();
    void printedSample_data();
    void printedSample();
};

namespace {

using Key = AccReportsPrinter::Labels::Key;

// Returns a copy: the reference points into the temporary that `parse` yields, which is gone once
// the return is done. Changing the return type to a reference would leave it dangling.
AccJsonObject parsed(const char *json)
{
    return AccJson::parse(json).get_ref<const AccJsonObject &>();
}

// Regular first, then bold: the order of the fields is all that tells the two fonts apart here.
AccReportsPrinter::Fonts fonts()
{
    return {AccPdfFonts::regular(), AccPdfFonts::bold()};
}

// `count` rows "Item 1" … with amounts 1000.5, 2000.5 …
QList<AccJsonObject> itemRows(int count)
{
    // Counts from 1, so the number in the name, the thousands of the amount and the printed row
    // number agree: row 16 is "Item 16" with 16000.5. A count of 0 gives an empty list, which is
    // how the empty table is asked for.
    QList<AccJsonObject> rows;
    for (int i = 1; i <= count; ++i)
        rows << AccJson{{"item_name", "Item " + std::to_string(i)}, {"amount", i * 1000 + 0.5}}
                    .get_ref<const AccJsonObject &>();
    return rows;
}

// A numbered table of items and amounts: "#", "Item", "Amount".
QList<AccPdfElement> itemsTable(const AccReportsPrinter::Labels &labels, const QList<AccJsonObject> &rows,
                                const QString &tag = QStringLiteral("items"))
{
    // The row callback holds `labels` by reference, so the caller's labels have to live for as
    // long as the table may call it. The rows carry no currency, so `money` prints the bare
    // number, such as "16,000.5". The tag is what the tests later find the cells by; an empty
    // table marks its dash with the same tag and "#empty".
    return AccReportsPrinter::table(fonts(), labels, {labels(Key::no), labels(Key::item), labels(Key::amount)}, rows,
                                    [&labels](const AccJsonObject &row, int index) {
                                        // The index comes in counted from 0 and is printed from 1.
                                        return QStringList{QString::number(index + 1), labels.itemName(row),
                                                           AccReportsPrinter::money(row.at("amount"), row)};
                                    },
                                    tag);
}

// A "daily" report document with `blocks` as its body.
AccPdfLayout layoutWith(AccLocale locale, const QList<AccPdfElement> &blocks)
{
    // The user and the restaurant given here come back in the header check of longTablesRunOver(),
    // as "User: Sara" and, in capitals, "DEMO". Change them in both places.
    const AccReportsPrinter::Labels labels(locale);
    const AccJsonObject report = parsed(R"({"period": {"from": "2024-05-01", "to": "2024-05-31"}})");
    AccPdfDocument document = AccReportsPrinter::frame(labels, QStringLiteral("daily"), report, QStringLiteral("Sara"),
                                                       QStringLiteral("Demo"));
    document.add(blocks);
    return document.layout();
}

// A page of `blocks` alone, in the language's direction.
AccPdfLayout bareLayout(AccLocale locale, const QList<AccPdfElement> &blocks)
{
    // The margins go left, top, right, bottom. The 24 at the sides is what the position checks in
    // tables() count on.
    AccPdfDocument document(AccPdfPageFormat::a4Landscape(QMarginsF(24, 18, 24, 22)));
    // Without the frame nothing else in this function sets the direction, and an Arabic table
    // would not have its first column at the right edge.
    document.setDirection(AccReportsPrinter::pwDir(locale));
    document.add(blocks);
    return document.layout();
}

// The box of the cells of a table on a page.
QRectF tableBox(const AccPdfLayout &layout, int page, const QString &tag)
{
    // Starts as a null rectangle, which `united` ignores, so the first cell alone sets the box. If
    // no cell carries the tag the result stays null.
    QRectF box;
    for (const AccPdfItem &cell : layout.items(page, AccPdfItem::Kind::tableCell)) {
        if (cell.isTagged(tag))
            box = box.united(cell.rect);
    }
    return box;
}

// The texts of the items tagged `tag` on a page, joined without separator.
QString taggedOn(const AccPdfLayout &layout, int page, const QString &tag)
{
    // Non-text items under the same tag are passed over. As nothing is put between the texts,
    // expected strings run together, as in "DEMODaily report".
    QString text;
    for (const AccPdfItem &item : layout.tagged(page, tag)) {
        if (item.kind == AccPdfItem::Kind::text)
            text += item.text;
    }
    return text;
}

} // namespace

// Pins the time to 14:05:09 on 2 June 2024, so that the header's "2024-06-02  14:05:09" can be
// compared letter for letter. The single digits in month, day, minute and second also show that
// they are padded with a zero.
void TstAccReportsPrinter::init()
{
    AccClock::set([] { return QDateTime(QDate(2024, 6, 2), QTime(14, 5, 9)); });
}

// Heading and last row are written as their cells from left to right, joined by "|". That is why
// the Arabic rows name the amount first and the number last.
void TstAccReportsPrinter::tables_data()
{
    QTest::addColumn<AccLocale>("locale");
    QTest::addColumn<int>("rowCount");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("lastRow");
    // The heading and last row stay blank here, because tables() returns before it reads them when
    // there are no rows.
    QTest::newRow("en: no rows") << AccLocale(AccLocale::en) << 0 << QString() << QString();
    QTest::newRow("en: 16 rows") << AccLocale(AccLocale::en) << 16 << "#|Item|Amount" << "16|Item 16|16,000.5";
    // Seventeen rows and their heading still have to fit on one bare page, as tables() asks for
    // exactly one page in every case.
    QTest::newRow("en: 17 rows") << AccLocale(AccLocale::en) << 17 << "#|Item|Amount" << "17|Item 17|17,000.5";
    // The first column at the right edge.
    QTest::newRow("ar: 17 rows") << AccLocale(AccLocale::ar) << 17 << "المبلغ|الصنف|م" << "17,000.5|Item 17|17";
    QTest::newRow("ar: no rows") << AccLocale(AccLocale::ar) << 0 << QString() << QString();
}

void TstAccReportsPrinter::tables()
{
    QFETCH(AccLocale, locale);
    QFETCH(int, rowCount);
    QFETCH(QString, heading);
    QFETCH(QString, lastRow);
    const AccReportsPrinter::Labels labels(locale);
    // Laid out without the frame, so that header, footer and chips take no room and the table has
    // the whole body.
    const AccPdfLayout layout = bareLayout(locale, itemsTable(labels, itemRows(rowCount)));
    QCOMPARE(layout.pageCount(), 1);

    const QStringList rows = accPdfTableRows(layout, QStringLiteral("items"), true);
    const QString empty = accPdfTaggedText(layout, QStringLiteral("items#empty"));
    if (rowCount == 0) {
        // The dash alone, centred, and no heading row anywhere.
        QCOMPARE(empty, QStringLiteral("-"));
        QVERIFY(rows.isEmpty());
        // Asked of all cells and not just those tagged "items", so a heading row left behind under
        // another tag would fail too.
        QVERIFY(layout.items(0, AccPdfItem::Kind::tableCell).isEmpty());
        const QRectF dash = layout.tagged(0, QStringLiteral("items#empty")).first().textRect;
        // Measured against the middle of the whole page, which is also the middle of the body,
        // because the left and right margins are equal.
        QVERIFY(qAbs(dash.center().x() - layout.format.size.width() / 2) < 1);
        // The checks below need a heading and a last row, which an empty table doesn't have.
        return;
    }
    QVERIFY(empty.isEmpty());
    // One table on the page: one heading row over all the rows.
    QCOMPARE(rows.size(), rowCount + 1);
    // First in the list and found once in it: together these rule out a heading that is missing,
    // misplaced or repeated among the rows.
    QCOMPARE(rows.first(), heading);
    QCOMPARE(rows.count(heading), 1);
    QCOMPARE(rows.last(), lastRow);
    const QRectF box = tableBox(layout, 0, QStringLiteral("items"));
    // The table has to fill the width between the 24 point margins, with half a point allowed for
    // rounding.
    QVERIFY(qAbs(box.left() - 24) < 0.5 && qAbs(box.right() - (layout.format.size.width() - 24)) < 0.5);
}

void TstAccReportsPrinter::longTablesRunOver()
{
    const AccReportsPrinter::Labels labels(AccLocale::en);
    // Some room taken above the table, as summary chips and a title take it.
    const AccPdfLayout layout = layoutWith(AccLocale::en, QList<AccPdfElement>{AccPdf::gap(150)}
                                                              + itemsTable(labels, itemRows(40)));
    // Guards the loop below: on a single page the checks of the page break would never be reached
    // and the test would prove nothing.
    QVERIFY2(layout.pageCount() > 1, qPrintable(QString::number(layout.pageCount())));

    // The rows numbered on from page to page; each page's block of rows under
    // its own heading row, at least two rows a page.
    int number = 0;
    // `number` runs on over the pages, so a row lost, doubled or swapped at a break shows up as a
    // wrong prefix on the next row read.
    for (int page = 0; page < layout.pageCount(); ++page) {
        const QStringList rows = accPdfTableRowsOn(layout, page, QStringLiteral("items"), true);
        // `value(0)` gives an empty string on a page without rows, so the comparison fails cleanly
        // where `first()` would not be allowed.
        QCOMPARE(rows.value(0), QStringLiteral("#|Item|Amount"));
        // Three lines are the heading and two rows. Fewer would mean a row standing alone, or a
        // heading with nothing under it.
        QVERIFY2(rows.size() >= 3, qPrintable(rows.join(u'/')));
        // The "|" belongs to the prefix: without it, row 1 would also accept "10|Item 10".
        for (const QString &row : rows.mid(1))
            QVERIFY2(row.startsWith(QString::number(++number) + u'|'), qPrintable(row));
        // The heading at the top of the page's body.
        if (page > 0) {
            // Checked from the second page on, since on the first page the gap stands above the
            // table.
            const QRectF box = tableBox(layout, page, QStringLiteral("items"));
            QVERIFY(qAbs(box.top() - layout.pages[page].bodyRect.top()) < 0.5);
        }
    }
    // The prefixes alone would still pass if the last rows were cut off, so the total is checked
    // as well.
    QCOMPARE(number, 40);

    // The header and footer on every page.
    for (int page = 0; page < layout.pageCount(); ++page) {
        // The frame's texts come joined: brand, title, time and user in this order. The period is
        // only looked for somewhere in them.
        const QString header = taggedOn(layout, page, QStringLiteral("frame"));
        QVERIFY(header.startsWith(QStringLiteral("DEMODaily report2024-06-02  14:05:09User: Sara")));
        QVERIFY(header.contains(QStringLiteral("Period: 2024-05-01 to 2024-05-31")));
        QCOMPARE(taggedOn(layout, page, QStringLiteral("footer")),
                 QStringLiteral("Page %1 / %2").arg(page + 1).arg(layout.pageCount()));
    }
}

void TstAccReportsPrinter::rowsPerPrintedPage_data()
{
    QTest::addColumn<AccLocale>("locale");
    QTest::addColumn<int>("rowCount");
    // May list fewer pages than there are; just as many pages as it names are compared. With one
    // page, this and `lastPage` describe the same page.
    QTest::addColumn<QList<int>>("perPage"); // rows on the first pages
    QTest::addColumn<int>("lastPage");       // rows on the last page
    QTest::addColumn<int>("pageCount");
    // The first page holds 15 rows under the chips, a later page 16. A row
    // that does not fit takes one more along, so none stands alone.
    for (const AccLocale locale : {AccLocale(AccLocale::en), AccLocale(AccLocale::ar)}) {
        // Goes into the row names, which would otherwise be the same for both languages.
        const QByteArray code = locale.code().toLatin1();
        QTest::addRow("%s: 14 rows", code.constData()) << locale << 14 << QList<int>{14} << 14 << 1;
        QTest::addRow("%s: 15 rows", code.constData()) << locale << 15 << QList<int>{15} << 15 << 1;
        // Row 16 finds no room under the first fifteen, and row 15 goes over with it, which leaves
        // 14 and 2. With 17 rows, two are left over anyway, so the first page stays full at 15 and
        // 2.
        QTest::addRow("%s: 16 rows", code.constData()) << locale << 16 << QList<int>{14, 2} << 2 << 2;
        QTest::addRow("%s: 17 rows", code.constData()) << locale << 17 << QList<int>{15, 2} << 2 << 2;
        // 15 + 125 × 16 + 3.
        QTest::addRow("%s: 2,018 rows", code.constData()) << locale << 2018 << QList<int>{15, 16, 16} << 3 << 127;
    }
}

// Goes the whole way from report to PDF file and counts the rows in the extracted text, so it
// covers the writing of the pages and not just the layout. The expected counts hang on the fonts,
// the row height and the room the chips take; a change to one of these calls for new numbers in
// the table.
void TstAccReportsPrinter::rowsPerPrintedPage()
{
    QFETCH(AccLocale, locale);
    QFETCH(int, rowCount);
    QFETCH(QList<int>, perPage);
    QFETCH(int, lastPage);
    QFETCH(int, pageCount);
    // An item sales report: its chips, then one long numbered table.
    AccJson items = AccJson::array();
    // The "x" closes the number. Spaces are taken out of the text before matching, and "Dish1"
    // followed by the quantity 1 would otherwise read as dish 11.
    for (int i = 1; i <= rowCount; ++i)
        items.push_back({{"name", "Dish" + std::to_string(i) + "x"}, {"qty_sold", i}, {"revenue", i * 1500}});
    // The summary is the same for every row count, so the chips above the table don't change with
    // the case and the counts depend on the rows alone.
    const AccJsonObject report = AccJson{{"period", {{"from", "2024-05-01"}, {"to", "2024-05-31"}}},
                                         {"summary", {{"qty_total", 1}, {"revenue_total", 1500}}},
                                         {"items", items}}
                                     .get_ref<const AccJsonObject &>();
    const QByteArray pdf = AccReportsPrinter::job(false, QStringLiteral("item-sales"), locale, QStringLiteral("Sara"),
                                                  report, QStringLiteral("Diwan"))
                               .pdf();
    const QString name = QStringLiteral("report-%1-rows-%2").arg(rowCount).arg(locale.code());
    const QString path = accPdfWriteOutput(name + QStringLiteral(".pdf"), pdf);
    // A wrong page count stops the test here, before the page texts are read by index.
    QCOMPARE(accPdfInfo(path).value(QStringLiteral("Pages")), QString::number(pageCount));

    // Page by page (pdftotext ends each with a form feed): the dishes in
    // order, under the heading row once.
    const QString heading = accWithoutSpaces(AccPdfText::sanitize(AccReportsPrinter::Labels(locale)(Key::station)));
    // NFKC turns Arabic presentation forms, which the text of a PDF may be made of, back into
    // plain letters that match the label. The form feed after the last page leaves one empty
    // string at the end of the list; the loop below goes by `pageCount` and doesn't read it.
    const QStringList pages = accPdfRunTool(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                                                            path, QStringLiteral("-")})
                                  .normalized(QString::NormalizationForm_KC)
                                  .split(u'\f');
    // Static, so the pattern is compiled once for all the data rows.
    static const QRegularExpression dish(QStringLiteral("Dish(\\d+)x"));
    QList<int> counts;
    int number = 0;
    for (int page = 0; page < pageCount; ++page) {
        const QString text = accWithoutSpaces(pages.value(page));
        int count = 0;
        for (auto match = dish.globalMatch(text); match.hasNext();) {
            // Not reset from page to page: the first dish of a page must follow the last one of
            // the page before.
            QCOMPARE(match.next().captured(1).toInt(), ++number);
            ++count;
        }
        // Exactly one: none means the page break dropped the heading, two that it was repeated
        // within a page.
        QCOMPARE(text.count(heading), 1);
        counts << count;
    }
    QCOMPARE(number, rowCount);
    // For 2,018 rows this compares the first three of 127 pages; the loop further down covers
    // those between.
    QCOMPARE(counts.mid(0, perPage.size()), perPage);
    QCOMPARE(counts.last(), lastPage);
    // No page holds a row alone; every page after the first is as full as a
    // page gets, but the last.
    QVERIFY(*std::min_element(counts.begin(), counts.end()) >= 2);
    // Has something to compare from four pages on. With one or two pages it doesn't run at all, so
    // `counts.at(1)` is never asked for when there is no second page.
    for (int page = 1; page + 1 < pageCount; ++page)
        QCOMPARE(counts.at(page), counts.at(1));
    // The second page, to look at.
    if (pageCount > 1)
        QVERIFY(!accPdfRenderPages(path, accPdfOutputDirectory() + u'/' + name, 80, 2).isEmpty());
}

void TstAccReportsPrinter::valueTexts_data()
{
    QTest::addColumn<QString>("function");
    // JSON source text and not the value itself, so a string keeps its quotes: "0.5" in quotes is
    // a text, 0.5 without them a number.
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<QString>("text");
    QTest::newRow("fmt 1234.567") << "fmt" << QByteArray("1234.567") << QByteArray("{}") << "1,234.57";
    QTest::newRow("fmt one million") << "fmt" << QByteArray("1000000") << QByteArray("{}") << "1,000,000";
    QTest::newRow("fmt text 0.5") << "fmt" << QByteArray(R"("0.5")") << QByteArray("{}") << "0.5";
    // Text that is no number counts as zero, like a missing value, and is not an error.
    QTest::newRow("fmt text abc") << "fmt" << QByteArray(R"("abc")") << QByteArray("{}") << "0";
    QTest::newRow("fmt missing") << "fmt" << QByteArray("null") << QByteArray("{}") << "0";
    // -2.125 is exact in binary, so this is a true half. Rounding halves to even would give -2.12.
    QTest::newRow("fmt halves away from zero") << "fmt" << QByteArray("-2.125") << QByteArray("{}") << "-2.13";
    // Rounds to zero and must lose its sign on the way: "0", not "-0".
    QTest::newRow("fmt a tiny negative") << "fmt" << QByteArray("-0.004") << QByteArray("{}") << "0";
    QTest::newRow("money: blank symbol, code")
        << "money" << QByteArray("2500") << QByteArray(R"({"currency_symbol": " ", "currency_code": "USD"})")
        << "2,500 USD";
    // The symbol is trimmed and wins over the code, though it is still printed after the amount.
    // In the row above, a blank symbol counts as none and the code takes its place.
    QTest::newRow("money: symbol first")
        << "money" << QByteArray("2500") << QByteArray(R"({"currency_symbol": " $ ", "currency_code": "USD"})")
        << "2,500 $";
    QTest::newRow("money: no mark") << "money" << QByteArray("2500") << QByteArray("{}") << "2,500";
    // The long dash is what stands for a missing value here; the header and the empty table use a
    // plain hyphen.
    QTest::newRow("trimOrDash null") << "trimOrDash" << QByteArray("null") << QByteArray("{}") << "—";
    QTest::newRow("trimOrDash blank") << "trimOrDash" << QByteArray(R"("  ")") << QByteArray("{}") << "—";
    QTest::newRow("trimOrDash text") << "trimOrDash" << QByteArray(R"("  at the door ")") << QByteArray("{}")
                                     << "at the door";
    QTest::newRow("itemName falls back to item_name")
        << "itemName" << QByteArray() << QByteArray(R"({"item_name": "Rice"})") << "Rice";
    QTest::newRow("itemName: a null name too")
        << "itemName" << QByteArray() << QByteArray(R"({"name": null, "item_name": "Rice"})") << "Rice";
    QTest::newRow("itemName: the name wins")
        << "itemName" << QByteArray() << QByteArray(R"({"name": "Tea", "item_name": "Rice"})") << "Tea";
    // The Arabic name wins because valueTexts() makes its labels for Arabic. With other labels
    // this expectation would not hold.
    QTest::newRow("itemName: the document's language")
        << "itemName" << QByteArray() << QByteArray(R"({"item_name": "Rice", "name_ar": "رز"})") << "رز";
    QTest::newRow("itemName: none") << "itemName" << QByteArray() << QByteArray("{}") << "—";
}

void TstAccReportsPrinter::valueTexts()
{
    QFETCH(QString, function);
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, row);
    QFETCH(QString, text);
    // The itemName rows leave the value empty because they read the row alone. An empty string is
    // no JSON document, so it is not handed to the parser.
    const AccJson json = value.isEmpty() ? AccJson() : AccJson::parse(value.constData());
    const AccJsonObject rowMap = parsed(row.constData());
    // Whatever isn't named in one of the branches ends up at itemName, so a new function in the
    // table needs a branch of its own or it is tested as the wrong one.
    if (function == u"fmt")
        QCOMPARE(AccReportsPrinter::fmt(json), text);
    else if (function == u"money")
        QCOMPARE(AccReportsPrinter::money(json, rowMap), text);
    else if (function == u"trimOrDash")
        QCOMPARE(AccReportsPrinter::trimOrDash(json), text);
    else
        QCOMPARE(AccReportsPrinter::Labels(AccLocale::ar).itemName(rowMap), text);
}

void TstAccReportsPrinter::readingTheReport_data()
{
    QTest::addColumn<QByteArray>("report");
    QTest::addColumn<int>("rows"); // -1: the build fails
    QTest::addColumn<bool>("objectReads");
    QTest::newRow("a list of objects") << QByteArray(R"({"rows": [{}, {"a": 1}], "totals": {"a": 1}})") << 2 << true;
    // Missing and null both read as empty, while a value of the wrong type throws. The cases below
    // keep these two apart for the list and for the object.
    QTest::newRow("missing") << QByteArray("{}") << 0 << true;
    QTest::newRow("null") << QByteArray(R"({"rows": null, "totals": null})") << 0 << true;
    QTest::newRow("a list that is an object") << QByteArray(R"({"rows": {"a": 1}})") << -1 << true;
    QTest::newRow("a number for a list") << QByteArray(R"({"rows": 5})") << -1 << true;
    // One bad element fails the whole list; it isn't skipped, which would print a report with a
    // row silently gone.
    QTest::newRow("a row that is not an object") << QByteArray(R"({"rows": [{}, 3]})") << -1 << true;
    QTest::newRow("an object that is a list") << QByteArray(R"({"totals": []})") << 0 << false;
    QTest::newRow("an object that is a text") << QByteArray(R"({"totals": "0"})") << 0 << false;
}

void TstAccReportsPrinter::readingTheReport()
{
    QFETCH(QByteArray, report);
    QFETCH(int, rows);
    QFETCH(bool, objectReads);
    const AccJsonObject map = parsed(report.constData());
    if (rows < 0)
        QVERIFY_THROWS_EXCEPTION(AccFormatException, AccReportsPrinter::rows(map, "rows"));
    else
        QCOMPARE(AccReportsPrinter::rows(map, "rows").size(), rows);
    // The result isn't needed: an exception from the call would fail the test by itself.
    if (objectReads)
        AccReportsPrinter::object(map, "totals");
    else
        QVERIFY_THROWS_EXCEPTION(AccFormatException, AccReportsPrinter::object(map, "totals"));
}

void TstAccReportsPrinter::header_data()
{
    QTest::addColumn<AccLocale>("locale");
    QTest::addColumn<QString>("restaurant");
    QTest::addColumn<std::optional<QString>>("user");
    QTest::addColumn<QByteArray>("report");
    QTest::addColumn<QString>("brand");
    QTest::addColumn<QString>("userLine");
    QTest::addColumn<QString>("periodLine");
    const AccLocale en = AccLocale::en;
    const QByteArray may = R"({"period": {"from": "2024-05-01", "to": "2024-05-31"}})";
    // A blank restaurant counts as none and gives way to the built-in brand; a missing user prints
    // as a hyphen.
    QTest::newRow("blank restaurant, no user")
        << en << " " << std::optional<QString>() << may << "KORVANE" << "User: -"
        << "Period: 2024-05-01 to 2024-05-31";
    // The restaurant is trimmed before it is put in capitals, and a user of spaces alone is
    // treated like no user.
    QTest::newRow("restaurant in capitals, blank user")
        << en << " Al Noor " << std::optional<QString>(QStringLiteral("  ")) << may << "AL NOOR" << "User: -"
        << "Period: 2024-05-01 to 2024-05-31";
    QTest::newRow("user trimmed, period without its end")
        << en << "Diwan" << std::optional<QString>(QStringLiteral(" Sara "))
        << QByteArray(R"({"period": {"from": "2024-05-01"}})") << "DIWAN" << "User: Sara" << "Period: 2024-05-01 to -";
    QTest::newRow("no period") << en << "Diwan" << std::optional<QString>(QStringLiteral("Sara")) << QByteArray("{}")
                               << "DIWAN" << "User: Sara" << "Period: - to -";
    QTest::newRow("null period") << en << "Diwan" << std::optional<QString>(QStringLiteral("Sara"))
                                 << QByteArray(R"({"period": null})") << "DIWAN" << "User: Sara" << "Period: - to -";
    // A left-to-right mark (U+200E) stands before each date, which keeps the digits and hyphens in
    // order within the right-to-left line. The brand is unchanged, as Arabic has no capitals.
    QTest::newRow("ar") << AccLocale(AccLocale::ar) << "مطعم الديوان" << std::optional<QString>(QStringLiteral("سارة"))
                        << may << "مطعم الديوان" << "المستخدم: سارة"
                        << QStringLiteral("الفترة: \u200E2024-05-01 الي \u200E2024-05-31");
    // The capitals don't follow the document's language: Turkish rules would turn the "i" of
    // "Diwan" into a dotted capital.
    QTest::newRow("tr") << AccLocale(AccLocale::tr) << "Diwan" << std::optional<QString>() << may << "DIWAN"
                        << "Kullanıcı: -" << "Dönem: 2024-05-01 - 2024-05-31";
}

void TstAccReportsPrinter::header()
{
    QFETCH(AccLocale, locale);
    QFETCH(QString, restaurant);
    QFETCH(std::optional<QString>, user);
    QFETCH(QByteArray, report);
    QFETCH(QString, brand);
    QFETCH(QString, userLine);
    QFETCH(QString, periodLine);
    const AccPdfLayout layout =
        AccReportsPrinter::job(false, QStringLiteral("cash"), locale, user, parsed(report.constData()), restaurant)
            .document()
            .layout();
    QCOMPARE(layout.pageCount(), 1);
    // Cleaned the same way as the printed text, since `find` below compares whole strings.
    const QString title = AccPdfText::sanitize(AccReportsPrinter::Labels(locale).titleForKind(QStringLiteral("cash")));
    QCOMPARE(taggedOn(layout, 0, QStringLiteral("period")), periodLine);

    // Brand over title at the reading start, the time over the user at the
    // other side.
    const QList<AccPdfItem> texts = layout.items(0, AccPdfItem::Kind::text);
    // Gives the box of the first item with exactly this text, or a null box if there is none.
    const auto find = [&texts](const QString &text) {
        for (const AccPdfItem &item : texts) {
            if (item.text == text)
                return item.textRect;
        }
        return QRectF();
    };
    const QRectF brandBox = find(brand);
    const QRectF titleBox = find(title);
    const QRectF timeBox = find(QStringLiteral("2024-06-02  14:05:09"));
    // Has to come before the position checks: two null boxes would pass "brand above title",
    // because 0 <= 0.
    QVERIFY(!brandBox.isNull() && !titleBox.isNull() && !timeBox.isNull());
    QVERIFY(brandBox.bottom() <= titleBox.top());
    const qreal right = layout.format.size.width() - 24;
    // Arabic mirrors the header: brand and title end at the right margin, and the time starts at
    // the left one.
    if (locale.isRightToLeft()) {
        QVERIFY(qAbs(brandBox.right() - right) < 0.5 && qAbs(titleBox.right() - right) < 0.5);
        QVERIFY(qAbs(timeBox.left() - 24) < 0.5);
    } else {
        QVERIFY(qAbs(brandBox.left() - 24) < 0.5 && qAbs(titleBox.left() - 24) < 0.5);
        QVERIFY(qAbs(timeBox.right() - right) < 0.5);
    }
    QVERIFY(taggedOn(layout, 0, QStringLiteral("frame")).contains(userLine));
    // The period line at the reading side too.
    const QRectF period = layout.tagged(0, QStringLiteral("period")).first().textRect;
    QVERIFY(locale.isRightToLeft() ? qAbs(period.right() - right) < 0.5 : qAbs(period.left() - 24) < 0.5);
}

void TstAccReportsPrinter::chipsAndSections_data()
{
    QTest::addColumn<AccLocale>("locale");
    QTest::newRow("ar") << AccLocale(AccLocale::ar);
    QTest::newRow("en") << AccLocale(AccLocale::en);
}

void TstAccReportsPrinter::chipsAndSections()
{
    QFETCH(AccLocale, locale);
    const AccReportsPrinter::Labels labels(locale);
    const AccPdfFont bold = AccPdfFonts::bold();
    // Both chips have short values that differ, "3" and "1,500", so that each can be found again
    // by its text below.
    QList<AccPdfElement> body{AccReportsPrinter::summaryChips(
        bold, labels, {{labels(Key::countLabel), QStringLiteral("3")}, {labels(Key::total), QStringLiteral("1,500")}})};
    body << AccReportsPrinter::section(bold, labels, labels(Key::invoices), itemsTable(labels, itemRows(2)));
    const AccPdfLayout layout = layoutWith(locale, body);

    // Two chips, "label: value", in reading order from the reading side.
    const QList<AccPdfItem> chips = layout.tagged(0, QStringLiteral("chips"));
    QString chipText;
    // Start values for the search of the outermost edges: larger than any page position for the
    // minimum, and 0 for the maximum.
    qreal left = 1e9;
    qreal right = 0;
    for (const AccPdfItem &item : chips) {
        if (item.kind != AccPdfItem::Kind::text)
            continue;
        chipText += item.text;
        left = std::min(left, item.textRect.left());
        right = std::max(right, item.textRect.right());
    }
    const qreal pageRight = layout.format.size.width() - 24;
    if (locale.isRightToLeft()) {
        // In Arabic each chip is looked for by itself; which one comes first is settled by the
        // positions further down.
        QVERIFY(chipText.contains(QStringLiteral("العدد: 3")) && chipText.contains(QStringLiteral("الاجمالي: 1,500")));
        QVERIFY(qAbs(right - (pageRight - 4)) < 0.5);
    } else {
        QCOMPARE(chipText, QStringLiteral("Count: 3Total: 1,500"));
        // 24 is the page margin and 4 the space between a chip's edge and its text, so the text
        // begins at 28. The Arabic check takes the same 4 points off at the right.
        QVERIFY(qAbs(left - (24 + 4)) < 0.5);
    }
    qreal count = 0;
    qreal total = 0;
    for (const AccPdfItem &item : chips) {
        if (item.text == u"3")
            count = item.textRect.left();
        if (item.text == u"1,500")
            total = item.textRect.left();
    }
    // The count was given first, so it has to be further right in Arabic and further left in
    // English.
    QVERIFY(locale.isRightToLeft() ? count > total : count < total);

    // The section's title at the reading side, 4 points over its table.
    const AccPdfItem title = layout.tagged(0, QStringLiteral("section")).first();
    QCOMPARE(title.text, AccPdfText::sanitize(labels(Key::invoices)));
    QVERIFY(locale.isRightToLeft() ? qAbs(title.textRect.right() - pageRight) < 0.5
                                   : qAbs(title.textRect.left() - 24) < 0.5);
    const QRectF table = tableBox(layout, 0, QStringLiteral("items"));
    // Measured from the bottom of the title's own box and not of its text, so the height of the
    // letters doesn't enter into the gap.
    QVERIFY2(qAbs(table.top() - title.rect.bottom() - 4) < 0.5,
             qPrintable(QStringLiteral("%1 to %2").arg(title.rect.bottom()).arg(table.top())));
}

void TstAccReportsPrinter::printingOpensThePreview_data()
{
    QTest::addColumn<AccLocale>("locale");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("report");
    QTest::addColumn<QString>("title");
    // The kind and the start of the period, as in "purchases-2024-05-01". Without a start,
    // "report" takes the place of the date.
    QTest::addColumn<QString>("jobName");
    QTest::newRow("en purchases") << AccLocale(AccLocale::en) << "purchases"
                                  << QByteArray(R"({"period": {"from": "2024-05-01", "to": "2024-05-31"}})")
                                  << "Purchases report" << "purchases-2024-05-01";
    QTest::newRow("ar purchases without a period") << AccLocale(AccLocale::ar) << "purchases" << QByteArray("{}")
                                                   << "تقرير المشتريات" << "purchases-report";
    // A start of blanks counts as missing, and the end of the period doesn't step in for it.
    QTest::newRow("a period without its start")
        << AccLocale(AccLocale::en) << "cash" << QByteArray(R"({"period": {"from": " ", "to": "2024-05-31"}})")
        << "Cash report" << "cash-report";
    // The title falls back to the general one, but the job's name still carries the kind as given.
    QTest::newRow("an unknown kind") << AccLocale(AccLocale::en) << "food-cost"
                                     << QByteArray(R"({"period": {"from": "2024-05-01"}})") << "Report"
                                     << "food-cost-2024-05-01";
}

void TstAccReportsPrinter::printingOpensThePreview()
{
    QFETCH(AccLocale, locale);
    QFETCH(QString, kind);
    QFETCH(QByteArray, report);
    QFETCH(QString, title);
    QFETCH(QString, jobName);
    // Takes the print jobs of this test, so it has to exist before the page is told to print.
    AccFakePrintBridge printer;
    QWidget window;
    window.resize(1100, 760);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // A QCoro task starts running at once and goes on to its first suspension, so the preview page
    // is already open on the next line without the event loop. The task is kept to see when it
    // ends.
    QCoro::Task<> print = AccReportsPrinter::printReport(&window, false, kind, locale, QStringLiteral("Sara"),
                                                         parsed(report.constData()), QStringLiteral("Diwan"));
    QPointer<AccPrintPreviewPage> page = AccPrintPreviewPage::current(&window);
    QVERIFY(page);
    QCOMPARE(page->title(), title);
    QCOMPARE(page->jobName(), jobName);
    QCOMPARE(page->pageFormat().orientation(), QPageLayout::Landscape);
    QCOMPARE(page->pageFormat().pageSize().id(), QPageSize::A4);
    // The document is built and shown from the event loop, so the state is waited for and not read
    // once.
    QTRY_COMPARE(page->pagesView()->state(), AccPdfPagesView::State::pages);
    QCOMPARE(page->pagesView()->pageCount(), 1);

    // A print on portrait paper still gets the landscape document, with the
    // kind's title and its body (the unsupported text for an unknown kind).
    accRunTask(page->printDocument());
    QCOMPARE(printer.jobs().size(), 1);
    // The paper asked for is portrait on purpose; the size check below shows that the document
    // keeps its own format.
    const QByteArray pdf = accRunTask(printer.jobs().first().build(AccPrintPreview::a4(QPageLayout::Portrait)));
    // Keeps the files of the data rows apart, as in "report-entry-en-purchases.pdf".
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-');
    const QString path = accPdfWriteOutput(QStringLiteral("report-entry-%1.pdf").arg(tag), pdf);
    // A4 landscape in points: 297 mm is 841.89 and 210 mm is 595.28, rounded to 842 by 595.
    QCOMPARE(accPdfPageSize(path).toSize(), QSize(842, 595));
    QCOMPARE(accPdfInfo(path).value(QStringLiteral("Title")), title);
    const QString words = accPdfWords(path);
    QVERIFY(words.contains(accWithoutSpaces(AccPdfText::sanitize(title))));
    if (kind == u"food-cost")
        QVERIFY2(words.contains(QStringLiteral("Unsupportedreporttype")), qPrintable(words));

    // Printing alone doesn't end the task; closing the page does. A caller that awaits
    // printReport() therefore waits for as long as the preview is open.
    QVERIFY(!print.isReady());
    page->closePage();
    QVERIFY(accWaitUntil([&] { return print.isReady(); }));
}

void TstAccReportsPrinter::unreadablePeriodShowsItsFailure()
{
    QWidget window;
    window.resize(1100, 760);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const AccJsonObject report = parsed(R"({"period": "2024-05"})");
    const QString kind = QStringLiteral("daily");
    // Making the job must not throw on the bad period. The name falls back as if there were no
    // start date, and the error comes up later, when the preview builds the document.
    QCOMPARE(AccReportsPrinter::job(false, kind, AccLocale::en, std::nullopt, report, QString()).name,
             QStringLiteral("daily-report"));
    QCoro::Task<> print =
        AccReportsPrinter::printReport(&window, false, kind, AccLocale::en, std::nullopt, report, QString());
    QPointer<AccPrintPreviewPage> page = AccPrintPreviewPage::current(&window);
    QVERIFY(page);
    // The failure is shown inside the preview and doesn't escape through the task, which still
    // ends normally when the page is closed.
    QTRY_COMPARE(page->pagesView()->state(), AccPdfPagesView::State::failed);
    QCOMPARE(page->pagesView()->failureText(),
             QStringLiteral("The report cannot be printed: its \"period\" is not an object."));
    page->closePage();
    QVERIFY(accWaitUntil([&] { return print.isReady(); }));
}

void TstAccReportsPrinter::printedSample_data()
{
    QTest::addColumn<AccLocale>("locale");
    QTest::newRow("ar") << AccLocale(AccLocale::ar);
    QTest::newRow("en") << AccLocale(AccLocale::en);
}

void TstAccReportsPrinter::printedSample()
{
    QFETCH(AccLocale, locale);
    const AccReportsPrinter::Labels labels(locale);
    const AccPdfFont bold = AccPdfFonts::bold();
    const AccJsonObject report = parsed(R"({"period": {"from": "2024-05-01", "to": "2024-05-31"}})");
    // The user's name is in Arabic in both languages, and some suppliers below are too, so the
    // English sample also has to print right-to-left text.
    AccPdfDocument document =
        AccReportsPrinter::frame(labels, QStringLiteral("daily"), report, QStringLiteral("سارة أحمد"), QString());
    document.add(AccReportsPrinter::summaryChips(
        bold, labels,
        {{labels(Key::incomeIqd), AccReportsPrinter::fmt(AccJson(1234.567))},
         {labels(Key::incomeUsd), AccReportsPrinter::fmt(AccJson(250))},
         {labels(Key::salesGrand), AccReportsPrinter::fmt(AccJson(1500000))}}));
    document.add(AccPdf::gap(10));
    QList<AccJsonObject> purchases;
    // Arabic and Latin names take turns, so both scripts meet in one column.
    const char *suppliers[] = {"شركة الرافدين", "Baghdad Foods", "مخازن النور"};
    for (int i = 0; i < 20; ++i) {
        // Every fourth row is in USD, starting with the fourth, and the counts go round from 1 to
        // 5. The quarter added to each total makes the decimals show, from 125000.25 up to
        // 2500000.25.
        purchases << AccJson{{"supplier_name", suppliers[i % 3]},
                             {"total", 125000 * (i + 1) + 0.25},
                             {"currency_code", i % 4 == 3 ? "USD" : "IQD"},
                             {"entry_count", i % 5 + 1}}
                         .get_ref<const AccJsonObject &>();
    }
    document.add(AccReportsPrinter::section(
        bold, labels, labels(Key::purchasesSection),
        AccReportsPrinter::table(fonts(), labels,
                                 {labels(Key::supplier), labels(Key::currency), labels(Key::amount),
                                  labels(Key::countLabel)},
                                 purchases,
                                 [](const AccJsonObject &row, int) {
                                     // `at` expects the key to be there, which holds because the
                                     // loop above sets all four fields in every row.
                                     return QStringList{AccReportsPrinter::trimOrDash(row.at("supplier_name")),
                                                        AccReportsPrinter::trimOrDash(row.at("currency_code")),
                                                        AccReportsPrinter::money(row.at("total"), row),
                                                        AccReportsPrinter::trimOrDash(row.at("entry_count"))};
                                 },
                                 QStringLiteral("purchases"))));
    document.add(AccPdf::gap(8));
    // No rows at all: the second section shows how a title stands over the dash of an empty table.
    document.add(AccReportsPrinter::section(bold, labels, labels(Key::expensesSection),
                                            itemsTable(labels, {}, QStringLiteral("expenses"))));

    const QByteArray pdf = document.toPdf();
    const QString name = QStringLiteral("report-sample-%1").arg(locale.code());
    const QString path = accPdfWriteOutput(name + QStringLiteral(".pdf"), pdf);
    QCOMPARE(accPdfPageSize(path).toSize(), QSize(842, 595));
    const QString words = accPdfWords(path);
    // The title, the dates and the first chip. The last one was given as 1234.567, so finding
    // "1,234.57" shows that the rounded text reached the file.
    for (const QString &word : {labels.titleForKind(QStringLiteral("daily")), QStringLiteral("2024-05-01"),
                                QStringLiteral("2024-05-31"), QStringLiteral("1,234.57")}) {
        QVERIFY2(words.contains(accWithoutSpaces(AccPdfText::sanitize(word))), qPrintable(word + u' ' + words));
    }
    QStringList embedded;
    for (const AccPdfFontRow &row : accPdfFonts(path)) {
        if (row.embedded)
            embedded << row.name;
    }
    // Embedded and not just named in the file: otherwise the look of the page would depend on the
    // fonts of the machine that opens it.
    for (const char *font : {"NotoSansArabic-Regular", "NotoSansArabic-Bold", "NotoSans-Regular"})
        QVERIFY2(embedded.contains(QLatin1String(font)), qPrintable(embedded.join(u' ')));
    QVERIFY(!accPdfRenderPages(path, accPdfOutputDirectory() + u'/' + name, 60).isEmpty());
}

// The class is declared in a .cpp, so its moc output has to be included by hand after it; without
// that the Q_OBJECT parts would have no definition and the program would not link.
QTEST_MAIN(TstAccReportsPrinter)
#include "tst_acc_reports_printer.moc"
