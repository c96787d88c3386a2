/*
 * Checks the transfer printer on three levels: the texts it takes from the transfer map, where
 * they stand on the page, and the PDF it writes. A test parses JSON with map(), opens a job with
 * AccTransferPrinter::job() and reads the items of document().layout() by tag or table row. The
 * page keeps one arrangement whatever the language, so the placement tests run the same checks for
 * Latin and Arabic scripts. A map that cannot be read fails when the job is opened, before any
 * document is built.
 */
#include "printing/acc_transfer_printer.h"
#include "printing/acc_pdf_layout.h"
#include "printing/acc_pdf_text.h"
#include "support/acc_test_runner.h"
#include "theme/acc_theme.h"

#include "acc_pdf_reading.h"
#include "acc_pdf_tools.h"

#include <QtTest>

#include <algorithm>

// The transfer printer: what it reads from the transfer map, where things
// stand on the page in English and Arabic, and the printed pages.
class TstAccTransferPrinter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reading_data();
    void reading();
    void layoutIsTheSameInEveryLanguage_data();
    void layoutIsTheSameInEveryLanguage();
    void totalsReadLabelColonFigure_data();
    void totalsReadLabelColonFigure();
    void unreadableMapsFail();
    void printedPages_data();
    void printedPages();
};

namespace {

QString tagged(const AccPdfLayout &layout, const QString &tag)
{
    return accPdfTaggedText(layout, tag);
}

// The rows of the lines table, the heading first.
QStringList tableRows(const AccPdfLayout &layout)
{
    return accPdfTableRows(layout, QStringLiteral("lines"), true);
}

// Hands back a copy, because the reference from get_ref() ends with the parsed temporary.
AccJsonObject map(const char *json)
{
    return AccJson::parse(json).get_ref<const AccJsonObject &>();
}

} // namespace

void TstAccTransferPrinter::reading_data()
{
    // The JSON column is a QByteArray, so each row wraps its literal. A bare one would be stored
    // as a QString and not fit the column.
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("info");   // the grid's texts in layout order
    QTest::addColumn<QString>("totals");
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QString>("job");
    // The quantities "2.5" and 1000 add up to 1,002.5, one given as text and one as a number. In
    // the totals the colon is a text of its own, while the notes are one text with their label.
    // The time of day is dropped from the date.
    QTest::newRow("posted") << QByteArray(R"({"reference_no":"TRF-1","status":"posted","transfer_date":"2025-03-05 14:20:00",
        "from_warehouse":{"code":"W1"},"to_warehouse":{"code":"W2","name":"Kitchen"},"created_by_name":"Sara",
        "lines":[{"item":{"sku":"A","name":"Rice"},"qty":"2.5"},{"item":{"sku":"B","name":"Oil"},"qty":1000}],
        "notes":"  for lunch "})")
                            << "Reference:|TRF-1|Date:|2025-03-05|From:|W1|To:|W2 - Kitchen|Status:|Posted|Created by:|Sara"
                            << "Lines|: |2|Total qty|: |1,002.5" << "Notes: for lunch" << "TRF-1";
    // The sender may also come under the key fromWarehouse. "Posted" is not matched because of its
    // capital and shows as Draft. A null quantity adds 0, but its line is still counted.
    QTest::newRow("Posted with a capital, fromWarehouse, blank notes")
        << QByteArray(R"({"status":"Posted","fromWarehouse":{"name":"Main"},"lines":[{"qty":null}],"notes":"  "})")
        << "Reference:|-|Date:|-|From:|Main|To:|-|Status:|Draft|Created by:|-" << "Lines|: |1|Total qty|: |0" << QString()
        << "transfer";
    // A blank reference prints a dash and gives the job the plain name "transfer". A null list
    // means a transfer without lines, not a failure.
    QTest::newRow("no status, no lines") << QByteArray(R"({"reference_no":"  ","lines":null})")
                                         << "Reference:|-|Date:|-|From:|-|To:|-|Status:|Draft|Created by:|-"
                                         << "Lines|: |0|Total qty|: |0" << QString() << "transfer";
}

// Compares which texts are present, and how often, by sorting both sides first. Where they stand
// is left to the two layout tests that follow.
void TstAccTransferPrinter::reading()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, info);
    QFETCH(QString, totals);
    QFETCH(QString, notes);
    QFETCH(QString, job);
    const AccPreviewJob printJob =
        AccTransferPrinter::job(AccLocale::en, QStringLiteral("Sara"), QStringLiteral("Diwan"), map(json.constData()));
    QCOMPARE(printJob.name, job);
    QVERIFY(!printJob.landscape);
    const AccPdfLayout layout = printJob.document().layout();
    // The grid in reading order: the right column's entry before the left one's on each line.
    QStringList grid = tagged(layout, QStringLiteral("info")).split(QLatin1Char('|'));
    QStringList expected = info.split(QLatin1Char('|'));
    std::sort(grid.begin(), grid.end());
    std::sort(expected.begin(), expected.end());
    QCOMPARE(grid, expected);
    // The totals are sorted for the same reason: the quantity's pair stands to the left of the
    // line count's, while the data lists the line count first.
    QStringList totalsTexts = tagged(layout, QStringLiteral("totals")).split(QLatin1Char('|'));
    QStringList expectedTotals = totals.split(QLatin1Char('|'));
    std::sort(totalsTexts.begin(), totalsTexts.end());
    std::sort(expectedTotals.begin(), expectedTotals.end());
    QCOMPARE(totalsTexts, expectedTotals);
    // The notes are a single text, so they are compared as they are, and an empty string means
    // that none were printed.
    QCOMPARE(tagged(layout, QStringLiteral("notes")), notes);
}

void TstAccTransferPrinter::layoutIsTheSameInEveryLanguage_data()
{
    QTest::addColumn<AccLocale>("locale");
    QTest::addColumn<QString>("heading");
    // Both headings are listed from the left edge, and both begin with the number column: the
    // table is not mirrored for Arabic.
    QTest::newRow("en") << AccLocale(AccLocale::en) << "#|SKU|Item|Qty";
    QTest::newRow("ar") << AccLocale(AccLocale::ar) << "م|رمز الصنف|اسم الصنف|الكمية";
}

// "#" at the left edge, the grid's labels at the right of their values and
// the totals at the left edge, in English as in Arabic.
void TstAccTransferPrinter::layoutIsTheSameInEveryLanguage()
{
    QFETCH(AccLocale, locale);
    QFETCH(QString, heading);
    const AccJsonObject transfer = map(R"({"reference_no":"TRF-1","status":"draft",
        "lines":[{"item":{"sku":"A","name":"Rice","name_ar":"رز"},"qty":3}]})");
    const AccPdfLayout layout = AccTransferPrinter::job(locale, QString(), QString(), transfer).document().layout();
    const QStringList rows = tableRows(layout);
    QCOMPARE(rows.value(0), heading);
    // Stops after the sku because the item's name follows the language, here "Rice" or its
    // name_ar.
    QVERIFY(rows.value(1).startsWith(QStringLiteral("1|A|")));
    // Starts beyond any place on the page, so the first cell found replaces it. If no cell were
    // found, the check against the 28-point margin would fail.
    qreal tableLeft = 1e9;
    for (const AccPdfItem &cell : layout.items(0, AccPdfItem::Kind::tableCell)) {
        if (cell.isTagged(QStringLiteral("lines")))
            tableLeft = std::min(tableLeft, cell.rect.left());
    }
    QVERIFY(qAbs(tableLeft - 28) < 1);
    // The reference's label stands at the right of its value.
    qreal labelX = -1, valueX = -1, totalsRight = 0;
    // Below zero means not found yet. The first text ending in a colon is kept as the label,
    // provided the value has not been met before it; later labels are passed over. So the
    // reference must stay the first entry of the grid in layout order.
    for (const AccPdfItem &item : layout.tagged(0, QStringLiteral("info"))) {
        if (item.kind != AccPdfItem::Kind::text)
            continue;
        if (item.text == u"TRF-1")
            valueX = item.textRect.left();
        else if (item.text.endsWith(u':') && valueX < 0 && labelX < 0)
            labelX = item.textRect.left();
    }
    // The first half is needed because a label alone would be greater than -1 too.
    QVERIFY(valueX >= 0 && labelX > valueX);
    for (const AccPdfItem &item : layout.tagged(0, QStringLiteral("totals"))) {
        if (item.kind == AccPdfItem::Kind::text)
            totalsRight = std::max(totalsRight, item.textRect.right());
    }
    // Half of the A4 width, 297.64 points. The text reaching furthest right is the one measured.
    QVERIFY(totalsRight < 595.28 / 2);
}

void TstAccTransferPrinter::totalsReadLabelColonFigure_data()
{
    QTest::addColumn<AccLocale>("locale");
    // The expected pairs are listed by place, so the quantity comes first in each language.
    // Turkish adds a Latin script with letters outside ASCII.
    QTest::addColumn<QStringList>("pairs"); // from the left edge, each pair read in its label's direction
    QTest::newRow("en") << AccLocale(AccLocale::en) << QStringList{"Total qty: 8", "Lines: 2"};
    QTest::newRow("tr") << AccLocale(AccLocale::tr) << QStringList{"Toplam miktar: 8", "Satır sayısı: 2"};
    QTest::newRow("ar") << AccLocale(AccLocale::ar) << QStringList{"إجمالي الكميات: 8", "عدد البنود: 2"};
}

// Each pair of totals reads label, colon, figure: left to right for a Latin
// label, right to left for an Arabic one. The pairs stand at the left edge.
void TstAccTransferPrinter::totalsReadLabelColonFigure()
{
    QFETCH(AccLocale, locale);
    QFETCH(QStringList, pairs);
    // Two lines with 3 and 5 give a quantity of 8 and a count of 2. The figures differ, so pairs
    // that swapped their values would be noticed.
    const AccJsonObject transfer =
        map(R"({"lines":[{"item":{"sku":"A","name":"Rice"},"qty":3},{"item":{"sku":"B","name":"Oil"},"qty":5}]})");
    const AccPdfLayout layout = AccTransferPrinter::job(locale, QString(), QString(), transfer).document().layout();
    QList<AccPdfItem> texts;
    for (const AccPdfItem &item : layout.tagged(0, QStringLiteral("totals"))) {
        if (item.kind == AccPdfItem::Kind::text)
            texts << item;
    }
    // Two pairs of label, colon and figure. The loop below reads up to index 5 and depends on this
    // count.
    QCOMPARE(texts.size(), 6);
    // Puts the texts in the order of the eye from the left edge, whatever order they were laid out
    // in. Texts 0 to 2 are then the left pair and 3 to 5 the right one.
    std::sort(texts.begin(), texts.end(),
              [](const AccPdfItem &a, const AccPdfItem &b) { return a.textRect.left() < b.textRect.left(); });
    QVERIFY(qAbs(texts.first().textRect.left() - 28) < 1);
    const bool rtl = locale.textDirection() == Qt::RightToLeft;
    QStringList read;
    for (int pair = 0; pair < 2; ++pair) {
        QString text;
        // A pair is put together in its reading direction. In Arabic the figure stands leftmost,
        // so indices 2, 1, 0 give label, colon, 8, while a Latin pair is read 0, 1, 2.
        for (int i = 0; i < 3; ++i)
            text += texts[pair * 3 + (rtl ? 2 - i : i)].text;
        read << text;
    }
    // The expected pairs are compared in their sanitised form, not as they are typed in the data.
    for (QString &pair : pairs)
        pair = AccPdfText::sanitize(pair);
    QCOMPARE(read, pairs);
}

void TstAccTransferPrinter::unreadableMapsFail()
{
    // Four wrong shapes: a list that is a text, a line that is a number, an item that is a text
    // and a warehouse that is a text.
    for (const char *json : {R"({"lines":"x"})", R"({"lines":[1]})", R"({"lines":[{"item":"A"}]})",
                             R"({"from_warehouse":"W1"})"}) {
        bool failed = false;
        try {
            // Only job() is called, without document(): the map has to be refused on opening. The
            // issue printers differ here, as their jobs open and fail while building.
            AccTransferPrinter::job(AccLocale::en, QString(), QString(), map(json));
        } catch (const std::exception &) {
            failed = true;
        }
        // The JSON itself is the message, which tells the four cases apart in a failure.
        QVERIFY2(failed, json);
    }
}

void TstAccTransferPrinter::printedPages_data()
{
    // The map below has names in English and Arabic only, so Persian and Turkish also show that a
    // page comes out when there is no name in its language.
    QTest::addColumn<AccLocale>("locale");
    QTest::newRow("ar") << AccLocale(AccLocale::ar);
    QTest::newRow("fa") << AccLocale(AccLocale::fa);
    QTest::newRow("tr") << AccLocale(AccLocale::tr);
    QTest::newRow("en") << AccLocale(AccLocale::en);
}

void TstAccTransferPrinter::printedPages()
{
    QFETCH(AccLocale, locale);
    // Arabic notes and a long dash stand beside Latin codes, so that both scripts are drawn on one
    // page. Quantities again come as numbers and as text.
    const AccJsonObject transfer = map(R"({"reference_no":"TRF-2025-0305-142000","status":"posted",
        "transfer_date":"2025-03-05 14:20:00","created_by_name":"مدير المطعم",
        "from_warehouse":{"code":"MAIN","name":"Main store","name_en":"Main store","name_ar":"المخزن الرئيسي"},
        "to_warehouse":{"code":"KITCHEN","name":"Kitchen","name_en":"Kitchen","name_ar":"مخزن المطبخ"},
        "lines":[{"item":{"sku":"RICE-01","name":"Basmati rice","name_en":"Basmati rice","name_ar":"رز بسمتي"},"qty":10},
                 {"item":{"sku":"CHK-01","name":"Whole chicken","name_en":"Whole chicken","name_ar":"دجاج كامل"},"qty":"2.5"},
                 {"item":{"sku":"OIL-01","name":"Sunflower oil","name_en":"Sunflower oil","name_ar":"زيت زهرة الشمس"},"qty":1250}],
        "notes":"للمطبخ — وجبة الغداء"})");
    const AccPreviewJob job = AccTransferPrinter::job(locale, QStringLiteral("Sara"), QStringLiteral("Diwan"), transfer);
    // The language's code is part of the file name, so each row leaves its own PDF.
    const QString path = accPdfWriteOutput(QStringLiteral("transfer-%1.pdf").arg(locale.code()), job.pdf());
    if (accPdfToolsPresent()) {
        // Upright A4 in whole points, with one point of tolerance. The size is read from the
        // written file, which needs the tools.
        const QSizeF size = accPdfPageSize(path);
        QVERIFY(qAbs(size.width() - 595) <= 1 && qAbs(size.height() - 842) <= 1);
    }
    QVERIFY(!accPdfRenderPages(path, QStringLiteral("transfer-%1").arg(locale.code())).isEmpty());
}

// The moc output is included after the class because the class is declared in this source file and
// not in a header.
QTEST_MAIN(TstAccTransferPrinter)
#include "tst_acc_transfer_printer.moc"
