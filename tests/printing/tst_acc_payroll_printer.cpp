/*
 * Feeds payroll figures as JSON to the printer of the month's report and of one employee's
 * statement, and compares the laid out pages with expected strings. The helpers at the top parse
 * the JSON, make a job, take its layout and read back tagged texts, table rows and rectangles.
 * Only the last test writes PDF files and reads them again with outside tools. The tests share the
 * program's clock, which is fixed before each run and taken back after it, and the program look,
 * which is applied once at the start.
 */
#include "core/acc_json.h"
#include "core/acc_transport_exception.h"
#include "l10n/acc_l10n.h"
#include "printing/acc_payroll_printer.h"
#include "printing/acc_pdf_layout.h"
#include "printing/acc_pdf_reading.h"
#include "printing/acc_pdf_text.h"
#include "printing/acc_pdf_tools.h"
#include "printing/preview/acc_print_preview_page.h"
#include "support/acc_test_runner.h"
#include "theme/acc_theme.h"
#include "utils/acc_clock.h"
#include "widgets/acc_program_look.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QWidget>
#include <QtTest>

// The monthly payroll report and the employee statement, read through their
// laid out pages: the header's parts, each line of chips, the count line, the
// info grid's entries and the tables are tagged. The files and their
// rendered pages stay in $ACC_TEST_OUTPUT/pdf.
class TstAccPayrollPrinter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void monthlyChips_data();
    void monthlyChips();
    void monthlyTable_data();
    void monthlyTable();
    void headingSaysWhatTheScreenSays();
    void transactionTypesSayWhatTheScreenSays();
    void countLine_data();
    void countLine();
    void header_data();
    void header();
    void staffTransactions_data();
    void staffTransactions();
    void staffInfo_data();
    void staffInfo();
    void staffPagesAndJob();
    void unreadable_data();
    void unreadable();
    void printedPages_data();
    void printedPages();
};

namespace {

// The bytes are handed on unchanged, so the Arabic names in the UTF-8 literals reach the parser as
// they are.
AccJson parsed(const QByteArray &text)
{
    return AccJson::parse(text.toStdString());
}

// Returns a copy, since the reference points into a parse result that ends with this statement.
AccJsonObject object(const QByteArray &text)
{
    return parsed(text).get_ref<const AccJsonObject &>();
}

QList<AccJsonObject> rowsOf(const QByteArray &list)
{
    QList<AccJsonObject> rows;
    // parsed(list) is itself the range, so the loop keeps the temporary alive. With a further call
    // behind it that returns a reference, the list could be gone before the first row is read.
    for (const AccJson &row : parsed(list))
        rows << row.get_ref<const AccJsonObject &>();
    return rows;
}

// Month 3 of 2025, the user, the brand and the status are fixed here, so a test varies the rows,
// the list's symbol and the language alone.
AccPdfLayout monthlyLayout(const QList<AccJsonObject> &rows, const QString &symbol = QStringLiteral("د.ع"),
                           AccLocale locale = AccLocale::en)
{
    return AccPayrollPrinter::monthlyJob(symbol, locale, 3, QStringLiteral("Sara"), QStringLiteral("Diwan"), rows,
                                         QStringLiteral("Active"), 2025)
        .document()
        .layout();
}

AccPdfLayout staffLayout(const AccJsonObject &report, AccLocale locale = AccLocale::en)
{
    return AccPayrollPrinter::staffJob(locale, QStringLiteral("Sara"), report, QStringLiteral("Diwan")).document().layout();
}

// A staff report of Sara, paid in `currency`, with `transactions`.
AccJsonObject staffReport(const QByteArray &transactions, const QByteArray &currency = "IQD")
{
    // Both arguments are pasted into the text as they stand: `transactions` must be a whole JSON
    // list with its brackets, and `currency` bare letters without quotes. The figures agree with
    // each other: 750000 less 100000, 25000 and 500000 leaves 125000.
    return object(R"({"staff": {"id": 5, "name": "Sara", "job_title": "Chef", "hire_date": "2024-01-10",
                                 "monthly_salary": 750000, "salary_currency": ")"
                  + currency + R"("},
                      "summary": {"from": "2025-03-01", "to": "2025-03-31", "advances": 100000, "deductions": 25000,
                                  "payments": 500000, "remaining": 125000},
                      "transactions": )"
                  + transactions + "}");
}

// The chip lines: each "label|amount|label|amount…" from the first chip.
QStringList chipLines(const AccPdfLayout &layout)
{
    QStringList lines;
    // The loop has no limit of its own: it ends at the first number whose tag has no text. The
    // lines must therefore be numbered from 1 without a gap, or the later ones would not be seen.
    for (int line = 1;; ++line) {
        const QString text = accPdfTaggedText(layout, QStringLiteral("chips-%1").arg(line));
        if (text.isEmpty())
            return lines;
        lines << text;
    }
}

// The texts carrying `tag` on page `page`, joined by "|".
QString pageText(const AccPdfLayout &layout, int page, const QString &tag)
{
    QStringList texts;
    // Items of another kind can carry the same tag, so only the texts are joined.
    for (const AccPdfItem &item : layout.tagged(page, tag)) {
        if (item.kind == AccPdfItem::Kind::text)
            texts << item.text;
    }
    return texts.join(QLatin1Char('|'));
}

// Where the text `text` carrying `tag` stands on the first page.
QRectF textRect(const AccPdfLayout &layout, const QString &tag, const QString &text)
{
    // The whole text must match, with the trailing space of a label such as "Staff count: ".
    // Without a match the rectangle is empty with its left edge at 0, which fails a check against
    // the 24 point margin.
    for (const AccPdfItem &item : layout.tagged(0, tag)) {
        if (item.kind == AccPdfItem::Kind::text && item.text == text)
            return item.textRect;
    }
    return {};
}

} // namespace

void TstAccPayrollPrinter::initTestCase()
{
    // When initTestCase() fails, QtTest runs none of the tests, so a machine without the tools
    // gives this one message instead of many failures.
    QVERIFY2(accPdfToolsPresent(), "poppler-utils is missing: run scripts/install-deps");
    accApplyProgramLook(qApp);
}

// QtTest calls this before each data row as well as before each plain test. header() relies on
// this moment: its single digits show that month, day, hour, minute and second are padded to two
// places.
void TstAccPayrollPrinter::init()
{
    AccClock::set([] { return QDateTime(QDate(2026, 7, 2), QTime(9, 5, 7)); });
}

// QtTest runs this after a failed test too, so the fixed time does not outlast the test that
// needed it.
void TstAccPayrollPrinter::cleanup()
{
    AccClock::set({});
}

void TstAccPayrollPrinter::monthlyChips_data()
{
    QTest::addColumn<QByteArray>("rows");
    QTest::addColumn<QString>("symbol"); // the list's
    QTest::addColumn<QStringList>("lines");

    // There is no "deductions" key here, so the expected chip shows 0 for it.
    const QByteArray dinars = R"({"name": "Ali", "salary_currency": "IQD", "summary": {"monthly_salary": 1500000,
        "advances": 100000, "payments": 1000000, "remaining": 400000}})";
    // The code has blanks around it and small letters; it must still be grouped as USD and printed
    // as "$".
    const QByteArray dollars = R"({"name": "Sam", "salary_currency": " usd ", "summary": {"monthly_salary": 700,
        "advances": 50, "deductions": 25, "payments": 600, "remaining": 25}})";
    const QByteArray noCurrency = R"({"name": "Hadi", "summary": {"monthly_salary": 500000, "remaining": 500000}})";
    // The first and third rows are added up: remaining 400,000 + 500,000 = 900,000 and salary
    // 1,500,000 + 500,000 = 2,000,000. With two currencies the list's symbol is not used: it is
    // "IQD" here, yet the dinar line prints "د.ع".
    QTest::newRow("IQD and USD, IQD first: a line per currency, the row without a currency in IQD")
        << "[" + dinars + "," + dollars + "," + noCurrency + "]" << QStringLiteral("IQD")
        << QStringList{QStringLiteral("Remaining (د.ع): |900,000 د.ع|Paid (د.ع): |1,000,000 د.ع|Deductions (د.ع): |0 د.ع|"
                                      "Advances (د.ع): |100,000 د.ع|Salary (د.ع): |2,000,000 د.ع"),
                       QStringLiteral("Remaining ($): |25 $|Paid ($): |600 $|Deductions ($): |25 $|Advances ($): |50 $|"
                                      "Salary ($): |700 $")};
    // The lines follow the order in which the currencies first appear in the rows, so the same two
    // rows turned round give the dollar line first.
    QTest::newRow("USD first") << "[" + dollars + "," + dinars + "]" << QStringLiteral("د.ع")
                               << QStringList{QStringLiteral("Remaining ($): |25 $|Paid ($): |600 $|Deductions ($): "
                                                             "|25 $|Advances ($): |50 $|Salary ($): |700 $"),
                                              QStringLiteral("Remaining (د.ع): |400,000 د.ع|Paid (د.ع): |1,000,000 "
                                                             "د.ع|Deductions (د.ع): |0 د.ع|Advances (د.ع): |100,000 "
                                                             "د.ع|Salary (د.ع): |1,500,000 د.ع")};
    // With a single currency the labels need no symbol to tell the lines apart. Being dinars, the
    // amounts take the list's own way of writing the symbol, "IQD".
    QTest::newRow("dinars only: the list's symbol, no symbol after the labels")
        << "[" + dinars + "," + noCurrency + "]" << QStringLiteral("IQD")
        << QStringList{QStringLiteral("Remaining: |900,000 IQD|Paid: |1,000,000 IQD|Deductions: |0 IQD|Advances: "
                                      "|100,000 IQD|Salary: |2,000,000 IQD")};
    QTest::newRow("dollars only print dollars, not the list's dinars")
        << "[" + dollars + "]" << QStringLiteral("د.ع")
        << QStringList{QStringLiteral("Remaining: |25 $|Paid: |600 $|Deductions: |25 $|Advances: |50 $|Salary: |700 $")};
    // The remaining sum is read from the summary and not worked out: a salary of 900.5 with no
    // other figure still leaves 0. The salary is rounded to a whole number, 901.
    QTest::newRow("euros only")
        << QByteArray(R"([{"salary_currency": "EUR", "summary": {"monthly_salary": 900.5}}])") << QStringLiteral("د.ع")
        << QStringList{QStringLiteral("Remaining: |0 €|Paid: |0 €|Deductions: |0 €|Advances: |0 €|Salary: |901 €")};
    // An empty list still prints one line of chips.
    QTest::newRow("no rows: zeros in the list's symbol") << QByteArray("[]") << QStringLiteral("د.ع")
                                                         << QStringList{QStringLiteral(
                                                                "Remaining: |0 د.ع|Paid: |0 د.ع|Deductions: |0 د.ع|"
                                                                "Advances: |0 د.ع|Salary: |0 د.ع")};
    QTest::newRow("a blank list symbol prints dinars") << QByteArray("[]") << QStringLiteral("  ")
                                                       << QStringList{QStringLiteral(
                                                              "Remaining: |0 د.ع|Paid: |0 د.ع|Deductions: |0 د.ع|"
                                                              "Advances: |0 د.ع|Salary: |0 د.ع")};
    // The salary is 1500 from the first row and nothing from "1,000", whose comma makes it
    // unreadable. The remaining sum is 0 for "abc" and -300 from the second row. " 250.4 " is read
    // despite its blanks and rounded to 250; true and a list count as 0.
    QTest::newRow("figures as text count, unreadable ones are 0")
        << QByteArray(R"([{"summary": {"monthly_salary": "1500", "advances": " 250.4 ", "remaining": "abc",
                                       "payments": true, "deductions": [1]}},
                          {"summary": {"monthly_salary": "1,000", "remaining": -300}}])")
        << QStringLiteral("د.ع")
        << QStringList{QStringLiteral("Remaining: |-300 د.ع|Paid: |0 د.ع|Deductions: |0 د.ع|Advances: |250 د.ع|"
                                      "Salary: |1,500 د.ع")};
}

void TstAccPayrollPrinter::monthlyChips()
{
    QFETCH(QByteArray, rows);
    QFETCH(QString, symbol);
    QFETCH(QStringList, lines);
    const AccPdfLayout layout = monthlyLayout(rowsOf(rows), symbol);
    QCOMPARE(chipLines(layout), lines);

    // The line runs from the right: its first chip (remaining) stands right
    // of the last (salary), and the line is gathered at the left edge.
    const QList<AccPdfItem> first = layout.tagged(0, QStringLiteral("chips-1"));
    // Five chips with a label and an amount each make at least ten items. The size is checked here
    // because first() and last() below need a list that is not empty.
    QVERIFY(first.size() >= 10);
    // Starts at the full page width, so the first text measured already lowers it.
    qreal left = layout.format.size.width();
    for (const AccPdfItem &item : first) {
        if (item.kind == AccPdfItem::Kind::text)
            left = qMin(left, item.textRect.left());
    }
    QVERIFY(first.first().textRect.left() > first.last().textRect.left());
    QVERIFY2(left < 24 + 8 + 1, qPrintable(QString::number(left)));
}

void TstAccPayrollPrinter::monthlyTable_data()
{
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<QString>("cells"); // from the left edge

    // The row and its summary carry different symbols to show which is used where: "US$" of the
    // row stands by the salary, "$" of the summary by the other four sums.
    QTest::newRow("the summary's symbol for the paid sums, the row's for the salary")
        << QByteArray(R"({"name": "Sam", "job_title": "Chef", "salary_currency": "USD", "currency_symbol": "US$",
                          "summary": {"currency_symbol": "$", "monthly_salary": 700, "advances": 50, "deductions": 25,
                                      "payments": 600, "remaining": 25}})")
        << QStringLiteral("25 $|600 $|25 $|50 $|700 US$|Chef|Sam|1");
    // The code in small letters, "eur", still gives the euro sign.
    QTest::newRow("without symbols: the salary currency's")
        << QByteArray(R"({"name": "Sam", "job_title": "Chef", "salary_currency": "eur",
                          "summary": {"monthly_salary": 700, "remaining": 700}})")
        << QStringLiteral("700 €|0 €|0 €|0 €|700 €|Chef|Sam|1");
    // A null symbol in the summary counts as none. The half is rounded up: 1234567.5 prints
    // 1,234,568.
    QTest::newRow("a row's symbol when the summary has none")
        << QByteArray(R"({"name": "علي حسن", "salary_currency": "IQD", "currency_symbol": "IQD",
                          "summary": {"currency_symbol": null, "monthly_salary": 1234567.5}})")
        << QStringLiteral("0 IQD|0 IQD|0 IQD|0 IQD|1,234,568 IQD|-|علي حسن|1");
    // Missing sums print as zeros in dinars, while a missing name and a blank job print "-".
    QTest::newRow("no name, no job, no summary") << QByteArray(R"({"job_title": "  "})")
                                                << QStringLiteral("0 د.ع|0 د.ع|0 د.ع|0 د.ع|0 د.ع|-|-|1");
    // A minus sign in a figure sent as text is kept, and text that is no number prints 0.
    QTest::newRow("figures sent as text")
        << QByteArray(R"({"name": "Ali", "summary": {"monthly_salary": "1500", "remaining": "abc", "payments": "-20"}})")
        << QStringLiteral("0 د.ع|-20 د.ع|0 د.ع|0 د.ع|1,500 د.ع|-|Ali|1");
}

void TstAccPayrollPrinter::monthlyTable()
{
    QFETCH(QByteArray, row);
    QFETCH(QString, cells);
    // A second row shows that the numbering goes on to 2 and that an empty summary object is
    // accepted.
    const AccJsonObject second = object(R"({"name": "Ali", "summary": {}})");
    const AccPdfLayout layout = monthlyLayout({object(row), second});
    const QStringList rows = accPdfTableRows(layout, QStringLiteral("staff"), true);
    // The columns are read from the left edge, so the number column, where a right-to-left reader
    // starts, comes last even in English.
    QCOMPARE(rows.value(0), QStringLiteral("Remaining|Paid|Deductions|Advances|Salary|Job|Name|#"));
    QCOMPARE(rows.value(1), cells);
    // Takes the last two cells, the name and the number; the sums of this row are not compared.
    QCOMPARE(rows.value(2).section(QLatin1Char('|'), -2), QStringLiteral("Ali|2"));
    QCOMPARE(rows.size(), 3);

    // The number column is 22 points wide, at the right edge of the page.
    for (const AccPdfItem &cell : layout.items(0, AccPdfItem::Kind::tableCell)) {
        // Columns are counted from 0 at the left, so 7 is the last of the eight headings above,
        // "#".
        if (cell.isTagged(QStringLiteral("staff")) && cell.column == 7) {
            QVERIFY2(qAbs(cell.rect.width() - 22) < 0.5, qPrintable(QString::number(cell.rect.width())));
            QVERIFY(qAbs(cell.rect.right() - (layout.format.size.width() - 24)) < 0.5);
        }
    }
}

// The sheet names the job title and the paid sum with the payroll screen's
// words, as the PDF text writes them (English keeps the shorter "Job" of its
// narrow column).
void TstAccPayrollPrinter::headingSaysWhatTheScreenSays()
{
    for (const AccLocale locale : {AccLocale(AccLocale::ar), AccLocale(AccLocale::ku), AccLocale(AccLocale::fa),
                                   AccLocale(AccLocale::tr)}) {
        // The rows are asked for with the heading, so value(0) is the heading row, which is split
        // into its cells.
        const QStringList heading = accPdfTableRows(monthlyLayout({object(R"({"name": "Ali"})")}, QStringLiteral("د.ع"),
                                                                  locale),
                                                    QStringLiteral("staff"), true)
                                        .value(0)
                                        .split(QLatin1Char('|'));
        const AccL10n screen(locale);
        // The screen's words go through the same sanitize() as printed text, since the raw
        // translation may differ from what the sheet holds.
        for (const char *key : {"payroll.colJobTitle", "payroll.summaryPayments"})
            QVERIFY2(heading.contains(AccPdfText::sanitize(screen.t(QString::fromLatin1(key)))),
                     qPrintable(locale.code() + u' ' + key));
    }
}

// The statement's type column names each transaction with the staff page's
// and the daily report's words ("Salary payment", «دفعة راتب»), in every
// language.
void TstAccPayrollPrinter::transactionTypesSayWhatTheScreenSays()
{
    // The amounts differ and the order is that of `keys` below, so transaction i belongs to
    // keys[i].
    const QByteArray transactions = R"([{"entry_type": "advance", "amount": 1}, {"entry_type": "deduction", "amount": 2},
                                        {"entry_type": "payment", "amount": 3}])";
    // Takes the languages from AccLocale itself, so one added there is checked here without a
    // change; its three words must then be in the translations.
    for (const AccLocale locale : AccLocale::all()) {
        const QStringList rows =
            accPdfTableRows(staffLayout(staffReport(transactions), locale), QStringLiteral("transactions"), true);
        // On a mismatch QCOMPARE leaves the function, so rows.at(i + 1) below cannot reach past
        // the end.
        QCOMPARE(rows.size(), 4);
        const AccL10n screen(locale);
        const char *keys[] = {"payroll.txAdvance", "payroll.txDeduction", "payroll.txPayment"};
        for (int i = 0; i < 3; ++i) {
            const QString type = AccPdfText::sanitize(screen.t(QString::fromLatin1(keys[i])));
            // The heading is row 0, hence i + 1. contains() on the split list compares whole
            // cells, so a type that is only part of a longer text does not pass.
            QVERIFY2(rows.at(i + 1).split(QLatin1Char('|')).contains(type),
                     qPrintable(locale.code() + u' ' + rows.at(i + 1)));
        }
    }
}

void TstAccPayrollPrinter::countLine_data()
{
    // The language travels as a plain int and is cast back to AccLocale::Value in the test; the
    // rows must therefore cast the enum to int to match the column's type.
    QTest::addColumn<int>("locale");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("label");

    // An empty list still prints its count, 0, and a table of the heading row alone.
    QTest::newRow("en, no rows") << int(AccLocale::en) << 0 << QStringLiteral("Staff count: ");
    QTest::newRow("tr, three rows") << int(AccLocale::tr) << 3 << QStringLiteral("Personel sayısı: ");
    QTest::newRow("ar, three rows") << int(AccLocale::ar) << 3 << QStringLiteral("عدد الموظفين: ");
}

void TstAccPayrollPrinter::countLine()
{
    QFETCH(int, locale);
    QFETCH(int, rows);
    QFETCH(QString, label);
    const AccLocale language = AccLocale(AccLocale::Value(locale));
    QList<AccJsonObject> list;
    for (int i = 0; i < rows; ++i)
        list << object(R"({"name": "Ali"})");
    const AccPdfLayout layout = monthlyLayout(list, QStringLiteral("د.ع"), language);
    const QString count = QString::number(rows);
    // The label and the number are two texts under one tag. The label keeps its colon and trailing
    // space, so the joined text reads "Staff count: |0".
    QCOMPARE(accPdfTaggedText(layout, QStringLiteral("count")), label + QLatin1Char('|') + count);
    // The label reads first: at the left in Latin script, at the right in
    // Arabic; the line stands at the left edge.
    const QRectF labelRect = textRect(layout, QStringLiteral("count"), label);
    const QRectF countRect = textRect(layout, QStringLiteral("count"), count);
    // Compares two truth values: the label must be left of the number exactly when the language
    // does not run from right to left.
    QCOMPARE(labelRect.left() < countRect.left(), !language.isRightToLeft());
    // Whichever of the two stands further left must touch the margin, so one check serves both
    // directions.
    QVERIFY(qAbs(qMin(labelRect.left(), countRect.left()) - 24) < 0.5);
    // The table holds its heading row and the rows.
    QCOMPARE(accPdfTableRows(layout, QStringLiteral("staff"), true).size(), rows + 1);
}

void TstAccPayrollPrinter::header_data()
{
    QTest::addColumn<int>("locale");
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("brand");
    QTest::addColumn<QString>("status");
    // The order of the parts must be the one in which header() collects them: the job's name
    // first, then the tagged texts.
    QTest::addColumn<QString>("expected"); // job|title|brand|user|subtitle

    // The blanks around the user and the brand are trimmed and the Latin brand is put in capitals.
    // The month is padded in the job's name, "2025-03", and spelled out in the English subtitle.
    QTest::newRow("en, March 2025") << int(AccLocale::en) << 3 << QStringLiteral(" Sara ") << QStringLiteral(" diwan ")
                                    << QStringLiteral("Active")
                                    << QStringLiteral("payroll-2025-03|Monthly payroll report|DIWAN|User|: |Sara|"
                                                      "March 2025|  •  |Active");
    // Outside English the month is a bare number, without a leading zero: "3 / 2025", though the
    // job's name still has "03".
    QTest::newRow("ar, 3 / 2025") << int(AccLocale::ar) << 3 << QStringLiteral("سارة") << QStringLiteral("مطعم الديوان")
                                  << QStringLiteral("نشط")
                                  << QStringLiteral("payroll-2025-03|تقرير رواتب الشهر|مطعم الديوان|المستخدم|: |سارة|"
                                                    "3 / 2025|  •  |نشط");
    // An empty user prints "-", while a blank brand falls back to the default one.
    QTest::newRow("tr, December, a blank brand and user")
        << int(AccLocale::tr) << 12 << QStringLiteral("  ") << QString() << QStringLiteral("Tümü")
        << QStringLiteral("payroll-2025-12|Aylık bordro raporu|KORVANE|Kullanıcı|: |-|12 / 2025|  •  |Tümü");
    QTest::newRow("fa") << int(AccLocale::fa) << 11 << QStringLiteral("Sara") << QStringLiteral("Diwan")
                        << QStringLiteral("فعال")
                        << QStringLiteral("payroll-2025-11|گزارش حقوق ماهانه|DIWAN|کاربر|: |Sara|11 / 2025|  •  |فعال");
    // A month out of range is not refused. English has no name for it, so the subtitle falls back
    // to the figures, "13 / 2025", and the job's name carries 13 as well.
    QTest::newRow("en, a month that is not one of the twelve")
        << int(AccLocale::en) << 13 << QStringLiteral("Sara") << QStringLiteral("Diwan") << QStringLiteral("All")
        << QStringLiteral("payroll-2025-13|Monthly payroll report|DIWAN|User|: |Sara|13 / 2025|  •  |All");
}

void TstAccPayrollPrinter::header()
{
    QFETCH(int, locale);
    QFETCH(int, month);
    QFETCH(QString, user);
    QFETCH(QString, brand);
    QFETCH(QString, status);
    QFETCH(QString, expected);
    // No rows are passed: the header has to be complete without them.
    const AccPreviewJob job = AccPayrollPrinter::monthlyJob(QStringLiteral("د.ع"), AccLocale(AccLocale::Value(locale)),
                                                            month, user, brand, {}, status, 2025);
    QVERIFY(job.landscape);
    const AccPdfLayout layout = job.document().layout();
    // A4 lying on its side, in points. The printer must hand over these exact figures, as the
    // edges checked below are worked out from the size and the 24 point side margins.
    QCOMPARE(layout.format.size, QSizeF(841.89, 595.28));
    QCOMPARE(layout.format.margins, QMarginsF(24, 18, 24, 22));
    QStringList shown{job.name};
    for (const char *tag : {"title", "brand", "user", "subtitle"})
        shown << accPdfTaggedText(layout, QString::fromLatin1(tag));
    QCOMPARE(shown.join(QLatin1Char('|')), expected);
    // The monthly job and its page share one title; the employee statement uses a shorter one for
    // the job.
    QCOMPARE(job.title, accPdfTaggedText(layout, QStringLiteral("title")));
    // The moment set in init(), with two spaces between the date and the time.
    QCOMPARE(accPdfTaggedText(layout, QStringLiteral("printedAt")), QStringLiteral("2026-07-02  09:05:07"));

    // The title and the subtitle at the right edge, the time of printing at
    // the left; the month reads first in the subtitle.
    const qreal right = layout.format.size.width() - 24;
    const QRectF title = layout.tagged(0, QStringLiteral("title")).first().textRect;
    const QRectF printedAt = layout.tagged(0, QStringLiteral("printedAt")).first().textRect;
    QVERIFY(qAbs(title.right() - right) < 1);
    QVERIFY(qAbs(printedAt.left() - 24) < 1);
    QList<QRectF> subtitle;
    for (const AccPdfItem &item : layout.tagged(0, QStringLiteral("subtitle"))) {
        if (item.kind == AccPdfItem::Kind::text)
            subtitle << item.textRect;
    }
    // The month, the dot and the status. The count is checked before first() and last() are used.
    QCOMPARE(subtitle.size(), 3);
    const bool rightToLeft = AccLocale(AccLocale::Value(locale)).isRightToLeft();
    // The texts are taken in reading order, so the month comes first in the list. It lies right of
    // the status in Arabic and left of it in English.
    QCOMPARE(subtitle.first().left() > subtitle.last().left(), rightToLeft);
    // The text at the right end is the month in a right-to-left language and the status otherwise;
    // that one must touch the margin.
    QVERIFY(qAbs((rightToLeft ? subtitle.first() : subtitle.last()).right() - right) < 1);
}

void TstAccPayrollPrinter::staffTransactions_data()
{
    QTest::addColumn<QByteArray>("transaction");
    QTest::addColumn<QString>("cells"); // notes|amount|type|date

    // The rate goes on a second line of the same cell, so the expected text has a line break
    // inside the amount.
    QTest::newRow("USD at 1480: the rate under the amount")
        << QByteArray(R"({"entry_date": "2025-03-05", "entry_type": "advance", "amount": 100, "currency_code": "USD",
                          "exchange_rate": 1480, "notes": "rent"})")
        << QStringLiteral("rent|100 $\n@ 1480|Advance|2025-03-05");
    // The rate is left out for dinars even when one is sent, and "iqd" in small letters is still
    // known as dinars.
    QTest::newRow("IQD with a rate: one line")
        << QByteArray(R"({"entry_date": "2025-03-06", "entry_type": "deduction", "amount": 25000, "currency_code": "iqd",
                          "exchange_rate": 1480})")
        << QStringLiteral("-|25,000 د.ع|Deduction|2025-03-06");
    QTest::newRow("USD without a rate: one line")
        << QByteArray(R"({"entry_date": "2025-03-07", "entry_type": "payment", "amount": 400, "currency_code": "USD",
                          "exchange_rate": null})")
        << QStringLiteral("-|400 $|Salary payment|2025-03-07");
    // A symbol sent with the transaction goes before the euro sign of its code. The rate is sent
    // as text and keeps its decimal: 1605.5.
    QTest::newRow("its own symbol, a rate with decimals")
        << QByteArray(R"({"entry_date": "2025-03-08", "entry_type": "payment", "amount": 50, "currency_code": "EUR",
                          "currency_symbol": "EUR", "exchange_rate": "1605.5"})")
        << QStringLiteral("-|50 EUR\n@ 1605.5|Salary payment|2025-03-08");
    QTest::newRow("no currency is IQD; an amount as text")
        << QByteArray(R"({"entry_date": "2025-03-09", "entry_type": "advance", "amount": "1500"})")
        << QStringLiteral("-|1,500 د.ع|Advance|2025-03-09");
    // An unknown type is not refused: "night_bonus" becomes "Night bonus", the underscore turned
    // into a space and the first letter into a capital.
    QTest::newRow("an unreadable amount prints 0; an unknown type made readable")
        << QByteArray(R"({"entry_date": "2025-03-10", "entry_type": "night_bonus", "amount": "abc"})")
        << QStringLiteral("-|0 د.ع|Night bonus|2025-03-10");
    QTest::newRow("no date, no type") << QByteArray(R"({"amount": 10})") << QStringLiteral("-|10 د.ع|-|-");
}

void TstAccPayrollPrinter::staffTransactions()
{
    QFETCH(QByteArray, transaction);
    QFETCH(QString, cells);
    const AccPdfLayout layout = staffLayout(staffReport("[" + transaction + "]"));
    const QStringList rows = accPdfTableRows(layout, QStringLiteral("transactions"), true);
    // The extra parentheses are needed: the preprocessor would otherwise split the macro's
    // arguments at the comma inside the braces.
    QCOMPARE(rows, (QStringList{QStringLiteral("Notes|Amount|Type|Date"), cells}));
    // The line for an empty period and the table exclude each other; staffInfo() checks the
    // opposite case.
    QVERIFY(accPdfTaggedText(layout, QStringLiteral("noTx")).isEmpty());
    QCOMPARE(accPdfTaggedText(layout, QStringLiteral("transactionsTitle")), QStringLiteral("Period transactions"));
}

void TstAccPayrollPrinter::staffInfo_data()
{
    QTest::addColumn<QByteArray>("report");
    QTest::addColumn<QStringList>("entries"); // salary, hire date, name, job
    QTest::addColumn<QString>("chips");

    // The name and the job are trimmed, and the salary sent as text is read as 750. The summary
    // has no symbol of its own, so its sums take the dollar of the staff member.
    QTest::newRow("everything, the summary in the staff member's currency")
        << QByteArray(R"({"staff": {"id": 5, "name": " Sara ", "job_title": " Chef ", "hire_date": "2024-01-10",
                                     "monthly_salary": "750", "salary_currency": "USD"},
                          "summary": {"advances": 100, "deductions": 25, "payments": 500, "remaining": 125}})")
        << QStringList{"Salary: |750 $", "Hire date: |2024-01-10", "Name: |Sara", "Job: |Chef"}
        << QStringLiteral("Remaining: |125 $|Paid: |500 $|Deductions: |25 $|Advances: |100 $");
    // The two parts choose their symbol apart: the salary has no currency and prints dinars, while
    // the sums use "IQD" from the summary. The empty last entry stands for the job, which is left
    // out and not shown as "-".
    QTest::newRow("a blank job has no entry; no hire date; the summary's symbol")
        << QByteArray(R"({"staff": {"name": "سارة كريم", "job_title": "  ", "monthly_salary": 1500000},
                          "summary": {"currency_symbol": "IQD", "remaining": -50000}})")
        << QStringList{"Salary: |1,500,000 د.ع", "Hire date: |-", "Name: |سارة كريم", ""}
        << QStringLiteral("Remaining: |-50,000 IQD|Paid: |0 IQD|Deductions: |0 IQD|Advances: |0 IQD");
    // An empty transactions list gives the same page as a missing one. The symbol of the staff
    // member serves the sums too when there is no summary.
    QTest::newRow("no name, no summary, no transactions")
        << QByteArray(R"({"staff": {"currency_symbol": "$"}, "transactions": []})")
        << QStringList{"Salary: |0 $", "Hire date: |-", "Name: |-", ""}
        << QStringLiteral("Remaining: |0 $|Paid: |0 $|Deductions: |0 $|Advances: |0 $");
}

void TstAccPayrollPrinter::staffInfo()
{
    QFETCH(QByteArray, report);
    QFETCH(QStringList, entries);
    QFETCH(QString, chips);
    const AccJsonObject record = object(report);
    const AccPreviewJob job = AccPayrollPrinter::staffJob(AccLocale::en, QStringLiteral("Sara"), record, QString());
    QVERIFY(!job.landscape);
    const AccPdfLayout layout = job.document().layout();
    QCOMPARE(layout.format.size, QSizeF(595.28, 841.89));
    QCOMPARE(layout.format.margins, QMarginsF(24, 18, 24, 22));
    QStringList found;
    // The tags are in the order of the `entries` column. An entry that is not printed gives an
    // empty string, so the list has four places in each case.
    for (const char *tag : {"salary", "hireDate", "name", "job"})
        found << accPdfTaggedText(layout, QString::fromLatin1(tag));
    QCOMPARE(found, entries);
    // A single line of four chips: unlike the monthly report it has no salary chip, as the salary
    // stands in the info grid.
    QCOMPARE(chipLines(layout), QStringList{chips});
    // Without transactions, the line that says so instead of the table.
    QCOMPARE(accPdfTaggedText(layout, QStringLiteral("noTx")), QStringLiteral("No transactions"));
    QVERIFY(accPdfTableRows(layout, QStringLiteral("transactions"), true).isEmpty());

    // The salary and hire date in the left column, the name at the right
    // edge of the right one.
    qreal salaryRight = 0;
    qreal nameRight = 0;
    for (const AccPdfItem &item : layout.tagged(0, QStringLiteral("salary")))
        salaryRight = qMax(salaryRight, item.textRect.right());
    for (const AccPdfItem &item : layout.tagged(0, QStringLiteral("name")))
        nameRight = qMax(nameRight, item.textRect.right());
    // Half of the upright page is 297.64 points; the name below must end at 595.28 - 24 = 571.28.
    QVERIFY(salaryRight < layout.format.size.width() / 2);
    QVERIFY2(qAbs(nameRight - (layout.format.size.width() - 24)) < 1, qPrintable(QString::number(nameRight)));
}

void TstAccPayrollPrinter::staffPagesAndJob()
{
    QByteArray transactions = "[";
    // A comma goes before each entry but the first, which keeps the list valid JSON. The notes run
    // from N-1 to N-160, so the last row can be told from the others.
    for (int i = 1; i <= 160; ++i)
        transactions += (i > 1 ? "," : "") + QByteArray(R"({"entry_date": "2025-03-01", "entry_type": "payment",
                                                           "amount": 1000, "notes": "N-)")
                        + QByteArray::number(i) + R"("})";
    transactions += "]";
    const AccPreviewJob job =
        AccPayrollPrinter::staffJob(AccLocale::en, QStringLiteral("Sara"), staffReport(transactions), QString());
    // The 5 is the id in staffReport().
    QCOMPARE(job.name, QStringLiteral("payroll-staff-5"));
    // The job's title is not the page's: the pages below are headed "Employee payroll statement".
    QCOMPARE(job.title, QStringLiteral("Employee statement"));
    const AccPdfLayout layout = job.document().layout();
    // A lower bound, so a small change of the row height does not break the test, while the table
    // still has to run over several page breaks.
    QVERIFY2(layout.pageCount() >= 5, qPrintable(QString::number(layout.pageCount())));
    for (int page = 0; page < layout.pageCount(); ++page) {
        // Pages are counted from 0 in the layout and from 1 in print. The total stands on the
        // first page too, so it must be known before that footer is final.
        QCOMPARE(pageText(layout, page, QStringLiteral("footer")),
                 QStringLiteral("Page %1 / %2").arg(page + 1).arg(layout.pageCount()));
        QCOMPARE(pageText(layout, page, QStringLiteral("title")), QStringLiteral("Employee payroll statement"));
    }
    QCOMPARE(pageText(layout, 0, QStringLiteral("subtitle")), QStringLiteral("Period: |2025-03-01| to |2025-03-31"));
    // Every transaction once, in order, the heading row once.
    const QStringList rows = accPdfTableRows(layout, QStringLiteral("transactions"), true);
    // The 160 transactions and one heading row, gathered over all the pages: a row lost or
    // repeated at a page break would change the number.
    QCOMPARE(rows.size(), 161);
    QCOMPARE(rows.first(), QStringLiteral("Notes|Amount|Type|Date"));
    QCOMPARE(rows.last(), QStringLiteral("N-160|1,000 د.ع|Salary payment|2025-03-01"));

    // A staff member without an id.
    QCOMPARE(AccPayrollPrinter::staffJob(AccLocale::ar, QString(), object(R"({"staff": {"name": "x"}})"), QString()).name,
             QStringLiteral("payroll-staff"));
}

void TstAccPayrollPrinter::unreadable_data()
{
    QTest::addColumn<bool>("monthly");
    QTest::addColumn<QByteArray>("record"); // a staff report, or the monthly rows
    // True where the error must come before a preview opens, which holds for a staff entry that is
    // missing or no object. The other records fail later, when the document is built.
    QTest::addColumn<bool>("beforeThePreview");

    QTest::newRow("no staff") << false << QByteArray(R"({"summary": {}})") << true;
    QTest::newRow("staff that is not an object") << false << QByteArray(R"({"staff": "Sara"})") << true;
    QTest::newRow("a null staff") << false << QByteArray(R"({"staff": null})") << true;
    // An empty staff object is enough to get past the first check, so the summary is what fails
    // here.
    QTest::newRow("a summary that is not an object") << false << QByteArray(R"({"staff": {}, "summary": [1]})") << false;
    QTest::newRow("transactions not a list") << false << QByteArray(R"({"staff": {}, "transactions": {}})") << false;
    // The bad entry stands second, so looking at the first one alone would not find it.
    QTest::newRow("a transaction not an object") << false << QByteArray(R"({"staff": {}, "transactions": [{}, 5]})")
                                                 << false;
    QTest::newRow("a row's summary that is not an object")
        << true << QByteArray(R"([{"name": "Ali", "summary": {}}, {"name": "Sam", "summary": "x"}])") << false;
}

void TstAccPayrollPrinter::unreadable()
{
    QFETCH(bool, monthly);
    QFETCH(QByteArray, record);
    QFETCH(bool, beforeThePreview);
    if (monthly) {
        // The job is made outside the macro on purpose of order: making it must not throw, as the
        // rows are read by document() and an exception here would end the test as a failure.
        const AccPreviewJob job = AccPayrollPrinter::monthlyJob(QStringLiteral("د.ع"), AccLocale::ar, 3, QString(),
                                                                QString(), rowsOf(record), QString(), 2025);
        QVERIFY_THROWS_EXCEPTION(AccFormatException, job.document());
        return;
    }
    const AccJsonObject report = object(record);
    if (beforeThePreview) {
        // The print call needs a shown window to put its preview on; the layout tests work without
        // one.
        QWidget window;
        window.resize(900, 600);
        window.show();
        // printStaffReport() gives a task, so the error surfaces when accRunTask() runs it to its
        // end.
        QVERIFY_THROWS_EXCEPTION(AccFormatException, accRunTask(AccPayrollPrinter::printStaffReport(
                                                         &window, AccLocale::ar, QString(), report, QString())));
        // After the error the window must not be left with a preview page.
        QVERIFY(!AccPrintPreviewPage::current(&window));
        return;
    }
    // staffJob() accepts the record, since its staff entry is an object; the bad part is met when
    // the document is built.
    const AccPreviewJob job = AccPayrollPrinter::staffJob(AccLocale::ar, QString(), report, QString());
    QVERIFY_THROWS_EXCEPTION(AccFormatException, job.document());
}

void TstAccPayrollPrinter::printedPages_data()
{
    QTest::addColumn<int>("locale");
    QTest::addColumn<bool>("monthly");
    QTest::addColumn<QStringList>("words");

    // The sum 1,950,000 is the salaries of the two dinar rows, 1,200,000 + 750,000, the second of
    // which names no currency. The 1,250 is the remaining sum of one dollar row.
    QTest::newRow("monthly-ar") << int(AccLocale::ar) << true
                                << QStringList{"تقرير رواتب الشهر", "مطعم الديوان", "المتبقي", "الراتب", "عدد الموظفين",
                                               "علي حسن", "طباخ", "1,950,000", "1,250", "الصفحة"};
    // The label "Remaining ($):" carries its symbol because the rows mix two currencies. Across
    // the dollar rows the remaining sum is 1,250 - 100 = 1,150, so "1,250 $" comes from the table.
    QTest::newRow("monthly-en") << int(AccLocale::en) << true
                                << QStringList{"Monthly payroll report", "March 2025", "Remaining ($):", "1,250 $",
                                               "Staff count: 4", "Page 1 / 1"};
    QTest::newRow("monthly-fa") << int(AccLocale::fa) << true
                                << QStringList{"گزارش حقوق ماهانه", "مانده", "کسورات", "تعداد کارکنان", "عنوان شغلی",
                                               "3 / 2025"};
    QTest::newRow("monthly-ku") << int(AccLocale::ku) << true << QStringList{"ماوە", "پارەدراو", "ناو"};
    QTest::newRow("monthly-tr") << int(AccLocale::tr) << true
                                << QStringList{"Aylık bordro raporu", "Görev", "Ödenen", "Personel sayısı: 4"};
    QTest::newRow("staff-ar") << int(AccLocale::ar) << false
                              << QStringList{"كشف حساب موظف", "حركات الفترة", "سلفة راتب", "خصم من الراتب", "دفعة راتب",
                                             "@ 1480", "الفترة", "تاريخ المباشرة", "2025-03-31"};
    // The words with a colon join a label and its value, which the page holds as separate texts;
    // they match because spaces are ignored in the search.
    QTest::newRow("staff-tr") << int(AccLocale::tr) << false
                              << QStringList{"Personel bordro ekstresi", "Dönem hareketleri", "İşe giriş tarihi: 2024-01-10",
                                             "Kesinti", "Ödenen: 500,000"};
    QTest::newRow("staff-en") << int(AccLocale::en) << false
                              << QStringList{"Employee payroll statement", "Period: 2025-03-01 to 2025-03-31",
                                             "Hire date: 2024-01-10", "Advance", "Deduction", "Salary payment", "@ 1480",
                                             "Page 1 / 1"};
}

void TstAccPayrollPrinter::printedPages()
{
    QFETCH(int, locale);
    QFETCH(bool, monthly);
    QFETCH(QStringList, words);
    const AccLocale language = AccLocale(AccLocale::Value(locale));
    // The user and the brand are Arabic in each language, so the Latin sheets have to print both
    // scripts on one page.
    const QString user = QStringLiteral("مدير المطعم");
    const QString brand = QStringLiteral("مطعم الديوان");
    AccPreviewJob job;
    if (monthly) {
        // The rows mix dinars and dollars, Arabic and Latin names, a missing job, a missing
        // currency and a negative remaining sum, and still fit on one page.
        const QList<AccJsonObject> rows = rowsOf(R"([
          {"name": "علي حسن", "job_title": "طباخ", "salary_currency": "IQD", "summary": {"monthly_salary": 1200000,
           "advances": 200000, "deductions": 50000, "payments": 600000, "remaining": 350000}},
          {"name": "Sam Carter", "job_title": "Head chef", "salary_currency": "USD", "currency_symbol": "$",
           "summary": {"monthly_salary": 1500, "advances": 100, "deductions": 0, "payments": 150, "remaining": 1250}},
          {"name": "زينب كريم", "job_title": "محاسبة", "summary": {"monthly_salary": 750000, "payments": 750000}},
          {"name": "Omar", "salary_currency": "USD", "summary": {"monthly_salary": 900, "payments": 1000,
           "remaining": -100}}])");
        job = AccPayrollPrinter::monthlyJob(QStringLiteral("د.ع"), language, 3, user, brand, rows,
                                            language == AccLocale::en ? QStringLiteral("Active") : QStringLiteral("نشط"),
                                            2025);
    } else {
        job = AccPayrollPrinter::staffJob(
            language, user,
            staffReport(R"([
              {"entry_date": "2025-03-05", "entry_type": "advance", "amount": 100, "currency_code": "USD",
               "exchange_rate": 1480, "notes": "سلفة على الراتب"},
              {"entry_date": "2025-03-15", "entry_type": "deduction", "amount": 25000, "currency_code": "IQD",
               "notes": "late"},
              {"entry_date": "2025-03-31", "entry_type": "payment", "amount": 500000}])"),
            brand);
    }
    // The kind and the language make the name unique for each data row. It is used for the PDF
    // file and again for the rendered pages, so the two can be matched.
    const QString name = QStringLiteral("payroll-%1-%2").arg(monthly ? QStringLiteral("monthly") : QStringLiteral("staff"),
                                                              language.code());
    const QString path = accPdfWriteOutput(name + QStringLiteral(".pdf"), job.pdf());
    // The size is compared in whole points: 841.89 by 595.28 in the layout is 842 by 595 here.
    QCOMPARE(accPdfPageSize(path), monthly ? QSizeF(842, 595) : QSizeF(595, 842));
    const QString text = accPdfWords(path);
    // Each word gets the same sanitize() as the printed text and loses its spaces, so the spacing
    // found when the text is read back from the file does not matter.
    for (const QString &word : words)
        QVERIFY2(text.contains(accWithoutSpaces(AccPdfText::sanitize(word))), qPrintable(word));
    QVERIFY(!accPdfRenderPages(path, accPdfOutputDirectory() + QLatin1Char('/') + name).isEmpty());
}

QTEST_MAIN(TstAccPayrollPrinter)
#include "tst_acc_payroll_printer.moc"
