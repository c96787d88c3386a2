/*
 * Checks the manufacturing and waste issue printers from the job handed to the preview, through
 * the laid-out page, to the written PDF. Test data is JSON text: map() parses it, jobOf() passes
 * it to the printer for the kind, and document().layout() yields items that are looked up by tag,
 * position or table row. Texts of one tag are compared joined by '|'. The clock is shared state:
 * init() fixes it before a test and cleanup() clears it, so printed times can be compared exactly.
 * The tests that read the PDF back write it first, then skip the rest if the tools are missing.
 */
#include "core/acc_transport_exception.h"
#include "printing/acc_manufacturing_issue_printer.h"
#include "printing/acc_pdf_layout.h"
#include "printing/acc_waste_issue_printer.h"
#include "utils/acc_clock.h"

#include "acc_pdf_reading.h"
#include "acc_pdf_tools.h"

#include <QtTest>

#include <algorithm>
#include <numeric>
#include <optional>
#include <utility>

// The manufacturing and the waste issue printers: what they read from the
// issue, the cells and totals of the lines, where things stand on the page in
// Arabic and English, the flow over pages, the shapes they refuse and the
// printed pages.
class TstAccStockIssuePrinters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void reading_data();
    void reading();
    void warehouseInTheDocumentsLanguage_data();
    void warehouseInTheDocumentsLanguage();
    void lines_data();
    void lines();
    void placement_data();
    void placement();
    void flowsOverPages();
    void unreadableIssuesFail_data();
    void unreadableIssuesFail();
    void printedPages_data();
    void printedPages();
};

namespace {

// The kinds are plain text because they do three jobs: they select the printer in jobOf(), name
// data rows and begin the names of the PDF files.
const QString kManufacturing = QStringLiteral("manufacturing");
const QString kWaste = QStringLiteral("waste");

// Returns by value on purpose: get_ref() points into the parsed temporary, which is gone at the
// end of the statement, so a returned reference would dangle. The JSON has to be an object at its
// top level, since the reference asked for is one to an object.
AccJsonObject map(const QByteArray &json)
{
    return AccJson::parse(json.constData()).get_ref<const AccJsonObject &>();
}

// Anything other than kWaste goes to the manufacturing printer, so a mistyped kind would not be
// noticed here. The defaults are what the placement test relies on when it looks for "Sara" and
// "DIWAN".
AccPreviewJob jobOf(const QString &kind, const AccJsonObject &issue, AccLocale locale = AccLocale::en,
                    const std::optional<QString> &user = QStringLiteral("Sara"),
                    const QString &restaurant = QStringLiteral("Diwan"))
{
    return kind == kWaste ? AccWasteIssuePrinter::job(issue, locale, user, restaurant)
                          : AccManufacturingIssuePrinter::job(issue, locale, user, restaurant);
}

// Texts come in layout order from all pages, so the footers of a two-page document read "Page 1 /
// 2|Page 2 / 2". A tag that is not on the page is expected to give an empty string, as for an
// issue without notes.
QString tagged(const AccPdfLayout &layout, const QString &tag)
{
    return accPdfTaggedText(layout, tag);
}

// The first text item of a page carrying `tag` whose text is `text`.
std::optional<AccPdfItem> textItem(const AccPdfLayout &layout, int page, const QString &tag, const QString &text)
{
    // A tag can sit on items that are not text, so the kind is checked before the text. The text
    // must match whole, not in part.
    for (const AccPdfItem &item : layout.tagged(page, tag)) {
        if (item.kind == AccPdfItem::Kind::text && item.text == text)
            return item;
    }
    // An empty result lets the caller fail its own check instead of reading a position from an
    // item that is not there.
    return std::nullopt;
}

} // namespace

// Qt Test calls this before each test function and each data row. The seconds are set too, because
// the header prints them: "2025-03-05  14:20:07", with two spaces in the middle.
void TstAccStockIssuePrinters::init()
{
    AccClock::set([] { return QDateTime(QDate(2025, 3, 5), QTime(14, 20, 7)); });
}

// Runs after each row, also after a failed check. It matters for flowsOverPages(), whose clock
// function refers to a local counter that is gone once the test returns.
void TstAccStockIssuePrinters::cleanup()
{
    AccClock::set({});
}

void TstAccStockIssuePrinters::reading_data()
{
    // The values of a row are streamed in the order of these columns and must have their exact
    // types. Qt Test stores a bare string literal as a QString, which is why the JSON is wrapped
    // in QByteArray in each row.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("restaurant");
    QTest::addColumn<QString>("job");
    QTest::addColumn<QString>("header"); // brand, title, time of printing, user
    QTest::addColumn<QString>("info");   // the grid's texts, entry by entry
    QTest::addColumn<QString>("totals");
    QTest::addColumn<QString>("notes");

    // The given total of 1,000 wins over the lines, which add up to 400 + 500 = 900. Numbers may
    // come as text: 2 and "1.5" make 3.5. The job is named after source_ref although an id is
    // there too, and the notes and the restaurant's name lose their outer spaces.
    QTest::newRow("manufacturing, posted, total_value above the lines")
        << kManufacturing
        << QByteArray(R"({"id":17,"source_ref":"manual","issue_date":"2025-03-01 09:00:00","status":"posted",
            "created_by_name":"Omar","warehouse":{"code":"MAIN","name":"Main store"},"total_value":1000,
            "lines":[{"qty":2,"line_value":400},{"qty":"1.5","line_value":"500"}],"notes":"  for lunch "})")
        << "Sara" << " Diwan "
        << "MFG-manual" << "DIWAN|Manufacturing issue|2025-03-05  14:20:07|User:|Sara"
        << "Warehouse:|MAIN - Main store|Date:|2025-03-01|Source:|Manual|Status:|Posted|Created by:|Omar"
        << "Lines:|2|Total qty:|3.5|Total value:|1,000|IQD" << "Notes:|for lunch";
    // With a blank source_ref the name falls back to the id, and with "abc" as total the lines are
    // summed to 900. The status is matched by its exact letters, so "Posted" is shown as Draft.
    // Blank notes print nothing.
    QTest::newRow("manufacturing by id, Posted with a capital, total_value unreadable")
        << kManufacturing
        << QByteArray(R"({"id":17,"source_ref":"  ","status":"Posted","warehouse":{"code":"MAIN"},
            "total_value":"abc","lines":[{"qty":2,"line_value":400},{"qty":"1.5","line_value":"500"}],"notes":" "})")
        << "Sara" << "Diwan" << "MFG-17" << "DIWAN|Manufacturing issue|2025-03-05  14:20:07|User:|Sara"
        << "Warehouse:|MAIN|Date:|-|Source:|-|Status:|Draft|Created by:|-"
        << "Lines:|2|Total qty:|3.5|Total value:|900|IQD" << QString();
    // An empty object is a printable issue. Without source_ref and id the job's name ends in a
    // fixed text, a blank restaurant gives way to a default brand, and a blank user becomes a
    // dash.
    QTest::newRow("manufacturing without anything, blank names")
        << kManufacturing << QByteArray("{}") << "  " << "" << "MFG-manufacturing-issue"
        << "KORVANE|Manufacturing issue|2025-03-05  14:20:07|User:|-"
        << "Warehouse:|-|Date:|-|Source:|-|Status:|Draft|Created by:|-"
        << "Lines:|0|Total qty:|0|Total value:|0|IQD" << QString();
    // A null list counts as no lines, and the total given as the text "250" still stands, though
    // there is nothing to sum. A warehouse without a code shows its name alone.
    QTest::newRow("no lines, total_value given")
        << kManufacturing << QByteArray(R"({"lines":null,"total_value":"250","warehouse":{"name":"Bar"}})") << "Sara"
        << "Diwan" << "MFG-manufacturing-issue" << "DIWAN|Manufacturing issue|2025-03-05  14:20:07|User:|Sara"
        << "Warehouse:|Bar|Date:|-|Source:|-|Status:|Draft|Created by:|-"
        << "Lines:|0|Total qty:|0|Total value:|250|IQD" << QString();
    // No line_value here, so the line is worth quantity times valuation: 2 * 450 = 900. The third
    // entry of the grid is the waste type, where the manufacturing issue has its source.
    QTest::newRow("waste, spoilage") << kWaste
                                     << QByteArray(R"({"id":17,"waste_type":"spoilage","status":"posted",
            "lines":[{"qty":2,"unit_valuation":450}]})")
                                     << "Sara" << "Diwan" << "WASTE-17"
                                     << "DIWAN|Waste / loss|2025-03-05  14:20:07|User:|Sara"
                                     << "Warehouse:|-|Date:|-|Waste type:|Spoilage|Status:|Posted|Created by:|-"
                                     << "Lines:|1|Total qty:|2|Total value:|900|IQD" << QString();
    // Types read as the screens read them: in any letter case, an unknown
    // one made readable.
    QTest::newRow("waste, Loss with a capital") << kWaste << QByteArray(R"({"waste_type":" Loss "})") << "Sara"
                                                << "Diwan" << "WASTE-waste-issue"
                                                << "DIWAN|Waste / loss|2025-03-05  14:20:07|User:|Sara"
                                                << "Warehouse:|-|Date:|-|Waste type:|Loss|Status:|Draft|Created by:|-"
                                                << "Lines:|0|Total qty:|0|Total value:|0|IQD" << QString();
    QTest::newRow("waste, theft") << kWaste << QByteArray(R"({"waste_type":"theft"})") << "Sara" << "Diwan"
                                  << "WASTE-waste-issue" << "DIWAN|Waste / loss|2025-03-05  14:20:07|User:|Sara"
                                  << "Warehouse:|-|Date:|-|Waste type:|Theft|Status:|Draft|Created by:|-"
                                  << "Lines:|0|Total qty:|0|Total value:|0|IQD" << QString();
    // The readable form turns the underscore into a space and raises the first letter:
    // "water_damage" becomes "Water damage".
    QTest::newRow("waste, an unknown type") << kWaste << QByteArray(R"({"waste_type":"water_damage"})") << "Sara"
                                            << "Diwan" << "WASTE-waste-issue"
                                            << "DIWAN|Waste / loss|2025-03-05  14:20:07|User:|Sara"
                                            << "Warehouse:|-|Date:|-|Waste type:|Water damage|Status:|Draft|Created by:|-"
                                            << "Lines:|0|Total qty:|0|Total value:|0|IQD" << QString();
    // The id may be a text as well as a number.
    QTest::newRow("waste, loss") << kWaste << QByteArray(R"({"id":"W-3","waste_type":"loss"})") << "Sara" << "Diwan"
                                 << "WASTE-W-3" << "DIWAN|Waste / loss|2025-03-05  14:20:07|User:|Sara"
                                 << "Warehouse:|-|Date:|-|Waste type:|Loss|Status:|Draft|Created by:|-"
                                 << "Lines:|0|Total qty:|0|Total value:|0|IQD" << QString();
    QTest::newRow("waste, other") << kWaste << QByteArray(R"({"waste_type":"other"})") << "Sara" << "Diwan"
                                  << "WASTE-waste-issue" << "DIWAN|Waste / loss|2025-03-05  14:20:07|User:|Sara"
                                  << "Warehouse:|-|Date:|-|Waste type:|Other|Status:|Draft|Created by:|-"
                                  << "Lines:|0|Total qty:|0|Total value:|0|IQD" << QString();
    // A waste issue does not take its name from source_ref, unlike a manufacturing issue, and a
    // missing type is shown as Damage.
    QTest::newRow("waste, no type") << kWaste << QByteArray(R"({"source_ref":"manual"})") << "Sara" << "Diwan"
                                    << "WASTE-waste-issue" << "DIWAN|Waste / loss|2025-03-05  14:20:07|User:|Sara"
                                    << "Warehouse:|-|Date:|-|Waste type:|Damage|Status:|Draft|Created by:|-"
                                    << "Lines:|0|Total qty:|0|Total value:|0|IQD" << QString();
}

// Checks the job's own fields first, then the page that its document() builds. Each expected
// string holds a tag's complete text, so an entry that is added, dropped or moved fails the row.
void TstAccStockIssuePrinters::reading()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, json);
    QFETCH(QString, user);
    QFETCH(QString, restaurant);
    QFETCH(QString, job);
    QFETCH(QString, header);
    QFETCH(QString, info);
    QFETCH(QString, totals);
    QFETCH(QString, notes);
    const AccPreviewJob printJob = jobOf(kind, map(json), AccLocale::en, user, restaurant);
    QCOMPARE(printJob.name, job);
    // The title is the second part of the expected header, so the preview's title and the printed
    // one are held to the same words.
    QCOMPARE(printJob.title, header.section(QLatin1Char('|'), 1, 1));
    QVERIFY(!printJob.landscape);
    const AccPdfLayout layout = printJob.document().layout();
    // The footer's "Page 1 / 1" below depends on this, as do the header texts, which are laid out
    // again on each further page.
    QCOMPARE(layout.pageCount(), 1);
    QCOMPARE(tagged(layout, QStringLiteral("header")), header);
    QCOMPARE(tagged(layout, QStringLiteral("info")), info);
    QCOMPARE(tagged(layout, QStringLiteral("totals")), totals);
    QCOMPARE(tagged(layout, QStringLiteral("notes")), notes);
    QCOMPARE(tagged(layout, QStringLiteral("footer")), QStringLiteral("Page 1 / 1"));
}

void TstAccStockIssuePrinters::warehouseInTheDocumentsLanguage_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<AccLocale>("locale");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("notShown");
    // Both printers must pass the same three languages. The locale is wrapped in AccLocale(...)
    // because the bare enumerator has another type than the column.
    for (const QString &kind : {kManufacturing, kWaste}) {
        QTest::addRow("%s, ar", qPrintable(kind)) << kind << AccLocale(AccLocale::ar) << "مخزن المطبخ" << "Kitchen";
        QTest::addRow("%s, ku", qPrintable(kind)) << kind << AccLocale(AccLocale::ku) << "کۆگای چێشتخانە" << "Kitchen";
        // In English the text that must be absent is the Arabic word for a store. In the other two
        // languages it is the English name.
        QTest::addRow("%s, en", qPrintable(kind)) << kind << AccLocale(AccLocale::en) << "Kitchen" << "مخزن";
    }
}

// The warehouse's name is printed in the document's language, as the lists
// show it, after its code.
void TstAccStockIssuePrinters::warehouseInTheDocumentsLanguage()
{
    QFETCH(QString, kind);
    QFETCH(AccLocale, locale);
    QFETCH(QString, shown);
    QFETCH(QString, notShown);
    // The code differs from the English name only by its capitals. As contains() minds the case,
    // "KITCHEN" in the grid does not count as the unwanted "Kitchen".
    const AccJsonObject issue = map(R"({"warehouse":{"code":"KITCHEN","name":"Kitchen","name_en":"Kitchen",
        "name_ar":"مخزن المطبخ","name_ku":"کۆگای چێشتخانە"}})");
    const QString info = tagged(jobOf(kind, issue, locale, QStringLiteral("Sara"), QString()).document().layout(),
                                QStringLiteral("info"));
    // The whole grid is passed as the message, so a failing row shows what was printed instead.
    QVERIFY2(info.contains(QStringLiteral("KITCHEN")) && info.contains(shown), qPrintable(info));
    QVERIFY2(!info.contains(notShown), qPrintable(info));
}

void TstAccStockIssuePrinters::lines_data()
{
    // A row holds the cells from left to right joined by '|': eight for manufacturing, which adds
    // the system and counted quantities, and six for waste.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QStringList>("rows"); // from the left edge
    QTest::addColumn<QString>("totals");

    QTest::newRow("no lines: the heading row alone")
        << kWaste << QByteArray("[]") << QStringList() << "Lines:|0|Total qty:|0|Total value:|0|IQD";
    // Without line_value the line is 2.5 * 1200 = 3,000. Quantities that were not given for system
    // and counted print dashes, not zeros.
    QTest::newRow("valued from the unit valuation")
        << kManufacturing << QByteArray(R"([{"sku":"A","name":"Rice","qty":"2.5","unit_valuation":1200}])")
        << QStringList{"1|A|Rice|-|-|2.5|1,200|3,000"} << "Lines:|1|Total qty:|2.5|Total value:|3,000|IQD";
    // The product would be 2.5 * 1000 = 2,500, but the given line_value of 2,600 is printed and
    // goes into the total.
    QTest::newRow("system and counted, line_value beats the product")
        << kManufacturing
        << QByteArray(R"([{"sku":"B","name":"Oil","system_qty":10,"counted_qty":"7.5","qty":2.5,
                           "unit_valuation":"1000","line_value":2600}])")
        << QStringList{"1|B|Oil|10|7.5|2.5|1,000|2,600"} << "Lines:|1|Total qty:|2.5|Total value:|2,600|IQD";
    // The dashes are a matter of display only. The total still takes in each product: 3 * 0 + 2 *
    // -5 + 1 * 100 = 90, where the printed cells alone would suggest 100.
    QTest::newRow("valuation 0 and -5 print dashes yet count")
        << kWaste
        << QByteArray(R"([{"sku":"C","name":"Salt","qty":3,"unit_valuation":0},
                          {"sku":"D","name":"Milk","qty":2,"unit_valuation":-5},
                          {"sku":"E","name":"Eggs","qty":1,"unit_valuation":100}])")
        << QStringList{"1|C|Salt|3|-|-", "2|D|Milk|2|-|-", "3|E|Eggs|1|100|100"}
        << "Lines:|3|Total qty:|6|Total value:|90|IQD";
    // The given -20 replaces the product 1 * 50, so the total is -20 + 70 = 50. The second line
    // has a value but no valuation, and none is worked out backwards for it.
    QTest::newRow("negative line_value prints a dash yet counts")
        << kWaste << QByteArray(R"([{"qty":1,"unit_valuation":50,"line_value":-20},{"qty":1,"line_value":70}])")
        << QStringList{"1|-|-|1|50|-", "2|-|-|1|-|70"} << "Lines:|2|Total qty:|2|Total value:|50|IQD";
    // A quantity that cannot be read counts and prints as 0, while such a valuation prints a dash.
    // "1,5" is not taken as one and a half.
    QTest::newRow("unreadable numbers, blank texts")
        << kWaste << QByteArray(R"([{"sku":" ","name":"","qty":"abc","unit_valuation":"1,5"}])")
        << QStringList{"1|-|-|0|-|-"} << "Lines:|1|Total qty:|0|Total value:|0|IQD";
    // Three times 1.333 is 3.999, printed as 4, while the rounded cells would give 3.99. Three
    // times 0.5 is 1.5, printed as 2, while the cells show 1 each and would give 3. Rounding
    // before summing breaks this row.
    QTest::newRow("totals are sums of unrounded figures")
        << kManufacturing
        << QByteArray(R"([{"qty":1.333,"line_value":0.5},{"qty":1.333,"line_value":0.5},
                          {"qty":1.333,"line_value":0.5}])")
        << QStringList{"1|-|-|-|-|1.33|-|1", "2|-|-|-|-|1.33|-|1", "3|-|-|-|-|1.33|-|1"}
        << "Lines:|3|Total qty:|4|Total value:|2|IQD";
    // Quantities keep two decimals and money none: 0.125 gives 0.13 and 2.5 gives 3. The line is
    // worked out from the unrounded figures, 1234.565 * 2.5 = 3086.41, not from 1,234.57 * 3. A
    // tiny negative such as -0.004 prints as 0 without a minus sign. The sku may be a number.
    QTest::newRow("halves away from zero, thousands")
        << kManufacturing << QByteArray(R"([{"sku":7,"name":"رز بسمتي","qty":1234.565,"unit_valuation":2.5,
                                             "system_qty":-0.004,"counted_qty":0.125}])")
        << QStringList{"1|7|رز بسمتي|0|0.13|1,234.57|3|3,086"} << "Lines:|1|Total qty:|1,234.57|Total value:|3,086|IQD";
}

// The data rows hold only the list, which is set into an otherwise empty issue. No total_value is
// present, so the totals checked here come from the lines.
void TstAccStockIssuePrinters::lines()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, lines);
    QFETCH(QStringList, rows);
    QFETCH(QString, totals);
    const AccPdfLayout layout = jobOf(kind, map("{\"lines\":" + lines + "}")).document().layout();
    // The heading row is asked for and then cut off, so an empty list in the data means that a
    // heading stands with no rows under it. The headings' own texts are checked in placement().
    QCOMPARE(accPdfTableRows(layout, QStringLiteral("lines"), true).mid(1), rows);
    QCOMPARE(tagged(layout, QStringLiteral("totals")), totals);
}

void TstAccStockIssuePrinters::placement_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<AccLocale>("locale");
    QTest::addColumn<QString>("heading");
    // These are shares, not points: what is left of the table's width after the number column is
    // divided in their proportion.
    QTest::addColumn<QList<qreal>>("flex"); // the columns after the number's 22 points

    // The manufacturing shares add up to 6.1 and the waste shares to 5.5. The order follows the
    // headings after "#", and a changed column needs a change in both places.
    const QList<qreal> manufacturing{0.8, 1.6, 0.7, 0.7, 0.7, 0.75, 0.85};
    const QList<qreal> waste{0.9, 2.0, 0.8, 0.85, 0.95};
    QTest::newRow("manufacturing, en") << kManufacturing << AccLocale(AccLocale::en)
                                       << "#|SKU|Item|System|Counted|Qty|Month avg|Line value" << manufacturing;
    // The Arabic heading is listed from the left edge as well, so the number column stays at the
    // left and the table is not mirrored.
    QTest::newRow("manufacturing, ar") << kManufacturing << AccLocale(AccLocale::ar)
                                       << "م|رمز الصنف|اسم الصنف|كمية النظام|المجرود|الكمية|متوسط الشهر|قيمة البند"
                                       << manufacturing;
    QTest::newRow("waste, en") << kWaste << AccLocale(AccLocale::en) << "#|SKU|Item|Qty|Unit value|Line value"
                               << waste;
    QTest::newRow("waste, ar") << kWaste << AccLocale(AccLocale::ar)
                               << "م|رمز الصنف|اسم الصنف|الكمية|سعر التقييم|قيمة البند" << waste;
}

// The table from the left edge in both languages, with its widths; the
// brand at the right; each label before its value in its own language's
// reading (at the right of its value in Arabic, at its left in English);
// the totals at the left.
void TstAccStockIssuePrinters::placement()
{
    QFETCH(QString, kind);
    QFETCH(AccLocale, locale);
    QFETCH(QString, heading);
    QFETCH(QList<qreal>, flex);
    const AccJsonObject issue = map(R"({"warehouse":{"code":"MAIN","name":"Main store"},
        "lines":[{"sku":"A","name":"Rice","qty":3,"unit_valuation":10}]})");
    const AccPdfLayout layout = jobOf(kind, issue, locale).document().layout();
    const QStringList rows = accPdfTableRows(layout, QStringLiteral("lines"), true);
    QCOMPARE(rows.value(0), heading);
    // The prefix stops after the name, because the columns that follow differ between the two
    // kinds.
    QVERIFY2(rows.value(1).startsWith(QStringLiteral("1|A|Rice|")), qPrintable(rows.value(1)));

    // The width of an A4 page in points. The checks below take 28 points off at each side as
    // margin.
    constexpr qreal pageWidth = 595.28;
    QList<QRectF> headingCells;
    for (const AccPdfItem &cell : layout.items(0, AccPdfItem::Kind::tableCell)) {
        // Row -1 marks the cells of the heading. They are enough to measure the columns.
        if (cell.isTagged(QStringLiteral("lines")) && cell.row == -1)
            headingCells << cell.rect;
    }
    // The order of the items in the layout is not relied on: sorted by their left edges, cell i +
    // 1 belongs to share i, with the number column at index 0.
    std::sort(headingCells.begin(), headingCells.end(),
              [](const QRectF &a, const QRectF &b) { return a.left() < b.left(); });
    // Must come before the loop over the shares, which reads a cell for each of them.
    QCOMPARE(headingCells.size(), flex.size() + 1);
    QVERIFY(qAbs(headingCells.first().left() - 28) < 0.5);
    QVERIFY(qAbs(headingCells.last().right() - (pageWidth - 28)) < 0.5);
    QVERIFY(qAbs(headingCells.first().width() - 22) < 0.5);
    // 595.28 - 56 - 22 leaves 517.28 points. The manufacturing SKU column then gets 517.28 * 0.8 /
    // 6.1, about 67.8 points, and the waste item column 517.28 * 2.0 / 5.5, about 188.1.
    const qreal shared = pageWidth - 56 - 22;
    const qreal flexSum = std::accumulate(flex.begin(), flex.end(), 0.0);
    for (qsizetype i = 0; i < flex.size(); ++i)
        QVERIFY2(qAbs(headingCells.at(i + 1).width() - shared * flex.at(i) / flexSum) < 0.5,
                 qPrintable(QString::number(i)));

    // The brand at the right margin.
    const std::optional<AccPdfItem> brand = textItem(layout, 0, QStringLiteral("header"), QStringLiteral("DIWAN"));
    // The restaurant "Diwan" is printed in capitals. The text's own rectangle is measured, so the
    // letters must reach the margin, not just the box around them.
    QVERIFY(brand && qAbs(brand->textRect.right() - (pageWidth - 28)) < 1);

    // "Label: value" in the label's language.
    const bool rightToLeft = locale.isRightToLeft();
    // The issue's grid and the user's entry in the header are held to the same rule, one pair from
    // each.
    for (const auto &[tag, value] : {std::pair{QStringLiteral("info"), QStringLiteral("MAIN - Main store")},
                                     std::pair{QStringLiteral("user"), QStringLiteral("Sara")}}) {
        const QList<AccPdfItem> items = layout.tagged(0, tag);
        // A label is known by its colon, which works in both languages without listing the words.
        // The first one found under the tag is taken.
        const auto label = std::find_if(items.begin(), items.end(), [](const AccPdfItem &item) {
            return item.kind == AccPdfItem::Kind::text && item.text.endsWith(u':');
        });
        const std::optional<AccPdfItem> shown = textItem(layout, 0, tag, value);
        // Has to stand before the comparisons, which read through both the iterator and the
        // optional.
        QVERIFY2(label != items.end() && shown, qPrintable(tag));
        // Strict comparisons of the facing edges: the label and its value may not touch or
        // overlap.
        if (rightToLeft)
            QVERIFY2(label->textRect.left() > shown->textRect.right(), qPrintable(tag));
        else
            QVERIFY2(label->textRect.right() < shown->textRect.left(), qPrintable(tag));
    }
    // The grid's first entry begins at the outer margin on the reading side, the right one in
    // Arabic and the left one in English. This ties the grid to the page, where the loop above
    // compares only neighbours.
    const QString warehouse = rightToLeft ? QStringLiteral("المستودع:") : QStringLiteral("Warehouse:");
    const std::optional<AccPdfItem> warehouseLabel = textItem(layout, 0, QStringLiteral("info"), warehouse);
    QVERIFY(warehouseLabel);
    if (rightToLeft)
        QVERIFY(qAbs(warehouseLabel->textRect.right() - (pageWidth - 28)) < 1);
    else
        QVERIFY(qAbs(warehouseLabel->textRect.left() - 28) < 1);

    // The totals at the left, the line count furthest right.
    qreal totalsRight = 0;
    // The furthest right edge of all the texts is compared with the middle of the page, so a
    // single total past the middle fails.
    for (const AccPdfItem &item : layout.tagged(0, QStringLiteral("totals"))) {
        if (item.kind == AccPdfItem::Kind::text)
            totalsRight = std::max(totalsRight, item.textRect.right());
    }
    QVERIFY(totalsRight < pageWidth / 2);
}

// Sixty lines run over pages: the heading row once, every line in order, a
// footer on each page, and one reading of the clock in every header.
void TstAccStockIssuePrinters::flowsOverPages()
{
    int reads = 0;
    // Replaces the fixed clock of init() with one that moves on a second at each reading. The
    // first reading gives 14:20:01 and a second one would give 14:20:02, so the printed time tells
    // which reading was used.
    AccClock::set([&reads] { return QDateTime(QDate(2025, 3, 5), QTime(14, 20, 0).addSecs(++reads)); });
    AccJson lines = AccJson::array();
    // The skus run from S1 to S60, which lets the order be checked, and each line is worth 1 * 10,
    // so the totals are 60 and 600.
    for (int i = 1; i <= 60; ++i)
        lines.push_back({{"sku", std::string("S").append(std::to_string(i))}, {"name", "Item"}, {"qty", 1}, {"unit_valuation", 10}});
    AccJsonObject issue;
    issue["lines"] = lines;
    const AccPreviewJob job =
        AccManufacturingIssuePrinter::job(issue, AccLocale::en, QStringLiteral("Sara"), QString());
    const AccPdfLayout layout = job.document().layout();
    // Checked after the layout is built, so it covers opening the job and building its pages
    // together.
    QCOMPARE(reads, 1);
    const int pages = layout.pageCount();
    // With a single page the checks on later pages would have nothing to look at.
    QVERIFY(pages >= 2);
    QStringList footers;
    for (int page = 0; page < pages; ++page) {
        QVERIFY(textItem(layout, page, QStringLiteral("header"), QStringLiteral("2025-03-05  14:20:01")));
        const QList<AccPdfItem> rows = layout.items(page, AccPdfItem::Kind::tableRow);
        // Counts the heading rows on each page. The table goes on without its heading from the
        // second page, so only page 0 may have one.
        const auto headings =
            std::count_if(rows.begin(), rows.end(), [](const AccPdfItem &row) { return row.row == -1; });
        QCOMPARE(int(headings), page == 0 ? 1 : 0);
        // The page total is known only when the whole flow is done, so the expected footers are
        // built from the layout's own count.
        footers << QStringLiteral("Page %1 / %2").arg(page + 1).arg(pages);
    }
    QCOMPARE(tagged(layout, QStringLiteral("footer")), footers.join(QLatin1Char('|')));
    // Without the third argument the heading row is left out, hence exactly sixty rows, gathered
    // from all pages.
    const QStringList rows = accPdfTableRows(layout, QStringLiteral("lines"));
    QCOMPARE(rows.size(), 60);
    // arg() replaces both places marked %1, giving "1|S1|" for the first row. The closing bar
    // keeps S1 from matching S10.
    for (int i = 0; i < 60; ++i)
        QVERIFY(rows.at(i).startsWith(QStringLiteral("%1|S%1|").arg(i + 1)));
    QCOMPARE(tagged(layout, QStringLiteral("totals")), QStringLiteral("Lines:|60|Total qty:|60|Total value:|600|IQD"));

    // The file is written before the tools are looked for, so it can be opened by hand even where
    // the test skips. The checks on the layout have all run by then.
    const QString path = accPdfWriteOutput(QStringLiteral("manufacturing-issue-60-lines.pdf"), job.pdf());
    if (!accPdfToolsPresent())
        QSKIP("poppler-utils missing");
    // The page count in the written file must agree with the layout's, since the footers print
    // that number.
    QCOMPARE(accPdfInfo(path).value(QStringLiteral("Pages")), QString::number(pages));
}

void TstAccStockIssuePrinters::unreadableIssuesFail_data()
{
    // These are values of the wrong JSON type. A missing or null list is no failure but an issue
    // without lines, as reading() shows, whereas a null inside the list is refused even next to
    // readable lines.
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("warehouse a text") << QByteArray(R"({"warehouse":"MAIN"})");
    QTest::newRow("warehouse a list") << QByteArray(R"({"warehouse":[1]})");
    QTest::newRow("lines a text") << QByteArray(R"({"lines":"x"})");
    QTest::newRow("lines an object") << QByteArray(R"({"lines":{"a":1}})");
    QTest::newRow("a line a number") << QByteArray(R"({"lines":[{"qty":1},1]})");
    QTest::newRow("a line null") << QByteArray(R"({"lines":[null]})");
}

// The job opens (the preview is the one to show the failure); its build
// fails with a text to show.
void TstAccStockIssuePrinters::unreadableIssuesFail()
{
    QFETCH(QByteArray, json);
    for (const QString &kind : {kManufacturing, kWaste}) {
        // Stands outside the try, so that a failure on opening the job is not taken for the
        // expected one. Reading the issue has to wait for document().
        const AccPreviewJob job = jobOf(kind, map(json));
        QString text;
        try {
            job.document();
        } catch (const AccFormatException &error) {
            // If nothing is thrown the text stays empty and the check below fails. Only the
            // beginning is compared, which leaves the rest of the message free to name the cause.
            text = error.text();
        }
        QVERIFY2(text.startsWith(QStringLiteral("The issue cannot be printed")), qPrintable(kind));
    }
}

void TstAccStockIssuePrinters::printedPages_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<AccLocale>("locale");
    // The words are written without spaces, even where the page prints them, as in
    // "Manufacturingissue", to match the text that accPdfWords() returns.
    QTest::addColumn<QString>("words"); // found in the text layer
    QTest::addColumn<bool>("estimated"); // the oil's valuation the form's estimate
    QTest::newRow("manufacturing, ar") << kManufacturing << AccLocale(AccLocale::ar)
                                       << "اخراجللتصنيع|المستودع|مخزنالمطبخ|4,350|د.ع" << false;
    QTest::newRow("manufacturing, en") << kManufacturing << AccLocale(AccLocale::en)
                                       << "Manufacturingissue|KITCHEN|Kitchen|4,350|IQD" << false;
    QTest::newRow("manufacturing estimated, ar") << kManufacturing << AccLocale(AccLocale::ar)
                                                 << "\u22483,450|\u22487,800|تقدير" << true;
    QTest::newRow("manufacturing estimated, en") << kManufacturing << AccLocale(AccLocale::en)
                                                 << "\u22483,450|\u22487,800|Estimatefromthemonth" << true;
    QTest::newRow("waste, ar") << kWaste << AccLocale(AccLocale::ar) << "نوعالاتلاف|انتهاء|مخزنالمطبخ|4,350|د.ع"
                               << false;
    QTest::newRow("waste, en") << kWaste << AccLocale(AccLocale::en) << "Spoilage|4,350|IQD" << false;
}

void TstAccStockIssuePrinters::printedPages()
{
    QFETCH(QString, kind);
    QFETCH(AccLocale, locale);
    QFETCH(QString, words);
    QFETCH(bool, estimated);
    // One issue serves both kinds, and the waste type means nothing to the manufacturing printer.
    // The total is 2 * 1500 + 0.5 * 2700 + 1 * 0 = 4,350. Names mix Arabic and Latin letters so
    // that both are drawn in each language.
    AccJsonObject issue = map(R"({"id":42,"source_ref":"CNT-2025-0305","issue_date":"2025-03-05",
        "status":"posted","created_by_name":"مدير المطعم","waste_type":"spoilage",
        "warehouse":{"code":"KITCHEN","name":"Kitchen","name_en":"Kitchen","name_ar":"مخزن المطبخ"},
        "lines":[{"sku":"RICE-01","name":"رز بسمتي","system_qty":12,"counted_qty":10,"qty":2,"unit_valuation":1500},
                 {"sku":"CHK-01","name":"Whole chicken","qty":"0.5","unit_valuation":2700},
                 {"sku":"OIL-01","name":"زيت زهرة الشمس","qty":1,"unit_valuation":0}],
        "notes":"للمطبخ — وجبة الغداء"})");
    if (estimated) {
        // As the form prints a stored draft whose oil it valued itself.
        AccJson &oil = issue["lines"][2];
        // The entry is held by reference, so these changes reach the issue that is printed. The
        // oil's 3,450 raises the total from 4,350 to 7,800, and both figures carry their own flag.
        oil["unit_valuation"] = 3450;
        oil["unit_valuation_estimated"] = true;
        issue["total_value"] = 7800;
        issue["total_value_estimated"] = true;
    }
    const AccPreviewJob job = jobOf(kind, issue, locale, QStringLiteral("Sara"), QStringLiteral("مطعم ديوان"));
    // The name holds the kind, the language and the estimate, so that no row overwrites the PDF of
    // another.
    const QString name =
        QStringLiteral("%1-issue-%2%3").arg(kind, locale.code(), estimated ? QStringLiteral("-estimated") : QString());
    const QString path = accPdfWriteOutput(name + QStringLiteral(".pdf"), job.pdf());
    if (!accPdfToolsPresent())
        QSKIP("poppler-utils missing");
    // An upright A4 page is 595 by 842 points when rounded. One point of tolerance takes up the
    // fractions.
    const QSizeF size = accPdfPageSize(path);
    QVERIFY(qAbs(size.width() - 595) <= 1 && qAbs(size.height() - 842) <= 1);
    const QString text = accPdfWords(path);
    for (const QString &word : words.split(QLatin1Char('|')))
        QVERIFY2(text.contains(word), qPrintable(word));
    // Turning the pages into images shows that the file can be drawn, which reading its text does
    // not.
    QVERIFY(!accPdfRenderPages(path, accPdfOutputDirectory() + QLatin1Char('/') + name).isEmpty());
}

// The class is declared in this source file, so the moc output has to be included after it.
// Without it the program does not link.
QTEST_MAIN(TstAccStockIssuePrinters)
#include "tst_acc_stock_issue_printers.moc"
