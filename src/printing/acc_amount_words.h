#pragma once

#include "l10n/acc_locale.h"

#include <QString>

// An amount spelled out in words, as vouchers and invoices print their total
// and the cash forms show it under the amount field: the whole part with the
// currency's unit, then the fraction with its sub-unit.
//
//   accAmountToWords(AccLocale::en, "USD", 12.5)    "twelve US dollars and fifty cents"
//   accAmountToWords(AccLocale::ar, "IQD", 1500)    "ألف وخمسة مائة دينار عراقي"
//   accAmountToWords(AccLocale::tr, "IQD", 2000)    "iki bin Irak dinarı"
//
// English and Turkish have number words of their own; Arabic, Kurdish and
// Persian all use the Arabic words, each with its own currency names. The
// code is compared in upper case: "USD", "EUR" and "TRY" have names of their
// own, every other code (IQD included) takes the dinar's. The fraction has
// three digits for IQD (fils) and two for every other code, rounded half away
// from zero and never carried into the whole part (IQD 0.9996 is zero dinars
// and one thousand fils).
//
// Gives "" for an amount of 0 or less, for NaN and infinity, and for an
// amount whose whole part does not fit a signed 64-bit integer (2^63 and
// above): such a figure stands alone, without words.
QString accAmountToWords(AccLocale locale, const QString &currencyCode, double amount);
