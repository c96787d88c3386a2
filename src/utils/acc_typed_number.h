#pragma once

#include <QString>

#include <optional>

// Numbers typed by a user, and numbers written into a field for the user to
// edit. Every number field of the program reads and fills its text through
// these two functions, so that all of them accept and show the same forms.

// The number in `text`, or none when it is not readable. Blanks around it are
// ignored; digits are the English ones (0-9); "." is the decimal point and
// "," is accepted only between groups of three digits ("1,500" and
// "1,234.5"). A sign may lead ("-5"). Anything else gives none, and the
// field's own rule (required, invalid) applies:
//
// A number beyond accAmountLimit either way is refused like an unreadable one.
//
//   "1,500" -> 1500    " 1,234.5 " -> 1234.5    ".5" -> 0.5
//   "1,5", "12,34", ",500", "1,5000", "0,500", "1.2.3", "1e3", "abc",
//   "١٢٣" (Arabic-Indic digits), "", "1000000000000001" -> none
std::optional<double> accParseTypedNumber(const QString &text);

// The largest amount or quantity the program takes, and the largest line or
// document total it makes of them: beyond 10^15 a double no longer holds
// every fraction of a dinar, and binary noise would show ("…000,576").
inline constexpr double accAmountLimit = 1e15;
// `value` is finite and at most accAmountLimit either way.
bool accWithinAmountLimit(double value);

// The text to put into an input for `value`: no grouping, never an exponent,
// at most 9 decimals with the trailing zeros dropped, so that the noise of
// binary fractions never shows (0.1 + 0.2 gives "0.3", 0.125 "0.125",
// 1500 "1500", 0.0000001 "0.0000001"). A value that is not finite gives "".
// Reading the text back with accParseTypedNumber gives the value again up to
// the 9th decimal, so confirming an untouched field keeps its value.
QString accNumberInputText(double value);
