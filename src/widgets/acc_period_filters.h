#pragma once

#include <QMap>
#include <QString>

#include <optional>

class AccDateField;
class QWidget;

// The dates of a list's filters, checked before they are sent.

// "" for a blank field; a date written back into the field as "yyyy-MM-dd"
// ("2025-3-5" becomes "2025-03-05") and returned; none for a text that is no
// calendar date, the field then marked in red.
std::optional<QString> accCheckedFilterDate(AccDateField *field);

// The period of both fields, each checked as above, as the filters "from" and
// "to" (each only when not blank); none when either is no date ("Enter a valid
// date") or when the last day is before the first ("The end date is before the
// start date", the second field marked), and then `page` shows the text in
// its snack bar.
//
//   std::optional<QMap<QString, QString>> filters = accPeriodFilters(this, m_from, m_to);
//   if (!filters) return;   // told already
std::optional<QMap<QString, QString>> accPeriodFilters(QWidget *page, AccDateField *from, AccDateField *to);
