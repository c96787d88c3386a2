/*
 * Loads the fonts for printed text on first use and keeps them in slots shared by the whole
 * process. Each font is tried in the asset directory first and in the system directories after
 * that, and its face is registered with QFontDatabase once per source path. Asking for an Arabic
 * font also sets the Latin one as the fallback of AccPdfText, so a printer should get its fonts
 * here before it lays out text. Changing a directory empties the slots, and the next request loads
 * again.
 */
#include "printing/acc_pdf_fonts.h"

#include "core/acc_transport_exception.h"
#include "printing/acc_pdf_text.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QHash>
#include <QStandardPaths>
#include <QtDebug>

#include <functional>
#include <optional>

namespace {

const QString arabicRegularFile = QStringLiteral("NotoSansArabic-Regular.ttf");
const QString arabicBoldFile = QStringLiteral("NotoSansArabic-Bold.ttf");
const QString latinRegularFile = QStringLiteral("NotoSans-Regular.ttf");

struct FontState
{
    QString assetDirectory = QStringLiteral(":/fonts");
    QStringList systemDirectories; // empty: the standard ones
    // Without a value until the font has been loaded.
    std::optional<AccPdfFont> regular;
    std::optional<AccPdfFont> bold;
    std::optional<AccPdfFont> latinRegular;
    // Faces already registered, by source, so that a face is added to the font
    // database once however often its slot is filled again.
    QHash<QString, QString> registeredFamilies;
};

FontState &state()
{
    static FontState s;
    return s;
}

// The registered families stay, because their faces are still in the font database.
void forgetLoadedFonts()
{
    state().regular.reset();
    state().bold.reset();
    state().latinRegular.reset();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AccFileException(QStringLiteral("%1: %2").arg(path, file.errorString()));
    return file.readAll();
}

// Directories that were set replace the standard ones; they are not searched in addition.
QStringList systemDirectories()
{
    if (!state().systemDirectories.isEmpty())
        return state().systemDirectories;
    QStringList directories;
    for (const QString &data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        directories << QDir(data).filePath(QStringLiteral("fonts/truetype/noto"));
    return directories;
}

// The slot of a font: filled by the first successful load, then kept.
AccPdfFont cached(std::optional<AccPdfFont> &slot, const std::function<AccPdfFont()> &load)
{
    // When the load throws, the slot stays empty and the next request tries again.
    if (!slot)
        slot = load();
    return *slot;
}

} // namespace

bool AccPdfFonts::isValidTtfBytes(const QByteArray &bytes)
{
    if (bytes.size() < 4)
        return false;
    const QByteArray head = bytes.left(4);
    // The length is given because the first signature begins with a zero byte, where a plain
    // literal would end. Only the signature is looked at; whether the font can be used is for
    // QFontDatabase to tell.
    return head == QByteArray("\x00\x01\x00\x00", 4) || head == "OTTO" || head == "true";
}

AccPdfFont AccPdfFonts::parseTtf(const QByteArray &bytes, bool bold, const QString &source)
{
    const QString invalid = QStringLiteral("Not a valid TTF/OTF font file");
    if (!isValidTtfBytes(bytes))
        throw AccFormatException(invalid);
    // The path decides, not the bytes: a source seen before returns its first family without
    // registering again.
    QString family = state().registeredFamilies.value(source);
    if (family.isEmpty()) {
        const int id = QFontDatabase::addApplicationFontFromData(bytes);
        const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
        if (families.isEmpty())
            throw AccFormatException(invalid);
        family = families.constFirst();
        // Reached only after success, so a font that failed is tried afresh next time.
        state().registeredFamilies.insert(source, family);
    }
    return AccPdfFont{family, bold, source};
}

AccPdfFont AccPdfFonts::loadFromAsset(const QString &fileName, bool bold)
{
    const QString path = QDir(state().assetDirectory).filePath(fileName);
    return parseTtf(readFile(path), bold, path);
}

AccPdfFont AccPdfFonts::loadFromSystem(const QString &fileName, bool bold)
{
    for (const QString &directory : systemDirectories()) {
        const QString path = QDir(directory).filePath(fileName);
        // The first directory that has the file decides; if that copy cannot be read or parsed,
        // the error goes to the caller and later directories are not tried.
        if (QFile::exists(path))
            return parseTtf(readFile(path), bold, path);
    }
    throw AccFileException(QStringLiteral("%1: no system copy of the font").arg(fileName));
}

// A failed asset costs only a warning, whether it is missing or malformed. A failure of the system
// copy is thrown to the caller.
AccPdfFont AccPdfFonts::loadFont(const char *what, const QString &fileName, bool bold)
{
    try {
        return loadFromAsset(fileName, bold);
    } catch (const std::exception &error) {
        qWarning().noquote() << QStringLiteral("AccPdfFonts: %1 asset failed (%2), using the system font")
                                    .arg(QLatin1String(what), QString::fromUtf8(error.what()));
    }
    return loadFromSystem(fileName, bold);
}

// Sets the fallbacks on every call, even when the font is cached, so they return after something
// else changed them. This loads the Latin font too, and its failure makes this call throw.
AccPdfFont AccPdfFonts::regular()
{
    const AccPdfFont font
        = cached(state().regular, [] { return loadFont("Arabic regular", arabicRegularFile, false); });
    syncTextFallbacks();
    return font;
}

AccPdfFont AccPdfFonts::bold()
{
    const AccPdfFont font = cached(state().bold, [] { return loadFont("Arabic bold", arabicBoldFile, true); });
    syncTextFallbacks();
    return font;
}

// Must not set the fallbacks as the other two do: syncTextFallbacks() calls this, and the two
// would call each other without end.
AccPdfFont AccPdfFonts::latinRegular()
{
    return cached(state().latinRegular, [] { return loadFont("Latin regular", latinRegularFile, false); });
}

void AccPdfFonts::syncTextFallbacks()
{
    AccPdfText::fontFallbacks = QList<AccPdfFont>{latinRegular()};
}

// The fallbacks of AccPdfText keep the old Latin font until regular() or bold() is called next.
void AccPdfFonts::setAssetDirectory(const QString &directory)
{
    state().assetDirectory = directory;
    forgetLoadedFonts();
}

void AccPdfFonts::setSystemDirectories(const QStringList &directories)
{
    state().systemDirectories = directories;
    forgetLoadedFonts();
}

// Unlike the two setters this also clears the fallbacks, so texts have none until regular() or
// bold() sets them again.
void AccPdfFonts::reset()
{
    state().assetDirectory = QStringLiteral(":/fonts");
    state().systemDirectories.clear();
    forgetLoadedFonts();
    AccPdfText::fontFallbacks.clear();
}
