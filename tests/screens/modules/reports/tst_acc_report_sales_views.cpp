/*
 * Draws the daily, sales and item sales reports from JSON bodies and compares their chips, tables
 * and labels as text. The daily tests cover chips, the detail tables, the cash balance and the
 * hospitality times; the sales tests cover the chips, the unavailable notice and the order of
 * sections. Much of it pins precedence: which key wins, when a sent 0 counts as an answer, and
 * when another key steps in. Locale and station are set before a draw, because the drawn texts and
 * columns depend on them.
 */
#include "l10n/acc_locale_controller.h"
#include "screens/modules/reports/acc_report_views.h"
#include "theme/acc_theme.h"

#include "acc_report_view_probe.h"
#include "widgets/acc_program_look.h"

#include <QtTest>

namespace {

// The body is a run of JSON members without outer braces, and it may be empty, as the first case
// of emptyDaily_data() shows.
QByteArray report(const QByteArray &body)
{
    return AccReportViewProbe::report(body);
}

} // namespace

// The daily, sales and item sales views drawn from reports.
class TstAccReportSalesViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { accApplyProgramLook(qApp); }
    // English is set again before each data row, which hospitalityTimes() relies on after its
    // Arabic case.
    void init() { AccLocaleController::instance()->setLocale(AccLocale::en); }

    // A day without activity, and parts of another type than expected, show
    // the period line and the income note alone.
    void emptyDaily_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("no activity") << QByteArray();
        // Every part has the wrong shape: a list where an object belongs, a number, a text, or an
        // object where a list belongs. The view has to treat them as absent, so even the 5 of
        // income inside the list brings no chip.
        QTest::newRow("parts of another type")
            << QByteArray(R"("totals":[{"income":5}],"sales":7,"payroll":"x","cash":{"by_currency":{"a":1},)"
                          R"("receipt_rows":"r"},"debt_rows":{"debt_account_name":"A"},"expense_rows":5)");
        QTest::newRow("empty lists") << QByteArray(R"("debt_rows":[],"cash":{"by_currency":[]},"totals":{})");
    }
    void emptyDaily()
    {
        QFETCH(QByteArray, body);
        AccReportViewProbe probe;
        probe.draw(AccReportKind::daily, report(body));
        QCOMPARE(probe.chips(), QStringList());
        QCOMPARE(probe.tables().size(), 0);
        QCOMPARE(probe.labels(), (QStringList{"From 2025-03-01 to 2025-03-05",
                                              "Posted income above = POS sales only — safe table receipts include "
                                              "all cash sources"}));
    }

    // The chips of the daily report (all compact) and of the sales report
    // (the cash title only with a cash chip).
    void chips_data()
    {
        // The kind travels as an int and is cast back in chips(), which saves declaring a
        // meta-type for the enum.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("chips");
        // A null income_iqd counts as not sent, so income takes its place and is labelled as
        // dinars.
        QTest::newRow("income without income_iqd") << int(AccReportKind::daily)
            << QByteArray(R"("totals":{"income":5000,"income_iqd":null})")
            << QStringList{QStringLiteral("Posted income (IQD)=5,000 د.ع")};
        // A sent 0 is an answer: it wins over the 5000 of income, and a chip of 0 is then hidden.
        // Testing the value for zero before choosing the key would bring the 5,000 back.
        QTest::newRow("income_iqd 0 hides the chip") << int(AccReportKind::daily) << QByteArray(R"("totals":{"income":5000,"income_iqd":0})")
                                                     << QStringList{};
        // These chips stand for one currency each, so the "X" in the report must not replace their
        // symbols.
        QTest::newRow("fixed symbols whatever the report says") << int(AccReportKind::daily)
            << QByteArray(R"("totals":{"income_usd":"12.5","income_eur":3,"currency_symbol":"X"})")
            << QStringList{"Posted income (USD)=12.5 $", QStringLiteral("Posted income (EUR)=3 €")};
        // The debt of the sales part is used only while the totals name none. The next case sends
        // 0 in the totals, which wins over the 3000 and hides the chip.
        QTest::newRow("debt from the sales") << int(AccReportKind::daily) << QByteArray(R"("sales":{"debt_total":3000})")
                                             << QStringList{"Debt sales=3,000"};
        QTest::newRow("a debt of 0 in the totals wins") << int(AccReportKind::daily)
            << QByteArray(R"("totals":{"debt_sales":0},"sales":{"debt_total":3000})") << QStringList{};
        // The zero dollars drop out before the labels are made, so the one total left reads plain
        // "Net". The minus sign does not hide it.
        QTest::newRow("lone negative net") << int(AccReportKind::daily)
            << QByteArray(R"("totals":{"net_by_currency":[{"total":-2000,"currency_symbol":"د.ع"},)"
                          R"({"total":0,"currency_symbol":"$"}]})")
            << QStringList{QStringLiteral("Net=-2,000 د.ع")};
        QTest::newRow("expenses in two currencies") << int(AccReportKind::daily)
            << QByteArray(R"("totals":{"expenses_by_currency":[{"total":1000,"currency_symbol":"د.ع"},)"
                          R"({"total":10,"currency_symbol":"$"}]})")
            << QStringList{QStringLiteral("Total expenses (د.ع)=1,000 د.ع"), "Total expenses ($)=10 $"};
        // Each amount equals the place of its chip, 1 to 12, so a chip out of order or fed by the
        // wrong key shows at once. The sixth comes from sales, the tenth and eleventh from
        // payroll, and the others from totals.
        QTest::newRow("all in order") << int(AccReportKind::daily)
            << QByteArray(R"("totals":{"income_iqd":1,"income_usd":2,"income_eur":3,"income_pending":4,)"
                          R"("debt_sales":5,"sales_grand_total":7,"purchases_by_currency":[{"total":8}],)"
                          R"("expenses_by_currency":[{"total":9}],"net_by_currency":[{"total":12}]},)"
                          R"("sales":{"hospitality_value":6},)"
                          R"("payroll":{"payments_by_currency":[{"total":10}],"advances_by_currency":[{"total":11}]})")
            << QStringList{QStringLiteral("Posted income (IQD)=1 د.ع"), "Posted income (USD)=2 $",
                           QStringLiteral("Posted income (EUR)=3 €"), "Pending post=4", "Debt sales=5",
                           "Hospitality sales=6", "Total sales=7", "Cash purchases=8", "Total expenses=9",
                           "Payroll payments=10", "Staff advances=11", "Net=12"};
        // Without a posted total the completed total stands in. The order count is shown as sent,
        // even as 7.5, and the pending total of 0 brings no chip.
        QTest::newRow("posted from the completed total, counts as sent") << int(AccReportKind::sales)
            << QByteArray(R"("summary":{"completed_total":1500,"completed_orders":7.5,"pending_total":0})")
            << QStringList{"Posted income (IQD)=1,500", "Completed orders=7.5"};
        // The posted chip stays at 0, unlike the income chips of the daily report. The number of
        // debt orders alone brings no debt chip.
        QTest::newRow("nothing posted") << int(AccReportKind::sales) << QByteArray(R"("summary":{"available":false,"debt_orders":3})")
                                        << QStringList{"Posted income (IQD)=0"};
        // Where both parts hold a key, posting wins: 900 over 800 and 40 over 0. The drawer
        // balances come last, labelled by their symbol. The 1130 dinars are not rounded to steps
        // of 250 here, and the zero dollars are left out.
        QTest::newRow("the posting wins") << int(AccReportKind::sales)
            << QByteArray(R"("posting":{"posted_total":900,"pending_total":40},)"
                          R"("summary":{"posted_total":800,"pending_total":0,"completed_orders":7,"debt_total":60,)"
                          R"("hospitality_value":"12.5","cash_drawer":{"balance_iqd":1130,"balance_usd":0,"balance_eur":2}})")
            << QStringList{"Posted income (IQD)=900", "Pending post=40", "Completed orders=7", "Debt sales=60",
                           "Hospitality sales=12.5", QStringLiteral("د.ع=1,130"), QStringLiteral("€=2")};
    }
    void chips()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, body);
        QFETCH(QStringList, chips);
        AccReportViewProbe probe;
        // The kind decides the size too: daily chips are compact and sales chips are not.
        const bool daily = kind == int(AccReportKind::daily);
        probe.draw(AccReportKind(kind), report(body));
        QCOMPARE(probe.chips(), chips);
        for (const AccStatChip *chip : probe.view()->findChildren<AccStatChip *>())
            QCOMPARE(chip->isCompact(), daily);
        // The one sales case with a cash drawer ends in a euro chip, so that symbol marks it here.
        // constLast() needs a non-empty list, so a sales case added above must expect at least one
        // chip.
        if (!daily)
            QCOMPARE(probe.labels().contains("Cash balance"), chips.constLast().contains(QStringLiteral("€")));
    }

    // The expense reasons, the section's hint only for a flagged row, and a
    // count of 1 for a row that sends none.
    void dailyDetails()
    {
        // Five ways to name an expense, one per row: the flag wins over the reason "Gas"; the
        // marker name is recognised after trimming; nulls lead on to the trimmed payee; the type
        // name wins over the payee; and with nothing sent a dash is left.
        const QByteArray rows = R"("expense_rows":[)"
                                R"({"is_uncategorized":true,"reason":"Gas","amount":1000,"currency_symbol":"د.ع"},)"
                                R"({"reason":" __uncategorized_expense__ ","amount":2},)"
                                R"({"reason":null,"type_name":null,"payee":" Ali ","amount":3},)"
                                R"({"type_name":"Rent","payee":"B"},)"
                                R"({"amount":5}],)"
                                R"("debt_rows":[{"debt_account_name":"Sara","amount":250,"currency_code":"IQD"}])";
        AccReportViewProbe probe;
        probe.draw(AccReportKind::daily, report(rows));
        QCOMPARE(probe.tables().size(), 2);
        // The debts are drawn first although the body sends the expenses first, so the order of
        // the tables is the view's own.
        const AccDataTable *debt = probe.table(0);
        QCOMPARE(AccReportViewProbe::headers(debt), (QStringList{"Debt account", "Currency", "Amount", "Count"}));
        // The currency cell shows the code, and the amount uses it as well since no symbol is
        // sent.
        QCOMPARE(AccReportViewProbe::row(debt, 0), (QStringList{"Sara", "IQD", "250 IQD", "1"}));
        const AccDataTable *expenses = probe.table(1);
        QCOMPARE(AccReportViewProbe::column(expenses, 0),
                 (QStringList{"Uncategorized expense", "Uncategorized expense", "Ali", "Rent", QStringLiteral("—")}));
        QVERIFY(probe.labels().contains("Expenses without category or type"));

        // The name alone brings no hint.
        probe.draw(AccReportKind::daily, report(R"("expense_rows":[{"reason":"__uncategorized_expense__"}])"));
        QCOMPARE(AccReportViewProbe::column(probe.table(), 0), QStringList{"Uncategorized expense"});
        QVERIFY(!probe.labels().contains("Expenses without category or type"));
    }

    // Balances are rounded by their currency, receipts and payments are not.
    void dailyCashBalance()
    {
        AccReportViewProbe probe;
        probe.draw(AccReportKind::daily,
                   report(R"("cash":{"by_currency":[)"
                          R"({"currency_code":"IQD","currency_symbol":"د.ع","previous_balance":1130,"receipts":1130,)"
                          R"("payments":"1120","closing_balance":1120},)"
                          R"({"currency_code":"USD","opening_balance":5,"closing_balance":12.345},)"
                          R"({"currency_code":"IQD","previous_balance":null,"computed_closing":null},)"
                          R"({"previous_balance":1130,"computed_closing":"1130"}]})"));
        // Only the balance columns use cash rounding. In the first row 1130 is 4.52 steps of 250
        // and becomes 1,250 as a previous balance, yet stays 1,130 as receipts. Likewise 1120
        // becomes 1,000 as closing balance and stays 1,120 as payments.
        const AccDataTable *table = probe.table();
        QCOMPARE(AccReportViewProbe::headers(table),
                 (QStringList{"Currency", "Previous balance", "Receipts", "Payments", "Cash balance"}));
        QCOMPARE(AccReportViewProbe::row(table, 0), (QStringList{QStringLiteral("د.ع"), "1,250", "1,130", "1,120", "1,000"}));
        // opening_balance stands in for the missing previous_balance, and the code for the missing
        // symbol. Dollars round to two decimals, so 12.345 gives 12.35.
        QCOMPARE(AccReportViewProbe::row(table, 1), (QStringList{"USD", "5", "0", "0", "12.35"}));
        // Null balances read as 0, the same as the receipts and payments that were not sent.
        QCOMPARE(AccReportViewProbe::row(table, 2), (QStringList{"IQD", "0", "0", "0", "0"}));
        // With no currency at all the first cell is a dash, while the balances are still rounded
        // as dinars. The closing figure comes from computed_closing, here sent as text.
        QCOMPARE(AccReportViewProbe::row(table, 3), (QStringList{QStringLiteral("—"), "1,250", "0", "0", "1,250"}));
        QVERIFY(probe.labels().contains("Cash balance"));
    }

    // Times are sent on a 24 hour clock and shown on a 12 hour one. What cannot be read as a time
    // is shown as it came.
    void hospitalityTimes_data()
    {
        QTest::addColumn<int>("locale");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("shown");
        const int en = AccLocale::en, ar = AccLocale::ar;
        QTest::newRow("afternoon") << en << "14:05" << "2:05 PM";
        QTest::newRow("afternoon in Arabic") << ar << "14:05" << QStringLiteral("2:05 م");
        // Hour 0 is shown as 12 AM and the seconds are dropped. Noon, below, keeps its 12 and
        // takes PM.
        QTest::newRow("past midnight") << en << "00:30:15" << "12:30 AM";
        QTest::newRow("noon") << en << "12:00" << "12:00 PM";
        // A minute needs two digits to be read as a time, so this passes through unchanged, as
        // does the hour 25 in the next case. An empty time gives a dash.
        QTest::newRow("one digit minute") << en << "9:7" << "9:7";
        QTest::newRow("no such hour") << en << "25:00" << "25:00";
        QTest::newRow("none") << en << "" << QStringLiteral("—");
    }
    void hospitalityTimes()
    {
        QFETCH(int, locale);
        QFETCH(QString, time);
        QFETCH(QString, shown);
        // The locale has to be set before the draw, because the mark for morning or afternoon is
        // part of the drawn text.
        AccLocaleController::instance()->setLocale(AccLocale(static_cast<AccLocale::Value>(locale)));
        AccReportViewProbe probe;
        AccJson row = {{"notes", " VIP "}, {"amount", 5}};
        // The time goes in through the JSON value and not by joining strings, so dump() takes care
        // of quoting it. The finished row is then set into a list by hand below.
        row["order_time"] = time.toStdString();
        probe.draw(AccReportKind::daily, report("\"hospitality_rows\":[" + QByteArray::fromStdString(row.dump()) + "]"));
        // The time is the second of six columns. The notes are trimmed, the amount has no
        // currency, and the three fields that were not sent give dashes.
        QCOMPARE(AccReportViewProbe::row(probe.table(), 0),
                 (QStringList{QStringLiteral("—"), shown, QStringLiteral("—"), "VIP", QStringLiteral("—"), "5"}));
    }

    void salesUnavailable()
    {
        AccReportViewProbe probe;
        // With no data available and no completed orders the whole view is a single label. The top
        // item in the body must not bring a table.
        QWidget *view = probe.draw(AccReportKind::sales,
                                   report(R"("summary":{"available":false,"completed_orders":0},"top_items":[{"qty_sold":1}])"));
        // The cast gives null for any other widget, so it is checked before the text is read.
        auto *text = qobject_cast<QLabel *>(view);
        QVERIFY(text);
        QCOMPARE(text->text(), QStringLiteral("Sales data unavailable"));
        QVERIFY(view->findChildren<AccDataTable *>().isEmpty());
    }

    // Top items keep the quantity as sent; without them the debt section
    // comes 16 pixels after the chips.
    void salesSections()
    {
        AccReportViewProbe probe;
        probe.draw(AccReportKind::sales,
                   report(R"("summary":{},"top_items":[{"item_name":"Tea","qty_sold":7.5,"revenue":"1234.5"},)"
                          R"({"name_en":"Rice","name_ar":"رز"}],"debt_by_account":[{"debt_account_name":"Sara","amount":5}])"));
        QCOMPARE(probe.tables().size(), 2);
        QCOMPARE(AccReportViewProbe::headers(probe.table(0)), (QStringList{"Item name", "Qty", "Revenue"}));
        // The quantity 7.5 is shown as sent, while the revenue is read as a number and grouped.
        // The second item sends neither, and both read 0.
        QCOMPARE(AccReportViewProbe::row(probe.table(0), 0), (QStringList{"Tea", "7.5", "1,234.5"}));
        QCOMPARE(AccReportViewProbe::row(probe.table(0), 1), (QStringList{"Rice", "0", "0"}));
        // Without a currency the cell gives a dash and the amount stands alone. The count falls
        // back to 1, as in the daily report.
        QCOMPARE(AccReportViewProbe::row(probe.table(1), 0), (QStringList{"Sara", QStringLiteral("—"), "5", "1"}));

        // An empty list of top items leaves out that whole section, so the debt section becomes
        // the first one after the head.
        probe.draw(AccReportKind::sales, report(R"("top_items":[],"debt_by_account":[{"amount":5}])"));
        const QList<QWidget *> parts = probe.sectionedParts();
        // Period line, chips, the head's place, 16 pixels, the title.
        QCOMPARE(parts.size(), 8);
        // The positions here rest on the size check above; a part added before the debt title
        // shifts both.
        QCOMPARE(parts.at(3)->height(), 16);
        QCOMPARE(qobject_cast<QLabel *>(parts.at(4))->text(), QStringLiteral("Debt sales by account"));
    }

    void itemSales()
    {
        AccReportViewProbe probe;
        // Both totals are 0, so no chips appear although an item is sent: the chips follow the
        // summary, not the rows.
        const QByteArray body = R"("summary":{"qty_total":0,"revenue_total":0},"items":[)"
                                R"({"station":"bar","name_en":"Tea","qty_sold":2.567,"revenue":1500}])";
        probe.draw(AccReportKind::items, report(body));
        QCOMPARE(probe.chips(), QStringList());
        QCOMPARE(AccReportViewProbe::headers(probe.table()),
                 (QStringList{"#", "Print station", "Item name", "Qty", "Revenue"}));
        // The quantity is rounded to two decimals here, so 2.567 becomes 2.57, unlike the top
        // items of the sales report. The first column counts rows from 1.
        QCOMPARE(AccReportViewProbe::row(probe.table(), 0), (QStringList{"1", "bar", "Tea", "2.57", "1,500"}));
        QVERIFY(probe.table()->isScrollable());

        // With one station chosen its column would repeat the same value in each row, and it is
        // expected to be gone below. The state has to settle before the next draw.
        probe.state().setStation(QStringLiteral("bar"));
        QVERIFY(probe.bench().settle());
        probe.draw(AccReportKind::items, report(R"("summary":{"qty_total":"3","revenue_total":9},"items":[])"));
        QCOMPARE(AccReportViewProbe::headers(probe.table()), (QStringList{"#", "Item name", "Qty", "Revenue"}));
        QCOMPARE(probe.chips(), (QStringList{"Qty=3", "Revenue=9"}));
        // An empty item list keeps the table with its headers and this message, while the chips
        // still come from the summary.
        QCOMPARE(probe.table()->emptyText(), QStringLiteral("No data in this period"));
    }
};

// The moc output is included below because the class with Q_OBJECT is declared in this source file
// and not in a header.
QTEST_MAIN(TstAccReportSalesViews)
#include "tst_acc_report_sales_views.moc"
