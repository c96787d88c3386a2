/*
 * Computes the statement's shortcut periods, judges typed period texts and builds the workbook's
 * file name, from the arguments alone. Dates are read in two ways: leniently to mark a shortcut,
 * strictly before a load, so "20260601" can mark a shortcut and still be refused for loading.
 */
#include "screens/shared/acc_statement_rules.h"

#include "core/acc_json_coercion.h"
#include "utils/acc_date_input.h"
#include "utils/acc_dates.h"

#include <QRegularExpression>

AccStatementPeriod accThisMonthPeriod(QDate today)
{
    return {QDate(today.year(), today.month(), 1), today};
}

AccStatementPeriod accLastMonthPeriod(QDate today)
{
    // Going back from the 1st avoids a clash of month lengths: 2026-03-31 gives 2026-03-01, then
    // 2026-02-01, and 28 - 1 days later 2026-02-28.
    const QDate first = QDate(today.year(), today.month(), 1).addMonths(-1);
    return {first, first.addDays(first.daysInMonth() - 1)};
}

bool accPeriodShows(const QString &from, const QString &to, const AccStatementPeriod &period)
{
    const std::optional<QDate> first = parseLenientIsoDate(from);
    const std::optional<QDate> last = parseLenientIsoDate(to);
    return first && last && *first == period.first && *last == period.last;
}

std::optional<QString> accStatementPeriodProblem(const QString &from, const QString &to)
{
    const std::optional<QDate> first = parseStrictIsoDate(from);
    const std::optional<QDate> last = parseStrictIsoDate(to);
    if (!first || !last)
        return accDateInvalidKey();
    if (*last < *first)
        return accPeriodReversedKey();
    return std::nullopt;
}

QString accStatementExportFileName(const QString &stem, const AccJsonObject &party, const QString &from,
                                   const QString &to)
{
    QString name = asString(party, "name").value_or(QString()).trimmed();
    static const QRegularExpression forbidden(QStringLiteral("[\\\\/:*?\"<>|]"));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    name.replace(forbidden, QStringLiteral("-"));
    name.replace(blanks, QStringLiteral("-"));
    name = name.trimmed();
    // The id steps in for a missing or blank name. A name of forbidden characters alone is not
    // empty: "/" stays as "-".
    if (name.isEmpty())
        name = asString(party, "id").value_or(QString());
    return stem + QLatin1Char('-') + name + QLatin1Char('-') + from + QLatin1Char('-') + to
           + QStringLiteral(".xlsx");
}
