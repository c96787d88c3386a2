#pragma once

#include "printing/acc_pdf_fonts.h"

#include <QFont>
#include <QList>
#include <QRgb>

// How a text of a PDF document looks: a font face, a size in points, a colour
// (0xAARRGGBB) and fallback faces for characters the font lacks. Make one
// style per look, from AccPdfFonts, and hand it to AccPdfText:
//
//   const AccPdfStyle regular8(AccPdfFonts::regular(), 8);
//   const AccPdfStyle bold8(AccPdfFonts::bold(), 8);
//   const AccPdfStyle redBold8 = bold8.withColour(0xFFC00000);
//
// AccPdfText adds AccPdfText::fontFallbacks (the Latin font) to the style of
// every text it makes, so a style made here needs no fallback of its own.
struct AccPdfStyle
{
    AccPdfFont font;
    qreal size = 8;
    QRgb colour = 0xFF000000;
    QList<AccPdfFont> fallbacks;

    AccPdfStyle() = default;
    AccPdfStyle(AccPdfFont font, qreal size, QRgb colour = 0xFF000000) :
        font(std::move(font)), size(size), colour(colour)
    {
    }

    AccPdfStyle withColour(QRgb argb) const
    {
        AccPdfStyle copy = *this;
        copy.colour = argb;
        return copy;
    }
    AccPdfStyle withSize(qreal points) const
    {
        AccPdfStyle copy = *this;
        copy.size = points;
        return copy;
    }

    // The font to shape the text with: the families of the font and then of
    // each fallback, in that order, at `size` points; Bold when the style's
    // font is a Bold face. Latin letters of a bold style therefore come from
    // the Latin family's own Bold face.
    QFont qfont() const;

    bool operator==(const AccPdfStyle &other) const
    {
        return font == other.font && size == other.size && colour == other.colour && fallbacks == other.fallbacks;
    }
};
