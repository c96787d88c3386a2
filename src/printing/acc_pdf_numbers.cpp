/*
 * Turns numbers into printed text: the money, whole and upTo2 forms only pick decimal bounds,
 * while format does the sign, separators and zero padding for them.
 */
#include "printing/acc_pdf_numbers.h"

#include "core/acc_json_coercion.h"
#include "utils/acc_number_format.h"

#include <algorithm>

QString AccPdfNumbers::format(double value, int minDecimals, int maxDecimals, bool grouping)
{
    // The maximum is bounded first since std::clamp needs its lower bound no greater than its
    // upper: bounds (4, 2) become (2, 2).
    maxDecimals = std::clamp(maxDecimals, 0, 6);
    minDecimals = std::clamp(minDecimals, 0, maxDecimals);
    QString text = accFormatNumber(value, maxDecimals);
    if (text.startsWith(accMinusSign))
        text[0] = QLatin1Char('-');
    if (!grouping)
        text.remove(QLatin1Char(','));
    // With a minimum of 2, "5" gains a point at index 1, counts 0 decimals and becomes "5.00";
    // "5.125" already has enough.
    if (minDecimals > 0) {
        qsizetype point = text.indexOf(QLatin1Char('.'));
        if (point < 0) {
            point = text.size();
            text += QLatin1Char('.');
        }
        const qsizetype decimals = text.size() - point - 1;
        if (decimals < minDecimals)
            text += QString(minDecimals - decimals, QLatin1Char('0'));
    }
    return text;
}

QString AccPdfNumbers::money(double value)
{
    return format(value, 2, 2);
}

QString AccPdfNumbers::money(double value, const QString &currencyCode)
{
    if (currencyCode.trimmed().compare(QLatin1String("IQD"), Qt::CaseInsensitive) == 0)
        return format(value, 2, 3);
    return money(value);
}

QString AccPdfNumbers::whole(double value)
{
    return format(value, 0, 0);
}

QString AccPdfNumbers::upTo2(double value)
{
    return format(value, 0, 2);
}

double AccPdfNumbers::read(const AccJson &value)
{
    return asDouble(value).value_or(0.0);
}
