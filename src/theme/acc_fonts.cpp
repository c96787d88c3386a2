#include "theme/acc_fonts.h"

#include <QByteArray>
#include <QDir>
#include <QFontDatabase>
#include <QResource>
#include <QSet>

namespace {

QStringList &registeredFamilies()
{
    static QStringList families;
    return families;
}

void registerFile(const QDir &dir, const QString &file)
{
    static QSet<QString> registered;
    if (registered.contains(file))
        return;
    registered.insert(file);
    // The fonts are stored uncompressed: the database reads them where they
    // lie in the program, so only the parts in use take memory.
    const QResource resource(dir.filePath(file));
    int id = -1;
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression)
        id = QFontDatabase::addApplicationFontFromData(
            QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), resource.size()));
    else
        id = QFontDatabase::addApplicationFont(dir.filePath(file));
    if (id < 0)
        return;
    QStringList &families = registeredFamilies();
    for (const QString &family : QFontDatabase::applicationFontFamilies(id)) {
        if (!families.contains(family))
            families << family;
    }
}

QStringList registerFiles(bool interfaceOnly)
{
    const QDir dir(QStringLiteral(":/fonts"));
    const QStringList files = dir.entryList({QStringLiteral("*.ttf")}, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        if (!interfaceOnly || file.startsWith(QLatin1String("NotoKufiArabic-"))
            || file.startsWith(QLatin1String("NotoSans-")))
            registerFile(dir, file);
    }
    return registeredFamilies();
}

} // namespace

QStringList accRegisterBundledFonts()
{
    return registerFiles(false);
}

QStringList accRegisterInterfaceFonts()
{
    return registerFiles(true);
}
