#pragma once

#include "core/acc_json.h"

#include <QList>
#include <QRgb>
#include <QString>

// One figure of the dashboard's today panel: what a statistic chip shows.
struct AccDashboardFigure
{
    // The label key ("reports.expensesTotal").
    QString labelKey;
    // The currency code in capitals when the figure is one of several rows of
    // a currency list; the label then ends in " (USD)". Empty otherwise.
    QString currency;
    QString value;
    char16_t icon = 0;
    QRgb color = 0;

    // The label in the current language, with the currency in parentheses.
    QString label() const;

    friend bool operator==(const AccDashboardFigure &, const AccDashboardFigure &) = default;
};

// The dashboard's own number rules, and today's figures of a daily report.
// They differ from the shared amount text on purpose: plain figures carry an
// ordinary "-", money figures are never wrapped in isolate marks, and a
// currency row keeps the symbol the service gives it ("IQD" stays "IQD").
// English digits always.
class AccDashboardFigures
{
public:
    // The symbol of a money figure unless another is given.
    static QString defaultSymbol();

    // A value read as a number: a number as it is, a numeric text as its
    // number, anything else (absent, null, other text, a list) 0.
    static double readNumber(const AccJson *value);
    static double readNumber(const AccJson &value) { return readNumber(&value); }

    // Whether a value counts: its magnitude is at least 0.001.
    static bool isPresent(double value);

    // "#,##0.##", with "-" in front of a negative value ("-1,250.5").
    static QString plain(double value);

    // "#,##0.##" of the magnitude with the sign U+2212 when negative: "$" and
    // "€" stand before the number ("−$12.5"), any other symbol after it and a
    // blank ("125,000 د.ع", "9 IQD").
    static QString money(double value, const QString &symbol = defaultSymbol());

    // The symbol of a cash balance in `currencyCode`: "$" for USD, "€" for
    // EUR, "د.ع" for any other code.
    static QString cashSymbol(const QString &currencyCode);

    // The symbol of a currency row: "$" for USD, "€" for EUR, else its
    // trimmed "currency_symbol", or "د.ع" when that is absent or blank.
    static QString rowSymbol(const AccJsonObject &row);

    // The rows of a currency list: its elements that are objects with a
    // present "total". Anything but a list gives none.
    static QList<AccJsonObject> currencyRows(const AccJson *list);

    // Today's figures of a daily report (its "totals", "sales" and "payroll"
    // objects), in the panel's order: income in dinars, dollars and euros,
    // income waiting to be posted, debt sales, hospitality, total sales, and
    // the purchases, expenses, payroll payments and net result per currency.
    // Values that are not present add nothing.
    static QList<AccDashboardFigure> today(const AccJson &report);
};
