#include "screens/modules/purchases/acc_purchase_amounts.h"

#include "core/acc_json_coercion.h"
#include "domain/value_objects/acc_currency_math.h"
#include "utils/acc_json_display.h"
#include "utils/acc_number_format.h"
#include "utils/acc_typed_number.h"

#include <algorithm>
#include <cmath>

namespace {

// Whether `typed` (in the invoice's currency) reaches `subtotalShown`: the
// subtotal itself counts as reached whatever the noise of the rate's
// conversion.
bool beyond(double typed, double subtotalShown)
{
    return typed - subtotalShown > std::max(1e-9, std::abs(subtotalShown) * 1e-12);
}

} // namespace

QString AccPurchaseAmounts::currencyCode() const
{
    return m_currency ? accJsonTrimmed(*m_currency, "code") : QString();
}

bool AccPurchaseAmounts::isIqd() const
{
    return m_currency && CurrencyMath::isIqd(currencyCode());
}

double AccPurchaseAmounts::recordRate() const
{
    if (!m_currency)
        return 1;
    // "exchange_rate", or "rate" when it is absent (or null).
    const AccJson *rate = accJsonFind(*m_currency, "exchange_rate");
    if (!rate || rate->is_null())
        rate = accJsonFind(*m_currency, "rate");
    return CurrencyMath::effectiveRate(currencyCode(), rate ? *rate : AccJson());
}

double AccPurchaseAmounts::exchangeRate() const
{
    if (CurrencyMath::isIqd(currencyCode()))
        return 1;
    // The typed rate reads like every typed number; one that does not read,
    // or is not above 0, counts as absent.
    if (const std::optional<double> typed = accParseTypedNumber(m_rateText); typed && *typed > 0)
        return *typed;
    return recordRate();
}

double AccPurchaseAmounts::iqdToDisplay(double amountIqd) const
{
    return CurrencyMath::iqdToDisplay(currencyCode(), amountIqd, exchangeRate());
}

double AccPurchaseAmounts::displayToIqd(double amount) const
{
    return CurrencyMath::displayToIqd(currencyCode(), amount, exchangeRate());
}

double AccPurchaseAmounts::subtotal() const
{
    double sum = 0;
    for (const AccPurchaseLineDraft &line : m_lines)
        sum += line.totalIqd();
    return sum;
}

double AccPurchaseAmounts::discountValueIqd() const
{
    return displayToIqd(accParseTypedNumber(m_discountText).value_or(0));
}

double AccPurchaseAmounts::grandTotal() const
{
    return std::max(0.0, subtotal() - discountValueIqd());
}

double AccPurchaseAmounts::discountToSave() const
{
    return std::max(0.0, subtotal() - grandTotal());
}

std::optional<QString> AccPurchaseAmounts::discountProblem() const
{
    const QString typed = m_discountText.trimmed();
    if (typed.isEmpty())
        return std::nullopt;
    const std::optional<double> value = accParseTypedNumber(typed);
    if (!value || *value < 0)
        return QStringLiteral("purchases.discountInvalid");
    // In the invoice's currency, as typed: the subtotal itself is allowed (a free invoice).
    if (beyond(*value, iqdToDisplay(subtotal())))
        return QStringLiteral("purchases.discountAboveSubtotal");
    return std::nullopt;
}

bool AccPurchaseAmounts::discountTakesTheSubtotal() const
{
    if (m_lines.isEmpty() || subtotal() <= 0 || discountProblem())
        return false;
    // Compared as typed, in the invoice's currency, like the refusal above
    // it: 65.98 on 65.98 USD whatever the noise of the rate's conversion.
    const double typed = accParseTypedNumber(m_discountText).value_or(0);
    const double subtotalShown = iqdToDisplay(subtotal());
    return subtotalShown - typed <= std::max(1e-9, std::abs(subtotalShown) * 1e-12);
}

QString AccPurchaseAmounts::displayAmount(double amountIqd) const
{
    return accFormatAmount(iqdToDisplay(amountIqd));
}

QString AccPurchaseAmounts::footerAmount(double amountIqd) const
{
    const QString code = currencyCode();
    if (!m_currency || code.isEmpty())
        return accDash;
    return displayAmount(amountIqd) + QLatin1Char(' ') + code;
}
