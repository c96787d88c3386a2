/*
 * Picks today's figures out of a daily report in JSON and formats them for display. today() looks
 * up the values, passes them through readNumber() and isPresent(), and appends a figure for those
 * that count, with its text made by plain() or money(). Missing keys need no checks on the way,
 * because a null pointer reads as 0 and 0 is not present. Figures carry a label key instead of a
 * text, so label() gives the language in use when it is called.
 */
#include "screens/acc_dashboard_figures.h"

#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "theme/acc_icons.h"
#include "utils/acc_number_format.h"

#include <cmath>

namespace {

// The accent colour of each kind of figure (the daily report's own).
constexpr QRgb kIncomeIqd = 0xFF10B981;
constexpr QRgb kIncomeUsd = 0xFF2563EB;
constexpr QRgb kIncomeEur = 0xFF7C3AED;
constexpr QRgb kPending = 0xFFF59E0B;
constexpr QRgb kDebt = 0xFFF59E0B;
constexpr QRgb kHospitality = 0xFF7C3AED;
constexpr QRgb kSalesTotal = 0xFF0F766E;
constexpr QRgb kPurchases = 0xFF3B82F6;
constexpr QRgb kExpenses = 0xFFE9252E;
constexpr QRgb kPayroll = 0xFF92400E;
constexpr QRgb kNet = 0xFF15803D;

// The value under `key` of an object, else the one under `fallbackKey` of
// `fallbackObject` when the first is absent or null.
const AccJson *firstOf(const AccJson &object, const char *key, const AccJson &fallbackObject, const char *fallbackKey)
{
    // Only an absent or null value falls back. A 0 under the first key is kept, so with
    // "income_iqd" 0 and "income" 500 the result is 0.
    const AccJson *value = accJsonFind(object, key);
    if (value && !value->is_null())
        return value;
    // Can still be null, which readNumber() takes as 0.
    return accJsonFind(fallbackObject, fallbackKey);
}

// The object under `key`, or an empty one.
const AccJson &objectOf(const AccJson &report, const char *key)
{
    // Static because the function returns a reference, which has to outlive the call. A value of
    // another type under the key also ends here.
    static const AccJson empty = AccJson::object();
    const AccJson *value = accJsonFind(report, key);
    return value && value->is_object() ? *value : empty;
}

} // namespace

QString AccDashboardFigure::label() const
{
    const QString text = accT(labelKey);
    return currency.isEmpty() ? text : text + QStringLiteral(" (") + currency + QLatin1Char(')');
}

QString AccDashboardFigures::defaultSymbol()
{
    return QStringLiteral("د.ع");
}

double AccDashboardFigures::readNumber(const AccJson *value)
{
    if (!value)
        return 0.0;
    return asDouble(*value).value_or(0.0);
}

bool AccDashboardFigures::isPresent(double value)
{
    // The sign does not matter: -5 counts and -0.0005 does not. A value such as 0.004 counts
    // although it prints as "0", which is why plain() and money() compare the printed text before
    // adding a sign.
    return std::fabs(value) >= 0.001;
}

QString AccDashboardFigures::plain(double value)
{
    const QString magnitude = accFormatMagnitude(value);
    // A value that rounds to nothing has no sign: "0", not "-0".
    return value < 0 && magnitude != QLatin1String("0") ? QLatin1Char('-') + magnitude : magnitude;
}

QString AccDashboardFigures::money(double value, const QString &symbol)
{
    const QString magnitude = accFormatMagnitude(value);
    const QString sign = value < 0 && magnitude != QLatin1String("0") ? QString(accMinusSign) : QString();
    // The sign goes before a leading symbol. Only exactly "$" and "€" lead; a code such as "USD"
    // passed as symbol is put after the number.
    if (symbol == QLatin1String("$") || symbol == QStringLiteral("€"))
        return sign + symbol + magnitude;
    return sign + magnitude + QLatin1Char(' ') + symbol;
}

QString AccDashboardFigures::cashSymbol(const QString &currencyCode)
{
    // Case and surrounding blanks do not matter: " usd " gives "$".
    const QString code = currencyCode.trimmed().toUpper();
    if (code == QLatin1String("USD"))
        return QStringLiteral("$");
    if (code == QLatin1String("EUR"))
        return QStringLiteral("€");
    return defaultSymbol();
}

QString AccDashboardFigures::rowSymbol(const AccJsonObject &row)
{
    // The code decides before the row's own symbol: a row with code "USD" gets "$" whatever its
    // "currency_symbol" says.
    const QString code = asString(row, "currency_code").value_or(QString()).trimmed().toUpper();
    if (code == QLatin1String("USD"))
        return QStringLiteral("$");
    if (code == QLatin1String("EUR"))
        return QStringLiteral("€");
    const QString symbol = asString(row, "currency_symbol").value_or(QString()).trimmed();
    return symbol.isEmpty() ? defaultSymbol() : symbol;
}

QList<AccJsonObject> AccDashboardFigures::currencyRows(const AccJson *list)
{
    QList<AccJsonObject> rows;
    if (!list)
        return rows;
    for (AccJsonObject &row : mapList(*list)) {
        // Rows with no total, or one too small to count, are dropped here already, so the size of
        // the result tells callers how many currencies really matter.
        if (isPresent(readNumber(accJsonFind(row, "total"))))
            rows.append(std::move(row));
    }
    return rows;
}

// The order of the calls at the end is the order of the figures in the result. The three lambdas
// append to the same list.
QList<AccDashboardFigure> AccDashboardFigures::today(const AccJson &report)
{
    const AccJson &totals = objectOf(report, "totals");
    const AccJson &sales = objectOf(report, "sales");
    const AccJson &payroll = objectOf(report, "payroll");
    QList<AccDashboardFigure> figures;

    // For amounts in one known currency; the symbol becomes part of the text, and the figure's
    // currency field stays empty.
    const auto addMoney = [&](const char *labelKey, const AccJson *value, const QString &symbol, char16_t icon,
                              QRgb color) {
        const double number = readNumber(value);
        if (isPresent(number))
            figures.append({QString::fromLatin1(labelKey), {}, money(number, symbol), icon, color});
    };
    // For values shown without any currency symbol.
    const auto addPlain = [&](const char *labelKey, const AccJson *value, char16_t icon, QRgb color) {
        const double number = readNumber(value);
        if (isPresent(number))
            figures.append({QString::fromLatin1(labelKey), {}, plain(number), icon, color});
    };
    // One figure for a single currency; one per currency, each labelled with
    // its code, for several.
    const auto addCurrencies = [&](const char *labelKey, const AccJson *list, char16_t icon, QRgb color) {
        // The count is taken after filtering. IQD 100 with USD 0 leaves one row and a label
        // without a code; IQD 100 with USD 50 gives two figures, marked (IQD) and (USD).
        const QList<AccJsonObject> rows = currencyRows(list);
        for (const AccJsonObject &row : rows) {
            const QString code = rows.size() > 1
                ? asString(row, "currency_code").value_or(QString()).trimmed().toUpper()
                : QString();
            figures.append({QString::fromLatin1(labelKey), code,
                            money(readNumber(accJsonFind(row, "total")), rowSymbol(row)), icon, color});
        }
    };

    // "income" stands in when the report has no "income_iqd"; either is shown with the default
    // symbol.
    addMoney("reports.income", firstOf(totals, "income_iqd", totals, "income"), defaultSymbol(), AccIcons::trendingUp,
             kIncomeIqd);
    addMoney("reports.incomeUsd", accJsonFind(totals, "income_usd"), QStringLiteral("$"), AccIcons::attachMoney,
             kIncomeUsd);
    addMoney("reports.incomeEur", accJsonFind(totals, "income_eur"), QStringLiteral("€"), AccIcons::euro, kIncomeEur);
    addPlain("reports.incomePending", accJsonFind(totals, "income_pending"), AccIcons::pendingActions, kPending);
    // The fallback sits in another object: "debt_total" of "sales" replaces a missing "debt_sales"
    // of "totals".
    addPlain("reports.debtSales", firstOf(totals, "debt_sales", sales, "debt_total"), AccIcons::creditCard, kDebt);
    addPlain("reports.hospitalitySales", accJsonFind(sales, "hospitality_value"), AccIcons::localBar, kHospitality);
    addPlain("reports.salesGrandTotal", accJsonFind(totals, "sales_grand_total"), AccIcons::summarize, kSalesTotal);
    addCurrencies("reports.purchasesCash", accJsonFind(totals, "purchases_by_currency"), AccIcons::shoppingCart,
                  kPurchases);
    addCurrencies("reports.expensesTotal", accJsonFind(totals, "expenses_by_currency"), AccIcons::payments, kExpenses);
    addCurrencies("reports.payrollPayments", accJsonFind(payroll, "payments_by_currency"), AccIcons::groups, kPayroll);
    addCurrencies("reports.netResult", accJsonFind(totals, "net_by_currency"), AccIcons::accountBalance, kNet);
    return figures;
}
