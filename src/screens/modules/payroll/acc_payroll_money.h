#pragma once

#include "core/acc_json.h"

#include <QList>
#include <QRgb>
#include <QString>

#include <string_view>

// What the payroll screens show alike: whole amounts with their currency's
// symbol, the symbols of the currencies, the currencies offered to the
// dialogs and the employment status pill.

// The symbol of Iraqi dinars, the currency without one of its own.
inline const QString accPayrollIqdSymbol = QStringLiteral("د.ع");

// "#,##0" in English digits, a blank and `symbol`. Only a number counts, or
// a text that reads as one ("1500"); anything else, a missing value
// included, counts as 0.
QString accPayrollAmount(const AccJson *value, const QString &symbol);
QString accPayrollAmount(const AccJsonObject &object, std::string_view key, const QString &symbol);

// The symbol of the currency `code`: the first of `currencies` whose "code"
// matches it, ignoring case, gives its "symbol" (its code when it has none);
// with no match, "$" for USD and "د.ع" for any other code.
QString accPayrollSymbolForCode(const QList<AccJsonObject> &currencies, const QString &code);
// The symbol of an employee's amounts: the record's "currency_symbol" when
// present, else that of its "salary_currency" (IQD when missing).
QString accPayrollStaffSymbol(const AccJsonObject &staff, const QList<AccJsonObject> &currencies);
// The symbol of a figure of `summary`: its "currency_symbol" when present,
// else `fallback`.
QString accPayrollSummarySymbol(const AccJsonObject &summary, const QString &fallback);

// `currencies` when there are any; otherwise IQD (the default) and USD.
QList<AccJsonObject> accPayrollCurrenciesOrDefault(const QList<AccJsonObject> &currencies);
// The objects of the list under `key`, each copied; none when it is not a list.
QList<AccJsonObject> accPayrollObjects(const AccJsonObject &answer, std::string_view key);

// The employment status of a record: "active" (also when missing),
// "resigned", or "terminated" for any other value.
QString accPayrollStatus(const AccJsonObject &staff);
// The status pill's label key ("payroll.statusActiveShort" or, with
// `longActive`, "payroll.statusActive"; "payroll.statusResignedShort",
// "payroll.statusTerminatedShort") and its colours.
struct AccPayrollStatusLook
{
    QString labelKey;
    QRgb text;
    QRgb background;
};
AccPayrollStatusLook accPayrollStatusLook(const QString &status, bool longActive = false);
