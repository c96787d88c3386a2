/*
 * Filters lists of currency amounts and writes them as text with sign, number and symbol.
 * parseList decides which rows count: formatList passes the ones it keeps to rowText, which asks
 * currencyLabel for the symbol, and normalizeRaw builds a single row of its own only when
 * parseList keeps nothing. The functions work on their arguments alone and return rows as copies.
 */
#include "utils/acc_currency_amounts.h"

#include "core/acc_json_coercion.h"
#include "utils/acc_json_display.h"
#include "utils/acc_number_format.h"

#include <QStringList>

#include <cmath>

namespace {

// Smaller magnitudes count as nothing: 0.0005 is dropped, 0.002 and -0.002 are kept.
constexpr double minAmount = 0.001;
const QString dinarSymbol = QStringLiteral("د.ع");

double rowAmount(const AccJsonObject &row)
{
    // An amount that cannot be read counts as 0, so parseList drops its row.
    return asDouble(row, "amount").value_or(0.0);
}

QString rowCode(const AccJsonObject &row)
{
    return accJsonTrimmed(row, "currency_code").toUpper();
}

} // namespace

AccCurrencyAmounts::Rows AccCurrencyAmounts::parseList(const AccJson &value)
{
    Rows rows;
    if (!value.is_array())
        return rows;
    for (const AccJson &element : value) {
        if (!element.is_object())
            continue;
        const auto &row = element.get_ref<const AccJsonObject &>();
        if (std::fabs(rowAmount(row)) >= minAmount)
            rows.push_back(row);
    }
    return rows;
}

QString AccCurrencyAmounts::formatList(const AccJson &value, const QString &separator)
{
    const Rows rows = parseList(value);
    if (rows.empty())
        return accDash;
    QStringList texts;
    for (const AccJsonObject &row : rows)
        texts << rowText(row);
    return texts.join(separator);
}

QString AccCurrencyAmounts::currencyLabel(const AccJsonObject &row)
{
    const QString code = rowCode(row);
    if (code == QLatin1String("USD"))
        return QStringLiteral("$");
    if (code == QLatin1String("EUR"))
        return QStringLiteral("€");
    const QString symbol = accJsonTrimmed(row, "currency_symbol");
    if (code == QLatin1String("IQD")) {
        // On a dinar row, "$" or the code itself is treated like a missing symbol; any other
        // symbol is kept.
        const bool useDinarSign = symbol.isEmpty() || symbol == QLatin1String("$")
                                  || symbol.compare(QLatin1String("IQD"), Qt::CaseInsensitive) == 0;
        return useDinarSign ? dinarSymbol : symbol;
    }
    return symbol.isEmpty() ? code : symbol;
}

QString AccCurrencyAmounts::rowText(const AccJsonObject &row)
{
    double amount = rowAmount(row);
    const QString direction = accJsonTrimmed(row, "direction");
    // The direction outranks the stored sign: payments of 5 and -5 both become -5, receipts of
    // either become 5. The match is case-sensitive, so "Payment" leaves the amount's own sign.
    if (direction == QLatin1String("payment"))
        amount = -std::fabs(amount);
    else if (direction == QLatin1String("receipt"))
        amount = std::fabs(amount);

    const QString number = accFormatMagnitude(amount);
    // A negative amount whose text comes out as "0" gets no minus.
    const QString sign = amount < 0 && number != QLatin1String("0") ? QString(accMinusSign) : QString();
    const QString code = rowCode(row);
    QString text;
    if (code == QLatin1String("USD") || code == QLatin1String("EUR")) {
        // The sign goes before the symbol, not between symbol and number.
        text = sign + currencyLabel(row) + number;
    } else {
        const QString label = currencyLabel(row);
        text = label.isEmpty() ? sign + number : sign + number + QLatin1Char(' ') + label;
    }
    // The isolate keeps sign, number and symbol in this order inside right-to-left text.
    return accLtrIsolated(text);
}

AccCurrencyAmounts::Rows AccCurrencyAmounts::normalizeRaw(const AccJson &raw, const AccJson &fallbackAmount,
                                                          const QString &currencyCode, const QString &currencySymbol)
{
    Rows rows = parseList(raw);
    if (!rows.empty())
        return rows;
    const double amount = asDouble(fallbackAmount).value_or(0.0);
    if (amount == 0.0 || std::fabs(amount) < minAmount)
        return rows;
    QString code = currencyCode.trimmed().toUpper();
    if (code.isEmpty())
        code = QStringLiteral("IQD");
    QString symbol = currencySymbol.trimmed();
    if (symbol.isEmpty()) {
        if (code == QLatin1String("USD"))
            symbol = QStringLiteral("$");
        else if (code == QLatin1String("EUR"))
            symbol = QStringLiteral("€");
        else if (code == QLatin1String("IQD"))
            symbol = dinarSymbol;
        // Any other currency keeps an empty symbol and so shows its code:
        // the dinar sign beside pounds or liras would misstate the amount.
    }
    // The built row has the fields that rowText and currencyLabel read, so it shows like a parsed
    // one: -2500 without code or symbol becomes a "payment" in IQD with the dinar sign.
    AccJsonObject row;
    row["currency_code"] = code.toStdString();
    row["currency_symbol"] = symbol.toStdString();
    row["amount"] = amount;
    // A negative fallback is money out: as a "receipt" it would show positive.
    row["direction"] = amount < 0 ? "payment" : "receipt";
    rows.push_back(std::move(row));
    return rows;
}
