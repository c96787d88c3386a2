/*
 * Checks the date helpers: showing the day of an API value, parsing and normalizing typed dates,
 * writing a date in ISO form, and taking today from a replaceable clock. Two pieces of
 * process-wide state matter: the time zone, set once before the first test, and the clock, put
 * back after each one. The expected days of compact UTC times hold just for that zone. Parsers
 * that may fail return an optional, and their data rows mark "no result" with an invalid date or a
 * null string.
 */
#include "utils/acc_clock.h"
#include "utils/acc_date_input.h"
#include "utils/acc_dates.h"

#include <QtTest>

#include <ctime>

// Lets AccJson be stored in a QVariant, which addColumn and QFETCH rely on. It has to stand at
// global scope, ahead of the first use as a column type.
Q_DECLARE_METATYPE(AccJson)

// The zone cases are written for a computer three hours ahead of UTC; the
// test pins the zone before anything reads it.
class TestAccDates : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void formatApiDateOnly_data();
    void formatApiDateOnly();
    void parseFlexibleIsoDate_data();
    void parseFlexibleIsoDate();
    void normalizeIsoDateText_data();
    void normalizeIsoDateText();
    void normalizeIsoOrCompactDateText_data();
    void normalizeIsoOrCompactDateText();
    void formatIsoDate_data();
    void formatIsoDate();
    void todayComesFromTheClock();
};

void TestAccDates::initTestCase()
{
    // POSIX zone text counts hours west of UTC, so "-3" means three hours ahead; the part in angle
    // brackets is just the zone's name.
    qputenv("TZ", "<+03>-3");
    // Makes the C library read TZ again; changing the variable alone need not affect a zone
    // already loaded.
    tzset();
    // Proves the zone took effect: 3 * 3600 is 10800 seconds. If this fails, Qt Test does not run
    // the other tests, whose expected days would mislead.
    QCOMPARE(QDateTime(QDate(2024, 3, 1), QTime(12, 0)).offsetFromUtc(), 3 * 3600);
}

void TestAccDates::cleanup()
{
    // Runs after each test function and data row, also after a failed one, so a fixed clock cannot
    // leak into the next test.
    AccClock::set({});
}

// Text with dashes keeps the day it is written with, whatever its offset. Compact text with a time
// and an offset is moved to local time first, so its day can change.
void TestAccDates::formatApiDateOnly_data()
{
    QTest::addColumn<AccJson>("value");
    QTest::addColumn<QString>("empty");
    QTest::addColumn<QString>("expected");

    const QString dash = QStringLiteral("—");
    QTest::newRow("no value") << AccJson() << dash << dash;
    QTest::newRow("blank text, empty given") << AccJson("   ") << QString() << QString();
    QTest::newRow("date with offset keeps its own day") << AccJson("2024-03-01 23:30:00+05:00") << dash
                                                        << "2024-03-01";
    // In local time this is 02:30 on 2 March, yet the written day is kept.
    QTest::newRow("date with Z keeps its own day") << AccJson("2024-03-01T23:30:00Z") << dash << "2024-03-01";
    QTest::newRow("date only") << AccJson("2024-03-01") << dash << "2024-03-01";
    QTest::newRow("blanks around") << AccJson("  2024-03-01  ") << dash << "2024-03-01";
    QTest::newRow("without dashes") << AccJson("20240301") << dash << "2024-03-01";
    // 23:30 UTC plus three hours is 02:30 on the 2nd.
    QTest::newRow("without dashes, UTC late evening is the next local day")
        << AccJson("20240301T23:30:00Z") << dash << "2024-03-02";
    QTest::newRow("without dashes, UTC afternoon") << AccJson("20240301T12:00:00Z") << dash << "2024-03-01";
    // 22:00 at -02:00 is midnight UTC, so 03:00 local on the 2nd.
    QTest::newRow("western offset") << AccJson("20240301T22:00:00-02:00") << dash << "2024-03-02";
    // 01:00 at +05:00 is 20:00 UTC the day before, so 23:00 local on the 1st.
    QTest::newRow("eastern offset, compact") << AccJson("20240302T01:00:00+0500") << dash << "2024-03-01";
    QTest::newRow("local time stays") << AccJson("20240301T23:59:59") << dash << "2024-03-01";
    QTest::newRow("fraction") << AccJson("20240301T23:30:00.123456789Z") << dash << "2024-03-02";
    // Compact text carries values out of range: month 13 of 2024 becomes January 2025. The strict
    // parser further down refuses month 13.
    QTest::newRow("month 13 carries") << AccJson("20241301") << dash << "2025-01-01";
    // 2024 is a leap year, so the end of 29 February is 1 March.
    QTest::newRow("hour 24 carries") << AccJson("20240229T24:00") << dash << "2024-03-01";
    QTest::newRow("six-digit year") << AccJson("+0020240301") << dash << "2024-03-01";
    // Dates written the other ways show in the one form, day first as here.
    QTest::newRow("day first") << AccJson("01/03/2024") << dash << "2024-03-01";
    // Both numbers could be a month; the first is taken as the day, giving 12 June.
    QTest::newRow("day first with a time") << AccJson("12/06/2026 10:30") << dash << "2026-06-12";
    QTest::newRow("day first with dots") << AccJson("5.6.2026") << dash << "2026-06-05";
    // 13 cannot be a month, so the order is swapped for this text alone.
    QTest::newRow("month first when the day cannot be") << AccJson("06/13/2026") << dash << "2026-06-13";
    QTest::newRow("year first with slashes") << AccJson("2026/6/12") << dash << "2026-06-12";
    // Nothing carries in this form: a date that does not exist comes back as written.
    QTest::newRow("no such day stays") << AccJson("31/02/2026") << dash << "31/02/2026";
    QTest::newRow("mixed separators stay") << AccJson("12/06-2026") << dash << "12/06-2026";
    QTest::newRow("other text trimmed") << AccJson("  soon ") << dash << "soon";
    QTest::newRow("number") << AccJson(5) << dash << "5";
    QTest::newRow("real") << AccJson(5.5) << dash << "5.5";
    QTest::newRow("null") << AccJson(nullptr) << QStringLiteral("n/a") << "n/a";
    QTest::newRow("zone without time is not a date") << AccJson("20240301Z") << dash << "20240301Z";
    QTest::newRow("Arabic-Indic digits") << AccJson("٢٠٢٤٠٣٠١") << dash << QStringLiteral("٢٠٢٤٠٣٠١");
}

void TestAccDates::formatApiDateOnly()
{
    QFETCH(AccJson, value);
    QFETCH(QString, empty);
    // The leading "::" is needed because the slot has the same name as the free function; without
    // it the call would find the member.
    QTEST(::formatApiDateOnly(value, empty), "expected");
}

// An invalid QDate in the expected column means that no date may be returned. Single digits for
// month and day are accepted; a short year, another separator or anything after the day is not.
void TestAccDates::parseFlexibleIsoDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected");

    QTest::newRow("leap day") << "2024-02-29" << QDate(2024, 2, 29);
    QTest::newRow("one-digit month and day") << "2024-3-7" << QDate(2024, 3, 7);
    QTest::newRow("blanks around") << " 2024-03-07 " << QDate(2024, 3, 7);
    QTest::newRow("leap day of a common year") << "2023-02-29" << QDate();
    QTest::newRow("month 13") << "2024-13-01" << QDate();
    QTest::newRow("month 0") << "2024-00-10" << QDate();
    QTest::newRow("31 April") << "2024-04-31" << QDate();
    QTest::newRow("day 32") << "2024-01-32" << QDate();
    QTest::newRow("slashes") << "2024/03/07" << QDate();
    QTest::newRow("two-digit year") << "24-03-07" << QDate();
    QTest::newRow("trailing letter") << "2024-03-07x" << QDate();
    QTest::newRow("time after it") << "2024-03-07 10:00" << QDate();
    QTest::newRow("Arabic-Indic digits") << QStringLiteral("٢٠٢٤-٠٣-٠٧") << QDate();
    QTest::newRow("empty") << "" << QDate();
    // QDate has no year 0, so the text is refused although its shape is right.
    QTest::newRow("year 0") << "0000-01-01" << QDate();
}

void TestAccDates::parseFlexibleIsoDate()
{
    QFETCH(QString, text);
    QFETCH(QDate, expected);
    const std::optional<QDate> parsed = ::parseFlexibleIsoDate(text);
    // Presence is compared first, so a missing result fails here and the value is read only when
    // there is one.
    QCOMPARE(parsed.has_value(), expected.isValid());
    if (parsed)
        QCOMPARE(*parsed, expected);
}

void TestAccDates::normalizeIsoDateText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected"); // null: none

    QTest::newRow("pads month and day") << "2024-1-5" << "2024-01-05";
    QTest::newRow("blanks around") << "  2024-3-7 " << "2024-03-07";
    QTest::newRow("already normal") << "2024-03-07" << "2024-03-07";
    // The year is padded as well: 999 must not lose its leading zero.
    QTest::newRow("early year keeps four digits") << "0999-12-31" << "0999-12-31";
    QTest::newRow("not a date") << "2024-02-30" << QString();
    QTest::newRow("incomplete") << "2024-1" << QString();
}

void TestAccDates::normalizeIsoDateText()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const std::optional<QString> normalized = ::normalizeIsoDateText(text);
    // Tests for null and not for empty, since a null string is the mark for "no result" in the
    // data.
    QCOMPARE(normalized.has_value(), !expected.isNull());
    if (normalized)
        QCOMPARE(*normalized, expected);
}

// Compact input needs exactly eight digits, and the day must exist: 20250230 is refused and not
// carried into March.
void TestAccDates::normalizeIsoOrCompactDateText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected"); // null: none

    QTest::newRow("compact") << " 20250305 " << "2025-03-05";
    QTest::newRow("compact, not a date") << "20250230" << QString();
    QTest::newRow("dashed, padded") << "2025-3-5" << "2025-03-05";
    QTest::newRow("seven digits") << "2025035" << QString();
    QTest::newRow("nine digits") << "202503051" << QString();
    QTest::newRow("year and month") << "2025-03" << QString();
    QTest::newRow("dashed, not a date") << "2025-02-30" << QString();
}

void TestAccDates::normalizeIsoOrCompactDateText()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const std::optional<QString> normalized = ::normalizeIsoOrCompactDateText(text);
    QCOMPARE(normalized.has_value(), !expected.isNull());
    if (normalized)
        QCOMPARE(*normalized, expected);
}

void TestAccDates::formatIsoDate_data()
{
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("expected");

    QTest::newRow("pads") << QDate(2024, 3, 7) << "2024-03-07";
    QTest::newRow("end of year") << QDate(1999, 12, 31) << "1999-12-31";
    // An invalid date gives empty text, not a dash.
    QTest::newRow("invalid") << QDate() << "";
}

void TestAccDates::formatIsoDate()
{
    QFETCH(QDate, date);
    QTEST(::formatIsoDate(date), "expected");
}

void TestAccDates::todayComesFromTheClock()
{
    // One minute before midnight, so a clock shifted forward by a zone conversion would show the
    // 8th.
    AccClock::set([] { return QDateTime(QDate(2024, 3, 7), QTime(23, 59)); });
    QCOMPARE(todayIso(), QStringLiteral("2024-03-07"));
    QCOMPARE(AccClock::today(), QDate(2024, 3, 7));
    // An empty function hands control back to the system clock, which the next line confirms.
    // cleanup() relies on the same behaviour.
    AccClock::set({});
    QCOMPARE(todayIso(), ::formatIsoDate(QDate::currentDate()));
}

QTEST_GUILESS_MAIN(TestAccDates)
#include "tst_acc_dates.moc"
