/*
 * Reads money figures out of a statement's JSON and settles which currency each can be shown in. A
 * figure stored in the display currency wins, then one in IQD, then the plain one. The amount
 * returned carries the currency it ended in, and the text functions take the sign from there, so
 * it follows the result and not the currency asked for.
 */
#include "utils/acc_statement_figures.h"

#include "core/acc_json_coercion.h"
#include "domain/value_objects/acc_currency_math.h"
#include "utils/acc_number_format.h"

#include <string>

namespace {

// A figure of `object`: a number, or a text that reads as one.
std::optional<double> figure(const AccJsonObject &object, const std::string &key)
{
    return asDouble(object, key);
}

// The suffix of a currency's own figures ("_usd").
const char *suffix(AccStatementCurrency currency)
{
    switch (currency) {
    case AccStatementCurrency::usd:
        return "_usd";
    case AccStatementCurrency::eur:
        return "_eur";
    case AccStatementCurrency::iqd:
        break;
    }
    return "_iqd";
}

// The row's rate of a display currency (IQD per unit), when above 0.
std::optional<double> displayRate(const AccJsonObject &row, AccStatementCurrency display)
{
    // IQD lands on "eur_rate" here too; the test below discards it, so no rate is ever applied to
    // an IQD display.
    const char *key = display == AccStatementCurrency::usd ? "usd_rate" : "eur_rate";
    const std::optional<double> rate = figure(row, key);
    if (display == AccStatementCurrency::iqd || !rate || *rate <= 0)
        return std::nullopt;
    return rate;
}

} // namespace

QString accStatementCurrencyCode(AccStatementCurrency currency)
{
    switch (currency) {
    case AccStatementCurrency::usd:
        return QStringLiteral("USD");
    case AccStatementCurrency::eur:
        return QStringLiteral("EUR");
    case AccStatementCurrency::iqd:
        break;
    }
    return QStringLiteral("IQD");
}

QString accStatementCurrencySign(AccStatementCurrency currency)
{
    switch (currency) {
    case AccStatementCurrency::usd:
        return QStringLiteral("$");
    case AccStatementCurrency::eur:
        return QStringLiteral("€");
    case AccStatementCurrency::iqd:
        break;
    }
    return QStringLiteral("د.ع");
}

QList<AccJsonObject> accStatementRows(const AccJsonObject &statement)
{
    const AccJson *rows = accJsonFind(statement, "transactions");
    // A null "transactions" gives way to "entries"; an empty list does not.
    if (!rows || rows->is_null())
        rows = accJsonFind(statement, "entries");
    return rows ? mapList(*rows) : QList<AccJsonObject>();
}

AccJsonObject accStatementSummary(const AccJsonObject &statement)
{
    const AccJsonObject *summary = asMap(statement, "summary");
    return summary ? *summary : AccJsonObject();
}

AccStatementAmount accStatementRowAmount(const AccJsonObject &row, const QString &side,
                                         AccStatementCurrency display)
{
    const std::string name = side.toStdString();
    // A stored 0 counts as a figure and ends the search. For an IQD display this is the "_iqd"
    // figure itself, so ownIqd below is then empty.
    if (const std::optional<double> own = figure(row, name + suffix(display)))
        return {*own, display};
    const std::optional<double> rate = displayRate(row, display);
    const std::optional<double> ownIqd = figure(row, name + "_iqd");
    // A balance_iqd of 131,000 with a usd_rate of 1,310 gives 100 in USD.
    if (rate && ownIqd)
        return {*ownIqd / *rate, display};

    const QString code = asString(row, "currency_code").value_or(QStringLiteral("IQD")).trimmed().toUpper();
    const bool inOwnCurrency = code == accStatementCurrencyCode(display);
    // No rate to the display currency: the row's own IQD figure, which the
    // IQD view shows too, rather than the plain figure worked back at the
    // row's rate (which may differ from it by the service's rounding).
    if (!rate && ownIqd && !inOwnCurrency)
        return {*ownIqd, AccStatementCurrency::iqd};
    const double plain = figure(row, name).value_or(0);
    // Zero needs no rate, so it keeps the display currency where another amount might have to stay
    // in IQD.
    if (plain == 0)
        return {0, display};
    const double exchangeRate = figure(row, "exchange_rate").value_or(1);
    // IQD is the bridge between two currencies: 10 EUR at an exchange_rate of 1,500 is 15,000 IQD,
    // which a usd_rate of 1,250 turns into 12 USD.
    const double iqd = CurrencyMath::displayToIqd(code, plain, exchangeRate);
    if (display == AccStatementCurrency::iqd)
        return {iqd, display};
    // Tested before the display rate: going back at the same exchange_rate restores the row's
    // amount, while a differing usd_rate or eur_rate would change it.
    if (inOwnCurrency)
        return {CurrencyMath::iqdToDisplay(code, iqd, exchangeRate), display};
    if (rate)
        return {iqd / *rate, display};
    // No rate to the display currency: the figure stays in IQD.
    return {iqd, AccStatementCurrency::iqd};
}

AccStatementAmount accStatementSummaryAmount(const AccJsonObject &summary, const QString &figureName,
                                             AccStatementCurrency display)
{
    const std::string name = figureName.toStdString();
    if (display != AccStatementCurrency::iqd) {
        if (const std::optional<double> own = figure(summary, name + suffix(display)))
            return {*own, display};
    }
    // Unlike a row, a summary is not converted by a rate, so this figure stays in IQD under a USD
    // or EUR display.
    if (const std::optional<double> iqd = figure(summary, name + "_iqd"))
        return {*iqd, AccStatementCurrency::iqd};
    return {figure(summary, name).value_or(0), display};
}

QString accStatementAmountText(const AccStatementAmount &amount)
{
    return accFormatWholeAmount(amount.value) + QLatin1Char(' ') + accStatementCurrencySign(amount.currency);
}

QString accStatementAmountOrDash(const std::optional<AccStatementAmount> &amount)
{
    // The test sees the unrounded value, so 0.4 is written as a rounded amount, not as a dash.
    if (!amount || amount->value == 0)
        return accDash;
    return accStatementAmountText(*amount);
}
