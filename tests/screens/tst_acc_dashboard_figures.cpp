/*
 * Pins down how raw JSON from a daily report turns into number texts and into the list of today's
 * figures, with no window involved. Values travel as JSON text through parsed(), so quoted
 * numbers, nulls and wrong types take the same road as plain numbers. The today rows are flattened
 * by lines() into strings that hold label keys, which keeps them independent of the language.
 * Labels, icons and colours are therefore checked apart, in the last slot, which also switches the
 * shared locale.
 */
#include "l10n/acc_locale_controller.h"
#include "screens/acc_dashboard_figures.h"
#include "theme/acc_icons.h"

#include <QtTest>

// The dashboard's number rules and today's figures of a daily report.
class TestAccDashboardFigures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void numbers_data();
    void numbers();
    void rowSymbol_data();
    void rowSymbol();
    void today_data();
    void today();
    void figuresCarryTheirLook();
};

namespace {

AccJson parsed(const QByteArray &json)
{
    return AccJson::parse(json.toStdString());
}

// A figure as "label key|currency|value".
QStringList lines(const QList<AccDashboardFigure> &figures)
{
    // Icon and colour are left out, and the key stands in place of the label() text. The middle
    // part is empty when a figure has no currency code to tell it apart, as in "reports.income||5
    // د.ع".
    QStringList out;
    for (const AccDashboardFigure &figure : figures)
        out.append(figure.labelKey + QLatin1Char('|') + figure.currency + QLatin1Char('|') + figure.value);
    return out;
}

} // namespace

void TestAccDashboardFigures::numbers_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("dinars");  // money with the default symbol
    QTest::addColumn<QString>("dollars"); // money with "$"
    QTest::addColumn<QString>("code");    // money with "IQD"
    QTest::addColumn<bool>("present");

    // money() writes U+2212 and plain() an ASCII hyphen: -2500 gives "-2,500" from plain() but the
    // longer sign in the money columns. The sign comes before a leading "$", not between it and
    // the digits.
    const QString minus(QChar(0x2212));
    QTest::newRow("grouping and two decimals") << QByteArray("1234567.891") << "1,234,567.89"
                                               << "1,234,567.89 د.ع" << "$1,234,567.89" << "1,234,567.89 IQD" << true;
    QTest::newRow("no trailing zeros") << QByteArray("2500.50") << "2,500.5" << "2,500.5 د.ع" << "$2,500.5"
                                       << "2,500.5 IQD" << true;
    QTest::newRow("negative") << QByteArray("-2500") << "-2,500" << minus + "2,500 د.ع" << minus + "$2,500"
                              << minus + "2,500 IQD" << true;
    QTest::newRow("numeric text") << QByteArray(R"(" 125000 ")") << "125,000" << "125,000 د.ع" << "$125,000"
                                  << "125,000 IQD" << true;
    // 0.125 is exactly 1/8 in binary, so this is a true tie: rounding half to even would give
    // 0.12.
    QTest::newRow("half a cent rounds up") << QByteArray("0.125") << "0.13" << "0.13 د.ع" << "$0.13" << "0.13 IQD"
                                           << true;
    // Presence is judged on the unrounded number and its size without the sign, with 0.001 itself
    // included. So 0.001 and -0.004 count as present though both print as "0", and the sign must
    // go once the digits round to zero.
    QTest::newRow("0.001 counts") << QByteArray("0.001") << "0" << "0 د.ع" << "$0" << "0 IQD" << true;
    QTest::newRow("-0.004 has no sign") << QByteArray("-0.004") << "0" << "0 د.ع" << "$0" << "0 IQD" << true;
    QTest::newRow("below 0.001") << QByteArray("0.0009") << "0" << "0 د.ع" << "$0" << "0 IQD" << false;
    QTest::newRow("zero") << QByteArray("0") << "0" << "0 د.ع" << "$0" << "0 IQD" << false;
    // Input that is no number reads as 0 and not as an error. "1,5" becomes neither 1 nor 15, and
    // the 5 inside the list is not looked for.
    QTest::newRow("letters are 0") << QByteArray(R"("abc")") << "0" << "0 د.ع" << "$0" << "0 IQD" << false;
    QTest::newRow("decimal comma is 0") << QByteArray(R"("1,5")") << "0" << "0 د.ع" << "$0" << "0 IQD" << false;
    QTest::newRow("null is 0") << QByteArray("null") << "0" << "0 د.ع" << "$0" << "0 IQD" << false;
    QTest::newRow("true is 0") << QByteArray("true") << "0" << "0 د.ع" << "$0" << "0 IQD" << false;
    QTest::newRow("a list is 0") << QByteArray("[5]") << "0" << "0 د.ع" << "$0" << "0 IQD" << false;
}

void TestAccDashboardFigures::numbers()
{
    QFETCH(QByteArray, value);
    QFETCH(QString, plain);
    QFETCH(QString, dinars);
    QFETCH(QString, dollars);
    QFETCH(QString, code);
    QFETCH(bool, present);
    const double number = AccDashboardFigures::readNumber(parsed(value));
    QCOMPARE(AccDashboardFigures::plain(number), plain);
    QCOMPARE(AccDashboardFigures::money(number), dinars);
    QCOMPARE(AccDashboardFigures::money(number, QStringLiteral("$")), dollars);
    // The euro sign takes the same place as the dollar sign, so its text is derived by swapping
    // the symbol. replace() changes a string in place; the copy keeps dollars as fetched for the
    // loop below.
    QCOMPARE(AccDashboardFigures::money(number, QStringLiteral("€")), QString(dollars).replace(u'$', u'€'));
    QCOMPARE(AccDashboardFigures::money(number, QStringLiteral("IQD")), code);
    QCOMPARE(AccDashboardFigures::isPresent(number), present);
    // No isolate marks and English digits only.
    for (const QString &text : {plain, dinars, dollars, code}) {
        // These are the expected texts, which the comparisons above have just shown equal to the
        // output. U+2066 and U+2069 are invisible direction marks, hard to spot by eye in a row.
        QVERIFY(!text.contains(QChar(0x2066)) && !text.contains(QChar(0x2069)));
        QVERIFY(!text.contains(QChar(0x0661)));
    }
}

void TestAccDashboardFigures::rowSymbol_data()
{
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<QString>("symbol");

    // USD and EUR are decided by the code alone, after trimming and ignoring case: " eur " gives
    // "€" whatever the row's symbol says. Other codes use the row's own symbol, trimmed, and fall
    // back to the default when it is blank, null or absent.
    QTest::newRow("USD whatever its symbol") << QByteArray(R"({"currency_code":"USD","currency_symbol":"US$"})")
                                             << "$";
    QTest::newRow("eur in small letters") << QByteArray(R"({"currency_code":" eur ","currency_symbol":"EUR"})")
                                          << "€";
    QTest::newRow("IQD keeps its own symbol") << QByteArray(R"({"currency_code":"IQD","currency_symbol":"IQD"})")
                                              << "IQD";
    QTest::newRow("symbol trimmed") << QByteArray(R"({"currency_code":"GBP","currency_symbol":" £ "})") << "£";
    QTest::newRow("blank symbol") << QByteArray(R"({"currency_code":"IQD","currency_symbol":"  "})") << "د.ع";
    QTest::newRow("no symbol") << QByteArray(R"({"currency_code":"TRY"})") << "د.ع";
    QTest::newRow("null code and symbol") << QByteArray(R"({"currency_code":null,"currency_symbol":null})") << "د.ع";
}

void TestAccDashboardFigures::rowSymbol()
{
    QFETCH(QByteArray, row);
    QFETCH(QString, symbol);
    const AccJson json = parsed(row);
    QCOMPARE(AccDashboardFigures::rowSymbol(json.get_ref<const AccJsonObject &>()), symbol);
}

void TestAccDashboardFigures::today_data()
{
    QTest::addColumn<QByteArray>("report");
    QTest::addColumn<QStringList>("figures");

    const QString minus(QChar(0x2212));
    QTest::newRow("empty report") << QByteArray("{}") << QStringList();
    QTest::newRow("not an object") << QByteArray(R"([{"totals":{"income":5}}])") << QStringList();
    QTest::newRow("objects of the wrong kind") << QByteArray(R"({"totals":[1],"sales":"x","payroll":null})")
                                               << QStringList();
    QTest::newRow("all zero or below 0.001")
        << QByteArray(R"({"totals":{"income_iqd":0,"income_usd":"0.0009","income_eur":-0.0005,"income_pending":0,
                          "debt_sales":0,"sales_grand_total":"0","purchases_by_currency":[{"total":0}],
                          "expenses_by_currency":[{"currency_code":"IQD","total":"0.0004"}],
                          "net_by_currency":[]},
                          "sales":{"hospitality_value":0},"payroll":{"payments_by_currency":[{"total":null}]}})")
        << QStringList();
    QTest::newRow("one IQD expense row")
        << QByteArray(R"({"totals":{"expenses_by_currency":[
                          {"currency_code":"IQD","currency_symbol":"IQD","total":125000}]}})")
        << QStringList{"reports.expensesTotal||125,000 IQD"};
    // With two rows left the code is filled in to tell them apart, in capitals even when the
    // report has "usd".
    QTest::newRow("an IQD and a USD expense row")
        << QByteArray(R"({"totals":{"expenses_by_currency":[
                          {"currency_code":"IQD","currency_symbol":"IQD","total":125000},
                          {"currency_code":"usd","currency_symbol":"US$","total":"1250.5"}]}})")
        << QStringList{"reports.expensesTotal|IQD|125,000 IQD", "reports.expensesTotal|USD|$1,250.5"};
    // Rows are counted after the empty ones are dropped: the USD row of 0 goes, 40 stays alone,
    // and so its currency part is empty. net_by_currency must be a list; a bare object yields
    // nothing.
    QTest::newRow("rows that are not objects or carry no total are left out")
        << QByteArray(R"({"totals":{"purchases_by_currency":[5,"x",null,{"currency_code":"USD","total":0},
                          {"currency_code":"USD","total":40}],
                          "net_by_currency":{"currency_code":"IQD","total":5}}})")
        << QStringList{"reports.purchasesCash||$40"};
    QTest::newRow("income falls back to income when income_iqd is absent")
        << QByteArray(R"({"totals":{"income":"750000"}})") << QStringList{"reports.income||750,000 د.ع"};
    QTest::newRow("and when it is null")
        << QByteArray(R"({"totals":{"income_iqd":null,"income":5}})") << QStringList{"reports.income||5 د.ع"};
    // A 0 in income_iqd is an answer, so it blocks the fallback and the 5 does not appear.
    QTest::newRow("but not when it is 0")
        << QByteArray(R"({"totals":{"income_iqd":0,"income":5}})") << QStringList();
    QTest::newRow("debt sales from the sales object when the totals have none")
        << QByteArray(R"({"totals":{},"sales":{"debt_total":"3000"}})") << QStringList{"reports.debtSales||3,000"};
    QTest::newRow("negative figures")
        << QByteArray(R"({"totals":{"income_pending":-1500,"net_by_currency":[
                          {"currency_code":"IQD","currency_symbol":"د.ع","total":-250000.5}]}})")
        << QStringList{"reports.incomePending||-1,500", "reports.netResult||" + minus + "250,000.5 د.ع"};
    // The totals are listed in the reverse of the expected order, so the order must come from
    // today() and not from the report. The two net rows keep the order of their list. debt_sales
    // wins over the sales object's debt_total, so 6 shows and not 99.
    QTest::newRow("every figure, in order")
        << QByteArray(R"({"totals":{"net_by_currency":[{"currency_code":"IQD","currency_symbol":"IQD","total":1},
                          {"currency_code":"EUR","currency_symbol":"€","total":2}],
                          "expenses_by_currency":[{"currency_code":"IQD","total":3}],
                          "purchases_by_currency":[{"currency_code":"IQD","currency_symbol":"د.ع","total":4}],
                          "sales_grand_total":5,"debt_sales":6,"income_pending":7,"income_eur":8,"income_usd":9,
                          "income_iqd":10},
                          "sales":{"hospitality_value":11,"debt_total":99},
                          "payroll":{"payments_by_currency":[{"currency_code":"USD","total":12}]}})")
        << QStringList{"reports.income||10 د.ع",       "reports.incomeUsd||$9",         "reports.incomeEur||€8",
                       "reports.incomePending||7",     "reports.debtSales||6",          "reports.hospitalitySales||11",
                       "reports.salesGrandTotal||5",   "reports.purchasesCash||4 د.ع",  "reports.expensesTotal||3 د.ع",
                       "reports.payrollPayments||$12", "reports.netResult|IQD|1 IQD",   "reports.netResult|EUR|€2"};
}

void TestAccDashboardFigures::today()
{
    QFETCH(QByteArray, report);
    QFETCH(QStringList, figures);
    QCOMPARE(lines(AccDashboardFigures::today(parsed(report))), figures);
}

void TestAccDashboardFigures::figuresCarryTheirLook()
{
    const QList<AccDashboardFigure> figures = AccDashboardFigures::today(parsed(R"({"totals":{"income_usd":9,
        "expenses_by_currency":[{"currency_code":"IQD","total":3},{"currency_code":"USD","total":4}]}})"));
    QCOMPARE(figures.size(), 3);
    QCOMPARE(figures[0].icon, AccIcons::attachMoney);
    QCOMPARE(figures[0].color, QRgb(0xFF2563EB));
    QCOMPARE(figures[1].icon, AccIcons::payments);
    QCOMPARE(figures[1].color, QRgb(0xFFE9252E));

    // The figures were made before the language is set, and label() still follows it, so the text
    // is looked up on the call and not stored. "(USD)" in the first label belongs to its own key;
    // on the expense labels it comes from the row's code.
    AccLocaleController::instance()->setLocale(AccLocale::en);
    QCOMPARE(figures[0].label(), QStringLiteral("Posted income (USD)"));
    QCOMPARE(figures[1].label(), QStringLiteral("Total expenses (IQD)"));
    QCOMPARE(figures[2].label(), QStringLiteral("Total expenses (USD)"));
    AccLocaleController::instance()->setLocale(AccLocale::ar);
    QCOMPARE(figures[2].label(), QStringLiteral("إجمالي المصاريف (USD)"));
}

// This main creates a QCoreApplication and no GUI application, so the code under test must work
// without fonts or pixmaps.
QTEST_GUILESS_MAIN(TestAccDashboardFigures)
#include "tst_acc_dashboard_figures.moc"
