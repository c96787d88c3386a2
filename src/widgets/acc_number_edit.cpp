/*
 * Filters what can be typed and converts between text and number at each call, so the text is the
 * only state.
 */
#include "widgets/acc_number_edit.h"

#include "utils/acc_typed_number.h"
#include "widgets/acc_char_filter.h"

AccNumberEdit::AccNumberEdit(QWidget *parent) : QLineEdit(parent)
{
    AccCharFilter::install(this, AccCharFilter::numberChars(), 0, true);
}

std::optional<double> AccNumberEdit::value() const
{
    return accParseTypedNumber(text());
}

void AccNumberEdit::setValue(std::optional<double> value)
{
    setText(value ? accNumberInputText(*value) : QString());
}
