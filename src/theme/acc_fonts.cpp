#include "theme/acc_fonts.h"

#include <QDir>
#include <QFontDatabase>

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
        const int id = QFontDatabase::addApplicationFont(dir.filePath(file));
        if (id < 0)
            continue;
        for (const QString &family : QFontDatabase::applicationFontFamilies(id)) {
            if (!families.contains(family))
                families << family;
        }
    }
    return families;
}
