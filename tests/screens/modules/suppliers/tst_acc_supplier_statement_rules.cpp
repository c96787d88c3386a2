/*
 * Exercises the statement's free period functions with fixed dates, so the outcome does not depend
 * on the day it runs and no window is needed. One table covers the strict check made before
 * loading, the other the two shortcut periods together with the more lenient comparison that marks
 * a shortcut as active. The same text can fail the first and pass the second, as a date without
 * dashes does.
 */
#include "screens/shared/acc_statement_rules.h"
#include "utils/acc_dates.h"

#include <QtTest>

// The period checks and shortcuts of the supplier statement.
class TestAccSupplierStatementRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void periodProblem_data();
    void periodProblem();
    void shortcuts_data();
    void shortcuts();
};

void TestAccSupplierStatementRules::periodProblem_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("problem"); // null: none

    const QString dateInvalid = QStringLiteral("common.dateInvalid");
    const QString reversed = QStringLiteral("common.periodReversed");
    // 2026 is not a leap year, so February ends on the 28th; the leap day row at the end shows the
    // same day accepted in 2024.
    QTest::newRow("29 February of a common year") << "2026-02-29" << "2026-03-10" << dateInvalid;
    QTest::newRow("month 13") << "2026-01-01" << "2026-13-01" << dateInvalid;
    QTest::newRow("blanks around are accepted") << " 2026-02-28 " << "2026-03-01" << QString();
    QTest::newRow("one-digit month") << "2026-6-01" << "2026-06-30" << dateInvalid;
    QTest::newRow("without dashes") << "20260601" << "2026-06-30" << dateInvalid;
    QTest::newRow("empty") << "" << "2026-06-30" << dateInvalid;
    QTest::newRow("a time after it") << "2026-06-01" << "2026-06-30T10:00" << dateInvalid;
    // The digits spell 2026-06-01, a real date, so it is the script of the digits that gets it
    // refused.
    QTest::newRow("Arabic-Indic digits") << QStringLiteral("٢٠٢٦-٠٦-٠١") << "2026-06-30" << dateInvalid;
    QTest::newRow("last day before the first") << "2026-06-10" << "2026-06-09" << reversed;
    // 30 February does not exist, and as text it also sorts before the start date. Expecting
    // dateInvalid fixes the order of the checks: both dates must be valid before they are
    // compared.
    QTest::newRow("a bad date is named first") << "2026-06-10" << "2026-02-30" << dateInvalid;
    // The period includes both its ends, so equal dates make a period of one day and are not
    // reversed.
    QTest::newRow("one same day") << "2026-06-10" << "2026-06-10" << QString();
    QTest::newRow("leap day") << "2024-02-29" << "2024-03-31" << QString();
}

void TestAccSupplierStatementRules::periodProblem()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, problem);
    const std::optional<QString> found = accStatementPeriodProblem(from, to);
    QCOMPARE(found.value_or(QString()), problem);
    // QString compares null and empty as equal, so the line above would also pass for a problem
    // with an empty key. This one demands that no problem means an empty optional.
    QCOMPARE(found.has_value(), !problem.isNull());
}

void TestAccSupplierStatementRules::shortcuts_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("thisFirst");
    QTest::addColumn<QDate>("lastFirst");
    QTest::addColumn<QDate>("lastLast");

    // Going back a month from January must also change the year: 15 January 2026 gives 1 to 31
    // December 2025.
    QTest::newRow("January: December of the year before")
        << QDate(2026, 1, 15) << QDate(2026, 1, 1) << QDate(2025, 12, 1) << QDate(2025, 12, 31);
    QTest::newRow("on the 1st this month is one day")
        << QDate(2026, 3, 1) << QDate(2026, 3, 1) << QDate(2026, 2, 1) << QDate(2026, 2, 28);
    QTest::newRow("leap February") << QDate(2024, 3, 31) << QDate(2024, 3, 1) << QDate(2024, 2, 1)
                                   << QDate(2024, 2, 29);
    QTest::newRow("month of 30 days before") << QDate(2026, 7, 31) << QDate(2026, 7, 1) << QDate(2026, 6, 1)
                                             << QDate(2026, 6, 30);
}

void TestAccSupplierStatementRules::shortcuts()
{
    QFETCH(QDate, today);
    QFETCH(QDate, thisFirst);
    QFETCH(QDate, lastFirst);
    QFETCH(QDate, lastLast);
    const AccStatementPeriod thisMonth = accThisMonthPeriod(today);
    const AccStatementPeriod lastMonth = accLastMonthPeriod(today);
    // This month ends today and not on its last day, while last month runs to its end. The outer
    // parentheses keep the commas inside the braces from splitting the macro's arguments.
    QCOMPARE(thisMonth, (AccStatementPeriod{thisFirst, today}));
    QCOMPARE(lastMonth, (AccStatementPeriod{lastFirst, lastLast}));

    // Marking a shortcut reads the fields leniently: a date without dashes
    // counts, a typed one-digit month does not, blanks around do not matter.
    const QString compact = thisFirst.toString(QStringLiteral("yyyyMMdd"));
    // For 15 January 2026 the fields hold 20260101 and the padded 2026-01-15, and still count as
    // this month, though periodProblem() refuses a date without dashes.
    QVERIFY(accPeriodShows(compact, QLatin1Char(' ') + formatIsoDate(today) + QLatin1Char(' '), thisMonth));
    QVERIFY(accPeriodShows(formatIsoDate(lastFirst), formatIsoDate(lastLast), lastMonth));
    // One day short of the month's end is already another period.
    QVERIFY(!accPeriodShows(formatIsoDate(lastFirst), formatIsoDate(lastLast.addDays(-1)), lastMonth));
    // The January row gives 2025-12-1, where just the day has one digit; the others give forms
    // such as 2026-2-1.
    QVERIFY(!accPeriodShows(QStringLiteral("%1-%2-1").arg(lastFirst.year()).arg(lastFirst.month()),
                            formatIsoDate(lastLast), lastMonth));
    // An empty start field matches no shortcut, even when the end date fits.
    QVERIFY(!accPeriodShows(QString(), formatIsoDate(today), thisMonth));
}

QTEST_GUILESS_MAIN(TestAccSupplierStatementRules)
#include "tst_acc_supplier_statement_rules.moc"
