#include "utils/acc_typed_number.h"

#include <QRegularExpression>

#include <cmath>

std::optional<double> accParseTypedNumber(const QString &text)
{
    // An optional sign; then either plain digits or digits grouped by commas
    // in threes (the first group one to three digits, not starting with 0);
    // then an optional point with digits. At least one digit overall.
    static const QRegularExpression pattern(QStringLiteral(
        "^([+-]?)(?:([0-9]+)|([1-9][0-9]{0,2}(?:,[0-9]{3})+))?(?:\\.([0-9]*))?$"));
    const QString trimmed = text.trimmed();
    const QRegularExpressionMatch match = pattern.match(trimmed);
    if (!match.hasMatch())
        return std::nullopt;
    QString whole = match.captured(2);
    if (whole.isEmpty())
        whole = match.captured(3).remove(QLatin1Char(','));
    const QString fraction = match.captured(4);
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    QString plain = match.captured(1) + (whole.isEmpty() ? QStringLiteral("0") : whole);
    if (!fraction.isEmpty())
        plain += QLatin1Char('.') + fraction;
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (!ok || !accWithinAmountLimit(value))
        return std::nullopt;
    return value == 0 ? 0.0 : value; // no negative zero
}

bool accWithinAmountLimit(double value)
{
    return std::isfinite(value) && std::abs(value) <= accAmountLimit;
}

QString accNumberInputText(double value)
{
    if (!std::isfinite(value))
        return QString();
    QString text = QString::number(value, 'f', 9);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    if (text == QLatin1String("-0"))
        return QStringLiteral("0");
    return text;
}
