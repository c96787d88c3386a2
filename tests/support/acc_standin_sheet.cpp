/*
 * Reads an uploaded spreadsheet into rows of cell texts and, the other way, builds a small
 * workbook from such rows. Reading branches on the first bytes: "PK" is unzipped, one worksheet is
 * picked and its shared strings resolved, and other bytes without a NUL are parsed as CSV. Writing
 * builds the XML parts in memory, then lays them out as zip entries followed by their directory.
 * Both directions handle the zip's little-endian fields, and no state outlives a call.
 */
#include "acc_standin_sheet.h"

#include <QHash>
#include <QPair>
#include <QString>
#include <QXmlStreamReader>

#include <zlib.h>

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace {

// A little-endian number of up to 4 bytes: going from the last byte to the first, 50 4B gives
// 0x4B50. It does not check the range, so callers must first make sure that at + size lies within
// the bytes.
quint32 readNumber(const QByteArray &bytes, qsizetype at, int size)
{
    quint32 value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | quint8(bytes.at(at + i));
    return value;
}

// The entries of a zip archive by name, unpacked; none when it is not one or
// an entry cannot be read.
std::optional<QHash<QString, QByteArray>> unzip(const QByteArray &zip)
{
    // The end of the central directory: its signature, searched from the end
    // (a comment may follow it).
    qsizetype end = -1;
    // The end record is 22 bytes plus a comment whose length is a 16-bit field, so it cannot start
    // further back than this. With fewer than 22 bytes `at` starts negative and the loop never
    // runs.
    for (qsizetype at = zip.size() - 22; at >= 0 && at >= zip.size() - 22 - 0xFFFF; --at) {
        if (readNumber(zip, at, 4) == 0x06054b50) {
            end = at;
            break;
        }
    }
    if (end < 0)
        return std::nullopt;
    const quint32 count = readNumber(zip, end + 10, 2);
    qsizetype at = readNumber(zip, end + 16, 4);
    // A name that occurs twice keeps its later entry, since insert replaces.
    QHash<QString, QByteArray> entries;
    for (quint32 entry = 0; entry < count; ++entry) {
        if (at + 46 > zip.size() || readNumber(zip, at, 4) != 0x02014b50)
            return std::nullopt;
        // The sizes come from the directory, not the local header, because an archive written as a
        // stream may leave them zero there.
        const quint32 method = readNumber(zip, at + 10, 2);
        const qsizetype packed = readNumber(zip, at + 20, 4);
        const qsizetype size = readNumber(zip, at + 24, 4);
        const qsizetype nameSize = readNumber(zip, at + 28, 2);
        // Name, extra field and comment follow the fixed 46 bytes; all three must be skipped to
        // reach the next directory entry.
        const qsizetype skip = nameSize + readNumber(zip, at + 30, 2) + readNumber(zip, at + 32, 2);
        const qsizetype local = readNumber(zip, at + 42, 4);
        const QString name = QString::fromUtf8(zip.mid(at + 46, nameSize));
        at += 46 + skip;
        if (local + 30 > zip.size() || readNumber(zip, local, 4) != 0x04034b50)
            return std::nullopt;
        // The local header has its own name and extra lengths, and its extra field may differ from
        // the directory's, so the data's start is worked out from these.
        const qsizetype data = local + 30 + readNumber(zip, local + 26, 2) + readNumber(zip, local + 28, 2);
        // The declared size is limited to 64 MiB before a buffer of that size is allocated.
        if (data + packed > zip.size() || size > 64 * 1024 * 1024)
            return std::nullopt;
        const QByteArray stored = zip.mid(data, packed);
        if (method == 0) {
            entries.insert(name, stored);
            continue;
        }
        if (method != 8)
            return std::nullopt;
        QByteArray unpacked(size, Qt::Uninitialized);
        z_stream stream{};
        // Negative window bits select raw deflate, as zip entries hold it without a zlib header.
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
            return std::nullopt;
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(stored.constData()));
        stream.avail_in = uInt(stored.size());
        stream.next_out = reinterpret_cast<Bytef *>(unpacked.data());
        stream.avail_out = uInt(unpacked.size());
        const int result = inflate(&stream, Z_FINISH);
        inflateEnd(&stream);
        // One call gets the whole input and a buffer of exactly the declared size. Data that is
        // cut off or longer does not reach the stream's end, and shorter data fails the total.
        if (result != Z_STREAM_END || stream.total_out != uLong(size))
            return std::nullopt;
        entries.insert(name, unpacked);
    }
    return entries;
}

// The column of a cell reference ("C7": 2).
int columnOf(const QString &reference)
{
    // Letters count as digits 1 to 26 in base 26: "AA" is 1 * 26 + 1 = 27, less 1 is 26, right
    // after Z at 25. A reference without a leading capital gives -1, which worksheetRows drops.
    int column = 0;
    for (const QChar c : reference) {
        if (c < u'A' || c > u'Z')
            break;
        column = column * 26 + (c.unicode() - u'A' + 1);
    }
    return column - 1;
}

// The texts of the shared strings table, in order.
QStringList sharedStrings(const QByteArray &xml)
{
    QStringList strings;
    QXmlStreamReader reader(xml);
    // Collects all the text runs of one entry. An entry without text still adds an empty string,
    // which keeps later indexes right.
    QString text;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == u"si")
            text.clear();
        else if (reader.isStartElement() && reader.name() == u"t")
            text += reader.readElementText();
        else if (reader.isEndElement() && reader.name() == u"si")
            strings << text;
    }
    return strings;
}

// Walks the XML once, carrying the current cell's type and column until its text arrives. Rows
// follow document order and their own numbers are not read, so a skipped row leaves no empty one.
// Malformed XML ends the loop with the rows finished so far.
QList<QStringList> worksheetRows(const QByteArray &xml, const QStringList &strings)
{
    QList<QStringList> rows;
    QXmlStreamReader reader(xml);
    QStringList row;
    QString type;
    int column = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            if (reader.name() == u"row") {
                row.clear();
            } else if (reader.name() == u"c") {
                type = reader.attributes().value(QLatin1StringView("t")).toString();
                const QString reference = reader.attributes().value(QLatin1StringView("r")).toString();
                // Without a reference a cell goes right after the last column filled, which is how
                // the cells from accStandinWorkbook are placed.
                column = reference.isEmpty() ? int(row.size()) : columnOf(reference);
            } else if (reader.name() == u"v" || reader.name() == u"t") {
                QString text = reader.readElementText();
                // The value of such a cell is an index into the shared strings; one that is no
                // number or outside the table reads as empty.
                if (type == u"s") {
                    bool ok = false;
                    const int index = text.toInt(&ok);
                    text = ok ? strings.value(index) : QString();
                }
                // The limit keeps a far-off reference from padding a row without end. For C after
                // A, the row grows from 1 to 3 texts and column 2 is filled.
                if (column >= 0 && column < 1000) {
                    while (row.size() <= column)
                        row << QString();
                    // Appended, since an inline string may be split into several text runs.
                    row[column] += text.trimmed();
                }
            }
        } else if (reader.isEndElement() && reader.name() == u"row") {
            rows << row;
        }
    }
    return rows;
}

// One pass with a quoted flag: "a,""b""" in quotes yields a,"b" as a single cell. Line breaks
// inside quotes stay in the cell too.
QList<QStringList> csvRows(const QString &text)
{
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false;
    const auto endCell = [&] {
        row << cell.trimmed();
        cell.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // Must be tested before the closing quote: a doubled quote adds one and skips its
            // twin.
            if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"') {
                cell += c;
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            endCell();
        } else if (c == u'\n') {
            // A blank line therefore becomes a row of one empty text.
            endCell();
            rows << row;
            row.clear();
        } else if (c != u'\r') {
            cell += c;
        }
    }
    // Ends a last line that has no line break. After a final break both are empty and no row is
    // added, while "a," still gets its empty second cell.
    if (!cell.isEmpty() || !row.isEmpty()) {
        endCell();
        rows << row;
    }
    return rows;
}

} // namespace

std::optional<QList<QStringList>> accStandinSheetRows(const QByteArray &bytes)
{
    if (bytes.startsWith("PK")) {
        const std::optional<QHash<QString, QByteArray>> entries = unzip(bytes);
        if (!entries)
            return std::nullopt;
        QStringList sheets;
        for (auto it = entries->cbegin(); it != entries->cend(); ++it) {
            if (it.key().startsWith(QStringLiteral("xl/worksheets/")) && it.key().endsWith(QStringLiteral(".xml")))
                sheets << it.key();
        }
        if (sheets.isEmpty())
            return std::nullopt;
        // QHash has no fixed order, so sorting makes the fallback choice below repeatable.
        std::sort(sheets.begin(), sheets.end());
        const QString first = sheets.contains(QStringLiteral("xl/worksheets/sheet1.xml"))
                                  ? QStringLiteral("xl/worksheets/sheet1.xml")
                                  : sheets.constFirst();
        // A workbook without a shared strings part yields empty bytes here and so an empty table.
        return worksheetRows(entries->value(first), sharedStrings(entries->value(QStringLiteral("xl/sharedStrings.xml"))));
    }
    // A NUL byte marks binary data rather than text.
    if (bytes.contains('\0'))
        return std::nullopt;
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return csvRows(text);
}

QByteArray accStandinWorkbook(const QStringList &header, const QList<QStringList> &rows)
{
    QByteArray sheet = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                       "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    QList<QStringList> all = {header};
    all += rows;
    for (const QStringList &row : std::as_const(all)) {
        sheet += "<row>";
        // Escaping keeps & and < in a cell from breaking the XML. An empty cell is written as
        // well, so those after it keep their columns.
        for (const QString &cell : row)
            sheet += "<c t=\"inlineStr\"><is><t>" + cell.toHtmlEscaped().toUtf8() + "</t></is></c>";
        sheet += "</row>";
    }
    sheet += "</sheetData></worksheet>";
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";
    const QByteArray relationships = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const QByteArray spreadsheet = "application/vnd.openxmlformats-officedocument.spreadsheetml.";
    // The parts refer to each other by path and id: the root relationships lead to the workbook,
    // whose rId1 leads to the sheet. Renaming a part means changing its content type and
    // relationship too.
    const QList<QPair<QByteArray, QByteArray>> files = {
        {"[Content_Types].xml",
         xml + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
               "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
               "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
               "<Override PartName=\"/xl/workbook.xml\" ContentType=\"" + spreadsheet + "sheet.main+xml\"/>"
               "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"" + spreadsheet + "worksheet+xml\"/>"
               "</Types>"},
        {"_rels/.rels",
         xml + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
               "<Relationship Id=\"rId1\" Type=\"" + relationships + "/officeDocument\" Target=\"xl/workbook.xml\"/>"
               "</Relationships>"},
        {"xl/workbook.xml",
         xml + "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:r=\"" + relationships
             + "\"><sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         xml + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
               "<Relationship Id=\"rId1\" Type=\"" + relationships + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
               "</Relationships>"},
        {"xl/worksheets/sheet1.xml", sheet},
    };

    // A zip archive of stored (uncompressed) entries, without dates.
    const auto crc32 = [](const QByteArray &data) {
        // Bit by bit, the mask 0 - (crc & 1) is all ones or zero, so the polynomial is applied
        // just when the low bit is set.
        quint32 crc = 0xFFFFFFFFu;
        for (const char byte : data) {
            crc ^= quint8(byte);
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
        return ~crc;
    };
    // Writes each value in the given number of bytes, lowest first: 0x04034b50 becomes 50 4B 03
    // 04, the "PK" that accStandinSheetRows looks for.
    const auto put = [](QByteArray &out, std::initializer_list<std::pair<quint32, int>> fields) {
        for (const auto &[value, bytes] : fields) {
            for (int i = 0; i < bytes; ++i)
                out += char((value >> (8 * i)) & 0xFF);
        }
    };
    QByteArray zip;
    QByteArray directory;
    for (const auto &[name, data] : files) {
        const quint32 crc = crc32(data);
        const quint32 size = quint32(data.size());
        const quint32 nameSize = quint32(name.size());
        // Taken before the header is appended, as the directory must point at the header's first
        // byte.
        const quint32 offset = quint32(zip.size());
        // Signature, version, flags, method (stored), time and date, CRC, sizes, name and extra lengths.
        put(zip, {{0x04034b50, 4}, {20, 2}, {0, 2}, {0, 2}, {0, 4}, {crc, 4}, {size, 4}, {size, 4}, {nameSize, 2},
                  {0, 2}});
        zip += name + data;
        // The same in the central directory, with the comment, disk, attributes and the entry's offset.
        put(directory, {{0x02014b50, 4}, {20, 2}, {20, 2}, {0, 2}, {0, 2}, {0, 4}, {crc, 4}, {size, 4}, {size, 4},
                        {nameSize, 2}, {0, 2}, {0, 2}, {0, 2}, {0, 2}, {0, 4}, {offset, 4}});
        directory += name;
    }
    // Likewise read before the directory is appended, since the end record gives where it starts.
    const quint32 directoryOffset = quint32(zip.size());
    zip += directory;
    const quint32 count = quint32(files.size());
    put(zip, {{0x06054b50, 4}, {0, 2}, {0, 2}, {count, 2}, {count, 2}, {quint32(directory.size()), 4},
              {directoryOffset, 4}, {0, 2}});
    return zip;
}
