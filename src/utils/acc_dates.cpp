#include "utils/acc_dates.h"

#include "core/acc_json_coercion.h"
#include "utils/acc_clock.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace {

// Calendar arithmetic on the proleptic Gregorian calendar with a year 0
// (astronomical numbering), on whole days since 1970-01-01.
qint64 floorDiv(qint64 a, qint64 b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

qint64 daysFromCivil(qint64 year, int month, int day)
{
    year -= month <= 2 ? 1 : 0;
    const qint64 era = floorDiv(year, 400);
    const qint64 yearOfEra = year - era * 400;
    const int shiftedMonth = month > 2 ? month - 3 : month + 9;
    const qint64 dayOfYear = (153 * shiftedMonth + 2) / 5 + day - 1;
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

QString civilText(qint64 days)
{
    days += 719468;
    const qint64 era = floorDiv(days, 146097);
    const qint64 dayOfEra = days - era * 146097;
    const qint64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const qint64 shiftedMonth = (5 * dayOfYear + 2) / 153;
    const int day = int(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    const int month = int(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    const qint64 year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    const QString digits = QString::number(qAbs(year)).rightJustified(4, QLatin1Char('0'));
    return (year < 0 ? QStringLiteral("-") : QString()) + digits + QLatin1Char('-')
           + QString::number(month).rightJustified(2, QLatin1Char('0')) + QLatin1Char('-')
           + QString::number(day).rightJustified(2, QLatin1Char('0'));
}

// The local date of an ISO 8601 date or date-time, or none when `text` is not
// one as a whole.
std::optional<QString> isoDateTimeLocalDate(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral(
        "^([+-]?[0-9]{4,6})-?([0-9]{2})-?([0-9]{2})"
        "(?:[ T]([0-9]{2})(?::?([0-9]{2})(?::?([0-9]{2})(?:[.,][0-9]+)?)?)?"
        "( ?[zZ]| ?([-+])([0-9]{2})(?::?([0-9]{2}))?)?)?$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const auto number = [&m](int group) { return m.captured(group).isEmpty() ? 0 : m.captured(group).toLongLong(); };
    // Months beyond 12 carry into the year, days beyond the month into the
    // next month, and so on down to the seconds.
    const qint64 months = number(1) * 12 + number(2) - 1;
    const qint64 days = daysFromCivil(floorDiv(months, 12), int(months - floorDiv(months, 12) * 12) + 1, 1)
                        + number(3) - 1;
    qint64 seconds = days * 86400 + number(4) * 3600 + number(5) * 60 + number(6);
    if (!m.captured(7).isEmpty()) {
        // An instant: to UTC by its offset, then to the local zone.
        const qint64 offset = number(9) * 3600 + number(10) * 60;
        seconds -= m.captured(8) == QLatin1String("-") ? -offset : offset;
        seconds += QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc()).toLocalTime().offsetFromUtc();
    }
    return civilText(floorDiv(seconds, 86400));
}

// A calendar date written the other ways a stored record may hold one, with a
// time after it or not: day first, "12/06/2026", "12.06.2026" or
// "12-06-2026" (12 June, as dates are written here; the month first only when
// the day-first reading is no date, "06/13/2026"), or year first with
// slashes or dots, "2026/06/12". None for anything else.
std::optional<QDate> writtenDate(const QString &text)
{
    static const QRegularExpression yearLast(
        QStringLiteral("^([0-9]{1,2})([/.-])([0-9]{1,2})\\2([0-9]{4})(?:[ T].*)?$"));
    static const QRegularExpression yearFirst(
        QStringLiteral("^([0-9]{4})([/.])([0-9]{1,2})\\2([0-9]{1,2})(?:[ T].*)?$"));
    if (const QRegularExpressionMatch m = yearLast.match(text); m.hasMatch()) {
        const int first = m.captured(1).toInt();
        const int second = m.captured(3).toInt();
        const int year = m.captured(4).toInt();
        if (QDate::isValid(year, second, first))
            return QDate(year, second, first);
        if (QDate::isValid(year, first, second))
            return QDate(year, first, second);
        return std::nullopt;
    }
    if (const QRegularExpressionMatch m = yearFirst.match(text); m.hasMatch()) {
        const QDate date(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
        if (date.isValid())
            return date;
    }
    return std::nullopt;
}

} // namespace

QString formatIsoDate(QDate date)
{
    if (!date.isValid())
        return QString();
    // QDate has no year 0: its year -1 is the astronomical year 0.
    const qint64 year = date.year() < 0 ? date.year() + 1 : date.year();
    return civilText(daysFromCivil(year, date.month(), date.day()));
}

QString todayIso()
{
    return formatIsoDate(AccClock::today());
}

QString formatApiDateOnly(const QString &text, const QString &empty)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return empty;
    static const QRegularExpression dayFirst(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}"));
    if (dayFirst.match(trimmed).hasMatch())
        return trimmed.left(10);
    if (const std::optional<QString> local = isoDateTimeLocalDate(trimmed))
        return *local;
    if (const std::optional<QDate> written = writtenDate(trimmed))
        return formatIsoDate(*written);
    return trimmed;
}

QString formatApiDateOnly(const AccJson &value, const QString &empty)
{
    const std::optional<QString> text = asString(value);
    return text ? formatApiDateOnly(*text, empty) : empty;
}

std::optional<QDate> parseFlexibleIsoDate(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^([0-9]{4})-([0-9]{1,2})-([0-9]{1,2})$"));
    const QRegularExpressionMatch m = pattern.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const int year = m.captured(1).toInt();
    const int month = m.captured(2).toInt();
    const int day = m.captured(3).toInt();
    if (month < 1 || month > 12 || day < 1 || day > 31 || !QDate::isValid(year, month, day))
        return std::nullopt;
    return QDate(year, month, day);
}

std::optional<QString> normalizeIsoDateText(const QString &text)
{
    const std::optional<QDate> date = parseFlexibleIsoDate(text);
    if (!date)
        return std::nullopt;
    return formatIsoDate(*date);
}

std::optional<QDate> parseStrictIsoDate(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
    const QString trimmed = text.trimmed();
    if (!pattern.match(trimmed).hasMatch())
        return std::nullopt;
    return parseFlexibleIsoDate(trimmed);
}

std::optional<QDate> parseLenientIsoDate(const QString &text)
{
    const std::optional<QString> local = isoDateTimeLocalDate(text.trimmed());
    if (!local)
        return std::nullopt;
    const QDate date = QDate::fromString(*local, Qt::ISODate);
    if (!date.isValid())
        return std::nullopt;
    return date;
}
