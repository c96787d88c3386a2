/*
 * Checks that AccPdfNumbers turns doubles into the number text of printed documents and reads
 * doubles out of JSON values. QtTest pairs each _data() table with the test of the same name and
 * runs that test once per row. forms() puts one value through three fixed formats, general() calls
 * format() with explicit settings, and read() includes input that holds no usable number.
 */
#include "printing/acc_pdf_numbers.h"

#include <QtTest>

#include <limits>

// The printed number forms.
class TestAccPdfNumbers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void forms_data();
    void forms();
    void general();
    void read_data();
    void read();
};

void TestAccPdfNumbers::forms_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("money");
    QTest::addColumn<QString>("whole");
    QTest::addColumn<QString>("upTo2");

    QTest::newRow("zero") << 0.0 << "0.00" << "0" << "0";
    QTest::newRow("thousands and a half") << 1234.5 << "1,234.50" << "1,235" << "1,234.5";
    QTest::newRow("third decimal rounds up") << 1234.567 << "1,234.57" << "1,235" << "1,234.57";
    // The double nearest to 1.005 lies slightly below it, so rounding the stored binary value
    // would give 1.00. The result has to follow the decimal digits as written.
    QTest::newRow("a half as written") << 1.005 << "1.01" << "1" << "1.01";
    QTest::newRow("whole") << 12.0 << "12.00" << "12" << "12";
    QTest::newRow("a million") << 1000000.0 << "1,000,000.00" << "1,000,000" << "1,000,000";
    // Rounding has to come before grouping: the carry turns six integer digits into seven, which
    // need a second comma.
    QTest::newRow("carry into a new group") << 999999.995 << "1,000,000.00" << "1,000,000" << "1,000,000";
    QTest::newRow("negative uses a hyphen") << -1234.6 << "-1,234.60" << "-1,235" << "-1,234.6";
    QTest::newRow("negative half away from zero") << -2.5 << "-2.50" << "-3" << "-2.5";
    // The sign follows the rounded digits, not the input, so no "-0.00" appears.
    QTest::newRow("rounds to zero without a sign") << -0.004 << "0.00" << "0" << "0";
    QTest::newRow("below 0.0001") << 0.00005 << "0.00" << "0" << "0";
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "0.00" << "0" << "0";
}

void TestAccPdfNumbers::forms()
{
    QFETCH(double, value);
    QFETCH(QString, money);
    QFETCH(QString, whole);
    QFETCH(QString, upTo2);
    QCOMPARE(AccPdfNumbers::money(value), money);
    QCOMPARE(AccPdfNumbers::whole(value), whole);
    QCOMPARE(AccPdfNumbers::upTo2(value), upTo2);
}

void TestAccPdfNumbers::general()
{
    // The exchange rate of an invoice: "0.000000".
    QCOMPARE(AccPdfNumbers::format(1, 6, 6, false), QStringLiteral("1.000000"));
    // The two counts are the minimum and maximum number of decimals; false leaves out the
    // thousands separators that the calls without it get.
    QCOMPARE(AccPdfNumbers::format(1460.5, 6, 6, false), QStringLiteral("1460.500000"));
    QCOMPARE(AccPdfNumbers::format(-1460.1234567, 6, 6, false), QStringLiteral("-1460.123457"));
    QCOMPARE(AccPdfNumbers::format(1234.5, 1, 3), QStringLiteral("1,234.5"));
    QCOMPARE(AccPdfNumbers::format(1234, 1, 3), QStringLiteral("1,234.0"));
}

void TestAccPdfNumbers::read_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<double>("expected");

    QTest::newRow("integer") << QByteArray("12") << 12.0;
    QTest::newRow("real") << QByteArray("2.5") << 2.5;
    QTest::newRow("text") << QByteArray("\"3.5\"") << 3.5;
    QTest::newRow("text with blanks") << QByteArray("\" 1460 \"") << 1460.0;
    QTest::newRow("text that is no number") << QByteArray("\"abc\"") << 0.0;
    // The comma makes the whole text unreadable, so the result is 0 and not 1 or 15.
    QTest::newRow("grouped text does not read") << QByteArray("\"1,5\"") << 0.0;
    QTest::newRow("null") << QByteArray("null") << 0.0;
    QTest::newRow("object") << QByteArray("{}") << 0.0;
}

void TestAccPdfNumbers::read()
{
    QFETCH(QByteArray, json);
    QFETCH(double, expected);
    QCOMPARE(AccPdfNumbers::read(AccJson::parse(json.toStdString())), expected);
}

QTEST_GUILESS_MAIN(TestAccPdfNumbers)
#include "tst_acc_pdf_numbers.moc"
