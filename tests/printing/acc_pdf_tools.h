#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

// Checks of written PDF files with the poppler tools (pdfinfo, pdffonts,
// pdftotext; the poppler-utils package that scripts/install-deps installs).
//
//   const QString path = accPdfWriteOutput("report-ar.pdf", bytes);
//   QCOMPARE(accPdfInfo(path).value("Pages"), "3");
//   QVERIFY(accPdfWords(path).contains(accWithoutSpaces(title)));

// Where tests leave files to look at: $ACC_TEST_OUTPUT/pdf (CTest sets it),
// else the temporary folder.
inline QString accPdfOutputDirectory()
{
    const QString base = qEnvironmentVariable("ACC_TEST_OUTPUT", QDir::tempPath());
    QDir().mkpath(base + QStringLiteral("/pdf"));
    return base + QStringLiteral("/pdf");
}

// Writes `bytes` under accPdfOutputDirectory() and returns the path.
inline QString accPdfWriteOutput(const QString &fileName, const QByteArray &bytes)
{
    const QString path = accPdfOutputDirectory() + QLatin1Char('/') + fileName;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

inline bool accPdfToolsPresent()
{
    for (const char *tool : {"pdfinfo", "pdffonts", "pdftotext", "pdftoppm"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return false;
    }
    return true;
}

// The standard output of a tool, as UTF-8; empty when it failed.
inline QString accPdfRunTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// pdfinfo's "Key: value" lines.
inline QMap<QString, QString> accPdfInfo(const QString &path)
{
    QMap<QString, QString> info;
    const QStringList lines = accPdfRunTool(QStringLiteral("pdfinfo"), {path}).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon > 0)
            info.insert(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
    }
    return info;
}

// The page size pdfinfo reports ("595 x 842 pts (A4)") as width and height.
inline QSizeF accPdfPageSize(const QString &path)
{
    static const QRegularExpression pattern(QStringLiteral("^([0-9.]+) x ([0-9.]+) pts"));
    const QRegularExpressionMatch match = pattern.match(accPdfInfo(path).value(QStringLiteral("Page size")));
    return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()) : QSizeF();
}

struct AccPdfFontRow
{
    QString name;
    bool embedded = false;
};

// pdffonts' rows: the font's name and whether it is embedded.
inline QList<AccPdfFontRow> accPdfFonts(const QString &path)
{
    QList<AccPdfFontRow> rows;
    const QStringList lines = accPdfRunTool(QStringLiteral("pdffonts"), {path}).split(QLatin1Char('\n'));
    for (const QString &line : lines.mid(2)) {
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // name, type (one or two words), encoding, emb, sub, uni, object, generation
        if (fields.size() < 7)
            continue;
        rows << AccPdfFontRow{fields.first(), fields.at(fields.size() - 5) == QLatin1String("yes")};
    }
    return rows;
}

// The fonts a PDF file embeds as subsets: the names of its font descriptors
// that carry a subset tag ("ABCDEF+NotoSans-Regular" gives "NotoSans-Regular"),
// and the size of the largest embedded font program (its /Length1).
struct AccPdfSubsets
{
    QStringList names;
    qint64 largestProgram = 0;
};

inline AccPdfSubsets accPdfSubsets(const QByteArray &pdf)
{
    AccPdfSubsets subsets;
    const QString text = QString::fromLatin1(pdf);
    static const QRegularExpression fontName(QStringLiteral("/FontName\\s*/[A-Z]{6}\\+([^\\s/<>\\[\\]()]+)"));
    for (auto it = fontName.globalMatch(text); it.hasNext();)
        subsets.names << it.next().captured(1);
    static const QRegularExpression length1(QStringLiteral("/Length1\\s+(\\d+)"));
    for (auto it = length1.globalMatch(text); it.hasNext();)
        subsets.largestProgram = qMax(subsets.largestProgram, it.next().captured(1).toLongLong());
    return subsets;
}

// The text without white space.
inline QString accWithoutSpaces(QString text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return text.remove(blanks);
}

// The text layer of a PDF file as pdftotext gives it, NFKC-normalised (Arabic
// presentation forms become letters) with the bidi controls removed and no
// white space, so that a word or a figure is found with contains().
inline QString accPdfWords(const QString &path)
{
    QString text = accPdfRunTool(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path,
                                                                 QStringLiteral("-")});
    text = text.normalized(QString::NormalizationForm_KC);
    static const QRegularExpression bidiControls(QStringLiteral("[\\x{200E}\\x{200F}\\x{061C}\\x{202A}-\\x{202E}"
                                                                "\\x{2066}-\\x{2069}]"));
    text.remove(bidiControls);
    return accWithoutSpaces(text);
}

// Renders the pages of a PDF file to PNG pictures "<prefix>-<page>.png" at
// `dpi` and returns their paths; with `page`, only that page (from 1).
inline QStringList accPdfRenderPages(const QString &path, const QString &prefix, int dpi = 110, int page = 0)
{
    QStringList arguments{QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi)};
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    accPdfRunTool(QStringLiteral("pdftoppm"), arguments << path << prefix);
    const QFileInfo info(prefix);
    QStringList pictures;
    for (const QString &name : info.dir().entryList({info.fileName() + QStringLiteral("-*.png")}, QDir::Files,
                                                     QDir::Name))
        pictures << info.dir().filePath(name);
    return pictures;
}
