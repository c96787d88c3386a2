#pragma once

#include <QString>
#include <QStringList>
#include <Qt>

// Number and amount text. Always English digits and English symbols (comma
// between thousands, point before decimals) whatever the interface language.

// The minus sign that begins a negative figure (U+2212).
inline constexpr QChar accMinusSign{0x2212};
// Left-to-right isolate and its end (U+2066, U+2069): an amount placed in
// right-to-left text is enclosed in them so that it reads left to right.
inline constexpr QChar accLtrIsolate{0x2066};
inline constexpr QChar accPopIsolate{0x2069};
// The dash (U+2014) shown, on screen and on paper, where a value is missing.
inline const QString accDash = QStringLiteral("\u2014");

// `value` rounded to `places` decimals (0 to 6), halves away from zero, on
// the shortest decimal text of the value: 1.005 gives 1.01 and 2.675 gives
// 2.68, as a person reading those numbers expects. Not-a-number and infinite
// values give 0.
double accRoundDecimal(double value, int places);

// "#,##0" followed by at most `maxDecimals` decimals (0 to 6) without trailing
// zeros, rounded by accRoundDecimal. A negative value begins with U+2212; a
// value that rounds to zero, and any magnitude below 0.0001, shows as "0"
// without a sign.
QString accFormatNumber(double value, int maxDecimals);

// "#,##0.##" of the magnitude: no sign whatever the value's sign.
QString accFormatMagnitude(double value);

// An amount in the "#,##0.##" form with the U+2212 sign when negative.
QString accFormatAmount(double value);

// A whole amount in the "#,##0" form with the U+2212 sign when negative.
QString accFormatWholeAmount(double value);

// The text enclosed between U+2066 and U+2069.
QString accLtrIsolated(const QString &text);

// `text` with each date, code, reference and figure written in Latin letters
// and digits ("2026-06-01", "YYYY-MM-DD", "PUR-2026-0318", "1,250.5") kept
// left to right inside right-to-left text, between two left-to-right marks
// (U+200E), and whole on one line: a word joiner (U+2060) follows each of its
// separators that stands before a letter ("YYYY-MM-DD" never breaks as
// "YYYY-MM-" / "DD"). The paragraph keeps the interface's direction
// (QGuiApplication::layoutDirection): a text whose first letter or run would
// make it read the other way begins with the interface's mark (U+200F or
// U+200E), so that a line starting with a date still reads right to left in
// Arabic and an Arabic name stands at the start edge in English. Text
// without a right-to-left letter, runs already isolated, and plain Latin
// words are left as they are.
//
//   accIsolateLtrRuns("تاريخ 2026-06-01 مغلق")   // "تاريخ \u200E2026-06-01\u200E مغلق"
//   accIsolateLtrRuns("2026-06-01 · سلفة")       // "\u200F\u200E2026-06-01\u200E · سلفة" in Arabic
QString accIsolateLtrRuns(const QString &text);
// The same in a paragraph of `paragraph`'s direction (Qt::LayoutDirectionAuto:
// no mark for the paragraph): a message of the service shown in its own
// direction whatever the interface's.
QString accIsolateLtrRuns(const QString &text, Qt::LayoutDirection paragraph);

// The direction the first letter of `text` gives a paragraph of it
// (Qt::LayoutDirectionAuto: no letter, as in "2026-06-01" or "#").
Qt::LayoutDirection accFirstStrongDirection(const QString &text);

// `parts` joined by `separator` into one line in the interface's direction,
// each part in its own reading order: a note in the other script than the
// interface's ("سلفة شهر 6" in English, "Advance for June" in Arabic) reads
// as it was written, inside an embedding of its own direction, and the
// dates, codes and figures of every part stay left to right as
// accIsolateLtrRuns keeps them. The parts follow one another from the
// interface's start edge.
//
//   accMixedDirectionLine({"2026-06-01", "سلفة 2 دفعة"}, " · ")   // in English:
//       "‎2026-06-01 · ‫…سلفة…‬"
QString accMixedDirectionLine(const QStringList &parts, const QString &separator);
