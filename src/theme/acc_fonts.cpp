#include "theme/acc_fonts.h"

#include <QByteArray>
#include <QDir>
#include <QFontDatabase>
#include <QResource>

QStringList accRegisterBundledFonts()
{
    static QStringList families;
    static bool done = false;
    if (done)
        return families;
    done = true;
    const QDir dir(QStringLiteral(":/fonts"));
    const QStringList files = dir.entryList({QStringLiteral("*.ttf")}, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        // The fonts are stored uncompressed: the database reads them where
        // they lie in the program, so only the parts in use take memory.
        const QResource resource(dir.filePath(file));
        int id = -1;
        if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression)
            id = QFontDatabase::addApplicationFontFromData(
                QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), resource.size()));
        else
            id = QFontDatabase::addApplicationFont(dir.filePath(file));
        if (id < 0)
            continue;
        for (const QString &family : QFontDatabase::applicationFontFamilies(id)) {
            if (!families.contains(family))
                families << family;
        }
    }
    return families;
}
