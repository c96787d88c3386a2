/*
 * Makes text elements whose characters, direction, alignment and fallback fonts are settled before
 * layout. A text is sanitized first; its direction is then read from the cleaned characters unless
 * given, and its alignment follows from the direction unless given. The state these texts share is
 * the static list fontFallbacks, which goes into the style when a text is made, so it has to be
 * filled beforehand.
 */
#include "printing/acc_pdf_text.h"

namespace {

bool isArabicScript(char16_t c)
{
    // The test is made on single UTF-16 units. Digits and punctuation of these blocks count too,
    // so a text holding just an Arabic comma (U+060C) is laid out right to left.
    return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0x08A0 && c <= 0x08FF)
           || (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

} // namespace

QString AccPdfText::sanitize(const QString &text)
{
    QString out = text;
    out.remove(QChar(0x0640));
    out.replace(QChar(0x0623), QChar(0x0627));
    out.replace(QChar(0x0625), QChar(0x0627));
    out.replace(QChar(0x0622), QChar(0x0627));
    out.replace(QChar(0x0649), QChar(0x064A));
    out.replace(QChar(0x2014), QLatin1Char('-'));
    out.replace(QChar(0x2013), QLatin1Char('-'));
    out.replace(QChar(0x2212), QLatin1Char('-'));
    return out;
}

bool AccPdfText::containsArabic(const QString &text)
{
    for (const QChar c : text) {
        if (isArabicScript(c.unicode()))
            return true;
    }
    return false;
}

Qt::LayoutDirection AccPdfText::directionFor(const QString &text)
{
    return containsArabic(text) ? Qt::RightToLeft : Qt::LeftToRight;
}

AccPdfStyle AccPdfText::withFallback(const AccPdfStyle &style)
{
    if (fontFallbacks.isEmpty())
        return style;
    AccPdfStyle copy = style;
    // The list itself when the style has none of its own: every text shares it.
    copy.fallbacks = style.fallbacks.isEmpty() ? fontFallbacks : style.fallbacks + fontFallbacks;
    return copy;
}

AccPdfElement AccPdfText::text(const QString &text, const AccPdfStyle &style, std::optional<AccPdfAlign> textAlign,
                               std::optional<Qt::LayoutDirection> givenDirection)
{
    const QString clean = sanitize(text);
    const Qt::LayoutDirection direction = givenDirection.value_or(directionFor(clean));
    const AccPdfAlign align
        = textAlign.value_or(direction == Qt::RightToLeft ? AccPdfAlign::right : AccPdfAlign::left);
    return AccPdfElement::makeText(clean, withFallback(style), align, direction);
}

AccPdfElement AccPdfText::ltr(const QString &text, const AccPdfStyle &style, AccPdfAlign textAlign)
{
    return AccPdfElement::makeText(sanitize(text), withFallback(style), textAlign, Qt::LeftToRight);
}

AccPdfElement AccPdfText::labelValueInline(const QString &label, const AccPdfStyle &style, const QString &value,
                                           const std::optional<AccPdfStyle> &valueStyle)
{
    const QString shown = value.trimmed().isEmpty() ? QStringLiteral("-") : value.trimmed();
    // The colon reads in the label's direction, so that it stays against the
    // label and the blank falls between it and the value ("المستخدم: سارة").
    // The direction is the label's first letter's: a Latin caption naming an
    // Arabic-script currency still reads caption first.
    Qt::LayoutDirection direction = directionFor(label);
    // The first strong letter decides; digits, blanks and punctuation are passed over. For
    // "Charges (د.ع)" directionFor gives right to left, but the C turns it to left to right. A
    // label without such letters keeps directionFor's answer.
    for (const QChar c : label) {
        if (c.direction() == QChar::DirL) {
            direction = Qt::LeftToRight;
            break;
        }
        if (c.direction() == QChar::DirR || c.direction() == QChar::DirAL) {
            direction = Qt::RightToLeft;
            break;
        }
    }
    // The colon is a text of its own and is handed the label's direction: judged by its own
    // characters it would run left to right.
    return AccPdf::row({text(label, style, std::nullopt, direction),
                        text(QStringLiteral(": "), style, std::nullopt, direction),
                        ltr(shown, valueStyle.value_or(style))})
        .mainAlign(AccPdfAlign::start)
        .crossAlign(AccPdfAlign::center)
        .direction(direction);
}
