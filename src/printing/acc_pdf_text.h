#pragma once

#include "printing/acc_pdf_element.h"
#include "printing/acc_pdf_fonts.h"
#include "printing/acc_pdf_style.h"

#include <QList>
#include <QString>

#include <optional>

// The text rules of printed documents. Every text of a document is made here:
//
//   AccPdfText::text(name, regular8)                    direction and alignment from the script:
//                                                       Arabic script right to left, right aligned;
//                                                       anything else left to right, left aligned
//   AccPdfText::text(title, bold8, AccPdfAlign::center) the same, with the alignment given
//   AccPdfText::ltr(amount, regular8, AccPdfAlign::right)  always left to right (numbers, dates,
//                                                       codes, counts, values typed by users)
//   AccPdfText::labelValueInline(labels.metaUser(), regular7, user)   "label: value" as a row
//
// Each one cleans the text (sanitize) and adds fontFallbacks to the style, so
// Latin letters inside Arabic text have glyphs. Alignment places the lines
// inside the text's box; a text stands in a box as wide as its longest line
// unless its parent stretches it (a stretched column, a table column without
// an alignment).
class AccPdfText
{
public:
    // The fonts added after a style's own fallback fonts: empty until the
    // first AccPdfFonts::regular() or bold(), which replace it with a new list
    // holding only AccPdfFonts::latinRegular().
    static inline QList<AccPdfFont> fontFallbacks;

    // The text with these eight replacements, in this order and nothing else:
    // tatweel U+0640 removed; U+0623, U+0625, U+0622 to alef U+0627; alef
    // maksura U+0649 to yeh U+064A; em dash, en dash and minus sign U+2212
    // to "-". So the placeholder "—" prints as "-".
    static QString sanitize(const QString &text);
    // True when a character lies in U+0600–06FF, U+0750–077F, U+08A0–08FF,
    // U+FB50–FDFF or U+FE70–FEFF (Arabic, Persian and Kurdish letters and the
    // Arabic presentation forms).
    static bool containsArabic(const QString &text);
    static Qt::LayoutDirection directionFor(const QString &text);

    // A text in the direction of its script (right to left when it holds
    // Arabic script) unless `direction` is given, aligned to its direction's
    // start unless `textAlign` is given.
    static AccPdfElement text(const QString &text, const AccPdfStyle &style,
                              std::optional<AccPdfAlign> textAlign = std::nullopt,
                              std::optional<Qt::LayoutDirection> direction = std::nullopt);
    static AccPdfElement ltr(const QString &text, const AccPdfStyle &style,
                             AccPdfAlign textAlign = AccPdfAlign::left);
    // A row as wide as it needs, its children centred vertically and packed
    // at the start: text(label), text(": ") and ltr(value trimmed, "-" when
    // blank), all in `style`. It runs in the direction of the label's first
    // letter: right to left for an Arabic-script label (label at the right),
    // left to right for a Latin one, one that names an Arabic-script
    // currency included ("Charges (د.ع): 150,000 د.ع"); the label and the
    // colon read in the same direction, so the colon follows the label and a
    // blank stands between it and the value in every language. The value is
    // in `valueStyle` when given.
    static AccPdfElement labelValueInline(const QString &label, const AccPdfStyle &style, const QString &value,
                                          const std::optional<AccPdfStyle> &valueStyle = std::nullopt);

    // `style` with fontFallbacks after its own fallback fonts.
    static AccPdfStyle withFallback(const AccPdfStyle &style);
};
