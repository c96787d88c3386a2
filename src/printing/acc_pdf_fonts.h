#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// One font face that a PDF document embeds: a family registered with the
// application's font database, and which of its faces (Regular or Bold).
// Made by AccPdfFonts; a default-made font is null.
struct AccPdfFont
{
    QString family;
    bool bold = false;
    // Where the face's bytes were read from: ":/fonts/<file>" for the bundled
    // copy, or the path of the system copy that stood in for it.
    QString source;

    bool isNull() const { return family.isEmpty(); }
    bool operator==(const AccPdfFont &other) const { return family == other.family && bold == other.bold; }
};

// The three fonts that every printed document embeds, each loaded once and
// kept for the rest of the run:
//
//   regular()       Noto Sans Arabic Regular   the base font of every document
//   bold()          Noto Sans Arabic Bold      the bold font (a real Bold face, never a synthetic weight)
//   latinRegular()  Noto Sans Regular          the fallback for Latin letters
//
// Each is read from the bundled copy (":/fonts/<file>"). When that copy cannot
// be read or is not a font, one line goes to the console,
//   AccPdfFonts: Arabic regular asset failed (<error>), using the system font
// and the system's copy of the same file (the fonts-noto-core package, below
// <data dir>/fonts/truetype/noto/) is used instead. Nothing is downloaded.
// When the system copy fails too, the error (AccFileException or
// AccFormatException, see core/acc_transport_exception.h) reaches the caller
// and nothing is kept, so the next call tries the bundled copy again.
//
// regular() and bold() also make AccPdfText::fontFallbacks the one-element
// list of latinRegular(), so that every text style made after them carries the
// Latin fallback. Everything runs on the interface thread.
//
//   const AccPdfStyle body(AccPdfFonts::regular(), 8);
//   const AccPdfStyle heading(AccPdfFonts::bold(), 12);
class AccPdfFonts
{
public:
    static AccPdfFont regular();
    static AccPdfFont bold();
    static AccPdfFont latinRegular();

    // True when `bytes` begin with a TrueType or OpenType signature:
    // 00 01 00 00, "OTTO" or "true". Fewer than four bytes are never valid.
    static bool isValidTtfBytes(const QByteArray &bytes);

    // Registers `bytes` with the font database and returns the face; throws
    // AccFormatException("Not a valid TTF/OTF font file") when the bytes are
    // not a font. `source` is kept in the result.
    static AccPdfFont parseTtf(const QByteArray &bytes, bool bold, const QString &source);

    // For tests: where the bundled copies are read from (":/fonts" by default)
    // and the folders searched for the system copies (empty: the standard
    // data folders followed by "fonts/truetype/noto"). Setting either forgets
    // the fonts loaded so far; reset() restores both defaults, forgets the
    // fonts and empties AccPdfText::fontFallbacks, as at the start of the run.
    static void setAssetDirectory(const QString &directory);
    static void setSystemDirectories(const QStringList &directories);
    static void reset();

private:
    static AccPdfFont loadFromAsset(const QString &fileName, bool bold);
    static AccPdfFont loadFromSystem(const QString &fileName, bool bold);
    static AccPdfFont loadFont(const char *what, const QString &fileName, bool bold);
    static void syncTextFallbacks();
};
