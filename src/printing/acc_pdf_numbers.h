#pragma once

#include "core/acc_json.h"

#include <QString>

// The printed forms of numbers, the same in every language: English digits,
// "," between thousands, "." before decimals, "-" (U+002D) before a negative
// value, rounded half away from zero as accRoundDecimal does. A value that
// rounds to zero, and any magnitude below 0.0001, prints without a sign.
//
//   AccPdfNumbers::money(1234.5)       "1,234.50"   "#,##0.00"  vouchers, invoices
//   AccPdfNumbers::money(0.125, "IQD") "0.125"      dinars to the fils their words state
//   AccPdfNumbers::whole(1234.6)       "1,235"      "#,##0"     statements, payroll, stock documents
//   AccPdfNumbers::upTo2(1234.5)       "1,234.5"    "#,##0.##"  quantities, report amounts
//   AccPdfNumbers::read(row["qty"])                 a JSON number, or a number read from its text, else 0
class AccPdfNumbers
{
public:
    static QString money(double value);
    // Money beside its amount in words: dinars ("IQD", any case) with two
    // decimals, three when the third is not 0, as the words count fils in
    // thousandths ("1,234,567.891", "250,000.00"); any other currency as
    // money(value).
    static QString money(double value, const QString &currencyCode);
    static QString whole(double value);
    static QString upTo2(double value);
    // The general form: between `minDecimals` and `maxDecimals` decimals
    // (0 to 6), with or without the thousands separator ("0.000000" is
    // format(rate, 6, 6, false)).
    static QString format(double value, int minDecimals, int maxDecimals, bool grouping = true);

    static double read(const AccJson &value);
};
