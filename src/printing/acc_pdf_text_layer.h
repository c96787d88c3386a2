#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QPainter;
class QRawFont;

// The text behind the printed glyphs. Qt's PDF writer tells a reader which
// letters a glyph stands for by looking the glyph up in its font's character
// map, so a joined form that the map does not reach (the final ە, every form
// of ێ but the lone one, the medial ه that the map gives as ھ) is copied and
// searched as nothing or as another letter. A document therefore draws those
// glyphs of each Arabic face first, outside the page (where no reader takes
// text from), so that they open the face's subset in a known order, and the
// written file then names their letters in the face's text map.
//
//   AccPdfTextLayer::reserve(&painter, faces);   // right after begin()
//   ...
//   bytes = AccPdfTextLayer::mend(bytes, faces);  // after end()
class AccPdfTextLayer
{
public:
    // The joined forms of one face that need their letters written: the
    // glyphs in the order they are drawn and the letters of each (two for a
    // lam-alef).
    struct Face
    {
        QString postScriptName;
        QList<quint32> glyphs;
        QStringList texts;
    };

    // The forms of the font's Arabic-script letters (isolated, initial,
    // medial and final, as shaping gives them) whose glyph the character map
    // does not lead back to that letter; computed once per face.
    static Face faceOf(const QRawFont &font);
    // Draws each face's glyphs far to the left of the page.
    static void reserve(QPainter *painter, const QList<QRawFont> &fonts);
    // The PDF with the text map of each face's font naming the letters of
    // the reserved glyphs (their character codes 1, 2 … in drawing order);
    // unchanged when a face is missing or the file is not as Qt writes it.
    static QByteArray mend(const QByteArray &pdf, const QList<Face> &faces);
};
