/*
 * Checks the texts the cash page and form show for money, without building a widget. The data rows
 * hold accounts, amounts and currencies as JSON text; the test functions parse a row, hand it to
 * the formatting functions and compare the answer with the expected text. The figure 1250100.5 IQD
 * is expected rounded in the first group and exact in the last, so page balance and current
 * balance must keep separate rules.
 */
#include "screens/modules/cash/acc_cash_figures.h"

#include "utils/acc_number_format.h"

#include <QtTest>

// The figures of the cash page and form: balances (IQD rounded to 250 for
// the page only), amounts the service sends as numbers or texts, and the
// labels of currencies.
class TestAccCashFigures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs a slot once per row of the slot named like it with _data added, so the two
    // names must stay paired.
    void balance_data();
    void balance();
    void money_data();
    void money();
    void currencyLabel_data();
    void currencyLabel();
    void currentBalance_data();
    void currentBalance();
};

namespace {

// Returns a copy, since the parsed value is local and a reference into it would dangle. The text
// must hold a JSON object.
AccJsonObject object(const char *json)
{
    const AccJson value = AccJson::parse(json);
    return value.get_ref<const AccJsonObject &>();
}

const QString kMinus(accMinusSign);

} // namespace

void TestAccCashFigures::balance_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("chip");

    // 1125 / 250 is 4.5 and the half goes up: 5 × 250 = 1,250. The next row gives 4.496, so 4 ×
    // 250 = 1,000.
    QTest::newRow("IQD 1125 up to 1,250") << R"({"currency_code": "IQD", "balance": 1125})" << "1,250" << "IQD: 1,250";
    QTest::newRow("IQD 1124 down to 1,000") << R"({"currency_code": "IQD", "balance": 1124})" << "1,000"
                                            << "IQD: 1,000";
    QTest::newRow("IQD 124.99 to 0") << R"({"currency_code": "IQD", "balance": 124.99})" << "0" << "IQD: 0";
    // Rounding a tiny negative to zero must drop the sign too.
    QTest::newRow("IQD -0.00005 to 0, no sign") << R"({"currency_code": "IQD", "balance": -0.00005})" << "0"
                                                << "IQD: 0";
    // -1126 / 250 is -4.504, nearest to -5, hence 1,250 with the minus sign.
    QTest::newRow("IQD -1126") << R"({"currency_code": "IQD", "balance": -1126})" << kMinus + "1,250"
                               << "IQD: " + kMinus + "1,250";
    QTest::newRow("IQD as text") << R"({"currency_code": "IQD", "balance": "1250100.5"})" << "1,250,000"
                                 << "IQD: 1,250,000";
    QTest::newRow("lower-case iqd is IQD") << R"({"currency_code": " iqd ", "balance": 1125})" << "1,250"
                                           << "IQD: 1,250";
    QTest::newRow("USD 1234.567 not to 250") << R"({"currency_code": "USD", "balance": 1234.567})" << "1,234.57"
                                             << "USD: 1,234.57";
    QTest::newRow("USD 350.5") << R"({"currency_code": "usd", "balance": 350.5})" << "350.5" << "USD: 350.5";
    QTest::newRow("missing balance") << R"({"currency_code": "USD"})" << "0" << "USD: 0";
    // A comma inside the text makes it unreadable; it counts as 0, not as 1.5 or 15.
    QTest::newRow("unreadable balance") << R"({"currency_code": "USD", "balance": "1,5"})" << "0" << "USD: 0";
    QTest::newRow("no currency: IQD, rounded") << R"({"balance": 1125})" << "1,250" << "IQD: 1,250";
    QTest::newRow("blank currency: IQD, rounded") << R"({"currency_code": " ", "balance": 1124})" << "1,000"
                                                  << "IQD: 1,000";
}

void TestAccCashFigures::balance()
{
    QFETCH(QString, account);
    QFETCH(QString, shown);
    QFETCH(QString, chip);
    // The bytes made by toUtf8 live until the end of this statement, long enough for the parse.
    const AccJsonObject row = object(account.toUtf8().constData());
    QCOMPARE(accCashBalanceText(row), shown);
    QCOMPARE(accCashChipText(row), chip);
}

void TestAccCashFigures::money_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");

    // The column is JSON source, so this row is a number, while the next one, with quotes inside
    // the raw string, is a text.
    QTest::newRow("number") << "1500000" << "1,500,000";
    QTest::newRow("text 1500.5") << R"("1500.5")" << "1,500.5";
    QTest::newRow("three decimals, shown with two") << "1234.567" << "1,234.57";
    QTest::newRow("negative") << "-250" << kMinus + "250";
    QTest::newRow("unreadable text") << R"("abc")" << "0";
    QTest::newRow("null") << "null" << "0";
}

void TestAccCashFigures::money()
{
    QFETCH(QString, value);
    QFETCH(QString, shown);
    QCOMPARE(accCashMoneyText(AccJson::parse(value.toStdString())), shown);
}

void TestAccCashFigures::currencyLabel_data()
{
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("label");

    QTest::newRow("code and name") << R"({"code": "USD", "name": "US Dollar"})" << "USD \u2014 US Dollar";
    // A name of blanks counts as no name, so no dash follows the code.
    QTest::newRow("code alone") << R"({"code": "USD", "name": "  "})" << "USD";
    QTest::newRow("name alone") << R"({"name": "Euro"})" << "Euro";
    QTest::newRow("neither") << R"({"rate": 1600})" << "\u2014";
}

void TestAccCashFigures::currencyLabel()
{
    QFETCH(QString, currency);
    QFETCH(QString, label);
    QCOMPARE(accCashCurrencyLabel(AccJson::parse(currency.toStdString())), label);
}

void TestAccCashFigures::currentBalance_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("currency"); // empty: none matched
    QTest::addColumn<QString>("shown");

    QTest::newRow("IQD unrounded") << R"({"currency_code": "IQD", "balance": 1250100.5})" << R"({"code": "IQD"})"
                                   << "1,250,100.5 IQD";
    QTest::newRow("no matched currency: the account's code")
        << R"({"currency_code": "GBP", "balance": "12.5"})" << "" << "12.5 GBP";
    QTest::newRow("neither: IQD") << R"({"balance": 7})" << "" << "7 IQD";
}

void TestAccCashFigures::currentBalance()
{
    QFETCH(QString, account);
    QFETCH(QString, currency);
    QFETCH(QString, shown);
    // The optional is spelled out so that both arms of the conditional have one type.
    const std::optional<AccJson> matched =
        currency.isEmpty() ? std::nullopt : std::optional<AccJson>(AccJson::parse(currency.toStdString()));
    QCOMPARE(accCashCurrentBalanceText(object(account.toUtf8().constData()), matched), shown);
}

// No GUI application is needed for texts alone. The moc include after it is required because the
// Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestAccCashFigures)
#include "tst_acc_cash_figures.moc"
