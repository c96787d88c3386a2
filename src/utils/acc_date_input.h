#pragma once

#include <QString>

#include <optional>

// Dates typed into the forms that take the compact form too.

// A typed date written as "yyyy-MM-dd": what normalizeIsoDateText reads
// ("2025-3-5" gives "2025-03-05"), and also eight digits "yyyyMMdd" forming a
// real calendar date ("20250305" gives "2025-03-05"; not "20250230"). None
// for anything else ("2025-03", "2025-02-30").
std::optional<QString> normalizeIsoOrCompactDateText(const QString &text);

// The label keys of the two refusals of typed dates, the same on every form,
// filter and dialog: a date that is present but is no calendar date ("Enter a
// valid date"), and a period whose last day is before its first ("The end
// date is before the start date"). An empty date that is required keeps its
// form's own "required" text.
inline QString accDateInvalidKey()
{
    return QStringLiteral("common.dateInvalid");
}
inline QString accPeriodReversedKey()
{
    return QStringLiteral("common.periodReversed");
}
