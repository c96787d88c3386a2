/*
 * Draws the debt, waste, expense, receipt and currency exchange reports from small JSON bodies and
 * compares what appears: chips as "label=value", table headers and the text of table rows. A test
 * wraps its body with report(), passes it to a probe together with the report kind, and reads the
 * result back from that probe. State such as the payments switch or the locale has to be set
 * before the draw. Many bodies leave out keys on purpose, to pin which key or mark stands in for
 * them.
 */
#include "l10n/acc_locale_controller.h"
#include "screens/modules/reports/acc_report_views.h"
#include "theme/acc_theme.h"

#include "acc_report_view_probe.h"
#include "widgets/acc_program_look.h"

#include <QtTest>

namespace {

// Takes the members of a JSON object without the outer braces. The bodies here name no period, yet
// the waste test expects a period line in the drawn view.
QByteArray report(const QByteArray &body)
{
    return AccReportViewProbe::report(body);
}

// The adjacent raw strings join into one body. Sara sends her charges as a list of currencies and
// her payments as a plain figure, while Ali does the reverse, so both forms are met in both
// columns. The first entry has only a type code, the second also a label, and the second lacks
// date, account and amount.
const QByteArray kDebt =
    R"("charges_by_currency":[{"total":1000,"currency_symbol":"د.ع"}],)"
    R"("payments_by_currency":[{"total":400,"currency_symbol":"د.ع"}],)"
    R"("net_by_currency":[{"total":-250,"currency_symbol":"د.ع"},{"total":10,"currency_symbol":"$"}],)"
    R"("by_account":[{"debt_account_name":"Sara","charges_by_currency":[{"total":1000,"currency_symbol":"د.ع"},)"
    R"({"total":0,"currency_symbol":"$"}],"charges":1000,"payments":"400","net":600},)"
    R"({"debt_account_name":"Ali","charges":"2500.5","payments_by_currency":[{"total":5,"currency_symbol":"$"},)"
    R"({"total":-2,"currency_symbol":"€"}],"net":-250}],)"
    R"("rows":[{"entry_date":"2025-03-02","debt_account_name":"Sara","entry_type":"charge","notes":"  ",)"
    R"("amount":1000,"currency_symbol":"د.ع"},{"entry_type_label":"Payment","entry_type":"payment","notes":" cash "}])";

} // namespace

// The debt, waste, expenses by type, receipts by type and currency
// exchange views.
class TstAccReportLedgerViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { accApplyProgramLook(qApp); }
    // Runs before each test and each of its data rows, which brings back English after waste() has
    // switched to Turkish.
    void init() { AccLocaleController::instance()->setLocale(AccLocale::en); }

    // The payments chips and column follow the switch.
    void debt_data()
    {
        QTest::addColumn<bool>("payments");
        QTest::addColumn<QStringList>("chips");
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<QStringList>("sara");
        QTest::addColumn<QStringList>("ali");
        // The body holds payments in both cases, so the switch alone decides whether they appear.
        // The charges have one currency and a plain label; the net has two, so each chip names its
        // own, and the negative one stays.
        QTest::newRow("without payments")
            << false
            << QStringList{"Charges total=1,000 د.ع", QStringLiteral("Net (د.ع)=-250 د.ع"), "Net ($)=10 $"}
            << QStringList{"Debt account", "Charges total", "Net"}
            << QStringList{"Sara", QStringLiteral("1,000 د.ع"), "600"} << QStringList{"Ali", "2,500.5", "-250"};
        // The payments column comes between charges and net. Sara's "400" is a plain figure
        // without a currency, while Ali's cell is built from his list and keeps the negative
        // euros.
        QTest::newRow("with payments")
            << true
            << QStringList{QStringLiteral("Charges total=1,000 د.ع"), QStringLiteral("Payments total=400 د.ع"),
                           QStringLiteral("Net (د.ع)=-250 د.ع"), "Net ($)=10 $"}
            << QStringList{"Debt account", "Charges total", "Payments total", "Net"}
            << QStringList{"Sara", QStringLiteral("1,000 د.ع"), "400", "600"}
            << QStringList{"Ali", "2,500.5", QStringLiteral("5 $ \u00B7 -2 €"), "-250"};
    }
    void debt()
    {
        QFETCH(bool, payments);
        QFETCH(QStringList, chips);
        QFETCH(QStringList, headers);
        QFETCH(QStringList, sara);
        QFETCH(QStringList, ali);
        AccReportViewProbe probe;
        // The switch is set and the bench has to settle before the draw, since the drawn view must
        // already reflect the switch.
        probe.state().setIncludePayments(payments);
        QVERIFY(probe.bench().settle());
        probe.draw(AccReportKind::debt, report(kDebt));
        QCOMPARE(probe.chips(), chips);
        // Table 0 sums up by account and table 1 lists the single entries.
        QCOMPARE(probe.tables().size(), 2);
        QCOMPARE(AccReportViewProbe::headers(probe.table(0)), headers);
        QCOMPARE(AccReportViewProbe::row(probe.table(0), 0), sara);
        QCOMPARE(AccReportViewProbe::row(probe.table(0), 1), ali);
        const AccDataTable *entries = probe.table(1);
        QCOMPARE(AccReportViewProbe::headers(entries), (QStringList{"Date", "Debt account", "Expense type", "Notes", "Amount"}));
        // Without a label the code "charge" is shown as "Charge". Notes made of blanks count as
        // none and give a dash.
        QCOMPARE(AccReportViewProbe::row(entries, 0),
                 (QStringList{"2025-03-02", "Sara", "Charge", QStringLiteral("—"), QStringLiteral("1,000 د.ع")}));
        // Missing date and account give dashes, but a missing amount gives 0 without a currency.
        // The notes lose their outer blanks.
        QCOMPARE(AccReportViewProbe::row(entries, 1),
                 (QStringList{QStringLiteral("—"), QStringLiteral("—"), "Payment", "cash", "0"}));
    }

    void debtChips_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("chips");
        // One net total alone keeps the plain label, and its minus sign does not hide it.
        QTest::newRow("a lone negative net") << QByteArray(R"("net_by_currency":[{"total":-250,"currency_code":"IQD"}])")
                                             << QStringList{"Net=-250 IQD"};
        // Charges follow the stricter rule: a negative total brings no chip. Only the net lets
        // negative totals through in these two rows.
        QTest::newRow("a negative charge") << QByteArray(R"("charges_by_currency":[{"total":-5,"currency_code":"IQD"}])")
                                           << QStringList{};
    }
    void debtChips()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, chips);
        AccReportViewProbe probe;
        probe.draw(AccReportKind::debt, report(body));
        QCOMPARE(probe.chips(), chips);
        // Neither body has accounts or entries, so both tables are left out rather than drawn
        // empty.
        QCOMPARE(probe.tables().size(), 0);
    }

    void waste_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("chips");
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<QStringList>("first");
        // When item lines are sent, they make the table and the documents under "rows" are
        // ignored, so the "x" preview must not show up. The three chips come from the totals in
        // the body, not from adding up lines.
        QTest::newRow("item lines")
            << QByteArray(R"("count":3,"qty_total":"4.5","value_total":4500,"lines":[{"issue_date":"2025-03-02",)"
                          R"("name_en":"Tomatoes","name_ar":"طماطم","waste_type":"spoilage","warehouse_name":"Main",)"
                          R"("qty":3,"line_value":4500}],"rows":[{"items_preview":"x"}])")
            << QStringList{"Count=3", "Waste qty total=4.5", "Waste value total=4,500"}
            << QStringList{"Date", "Item name", "Expense type", "Warehouse", "Qty", "Amount"}
            << QStringList{"2025-03-02", "Tomatoes", "Spoilage", "Main", "3", "4,500"};
        // An empty list of lines makes the view fall back to the documents, with other columns: an
        // items preview takes the place of the item name. The totals are missing from the body, so
        // the chips read 0 although the document has a quantity of 4.
        QTest::newRow("documents")
            << QByteArray(R"("lines":[],"rows":[{"issue_date":"2025-03-02","waste_type_label":"Spoiled",)"
                          R"("waste_type":"spoilage","items_preview":" Tomatoes, Rice ","qty_total":4,"value_total":"6000"}])")
            << QStringList{"Count=0", "Waste qty total=0", "Waste value total=0"}
            << QStringList{"Date", "Expense type", "Warehouse", "Items", "Qty", "Amount"}
            << QStringList{"2025-03-02", "Spoilage", QStringLiteral("—"), "Tomatoes, Rice", "4", "6,000"};
        // A known code reads through the program's labels, whatever label the
        // service sends beside it; another shows the service's label, else
        // itself made readable.
        QTest::newRow("a type of the service's own")
            << QByteArray(R"("lines":[],"rows":[{"issue_date":"2025-03-02","waste_type_label":"سرقة بالليل",)"
                          R"("waste_type":"night_theft","qty_total":1,"value_total":0},{"waste_type":"water_damage"}])")
            << QStringList{"Count=0", "Waste qty total=0", "Waste value total=0"}
            << QStringList{"Date", "Expense type", "Warehouse", "Items", "Qty", "Amount"}
            << QStringList{"2025-03-02", "سرقة بالليل", QStringLiteral("—"), QStringLiteral("—"), "1", "0"};
        // Empty headers tell waste() to expect no table at all, while the chips remain even with
        // every value at 0.
        QTest::newRow("nothing wasted") << QByteArray(R"("lines":[],"rows":[])")
                                        << QStringList{"Count=0", "Waste qty total=0", "Waste value total=0"}
                                        << QStringList{} << QStringList{};
    }
    void waste()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, chips);
        QFETCH(QStringList, headers);
        QFETCH(QStringList, first);
        AccReportViewProbe probe;
        probe.draw(AccReportKind::waste, report(body));
        QCOMPARE(probe.chips(), chips);
        // Empty expected headers stand for "no table". The period line is then the only label
        // left, without a section title, and the test ends before it would ask for a table.
        QCOMPARE(probe.tables().size(), headers.isEmpty() ? 0 : 1);
        if (headers.isEmpty()) {
            QCOMPARE(probe.labels(), QStringList{"From 2025-03-01 to 2025-03-05"});
            return;
        }
        QCOMPARE(AccReportViewProbe::headers(probe.table()), headers);
        QCOMPARE(AccReportViewProbe::row(probe.table(), 0), first);
        // Just this data set has a second row to look at. Its code water_damage comes without a
        // label, so it is made readable as "Water damage".
        if (QByteArray(QTest::currentDataTag()) == "a type of the service's own")
            QCOMPARE(AccReportViewProbe::row(probe.table(), 1).at(1), QStringLiteral("Water damage"));
        QVERIFY(probe.labels().contains("Wasted item details"));
        // Wasted lines are stock items: headed with the stock item's word, as
        // the printed report heads them (the menu item's word differs in Turkish).
        if (headers.contains(QStringLiteral("Item name"))) {
            // The locale changes before a second probe draws the same body, so the header is made
            // in Turkish from the start. value(1) gives an empty text when the column is missing,
            // which fails the comparison instead of the list access.
            AccLocaleController::instance()->setLocale(AccLocale::tr);
            AccReportViewProbe turkish;
            turkish.draw(AccReportKind::waste, report(body));
            QCOMPARE(AccReportViewProbe::headers(turkish.table()).value(1), QStringLiteral("Kalem adı"));
        }
    }

    void expensesByType_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("chips");
        QTest::addColumn<QStringList>("first");
        // The count comes from the body alone: two rows are sent without one and the chip still
        // reads 0. The date and reason keys serve here because expense_date and type_name are
        // absent. The second row is an empty object, for the case of nothing sent.
        QTest::newRow("one currency, no count")
            << QByteArray(R"("by_currency":[{"total":1500,"currency_code":"IQD"}],"rows":[)"
                          R"({"date":"2025-03-02","reason":"Gas","notes":"  ","amount":1500,"currency_code":"IQD"},{}])")
            << QStringList{"Count=0", "Amount=1,500 IQD"}
            << QStringList{"2025-03-02", "Gas", QStringLiteral("—"), QStringLiteral("—"), "1,500 IQD"};
        // Both key pairs are filled: expense_date wins over "x" in date and type_name over "y" in
        // reason. The two currencies put their symbol into the chip labels.
        QTest::newRow("two currencies")
            << QByteArray(R"("count":2,"by_currency":[{"total":1500,"currency_symbol":"د.ع"},)"
                          R"({"total":10,"currency_symbol":"$"}],"rows":[{"expense_date":"2025-03-03","date":"x",)"
                          R"("type_name":"Rent","reason":"y","payee":"Ali","notes":" March ","amount":10,"currency_symbol":"$"}])")
            << QStringList{"Count=2", QStringLiteral("Amount (د.ع)=1,500 د.ع"), "Amount ($)=10 $"}
            << QStringList{"2025-03-03", "Rent", "Ali", "March", "10 $"};
    }
    void expensesByType()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, chips);
        QFETCH(QStringList, first);
        AccReportViewProbe probe;
        probe.draw(AccReportKind::expensesByType, report(body));
        QCOMPARE(probe.chips(), chips);
        QCOMPARE(AccReportViewProbe::headers(probe.table()), (QStringList{"Date", "Expense type", "Payee", "Notes", "Amount"}));
        QCOMPARE(AccReportViewProbe::row(probe.table(), 0), first);
        // Only the first data set sends a second row. Being empty, it must give a dash in the four
        // text columns and 0 as the amount.
        if (probe.table()->rowCount() > 1)
            QCOMPARE(AccReportViewProbe::row(probe.table(), 1),
                     (QStringList{QStringLiteral("—"), QStringLiteral("—"), QStringLiteral("—"), QStringLiteral("—"), "0"}));
        QVERIFY(probe.table()->isScrollable());
    }

    void receiptsByType()
    {
        AccReportViewProbe probe;
        // The tab under notes counts as blank and gives a dash, and the amount sent as text is
        // grouped like a number. The count is again not taken from the rows.
        probe.draw(AccReportKind::receiptsByType,
                   report(R"("rows":[{"receipt_date":"2025-03-02","type_name":"Catering","notes":"\t","amount":"250000",)"
                          R"("currency_symbol":"د.ع"}],"by_currency":[{"total":250000,"currency_symbol":"د.ع"}])"));
        QCOMPARE(probe.chips(), (QStringList{"Count=0", QStringLiteral("Amount=250,000 د.ع")}));
        QCOMPARE(AccReportViewProbe::headers(probe.table()), (QStringList{"Date", "Receipt type", "Notes", "Amount"}));
        QCOMPARE(AccReportViewProbe::row(probe.table(), 0),
                 (QStringList{"2025-03-02", "Catering", QStringLiteral("—"), QStringLiteral("250,000 د.ع")}));

        probe.draw(AccReportKind::receiptsByType, report(R"("rows":[])"));
        // With no rows the table stays and shows this message, where the debt view above drops its
        // tables.
        QCOMPARE(probe.table()->emptyText(), QStringLiteral("No data in this period"));
    }

    // The amounts carry the pair's own currencies.
    void currencyExchange()
    {
        AccReportViewProbe probe;
        // The first pair also carries a currency_symbol of "€", which must not appear: each amount
        // uses the code from from_currency or to_currency.
        probe.draw(AccReportKind::currencyExchange,
                   report(R"("count":1,"pairs":[{"voucher_date":"2025-03-02","from_amount":1500,"from_currency":"IQD",)"
                          R"("to_amount":1,"to_currency":"USD","currency_symbol":"€"},{"from_amount":"2.567"}])"));
        QCOMPARE(probe.chips(), QStringList{"Count=1"});
        QCOMPARE(AccReportViewProbe::headers(probe.table()), (QStringList{"Date", "From", "To"}));
        QCOMPARE(AccReportViewProbe::row(probe.table(), 0), (QStringList{"2025-03-02", "1,500 IQD", "1 USD"}));
        // The second pair names no currencies. The blank between amount and currency stays in the
        // cell, so the expected texts end in one. The text "2.567" is rounded to 2.57 and the
        // missing amount reads 0.
        QCOMPARE(AccReportViewProbe::row(probe.table(), 1), (QStringList{QStringLiteral("—"), "2.57 ", "0 "}));
    }
};

// The test needs the widgets application that QTEST_MAIN creates, as the probes draw real views
// and tables.
QTEST_MAIN(TstAccReportLedgerViews)
#include "tst_acc_report_ledger_views.moc"
