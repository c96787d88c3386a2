/*
 * Checks the expense and receipt vouchers at three depths: the strings AccVoucherData derives from
 * a JSON record, the tagged items of the laid out pages, and the text the poppler tools read back
 * from a written PDF. Table rows name a kind, a record and often a locale; kindOf and jobOf turn
 * them into a preview job, whose document().layout() or pdf() is then inspected. A fixed clock is
 * set before each row and taken away after it, because the page prints the current date and time.
 * Two tests go through the preview page itself and follow the print coroutine until it ends.
 */
#include "printing/acc_expense_printer.h"
#include "printing/acc_purchase_printer.h"
#include "printing/acc_receipt_printer.h"
#include "printing/acc_voucher_document.h"

#include "core/acc_transport_exception.h"
#include "printing/acc_amount_words.h"
#include "printing/acc_pdf_reading.h"
#include "printing/acc_pdf_text.h"
#include "printing/acc_pdf_tools.h"
#include "printing/preview/acc_pdf_pages_view.h"
#include "printing/preview/acc_print_preview_page.h"
#include "support/acc_test_runner.h"
#include "theme/acc_theme.h"
#include "utils/acc_clock.h"
#include "widgets/acc_program_look.h"

#include <QMap>
#include <QPointer>
#include <QRectF>
#include <QWidget>
#include <QtTest>

#include <algorithm>

// The expense and receipt vouchers: what they read from a record, where the
// page puts it (the laid out tree: rows and values are tagged), and the text
// layer of the PDF. The files and their rendered pages stay in
// $ACC_TEST_OUTPUT/pdf.
class TstAccVoucherPrinters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test finds these slots by name: initTestCase runs once before the rest, init and cleanup
    // around each data row, and a slot ending in _data fills the table of the slot it is named
    // after. Both halves of such a pair have to be renamed together.
    void initTestCase();
    void init();
    void cleanup();
    void voucherData_data();
    void voucherData();
    void printUserAndJobName_data();
    void printUserAndJobName();
    void unreadableRecordsFailInThePreview_data();
    void unreadableRecordsFailInThePreview();
    void onePage_data();
    void onePage();
    void missingValues();
    void longDescriptionFlowsOntoMorePages();
    void amountInWords_data();
    void amountInWords();
    void figuresAgreeWithTheirWords_data();
    void figuresAgreeWithTheirWords();
    void printedPages_data();
    void printedPages();
    void printingOpensThePreview_data();
    void printingOpensThePreview();
};

namespace {

// Returns a copy, since the parsed tree is a temporary that ends with the return statement; a
// reference into it would dangle.
AccJsonObject object(const QByteArray &text)
{
    return AccJson::parse(text.toStdString()).get_ref<const AccJsonObject &>();
}

// Any text other than "receipt" counts as an expense, so a suffix such as "-fils" has to be cut
// off before the call.
AccVoucherKind kindOf(const QString &name)
{
    return name == QLatin1String("receipt") ? AccVoucherKind::receipt : AccVoucherKind::expense;
}

// The two voucherJob functions take the same values in a different order: the expense record comes
// first, the receipt record after the locale and the name. Going through here keeps the order
// right for the table rows.
AccPreviewJob jobOf(AccVoucherKind kind, const AccJsonObject &record, AccLocale locale,
                    const QString &createdByName = QString(), const QString &restaurantName = QString())
{
    return kind == AccVoucherKind::expense
               ? AccExpensePrinter::voucherJob(record, locale, createdByName, restaurantName)
               : AccReceiptPrinter::voucherJob(locale, createdByName, record, restaurantName);
}

// Lets the expected column of voucherData name a field as text.
QString fieldOf(const AccVoucherData &data, const QString &name)
{
    const QMap<QString, QString> fields{{QStringLiteral("documentNo"), data.documentNo},
                                        {QStringLiteral("documentDate"), data.documentDate},
                                        {QStringLiteral("cashBoxLabel"), data.cashBoxLabel},
                                        {QStringLiteral("amountText"), data.amountText},
                                        {QStringLiteral("currencyName"), data.currencyName},
                                        {QStringLiteral("amountInWords"), data.amountInWords},
                                        {QStringLiteral("accountNumber"), data.accountNumber},
                                        {QStringLiteral("accountTitle"), data.accountTitle},
                                        {QStringLiteral("statementText"), data.statementText}};
    // QVERIFY2 leaves its function with a bare return, which does not compile where a QString is
    // due, so it sits in a lambda. On an unknown name only the lambda is left: the test is marked
    // failed and the empty default from value() is returned.
    [&] { QVERIFY2(fields.contains(name), qPrintable(name)); }();
    return fields.value(name);
}

// The texts of the items tagged `tag` on a page, in order.
QStringList textsTagged(const AccPdfLayout &layout, int page, const QString &tag)
{
    // The order is that of layout.tagged(), which callers rely on when they take last() or join
    // the texts.
    QStringList texts;
    for (const AccPdfItem &item : layout.tagged(page, tag)) {
        // Tagged items can be of other kinds than text; those carry nothing to compare here.
        if (item.kind == AccPdfItem::Kind::text)
            texts << item.text;
    }
    return texts;
}

// The box around every item tagged `tag` on a page.
QRectF boundsTagged(const AccPdfLayout &layout, int page, const QString &tag)
{
    // A null rectangle stands for "nothing found yet". It is also the result when no item on the
    // page has the tag, which callers test with isNull().
    QRectF bounds;
    for (const AccPdfItem &item : layout.tagged(page, tag))
        bounds = bounds.isNull() ? item.rect : bounds.united(item.rect);
    return bounds;
}

// The first line of the notes is a reference line, which the voucher leaves out, and the amount is
// a JSON number. The \n is two characters in this raw string and becomes a line break only in the
// JSON parser.
const QByteArray kExpense = R"({"id": 41, "expense_no": "EXP-2024-0041", "expense_date": "2024-05-12",
    "amount": 1250000, "currency_code": "IQD", "payee": "أبو علي للخضار",
    "expense_type": {"code": "VEG", "name_ar": "خضروات", "name_en": "Vegetables"},
    "notes": "مرجع: INV-88\nخضار الأسبوع الثاني من أيار", "created_by_name": "مدير المطعم"})";

// The counterpart with the other forms of input: the amount is a string, the account comes from
// debt_account instead of a type, and the notes have no reference line, so they print whole.
const QByteArray kReceipt = R"({"id": 17, "receipt_no": "RCP-2024-0017", "receipt_date": "2024-05-13",
    "amount": "350", "currency_code": "USD", "party_label": "Hotel Babylon",
    "debt_account": {"id": 7, "name": "فندق بابل"}, "notes": "Catering for the 12 May banquet / balance",
    "created_by_name": "Sara"})";

} // namespace

void TstAccVoucherPrinters::initTestCase()
{
    // A failure in initTestCase makes Qt Test skip all the test functions, so missing tools give
    // this one message instead of a failure for each PDF that cannot be read back.
    QVERIFY2(accPdfToolsPresent(), "poppler-utils is missing: run scripts/install-deps");
    accApplyProgramLook(qApp);
}

void TstAccVoucherPrinters::init()
{
    // Hour, minute and second are single digits on purpose of the check in printUserAndJobName:
    // the page has to show 09:05:07 with its leading zeros, and the date as 2026-06-01.
    AccClock::set([] { return QDateTime(QDate(2026, 6, 1), QTime(9, 5, 7)); });
}

void TstAccVoucherPrinters::cleanup()
{
    // Qt Test calls this after a failed row too, so the fixed time does not outlast the row that
    // needed it.
    AccClock::set({});
}

// Each row lists only the fields it is about. The account rows follow the order of the rules: a
// type with a code, the debt account, the supplier, then the payee or party label.
void TstAccVoucherPrinters::voucherData_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<int>("locale");
    QTest::addColumn<QString>("restaurant");
    QTest::addColumn<QString>("expected"); // "field=value;…"

    // Locales travel through the table as int, a type the test columns know without registration,
    // and the test turns them back with AccLocale::Value.
    const int en = int(AccLocale::en);
    const int ar = int(AccLocale::ar);
    const QString cafe = QStringLiteral("Nour Cafe");

    // The account, by the first rule that applies.
    QTest::newRow("type code and name") << "expense"
        << QByteArray(R"({"expense_type": {"code": " EXP ", "name_en": "Gas"}, "supplier": {"id": 12}, "payee": "Ali"})")
        << en << cafe << "accountNumber=EXP / 1;accountTitle=Gas / NOUR CAFE";
    // A missing name takes its " / " with it: the title is the brand and not " / " followed by the
    // brand.
    QTest::newRow("type code without a name: the brand alone") << "expense"
        << QByteArray(R"({"expense_type": {"code": "EXP"}})") << en << cafe << "accountNumber=EXP / 1;accountTitle=NOUR CAFE";
    QTest::newRow("type name in the print language") << "receipt"
        << QByteArray(R"({"receipt_type": {"code": "REC", "name_en": "Catering", "name_ar": "تموين"}})") << ar << cafe
        << "accountNumber=REC / 1;accountTitle=تموين / NOUR CAFE";
    // Without a code the type is passed over as a whole; even its name "Gas" does not reach the
    // title.
    QTest::newRow("type without a code: the next rule") << "expense"
        << QByteArray(R"({"expense_type": {"name_en": "Gas"}, "payee": "Ali"})") << en << cafe
        << "accountNumber=Ali;accountTitle=Ali / NOUR CAFE";
    // The debt account wins over both the supplier and the party label, and its name is trimmed.
    // The number is the id with " / 1" behind it, so 7 becomes "7 / 1".
    QTest::newRow("debt account") << "expense"
        << QByteArray(R"({"debt_account": {"id": 7, "name": " Hotel "}, "supplier": {"id": 12}, "party_label": "P"})")
        << en << cafe << "accountNumber=7 / 1;accountTitle=Hotel / NOUR CAFE";
    // The id is the string "7" here and the number 7 in the row before; both must print alike.
    QTest::newRow("debt account without a name: the party label") << "receipt"
        << QByteArray(R"({"debt_account": {"id": "7"}, "party_label": "Hotel Babylon"})") << en << cafe
        << "accountNumber=7 / 1;accountTitle=Hotel Babylon / NOUR CAFE";
    // A debt account without an id still settles the account: the number becomes a dash and its
    // name stays in the title.
    QTest::newRow("debt account without an id") << "receipt"
        << QByteArray(R"({"debt_account": {"name": "Hotel"}})") << en << cafe
        << "accountNumber=—;accountTitle=Hotel / NOUR CAFE";
    QTest::newRow("supplier") << "expense"
        << QByteArray(R"({"supplier": {"id": 12, "name": "Al-Rafidain"}, "payee": "Ali"})") << en << cafe
        << "accountNumber=12 / 1;accountTitle=Al-Rafidain / NOUR CAFE";
    // The supplier's id stays the number while only the title is borrowed from the payee.
    QTest::newRow("nameless supplier: the payee, then the brand") << "expense"
        << QByteArray(R"({"supplier": {"id": 12}, "payee": " Ali "})") << en << cafe
        << "accountNumber=12 / 1;accountTitle=Ali / NOUR CAFE";
    QTest::newRow("nameless supplier without a payee") << "expense"
        << QByteArray(R"({"supplier": {"id": 12, "name": null}})") << en << cafe
        << "accountNumber=12 / 1;accountTitle=NOUR CAFE";
    // A JSON null for supplier or debt_account counts as absent and does not stop the search. An
    // expense then prefers the payee to the party label.
    QTest::newRow("expense to a payee") << "expense"
        << QByteArray(R"({"payee": "Ali", "party_label": "Hotel", "supplier": null, "debt_account": null})") << en << cafe
        << "accountNumber=Ali;accountTitle=Ali / NOUR CAFE";
    // The same two keys as in the expense row above, with the opposite choice: a receipt prefers
    // the party label.
    QTest::newRow("receipt from its party label") << "receipt"
        << QByteArray(R"({"payee": "Ali", "party_label": "Hotel"})") << en << cafe
        << "accountNumber=Hotel;accountTitle=Hotel / NOUR CAFE";
    // A label of blanks counts as missing, so the payee steps in.
    QTest::newRow("receipt without a party label: the payee") << "receipt"
        << QByteArray(R"({"payee": "Ali", "party_label": "  "})") << en << cafe
        << "accountNumber=Ali;accountTitle=Ali / NOUR CAFE";
    QTest::newRow("no party") << "expense" << QByteArray(R"({"payee": " "})") << en << cafe
                              << "accountNumber=—;accountTitle=NOUR CAFE";

    // The brand.
    QTest::newRow("blank restaurant name") << "expense" << QByteArray("{}") << en << QStringLiteral("  ")
                                           << "accountTitle=TALVEN";
    // Trimming comes with the capitals; a name of blanks alone falls back to the default brand, as
    // the row above expects.
    QTest::newRow("restaurant name trimmed, in capitals") << "expense" << QByteArray("{}") << en
                                                          << QStringLiteral(" nour cafe ") << "accountTitle=NOUR CAFE";

    // The description.
    QTest::newRow("reference line left out") << "expense"
        << QByteArray(R"({"notes": " مرجع: X\nline\n"})") << en << cafe << "statementText=line";
    // Nothing is left once the reference line is gone, and an empty description becomes a dash.
    QTest::newRow("reference line alone") << "expense" << QByteArray(R"({"notes": "مرجع: X"})") << en << cafe
                                          << "statementText=—";
    // The reference line goes together with its \r\n; a stray \r at the start of the text would
    // fail the comparison.
    QTest::newRow("several lines kept") << "receipt"
        << QByteArray(R"({"notes": "مرجع: X\r\none\ntwo"})") << en << cafe << "statementText=one\ntwo";
    // Only a reference in the first line is dropped. Further down the same words are part of the
    // description.
    QTest::newRow("no reference line") << "expense" << QByteArray(R"({"notes": " Gas\nمرجع: X "})") << en << cafe
                                       << "statementText=Gas\nمرجع: X";
    QTest::newRow("no notes") << "expense" << QByteArray(R"({"notes": null})") << en << cafe << "statementText=—";

    // Number and date.
    QTest::newRow("date and number") << "expense"
        << QByteArray(R"({"id": 3, "expense_no": " E-1 ", "expense_date": "2024-05-12"})") << en << cafe
        << "documentNo=E-1;documentDate=12-05-2024";
    // The time of day is cut off, and a receipt reads receipt_date even with an expense_date
    // beside it. With no receipt_no the id 3 serves as the number.
    QTest::newRow("date and time") << "receipt"
        << QByteArray(R"({"id": 3, "receipt_date": "2024-05-12 08:30:00", "expense_date": "2020-01-01"})") << en << cafe
        << "documentNo=3;documentDate=12-05-2024";
    // An empty expense_no counts as missing, so the id is used. 12/05/2024 has to read as 12 May,
    // not as 5 December.
    QTest::newRow("a date written day first") << "expense"
        << QByteArray(R"({"expense_no": "", "id": 3, "expense_date": "12/05/2024"})") << en << cafe
        << "documentNo=3;documentDate=12-05-2024";
    // There is no 31 February, so the text is no date and passes through as written.
    QTest::newRow("text that is no date unchanged") << "expense"
        << QByteArray(R"({"id": 3, "expense_date": "31/02/2024"})") << en << cafe << "documentDate=31/02/2024";
    // A receipt ignores expense_no. Number and date stay empty when missing, unlike the account
    // number, which becomes a dash.
    QTest::newRow("no number, no date") << "receipt"
        << QByteArray(R"({"expense_no": "E-1", "receipt_date": null})") << en << cafe << "documentNo=;documentDate=";

    // Currency, cash box and amount.
    QTest::newRow("USD") << "expense" << QByteArray(R"({"currency_code": "usd", "amount": 1234.5})") << en << cafe
                         << "cashBoxLabel=USD Cash;currencyName=US Dollar;amountText=1,234.50";
    // The amount is a string here and still gets its two decimals.
    QTest::newRow("EUR has its own box") << "expense" << QByteArray(R"({"currency_code": "EUR", "amount": "5"})") << en
                                         << cafe << "cashBoxLabel=EUR Cash;amountText=5.00";
    QTest::newRow("IQD") << "receipt" << QByteArray(R"({"currency_code": "IQD", "amount": 250000})") << en << cafe
                         << "cashBoxLabel=IQD Cash;currencyName=Iraqi Dinar;amountText=250,000.00";
    // A currency without a box of its own goes to the dinar box. The missing amount counts as 0,
    // which has a figure but no words.
    QTest::newRow("GBP through the dinar box") << "expense" << QByteArray(R"({"currency_code": "GBP"})") << en << cafe
                                               << "cashBoxLabel=IQD Cash;amountText=0.00;amountInWords=";
    QTest::newRow("no currency: dinars") << "expense" << QByteArray(R"({"currency_code": null, "amount": 0})") << en
                                         << cafe << "cashBoxLabel=IQD Cash;currencyName=Iraqi Dinar;amountInWords=";
    QTest::newRow("Arabic boxes") << "expense" << QByteArray(R"({"currency_code": "USD"})") << ar << cafe
                                  << "cashBoxLabel=صندوق الدولار";
    QTest::newRow("Arabic euro box") << "receipt" << QByteArray(R"({"currency_code": "EUR"})") << ar << cafe
                                     << "cashBoxLabel=صندوق اليورو";
    // TRY has no box of its own either, so this is the fallback to the dinar box in its Arabic
    // wording.
    QTest::newRow("Arabic dinar box") << "receipt" << QByteArray(R"({"currency_code": "TRY"})") << ar << cafe
                                      << "cashBoxLabel=صندوق الدينار";
    // The comma makes the whole text unreadable as a number: it is taken neither as 1.5 nor as 15,
    // but as 0.
    QTest::newRow("an amount that does not read") << "expense" << QByteArray(R"({"amount": "1,5"})") << en << cafe
                                                  << "amountText=0.00;amountInWords=";
    QTest::newRow("a negative amount: no words") << "expense" << QByteArray(R"({"amount": -5})") << en << cafe
                                                 << "amountText=-5.00;amountInWords=";
    // Stored words are trimmed and otherwise left alone, even though they are English and the
    // locale is Arabic.
    QTest::newRow("stored words as stored") << "receipt"
        << QByteArray(R"({"amount": 5, "currency_code": "USD", "amount_in_words": " five dollars only "})") << ar
        << cafe << "amountInWords=five dollars only";
    QTest::newRow("English words bare") << "expense" << QByteArray(R"({"amount": 12.5, "currency_code": "USD"})") << en
                                        << cafe << "amountInWords=twelve US dollars and fifty cents";
}

void TstAccVoucherPrinters::voucherData()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, record);
    QFETCH(int, locale);
    QFETCH(QString, restaurant);
    QFETCH(QString, expected);
    // AccLocale::Value first turns the int back into the enumeration, from which the locale is
    // built.
    const AccVoucherData data =
        AccVoucherData::from(kindOf(kind), object(record), AccLocale(AccLocale::Value(locale)), restaurant);
    // The name ends at the first "=" and the value is all that follows, so a value may hold "="
    // but not ";". An entry that ends in "=" expects an empty field, as in "amountInWords=".
    for (const QString &entry : expected.split(QLatin1Char(';'))) {
        const QString name = entry.section(QLatin1Char('='), 0, 0);
        QCOMPARE(fieldOf(data, name), entry.section(QLatin1Char('='), 1));
    }
}

// The user is the name passed in, else created_by_name, else a dash, with blanks counting as
// missing. The job is named by the number of its own kind, else the id, else the word for the
// kind.
void TstAccVoucherPrinters::printUserAndJobName_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("createdByName");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("jobName");

    QTest::newRow("the signed-in person") << "expense"
        << QByteArray(R"({"expense_no": "E-7", "id": 7, "created_by_name": "Stored"})") << " Sara " << "Sara" << "E-7";
    QTest::newRow("the record's author") << "expense" << QByteArray(R"({"id": 7, "created_by_name": " Stored "})")
                                         << " " << "Stored" << "7";
    QTest::newRow("nobody") << "expense" << QByteArray(R"({"created_by_name": null})") << "" << "—" << "expense";
    // The expense_no beside it must not be picked up for a receipt.
    QTest::newRow("receipt number") << "receipt" << QByteArray(R"({"receipt_no": "R-3", "expense_no": "E-7"})") << ""
                                    << "—" << "R-3";
    QTest::newRow("receipt id") << "receipt" << QByteArray(R"({"expense_no": "E-7", "id": 9})") << "Sara" << "Sara"
                                << "9";
    QTest::newRow("receipt without either") << "receipt" << QByteArray("{}") << "" << "—" << "receipt";
}

void TstAccVoucherPrinters::printUserAndJobName()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, record);
    QFETCH(QString, createdByName);
    QFETCH(QString, user);
    QFETCH(QString, jobName);
    const AccJsonObject map = object(record);
    // The user is checked twice: here as printUser returns it, and below as it stands on the page
    // after AccPdfText::sanitize.
    QCOMPARE(AccVoucherDocument::printUser(createdByName, map), user);
    const AccPreviewJob job = jobOf(kindOf(kind), map, AccLocale::en, createdByName);
    QCOMPARE(job.name, jobName);
    QCOMPARE(job.title, kind == QLatin1String("expense") ? QStringLiteral("Payment order")
                                                         : QStringLiteral("Receipt voucher"));
    QVERIFY(!job.landscape);
    const AccPdfLayout layout = job.document().layout();
    // Joining the texts with "|" compares the whole meta block at once, order included. Date and
    // time are those of the clock set in init.
    QCOMPARE(textsTagged(layout, 0, QStringLiteral("meta")).join(QLatin1Char('|')),
             QStringLiteral("Systems|Date:|2026-06-01|Time:|09:05:07|User:|%1|Page:|1 / 1")
                 .arg(AccPdfText::sanitize(user)));
}

// Each record holds a string, number or array where the voucher expects an object. That is an
// error, whereas null counts as absent in voucherData.
void TstAccVoucherPrinters::unreadableRecordsFailInThePreview_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("record");
    QTest::newRow("expense type") << "expense" << QByteArray(R"({"expense_type": "Gas"})");
    QTest::newRow("receipt type") << "receipt" << QByteArray(R"({"receipt_type": 5})");
    // The type code alone would settle the account, yet the malformed supplier must still be
    // reported.
    QTest::newRow("supplier") << "expense" << QByteArray(R"({"expense_type": {"code": "EXP"}, "supplier": [12]})");
    QTest::newRow("debt account") << "receipt" << QByteArray(R"({"debt_account": "7"})");
}

void TstAccVoucherPrinters::unreadableRecordsFailInThePreview()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, record);
    const AccVoucherKind voucher = kindOf(kind);
    const AccJsonObject map = object(record);
    // The job is made; its build fails with a text.
    const AccPreviewJob job = jobOf(voucher, map, AccLocale::ar);
    // The record is read only when the document is built, so the exception comes from document()
    // and not from jobOf.
    QVERIFY_THROWS_EXCEPTION(AccFormatException, job.document());

    QWidget window;
    window.resize(900, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A QCoro task starts at once and runs to its first suspension, so the preview page has to be
    // there as soon as this call returns. The task is kept to see when printing has ended.
    QCoro::Task<> print = voucher == AccVoucherKind::expense
                              ? AccExpensePrinter::printVoucher(&window, map, AccLocale::ar, QString(), QString())
                              : AccReceiptPrinter::printVoucher(&window, AccLocale::ar, QString(), map, QString());
    // A QPointer turns null when the page is deleted, so it cannot dangle after the page closes.
    QPointer<AccPrintPreviewPage> page = AccPrintPreviewPage::current(&window);
    QVERIFY(page);
    // The failure arrives through the event loop, which QTRY_COMPARE keeps running while it waits.
    QTRY_COMPARE(page->pagesView()->state(), AccPdfPagesView::State::failed);
    QVERIFY2(page->pagesView()->failureText().contains(QStringLiteral("not an object")),
             qPrintable(page->pagesView()->failureText()));
    page->closePage();
    // The coroutine was given a pointer to the window, so it has to finish before the window goes
    // out of scope.
    QVERIFY(accWaitUntil([&] { return print.isReady(); }));
}

void TstAccVoucherPrinters::onePage_data()
{
    // The receiver's box is expected at the right in each language, for English and Turkish as for
    // Arabic: the form is not mirrored for left-to-right text.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("locale");
    QTest::addColumn<QString>("receiver"); // the first signature box, at the right
    QTest::newRow("expense-en") << "expense" << int(AccLocale::en) << "Recipient";
    QTest::newRow("receipt-en") << "receipt" << int(AccLocale::en) << "Payer";
    QTest::newRow("expense-ar") << "expense" << int(AccLocale::ar) << "اسم وتوقيع القابض";
    QTest::newRow("receipt-tr") << "receipt" << int(AccLocale::tr) << "Teslim eden";
}

void TstAccVoucherPrinters::onePage()
{
    QFETCH(QString, kind);
    QFETCH(int, locale);
    QFETCH(QString, receiver);
    const AccVoucherKind voucher = kindOf(kind);
    const AccPreviewJob job = jobOf(voucher, object(voucher == AccVoucherKind::expense ? kExpense : kReceipt),
                                    AccLocale(AccLocale::Value(locale)), QStringLiteral("Sara"),
                                    QStringLiteral("Diwan"));
    const AccPdfLayout layout = job.document().layout();
    QCOMPARE(layout.pageCount(), 1);
    const QRectF content = layout.format.contentRect();
    // A4 in points, less the margins: 32 on each side makes 64 of the width, 20 at the top and 24
    // at the bottom make 44 of the height. That leaves 531.28 by 797.89.
    QCOMPARE(content, QRectF(32, 20, 595.28 - 64, 841.89 - 44));

    // The meta block stands at the right edge and reads "1 / 1"; the brand
    // at the left.
    QVERIFY(qAbs(boundsTagged(layout, 0, QStringLiteral("meta")).right() - content.right()) < 0.01);
    // The page line has to be the last text of the meta block; the long description test reads it
    // from the same place.
    QVERIFY(textsTagged(layout, 0, QStringLiteral("meta")).last().endsWith(QStringLiteral("1 / 1")));
    QVERIFY(qAbs(boundsTagged(layout, 0, QStringLiteral("brand")).left() - content.left()) < 0.01);
    // The restaurant name was passed in mixed case and prints in capitals.
    QCOMPARE(textsTagged(layout, 0, QStringLiteral("brand")), QStringList{QStringLiteral("DIWAN")});

    // The eight rows one under another; the form's frame at the top of the
    // body, the signatures at its foot.
    qreal previous = 0;
    for (int row = 1; row <= 8; ++row) {
        const QRectF bounds = boundsTagged(layout, 0, QStringLiteral("row%1").arg(row));
        // y grows downwards, so a row may start no higher than the bottom of the one before, give
        // or take 0.01. The null check catches a row that is absent, and the message gives the
        // row's number.
        QVERIFY2(!bounds.isNull() && bounds.top() >= previous - 0.01, qPrintable(QString::number(row)));
        previous = bounds.bottom();
    }
    const QRectF body = layout.pages[0].bodyRect;
    // The frame may stand up to 0.2 off the edge of the body; the further 0.01 is for rounding.
    QVERIFY(qAbs(boundsTagged(layout, 0, QStringLiteral("form")).top() - body.top()) <= 0.2 + 0.01);
    QVERIFY(qAbs(boundsTagged(layout, 0, QStringLiteral("signatures")).bottom() - body.bottom()) <= 0.2 + 0.01);
    // Row 6 has only a least height and may grow, while row 7 must be exactly 90 high.
    QVERIFY(boundsTagged(layout, 0, QStringLiteral("row6")).height() >= 52);
    QCOMPARE(boundsTagged(layout, 0, QStringLiteral("row7")).height(), 90.0);

    // The number in dark red; every other value in black.
    for (const AccPdfItem &item : layout.tagged(0, QStringLiteral("docNo"))) {
        // The label, such as "No.:", carries the same tag as the number and is told apart by its
        // colon, so only the number itself has to be red.
        if (item.kind == AccPdfItem::Kind::text && !item.text.endsWith(QLatin1Char(':')))
            QCOMPARE(item.colour, QRgb(0xFFC00000));
    }
    // No exception for labels here: label and value of the amount are both black.
    for (const AccPdfItem &item : layout.tagged(0, QStringLiteral("amount"))) {
        if (item.kind == AccPdfItem::Kind::text)
            QCOMPARE(item.colour, QRgb(0xFF000000));
    }

    // The first signature box at the right of row 7, then the cashier's and
    // the organiser's.
    QList<AccPdfItem> boxes;
    for (const AccPdfItem &item : layout.tagged(0, QStringLiteral("row7"))) {
        if (item.kind == AccPdfItem::Kind::text)
            boxes << item;
    }
    QCOMPARE(boxes.size(), 3);
    // Sorted by the left edge, largest first, so the rightmost box leads whatever order the layout
    // placed them in.
    std::sort(boxes.begin(), boxes.end(),
              [](const AccPdfItem &a, const AccPdfItem &b) { return a.rect.left() > b.rect.left(); });
    // The layout holds sanitized text, so the expected caption has to go through sanitize as well.
    QCOMPARE(boxes.first().text, AccPdfText::sanitize(receiver));
}

void TstAccVoucherPrinters::missingValues()
{
    // An empty record: the date and number labels alone, dashes for the
    // account number, the words and the description, the brand alone as the
    // account's name.
    const AccPdfLayout layout =
        AccReceiptPrinter::voucherJob(AccLocale::en, QString(), AccJsonObject(), QString()).document().layout();
    QCOMPARE(layout.pageCount(), 1);
    // Each entry is a tag and the texts under it joined with "|". An empty date or number adds no
    // text item at all, so its label stands alone. The dash is "-" here although AccVoucherData
    // holds "—", since the text is sanitized on its way to the page.
    const QStringList expected{"docDate=Date:", "docNo=No.:", "cash=Cash:|IQD Cash", "amount=Amount:|0.00",
                               "currency=Currency:|Iraqi Dinar", "words=-", "accountNo=Account no.:|-",
                               "accountName=Account name:|TALVEN", "statement=-"};
    for (const QString &entry : expected) {
        const QString tag = entry.section(QLatin1Char('='), 0, 0);
        QCOMPARE(textsTagged(layout, 0, tag).join(QLatin1Char('|')), entry.section(QLatin1Char('='), 1));
    }
}

void TstAccVoucherPrinters::longDescriptionFlowsOntoMorePages()
{
    QStringList lines;
    // Each line has its own number, so a lost, doubled or swapped line shows in the comparison
    // below.
    for (int i = 1; i <= 150; ++i)
        lines << QStringLiteral("بند %1 من المصاريف").arg(i);
    AccJsonObject expense = object(kExpense);
    // The reference line is added to the record but not to lines, so the final comparison also
    // proves that it was left out.
    expense["notes"] = (QStringLiteral("مرجع: INV-88\n") + lines.join(QLatin1Char('\n'))).toStdString();
    const AccPreviewJob job = AccExpensePrinter::voucherJob(expense, AccLocale::ar, QStringLiteral("Sara"),
                                                            QStringLiteral("Diwan"));
    const AccPdfLayout layout = job.document().layout();
    const int pages = layout.pageCount();
    QVERIFY(pages >= 2);

    // Gathers the description over all pages, to be compared with the input as one list.
    QStringList placed;
    for (int page = 0; page < pages; ++page) {
        // The top band on every page, with its page line.
        const QStringList meta = textsTagged(layout, page, QStringLiteral("meta"));
        QVERIFY(!meta.isEmpty());
        QCOMPARE(meta.last(), QStringLiteral("%1 / %2").arg(page + 1).arg(pages));
        // The placed title has a plain alif, while the preview's title in printingOpensThePreview
        // is أمر صرف with a hamza. Texts read from the layout have to be compared in the placed
        // form.
        QCOMPARE(textsTagged(layout, page, QStringLiteral("title")).last(), QStringLiteral("امر صرف"));
        const QRectF body = layout.pages[page].bodyRect;
        for (const AccPdfItem &item : layout.tagged(page, QStringLiteral("statement"))) {
            if (item.kind != AccPdfItem::Kind::text)
                continue;
            // No line may run over the foot of the body; one that does not fit has to move to the
            // next page whole.
            QVERIFY(item.rect.bottom() <= body.bottom() + 0.01);
            placed << item.text;
        }
        // The rows before the description on the first page only.
        QCOMPARE(layout.tagged(page, QStringLiteral("row1")).isEmpty(), page > 0);
    }
    // Equal lists mean that each input line became exactly one text item, in order and across the
    // page breaks.
    QCOMPARE(placed, lines);

    // The signature rows after the last line, above the bottom margin.
    const int last = pages - 1;
    // Once the description has run over, the first page must carry no signatures.
    QVERIFY(layout.tagged(0, QStringLiteral("signatures")).isEmpty() || pages == 1);
    const QRectF signatures = boundsTagged(layout, last, QStringLiteral("signatures"));
    QVERIFY(!signatures.isNull());
    QVERIFY(signatures.top() > boundsTagged(layout, last, QStringLiteral("statement")).bottom());
    // 24 is the bottom margin, the same as in the content rectangle of onePage.
    QVERIFY(signatures.bottom() <= layout.format.size.height() - 24 + 0.2 + 0.01);
    QVERIFY(!textsTagged(layout, last, QStringLiteral("row8")).isEmpty());

    // The file is written from the layout just checked, not from a second build, so its page count
    // can be held against the layout's.
    const QString path = accPdfWriteOutput(QStringLiteral("expense-150-lines.pdf"), AccPdfDocument::toPdf(layout));
    QCOMPARE(accPdfInfo(path).value(QStringLiteral("Pages")), QString::number(pages));
    accPdfRenderPages(path, accPdfOutputDirectory() + QStringLiteral("/expense-150-lines"), 60);
}

// The expected words come from accAmountToWords itself, so these rows test only what the voucher
// puts around them: Arabic adds a word before and a phrase after, Persian only the word before,
// Kurdish nothing.
void TstAccVoucherPrinters::amountInWords_data()
{
    QTest::addColumn<int>("locale");
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QString>("words"); // as the words row prints them

    const QString arabicFive = accAmountToWords(AccLocale::ar, QStringLiteral("USD"), 5);
    const QString kurdishFive = accAmountToWords(AccLocale::ku, QStringLiteral("USD"), 5);
    const QByteArray five = R"({"amount": 5, "currency_code": "USD"})";
    QTest::newRow("ar") << int(AccLocale::ar) << five << QStringLiteral("فقط ") + arabicFive + QStringLiteral(" لا غير");
    QTest::newRow("ku: the bare words") << int(AccLocale::ku) << five << kurdishFive;
    QTest::newRow("fa") << int(AccLocale::fa) << five
                        << QStringLiteral("فقط ") + accAmountToWords(AccLocale::fa, QStringLiteral("USD"), 5);
    // Stored words get no frame, though the locale is Arabic and an amount is present.
    QTest::newRow("stored, in any language")
        << int(AccLocale::ar) << QByteArray(R"({"amount": 5, "amount_in_words": "خمسة دولارات فقط"})")
        << QStringLiteral("خمسة دولارات فقط");
    // Without a readable amount there are no words, and the frame must not be printed around
    // nothing.
    QTest::newRow("no amount: a dash") << int(AccLocale::ar) << QByteArray(R"({"amount": "abc"})")
                                       << QStringLiteral("-");
}

void TstAccVoucherPrinters::amountInWords()
{
    QFETCH(int, locale);
    QFETCH(QByteArray, record);
    QFETCH(QString, words);
    const AccLocale language = AccLocale(AccLocale::Value(locale));
    const AccPreviewJob job = AccExpensePrinter::voucherJob(object(record), language, QString(), QString());
    const AccPdfLayout layout = job.document().layout();
    // The words must be a single text item, frame included.
    QCOMPARE(textsTagged(layout, 0, QStringLiteral("words")), QStringList{AccPdfText::sanitize(words)});

    // Only the row tagged "ar" goes on to a real PDF. Making one side a QByteArray lets == compare
    // the characters of the tag and not two pointers.
    if (language == AccLocale::ar && !record.contains("amount_in_words")
        && QTest::currentDataTag() == QByteArray("ar")) {
        const QString path = accPdfWriteOutput(QStringLiteral("expense-words-ar.pdf"), job.pdf());
        const QString text = accPdfWords(path);
        // Cuts the frame off again: the opening word with its space is 4 characters, the closing
        // phrase with its leading space 7. A change to the frame in the table has to be followed
        // here.
        const QString bare = accWithoutSpaces(AccPdfText::sanitize(words.mid(4, words.size() - 4 - 7)));
        const qsizetype only = text.indexOf(QStringLiteral("فقط"));
        // The closing phrase is written without its space because the text read from the PDF is
        // compared without spaces.
        const qsizetype nothingMore = text.indexOf(QStringLiteral("لاغير"));
        QVERIFY2(only >= 0 && nothingMore > only, qPrintable(text));
        // What stands between the two parts of the frame, starting 3 characters on, after the
        // opening word, must be the bare words in reading order.
        QCOMPARE(text.mid(only + 3, nothingMore - only - 3), bare);
    }
}

// A printed amount states the fils or cents its words state: dinars show a
// third decimal when it is not 0 (their words count thousandths), other
// currencies two; on a receipt and on a printed purchase return alike.
void TstAccVoucherPrinters::figuresAgreeWithTheirWords_data()
{
    QTest::addColumn<QString>("currency");
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("figure");
    QTest::addColumn<QString>("fraction"); // the words after "and"; empty: none
    QTest::newRow("IQD thousandths") << "IQD" << 1234567.891 << "1,234,567.891" << "eight hundred ninety-one fils";
    // An empty fraction means that the words must not contain " and " at all.
    QTest::newRow("IQD whole") << "IQD" << 250000.0 << "250,000.00" << "";
    // 0.5 dinars are 500 fils, but the third decimal is 0, so the figure keeps two.
    QTest::newRow("IQD half") << "IQD" << 0.5 << "0.50" << "five hundred fils";
    // .398963 rounds to .399 in the figure and to 399 fils in the words; cutting it off would give
    // 398. The code in small letters has to work as well.
    QTest::newRow("IQD rounded to the fils") << "iqd" << 14611.398963 << "14,611.399"
                                             << "three hundred ninety-nine fils";
    QTest::newRow("USD cents") << "USD" << 12.5 << "12.50" << "fifty cents";
    QTest::newRow("USD two decimals") << "USD" << 130.25 << "130.25" << "twenty-five cents";
}

void TstAccVoucherPrinters::figuresAgreeWithTheirWords()
{
    QFETCH(QString, currency);
    QFETCH(double, amount);
    QFETCH(QString, figure);
    QFETCH(QString, fraction);
    // The words after the first " and ", which is 5 characters long, must be the fraction and
    // nothing more. This relies on the English whole numbers having no "and" of their own, as in
    // "eight hundred ninety-one".
    const auto agrees = [&fraction](const QString &words) {
        const qsizetype joint = words.indexOf(QStringLiteral(" and "));
        return fraction.isEmpty() ? joint < 0 : words.mid(joint + 5) == fraction;
    };

    AccJsonObject receipt;
    receipt["amount"] = amount;
    receipt["currency_code"] = currency.toStdString();
    const AccVoucherData data = AccVoucherData::from(AccVoucherKind::receipt, receipt, AccLocale::en, QString());
    QCOMPARE(data.amountText, figure);
    QVERIFY2(agrees(data.amountInWords), qPrintable(data.amountInWords));

    // A purchase return with one line of quantity 1 at the tested amount, so both its totals must
    // equal that amount and show the same figure as the receipt.
    AccJsonObject purchase;
    purchase["currency_code"] = currency.toStdString();
    AccJsonObject line;
    line["qty"] = 1;
    line["unit_cost"] = amount;
    const AccPdfLayout layout = AccPurchasePrinter::returnJob(AccLocale::en, QString(), purchase, QString(),
                                                              {QStringLiteral("2026-06-01"), {{line, 1}}, std::nullopt})
                                    .document()
                                    .layout();
    // Only the part before the first "|" of the tagged text is the figure under test.
    for (const QString &tag : {QStringLiteral("netTotal"), QStringLiteral("linesTotal")})
        QCOMPARE(accPdfTaggedText(layout, tag).section(QLatin1Char('|'), 0, 0), figure);
    const QString words = accPdfTaggedText(layout, QStringLiteral("words"));
    QVERIFY2(agrees(words), qPrintable(words));
}

// The words are looked up with spaces removed on both sides and after sanitize, so they can be
// written here as people read them: "1 / 1" on the page is found as "1/1".
void TstAccVoucherPrinters::printedPages_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("locale");
    QTest::addColumn<QStringList>("words");

    QTest::newRow("expense-ar") << "expense" << int(AccLocale::ar)
        << QStringList{"أمر صرف", "مطعم الديوان", "EXP-2024-0041", "12-05-2024", "صندوق الدينار", "1,250,000.00",
                       "دينار عراقي", "VEG", "خضروات", "خضار الأسبوع الثاني من أيار", "اسم وتوقيع القابض",
                       "اسم وتوقيع أمين الصندوق", "المدير المالي", "فقط", "لا غير", "مدير المطعم", "1/1"};
    // Arabic labels with an English description on one page: the text layer has to give both back
    // in reading order.
    QTest::newRow("receipt-ar") << "receipt" << int(AccLocale::ar)
        << QStringList{"أمر قبض", "RCP-2024-0017", "13-05-2024", "صندوق الدولار", "350.00", "فندق بابل",
                       "اسم وتوقيع الدافع", "Catering for the 12 May banquet / balance", "1/1"};
    QTest::newRow("expense-en") << "expense" << int(AccLocale::en)
        << QStringList{"Payment order", "No.:", "EXP-2024-0041", "Cash:", "IQD Cash", "Amount:", "1,250,000.00",
                       "Iraqi Dinar", "Account no.:", "VEG", "Vegetables", "Description:", "Recipient", "Cashier",
                       "Organizer", "General manager", "Finance manager", "Auditor", "Page:1/1",
                       "one million two hundred fifty thousand Iraqi dinars"};
    // Label and value in one entry, such as "Account no.:7/1", also show that the two follow each
    // other directly in the text. The user comes from the record, as the test passes no name.
    QTest::newRow("receipt-en") << "receipt" << int(AccLocale::en)
        << QStringList{"Receipt voucher", "RCP-2024-0017", "USD Cash", "350.00", "US Dollar", "Account no.:7/1", "Payer",
                       "three hundred fifty US dollars", "User:Sara"};
    // The other languages' tables, looked at in their pictures.
    QTest::newRow("expense-fa") << "expense" << int(AccLocale::fa)
        << QStringList{"سند پرداخت", "صندوق دینار", "شماره حساب", "شرح", "نام و امضای دریافت", "مدیر مالی"};
    QTest::newRow("receipt-tr") << "receipt" << int(AccLocale::tr)
        << QStringList{"Tahsilat fişi", "USD kasa", "Hesap no.:", "Açıklama:", "Teslim eden", "Mali müdür"};
    QTest::newRow("expense-ku") << "expense" << int(AccLocale::ku) << QStringList{"1,250,000.00", "EXP-2024-0041"};
    // Dinars with fils: the figure shows the fils its words state.
    QTest::newRow("receipt-fils-ar") << "receipt-fils" << int(AccLocale::ar)
        << QStringList{"أمر قبض", "صندوق الدينار", "1,234,567.891", "وثمانية مائة وواحد وتسعون فلس"};
    // The "-fils" kinds use the ordinary record with another amount and currency, put in by the
    // test below.
    QTest::newRow("receipt-fils-en") << "receipt-fils" << int(AccLocale::en)
        << QStringList{"IQD Cash", "1,234,567.891", "and eight hundred ninety-one fils"};
}

void TstAccVoucherPrinters::printedPages()
{
    QFETCH(QString, kind);
    QFETCH(int, locale);
    QFETCH(QStringList, words);
    // "receipt-fils" gives "receipt", and a kind without a dash is taken whole.
    const AccVoucherKind voucher = kindOf(kind.section(QLatin1Char('-'), 0, 0));
    AccJsonObject record = object(voucher == AccVoucherKind::expense ? kExpense : kReceipt);
    // The stored receipt is in US dollars, so the currency has to change with the amount; only
    // dinars print a third decimal.
    if (kind.endsWith(QLatin1String("-fils"))) {
        record["amount"] = 1234567.891;
        record["currency_code"] = "IQD";
    }
    const AccPreviewJob job =
        jobOf(voucher, record, AccLocale(AccLocale::Value(locale)), QString(), QStringLiteral("مطعم الديوان"));
    // The file is named after the data row, so rows do not overwrite each other's output. Row
    // names therefore have to be unique and fit for a file name.
    const QString name = QStringLiteral("voucher-%1").arg(QString::fromLatin1(QTest::currentDataTag()));
    const QString path = accPdfWriteOutput(name + QStringLiteral(".pdf"), job.pdf());
    const QMap<QString, QString> info = accPdfInfo(path);
    QCOMPARE(info.value(QStringLiteral("Pages")), QStringLiteral("1"));
    QCOMPARE(info.value(QStringLiteral("Title")), job.title);
    const QSizeF size = accPdfPageSize(path);
    // The page is 595.28 by 841.89 points; one point of leeway covers rounding in the size that is
    // read back.
    QVERIFY2(qAbs(size.width() - 595) <= 1 && qAbs(size.height() - 842) <= 1,
             qPrintable(info.value(QStringLiteral("Page size"))));
    const QString text = accPdfWords(path);
    for (const QString &word : words) {
        const QString expected = accWithoutSpaces(AccPdfText::sanitize(word));
        // The message holds the whole text of the page, so a failure shows what was printed
        // instead.
        QVERIFY2(text.contains(expected), qPrintable(word + QStringLiteral(" in ") + text));
    }
    // One page must give one picture.
    QCOMPARE(accPdfRenderPages(path, accPdfOutputDirectory() + QLatin1Char('/') + name, 60).size(), 1);
}

void TstAccVoucherPrinters::printingOpensThePreview_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("expense") << "expense";
    QTest::newRow("receipt") << "receipt";
}

void TstAccVoucherPrinters::printingOpensThePreview()
{
    QFETCH(QString, kind);
    QWidget window;
    window.resize(900, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const bool expense = kind == QLatin1String("expense");
    // The receipt is printed in English and the expense in Arabic, so the title check below covers
    // both languages. The page is current as soon as the call returns, before the document is
    // ready.
    QCoro::Task<> print =
        expense ? AccExpensePrinter::printVoucher(&window, object(kExpense), AccLocale::ar, QStringLiteral("Sara"),
                                                  QStringLiteral("Diwan"))
                : AccReceiptPrinter::printVoucher(&window, AccLocale::en, QStringLiteral("Sara"), object(kReceipt),
                                                  QStringLiteral("Diwan"));
    QPointer<AccPrintPreviewPage> page = AccPrintPreviewPage::current(&window);
    QVERIFY(page);
    QCOMPARE(page->title(), expense ? QStringLiteral("أمر صرف") : QStringLiteral("Receipt voucher"));
    QCOMPARE(page->jobName(), expense ? QStringLiteral("EXP-2024-0041") : QStringLiteral("RCP-2024-0017"));
    QCOMPARE(page->pageFormat().orientation(), QPageLayout::Portrait);
    // The document and its pages are made after the preview opens, so the state is waited for.
    QTRY_COMPARE(page->pagesView()->state(), AccPdfPagesView::State::pages);
    QCOMPARE(page->pagesView()->pageCount(), 1);
    // Printing lasts as long as the preview is open: the task may not be ready before closePage,
    // and has to become ready after it.
    QVERIFY(!print.isReady());
    page->closePage();
    QVERIFY(accWaitUntil([&] { return print.isReady(); }));
}

// QTEST_MAIN creates the application object that initTestCase reaches through qApp. The .moc file
// has to be included here because the Q_OBJECT class is defined in a source file and not in a
// header.
QTEST_MAIN(TstAccVoucherPrinters)
#include "tst_acc_voucher_printers.moc"
