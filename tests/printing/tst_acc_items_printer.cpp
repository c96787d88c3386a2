/*
 * Turns small JSON item maps into print jobs for a stock list and checks what comes out by tag,
 * text and position. Each test takes a job from the printer, and nearly all of them follow it
 * through document() to layout(), where the page items can be read without drawing anything. The
 * last test goes on to pdf(), writes the file and renders its pages. The tests share no state, so
 * they can run alone or in a different order.
 */
#include "printing/acc_items_printer.h"
#include "printing/acc_pdf_layout.h"
#include "support/acc_test_runner.h"
#include "theme/acc_theme.h"

#include "acc_pdf_reading.h"
#include "acc_pdf_tools.h"

#include <QtTest>

// The items list printer: the cells it reads from the item maps, the header
// lines, and the heading row once over several pages.
class TstAccItemsPrinter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cells_data();
    void cells();
    void header_data();
    void header();
    void headingStandsOnce();
    void placesByScript_data();
    void placesByScript();
    void printedPages_data();
    void printedPages();
};

namespace {

// Without the heading, index 0 is the first item's row; with it, index 0 is the heading row.
QStringList tableRows(const AccPdfLayout &layout, bool withHeading = false)
{
    return accPdfTableRows(layout, QStringLiteral("items"), withHeading);
}

QString tagged(const AccPdfLayout &layout, const QString &tag)
{
    return accPdfTaggedText(layout, tag);
}

// The object is returned by value, so it is copied out before the temporary parse result, which
// the reference points into, is gone.
AccJsonObject item(const char *json)
{
    return AccJson::parse(json).get_ref<const AccJsonObject &>();
}

} // namespace

void TstAccItemsPrinter::cells_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("row");
    // A stock figure sent as text is read as a number and loses its trailing zero: "2.50" prints
    // 2.5.
    QTest::newRow("inactive") << QByteArray(R"({"sku":"A","name":"Rice","is_active":false,"min_stock":"2.50",
        "barcode":"629","unit":{"code":"KG","name":"Kilogram"}})") << "1|A|Rice|KG - Kilogram|629|2.5|Inactive";
    // Text that is no number prints "-", the same as a missing unit or barcode.
    QTest::newRow("true") << QByteArray(R"({"sku":"A","name":"R","is_active":true,"min_stock":"n/a"})")
                          << "1|A|R|-|-|-|Active";
    QTest::newRow("1") << QByteArray(R"({"sku":"A","name":"R","is_active":1,"min_stock":2000})")
                       << "1|A|R|-|-|2,000|Active";
    // The number 0 does not make an item inactive; of the values tried here, the JSON false alone
    // does. The stock is rounded to two decimals, a half going up: 0.125 gives 0.13.
    QTest::newRow("0") << QByteArray(R"({"sku":"A","name":"R","is_active":0,"min_stock":0.125})")
                       << "1|A|R|-|-|0.13|Active";
    // A unit without a code keeps its separator and name. A missing is_active counts as active.
    QTest::newRow("missing") << QByteArray(R"({"name":"R","unit":{"name":"Litre"}})") << "1|-|R|- Litre|-|-|Active";
}

void TstAccItemsPrinter::cells()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, row);
    const AccPreviewJob job = AccItemsPrinter::job(AccLocale::en, {}, QStringLiteral("Sara"), QStringLiteral("Demo"),
                                                   {item(json.constData())});
    // Spaces are removed on both sides, so "KG - Kilogram" is compared as "KG-Kilogram". value(0)
    // gives an empty string when there is no row, which fails the comparison instead of stopping
    // the program.
    QCOMPARE(tableRows(job.document().layout()).value(0).remove(QLatin1Char(' ')), QString(row).remove(QLatin1Char(' ')));
    QVERIFY(job.landscape);
    QVERIFY(job.name.startsWith(QStringLiteral("items-")));
}

void TstAccItemsPrinter::header_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("restaurant");
    QTest::addColumn<QString>("searchLine");
    QTest::addColumn<QString>("brand");
    // A search of blanks prints no line at all, and a blank restaurant name falls back to the
    // default brand.
    QTest::newRow("blank search, blank brand") << "  " << " " << QString() << "KORVANE";
    // The search is trimmed and the Latin brand is put in capitals.
    QTest::newRow("search and brand") << " olive " << "Dar Al Zaytoun" << "Search: olive" << "DAR AL ZAYTOUN";
}

void TstAccItemsPrinter::header()
{
    QFETCH(QString, search);
    QFETCH(QString, restaurant);
    QFETCH(QString, searchLine);
    QFETCH(QString, brand);
    const AccPreviewJob job = AccItemsPrinter::job(AccLocale::en, AccItemsPrintOptions{search}, QString(), restaurant,
                                                   {item(R"({"sku":"A"})")});
    const AccPdfLayout layout = job.document().layout();
    QCOMPARE(tagged(layout, QStringLiteral("search")), searchLine);
    bool found = false;
    for (const AccPdfItem &text : layout.items(0, AccPdfItem::Kind::text))
        found = found || text.text == brand;
    QVERIFY(found);
}

void TstAccItemsPrinter::headingStandsOnce()
{
    QList<AccJsonObject> items;
    for (int i = 0; i < 80; ++i)
        items << item(R"({"sku":"A","name":"Rice"})");
    const AccPdfLayout layout =
        AccItemsPrinter::job(AccLocale::en, {}, QString(), QString(), items).document().layout();
    QVERIFY(layout.pageCount() > 1);
    const QStringList rows = tableRows(layout, true);
    QCOMPARE(rows.size(), 81);
    // The rows hold "Rice" and "A", so "SKU" can match the heading alone.
    QCOMPARE(rows.filter(QStringLiteral("SKU")).size(), 1);
    QCOMPARE(tagged(layout, QStringLiteral("count")), QStringLiteral("Item count|: |80"));
}

void TstAccItemsPrinter::placesByScript_data()
{
    QTest::addColumn<AccLocale>("locale");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("label");
    // The enum value is wrapped in AccLocale because QtTest compares the type of the streamed
    // value with that of the column.
    QTest::newRow("ar") << AccLocale(AccLocale::ar) << QStringLiteral("قائمة اصناف المخزون")
                        << QStringLiteral("عدد الاصناف");
    QTest::newRow("en") << AccLocale(AccLocale::en) << QStringLiteral("Stock items list") << QStringLiteral("Item count");
}

// The count row stands at the right end, its label first in the reading
// order of the language ("Item count: 2"; in Arabic the label at the right),
// the colon against the label; an Arabic brand and title stand at the right
// of their free width, Latin ones at the left.
void TstAccItemsPrinter::placesByScript()
{
    QFETCH(AccLocale, locale);
    QFETCH(QString, title);
    QFETCH(QString, label);
    // The Latin brand is already in capitals, as the printer would make it, so the lookup by whole
    // text below finds it.
    const QString brand = locale == AccLocale::ar ? QStringLiteral("مطعم الزيتون") : QStringLiteral("ZAGROS");
    const AccPdfLayout layout = AccItemsPrinter::job(locale, {}, QString(), brand,
                                                     {item(R"({"sku":"A"})"), item(R"({"sku":"B"})")})
                                    .document()
                                    .layout();
    QList<AccPdfItem> count;
    for (const AccPdfItem &text : layout.tagged(0, QStringLiteral("count"))) {
        if (text.kind == AccPdfItem::Kind::text)
            count << text;
    }
    // Sorted by left edge, index 0 is the leftmost text whatever the drawing order, so the Arabic
    // label is expected at index 2.
    std::sort(count.begin(), count.end(),
              [](const AccPdfItem &a, const AccPdfItem &b) { return a.textRect.left() < b.textRect.left(); });
    QCOMPARE(count.size(), 3);
    const bool rightToLeft = locale == AccLocale::ar;
    QCOMPARE(count.at(rightToLeft ? 2 : 0).text, label);
    QCOMPARE(count.at(1).text, QStringLiteral(": "));
    QCOMPARE(count.at(rightToLeft ? 0 : 2).text, QStringLiteral("2"));
    QVERIFY(count.at(0).textRect.right() <= count.at(1).textRect.left() + 0.5);
    QVERIFY(count.at(1).textRect.right() <= count.at(2).textRect.left() + 0.5);
    const qreal right = 841.89 - 24; // A4 landscape, less the right margin
    QVERIFY(qAbs(count.at(2).textRect.right() - right) < 1);

    const bool arabic = locale == AccLocale::ar;
    const QList<AccPdfItem> texts = layout.items(0, AccPdfItem::Kind::text);
    for (const QString &text : {brand, title}) {
        const auto found = std::find_if(texts.cbegin(), texts.cend(), [&](const AccPdfItem &item) { return item.text == text; });
        QVERIFY2(found != texts.cend(), qPrintable(text));
        // The Arabic check is the looser one: the right edge has only to pass half of 817.89,
        // about 409 points. Latin text must start within a point of the 24 point margin.
        if (arabic)
            QVERIFY2(found->textRect.right() > right / 2, qPrintable(text));
        else
            QVERIFY2(qAbs(found->textRect.left() - 24) < 1, qPrintable(text));
    }
}

void TstAccItemsPrinter::printedPages_data()
{
    QTest::addColumn<AccLocale>("locale");
    QTest::newRow("ar") << AccLocale(AccLocale::ar);
    QTest::newRow("en") << AccLocale(AccLocale::en);
}

void TstAccItemsPrinter::printedPages()
{
    QFETCH(AccLocale, locale);
    QList<AccJsonObject> items = {
        item(R"({"sku":"RICE-01","name":"Basmati rice","name_ar":"رز بسمتي","unit":{"code":"KG","name":"Kilogram","name_ar":"كيلوغرام"},"min_stock":2000,"is_active":true})"),
        item(R"({"sku":"MILK-01","name":"Fresh milk","name_ar":"حليب طازج","barcode":"6281007000012","min_stock":"2.50","is_active":false})"),
    };
    const AccPreviewJob job =
        AccItemsPrinter::job(locale, AccItemsPrintOptions{QStringLiteral("زيت")}, QStringLiteral("Sara"), QStringLiteral("Demo"), items);
    // The locale code in the name keeps the two data rows from writing over each other's file.
    const QString path = accPdfWriteOutput(QStringLiteral("items-%1.pdf").arg(locale.code()), job.pdf());
    QVERIFY(!accPdfRenderPages(path, QStringLiteral("items-%1").arg(locale.code())).isEmpty());
}

QTEST_MAIN(TstAccItemsPrinter)
#include "tst_acc_items_printer.moc"
