/*
 * Checks stock count printing by building small counts as JSON, turning each into a preview job
 * and reading the laid-out items back by their tags, such as "lines", "chip1" or "info". The
 * helpers in the unnamed namespace do the building and reading, so most tests compare plain
 * strings and colours without producing a PDF. Only the last test goes on to PDF bytes and renders
 * them to pages. The tests share no state: each makes its own count, and the layout is built when
 * a job's document is asked for.
 */
#include "printing/acc_stock_count_printer.h"
#include "printing/acc_pdf_layout.h"
#include "support/acc_test_runner.h"
#include "theme/acc_theme.h"

#include "acc_pdf_reading.h"
#include "acc_pdf_tools.h"

#include <QtTest>

// The stock count printer: the filter and the numbering of the printed
// lines, the variance colours, the chips and their totals, the labels it
// picks, the file name, refused shapes and the rendered pages.
class TstAccStockCountPrinter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void filterKeepsAndNumbers();
    void varianceColours();
    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once for each
    // row, so the two names must change together.
    void chips_data();
    void chips();
    void labelsAndName();
    void refusedShapes_data();
    void refusedShapes();
    void printedPages_data();
    void printedPages();
};

namespace {

AccJsonObject parsed(const char *json)
{
    // The reference points into the parsed temporary, so returning by value matters: the object is
    // copied out before the temporary is destroyed.
    return AccJson::parse(json).get_ref<const AccJsonObject &>();
}

// A line with `variance` as sent, against 10 counted of 10 in the system.
AccJson line(const char *sku, double variance, double varianceValue = 0)
{
    // Both quantities stay at 10, so any variance other than 0 in a result can only come from the
    // field as sent. The sku doubles as the name, which is why a printed row shows it twice.
    return {{"item", {{"sku", sku}, {"name", sku}}},
            {"system_qty", 10},
            {"counted_qty", 10},
            {"variance", variance},
            {"pricing", {{"counted_value", 1000}, {"variance_value", varianceValue}}}};
}

AccJsonObject countOf(AccJson lines)
{
    AccJsonObject count = parsed(R"({"reference_no":"CNT-1","count_type":"periodic","status":"draft"})");
    // Callers pass an array, which may be empty. The reference number set above becomes the job
    // name.
    count["lines"] = std::move(lines);
    return count;
}

// The body rows of the lines table, each "cell|cell|…" from the left edge
// (blanks dropped).
QStringList tableRows(const AccPdfLayout &layout)
{
    // Spaces inside cells go too, so expected rows are written without them.
    return accPdfTableRows(layout, QStringLiteral("lines")).replaceInStrings(QStringLiteral(" "), QString());
}

// The texts of the items tagged `tag`, in layout order.
QList<AccPdfItem> taggedTexts(const AccPdfLayout &layout, const QString &tag)
{
    QList<AccPdfItem> texts;
    // Goes page by page, so items of a table that runs over several pages are still found. Tagged
    // items of other kinds are skipped, as they have no text to compare.
    for (int page = 0; page < layout.pageCount(); ++page) {
        for (const AccPdfItem &item : layout.tagged(page, tag)) {
            if (item.kind == AccPdfItem::Kind::text)
                texts << item;
        }
    }
    return texts;
}

// The summary chips, each as "label: value" with the colour of its value;
// the texts of each chip joined in layout order.
QList<std::pair<QString, QRgb>> chipsOf(const AccPdfLayout &layout)
{
    QList<std::pair<QString, QRgb>> chips;
    // Chip tags count from 1, while the returned list counts from 0: "chip5" is at index 4. The
    // search ends at the first tag without text, so a gap in the numbering would hide the chips
    // after it, and an eighth chip would need a higher limit here.
    for (int i = 1; i <= 7; ++i) {
        const QList<AccPdfItem> texts = taggedTexts(layout, QStringLiteral("chip%1").arg(i));
        if (texts.isEmpty())
            break;
        QString text;
        for (const AccPdfItem &item : texts)
            text += item.text;
        // The last text of a chip gives the colour, since the value follows the label and the
        // colon.
        chips.append({text, texts.last().colour});
    }
    return chips;
}

// The colour of the table text that reads `text`.
QRgb colourOf(const AccPdfLayout &layout, const QString &text)
{
    // The first match wins, so this suits only texts that occur once in the table; varianceColours
    // counts the repeated "0" itself.
    for (const AccPdfItem &item : taggedTexts(layout, QStringLiteral("lines"))) {
        if (QString(item.text).remove(QLatin1Char(' ')) == text)
            return item.colour;
    }
    // A plain 0 is fully transparent and equals none of the opaque colours expected, so a text
    // that is not found fails the comparison.
    return 0;
}

AccPdfLayout layoutOf(const AccJsonObject &count, AccStockCountPrintFilter filter = AccStockCountPrintFilter::all,
                      AccLocale locale = AccLocale::en)
{
    return AccStockCountPrinter::job(count, filter, locale, QStringLiteral("Sara"), QStringLiteral("Demo"))
        .document()
        .layout();
}

} // namespace

void TstAccStockCountPrinter::filterKeepsAndNumbers()
{
    // The values 5, 7, 900 and -3000 differ so that a total shows which lines went into it.
    const AccJsonObject count =
        countOf({line("A", 0.00005, 5), line("B", 0.0001, 7), line("C", 0.5, 900), line("D", -2, -3000)});
    const AccPdfLayout layout = layoutOf(count, AccStockCountPrintFilter::positive);
    // Only the 0.5 line, numbered 1; a variance of exactly 0.0001 is left out.
    QCOMPARE(tableRows(layout), QStringList{QStringLiteral("1|C|C|10|10|0.5|-|-|-|1,000|900")});
    const QList<std::pair<QString, QRgb>> chips = chipsOf(layout);
    QCOMPARE(chips.value(0).first, QStringLiteral("Lines: 1"));
    QCOMPARE(chips.value(1).first, QStringLiteral("Total variance: 0.5"));
    // Totals cover the kept lines only: 900 rather than 912 with the 5 and 7 of A and B, and a
    // negative total of 0 because D's -3000 is filtered out.
    QCOMPARE(chips.value(4).first, QStringLiteral("Positive val.: 900 IQD"));
    QCOMPARE(chips.value(5).first, QStringLiteral("Negative val.: 0 IQD"));
    QCOMPARE(taggedTexts(layout, QStringLiteral("filter")).value(0).text, QStringLiteral("Print scope: Positive variances only"));
    // Negative and not zero.
    QCOMPARE(tableRows(layoutOf(count, AccStockCountPrintFilter::negative)).size(), 1);
    // C and D remain; 0.00005 and 0.0001 both count as zero for this filter.
    QCOMPARE(tableRows(layoutOf(count, AccStockCountPrintFilter::nonZero)).size(), 2);
    QCOMPARE(tableRows(layoutOf(count)).size(), 4);
}

void TstAccStockCountPrinter::varianceColours()
{
    // The variance as sent, not counted less system; 0.0001 coloured, 0.00009 not.
    const AccPdfLayout layout =
        layoutOf(countOf({line("A", 0.0001), line("B", 0.00009), line("C", -3, -1500.4)}));
    // Both small variances print "0": the one of 0.0001 in green, the other
    // (and the zero values) in black.
    int green = 0;
    // Three black zeros are expected: the variance of B and the variance values of A and B. C
    // prints no zero.
    int black = 0;
    for (const AccPdfItem &item : taggedTexts(layout, QStringLiteral("lines"))) {
        if (item.text == QStringLiteral("0")) {
            // Colours are compared as alpha, red, green, blue, with FF for opaque. The limit is
            // inclusive here, unlike in the filter, which leaves 0.0001 out.
            green += item.colour == 0xFF008000 ? 1 : 0;
            black += item.colour == 0xFF000000 ? 1 : 0;
        }
    }
    QCOMPARE(green, 1);
    QCOMPARE(black, 3);
    QCOMPARE(colourOf(layout, QStringLiteral("-1,500")), QRgb(0xFFC00000));
    QCOMPARE(colourOf(layout, QStringLiteral("-3")), QRgb(0xFFC00000));
}

void TstAccStockCountPrinter::chips_data()
{
    QTest::addColumn<QByteArray>("summary");
    QTest::addColumn<int>("chips");
    QTest::addColumn<QString>("last");
    // An empty byte array means the count gets no summary key at all, which differs from "{}": the
    // key alone brings the seventh chip, with a dash for the missing value.
    QTest::newRow("no summary") << QByteArray() << 6 << "Negative val.: 0 IQD";
    QTest::newRow("summary without the value") << QByteArray("{}") << 7 << "Document value: - IQD";
    // The value is sent as a string to show that numeric text is accepted, and 125000.6 rounds up
    // to 125,001.
    QTest::newRow("summary") << QByteArray(R"({"total_counted_value":"125000.6"})") << 7
                             << "Document value: 125,001 IQD";
}

void TstAccStockCountPrinter::chips()
{
    QFETCH(QByteArray, summary);
    QFETCH(int, chips);
    QFETCH(QString, last);
    AccJsonObject count = countOf(AccJson::array());
    if (!summary.isEmpty())
        count["summary"] = AccJson::parse(summary.constData());
    const AccPdfLayout layout = layoutOf(count);
    const QList<std::pair<QString, QRgb>> texts = chipsOf(layout);
    // A failed QCOMPARE returns from the test, so the size check also keeps last() from being
    // called on an empty list.
    QCOMPARE(texts.size(), chips);
    QCOMPARE(texts.last().first, last);
    // No lines: the table holds its heading only, the totals are 0 and black.
    QVERIFY(tableRows(layout).isEmpty());
    QCOMPARE(texts.value(0).first, QStringLiteral("Lines: 0"));
    QCOMPARE(texts.value(1).second, QRgb(0xFF000000));
    // The positive and negative totals keep their green and red even at 0, while the total
    // variance is black there.
    QCOMPARE(texts.value(4).second, QRgb(0xFF008000));
    QCOMPARE(texts.value(5).second, QRgb(0xFFC00000));
    // A chip's colon reads in its label's direction, so it stands against
    // the label: "ارزش سند: 45,625", never "ارزش سند :45,625".
    for (const AccLocale locale : {AccLocale(AccLocale::fa), AccLocale(AccLocale::en)}) {
        const QList<AccPdfItem> chip = taggedTexts(layoutOf(count, AccStockCountPrintFilter::all, locale),
                                                   QStringLiteral("chip1"));
        // Guards the at() calls below, which need the label at 0 and the colon at 1 as separate
        // texts.
        QVERIFY(chip.size() >= 2);
        QCOMPARE(chip.at(1).text, QStringLiteral(": "));
        QCOMPARE(chip.at(1).direction, chip.at(0).direction);
    }
}

void TstAccStockCountPrinter::labelsAndName()
{
    // There is no reference number here, so the job name falls back to "stock-count"; the last
    // check covers a count that has one.
    AccJsonObject count = parsed(R"({"count_type":"Opening","status":"posted","notes":"  ",
        "warehouse":{"code":"MAIN","name":"Main store"},"count_date":"2026-03-05T10:00:00"})");
    const AccPreviewJob job =
        AccStockCountPrinter::job(count, AccStockCountPrintFilter::all, AccLocale::en, QStringLiteral("  "), QString());
    QCOMPARE(job.name, QStringLiteral("stock-count"));
    QVERIFY(job.landscape);
    const AccPdfLayout layout = job.document().layout();
    QStringList info;
    for (const AccPdfItem &item : taggedTexts(layout, QStringLiteral("info")))
        info << item.text;
    // Another case of "opening" prints periodic; blanks print a dash.
    QVERIFY2(info.contains(QStringLiteral("Periodic")), qPrintable(info.join(u'|')));
    QVERIFY(info.contains(QStringLiteral("Posted")));
    QVERIFY(info.contains(QStringLiteral("MAIN - Main store")));
    // Only the date part of the timestamp is printed.
    QVERIFY(info.contains(QStringLiteral("2026-03-05")));
    // Notes made of spaces alone count as absent, so nothing is tagged for them.
    QVERIFY(taggedTexts(layout, QStringLiteral("notes")).isEmpty());
    bool brand = false;
    for (const AccPdfItem &item : layout.items(0, AccPdfItem::Kind::text))
        brand = brand || item.text == QStringLiteral("KORVANE");
    QVERIFY(brand);
    QCOMPARE(AccStockCountPrinter::job(countOf(AccJson::array()), AccStockCountPrintFilter::all, AccLocale::en,
                                       std::nullopt, QString())
                 .name,
             QStringLiteral("CNT-1"));
}

void TstAccStockCountPrinter::refusedShapes_data()
{
    QTest::addColumn<QByteArray>("json");
    // Each row is valid JSON with an object at the top, so parsed() succeeds and the refusal has
    // to come from the printer.
    QTest::newRow("lines not a list") << QByteArray(R"({"lines":{"a":1}})");
    QTest::newRow("a line not an object") << QByteArray(R"({"lines":[5]})");
    QTest::newRow("warehouse not an object") << QByteArray(R"({"warehouse":"MAIN"})");
    QTest::newRow("pricing not an object") << QByteArray(R"({"lines":[{"pricing":[1]}]})");
}

void TstAccStockCountPrinter::refusedShapes()
{
    QFETCH(QByteArray, json);
    // Making the job must not throw even for a bad shape, as this call stands outside the
    // exception check; the shape is refused only when the document is built.
    const AccPreviewJob job = AccStockCountPrinter::job(parsed(json.constData()), AccStockCountPrintFilter::all,
                                                        AccLocale::en, std::nullopt, QString());
    QVERIFY_THROWS_EXCEPTION(std::exception, job.document());
}

void TstAccStockCountPrinter::printedPages_data()
{
    QTest::addColumn<AccLocale>("locale");
    // QTest checks the type of each streamed value against its column, so the rows pass AccLocale
    // objects.
    QTest::newRow("ar") << AccLocale(AccLocale::ar);
    QTest::newRow("fa") << AccLocale(AccLocale::fa);
    QTest::newRow("tr") << AccLocale(AccLocale::tr);
    QTest::newRow("en") << AccLocale(AccLocale::en);
}

void TstAccStockCountPrinter::printedPages()
{
    QFETCH(AccLocale, locale);
    // The figures agree with each other: 10 less 12.5 gives -2.5, times 1975 gives -4937.5, and
    // the counted values 19750 and 25875 add up to 45625. The third line has no pricing, so
    // rendering also covers a line without prices.
    const AccJsonObject count = parsed(R"({"reference_no":"CNT-2026-0310-183000","count_date":"2026-03-10",
        "count_type":"periodic","status":"draft","created_by_name":"مدير النظام","notes":"جرد نهاية الشهر",
        "warehouse":{"code":"KITCHEN","name":"Kitchen","name_ar":"مخزن المطبخ"},
        "lines":[
          {"item":{"sku":"RICE-01","name":"Basmati rice","name_ar":"رز بسمتي"},"system_qty":12.5,"counted_qty":10,
           "variance":-2.5,"pricing":{"first_purchase_price":1900,"last_purchase_price":2000,
           "avg_purchase_price_month":1975,"counted_value":19750,"variance_value":-4937.5}},
          {"item":{"sku":"OIL-01","name":"Sunflower oil","name_ar":"زيت زهرة الشمس"},"system_qty":6,"counted_qty":7.5,
           "variance":1.5,"pricing":{"first_purchase_price":3200,"last_purchase_price":3500,
           "avg_purchase_price_month":3450,"counted_value":25875,"variance_value":5175}},
          {"item":{"sku":"CHK-01","name":"Whole chicken","name_ar":"دجاج كامل"},"system_qty":8,"counted_qty":8,
           "variance":0}],
        "summary":{"total_counted_value":45625}})");
    const AccPreviewJob job = AccStockCountPrinter::job(count, AccStockCountPrintFilter::all, locale,
                                                        QStringLiteral("Sara"), QStringLiteral("مطعم الديوان"));
    // The locale code in the name keeps the four rows from overwriting each other's output.
    const QString path = accPdfWriteOutput(QStringLiteral("stock-count-%1.pdf").arg(locale.code()), job.pdf());
    // Passes as soon as at least one page renders; the look of the pages is not compared.
    QVERIFY(!accPdfRenderPages(path, QStringLiteral("stock-count-%1").arg(locale.code())).isEmpty());
}

// The Q_OBJECT class is defined in a .cpp file, so its moc output has to be included below, after
// the class.
QTEST_MAIN(TstAccStockCountPrinter)
#include "tst_acc_stock_count_printer.moc"
