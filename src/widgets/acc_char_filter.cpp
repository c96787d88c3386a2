/*
 * Removes characters outside an allowed set from a line edit's text instead of refusing the edit.
 */
#include "widgets/acc_char_filter.h"

#include <QLineEdit>

AccCharFilter::AccCharFilter(QString allowed, QObject *parent, bool leadingMinus)
    : QValidator(parent), m_allowed(std::move(allowed)), m_leadingMinus(leadingMinus)
{
}

void AccCharFilter::install(QLineEdit *edit, const QString &allowed, int maxLength, bool leadingMinus)
{
    if (!edit)
        return;
    edit->setValidator(new AccCharFilter(allowed, edit, leadingMinus));
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
}

QValidator::State AccCharFilter::validate(QString &input, int &pos) const
{
    QString kept;
    kept.reserve(input.size());
    int keptBeforeCursor = 0;
    for (int i = 0; i < input.size(); ++i) {
        // The sign counts only at index 0 of the raw input: with digits allowed, "a-5" becomes
        // "5".
        const bool sign = m_leadingMinus && i == 0 && input.at(i) == QLatin1Char('-');
        if (!sign && !m_allowed.contains(input.at(i)))
            continue;
        kept += input.at(i);
        // Keeps the cursor beside the same character: "1a2" with the cursor at 2 becomes "12" with
        // it at 1.
        if (i < pos)
            ++keptBeforeCursor;
    }
    input = kept;
    pos = keptBeforeCursor;
    return Acceptable;
}
