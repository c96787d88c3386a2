/*
 * Gives Arabic-script glyphs their right letters in the text maps of a finished PDF, so that text
 * taken from it reads as it was written. faceOf works out, once for each face, the glyphs whose
 * character Qt would name otherwise; reserve draws them off the page, and mend then rewrites the
 * face's text map in the file's bytes. Both sides rest on one numbering: glyph i of a face holds
 * character code i + 1. So reserve has to come before any other text in those faces, and mend has
 * to be given the same faces.
 */
#include "printing/acc_pdf_text_layer.h"

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QPainter>
#include <QPointF>
#include <QRawFont>
#include <QRegularExpression>
#include <QSet>
#include <QTextLayout>
#include <QTextLine>
#include <QtEndian>

#include <algorithm>
#include <utility>

namespace {

constexpr char16_t kTatweel = 0x0640;

// The face's PostScript name from its "name" table (name 6); the family and
// style joined by a hyphen, blanks dropped, when the table has none.
QString postScriptName(const QRawFont &font)
{
    // The table is a 6-byte header (record count at 2, start of the strings at 4) and 12-byte
    // records: platform at 0, name number at 6, length at 8, offset at 10. Record 2, for example,
    // starts at 30 and has its name number at 36.
    const QByteArray table = font.fontTable("name");
    const auto u16 = [&table](qsizetype at) {
        // A read past the end gives 0, so a missing table has no records and a record cut short
        // never passes for name 6.
        return at + 2 <= table.size() ? qFromBigEndian<quint16>(table.constData() + at) : quint16(0);
    };
    const int count = u16(2);
    const int strings = u16(4);
    for (int i = 0; i < count; ++i) {
        const qsizetype record = 6 + qsizetype(i) * 12;
        if (u16(record + 6) != 6)
            continue;
        const quint16 platform = u16(record);
        const qsizetype length = u16(record + 8);
        const qsizetype at = strings + u16(record + 10);
        if (at + length > table.size())
            continue;
        // Platform 1 (Macintosh) stores one byte to a character; the others are read as big-endian
        // UTF-16.
        if (platform == 1)
            return QString::fromLatin1(table.constData() + at, length);
        QString name;
        for (qsizetype k = 0; k + 1 < length; k += 2)
            name += QChar(u16(at + k));
        if (!name.isEmpty())
            return name;
    }
    return font.familyName().remove(u' ') + u'-' + font.styleName().remove(u' ');
}

// For each glyph the character map reaches, the lowest character that leads
// to it: the one Qt's PDF writer names for it.
QHash<quint32, char16_t> lowestCharacters(const QRawFont &font)
{
    QList<QChar> characters;
    for (char32_t code = 1; code < 0x10000; ++code) {
        // Surrogates are no characters of their own. Characters above U+FFFF are not asked for,
        // since a name here is a single UTF-16 unit.
        if (code < 0xD800 || code > 0xDFFF)
            characters << QChar(char16_t(code));
    }
    QList<quint32> glyphs(characters.size(), 0);
    int count = int(glyphs.size());
    if (!font.glyphIndexesForChars(characters.constData(), int(characters.size()), glyphs.data(), &count))
        return {};
    QHash<quint32, char16_t> lowest;
    for (qsizetype i = 0; i < count; ++i) {
        // Characters come in ascending order, so the first one to reach a glyph is its lowest.
        // Glyph 0 is the missing glyph and names nothing.
        if (glyphs.at(i) != 0 && !lowest.contains(glyphs.at(i)))
            lowest.insert(glyphs.at(i), characters.at(i).unicode());
    }
    return lowest;
}

// The glyphs shaping gives `text` in `font`'s face, tatweels left out.
QList<quint32> shapedGlyphs(const QString &text, const QFont &font, const QRawFont &face, quint32 tatweel)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QList<quint32> glyphs;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        // A run in another family means that a fallback font stepped in. Its glyph numbers mean
        // nothing in this face, so the whole text is given up and the caller, which wants exactly
        // one glyph, skips it.
        if (run.rawFont().familyName() != face.familyName())
            return {};
        for (const quint32 glyph : run.glyphIndexes()) {
            if (glyph != tatweel)
                glyphs << glyph;
        }
    }
    return glyphs;
}

// Shapes each letter in its four joining forms and keeps the forms that come out as one glyph
// whose Qt name does not lead back to the letter. The order of glyphs matters: it becomes the
// order of character codes in reserve and mend.
AccPdfTextLayer::Face computeFace(const QRawFont &font)
{
    AccPdfTextLayer::Face face{postScriptName(font), {}, {}};
    const QHash<quint32, char16_t> lowest = lowestCharacters(font);
    QFont shaping(font.familyName());
    shaping.setStyleName(font.styleName());
    shaping.setWeight(QFont::Weight(font.weight()));
    shaping.setPixelSize(qMax(1, qRound(font.pixelSize())));
    shaping.setHintingPreference(QFont::PreferNoHinting);
    // Needed to drop the joiners from the shaped glyphs again: left in, a joined letter would
    // count as two or three glyphs and be passed over.
    const quint32 tatweel = font.glyphIndexesForString(QString(QChar(kTatweel))).value(0);

    // The letters that Arabic, Kurdish and Persian write, Arabic's first, so
    // that a glyph two letters share (the medial ه and ھ) is named after the
    // one Arabic writes; then the lam-alef ligatures.
    QStringList texts;
    // U+063B to U+0640 are left out, the tatweel being the last of them.
    for (char16_t code = 0x0621; code <= 0x064A; ++code) {
        if (code < 0x063B || code > 0x0640)
            texts << QString(QChar(code));
    }
    for (const char16_t code : {u'\u067E', u'\u0686', u'\u0698', u'\u06A4', u'\u06A9', u'\u06AF', u'\u0695',
                                u'\u06B5', u'\u06BE', u'\u06C6', u'\u06C7', u'\u06CC', u'\u06CE', u'\u06D5'})
        texts << QString(QChar(code));
    for (const char16_t lam : {u'\u0644', u'\u06B5'}) {
        for (const char16_t alef : {u'\u0627', u'\u0623', u'\u0625', u'\u0622'})
            texts << QString(QChar(lam)) + QChar(alef);
    }

    const QString joiner(QChar{kTatweel});
    QSet<quint32> seen;
    for (const QString &text : std::as_const(texts)) {
        bool drawn = true;
        // A letter the face lacks would be shaped in some other font, so the text is tried only
        // when the face has all of its letters.
        for (const QChar letter : text)
            drawn = drawn && font.supportsCharacter(letter);
        if (!drawn)
            continue;
        // A tatweel joins on both sides, so these are the isolated, final, initial and medial
        // forms, in that order.
        for (const QString &shaped : {text, joiner + text, text + joiner, joiner + text + joiner}) {
            const QList<quint32> glyphs = shapedGlyphs(shaped, shaping, font, tatweel);
            // A form drawn as more than one glyph (a letter and its mark) is left as Qt names it.
            if (glyphs.size() != 1 || seen.contains(glyphs.first()))
                continue;
            const quint32 glyph = glyphs.first();
            // Marked before the name is checked: a glyph already named rightly for this letter
            // must not be claimed by a later letter that shares it.
            seen.insert(glyph);
            const auto found = lowest.constFind(glyph);
            // Compatibility normalization turns a presentation form into its plain letters:
            // U+FE91, the initial beh, becomes U+0628. Where Qt's name leads back to the text this
            // way, the glyph needs no mending.
            if (found != lowest.cend() && QString(QChar(*found)).normalized(QString::NormalizationForm_KC) == text)
                continue;
            face.glyphs << glyph;
            face.texts << text;
        }
    }
    return face;
}

// The text map Qt writes: "<first> <last> [<u> <u> …]" and "<first> <last> <u>";
// the text of each character code, empty for none.
QList<QString> parseTextMap(const QByteArray &cmap)
{
    QList<QString> codes;
    // Grows the list as codes turn up. Codes outside 0 to FFFF and characters of value 0 are
    // dropped, and the gaps stay empty, which writeTextMap reads as unmapped.
    const auto set = [&codes](qsizetype cid, uint code) {
        if (cid < 0 || cid > 0xFFFF || code == 0)
            return;
        if (codes.size() <= cid)
            codes.resize(cid + 1);
        codes[cid] = QString(QChar(char16_t(code)));
    };
    static const QRegularExpression arrays(
        QStringLiteral("<([0-9A-Fa-f]{4})>\\s*<([0-9A-Fa-f]{4})>\\s*\\[([^\\]]*)\\]"));
    static const QRegularExpression singles(
        QStringLiteral("<([0-9A-Fa-f]{4})>\\s*<([0-9A-Fa-f]{4})>\\s*<([0-9A-Fa-f]{4})>"));
    static const QRegularExpression entry(QStringLiteral("<([0-9A-Fa-f]{4})>"));
    QString text = QString::fromLatin1(cmap);
    for (auto match = arrays.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        qsizetype cid = m.captured(1).toInt(nullptr, 16);
        // Each entry takes the next code from the first on: "<0001> <0003> [<0041> <0042> <0043>]"
        // gives 1 A, 2 B and 3 C. The last code is not consulted; the number of entries decides.
        for (auto item = entry.globalMatch(m.captured(3)); item.hasNext();)
            set(cid++, item.next().captured(1).toUInt(nullptr, 16));
    }
    // The ranges with one first code, once the arrays are out of the way.
    text.remove(arrays);
    // Had the arrays stayed in, three neighbouring entries inside one would match as a range.
    // "<0005> <0007> <0062>" gives 5 b, 6 c and 7 d.
    for (auto match = singles.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        const int from = m.captured(1).toInt(nullptr, 16), to = m.captured(2).toInt(nullptr, 16);
        const uint code = m.captured(3).toUInt(nullptr, 16);
        for (int cid = from; cid <= to; ++cid)
            set(cid, code + uint(cid - from));
    }
    return codes;
}

// Four upper-case digits, padded with zeros: 255 becomes 00FF. A value above FFFF would come out
// longer, so callers keep to 16 bits.
QByteArray hex4(uint value)
{
    return QByteArray::number(value, 16).rightJustified(4, '0').toUpper();
}

// Writes each code on its own instead of in ranges, since a text may be several characters: a
// lam-alef at code 5 becomes "<0005> <06440627>". Code 0, the missing glyph, is left out.
QByteArray writeTextMap(const QList<QString> &codes)
{
    QList<qsizetype> mapped;
    for (qsizetype cid = 1; cid < codes.size(); ++cid) {
        if (!codes.at(cid).isEmpty())
            mapped << cid;
    }
    QByteArray out = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                     "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                     "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                     "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // At most a hundred entries to a block.
    for (qsizetype start = 0; start < mapped.size(); start += 100) {
        // 250 mapped codes make blocks of 100, 100 and 50.
        const qsizetype end = std::min(mapped.size(), start + 100);
        out += QByteArray::number(end - start) + " beginbfchar\n";
        for (qsizetype i = start; i < end; ++i) {
            out += '<' + hex4(uint(mapped.at(i))) + "> <";
            for (const QChar unit : codes.at(mapped.at(i)))
                out += hex4(unit.unicode());
            out += ">\n";
        }
        out += "endbfchar\n";
    }
    out += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return out;
}

} // namespace

AccPdfTextLayer::Face AccPdfTextLayer::faceOf(const QRawFont &font)
{
    static QHash<QString, Face> faces;
    // The size is not part of the key: glyph numbers belong to the face, so a face in several
    // sizes is worked out once, with the font that came first.
    const QString key = font.familyName() + u'/' + font.styleName();
    const auto found = faces.constFind(key);
    if (found != faces.cend())
        return *found;
    return *faces.insert(key, computeFace(font));
}

// Draws each face's glyphs in the order of Face::glyphs, so that they take the first character
// codes of the embedded font, from 1 on. Text in the same face drawn earlier would take those
// codes, and mend would then name the wrong glyphs.
void AccPdfTextLayer::reserve(QPainter *painter, const QList<QRawFont> &fonts)
{
    for (const QRawFont &font : fonts) {
        const Face face = faceOf(font);
        if (face.glyphs.isEmpty())
            continue;
        QList<QPointF> positions;
        // Far to the left of and beyond any page, 10 units apart, so nothing of them shows.
        for (qsizetype i = 0; i < face.glyphs.size(); ++i)
            positions << QPointF(-1.0e5 - 10.0 * qreal(i), -1.0e5);
        QGlyphRun run;
        run.setRawFont(font);
        run.setGlyphIndexes(face.glyphs);
        run.setPositions(positions);
        painter->drawGlyphRun(QPointF(), run);
    }
}

// Replaces the text map objects of the given faces, then shifts the offsets in the cross-reference
// table to match. A file not laid out as expected is given back unchanged, and so is one in which
// no map is found.
QByteArray AccPdfTextLayer::mend(const QByteArray &pdf, const QList<Face> &faces)
{
    // The cross-reference table: each entry 20 bytes, "oooooooooo ggggg n \n".
    const qsizetype xref = pdf.lastIndexOf("\nxref\n");
    const qsizetype startxref = pdf.lastIndexOf("startxref");
    if (xref < 0 || startxref < xref)
        return pdf;
    // Six bytes are the length of "\nxref\n"; the next line holds the first object number and the
    // count.
    const qsizetype tableLine = xref + 6;
    const qsizetype lineEnd = pdf.indexOf('\n', tableLine);
    const QList<QByteArray> header = pdf.mid(tableLine, lineEnd - tableLine).trimmed().split(' ');
    // Just a table in one section starting at object 0 is handled: entry n is then object n, which
    // the lookups below rely on.
    if (header.size() != 2 || header.at(0) != "0")
        return pdf;
    const int objects = header.at(1).toInt();
    const qsizetype entries = lineEnd + 1;
    // With the whole table ahead of startxref, every entry read below lies inside the file.
    if (objects <= 0 || entries + qsizetype(objects) * 20 > startxref)
        return pdf;

    // The edits, as (start, end, replacement), in the order of the file.
    struct Edit
    {
        qsizetype start;
        qsizetype end;
        QByteArray bytes;
    };
    QList<Edit> edits;
    for (const Face &face : faces) {
        if (face.glyphs.isEmpty())
            continue;
        // Each Type0 font's dictionary names its face and its text map.
        static const QRegularExpression type0(QStringLiteral("^/Subtype /Type0\\s*/BaseFont /([^\\s/]+)[^>]*?/ToUnicode (\\d+) 0 R"));
        for (qsizetype at = pdf.indexOf("/Subtype /Type0"); at >= 0 && at < xref;
             at = pdf.indexOf("/Subtype /Type0", at + 1)) {
            const QRegularExpressionMatch m = type0.match(QString::fromLatin1(pdf.mid(at, 400)));
            if (!m.hasMatch() || m.captured(1) != face.postScriptName)
                continue;
            // Where the text map's object starts, by the cross-reference table.
            const int number = m.captured(2).toInt();
            const qsizetype object = number > 0 && number < objects
                                         ? pdf.mid(entries + qsizetype(number) * 20, 10).toLongLong()
                                         : -1;
            // The offset counts only when the object of that number really starts there; otherwise
            // other bytes would be overwritten.
            if (object <= 0 || object >= xref || !pdf.mid(object, 24).startsWith(m.captured(2).toLatin1() + " 0 obj"))
                continue;
            const qsizetype stream = pdf.indexOf("stream\n", object);
            const qsizetype endStream = stream < 0 ? -1 : pdf.indexOf("\nendstream", stream);
            if (endStream < 0)
                continue;
            // The map is parsed as it stands, so its stream has to be stored without compression.
            // The 7 is the length of "stream\n".
            QList<QString> codes = parseTextMap(pdf.mid(stream + 7, endStream - stream - 7));
            // Code 0 is the missing glyph, so 40 reserved glyphs need 41 places, 0 to 40.
            if (codes.size() <= face.glyphs.size())
                codes.resize(face.glyphs.size() + 1);
            // The reserved codes are overwritten whatever Qt named them; codes after them keep the
            // text parsed from its map.
            for (qsizetype i = 0; i < face.glyphs.size(); ++i)
                codes[i + 1] = face.texts.at(i);
            const QByteArray map = writeTextMap(codes);
            // The edit ends just before "\nendstream", which stays in the file; /Length therefore
            // counts the map alone.
            edits.append({object, endStream,
                          m.captured(2).toLatin1() + " 0 obj\n<< /Length " + QByteArray::number(map.size())
                              + " >>\nstream\n" + map});
        }
    }
    if (edits.isEmpty())
        return pdf;
    // Edits were found face by face, but the copy below runs through the file once from front to
    // back.
    std::sort(edits.begin(), edits.end(), [](const Edit &a, const Edit &b) { return a.start < b.start; });

    // Where a byte of the old file stands in the new one.
    const auto moved = [&edits](qsizetype offset) {
        qsizetype shift = 0;
        for (const Edit &edit : std::as_const(edits)) {
            // Only edits that end at or before the offset move it. If 5000 to 5600 is replaced by
            // 900 bytes, 5600 becomes 5900 while 5000, the start of the edited object, stays.
            if (edit.end <= offset)
                shift += edit.bytes.size() - (edit.end - edit.start);
        }
        return offset + shift;
    };
    QByteArray out;
    qsizetype at = 0;
    for (const Edit &edit : std::as_const(edits)) {
        // Overlapping edits, as when a face is listed twice, or one reaching into the table cannot
        // be applied in one pass, so the old file is given back whole.
        if (edit.start < at || edit.end > xref)
            return pdf;
        out += pdf.mid(at, edit.start - at);
        out += edit.bytes;
        at = edit.end;
    }
    out += pdf.mid(at, entries - at);
    for (int i = 0; i < objects; ++i) {
        QByteArray entry = pdf.mid(entries + qsizetype(i) * 20, 20);
        // Byte 17 tells entries in use (n) from free ones, whose first field is no offset and must
        // not be shifted. The new offset is padded to ten digits, so the entry stays 20 bytes
        // long.
        if (entry.size() == 20 && entry.at(17) == 'n') {
            const qsizetype offset = entry.left(10).toLongLong();
            entry.replace(0, 10, QByteArray::number(moved(offset)).rightJustified(10, '0'));
        }
        out += entry;
    }
    const qsizetype tail = entries + qsizetype(objects) * 20;
    // The trailer is copied as it is: objects were neither added nor renumbered.
    out += pdf.mid(tail, startxref - tail);
    // The match began at the line feed before "xref", so one is added to point at the word itself.
    out += "startxref\n" + QByteArray::number(moved(xref + 1)) + " \n%%EOF\n";
    return out;
}
