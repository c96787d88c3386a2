/*
 * Reads amounts and codes leniently from the JSON of accounts and currencies and builds the texts
 * shown for them. An unreadable amount counts as 0 and a missing code has a substitute, so there
 * is a text for incomplete input too. Rounding happens in accCashBalanceText() alone, and the chip
 * text is built on it, so both show the same figure.
 */
#include "screens/modules/cash/acc_cash_figures.h"

#include "core/acc_json_coercion.h"
#include "utils/acc_iqd_round.h"
#include "utils/acc_number_format.h"

namespace {

const QString kDinarCode = QStringLiteral("IQD");

double amountOf(const AccJson &value)
{
    return asDouble(value).value_or(0.0);
}

// The balance of an account; 0 when it is missing or unreadable.
double balanceOf(const AccJsonObject &account)
{
    const AccJson *balance = accJsonFind(account, "balance");
    return balance ? amountOf(*balance) : 0.0;
}

QString trimmedText(const AccJson &value, std::string_view key)
{
    return asString(value, key).value_or(QString()).trimmed();
}

} // namespace

QString accCashMoneyText(const AccJson &value)
{
    return accFormatAmount(amountOf(value));
}

QString accCashCurrencyCode(const AccJsonObject &account)
{
    const QString code = asString(account, "currency_code").value_or(QString()).trimmed().toUpper();
    return code.isEmpty() ? kDinarCode : code;
}

QString accCashBalanceText(const AccJsonObject &account)
{
    const double balance = balanceOf(account);
    // The code is compared after trimming and capitals, so " iqd " and an account without a code
    // are rounded too.
    if (accCashCurrencyCode(account) == kDinarCode)
        return accFormatAmount(AccIqdRound::roundToQuarterIqd(balance));
    return accFormatAmount(balance);
}

QString accCashChipText(const AccJsonObject &account)
{
    return accCashCurrencyCode(account) + QStringLiteral(": ") + accCashBalanceText(account);
}

QString accCashCurrencyLabel(const AccJson &currency)
{
    const QString code = trimmedText(currency, "code");
    const QString name = trimmedText(currency, "name");
    if (code.isEmpty())
        return name.isEmpty() ? accDash : name;
    return name.isEmpty() ? code : code + QStringLiteral(" \u2014 ") + name;
}

QString accCashCurrentBalanceText(const AccJsonObject &account, const std::optional<AccJson> &currency)
{
    QString code = currency ? trimmedText(*currency, "code") : QString();
    // A matched currency with a blank code also falls back to the account. Unlike
    // accCashCurrencyCode(), the case is kept: "usd" stays "usd".
    if (code.isEmpty())
        code = asString(account, "currency_code").value_or(QString()).trimmed();
    if (code.isEmpty())
        code = kDinarCode;
    return accFormatAmount(balanceOf(account)) + QLatin1Char(' ') + code;
}
