/*
 * Turns the service's loosely typed payroll JSON into what the payroll screens show: amounts with
 * a symbol, currency symbols, and a status with its colours. The functions hold no state and fall
 * back in steps, so a record with missing fields still gives a text. An employee's symbol comes
 * from the record itself, then from the currency list, then from the built-in symbols.
 */
#include "screens/modules/payroll/acc_payroll_money.h"

#include "core/acc_json_coercion.h"
#include "utils/acc_number_format.h"

#include <optional>

QString accPayrollAmount(const AccJson *value, const QString &symbol)
{
    // A null pointer takes the same path as an unreadable value: the number stays empty and 0 is
    // shown.
    const std::optional<double> number = value ? asDouble(*value) : std::nullopt;
    return accFormatWholeAmount(number.value_or(0)) + u' ' + symbol;
}

QString accPayrollAmount(const AccJsonObject &object, std::string_view key, const QString &symbol)
{
    return accPayrollAmount(accJsonFind(object, key), symbol);
}

QString accPayrollSymbolForCode(const QList<AccJsonObject> &currencies, const QString &code)
{
    const QString wanted = code.toUpper();
    for (const AccJsonObject &currency : currencies) {
        if (asString(currency, "code").value_or(QString()).toUpper() != wanted)
            continue;
        const std::optional<QString> symbol = asString(currency, "symbol");
        // The search ends at the first match even when it has no symbol; the code then goes back
        // as the caller wrote it, so "eur" stays "eur".
        return symbol ? *symbol : code;
    }
    return wanted == u"USD" ? QStringLiteral("$") : accPayrollIqdSymbol;
}

QString accPayrollStaffSymbol(const AccJsonObject &staff, const QList<AccJsonObject> &currencies)
{
    if (const std::optional<QString> symbol = asString(staff, "currency_symbol"))
        return *symbol;
    return accPayrollSymbolForCode(currencies, asString(staff, "salary_currency").value_or(QStringLiteral("IQD")));
}

QString accPayrollSummarySymbol(const AccJsonObject &summary, const QString &fallback)
{
    return asString(summary, "currency_symbol").value_or(fallback);
}

QList<AccJsonObject> accPayrollCurrenciesOrDefault(const QList<AccJsonObject> &currencies)
{
    if (!currencies.isEmpty())
        return currencies;
    // These entries use the "code" and "symbol" keys that accPayrollSymbolForCode reads, so they
    // resolve like the service's own.
    AccJsonObject iqd;
    iqd["code"] = "IQD";
    iqd["symbol"] = accPayrollIqdSymbol.toStdString();
    iqd["is_default"] = true;
    AccJsonObject usd;
    usd["code"] = "USD";
    usd["symbol"] = "$";
    return {iqd, usd};
}

QList<AccJsonObject> accPayrollObjects(const AccJsonObject &answer, std::string_view key)
{
    QList<AccJsonObject> objects;
    const AccJson *list = accJsonFind(answer, key);
    if (!list || !list->is_array())
        return objects;
    for (const AccJson &entry : *list) {
        // Other entries are skipped, so the result can be shorter than the list.
        if (entry.is_object())
            objects.append(entry.get_ref<const AccJsonObject &>());
    }
    return objects;
}

QString accPayrollStatus(const AccJsonObject &staff)
{
    const QString status = asString(staff, "employment_status").value_or(QStringLiteral("active"));
    if (status == u"active" || status == u"resigned")
        return status;
    return QStringLiteral("terminated");
}

AccPayrollStatusLook accPayrollStatusLook(const QString &status, bool longActive)
{
    if (status == u"resigned")
        return {QStringLiteral("payroll.statusResignedShort"), 0xFF92400E, 0xFFFFFBEB};
    if (status == u"terminated")
        return {QStringLiteral("payroll.statusTerminatedShort"), 0xFFB91C1C, 0xFFFEF2F2};
    // Any status but the two above gets the active look, so callers pass it through
    // accPayrollStatus first.
    return {longActive ? QStringLiteral("payroll.statusActive") : QStringLiteral("payroll.statusActiveShort"),
            0xFF15803D, 0xFFF0FDF4};
}
