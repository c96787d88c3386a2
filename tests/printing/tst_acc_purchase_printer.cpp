/*
 * Builds purchase invoices and returns from small JSON records and checks what reaches the paper,
 * without comparing whole pages as pictures. A record goes into a job, the job gives a document,
 * and its layout is read back by tag as text or as geometry; where the finished file matters, the
 * PDF is written out and its words, page count and title are read. Two further tests go through
 * the coroutines that open the preview and finish only after it is closed. The program's clock is
 * shared by all of them, so it is fixed before every test and released after it.
 */
#include "printing/acc_purchase_printer.h"

#include "core/acc_json_coercion.h"
#include "core/acc_transport_exception.h"
#include "l10n/acc_locale_controller.h"
#include "printing/acc_pdf_text.h"
#include "printing/acc_pdf_reading.h"
#include "printing/acc_pdf_tools.h"
#include "printing/preview/acc_pdf_pages_view.h"
#include "printing/preview/acc_print_preview_page.h"
#include "screens/acc_korvane_accounting_app.h"
#include "support/acc_pixels.h"
#include "support/acc_test_runner.h"
#include "theme/acc_theme.h"
#include "utils/acc_clock.h"
#include "widgets/acc_program_look.h"

#include <QtTest>

#include <optional>

// The purchase invoice and its return, read through the laid out pages (each
// field and the table are tagged) and through the text layer of the PDF.
// The files and their rendered pages stay in $ACC_TEST_OUTPUT/pdf.
class TstAccPurchasePrinter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    // QtTest finds a test's rows by name: the slot with the suffix _data fills the table and the
    // slot without it runs once for each row. Renaming one of a pair without the other cuts the
    // test off from its rows.
    void numbersAndNames_data();
    void numbersAndNames();
    void figures_data();
    void figures();
    void lines_data();
    void lines();
    void unreadableRecordsFailBeforeThePreview_data();
    void unreadableRecordsFailBeforeThePreview();
    void longInvoicesFlowOntoMorePages();
    void labelsStandLevelWithTheirValuesFirstLine_data();
    void labelsStandLevelWithTheirValuesFirstLine();
    void printedPages_data();
    void printedPages();
    void printingOpensThePreview_data();
    void printingOpensThePreview();
};

namespace {

AccJsonObject object(const char *text)
{
    // The reference points into a parsed value that dies at the end of this statement. Returning
    // by value copies the object out before that happens.
    return AccJson::parse(text).get_ref<const AccJsonObject &>();
}

// For arrays that hold nothing but objects: get_ref throws on an element of another type. The
// lines test has mixed arrays and therefore filters its elements itself.
QList<AccJsonObject> objects(const char *text)
{
    QList<AccJsonObject> list;
    for (const AccJson &element : AccJson::parse(text))
        list.append(element.get_ref<const AccJsonObject &>());
    return list;
}

QString tagged(const AccPdfLayout &layout, const QString &tag)
{
    return accPdfTaggedText(layout, tag);
}

// The value a field prints (the first text of its row).
QString field(const AccPdfLayout &layout, const QString &tag)
{
    // The texts under a tag come joined by "|". A tag that was not printed gives an empty string,
    // so an expected empty value means that the row is absent.
    return tagged(layout, tag).section(QLatin1Char('|'), 0, 0);
}

// Each row comes back as its cells joined by "|", with the total first and the line number last.
// The heading row is included only on request, which shifts the index of every line by one.
QStringList tableRows(const AccPdfLayout &layout, bool withHeading = false)
{
    return accPdfTableRows(layout, QStringLiteral("lines"), withHeading);
}

AccPdfLayout layoutOf(const AccPreviewJob &job)
{
    return job.document().layout();
}

// The figures disagree on purpose, to show which one is printed. The second line stores 480
// although 2 × 250 is 500, so the stored lines add up to 980, the subtotal says 1000 and the total
// says 900. The rate is a string and the notes have blanks around them, and there is no invoice
// number, so the job gets its general name.
const char *kInvoice = R"({"id": 57, "invoice_date": "2024-05-12T08:00:00", "currency_code": "USD",
    "exchange_rate": "1480", "subtotal": 1000, "discount": 100, "total": 900, "notes": "  paid in cash ",
    "created_by_name": "Stored Clerk",
    "warehouse": {"code": "W1", "name": "Main"}, "supplier": {"name": "Al-Rafidain"},
    "lines": [{"qty": 4, "unit_cost": 125, "line_total": 500,
               "item": {"sku": "RICE-01", "name_en": "Basmati rice", "name_ar": "رز بسمتي",
                        "unit": {"code": "KG", "name_en": "Kilogram", "name_ar": "كيلوغرام"}}},
              {"qty": 2, "unit_cost": 250, "line_total": 480,
               "item": {"sku": "OIL-01", "name": "Sunflower oil", "unit": {"code": "L"}}}]})";


// A return of `lines`, each giving back its own "qty".
AccPurchaseReturn returnOf(const QString &date, const QList<AccJsonObject> &lines,
                           const std::optional<QString> &notes)
{
    // The returned quantity travels beside the line instead of being read from it later. A line
    // whose "qty" cannot be read as a number is given back as 0.
    AccPurchaseReturn given{date, {}, notes};
    for (const AccJsonObject &line : lines)
        given.lines.append({line, asDouble(line, "qty").value_or(0)});
    return given;
}
} // namespace

void TstAccPurchasePrinter::initTestCase()
{
    // A failure here stops the whole run, so the later tests can rely on the tools that read the
    // PDF files.
    QVERIFY2(accPdfToolsPresent(), "poppler-utils is missing: run scripts/install-deps");
    accApplyProgramLook(qApp);
}

void TstAccPurchasePrinter::init()
{
    // The page header prints the current date and time. With a fixed moment the expected "Date:
    // 2026-06-01" and "Time: 09:05:07" can be written out literally.
    AccClock::set([] { return QDateTime(QDate(2026, 6, 1), QTime(9, 5, 7)); });
}

void TstAccPurchasePrinter::cleanup()
{
    // QtTest calls this after each row, a failed one too, so the fixed time does not outlast the
    // row that used it.
    AccClock::set({});
}

// The printed number and the job's name follow different rules. An invoice known only by its id 57
// prints "57" but its job is called "purchase"; with an invoice number, both use that number. A
// return puts "RET-" before the printed number and "-return" after the job name, and it also names
// the original invoice. Its date is the day of the return, not that of the invoice.
void TstAccPurchasePrinter::numbersAndNames_data()
{
    QTest::addColumn<QByteArray>("purchase");
    QTest::addColumn<bool>("isReturn");
    QTest::addColumn<QString>("jobName");
    QTest::addColumn<QString>("documentNo");
    QTest::addColumn<QString>("originalInvoice"); // empty: no such row
    QTest::addColumn<QString>("date");

    const QByteArray id57 = R"({"id": 57, "invoice_date": "2024-05-12"})";
    QTest::newRow("id only: the number is the id, the name is not") << id57 << false << QStringLiteral("purchase") << QStringLiteral("57") << QStringLiteral("")
                                                                     << QStringLiteral("12-05-2024");
    QTest::newRow("its return") << id57 << true << QStringLiteral("purchase-return") << QStringLiteral("RET-57") << QStringLiteral("57") << QStringLiteral("02-06-2024");
    const QByteArray numbered = R"({"id": 9, "invoice_no": "PUR-2026-0601", "invoice_date": "01/06/2026"})";
    // A date stored day first prints in the printed form, as one stored as yyyy-MM-dd.
    QTest::newRow("invoice number") << numbered << false << QStringLiteral("PUR-2026-0601") << QStringLiteral("PUR-2026-0601") << QStringLiteral("")
                                    << QStringLiteral("01-06-2026");
    QTest::newRow("its return, numbered") << numbered << true << QStringLiteral("PUR-2026-0601-return") << QStringLiteral("RET-PUR-2026-0601")
                                          << QStringLiteral("PUR-2026-0601") << QStringLiteral("02-06-2024");
    // With neither a number nor an id there is nothing to put "RET-" before, so a dash prints
    // alone and the row of the original invoice is left out.
    QTest::newRow("a return of nothing numbered") << QByteArray("{}") << true << QStringLiteral("purchase-return") << QStringLiteral("—") << QStringLiteral("")
                                                  << QStringLiteral("02-06-2024");
    // An invoice number stored as a JSON number is accepted like text, and a date of blanks counts
    // as no date.
    QTest::newRow("no date") << QByteArray(R"({"invoice_no": 12, "invoice_date": " "})") << false << QStringLiteral("12") << QStringLiteral("12")
                             << QStringLiteral("") << QStringLiteral("—");
}

void TstAccPurchasePrinter::numbersAndNames()
{
    QFETCH(QByteArray, purchase);
    QFETCH(bool, isReturn);
    QFETCH(QString, jobName);
    QFETCH(QString, documentNo);
    QFETCH(QString, originalInvoice);
    QFETCH(QString, date);
    const AccJsonObject record = object(purchase.constData());
    const AccPreviewJob job =
        isReturn ? AccPurchasePrinter::returnJob(AccLocale::en, QString(), record, QString(),
                                                 returnOf(QStringLiteral("2024-06-02"), {}, std::nullopt))
                 : AccPurchasePrinter::invoiceJob(AccLocale::en, QString(), record, QString());
    QCOMPARE(job.name, jobName);
    QCOMPARE(job.title, isReturn ? QStringLiteral("Purchase return invoice") : QStringLiteral("Purchase invoice"));
    QVERIFY(!job.landscape);
    const AccPdfLayout layout = layoutOf(job);
    // Expected texts take the same way through sanitize as printed ones, since it may replace
    // characters such as the long dash. The figures test compares without this step and therefore
    // writes its hyphens as they print.
    QCOMPARE(field(layout, QStringLiteral("docNo")), AccPdfText::sanitize(documentNo));
    QCOMPARE(field(layout, QStringLiteral("originalInvoice")), originalInvoice);
    QCOMPARE(field(layout, QStringLiteral("docDate")), AccPdfText::sanitize(date));
}

// Each row lists only the fields it is about; the others go unchecked. A value may contain "=",
// because only the first one splits the entry, but not ";", which separates the entries.
void TstAccPurchasePrinter::figures_data()
{
    QTest::addColumn<QByteArray>("purchase");
    QTest::addColumn<QByteArray>("returnLines"); // "null": the invoice itself
    QTest::addColumn<QString>("expected"); // "field=value;…"

    // Stored figures win over computed ones: linesTotal is 500 + 480 = 980 and not the subtotal of
    // 1000, and netTotal is the stored 900 and not 980 − 100 = 880. The total quantity is 4 + 2 =
    // 6.
    QTest::newRow("invoice: stored figures, rate with six decimals")
        << QByteArray(kInvoice) << QByteArray("null")
        << QStringLiteral("currency=US Dollar;exchangeRate=1480.000000;warehouse=W1 - Main;supplier=Al-Rafidain;"
           "notes=paid in cash;gifts=0.00;discountValue=100.00;totalQty=6;itemCount=2;linesTotal=980.00;"
           "netPrice=0.00;netTotal=900.00");
    // A return is computed afresh: 2 × 125 + 1 × 250 = 500, with the stored 999 ignored. That is
    // half of the subtotal of 1000, so half of the discount of 100 goes with it, and 500 − 50
    // leaves 450.
    QTest::newRow("return of half: its share of the discount")
        << QByteArray(kInvoice) << QByteArray(R"([{"qty": 2, "unit_cost": 125, "line_total": 999},
                                                  {"qty": 1, "unit_cost": 250}])")
        << QStringLiteral("discountValue=50.00;totalQty=3;itemCount=2;linesTotal=500.00;netTotal=450.00;notes=paid in cash");
    // The currency code is matched whatever its case, a negative discount prints as it is stored,
    // and a total that is no number prints as 0.00.
    QTest::newRow("IQD prints the rate 1")
        << QByteArray(R"({"currency_code": "iqd", "exchange_rate": 1, "discount": -5, "total": "abc"})")
        << QByteArray("null") << QStringLiteral("currency=Iraqi Dinar;exchangeRate=1.000000;discountValue=-5.00;netTotal=0.00");
    // An exchange rate that is absent, zero or negative prints as 1, as this row and the next two
    // show. The last of them also has no currency code, which prints as the Iraqi Dinar.
    QTest::newRow("missing rate") << QByteArray(R"({"currency_code": "USD"})") << QByteArray("null")
                                  << QStringLiteral("exchangeRate=1.000000");
    QTest::newRow("rate 0") << QByteArray(R"({"currency_code": "USD", "exchange_rate": 0})") << QByteArray("null")
                            << QStringLiteral("exchangeRate=1.000000");
    QTest::newRow("negative rate") << QByteArray(R"({"exchange_rate": "-3"})") << QByteArray("null")
                                   << QStringLiteral("exchangeRate=1.000000;currency=Iraqi Dinar");
    // The share of the discount is a fraction of the subtotal. With a subtotal of 0 there is no
    // fraction to take, so the discount is 0 and the full 2 × 10 = 20 remains.
    QTest::newRow("no discount share without a subtotal")
        << QByteArray(R"({"discount": 100, "subtotal": 0})") << QByteArray(R"([{"qty": 2, "unit_cost": 10}])")
        << QStringLiteral("discountValue=0.00;netTotal=20.00");
    // Named as the screens name it: "CODE — name", either alone when the
    // other is blank, the name in the document's language.
    QTest::newRow("warehouse without a name") << QByteArray(R"({"warehouse": {"code": "W1", "name": " "}})")
                                              << QByteArray("null") << QStringLiteral("warehouse=W1;supplier=-");
    // The name in the document's language goes before the general "name", here "Kitchen store"
    // before "Kitchen".
    QTest::newRow("warehouse named in the document's language")
        << QByteArray(R"({"warehouse": {"code": "KITCHEN", "name": "Kitchen", "name_en": "Kitchen store"}})")
        << QByteArray("null") << QStringLiteral("warehouse=KITCHEN - Kitchen store");
    QTest::newRow("warehouse without a code") << QByteArray(R"({"warehouse": {"name": "Main"}, "supplier": null})")
                                              << QByteArray("null") << QStringLiteral("warehouse=Main;supplier=-");
    // An empty array is still a return, one that gives back no lines; only the text "null" selects
    // the invoice. The test passes blank notes with every return, which is what lets the invoice's
    // notes through here.
    QTest::newRow("blank return notes print the invoice's")
        << QByteArray(R"({"notes": "from the invoice"})") << QByteArray("[]") << QStringLiteral("notes=from the invoice");
    QTest::newRow("no notes: no row") << QByteArray(R"({"notes": "  "})") << QByteArray("null") << QStringLiteral("notes=");
}

void TstAccPurchasePrinter::figures()
{
    QFETCH(QByteArray, purchase);
    QFETCH(QByteArray, returnLines);
    QFETCH(QString, expected);
    const AccJsonObject record = object(purchase.constData());
    const AccPreviewJob job =
        returnLines == "null"
            ? AccPurchasePrinter::invoiceJob(AccLocale::en, QString(), record, QString())
            : AccPurchasePrinter::returnJob(AccLocale::en, QString(), record, QString(),
                                            returnOf(QString(), objects(returnLines.constData()), QStringLiteral("  ")));
    const AccPdfLayout layout = layoutOf(job);
    for (const QString &entry : expected.split(QLatin1Char(';'))) {
        const QString tag = entry.section(QLatin1Char('='), 0, 0);
        QCOMPARE(field(layout, tag), entry.section(QLatin1Char('='), 1));
    }
}

void TstAccPurchasePrinter::lines_data()
{
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<bool>("isReturn");
    QTest::addColumn<QStringList>("rows"); // total|price|qty|unit|description|code|no
    QTest::addColumn<QString>("itemCount");

    // Whole quantities print without a thousands separator ("1500") while fractional ones have it
    // ("1,234.5"). The unit joins its trimmed code and its name, or prints whichever exists. An
    // item without a name shows "-" as its description, but a line without any item leaves that
    // cell blank. With no stored line total, the total is quantity × price, as 2.5 × 4 = 10.00.
    QTest::newRow("quantities and labels")
        << QByteArray(R"([{"qty": 1500, "unit_cost": 2, "item": {"sku": "A", "name_en": "Rice",
                                                                  "unit": {"code": " KG ", "name_en": "Kilo"}}},
                          {"qty": 2.5, "unit_cost": "4", "item": {"sku": 7, "unit": {"code": "KG"}}},
                          {"qty": "1234.5", "unit_cost": 1, "item": {"name": "Oil", "unit": {"name": "Box"}}},
                          {"qty": 1, "unit_cost": 1, "item": {"unit": {}}},
                          {"qty": 1, "unit_cost": 1}])")
        << false
        << QStringList{"3,000.00|2.00|1500|KG - Kilo|Rice|A|1", "10.00|4.00|2.5|KG|-|7|2",
                       "1,234.50|1.00|1,234.5|Box|Oil||3", "1.00|1.00|1||-||4", "1.00|1.00|1||||5"}
        << QStringLiteral("5");
    // A quantity that is no number counts as 0 and drops its line. Numbering counts printed lines
    // only, so the last element of the array becomes number 1.
    QTest::newRow("lines of 0 or less and non-objects are left out")
        << QByteArray(R"([{"qty": 0, "unit_cost": 9}, {"qty": -1, "unit_cost": 9}, 5, "x",
                          {"qty": "abc", "unit_cost": 9}, {"qty": 3, "unit_cost": 2}])")
        << false << QStringList{"6.00|2.00|3||||1"} << QStringLiteral("1");
    // The table keeps one row of seven blank cells when no line is left, while the item count
    // still says 0.
    QTest::newRow("nothing to print: one empty row") << QByteArray(R"([{"qty": 0}])") << false
                                                     << QStringList{"||||||"} << QStringLiteral("0");
    // The stored 11 prints although 2 × 5 is 10. A line total that is present but null prints
    // 0.00; it is not computed, unlike one whose key is absent, as in the first row of this table.
    QTest::newRow("stored line totals on an invoice")
        << QByteArray(R"([{"qty": 2, "unit_cost": 5, "line_total": 11}, {"qty": 2, "unit_cost": 5, "line_total": null}])")
        << false << QStringList{"11.00|5.00|2||||1", "0.00|5.00|2||||2"} << QStringLiteral("2");
    // The same line as above gives 10.00 here, because a return multiplies its own quantity by the
    // price and does not use the stored total.
    QTest::newRow("recomputed on a return")
        << QByteArray(R"([{"qty": 2, "unit_cost": 5, "line_total": 11}])") << true
        << QStringList{"10.00|5.00|2||||1"} << QStringLiteral("1");
}

void TstAccPurchasePrinter::lines()
{
    QFETCH(QByteArray, lines);
    QFETCH(bool, isReturn);
    QFETCH(QStringList, rows);
    QFETCH(QString, itemCount);
    AccJsonObject record = object(R"({"invoice_no": "P-1"})");
    // A return takes objects only, so other elements are dropped before it is built. The record
    // below keeps the raw array, so that the invoice printer has to skip the 5 and the "x" itself.
    const QList<AccJsonObject> lineList = [&] {
        QList<AccJsonObject> list;
        for (const AccJson &element : AccJson::parse(lines.toStdString())) {
            if (element.is_object())
                list.append(element.get_ref<const AccJsonObject &>());
        }
        return list;
    }();
    // emplace leaves an existing key as it is, so the record must be made without "lines" for
    // these to take effect.
    record.emplace("lines", AccJson::parse(lines.toStdString()));
    const AccPreviewJob job =
        isReturn ? AccPurchasePrinter::returnJob(AccLocale::en, QString(), record, QString(),
                                                 returnOf(QString(), lineList, std::nullopt))
                 : AccPurchasePrinter::invoiceJob(AccLocale::en, QString(), record, QString());
    const AccPdfLayout layout = layoutOf(job);
    QCOMPARE(tableRows(layout), rows);
    QCOMPARE(tableRows(layout, true).first(),
             QStringLiteral("Total|Unit price|Qty|Unit|Description|Item code|#"));
    QCOMPARE(field(layout, QStringLiteral("itemCount")), itemCount);
}

// Each record has one part of the wrong type, at a different depth: directly in the record, in a
// line, or in the item of a line.
void TstAccPurchasePrinter::unreadableRecordsFailBeforeThePreview_data()
{
    QTest::addColumn<QByteArray>("purchase");
    QTest::newRow("warehouse") << QByteArray(R"({"warehouse": "Main"})");
    QTest::newRow("supplier") << QByteArray(R"({"supplier": [1]})");
    QTest::newRow("a line's item") << QByteArray(R"({"lines": [{"qty": 1, "item": 5}]})");
    QTest::newRow("an item's unit") << QByteArray(R"({"lines": [{"qty": 1, "item": {"unit": "KG"}}]})");
}

void TstAccPurchasePrinter::unreadableRecordsFailBeforeThePreview()
{
    QFETCH(QByteArray, purchase);
    QWidget window;
    window.resize(640, 480);
    window.show();
    const AccJsonObject record = object(purchase.constData());
    // The task is run to its end so that an exception thrown inside the coroutine comes out here,
    // where the macro can catch it. The check after it shows that the window was left without a
    // preview.
    QVERIFY_THROWS_EXCEPTION(AccFormatException, accRunTask(AccPurchasePrinter::printInvoice(
                                                     &window, AccLocale::ar, QString(), record, QString())));
    QVERIFY(!AccPrintPreviewPage::current(&window));

    // A line left out for its quantity is never read further.
    QCoro::Task<> print = AccPurchasePrinter::printInvoice(
        &window, AccLocale::ar, QString(), object(R"({"lines": [{"qty": 0, "item": 5}]})"), QString());
    // The coroutine runs at once up to its first wait, so the preview is already open when the
    // call returns. The guarded pointer becomes null if closing the page deletes it.
    QPointer<AccPrintPreviewPage> page = AccPrintPreviewPage::current(&window);
    QVERIFY(page);
    page->closePage();
    // The task ends only after the page is closed. Waiting for it here keeps the window alive for
    // as long as the coroutine may still use it.
    QVERIFY(accWaitUntil([&] { return print.isReady(); }));
}

void TstAccPurchasePrinter::longInvoicesFlowOntoMorePages()
{
    AccJson lines = AccJson::array();
    // Quantities 1 to 60 add up to 60 × 61 / 2 = 1830, and at a price of 10 to the total of 18300
    // stored below. Because each line has its own quantity and code, a lost, repeated or misplaced
    // line shows.
    for (int i = 1; i <= 60; ++i)
        lines.push_back({{"qty", i}, {"unit_cost", 10}, {"item", {{"sku", "SKU-" + std::to_string(i)}}}});
    AccJsonObject record = object(R"({"invoice_no": "P-60", "total": 18300})");
    record.emplace("lines", std::move(lines));
    const AccPreviewJob job = AccPurchasePrinter::invoiceJob(AccLocale::en, QStringLiteral("Sara"), record,
                                                           QStringLiteral("Diwan"));
    const AccPdfLayout layout = layoutOf(job);
    QCOMPARE(layout.pageCount(), 2);

    // The top band on every page, with its page; the details and the heading
    // row on the first; totals, words and signatures after the last line.
    for (int page = 0; page < 2; ++page) {
        QString meta;
        QString title;
        for (const AccPdfItem &item : layout.tagged(page, QStringLiteral("meta")))
            meta += item.text;
        for (const AccPdfItem &item : layout.tagged(page, QStringLiteral("title")))
            title += item.text;
        // The items of a tag are joined without a separator, which is why "Time:" follows the date
        // directly. Comparing the whole string also fixes the order of the items.
        QCOMPARE(meta, QStringLiteral("Date: 2026-06-01Time: 09:05:07User: SaraPage: %1 / 2").arg(page + 1));
        QCOMPARE(title, QStringLiteral("DiwanPurchase invoice"));
    }
    QVERIFY(!layout.tagged(0, QStringLiteral("details")).isEmpty());
    QVERIFY(layout.tagged(1, QStringLiteral("details")).isEmpty());
    QVERIFY(layout.tagged(0, QStringLiteral("signatures")).isEmpty());
    QVERIFY(!layout.tagged(1, QStringLiteral("signatures")).isEmpty());
    QVERIFY(!layout.tagged(1, QStringLiteral("totals")).isEmpty());
    QVERIFY(!layout.tagged(1, QStringLiteral("words")).isEmpty());

    const QStringList rows = tableRows(layout, true);
    // The count would be 62 if the heading were repeated on the second page.
    QCOMPARE(rows.size(), 61); // one heading row, every line
    QCOMPARE(rows.first(), QStringLiteral("Total|Unit price|Qty|Unit|Description|Item code|#"));
    // The heading row has index 0, so line i is found at index i. Section 5 onwards keeps the last
    // two cells, the item code and the line number, as in "SKU-7|7".
    for (int i = 1; i <= 60; ++i)
        QCOMPARE(rows[i].section(QLatin1Char('|'), 5), QStringLiteral("SKU-%1|%1").arg(i));
    QCOMPARE(field(layout, QStringLiteral("totalQty")), QStringLiteral("1830"));

    // The signatures stand at the foot of the last page.
    const QRectF body = layout.pages[1].bodyRect;
    qreal bottom = 0;
    for (const AccPdfItem &item : layout.tagged(1, QStringLiteral("signatures")))
        bottom = qMax(bottom, item.rect.bottom());
    // The lowest edge of all signature items is compared with the foot of the page body, with less
    // than one unit of tolerance for rounding.
    QVERIFY2(qAbs(bottom - body.bottom()) < 1, qPrintable(QStringLiteral("%1 %2").arg(bottom).arg(body.bottom())));

    // The file is made from the layout already checked, so the words read below belong to the same
    // pages.
    const QString path = accPdfWriteOutput(QStringLiteral("purchase-60-lines.pdf"), AccPdfDocument::toPdf(layout));
    const QString words = accPdfWords(path);
    QVERIFY(words.contains(QStringLiteral("Page:1/2")));
    QVERIFY(words.contains(QStringLiteral("Page:2/2")));
    QVERIFY(words.contains(QStringLiteral("SKU-60")));
}

void TstAccPurchasePrinter::labelsStandLevelWithTheirValuesFirstLine_data()
{
    QTest::addColumn<int>("locale");
    QTest::addColumn<QString>("notes");
    // Three lines are needed: beside a value of one line, a label centred on it and one level with
    // its top would stand in the same place. The Arabic row checks the same for a right-to-left
    // page.
    QTest::newRow("en") << int(AccLocale::en) << QStringLiteral("Delivered late\nTwo bags torn\nPaid in cash");
    QTest::newRow("ar") << int(AccLocale::ar) << QStringLiteral("وصلت متأخرة\nكيسان ممزقان\nدفع نقداً");
}

// The label of a value on several lines stands level with its first line.
void TstAccPurchasePrinter::labelsStandLevelWithTheirValuesFirstLine()
{
    QFETCH(int, locale);
    QFETCH(QString, notes);
    AccJsonObject record = object(R"({"invoice_no": "P-1", "currency_code": "IQD"})");
    record.emplace("notes", notes.toStdString());
    const AccPdfLayout layout = layoutOf(
        AccPurchasePrinter::invoiceJob(AccLocale(AccLocale::Value(locale)), QString(), record, QString()));
    std::optional<AccPdfItem> label;
    std::optional<AccPdfItem> value;
    for (const AccPdfItem &item : layout.tagged(0, QStringLiteral("notes"))) {
        // A row may also hold items that are not text, and these have no part in the comparison.
        if (item.kind != AccPdfItem::Kind::text)
            continue;
        // The label is recognised by its closing colon, so the notes in the test data must not end
        // with one.
        if (item.text.endsWith(QLatin1Char(':')))
            label = item;
        else
            value = item;
    }
    // Both must have been found before they are dereferenced below.
    QVERIFY(label && value);
    // Makes sure that the value really takes three lines. The factor 2.5 lies between two lines
    // and three, which leaves room for differences in line height.
    QVERIFY2(value->textRect.height() > 2.5 * label->textRect.height(), "the notes print on three lines");
    QVERIFY2(qAbs(label->textRect.top() - value->textRect.top()) < 0.01,
             qPrintable(QStringLiteral("label at %1, value at %2").arg(label->textRect.top()).arg(value->textRect.top())));
}

// Words are looked for with their spaces removed, so "Basmatirice" and "Basmati rice" are the same
// expectation. In the returns, half of the goods is 500 and half of the discount is 50, which
// gives the 450 found in figures and in words.
void TstAccPurchasePrinter::printedPages_data()
{
    QTest::addColumn<int>("locale");
    QTest::addColumn<bool>("isReturn");
    QTest::addColumn<QStringList>("words");

    QTest::newRow("ar-invoice") << int(AccLocale::ar) << false
                                << QStringList{"فاتورة مشتريات", "مطعم الديوان", "رقم السند", "PUR-2026-0601-101500",
                                               "1480.000000", "المخزن الرئيسي", "MAIN", "رز بسمتي", "كيلوغرام",
                                               "فقط تسعة مائة دولار أمريكي لا غير", "المستلم", "مجهز الفاتورة",
                                               "1,000.00", "900.00", "12-05-2024", "المستخدم", "مدير المطعم"};
    QTest::newRow("ar-return") << int(AccLocale::ar) << true
                               << QStringList{"فاتورة مرتجع مشتريات", "RET-PUR-2026-0601-101500", "الفاتورة الأصلية",
                                              "زيت زهرة الشمس", "450.00", "50.00", "02-06-2026", "أكياس ممزقة",
                                              "فقط أربعة مائة وخمسون دولار أمريكي لا غير"};
    QTest::newRow("fa-invoice") << int(AccLocale::fa) << false
                                << QStringList{"فاکتور خرید", "شماره سند", "PUR-2026-0601-101500", "انبار",
                                               "جمع مقدار", "تعداد اقلام", "قیمت خالص", "خالص"};
    QTest::newRow("tr-invoice") << int(AccLocale::tr) << false
                                << QStringList{"Satın alma faturası", "Belge no.", "PUR-2026-0601-101500", "Depo",
                                               "Toplam miktar", "Kalem sayısı", "Net fiyat", "Teslim alan", "Hazırlayan"};
    QTest::newRow("en-invoice") << int(AccLocale::en) << false
                                << QStringList{"Purchase invoice", "Doc.no.:", "PUR-2026-0601-101500",
                                               "Exchangerate:", "1480.000000", "Basmatirice", "Kilogram",
                                               "ninehundredUSdollars", "Preparedby:", "Receiver:", "Page:1/1"};
    QTest::newRow("en-return") << int(AccLocale::en) << true
                               << QStringList{"Purchase return invoice", "Originalinvoice:",
                                              "RET-PUR-2026-0601-101500", "Sunfloweroil",
                                              "fourhundredfiftyUSdollars", "Tornbags"};
}

void TstAccPurchasePrinter::printedPages()
{
    QFETCH(int, locale);
    QFETCH(bool, isReturn);
    QFETCH(QStringList, words);
    const AccLocale language = AccLocale(AccLocale::Value(locale));
    const AccJsonObject record = object(R"({"id": 1, "invoice_no": "PUR-2026-0601-101500",
        "invoice_date": "2024-05-12", "currency_code": "USD", "exchange_rate": 1480,
        "subtotal": 1000, "discount": 100, "total": 900, "notes": "Supplier invoice no.: A-17\nPaid in cash",
        "warehouse": {"code": "MAIN", "name": "المخزن الرئيسي"}, "supplier": {"name": "شركة الرافدين للمواد الغذائية"},
        "created_by_name": "مدير المطعم",
        "lines": [{"id": 1, "qty": 20, "unit_cost": 25, "line_total": 500,
                   "item": {"sku": "RICE-01", "name_en": "Basmati rice", "name_ar": "رز بسمتي", "name_ku": "برنجی باسماتی",
                            "unit": {"code": "KG", "name_en": "Kilogram", "name_ar": "كيلوغرام"}}},
                  {"id": 2, "qty": 10, "unit_cost": 50, "line_total": 500,
                   "item": {"sku": "OIL-01", "name_en": "Sunflower oil", "name_ar": "زيت زهرة الشمس",
                            "unit": {"code": "L", "name_en": "Litre", "name_ar": "لتر"}}}]})");
    const QString notes = language == AccLocale::ar ? QStringLiteral("أكياس ممزقة") : QStringLiteral("Torn bags");
    // Half of each line returned, as the form hands the lines over.
    QList<AccJsonObject> returned;
    for (const AccJson &line : record.at("lines")) {
        // The record is also handed to the printer as the original invoice and must keep its full
        // quantities, so the halving is done on a copy: 20 becomes 10 and 10 becomes 5. The copied
        // line total stays at 500, which a return does not read.
        AccJsonObject copy = line.get_ref<const AccJsonObject &>();
        copy["qty"] = copy["qty"].get<double>() / 2;
        returned.append(copy);
    }
    const AccPreviewJob job =
        isReturn ? AccPurchasePrinter::returnJob(language, QString(), record, QStringLiteral("مطعم الديوان"),
                                                 returnOf(QStringLiteral("2026-06-02"), returned, notes))
                 : AccPurchasePrinter::invoiceJob(language, QString(), record, QStringLiteral("مطعم الديوان"));
    // The row's tag becomes part of the file names, so tags must be unique and usable in a file
    // name; otherwise one row would overwrite the output of another.
    const QString name = QStringLiteral("purchase-%1").arg(QString::fromLatin1(QTest::currentDataTag()));
    const QByteArray pdf = job.pdf();
    const QString path = accPdfWriteOutput(name + QStringLiteral(".pdf"), pdf);
    QCOMPARE(accPdfInfo(path).value(QStringLiteral("Pages")), QStringLiteral("1"));
    // The title is read from the properties of the PDF file, not from the text on the page.
    QCOMPARE(accPdfInfo(path).value(QStringLiteral("Title")), job.title);
    const QString text = accPdfWords(path);
    for (const QString &word : words) {
        // The expected word gets the same clean-up as the printed text and then loses its spaces,
        // to match the text read from the PDF.
        const QString expected = accWithoutSpaces(AccPdfText::sanitize(word));
        QVERIFY2(text.contains(expected), qPrintable(word + QStringLiteral(" in ") + text));
    }
    // Rendering must give exactly one picture, which is kept beside the PDF for looking at.
    QCOMPARE(accPdfRenderPages(path, accPdfOutputDirectory() + QLatin1Char('/') + name).size(), 1);
}

void TstAccPurchasePrinter::printingOpensThePreview_data()
{
    QTest::addColumn<int>("locale");
    QTest::addColumn<bool>("isReturn");
    QTest::newRow("ar-invoice") << int(AccLocale::ar) << false;
    QTest::newRow("en-return") << int(AccLocale::en) << true;
}

void TstAccPurchasePrinter::printingOpensThePreview()
{
    QFETCH(int, locale);
    QFETCH(bool, isReturn);
    const AccLocale language = AccLocale(AccLocale::Value(locale));
    // The window takes its language from the shared controller, while the document takes the one
    // passed to the print call. Both are set alike here, so the saved picture shows one language.
    AccLocaleController::instance()->setLocale(language);
    KorvaneAccountingApp window(*AccLocaleController::instance());
    window.resize(1280, 800);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const AccJsonObject purchase = object(kInvoice);
    // The task is kept and not awaited: it stays suspended while the preview is open, and the
    // checks below run during that time.
    QCoro::Task<> print =
        isReturn ? AccPurchasePrinter::printReturnInvoice(&window, language, QStringLiteral("Sara"), purchase,
                                                          QStringLiteral("Diwan"),
                                                          returnOf(QStringLiteral("2024-06-02"),
                                                                   objects(R"([{"qty": 2, "unit_cost": 125}])"),
                                                                   std::nullopt))
                 : AccPurchasePrinter::printInvoice(&window, language, QStringLiteral("Sara"), purchase,
                                                    QStringLiteral("Diwan"));
    QPointer<AccPrintPreviewPage> page = AccPrintPreviewPage::current(&window);
    QVERIFY(page);
    QCOMPARE(page->title(), isReturn ? QStringLiteral("Purchase return invoice") : QStringLiteral("فاتورة مشتريات"));
    // The sample invoice has an id but no invoice number, so both jobs have their general names.
    QCOMPARE(page->jobName(), isReturn ? QStringLiteral("purchase-return") : QStringLiteral("purchase"));
    QCOMPARE(page->pageFormat().orientation(), QPageLayout::Portrait);
    // The pages may appear only after the preview has opened, so this keeps the event loop running
    // until they are there. The page count is read only after that.
    QTRY_COMPARE(page->pagesView()->state(), AccPdfPagesView::State::pages);
    QCOMPARE(page->pagesView()->pageCount(), 1);
    // Lets pending paint and layout events run, so that the picture shows the finished pages.
    QCoreApplication::processEvents();
    const QString name = QStringLiteral("purchase_preview_%1.png").arg(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(accSavePicture(window.grab().toImage(), name));

    // Printing must still be waiting at this point; a task that had already ended would make the
    // wait after closing prove nothing.
    QVERIFY(!print.isReady());
    page->closePage();
    QVERIFY(accWaitUntil([&] { return print.isReady(); }));
}

// These tests show real windows and so need a full application object, which this macro creates
// before the first test runs.
QTEST_MAIN(TstAccPurchasePrinter)
#include "tst_acc_purchase_printer.moc"
