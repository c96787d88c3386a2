#include "core/acc_search_fold.h"

namespace {

// The Arabic marks that sit on a letter without being one.
bool isArabicMark(char16_t c)
{
    return (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || c == 0x0670
           || (c >= 0x06D6 && c <= 0x06DC) || (c >= 0x06DF && c <= 0x06E8) || (c >= 0x06EA && c <= 0x06ED);
}

// The letter a variant is read as, or the character itself.
char16_t baseLetter(char16_t c)
{
    switch (c) {
    case 0x0622: // alef with madda
    case 0x0623: // alef with hamza above
    case 0x0625: // alef with hamza below
    case 0x0671: // alef wasla
    case 0x0672: // alef with wavy hamza above
    case 0x0673: // alef with wavy hamza below
        return 0x0627;
    case 0x06A9: // keheh (Persian and Kurdish kaf)
    case 0x06AA: // swash kaf
        return 0x0643;
    case 0x06CC: // Farsi yeh
    case 0x0649: // alef maqsura
        return 0x064A;
    default:
        return c;
    }
}

} // namespace

QString accSearchFold(QStringView text)
{
    const QString lower = text.toString().toLower();
    QString folded;
    folded.reserve(lower.size());
    for (const QChar c : lower) {
        const char16_t code = c.unicode();
        if (code == 0x0640 || isArabicMark(code) || c.category() == QChar::Other_Format)
            continue;
        folded += QChar(baseLetter(code));
    }
    return folded;
}

bool accSearchHolds(QStringView text, QStringView query)
{
    const QString needle = accSearchFold(query);
    return needle.isEmpty() || accSearchFold(text).contains(needle);
}
