/*
 * Adds the eight-digit form to typed dates by inserting the dashes and handing the result to
 * normalizeIsoDateText, which does the calendar check for both forms.
 */
#include "utils/acc_date_input.h"

#include "utils/acc_dates.h"

#include <QLatin1Char>
#include <QRegularExpression>

std::optional<QString> normalizeIsoOrCompactDateText(const QString &text)
{
    static const QRegularExpression compact(QStringLiteral("^[0-9]{8}$"));
    const QString trimmed = text.trimmed();
    if (!compact.match(trimmed).hasMatch())
        return normalizeIsoDateText(trimmed);
    return normalizeIsoDateText(trimmed.left(4) + QLatin1Char('-') + trimmed.mid(4, 2) + QLatin1Char('-')
                                + trimmed.mid(6, 2));
}
