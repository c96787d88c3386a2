/*
 * Checks rounding of money: dinar amounts to the nearest multiple of 250, and cash balances by the
 * currency of their row, with dinars going to 250 and US dollars to two decimals. Halves go away
 * from zero in both directions. Rows and values reach the second function as JSON, so missing,
 * null and wrongly typed input is covered as well.
 */
#include "utils/acc_iqd_round.h"

#include <QtTest>

class TestAccIqdRound : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void quarter_data();
    void quarter();
    void cashBalance_data();
    void cashBalance();
};

void TestAccIqdRound::quarter_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expected");

    QTest::newRow("1124 down") << 1124.0 << 1000.0;
    // 1125 / 250 is 4.5, which goes up to 5 and gives 1250; 1124 is just under the half and gives
    // 1000.
    QTest::newRow("1125 half away from zero") << 1125.0 << 1250.0;
    QTest::newRow("minus 125 half away from zero") << -125.0 << -250.0;
    // -124 / 250 is -0.496, which rounds to zero. This is the row where a negative zero could
    // appear.
    QTest::newRow("minus 124 to zero") << -124.0 << 0.0;
    QTest::newRow("minus 1126") << -1126.0 << -1250.0;
    QTest::newRow("0.00005 is zero") << 0.00005 << 0.0;
    QTest::newRow("zero") << 0.0 << 0.0;
    QTest::newRow("exact quarter") << 750.0 << 750.0;
    QTest::newRow("fractional") << 374.99 << 250.0;
    // 123456789 / 250 is about 493827.16, so 493827 * 250 = 123456750.
    QTest::newRow("large") << 123456789.0 << 123456750.0;
}

void TestAccIqdRound::quarter()
{
    QFETCH(double, value);
    QFETCH(double, expected);
    const double rounded = AccIqdRound::roundToQuarterIqd(value);
    QCOMPARE(rounded, expected);
    // Negative zero equals 0.0, so the comparison above cannot see it; the sign bit can.
    QVERIFY(!std::signbit(rounded) || rounded != 0.0); // never -0
}

void TestAccIqdRound::cashBalance_data()
{
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<double>("expected");

    QTest::newRow("no code is IQD") << QByteArray("{}") << QByteArray("1125") << 1250.0;
    QTest::newRow("null code is IQD") << QByteArray(R"({"currency_code":null})") << QByteArray("1124") << 1000.0;
    QTest::newRow("iqd in small letters") << QByteArray(R"({"currency_code":"iqd"})") << QByteArray("1125") << 1250.0;
    QTest::newRow("USD number") << QByteArray(R"({"currency_code":"USD"})") << QByteArray("12.346") << 12.35;
    // A number sent as text is read like a number.
    QTest::newRow("USD text") << QByteArray(R"({"currency_code":"USD"})") << QByteArray(R"("12.346")") << 12.35;
    QTest::newRow("USD negative") << QByteArray(R"({"currency_code":"usd"})") << QByteArray("-12.345") << -12.35;
    // A value that cannot be read as a number counts as zero and is not an error.
    QTest::newRow("letters are zero") << QByteArray(R"({"currency_code":"USD"})") << QByteArray(R"("abc")") << 0.0;
    QTest::newRow("letters in IQD") << QByteArray("{}") << QByteArray(R"("abc")") << 0.0;
    QTest::newRow("null value") << QByteArray("{}") << QByteArray("null") << 0.0;
    QTest::newRow("boolean value") << QByteArray("{}") << QByteArray("true") << 0.0;
    // A row that is not an object has no code and so counts as IQD: 375 / 250 is 1.5, which rounds
    // to 2 and gives 500.
    QTest::newRow("row not an object") << QByteArray("[1]") << QByteArray("375") << 500.0;
}

void TestAccIqdRound::cashBalance()
{
    QFETCH(QByteArray, row);
    QFETCH(QByteArray, value);
    QFETCH(double, expected);
    QCOMPARE(AccIqdRound::roundCashBalance(accJsonParse(row.toStdString()), accJsonParse(value.toStdString())), expected);
}

QTEST_GUILESS_MAIN(TestAccIqdRound)
#include "tst_acc_iqd_round.moc"
