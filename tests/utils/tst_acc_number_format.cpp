/*
 * Checks number text and its place in right-to-left sentences. The first half covers grouping,
 * rounding and signs of amounts; the second covers the invisible direction marks that keep dates,
 * codes and figures readable inside Arabic text. The formatting functions depend on their
 * arguments, while the isolating one also follows the application's layout direction, so its test
 * sets that before the call.
 */
#include "utils/acc_number_format.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QtTest>

#include <limits>

class TestAccNumberFormat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void amount_data();
    void amount();
    void wholeAndMagnitude();
    void roundDecimal_data();
    void roundDecimal();
    void isolateLtrRuns_data();
    void isolateLtrRuns();
};

// Negative amounts carry the minus sign U+2212, not the ASCII hyphen; the two look alike in a
// failure message.
static const QString minus = QString(QChar(0x2212));

void TestAccNumberFormat::amount_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("thousands") << 1234567.0 << "1,234,567";
    QTest::newRow("no trailing zeros") << 1500.50 << "1,500.5";
    QTest::newRow("two decimals") << 12.34 << "12.34";
    QTest::newRow("third decimal rounds up") << 12.345 << "12.35";
    // As a binary double 1.005 lies slightly below its written value, so plain scaling and
    // rounding would give 1.00. The half is judged on the decimal digits as written, which gives
    // 1.01.
    QTest::newRow("decimal half as written") << 1.005 << "1.01";
    QTest::newRow("decimal half as written 2") << 2.675 << "2.68";
    QTest::newRow("below half") << 2.674999 << "2.67";
    // Rounding comes before grouping: 999.995 becomes 1000, which then needs a comma.
    QTest::newRow("carry into thousands") << 999.995 << "1,000";
    QTest::newRow("carry to new digit") << 999999.999 << "1,000,000";
    QTest::newRow("negative uses U+2212") << -1500.0 << minus + "1,500";
    QTest::newRow("negative half away from zero") << -0.125 << minus + "0.13";
    // The sign is dropped once the rounded value is zero, so "-0" is never shown.
    QTest::newRow("negative that rounds to zero") << -0.004 << "0";
    QTest::newRow("below 0.0001 is zero") << 0.00005 << "0";
    QTest::newRow("negative below 0.0001 is zero") << -0.00009 << "0";
    // Just at the limit the amount is no longer treated as zero outright, but two decimals still
    // leave "0".
    QTest::newRow("0.0001 is not below") << 0.0001 << "0";
    QTest::newRow("small fraction") << 0.01 << "0.01";
    QTest::newRow("large") << 1e15 << "1,000,000,000,000,000";
    // NaN and infinity show as "0", so no such word reaches the screen.
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "0";
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << "0";
}

void TestAccNumberFormat::amount()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(accFormatAmount(value), expected);
}

void TestAccNumberFormat::wholeAndMagnitude()
{
    QCOMPARE(accFormatWholeAmount(1234.5), QStringLiteral("1,235"));
    QCOMPARE(accFormatWholeAmount(-1234.4), minus + "1,234");
    QCOMPARE(accFormatWholeAmount(-0.4), QStringLiteral("0"));
    // The magnitude drops the sign and still rounds to two decimals: 2500.256 gives 2,500.26.
    QCOMPARE(accFormatMagnitude(-2500.256), QStringLiteral("2,500.26"));
    QCOMPARE(accFormatNumber(3.14159, 4), QStringLiteral("3.1416"));
    // U+2066 opens a left-to-right isolate and U+2069 closes it; both are needed, or the direction
    // would run on into the text after it.
    QCOMPARE(accLtrIsolated(QStringLiteral("1")), QString(QChar(0x2066)) + "1" + QChar(0x2069));
}

// Rounds to a number, not to text, with the same rule of decimal halves away from zero: 2.5 gives
// 3 and -2.5 gives -3.
void TestAccNumberFormat::roundDecimal_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("places");
    QTest::addColumn<double>("expected");

    QTest::newRow("12.346") << 12.346 << 2 << 12.35;
    QTest::newRow("1.005") << 1.005 << 2 << 1.01;
    QTest::newRow("negative half") << -1.005 << 2 << -1.01;
    QTest::newRow("exact") << 12.3 << 2 << 12.3;
    QTest::newRow("whole") << 2.5 << 0 << 3.0;
    QTest::newRow("negative whole") << -2.5 << 0 << -3.0;
    QTest::newRow("tiny") << 0.001 << 2 << 0.0;
}

void TestAccNumberFormat::roundDecimal()
{
    QFETCH(double, value);
    QFETCH(int, places);
    QFETCH(double, expected);
    // QCOMPARE allows doubles a tiny relative difference, but against an expected 0.0 nothing
    // other than zero passes.
    QCOMPARE(accRoundDecimal(value, places), expected);
}

void TestAccNumberFormat::isolateLtrRuns_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("paragraph");
    QTest::addColumn<QString>("expected");
    // A run kept left to right: between two left-to-right marks, with a word
    // joiner after a separator before a letter.
    const auto iso = [](const char *run) {
        QString kept = QString::fromLatin1(run);
        // The lookahead leaves the letter out of the match, so the joiner lands between the two:
        // "YYYY-MM" gets one before the M, while "2026-06-01" gets none because digits follow its
        // dashes.
        kept.replace(QRegularExpression(QStringLiteral("([-/.:])(?=[A-Za-z])")), QStringLiteral("\\1\u2060"));
        return QChar(0x200E) + kept + QChar(0x200E);
    };
    const QChar rlm(0x200F), lrm(0x200E);
    const int rtl = Qt::RightToLeft, ltr = Qt::LeftToRight;
    QTest::newRow("a date in Arabic") << QStringLiteral("التاريخ 2026-06-01 مغلق") << rtl
                                      << QStringLiteral("التاريخ ") + iso("2026-06-01") + QStringLiteral(" مغلق");
    // The joiners are written out here, before MM and before DD; they forbid a line break after
    // the dash.
    QTest::newRow("a format code, whole on its line")
        << QStringLiteral("استخدم الصيغة YYYY-MM-DD") << rtl
        << QStringLiteral("استخدم الصيغة ") + lrm + QStringLiteral("YYYY-\u2060MM-\u2060DD") + lrm;
    // Each run gets its own pair of marks, and the comma and point inside a figure belong to its
    // run.
    QTest::newRow("a reference and a figure")
        << QStringLiteral("الفاتورة PUR-2026-0318-91887 بمبلغ 1,250.5") << rtl
        << QStringLiteral("الفاتورة ") + iso("PUR-2026-0318-91887") + QStringLiteral(" بمبلغ ") + iso("1,250.5");
    // A word with neither digits nor separators already reads correctly and gets no marks.
    QTest::newRow("a plain Latin word stays") << QStringLiteral("ملف Excel") << rtl << QStringLiteral("ملف Excel");
    // A run inside an isolate is left alone, so applying the function after accLtrIsolated adds
    // nothing.
    QTest::newRow("already isolated stays") << QStringLiteral("المبلغ ") + accLtrIsolated(QStringLiteral("1,250 USD"))
                                            << rtl
                                            << QStringLiteral("المبلغ ") + accLtrIsolated(QStringLiteral("1,250 USD"));
    // Text without Arabic letters stays untouched even in a right-to-left interface.
    QTest::newRow("English text stays") << QStringLiteral("Due 2026-06-01") << rtl << QStringLiteral("Due 2026-06-01");
    QTest::newRow("a trailing point is not the run's") << QStringLiteral("حتى 2026-12-31.") << rtl
                                                       << QStringLiteral("حتى ") + iso("2026-12-31") + QStringLiteral(".");
    // A line that starts with a date keeps the interface's direction.
    QTest::newRow("leading date, right-to-left interface")
        << QStringLiteral("2026-01-05 · نصف الراتب") << rtl
        << rlm + iso("2026-01-05") + QStringLiteral(" · نصف الراتب");
    // The first strong character sets a line's direction. The leading mark makes that left to
    // right although the text starts in Arabic; the row above needs the opposite mark because its
    // line starts with a date.
    QTest::newRow("Arabic note, left-to-right interface")
        << QStringLiteral("نصف الراتب 2026-01-05") << ltr
        << lrm + QStringLiteral("نصف الراتب ") + iso("2026-01-05");
}

void TestAccNumberFormat::isolateLtrRuns()
{
    QFETCH(QString, text);
    QFETCH(int, paragraph);
    QFETCH(QString, expected);
    // The paragraph takes the interface's direction.
    QGuiApplication::setLayoutDirection(static_cast<Qt::LayoutDirection>(paragraph));
    // The function reads the application-wide direction, so it must be set before this call. The
    // same text can give different marks under the other direction.
    QCOMPARE(accIsolateLtrRuns(text), expected);
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
}

// Layout direction belongs to QGuiApplication, so this test needs the main function that creates
// an application with GUI support.
QTEST_MAIN(TestAccNumberFormat)
#include "tst_acc_number_format.moc"
