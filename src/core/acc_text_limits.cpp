/*
 * Counts and cuts by code points although QString is indexed in UTF-16 units, so both loops step
 * over a surrogate pair as one.
 */
#include "core/acc_text_limits.h"

qsizetype accCharacterCount(const QString &text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        // A surrogate without its partner counts as one character.
        ++count;
    }
    return count;
}

QString accCutText(const QString &text, qsizetype maxCharacters)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Tested before the next character is counted, so a text exactly at the limit stays whole:
        // with 2, "ab" is kept and "abc" becomes "ab…".
        if (count == maxCharacters)
            return text.left(i) + QChar(0x2026);
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        ++count;
    }
    return text;
}

QString accShownText(const QString &text, AccTextKind kind)
{
    const qsizetype limit = kind == AccTextKind::line ? kAccShownLineCharacters : kAccShownNoteCharacters;
    // A code point takes at most two UTF-16 units: a text this short is never cut.
    if (text.size() <= limit)
        return text;
    return accCutText(text, limit);
}
