/*
 * Builds printed reports from small JSON samples and checks what comes out at two levels. Most
 * tests go through layoutOf(), which lays a report out in memory, and then read tagged chips,
 * section titles and table rows back as texts with "|" between the parts. The last two tests write
 * a real PDF and search its text layer instead. Cases come from the `_data` slot that shares a
 * test's name, and each case builds its own job, so no test depends on another having run first.
 */
#include "core/acc_transport_exception.h"
#include "printing/acc_pdf_layout.h"
#include "printing/acc_pdf_text.h"
#include "printing/acc_reports_printer.h"

#include "acc_pdf_reading.h"
#include "acc_pdf_tools.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QtTest>

#include <optional>
#include <string>

// The twelve report bodies as printed: the chips and sections of the daily
// report, each column's cell rule and fallback (one table of cases), the
// cash balances' rounding, numbering across pages, the debt report with and
// without payments, the waste report's two tables, what fails a build, and
// every kind printed from a full sample in Arabic and English.
class TstAccReportBodies : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs the private slots as tests and pairs `x_data` with `x` by name alone. Renaming
    // one of a pair without the other leaves QFETCH without its columns, and the `_data` slot is
    // then run as a test of its own.
    void dailyWithoutFigures();
    void dailyChips_data();
    void dailyChips();
    void cells_data();
    void cells();
    void itemSalesNumberOnAcrossPages();
    void salesChips_data();
    void salesChips();
    void debt_data();
    void debt();
    void captionsReadBeforeTheirFigures_data();
    void captionsReadBeforeTheirFigures();
    void wasteTables_data();
    void wasteTables();
    void unreadableReports_data();
    void unreadableReports();
    void printedKinds_data();
    void printedKinds();
    void textLayerHoldsJoinedLetters_data();
    void textLayerHoldsJoinedLetters();
};

namespace {

// The reference points into the parsed value, a temporary that lives until the end of the return
// statement. Returning the object by value copies it out in time; returning a reference would
// leave it dangling. The top level of the text has to be an object.
AccJsonObject parsed(const QByteArray &json)
{
    return AccJson::parse(json.constData()).get_ref<const AccJsonObject &>();
}

// The job is a temporary, so the layout is returned by value and outlives it. Nothing is written
// to disk on this path. The report goes in exactly as the case gives it, without a period, and
// payments are off unless a test asks for them.
AccPdfLayout layoutOf(const QString &kind, const QByteArray &report, AccLocale locale = AccLocale::en,
                      bool includePayments = false)
{
    return AccReportsPrinter::job(includePayments, kind, locale, QStringLiteral("Sara"), parsed(report),
                                  QStringLiteral("Diwan"))
        .document()
        .layout();
}

// The body rows of the table tagged `tag`, page after page.
QStringList rowsOf(const AccPdfLayout &layout, const QString &tag)
{
    return accPdfTableRows(layout, tag);
}

QString headingOf(const AccPdfLayout &layout, const QString &tag)
{
    // The `true` asks for heading rows as well, which rowsOf() leaves out. Only the first heading
    // is returned, so one repeated on a later page is not looked at here. A table that was not
    // printed gives an empty text, which then differs from the expected heading.
    const QStringList rows = accPdfTableRows(layout, tag, true);
    return rows.isEmpty() ? QString() : rows.first();
}

// The chips as printed, one after another: "Label: valueLabel: value".
QString chipsOf(const AccPdfLayout &layout)
{
    // Taking out the separators runs the chips together, so expected texts have no gap between one
    // value and the next label: "Pending: 5" and "Credit sales: 6" read "Pending: 5Credit sales:
    // 6".
    return accPdfTaggedText(layout, QStringLiteral("chips")).remove(u'|');
}

QStringList sectionsOf(const AccPdfLayout &layout)
{
    const QString text = accPdfTaggedText(layout, QStringLiteral("section"));
    // Splitting an empty text gives a list holding one empty text, not an empty list. Without this
    // check, the tests that expect no sections at all would see one.
    return text.isEmpty() ? QStringList() : text.split(u'|');
}

} // namespace

// Zero totals leave no chip behind, while a section prints its title even with nothing to list.
// The report has no "cash" and none of the row lists, so this covers missing keys rather than
// empty lists.
void TstAccReportBodies::dailyWithoutFigures()
{
    const AccPdfLayout layout = layoutOf(QStringLiteral("daily"), R"({"totals": {"income_iqd": 0, "income_usd": 0,
        "income_eur": 0, "sales_grand_total": 0, "income_pending": 0, "debt_sales": 0, "payroll_payments": 0,
        "payroll_advances": 0}})");
    // An empty chip row, then the seven sections, each with its dash.
    QCOMPARE(chipsOf(layout), QString());
    QCOMPARE(sectionsOf(layout),
             (QStringList{QStringLiteral("Credit sales"), QStringLiteral("Hospitality"),
                          QStringLiteral("Supplier payments"), QStringLiteral("Expenses"),
                          QStringLiteral("Payroll & advances"), QStringLiteral("Cash receipts"),
                          QStringLiteral("Cash balance")}));
    // The tags stand in the order of the section titles above, from "debt_rows" for "Credit sales"
    // to "by_currency" for "Cash balance".
    for (const char *tag : {"debt_rows", "hospitality_rows", "purchase_rows", "expense_rows", "payroll_rows",
                            "receipt_rows", "by_currency"}) {
        // The dash is tagged with the table's name plus "#empty" and is not a body row. That is
        // why the text is looked up under its own tag and the table must still count no rows.
        QCOMPARE(accPdfTaggedText(layout, QLatin1String(tag) + QStringLiteral("#empty")), QStringLiteral("-"));
        QVERIFY(rowsOf(layout, QLatin1String(tag)).isEmpty());
    }
}

// Each case gives only the "totals" object. A chip appears when its figure is large enough to
// show: 0.004 and -0.001 are dropped and 0.02 is kept. Amounts sent as text are read as numbers,
// and text that is no number counts as 0, so its chip is dropped too.
void TstAccReportBodies::dailyChips_data()
{
    QTest::addColumn<QByteArray>("totals");
    QTest::addColumn<QString>("chips");
    QTest::newRow("0.004 left out, 0.02 shown") << QByteArray(R"({"income_iqd": 0.004, "income_usd": 0.02})")
                                               << "Income USD: 0.02 $";
    // Null counts as missing, so the chip takes "income", here sent as the text "1500". The next
    // case is the counterpart: a readable "income_iqd" of 250 wins although "income" holds 1500.
    QTest::newRow("income for a missing income_iqd") << QByteArray(R"({"income_iqd": null, "income": "1500"})")
                                                     << "Income IQD: 1,500 د.ع";
    QTest::newRow("income_iqd first") << QByteArray(R"({"income_iqd": 250, "income": 1500})") << "Income IQD: 250 د.ع";
    QTest::newRow("unreadable is 0") << QByteArray(R"({"payroll_payments": "abc", "debt_sales": -0.001})") << "";
    // The keys are sent from last to first and each figure is different, so a swapped or reordered
    // chip shows up at once. The printed order is fixed by the report: "Sales total" (4) comes
    // after "Pending" (5) and "Credit sales" (6). 1234.567 is cut to two decimals, and only the
    // three income chips carry a currency symbol.
    QTest::newRow("all eight, in order")
        << QByteArray(R"({"payroll_advances": 8, "payroll_payments": 7, "debt_sales": 6, "income_pending": 5,
            "sales_grand_total": 4, "income_eur": 3, "income_usd": 2, "income_iqd": 1234.567})")
        << "Income IQD: 1,234.57 د.عIncome USD: 2 $Income EUR: 3 €Pending: 5Credit sales: 6Sales total: 4Payroll: 7"
           "Advances: 8";
}

void TstAccReportBodies::dailyChips()
{
    QFETCH(QByteArray, totals);
    QFETCH(QString, chips);
    // The case's object is wrapped as {"totals": ...}, so a case cannot set anything outside the
    // totals.
    QCOMPARE(chipsOf(layoutOf(QStringLiteral("daily"), R"({"totals": )" + totals + '}')), chips);
}

void TstAccReportBodies::cells_data()
{
    // One row of one table: the kind, the report, the table's tag, the
    // column (from the left in English) and the cell's text.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("report");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    // Each wrapper puts a single row into the list its table reads: "accounts" at the top level,
    // "by_currency" inside "cash", "expense_rows" at the top level. One row is all a case may
    // print, since cells() insists on exactly one.
    const auto cash = [](const char *row) { return QByteArray(R"({"accounts": [)") + row + "]}"; };
    const auto balance = [](const char *row) { return QByteArray(R"({"cash": {"by_currency": [)") + row + "]}}"; };
    const auto expense = [](const char *row) { return QByteArray(R"({"expense_rows": [)") + row + "]}"; };

    // Cash balances: IQD to the nearest 250 (halves away from zero), other
    // currencies to two decimals.
    QTest::newRow("IQD 1124") << "cash" << cash(R"({"currency_code": "IQD", "closing_balance": 1124})") << "accounts"
                              << 5 << "1,000";
    // 1125 / 250 is 4.5, a half, and goes up to 5 steps, or 1,250. 1124 / 250 is 4.496 and goes
    // down to 4 steps, or 1,000. For -1125 the half moves away from zero, to -5 steps and -1,250,
    // not to -1,000.
    QTest::newRow("IQD 1125") << "cash" << cash(R"({"currency_code": "IQD", "closing_balance": 1125})") << "accounts"
                              << 5 << "1,250";
    QTest::newRow("IQD -1125") << "cash" << cash(R"({"currency_code": "IQD", "closing_balance": -1125})")
                               << "accounts" << 5 << "-1,250";
    QTest::newRow("IQD 0.00005") << "cash" << cash(R"({"currency_code": "IQD", "closing_balance": 0.00005})")
                                 << "accounts" << 5 << "0";
    // A row without a currency code follows the IQD rule; with two decimals it would print 1,124.
    // The balance may also arrive as text.
    QTest::newRow("no code is IQD") << "cash" << cash(R"({"closing_balance": "1124"})") << "accounts" << 5 << "1,000";
    QTest::newRow("USD 10.126") << "cash" << cash(R"({"currency_code": "USD", "closing_balance": 10.126})")
                                << "accounts" << 5 << "10.13";
    // The lower-case code still leads to the two-decimal rule, and the half cent goes up. Under
    // the IQD rule 12.345 would print as 0.
    QTest::newRow("USD 12.345") << "cash" << cash(R"({"currency_code": "usd", "closing_balance": 12.345})")
                                << "accounts" << 5 << "12.35";
    // The cash report does not look at "computed_closing", so the 5000 is passed over and the
    // balance prints as 0. The daily report's cash table does accept that key when
    // "closing_balance" is missing, as a later case shows.
    QTest::newRow("cash: no closing_balance")
        << "cash" << cash(R"({"currency_code": "IQD", "computed_closing": 5000})") << "accounts" << 5 << "0";
    // "opening_balance" steps in for the missing key and is rounded like any IQD balance: 2600 /
    // 250 is 10.4, so 10 steps and 2,500.
    QTest::newRow("cash: opening_balance for a missing previous_balance")
        << "cash" << cash(R"({"currency_code": "IQD", "opening_balance": 2600})") << "accounts" << 2 << "2,500";
    // Only balances are rounded to 250. Receipts keep their value, so 1124.5 prints with its half
    // even though the row is in IQD.
    QTest::newRow("cash: receipts as sent")
        << "cash" << cash(R"({"currency_code": "IQD", "receipts": 1124.5})") << "accounts" << 3 << "1,124.5";
    // The expected text spans two columns from column 0 on. The second shows that the symbol is
    // preferred to the code in the currency cell.
    QTest::newRow("cash: the account's name")
        << "cash" << cash(R"({"name": "Main cash", "currency_symbol": "د.ع", "currency_code": "IQD"})") << "accounts"
        << 0 << "Main cash|د.ع";
    QTest::newRow("daily: computed_closing for a missing closing_balance")
        << "daily" << balance(R"({"currency_code": "IQD", "computed_closing": 5000})") << "by_currency" << 4
        << "5,000";

    // Counts: "1" where each row is one entry, "0" where the service counts.
    QTest::newRow("credit sales count") << "daily" << QByteArray(R"({"debt_rows": [{"amount": 5}]})") << "debt_rows"
                                        << 3 << "1";
    QTest::newRow("supplier payments count") << "daily" << QByteArray(R"({"purchase_rows": [{"total": 5}]})")
                                             << "purchase_rows" << 3 << "1";
    QTest::newRow("expense count") << "daily" << expense(R"({"amount": 5})") << "expense_rows" << 3 << "1";
    QTest::newRow("payroll count") << "daily" << QByteArray(R"({"payroll_rows": [{"amount": 5}]})") << "payroll_rows"
                                   << 4 << "1";
    QTest::newRow("cash receipts count") << "daily" << QByteArray(R"({"cash": {"receipt_rows": [{"amount": 5}]}})")
                                         << "receipt_rows" << 5 << "1";
    QTest::newRow("a count as sent") << "daily" << QByteArray(R"({"debt_rows": [{"entry_count": 3}]})") << "debt_rows"
                                     << 3 << "3";
    QTest::newRow("purchases: supplier payment count")
        << "purchases" << QByteArray(R"({"supplier_payment_rows": [{"total": 5}]})") << "supplier_payment_rows" << 3
        << "1";
    QTest::newRow("purchases: by-supplier count") << "purchases" << QByteArray(R"({"by_supplier": [{"total": 5}]})")
                                                  << "by_supplier" << 3 << "0";
    QTest::newRow("purchases: lines count") << "purchases" << QByteArray(R"({"rows": [{"total": 5}]})") << "rows" << 4
                                            << "0";

    // The daily expense reason.
    QTest::newRow("uncategorised, in English too")
        << "daily" << expense(R"({"is_uncategorized": true, "reason": "Fuel"})") << "expense_rows" << 0
        << "مصروف بدون تصنيف";
    // The marker text in "reason" has the same effect as the flag: the fixed Arabic wording is
    // printed, also in an English report. The marker itself never reaches the page.
    QTest::newRow("the uncategorised marker") << "daily" << expense(R"({"reason": "__uncategorized_expense__"})")
                                              << "expense_rows" << 0 << "مصروف بدون تصنيف";
    // The flag has to be the JSON value true. The text "true" does not count, so the row keeps its
    // own reason.
    QTest::newRow("only the value true counts") << "daily" << expense(R"({"is_uncategorized": "true", "reason": "Fuel"})")
                                                << "expense_rows" << 0 << "Fuel";
    // An empty text is a value that was sent, so the search stops there and the cell prints a
    // dash; "Gas" is not tried. Only a missing or null "reason" passes on to "type_name" and then
    // to "payee", as the next cases show.
    QTest::newRow("an empty reason is not passed over")
        << "daily" << expense(R"({"reason": "", "type_name": "Gas"})") << "expense_rows" << 0 << "-";
    QTest::newRow("type for a null reason") << "daily" << expense(R"({"reason": null, "type_name": " Gas "})")
                                            << "expense_rows" << 0 << "Gas";
    QTest::newRow("payee last") << "daily" << expense(R"({"payee": "Ali"})") << "expense_rows" << 0 << "Ali";
    QTest::newRow("no reason at all") << "daily" << expense(R"({"amount": 5})") << "expense_rows" << 0 << "-";

    // Currency cells, money and dashes.
    QTest::newRow("currency: symbol first") << "daily"
                                            << QByteArray(R"({"debt_rows": [{"currency_symbol": "$", "currency_code": "USD",
                                                   "amount": 2500}]})")
                                            << "debt_rows" << 1 << "$|2,500 $";
    // With neither symbol nor code the currency cell is a dash and the amount stands bare, without
    // a trailing symbol. The expected text covers all four columns, the last being the default
    // count of 1.
    QTest::newRow("currency: none") << "daily" << QByteArray(R"({"debt_rows": [{"amount": 2500}]})") << "debt_rows" << 0
                                    << "-|-|2,500|1";
    QTest::newRow("hospitality: notes for a missing table note")
        << "daily" << QByteArray(R"({"hospitality_rows": [{"notes": " VIP "}]})") << "hospitality_rows" << 3 << "VIP";
    // A table note of one blank is present, so "notes" is not consulted. Trimming leaves nothing
    // of it, and the cell prints a dash. In the case before, the key is missing altogether and
    // "notes" is used, trimmed.
    QTest::newRow("hospitality: a blank table note")
        << "daily" << QByteArray(R"({"hospitality_rows": [{"table_note": " ", "notes": "VIP"}]})")
        << "hospitality_rows" << 3 << "-";
    // A known code reads through the program's label, never as it travels.
    QTest::newRow("payroll: the type's label for a missing label")
        << "daily" << QByteArray(R"({"payroll_rows": [{"entry_type": "advance"}]})") << "payroll_rows" << 1 << "Advance";
    // A type without a label of its own is not printed raw: the underscore becomes a blank and the
    // first letter a capital, so "night_bonus" reads "Night bonus".
    QTest::newRow("payroll: an unknown type made readable")
        << "daily" << QByteArray(R"({"payroll_rows": [{"entry_type": "night_bonus"}]})") << "payroll_rows" << 1
        << "Night bonus";
    // The leading "1" is the row's number, made by the printer and not found in the report. The
    // missing date and notes turn into dashes, and the code is joined to the amount in one cell.
    QTest::newRow("hospitality report: a numbered row")
        << "hospitality" << QByteArray(R"({"rows": [{"order_label": "T4", "amount": 1500, "currency_code": "IQD"}]})")
        << "rows" << 0 << "1|-|T4|-|1,500 IQD";
    // Each amount shares a cell with its own currency. "to_currency" is missing here, and the
    // expected cell keeps the blank that would stand before it: "1,000 ". "to_amount" is sent as
    // text and still gets its thousands separator.
    QTest::newRow("exchange: amounts with their currencies")
        << "currency-exchange"
        << QByteArray(R"({"pairs": [{"from_amount": 1310000, "from_currency": "IQD", "to_amount": "1000"}]})") << "pairs"
        << 0 << "-|-|1,310,000 IQD|1,000 |-";
    QTest::newRow("by supplier: label and amount for missing keys")
        << "purchases" << QByteArray(R"({"by_supplier": [{"label": "Others", "amount": 700}]})") << "by_supplier" << 0
        << "Others|700|-|0";
    // This table leaves missing texts blank where others print a dash, while the missing average
    // cost prints as 0. "item_name", "qty" and "amount" are accepted in place of "name",
    // "qty_total" and "amount_total", the keys used in the full sample further down.
    QTest::newRow("material quantities: blank cells")
        << "material-quantities" << QByteArray(R"({"items": [{"item_name": "Rice", "qty": 2.5, "amount": 10}]})")
        << "items" << 0 << "1||Rice||2.5|0|10|";
    QTest::newRow("expenses by type: neither type nor reason")
        << "expenses-by-type" << QByteArray(R"({"rows": [{"date": "2024-05-03", "amount": 5}]})") << "rows" << 0
        << "2024-05-03|-|-|-|5";
    QTest::newRow("expenses by type: the reason for a missing type")
        << "expenses-by-type" << QByteArray(R"({"rows": [{"reason": "Fuel"}]})") << "rows" << 1 << "Fuel";
    QTest::newRow("receipts by type") << "receipts-by-type"
                                      << QByteArray(R"({"rows": [{"receipt_date": "2024-05-06", "type_name": "Catering",
                                             "notes": null, "amount": 500000, "currency_code": "IQD"}]})")
                                      << "rows" << 0 << "2024-05-06|Catering|-|500,000 IQD";
    // With both sides present the debit is taken as it is: 50, not the difference of 30. The
    // credit is used only when there is no debit, as in the next case.
    QTest::newRow("debt: the debit for a missing amount")
        << "debt" << QByteArray(R"({"rows": [{"debit": 50, "credit": 20, "currency_code": "USD"}]})") << "rows" << 4
        << "50 USD";
    QTest::newRow("debt: the credit alone") << "debt" << QByteArray(R"({"rows": [{"credit": 20}]})") << "rows" << 4
                                            << "20";
    QTest::newRow("sales: top items") << "sales"
                                      << QByteArray(R"({"top_items": [{"item_name": "Kebab", "qty_sold": "4.5",
                                             "revenue": 67500}]})")
                                      << "top_items" << 0 << "Kebab|4.5|67,500";
}

void TstAccReportBodies::cells()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, report);
    QFETCH(QString, tag);
    QFETCH(int, column);
    QFETCH(QString, text);
    const QStringList rows = rowsOf(layoutOf(kind, report), tag);
    // A failed QCOMPARE returns from the test, so rows.first() below is not reached with an empty
    // list. More than one row is refused as well, because only the first would be compared.
    QCOMPARE(rows.size(), 1);
    const QStringList cells = rows.first().split(u'|');
    // A text with "|" stands for the cells from `column` on.
    const qsizetype count = text.count(u'|') + 1;
    // For "$|2,500 $" at column 1 the count is 2, so cells 1 and 2 are joined again and compared
    // as one text. mid() stops at the end of the list, so a row with too few cells gives a plain
    // mismatch. Only the expected side passes through sanitize() here.
    QCOMPARE(cells.mid(column, count).join(u'|'), AccPdfText::sanitize(text));
}

void TstAccReportBodies::itemSalesNumberOnAcrossPages()
{
    // Quantities run from 1 to 60 and revenue is 1500 times the quantity, so a row's figures tell
    // which item it is. The summary agrees with them: 1 + 2 + ... + 60 = 1830, and 1830 * 1500 =
    // 2,745,000.
    AccJson items = AccJson::array();
    for (int i = 1; i <= 60; ++i)
        items.push_back({{"name", "Item " + std::to_string(i)}, {"qty_sold", i}, {"revenue", i * 1500}});
    AccJson report = {{"summary", {{"qty_total", 1830}, {"revenue_total", 2745000}}}, {"items", items}};
    items[3]["station"] = "Grill";
    // The fifth item has both keys with different spelling, so the printed "Bar" can only come
    // from "station_label". The fourth has "station" alone and prints that. Indexes start at 0 and
    // row numbers at 1, hence items[3] for row 4.
    items[4]["station_label"] = "Bar";
    items[4]["station"] = "bar";
    // The stations were set after the report was put together, so the list is assigned again for
    // them to be part of what is printed.
    report["items"] = items;
    const AccPdfLayout layout = layoutOf(QStringLiteral("item-sales"), QByteArray::fromStdString(report.dump()));
    QCOMPARE(chipsOf(layout), QStringLiteral("Qty: 1,830Revenue: 2,745,000"));
    QVERIFY(sectionsOf(layout).isEmpty());
    // On a single page the loop below would say nothing about numbering from page to page. If the
    // layout ever fits 60 rows on one page, the sample has to grow.
    QVERIFY2(layout.pageCount() > 1, qPrintable(QString::number(layout.pageCount())));
    // Every page of the table opens with its heading row, and the rows number
    // on from page to page.
    const QString heading = QStringLiteral("#|Item name|Station|Qty|Revenue");
    QCOMPARE(headingOf(layout, QStringLiteral("items")), heading);
    int number = 0;
    for (int page = 0; page < layout.pageCount(); ++page) {
        const QStringList rows = accPdfTableRowsOn(layout, page, QStringLiteral("items"), true);
        // value(0) gives an empty text for a page without rows of this table, so such a page fails
        // the comparison instead of reading past the list.
        QCOMPARE(rows.value(0), heading);
        // `number` is not reset between pages, so the first row of page two has to continue from
        // the last row of page one. The "|" after the number matters: without it, 1 would also
        // match the start of row 12.
        for (const QString &row : rows.mid(1))
            QVERIFY2(row.startsWith(QString::number(++number) + QStringLiteral("|Item ")), qPrintable(row));
    }
    // The loop alone would pass if the last rows were lost, since it only checks the rows it
    // finds. The total proves that all 60 were printed.
    QCOMPARE(number, 60);
    const QStringList rows = rowsOf(layout, QStringLiteral("items"));
    QCOMPARE(rows.at(0), QStringLiteral("1|Item 1||1|1,500"));
    QCOMPARE(rows.at(3), QStringLiteral("4|Item 4|Grill|4|6,000"));
    QCOMPARE(rows.at(4), QStringLiteral("5|Item 5|Bar|5|7,500"));
    QCOMPARE(rows.at(59), QStringLiteral("60|Item 60||60|90,000"));
}

// These four chips are printed even at 0, with or without a "summary", unlike the daily report's
// chips, which vanish.
void TstAccReportBodies::salesChips_data()
{
    QTest::addColumn<QByteArray>("report");
    QTest::addColumn<QString>("chips");
    QTest::newRow("an empty summary") << QByteArray(R"({"summary": {}})")
                                      << "Posted income: 0Pending: 0Credit sales: 0Hospitality: 0";
    QTest::newRow("no summary") << QByteArray("{}") << "Posted income: 0Pending: 0Credit sales: 0Hospitality: 0";
    // "posting" wins where it has a figure: 100 over 50 and 7 over 9. "completed_total" is not
    // needed here. Credit sales and hospitality come from the summary, since "posting" has nothing
    // for them.
    QTest::newRow("the posting first")
        << QByteArray(R"({"posting": {"posted_total": 100, "pending_total": 7},
            "summary": {"posted_total": 50, "completed_total": 20, "pending_total": 9, "debt_total": 3,
            "hospitality_value": 2}})")
        << "Posted income: 100Pending: 7Credit sales: 3Hospitality: 2";
    // A null "posted_total" in "posting" counts as missing. The summary has none either, so
    // "completed_total" gives the 20. Pending falls back separately, to the summary's 9, so the
    // two chips may draw on different objects.
    QTest::newRow("the summary's posted, then completed")
        << QByteArray(R"({"posting": {"posted_total": null}, "summary": {"completed_total": 20, "pending_total": 9}})")
        << "Posted income: 20Pending: 9Credit sales: 0Hospitality: 0";
}

void TstAccReportBodies::salesChips()
{
    QFETCH(QByteArray, report);
    QFETCH(QString, chips);
    const AccPdfLayout layout = layoutOf(QStringLiteral("sales"), report);
    QCOMPARE(chipsOf(layout), chips);
    // None of the cases sends a list, yet both section titles must be there.
    QCOMPARE(sectionsOf(layout), (QStringList{QStringLiteral("Top selling items"), QStringLiteral("Credit sales")}));
}

// Leaving payments out removes the chip and the column but does not touch the net: it stays
// 116,000, which is 156,000 less 40,000, as the report sends it. Both cases print the same report.
void TstAccReportBodies::debt_data()
{
    QTest::addColumn<bool>("includePayments");
    QTest::addColumn<QString>("chips");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("row");
    QTest::newRow("charges only") << false << "Charges: 156,000Net: 116,000" << "Account|Charges|Net"
                                  << "Ahmed Ali|156,000|116,000";
    QTest::newRow("with payments") << true << "Charges: 156,000Payments: 40,000Net: 116,000"
                                   << "Account|Charges|Payments|Net" << "Ahmed Ali|156,000|40,000|116,000";
}

void TstAccReportBodies::debt()
{
    QFETCH(bool, includePayments);
    QFETCH(QString, chips);
    QFETCH(QString, heading);
    QFETCH(QString, row);
    const AccPdfLayout layout =
        layoutOf(QStringLiteral("debt"), R"({"charges_total": 156000, "payments_total": 40000, "net_total": 116000,
            "by_account": [{"debt_account_name": "Ahmed Ali", "charges": 156000, "payments": 40000, "net": 116000}],
            "rows": [{"entry_date": "2024-05-03", "debt_account_name": "Ahmed Ali", "entry_type_label": "Sale",
            "notes": " Dinner ", "amount": 61000, "currency_code": "IQD"}]})",
                 AccLocale::en, includePayments);
    QCOMPARE(chipsOf(layout), chips);
    QCOMPARE(sectionsOf(layout), (QStringList{QStringLiteral("By account"), QStringLiteral("Details")}));
    QCOMPARE(headingOf(layout, QStringLiteral("by_account")), heading);
    QCOMPARE(rowsOf(layout, QStringLiteral("by_account")), QStringList{row});
    // The details table has the same five columns with and without payments; the flag changes only
    // the chips and the table by account.
    QCOMPARE(headingOf(layout, QStringLiteral("rows")), QStringLiteral("Date|Account|Type|Notes|Amount"));
    QCOMPARE(rowsOf(layout, QStringLiteral("rows")),
             QStringList{QStringLiteral("2024-05-03|Ahmed Ali|Sale|Dinner|61,000 IQD")});
}

// A summary chip reads in the document's direction, caption first, also
// when its caption names an Arabic-script currency: "Charges (د.ع): 150,000
// د.ع" in English and Turkish, the caption at the right in Arabic.
void TstAccReportBodies::captionsReadBeforeTheirFigures_data()
{
    QTest::addColumn<AccLocale>("locale");
    // Each value is wrapped in AccLocale because Qt Test checks a value's type against the type
    // its column was declared with, and QFETCH reads it back as that type.
    QTest::newRow("English") << AccLocale(AccLocale::en);
    QTest::newRow("Turkish") << AccLocale(AccLocale::tr);
    QTest::newRow("Arabic") << AccLocale(AccLocale::ar);
}

void TstAccReportBodies::captionsReadBeforeTheirFigures()
{
    QFETCH(AccLocale, locale);
    const AccPdfLayout layout = layoutOf(QStringLiteral("debt"), R"({"charges_by_currency": [
            {"currency_code": "IQD", "currency_symbol": "د.ع", "total": 150000},
            {"currency_code": "USD", "currency_symbol": "$", "total": 120}]})",
                                         locale);
    const QList<AccPdfItem> items = layout.tagged(0, QStringLiteral("chips"));
    const QList<std::pair<QString, QString>> chips = {{QStringLiteral("د.ع"), QStringLiteral("150,000 د.ع")},
                                                      {QStringLiteral("$"), QStringLiteral("120 $")}};
    // Both pointers start at null for each currency, so a caption found for one cannot stand in
    // for the other. They point into `items`, which therefore has to stay alive and unchanged
    // throughout the loop.
    for (const auto &[symbol, figure] : chips) {
        const AccPdfItem *caption = nullptr;
        const AccPdfItem *value = nullptr;
        for (const AccPdfItem &item : items) {
            if (item.kind != AccPdfItem::Kind::text)
                continue;
            // The caption is recognised by its ending, such as "($)", and not by its wording, so
            // the same check works in all three languages. The figure is matched as a whole text,
            // symbol included.
            if (item.text.endsWith(QStringLiteral("(") + symbol + u')'))
                caption = &item;
            if (item.text == figure)
                value = &item;
        }
        // This has to come before the lines below, which follow both pointers. On failure it
        // returns from the test and names the symbol whose chip was incomplete.
        QVERIFY2(caption && value, qPrintable(symbol));
        QCOMPARE(caption->direction, locale.textDirection());
        // The edges are compared strictly, so the two texts may not overlap or touch: in Arabic
        // the caption starts to the right of where the figure ends, otherwise it ends to the left
        // of where the figure starts.
        if (locale.isRightToLeft())
            QVERIFY(caption->textRect.left() > value->textRect.right());
        else
            QVERIFY(caption->textRect.right() < value->textRect.left());
    }
}

void TstAccReportBodies::wasteTables_data()
{
    QTest::addColumn<QByteArray>("report");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QString>("row");
    // One document shared by the two cases that fall back to "rows". It has a waste type but no
    // label, so "Spoilage" must be derived from the code, and its preview has blanks at both ends
    // that must be trimmed.
    const QByteArray document =
        R"({"issue_date": "2024-05-05", "waste_type": "spoilage", "warehouse_name": "Kitchen",
            "items_preview": " Tomatoes, Lettuce ", "qty_total": 4.5, "value_total": 31500})";
    // "rows" is the number 5, not even a list. The print succeeds all the same, because "rows"
    // plays no part once "lines" has an entry. A missing warehouse prints as a dash.
    QTest::newRow("one line: the lines alone, whatever rows holds")
        << QByteArray(R"({"lines": [{"issue_date": "2024-05-05", "item_name": "Tomatoes", "waste_type_label": "Spoilage",
               "qty": 3.5, "line_value": 26250}], "rows": 5})")
        << "lines" << "Date|Item|Waste type|Warehouse|Qty|Amount" << "2024-05-05|Tomatoes|Spoilage|-|3.5|26,250";
    // An empty "lines" is treated like a missing one, so the choice of table depends on there
    // being entries and not on the key being there.
    QTest::newRow("empty lines: the documents") << QByteArray(R"({"lines": [], "rows": [)" + document + "]}") << "rows"
                                                << "Date|Waste type|Warehouse|Items|Qty|Amount"
                                                << "2024-05-05|Spoilage|Kitchen|Tomatoes, Lettuce|4.5|31,500";
    QTest::newRow("no lines: the documents") << QByteArray(R"({"rows": [)" + document + "]}") << "rows"
                                             << "Date|Waste type|Warehouse|Items|Qty|Amount"
                                             << "2024-05-05|Spoilage|Kitchen|Tomatoes, Lettuce|4.5|31,500";
}

void TstAccReportBodies::wasteTables()
{
    QFETCH(QByteArray, report);
    QFETCH(QString, tag);
    QFETCH(QString, heading);
    QFETCH(QString, row);
    const AccPdfLayout layout = layoutOf(QStringLiteral("waste"), report);
    // The chips show the report's own totals and are not added up from the rows. The samples send
    // no totals at the top level, so all three read 0 although the tables hold quantities of 3.5
    // and 4.5.
    QCOMPARE(chipsOf(layout), QStringLiteral("Count: 0Qty: 0Total: 0"));
    QVERIFY(sectionsOf(layout).isEmpty());
    QCOMPARE(headingOf(layout, tag), heading);
    QCOMPARE(rowsOf(layout, tag), QStringList{row});
    // The other table is not printed, not even as a dash.
    const QString other = tag == u"lines" ? QStringLiteral("rows") : QStringLiteral("lines");
    QVERIFY(rowsOf(layout, other).isEmpty());
    QVERIFY(accPdfTaggedText(layout, other + QStringLiteral("#empty")).isEmpty());
}

// A figure that cannot be read counts as 0, but an object or list of the wrong type stops the
// build. The message names the key at fault, and the innermost one: "by_currency" and not the
// "cash" around it.
void TstAccReportBodies::unreadableReports_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("report");
    QTest::addColumn<QString>("failure");
    QTest::newRow("totals as a list") << "daily" << QByteArray(R"({"totals": []})") << "its \"totals\" is not an object";
    QTest::newRow("cash as a text") << "daily" << QByteArray(R"({"cash": "none"})") << "its \"cash\" is not an object";
    QTest::newRow("a cash list as an object") << "daily" << QByteArray(R"({"cash": {"by_currency": {}}})")
                                              << "its \"by_currency\" is not a list";
    QTest::newRow("summary as a number") << "sales" << QByteArray(R"({"summary": 5})")
                                         << "its \"summary\" is not an object";
    QTest::newRow("posting as a list") << "sales" << QByteArray(R"({"posting": [1]})")
                                       << "its \"posting\" is not an object";
    // The first row is an empty object and is accepted; the second, the number 1, is what fails.
    // Rows after the first are therefore checked too.
    QTest::newRow("a row that is not an object") << "purchases" << QByteArray(R"({"by_supplier": [{}, 1]})")
                                                 << "a row of its \"by_supplier\" is not an object";
    QTest::newRow("waste lines as an object") << "waste" << QByteArray(R"({"lines": {}})")
                                              << "its \"lines\" is not a list";
    QTest::newRow("cash accounts as a text") << "cash" << QByteArray(R"({"accounts": "x"})")
                                             << "its \"accounts\" is not a list";
}

void TstAccReportBodies::unreadableReports()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, report);
    QFETCH(QString, failure);
    // The job is made outside the try block, so making it must succeed even with an unreadable
    // report. The failure is expected only from document(), when the body is built.
    const AccPreviewJob job =
        AccReportsPrinter::job(false, kind, AccLocale::en, std::nullopt, parsed(report), QString());
    try {
        job.document();
        QFAIL("the build went through");
    } catch (const AccFormatException &error) {
        // Only AccFormatException is caught; an exception of another type leaves the test and
        // fails it. The message may say more than `failure`, which is why it is searched and not
        // compared.
        QVERIFY2(error.text().contains(failure), qPrintable(error.text()));
    }
}

void TstAccReportBodies::printedKinds_data()
{
    QTest::addColumn<AccLocale>("locale");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("report");
    QTest::addColumn<QStringList>("figures"); // one of each section, the chips' first

    struct Sample
    {
        const char *kind;
        QByteArray report;
        QStringList figures;
    };
    // A row's amount is often set slightly apart from the matching total, so that finding it
    // proves the row was printed and not just the chip: payroll has 400,000 in its chip and
    // 400,500 in its row. The closing balance of 2,395,100 is expected as 2,395,000, since 2395100
    // / 250 is 9580.4 and rounds to 9580 steps.
    const QList<Sample> samples = {
        {"daily",
         R"({"totals": {"income_iqd": 1250000, "income_usd": 120.5, "income_eur": 0, "sales_grand_total": 1480000,
             "income_pending": 230000, "debt_sales": 95000, "payroll_payments": 400000, "payroll_advances": 50000},
           "debt_rows": [{"debt_account_name": "Ahmed Ali", "currency_code": "IQD", "amount": 61000,
             "entry_count": 2}],
           "hospitality_rows": [{"order_date": "2024-05-03", "order_time": "21:15", "order_label": "T4 #118",
             "table_note": "Owner's guests", "currency_code": "IQD", "amount": 42500}],
           "purchase_rows": [{"supplier_name": "Baghdad Foods", "currency_code": "IQD", "total": 310000,
             "entry_count": 3}],
           "expense_rows": [{"reason": "Generator fuel", "currency_code": "IQD", "amount": 75000},
             {"is_uncategorized": true, "currency_code": "IQD", "amount": 12000}],
           "payroll_rows": [{"staff_name": "Sara Ahmed", "entry_type_label": "Salary", "currency_code": "IQD",
             "amount": 400500}],
           "cash": {"receipt_rows": [{"voucher_date": "2024-05-03", "shift_date": "2024-05-02",
               "source_label": "POS", "currency_code": "IQD", "amount": 1180000, "entry_count": 4}],
             "by_currency": [{"currency_code": "IQD", "previous_balance": 2000000, "receipts": 1180000,
               "payments": 785000, "closing_balance": 2395100},
               {"currency_code": "USD", "previous_balance": 300, "receipts": 120.5, "payments": 0,
               "computed_closing": 420.5}]}})",
         {"1,250,000", "61,000", "42,500", "310,000", "75,000", "400,500", "1,180,000", "2,395,000"}},
        {"sales",
         R"({"summary": {"posted_total": 900000, "pending_total": 100000, "debt_total": 61000,
             "hospitality_value": 42500}, "posting": {"posted_total": 910000, "pending_total": 90000},
           "top_items": [{"name": "Kebab plate", "name_ar": "صحن كباب", "qty_sold": 42, "revenue": 630000}],
           "debt_by_account": [{"debt_account_name": "Ahmed Ali", "currency_code": "IQD", "amount": 61500}]})",
         {"910,000", "630,000", "61,500"}},
        {"item-sales",
         R"({"summary": {"qty_total": 120, "revenue_total": 1800000},
           "items": [{"name": "Kebab plate", "station_label": "Grill", "qty_sold": 42, "revenue": 630000}]})",
         {"1,800,000", "630,000"}},
        {"hospitality",
         R"({"count": 3, "total": 127500, "rows": [{"order_date": "2024-05-03", "order_label": "T4 #118",
             "notes": "Owner", "currency_code": "IQD", "amount": 42500}]})",
         {"127,500", "42,500"}},
        {"cash",
         R"({"accounts": [{"name": "Main cash IQD", "name_ar": "صندوق الدينار", "currency_code": "IQD",
             "previous_balance": 2000000, "receipts": 1180000, "payments": 785000, "closing_balance": 2395000}]})",
         {"2,395,000"}},
        {"currency-exchange",
         R"({"count": 2, "pairs": [{"voucher_date": "2024-05-04", "reference": "FX-12", "from_amount": 1310000,
             "from_currency": "IQD", "to_amount": 1000, "to_currency": "USD", "notes": "Bank"}]})",
         {"FX-12", "1,310,000"}},
        {"purchases",
         R"({"count": 4, "total": 2750000,
           "rows": [{"invoice_date": "2024-05-02", "invoice_no": "P-1021", "supplier_name": "Baghdad Foods",
             "payment_status_label": "Paid", "lines_count": 6, "total": 1250000, "currency_code": "IQD"}],
           "by_supplier": [{"supplier_name": "Baghdad Foods", "total": 2250000, "currency_code": "IQD",
             "count": 3}],
           "supplier_payment_rows": [{"supplier_name": "Baghdad Foods", "total": 600000, "currency_code": "IQD",
             "entry_count": 2}]})",
         {"2,750,000", "1,250,000", "2,250,000", "600,000"}},
        {"material-quantities",
         R"({"item_count": 2, "line_count": 5, "items": [{"sku": "RICE-01", "name": "Basmati rice",
             "name_ar": "رز بسمتي", "unit_name": "kg", "qty_total": 125.5, "avg_unit_cost": 1750,
             "amount_total": 219625, "currency_code": "IQD"}]})",
         {"125.5", "219,625"}},
        {"waste",
         R"({"count": 1, "qty_total": 3.5, "value_total": 26250, "lines": [{"issue_date": "2024-05-05",
             "name": "Tomatoes", "name_ar": "طماطم", "waste_type_label": "Spoilage", "warehouse_name": "Kitchen",
             "qty": 3.5, "line_value": 26250}], "rows": []})",
         {"26,250", "3.5"}},
        {"debt",
         R"({"charges_total": 156000, "payments_total": 40000, "net_total": 116000,
           "by_account": [{"debt_account_name": "Ahmed Ali", "charges": 156500, "payments": 40000,
             "net": 116500}],
           "rows": [{"entry_date": "2024-05-03", "debt_account_name": "Ahmed Ali", "entry_type_label": "Sale",
             "notes": "Dinner", "amount": 61000, "currency_code": "IQD"}]})",
         {"116,000", "156,500", "61,000"}},
        {"expenses-by-type",
         R"({"count": 2, "total": 87000, "rows": [{"expense_date": "2024-05-03", "type_name": "Fuel",
             "payee": "Station", "notes": null, "amount": 75000, "currency_code": "IQD"}]})",
         {"87,000", "75,000"}},
        {"receipts-by-type",
         R"({"count": 1, "total": 500000, "rows": [{"receipt_date": "2024-05-06", "type_name": "Catering",
             "notes": "Wedding", "amount": 499500, "currency_code": "IQD"}]})",
         {"500,000", "499,500"}},
    };
    // Twelve kinds in two languages make 24 cases. Both languages look for the same figures, so
    // Arabic prints must use the same digits and separators as English ones.
    for (const AccLocale locale : {AccLocale(AccLocale::ar), AccLocale(AccLocale::en)}) {
        for (const Sample &sample : samples) {
            QTest::addRow("%s %s", qPrintable(locale.code()), sample.kind)
                << locale << QString::fromLatin1(sample.kind) << sample.report << sample.figures;
        }
    }
}

void TstAccReportBodies::printedKinds()
{
    QFETCH(AccLocale, locale);
    QFETCH(QString, kind);
    QFETCH(QByteArray, report);
    QFETCH(QStringList, figures);
    AccJsonObject map = parsed(report);
    // The samples carry no period, so it is added here for all kinds. Its "from" date becomes part
    // of the job's name, as in "daily-2024-05-01" below.
    map["period"] = AccJson{{"from", "2024-05-01"}, {"to", "2024-05-31"}};
    const AccPreviewJob job =
        AccReportsPrinter::job(true, kind, locale, QStringLiteral("Sara"), map, QStringLiteral("مطعم الديوان"));
    QCOMPARE(job.name, kind + QStringLiteral("-2024-05-01"));
    // Kind and language are both in the file name, so no case overwrites the output of another.
    const QString name = QStringLiteral("report-%1-%2").arg(kind, locale.code());
    const QString path = accPdfWriteOutput(name + QStringLiteral(".pdf"), job.pdf());
    // This is A4 lying on its side, measured in points and rounded to whole numbers.
    QCOMPARE(accPdfPageSize(path).toSize(), QSize(842, 595));
    const QString words = accPdfWords(path);
    // The words read from the file are searched without spaces, so the title is stripped of its
    // own and sanitized before the search.
    QVERIFY2(words.contains(accWithoutSpaces(AccPdfText::sanitize(job.title))), qPrintable(words));
    // A page could carry the right title and still show the text of Key::unsupported. Its absence
    // is checked in the same language and with the same stripping, since an unstripped text would
    // not be found even if it were printed.
    QVERIFY(!words.contains(accWithoutSpaces(AccPdfText::sanitize(
        AccReportsPrinter::Labels(locale)(AccReportsPrinter::Labels::Key::unsupported)))));
    // The figures hold no spaces, so they can be searched for just as they are listed.
    for (const QString &figure : figures)
        QVERIFY2(words.contains(figure), qPrintable(figure + u' ' + words));
    // Only these two kinds are also rendered as images, stored beside the PDF under the same name.
    // The check asks for at least one page and does not look at its content.
    if (kind == u"daily" || kind == u"debt")
        QVERIFY(!accPdfRenderPages(path, accPdfOutputDirectory() + u'/' + name, 60).isEmpty());
}

// Kurdish and Persian prints can be searched and copied: every word drawn,
// its joined forms included (the final ە, ێ in every position), comes back
// from the file's text layer.
void TstAccReportBodies::textLayerHoldsJoinedLetters_data()
{
    QTest::addColumn<AccLocale>("locale");
    QTest::addColumn<QStringList>("words");
    // The words have to appear on a daily print: the report's title, the caption for the user and
    // section titles. Section titles are printed even without rows, so the cash receipts can be
    // looked for although the report below has no "cash".
    QTest::newRow("Kurdish") << AccLocale(AccLocale::ku)
                             << QStringList{QStringLiteral("ڕاپۆرتی ڕۆژانە"), QStringLiteral("بەکارهێنەر"),
                                            QStringLiteral("مووچە و سەلەف"), QStringLiteral("وەرگرتنەکانی سندووق")};
    QTest::newRow("Persian") << AccLocale(AccLocale::fa)
                             << QStringList{QStringLiteral("گزارش روزانه"), QStringLiteral("کاربر"),
                                            QStringLiteral("دریافت\u200cهای نقدی")};
}

void TstAccReportBodies::textLayerHoldsJoinedLetters()
{
    QFETCH(AccLocale, locale);
    QFETCH(QStringList, words);
    // The text layer is read back with outside tools. Without them the case is skipped, not
    // failed, and nothing is written.
    if (!accPdfToolsPresent())
        QSKIP("poppler-utils are not installed");
    AccJsonObject map = parsed(R"({"totals": {"income_iqd": 1250000}, "payroll_rows": [{"staff_name": "Sara",
        "currency_code": "IQD", "amount": 400500}]})");
    map["period"] = AccJson{{"from", "2024-05-01"}, {"to", "2024-05-31"}};
    const AccPreviewJob job =
        AccReportsPrinter::job(true, QStringLiteral("daily"), locale, QStringLiteral("Sara"), map, QStringLiteral("Diwan"));
    const QString path = accPdfWriteOutput(QStringLiteral("report-daily-text-%1.pdf").arg(locale.code()), job.pdf());
    // The joiner between Persian word parts is not written out.
    const QString layer = accPdfWords(path).remove(QChar(0x200C));
    for (const QString &word : words) {
        // Both sides must be treated alike. The Persian word for receipts contains U+200C, which
        // was removed from `layer`, so it has to go from the expected word too, along with the
        // spaces; otherwise the search could not succeed.
        const QString expected = accWithoutSpaces(AccPdfText::sanitize(word)).remove(QChar(0x200C));
        QVERIFY2(layer.contains(expected), qPrintable(word + u' ' + layer));
    }
}

// The class with Q_OBJECT is defined in this .cpp, so the code moc generates for it has to be
// included here, after the class.
QTEST_MAIN(TstAccReportBodies)
#include "tst_acc_report_bodies.moc"
