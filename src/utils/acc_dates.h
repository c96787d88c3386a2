#pragma once

#include "core/acc_json.h"
#include "utils/acc_number_format.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

// Dates as the forms show and accept them, and as the service takes them:
// "yyyy-MM-dd" with English digits.

// Today's local date (AccClock) as formatIsoDate writes it: what new
// documents and date filters start with.
QString todayIso();

// "yyyy-MM-dd" of the date's own calendar fields: the year in decimal digits
// (at least four, "0999"), the month and the day as two digits. An invalid
// date gives "".
QString formatIsoDate(QDate date);
inline QString formatIsoDate(const QDateTime &dateTime)
{
    return formatIsoDate(dateTime.date());
}

// The date part of a date sent by the service, for display; `empty` for no
// value (absent, null or blank text):
// - a text beginning with yyyy-MM-dd gives those ten characters, whatever
//   follows and without any change of zone ("2024-03-01 23:30:00+05:00"
//   gives "2024-03-01");
// - a whole ISO 8601 date or date-time in another form (no dashes, a "T" or
//   a blank before the time, fractions, "Z" or an offset) gives its local
//   date: "20240301T23:30:00Z" is 2 March three hours east of UTC. Fields
//   beyond their range carry over (month 13 is January of the next year);
// - a calendar date written day first with slashes, dots or dashes, or year
//   first with slashes or dots, gives the same date as yyyy-MM-dd, so every
//   date shows in one form: "12/06/2026" and "12.06.2026" give "2026-06-12"
//   (the month first only when the day-first reading is no date:
//   "06/13/2026" gives "2026-06-13"), "2026/6/12" gives "2026-06-12";
// - anything else comes back trimmed ("31/02/2026"; the number 5 gives "5").
QString formatApiDateOnly(const AccJson &value, const QString &empty = accDash);
QString formatApiDateOnly(const QString &text, const QString &empty = accDash);

// A date typed by a user: four digits, "-", one or two digits, "-", one or two
// digits, blanks around ignored, forming a real calendar date ("2024-3-7";
// not 2023-02-29, 2024-04-31, 2024-13-01, "2024/03/07", "24-03-07", Arabic-Indic
// digits). None for anything else.
std::optional<QDate> parseFlexibleIsoDate(const QString &text);

// The typed date written as "yyyy-MM-dd" ("2024-1-5" gives "2024-01-05"), or
// none when parseFlexibleIsoDate does not read it. Forms write the result
// back into the field and refuse a date that gives none.
std::optional<QString> normalizeIsoDateText(const QString &text);

// A date in exactly the form the service takes: blanks around ignored, then
// four digits, "-", two digits, "-", two digits, forming a real calendar date
// (" 2026-02-28 "; not "2026-2-28", 2026-02-29 or 2026-13-01). None otherwise.
std::optional<QDate> parseStrictIsoDate(const QString &text);

// The local date of any whole ISO 8601 date or date-time, blanks around
// ignored: "2026-06-01", "20260601", "2026-06-01T10:00:00Z"; fields beyond
// their range carry over ("2026-02-30" is 2 March). None for anything else,
// "2026-6-1" included. For deciding which date a text stands for (where a
// picker opens, whether a period is this month), never for checking input.
std::optional<QDate> parseLenientIsoDate(const QString &text);
