/*
 * Turns a style into the QFont its texts are shaped with; the colour takes no part in it.
 */
#include "printing/acc_pdf_style.h"

#include <QStringList>

QFont AccPdfStyle::qfont() const
{
    QStringList families;
    if (!font.isNull())
        families << font.family;
    for (const AccPdfFont &fallback : fallbacks) {
        if (!fallback.isNull() && !families.contains(fallback.family))
            families << fallback.family;
    }
    QFont result;
    if (!families.isEmpty())
        result.setFamilies(families);
    // QFont refuses a point size of zero or less, so such a size becomes 1.
    result.setPointSizeF(size > 0 ? size : 1);
    result.setWeight(font.bold ? QFont::Bold : QFont::Normal);
    result.setHintingPreference(QFont::PreferNoHinting);
    return result;
}
