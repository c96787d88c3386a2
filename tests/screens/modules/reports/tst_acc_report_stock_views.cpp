/*
 * Feeds hand-written JSON report bodies to a view probe and compares the chips, table headers and
 * cells that come out, without asking a service. A test wraps its body with report(), draws it for
 * one report kind and reads the drawn text back through the probe. The lines dialog needs more:
 * there the drawn view is put into a shown window, and signals and clicks drive it. Expected texts
 * are mostly English, so the locale is set again before every test.
 */
#include "l10n/acc_locale_controller.h"
#include "screens/modules/reports/acc_purchase_lines_dialog.h"
#include "screens/modules/reports/acc_report_views.h"
#include "support/acc_test_runner.h"
#include "theme/acc_theme.h"
#include "widgets/acc_dialog_header.h"
#include "widgets/acc_dialog_shell.h"

#include "acc_report_view_probe.h"
#include "widgets/acc_program_look.h"

#include <QPointer>
#include <QPushButton>
#include <QtTest>

namespace {

// Callers pass bare JSON members such as "rows":[...], without the outer braces.
QByteArray report(const QByteArray &body)
{
    return AccReportViewProbe::report(body);
}

// Three purchases: a full one with two lines, one on credit but marked paid with an empty lines
// list, and one with nothing but a status. The text ends without a comma, so a test can append
// further members, as purchaseInvoices() does.
const QByteArray kInvoices =
    R"("rows":[)"
    R"({"invoice_no":"PUR-7","supplier_name":"Al Noor","payment_status":"paid","payment_status_label":"Paid",)"
    R"("items_preview":"Rice, Oil","lines_count":2,"currency_symbol":"$","total":12.5,"lines":[)"
    R"({"item_name":"Rice","qty":2.5,"unit_cost":4,"line_total":10,"currency_symbol":"$"},)"
    R"({"name_en":"Oil","name_ar":"زيت","qty":1,"unit_cost":2.5,"line_total":2.5,"currency_code":"EUR"}]},)"
    R"({"invoice_no":"PUR-8","payment_status":"credit","is_paid":true,"payment_status_label":"Settled","lines":[]},)"
    R"({"payment_status":"credit"}])";

} // namespace

// The purchases, material quantities, cash and hospitality views, and the
// lines dialog of a purchase invoice.
class TstAccReportStockViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { accApplyProgramLook(qApp); }
    // Needed before every test because linesDialog() leaves the locale on Turkish.
    void init() { AccLocaleController::instance()->setLocale(AccLocale::en); }

    void purchaseChips_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("chips");
        // With a single currency the label stays plain. Count appears as 0 though neither a count
        // nor rows were sent, while a paid_count of 0 gives no chip.
        QTest::newRow("one currency, no counts")
            << QByteArray(R"("by_currency":[{"total":1500,"currency_symbol":"د.ع"}],"paid_count":0)")
            << QStringList{QStringLiteral("Total purchases=1,500 د.ع"), "Count=0"};
        // With several currencies the label names the currency. The euro total of 0 gets no chip,
        // the text "2.5" is read as a number, and USD has no symbol, so its code is shown. Counts
        // are not rounded: 2.5 stays 2.5.
        QTest::newRow("two currencies and counts as sent")
            << QByteArray(R"("by_currency":[{"total":1500,"currency_symbol":"د.ع"},{"total":0,"currency_symbol":"€"},)"
                          R"({"total":"2.5","currency_code":"USD"}],"count":3,"paid_count":1,"credit_count":2.5)")
            << QStringList{QStringLiteral("Total purchases (د.ع)=1,500 د.ع"), "Total purchases (USD)=2.5 USD",
                           "Count=3", "Paid=1", "On credit=2.5"};
    }
    void purchaseChips()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, chips);
        AccReportViewProbe probe;
        probe.draw(AccReportKind::purchases, report(body));
        QCOMPARE(probe.chips(), chips);
        // No rows and no supplier lists were sent, so not even an empty table may be drawn.
        QCOMPARE(probe.tables().size(), 0);
    }

    // The invoices alone when the other lists are empty; the status pill.
    void purchaseInvoices()
    {
        AccReportViewProbe probe;
        probe.draw(AccReportKind::purchases, report(kInvoices + R"(,"by_supplier":[],"supplier_payment_rows":[])"));
        // The two empty supplier lists must not add tables of their own.
        QCOMPARE(probe.tables().size(), 1);
        const AccDataTable *table = probe.table();
        QCOMPARE(AccReportViewProbe::headers(table), (QStringList{"Date", "Invoice", "Supplier", "Payment", "Items",
                                                                  "Lines", "Currency", "Amount"}));
        // The invoice has no date, so a dash fills the first cell; its total of 12.5 is shown with
        // the symbol, as "12.5 $".
        QCOMPARE(AccReportViewProbe::row(table, 0),
                 (QStringList{QStringLiteral("—"), "PUR-7", "Al Noor", "Paid", "Rice, Oil", "2", "$", "12.5 $"}));
        // Columns 3 to 5 are Payment, Items and Lines. The third invoice has a payment_status but
        // no label, and the raw word "credit" must not show through: the cell is a dash. The
        // missing line count becomes 0.
        QCOMPARE(AccReportViewProbe::row(table, 2).mid(3, 3),
                 (QStringList{QStringLiteral("—"), QStringLiteral("—"), "0"}));
        // The leading FF is the alpha byte of a QRgb, so both colours are opaque.
        const QRgb green = 0xFF10B981, grey = 0xFF6B7280;
        QCOMPARE(table->cellAt(0, 3).kind, AccCellKind::pill);
        QCOMPARE(table->cellAt(0, 3).color, green);
        QCOMPARE(table->cellAt(1, 3).color, green); // on credit but paid
        // The same credit status as the row above, but without is_paid, gives grey.
        QCOMPARE(table->cellAt(2, 3).color, grey);
        QVERIFY(probe.labels().contains("Tap invoice to view lines"));
    }

    void purchaseOtherSections()
    {
        AccReportViewProbe probe;
        probe.draw(AccReportKind::purchases,
                   report(R"("rows":[],"by_supplier":[{"supplier_name":"A","total":5,"currency_code":"IQD"}],)"
                          R"("supplier_payment_rows":[{"supplier_name":"B","total":7}])"));
        // The empty invoice list draws no table, so index 0 is the supplier summary and index 1
        // the supplier payments.
        QCOMPARE(probe.tables().size(), 2);
        // The two tables order their last columns differently: Count then Amount here, Amount then
        // Count for the payments.
        QCOMPARE(AccReportViewProbe::headers(probe.table(0)), (QStringList{"Supplier", "Currency", "Count", "Amount"}));
        QCOMPARE(AccReportViewProbe::row(probe.table(0), 0), (QStringList{"A", "IQD", "0", "5 IQD"}));
        QCOMPARE(AccReportViewProbe::headers(probe.table(1)), (QStringList{"Supplier", "Currency", "Amount", "Count"}));
        // A payment row without a count stands for 1, where the summary above shows 0. Without a
        // currency the amount is the bare number, "7".
        QCOMPARE(AccReportViewProbe::row(probe.table(1), 0), (QStringList{"B", QStringLiteral("—"), "7", "1"}));
    }

    void linesTitle_data()
    {
        QTest::addColumn<QByteArray>("invoice");
        QTest::addColumn<QString>("title");
        // The separator is a bullet with two spaces on both sides, so the spacing is part of the
        // expected title.
        QTest::newRow("number and supplier") << QByteArray(R"({"invoice_no":"PUR-7","supplier_name":"Al Noor"})")
                                             << QStringLiteral("PUR-7  \u2022  Al Noor");
        // A null supplier drops the bullet as well, leaving no dangling separator.
        QTest::newRow("number alone") << QByteArray(R"({"invoice_no":"PUR-7","supplier_name":null})") << "PUR-7";
        // A missing number becomes a dash, so the title never starts with the bullet.
        QTest::newRow("no number") << QByteArray(R"({"supplier_name":"Al Noor"})")
                                   << QStringLiteral("—  \u2022  Al Noor");
    }
    void linesTitle()
    {
        QFETCH(QByteArray, invoice);
        QFETCH(QString, title);
        // Unlike report(), object() is given a whole JSON object, braces included.
        QCOMPARE(accPurchaseLinesTitle(AccReportViewProbe::object(invoice)), title);
    }

    // A click on an invoice opens its lines, each amount in the line's own
    // currency; the Cancel button and a click outside close it. An invoice
    // without lines opens nothing.
    void linesDialog()
    {
        QWidget window;
        window.resize(1024, 700);
        AccReportViewProbe probe;
        QWidget *view = probe.draw(AccReportKind::purchases, report(kInvoices));
        // Dialogs are searched for below this window, so the view has to sit inside it before a
        // row is tapped.
        view->setParent(&window);
        view->setGeometry(window.rect());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        AccDataTable *table = probe.table();
        // The search runs again at each call, because the dialogs come and go during the test.
        const auto dialogs = [&window] { return window.findChildren<AccDialogShell *>(); };

        // Row 1 has an empty lines list and row 2 has no lines key; both must be ignored.
        for (const int row : {1, 2}) {
            Q_EMIT table->rowTapped(row);
            // Lets pending events run first, so that a dialog opened with a delay would still be
            // seen by the check.
            QCoreApplication::processEvents();
            QVERIFY(dialogs().isEmpty());
        }

        Q_EMIT table->rowTapped(0);
        QVERIFY(accWaitUntil([&] { return dialogs().size() == 1 && dialogs().first()->isVisible(); }));
        // A QPointer turns null when its object is destroyed, so the later waits on !dialog prove
        // that the dialog was deleted and not merely hidden.
        QPointer<AccDialogShell> dialog = dialogs().first();
        QCOMPARE(dialog->title(), QStringLiteral("PUR-7  \u2022  Al Noor"));
        const AccDataTable *lines = dialog->findChild<AccDataTable *>();
        QVERIFY(lines);
        QCOMPARE(AccReportViewProbe::headers(lines), (QStringList{"Item name", "Qty", "Unit cost", "Amount"}));
        QCOMPARE(AccReportViewProbe::row(lines, 0), (QStringList{"Rice", "2.5", "4 $", "10 $"}));
        // This line has no item_name and no currency_symbol: the English name and the currency
        // code are used, so the cost reads "2.5 EUR" beside the first line's "4 $".
        QCOMPARE(AccReportViewProbe::row(lines, 1), (QStringList{"Oil", "1", "2.5 EUR", "2.5 EUR"}));
        QVERIFY(dialog->panel()->height() > 400);
        const QList<QPushButton *> buttons = dialog->footer()->findChildren<QPushButton *>();
        // The footer may hold hidden buttons too, so the loop keeps the last visible one and the
        // text check confirms which it is.
        QPushButton *cancel = nullptr;
        for (QPushButton *button : buttons)
            if (button->isVisible())
                cancel = button;
        QVERIFY(cancel);
        QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
        cancel->click();
        QVERIFY(accWaitUntil([&] { return !dialog; }));

        Q_EMIT table->rowTapped(0);
        QVERIFY(accWaitUntil([&] { return dialogs().size() == 1 && dialogs().first()->isVisible(); }));
        dialog = dialogs().first();
        // Two pixels from the corner lies within the dialog shell but outside its panel, which
        // counts as a click outside.
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(2, 2));
        QVERIFY(accWaitUntil([&] { return !dialog; }));

        // The lines are stock items: headed with the stock item's word, as
        // the printed report heads them (the menu item's word differs in Turkish).
        AccLocaleController::instance()->setLocale(AccLocale::tr);
        // The dialog is opened anew after the locale change, so its headings are built in Turkish.
        Q_EMIT table->rowTapped(0);
        QVERIFY(accWaitUntil([&] { return dialogs().size() == 1 && dialogs().first()->isVisible(); }));
        dialog = dialogs().first();
        QCOMPARE(AccReportViewProbe::headers(dialog->findChild<AccDataTable *>()).value(0),
                 QStringLiteral("Kalem adı"));
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(2, 2));
        QVERIFY(accWaitUntil([&] { return !dialog; }));
    }

    void materialQuantities()
    {
        AccReportViewProbe probe;
        probe.draw(AccReportKind::materialQty,
                   report(R"("line_count":0,"invoice_count":0,"items":[)"
                          R"({"item_name":"Rice","unit_name":"kg","qty_total":2.567,"currency_symbol":"$",)"
                          R"("avg_unit_cost":1.5,"amount_total":3.85}, {"name":"Oil","line_count":4}])"));
        // The item count is taken from the length of the list, here 2, as none was sent. The two
        // counts sent as 0 give no chips.
        QCOMPARE(probe.chips(), QStringList{"Item count=2"});
        QCOMPARE(AccReportViewProbe::headers(probe.table()),
                 (QStringList{"#", "Item name", "Unit", "Qty", "Currency", "Unit cost", "Amount", "Count"}));
        // The quantity 2.567 is shown as 2.57, and a row without a line_count counts as 1.
        QCOMPARE(AccReportViewProbe::row(probe.table(), 0),
                 (QStringList{"1", "Rice", "kg", "2.57", "$", "1.5 $", "3.85 $", "1"}));
        QCOMPARE(AccReportViewProbe::row(probe.table(), 1).constLast(), QStringLiteral("4"));

        // Counts as sent; without items the note and the chips stay.
        probe.draw(AccReportKind::materialQty,
                   report(R"("item_count":9,"line_count":12,"invoice_count":3,"items":[],)"
                          R"("by_currency":[{"total":50,"currency_code":"IQD"}])"));
        // The sent item_count of 9 wins over the empty list, which would give 0.
        QCOMPARE(probe.chips(), (QStringList{"Item count=9", "Line count=12", "Invoice count=3", "Total purchases=50 IQD"}));
        QCOMPARE(probe.tables().size(), 0);
        QVERIFY(probe.labels().contains("Includes posted and draft purchase invoices for all suppliers"));
    }

    // Only the two balances are rounded by the account's currency.
    void cash()
    {
        AccReportViewProbe probe;
        probe.draw(AccReportKind::cash,
                   report(R"("accounts":[)"
                          R"({"name":"Main","currency_code":"IQD","currency_symbol":"د.ع","previous_balance":1130,)"
                          R"("receipts":1130,"payments":"1120.5","closing_balance":1130},)"
                          R"({"name":"Dollars","currency_code":"USD","opening_balance":7,"closing_balance":12.345},)"
                          R"({"name":"Bare","previous_balance":null}])"));
        // Cash draws no chips, even with accounts listed.
        QCOMPARE(probe.chips(), QStringList());
        QCOMPARE(AccReportViewProbe::headers(probe.table()),
                 (QStringList{"Expense type", "Currency", "Previous balance", "Receipts", "Payments", "Cash balance"}));
        // The same 1130 appears twice in this row: as a balance it becomes 1,250, as receipts it
        // stays 1,130. The payments keep their half, 1,120.5.
        QCOMPARE(AccReportViewProbe::row(probe.table(), 0),
                 (QStringList{"Main", QStringLiteral("د.ع"), "1,250", "1,130", "1,120.5", "1,250"}));
        // With no previous_balance the opening_balance of 7 is used; 12.345 dollars round to
        // 12.35.
        QCOMPARE(AccReportViewProbe::row(probe.table(), 1), (QStringList{"Dollars", "USD", "7", "0", "0", "12.35"}));
        // A null balance and missing amounts read as 0, while the missing currency is a dash.
        QCOMPARE(AccReportViewProbe::row(probe.table(), 2),
                 (QStringList{"Bare", QStringLiteral("—"), "0", "0", "0", "0"}));
        QVERIFY(probe.table()->isScrollable());
    }

    void hospitality()
    {
        AccReportViewProbe probe;
        probe.draw(AccReportKind::hospitality,
                   report(R"("rows":[{"order_label":"T-1","table_note":"  ","notes":"VIP","amount":5,"currency_code":"IQD"},)"
                          R"({"order_label":"T-2","notes":"  Guests  "}],"by_currency":[{"total":5,"currency_code":"IQD"}])"));
        QCOMPARE(probe.chips(), (QStringList{"Count=2", "Amount=5 IQD"}));
        QCOMPARE(AccReportViewProbe::headers(probe.table()), (QStringList{"#", "Date", "Order", "Table note", "Amount"}));
        // A table_note of blanks is shown as a dash and does not fall back to the notes, "VIP".
        QCOMPARE(AccReportViewProbe::row(probe.table(), 0),
                 (QStringList{"1", QStringLiteral("—"), "T-1", QStringLiteral("—"), "5 IQD"}));
        // Without a table_note the notes are used, trimmed to "Guests".
        QCOMPARE(AccReportViewProbe::row(probe.table(), 1), (QStringList{"2", QStringLiteral("—"), "T-2", "Guests", "0"}));

        probe.draw(AccReportKind::hospitality, report(R"("count":0,"rows":[{}])"));
        // A count of 0 that was sent wins over the one row in the list.
        QCOMPARE(probe.chips(), QStringList{"Count=0"});
    }
};

// The test class is declared in this .cpp, so the moc output has to be included after it for the
// slots to be found.
QTEST_MAIN(TstAccReportStockViews)
#include "tst_acc_report_stock_views.moc"
