/*
 * Checks the two directions between typed text and a number: accParseTypedNumber() reads what a
 * user entered, and accNumberInputText() writes a value into an input field. Reading is strict and
 * returns nothing when the text is not a well-formed number, so a caller can tell bad input from
 * 0. Writing drops grouping and keeps at most nine decimals. The last test joins the two and
 * requires a written value to read back nearly unchanged.
 */
#include "utils/acc_typed_number.h"

#include <QtTest>

#include <limits>
#include <optional>

// Lets the optional be a table column, so a row can expect "no number" without a reserved value.
Q_DECLARE_METATYPE(std::optional<double>)

class TestAccTypedNumber : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data();
    void parse();
    void write_data();
    void write();
    void writtenTextReadsBack();
};

void TestAccTypedNumber::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<double>>("expected");

    const std::optional<double> none;
    QTest::newRow("plain") << "1500" << std::optional(1500.0);
    // Commas are accepted when they split the whole part into groups of three: "1,500" is 1500,
    // but "1,5" and "12,34" are refused and not guessed at.
    QTest::newRow("grouped") << "1,500" << std::optional(1500.0);
    QTest::newRow("grouped with decimals") << "1,234.5" << std::optional(1234.5);
    QTest::newRow("blanks around") << " 1,500 " << std::optional(1500.0);
    QTest::newRow("two groups and decimals") << "1,234,567.25" << std::optional(1234567.25);
    QTest::newRow("decimal point") << "0.125" << std::optional(0.125);
    QTest::newRow("leading point") << ".5" << std::optional(0.5);
    QTest::newRow("trailing point") << "5." << std::optional(5.0);
    QTest::newRow("leading zeros") << "007" << std::optional(7.0);
    QTest::newRow("negative") << "-1,500.5" << std::optional(-1500.5);
    QTest::newRow("minus zero is zero") << "-0" << std::optional(0.0);
    QTest::newRow("comma as decimal") << "1,5" << none;
    QTest::newRow("group of two") << "12,34" << none;
    QTest::newRow("leading comma") << ",500" << none;
    QTest::newRow("group of four") << "1,5000" << none;
    // Leading zeros pass in "007", but a grouped number may not begin with a lone zero.
    QTest::newRow("group after a zero") << "0,500" << none;
    QTest::newRow("group after the point") << "1.500,5" << none;
    QTest::newRow("trailing comma") << "1500," << none;
    QTest::newRow("two points") << "1.2.3" << none;
    QTest::newRow("letters") << "abc" << none;
    QTest::newRow("digits then letters") << "12abc" << none;
    QTest::newRow("exponent") << "1e3" << none;
    QTest::newRow("infinity") << "Infinity" << none;
    // QTest rows here treat digits outside ASCII as no number.
    QTest::newRow("Arabic-Indic digits") << QStringLiteral("١٢٣") << none;
    QTest::newRow("Persian digits") << QStringLiteral("۱۵۰۰") << none;
    QTest::newRow("empty") << "" << none;
    QTest::newRow("blank") << "   " << none;
    QTest::newRow("point alone") << "." << none;
    QTest::newRow("sign alone") << "-" << none;
    QTest::newRow("blank inside") << "1 500" << none;
    // The limit itself is accepted, on both sides of zero.
    QTest::newRow("10^15 is the limit") << "1,000,000,000,000,000" << std::optional(1e15);
    QTest::newRow("its negative") << "-1000000000000000" << std::optional(-1e15);
    // Doubles hold whole numbers exactly up to 2^53, about 9 * 10^15, so this value is still
    // distinct from 10^15 and can be refused.
    QTest::newRow("one above 10^15") << "1000000000000001" << none;
    QTest::newRow("twenty digits") << "99999999999999999999" << none;
    QTest::newRow("huge price") << "99,999,999,999,999,999" << none;
}

void TestAccTypedNumber::parse()
{
    QFETCH(QString, text);
    QFETCH(std::optional<double>, expected);
    const std::optional<double> parsed = accParseTypedNumber(text);
    QCOMPARE(parsed.has_value(), expected.has_value());
    if (expected) {
        QCOMPARE(*parsed, *expected);
        // -0.0 compares equal to 0.0, so the line above cannot tell them apart. The sign bit shows
        // that "-0" gives a plain zero.
        QVERIFY(!std::signbit(*parsed) || *expected < 0);
    }
}

void TestAccTypedNumber::write_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("eighth") << 0.125 << "0.125";
    QTest::newRow("whole") << 1500.0 << "1500";
    QTest::newRow("no grouping") << 1234567.25 << "1234567.25";
    // The sum is slightly above 0.3. Rounded to nine decimals it is 0.300000000, and the trailing
    // zeros are cut.
    QTest::newRow("binary noise") << 0.1 + 0.2 << "0.3";
    QTest::newRow("small, no exponent") << 0.0000001 << "0.0000001";
    QTest::newRow("half") << 1250.5 << "1250.5";
    QTest::newRow("nine decimals kept") << 0.123456789 << "0.123456789";
    QTest::newRow("tenth decimal dropped") << 1.0000000001 << "1";
    // Writing has no 10^15 limit, so this text is longer than the parser accepts.
    QTest::newRow("large, no exponent") << 1e21 << "1000000000000000000000";
    QTest::newRow("negative") << -12.5 << "-12.5";
    // Rounding leaves a negative zero, which must not appear as "-0".
    QTest::newRow("negative that rounds to zero") << -0.0000000001 << "0";
    QTest::newRow("zero") << 0.0 << "0";
    // Values that are not finite give an empty text, which the parser reads as no number.
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "";
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << "";
}

void TestAccTypedNumber::write()
{
    QFETCH(double, value);
    // QTEST fetches the "expected" column itself, so it needs no QFETCH.
    QTEST(accNumberInputText(value), "expected");
}

void TestAccTypedNumber::writtenTextReadsBack()
{
    // Confirming an untouched field keeps its value.
    for (const double value : {0.125, 1500.0, 1250.5, 0.0000001, 99999.99, 0.1 + 0.2, 1.0 / 3.0}) {
        const std::optional<double> back = accParseTypedNumber(accNumberInputText(value));
        QVERIFY(back.has_value());
        // Rounding to nine decimals moves a value by at most half of 1e-9. For example, 1/3 is
        // written as 0.333333333, about 3.3e-10 too low.
        QVERIFY2(qAbs(*back - value) < 1e-9, qPrintable(accNumberInputText(value)));
    }
}

QTEST_GUILESS_MAIN(TestAccTypedNumber)
#include "tst_acc_typed_number.moc"
