/*
 * Checks the two date fields of a period and turns them into query filters, marking a wrong field
 * and telling the user once.
 */
#include "widgets/acc_period_filters.h"

#include "l10n/acc_l10n.h"
#include "theme/acc_theme.h"
#include "utils/acc_date_input.h"
#include "utils/acc_dates.h"
#include "widgets/acc_date_field.h"
#include "widgets/acc_snack_bar.h"

std::optional<QString> accCheckedFilterDate(AccDateField *field)
{
    const QString typed = field->text();
    // Clears the mark of an earlier check first, so a corrected or emptied field does not stay
    // red.
    accSetFieldError(field, false);
    if (typed.isEmpty())
        return QString();
    const std::optional<QString> date = normalizeIsoDateText(typed);
    if (!date) {
        accSetFieldError(field, true);
        return std::nullopt;
    }
    field->setText(*date);
    return date;
}

std::optional<QMap<QString, QString>> accPeriodFilters(QWidget *page, AccDateField *from, AccDateField *to)
{
    // Both fields are checked before either result is tested, so two wrong dates are both marked
    // under a single message.
    const std::optional<QString> first = accCheckedFilterDate(from);
    const std::optional<QString> last = accCheckedFilterDate(to);
    if (!first || !last) {
        showAccSnackBar(page, accT(accDateInvalidKey()));
        return std::nullopt;
    }
    // Both are "yyyy-MM-dd" here: their texts sort as their days.
    if (!first->isEmpty() && !last->isEmpty() && *last < *first) {
        accSetFieldError(to, true);
        showAccSnackBar(page, accT(accPeriodReversedKey()));
        return std::nullopt;
    }
    // Equal days pass as a period of one day; two blank fields give an empty map, which is not a
    // failure.
    QMap<QString, QString> filters;
    if (!first->isEmpty())
        filters.insert(QStringLiteral("from"), *first);
    if (!last->isEmpty())
        filters.insert(QStringLiteral("to"), *last);
    return filters;
}
