#include "theme/acc_fonts.h"

#include <QByteArray>
#include <QDir>
#include <QFontDatabase>
#include <QResource>
#include <QSet>

#include <thread>

#ifdef ACC_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace {

// A thread of the start-up's font work, joined when its result is needed
// and, at the latest, as the program ends.
struct FontThread
{
    std::thread thread;

    void wait()
    {
        if (thread.joinable())
            thread.join();
    }
    ~FontThread() { wait(); }
};

// The thread reading the font configuration; joined before the font
// database is first asked.
FontThread &fontConfigurationReader()
{
    static FontThread reader;
    return reader;
}

// The thread filling the font database; joined before the fonts are
// registered. It waits for the configuration reader itself, so that the
// reader has one waiter at a time.
FontThread &fontDatabaseFiller()
{
    static FontThread filler;
    return filler;
}

// The font configuration read and the font database filled.
void waitForFontThreads()
{
    fontDatabaseFiller().wait();
    fontConfigurationReader().wait();
}

// The families registered so far.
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

// The interface's text fonts, by file name: their family and style. One the
// system already holds under the same family and style is the one the font
// database uses whether the bundled copy is registered or not.
struct InterfaceFont
{
    QLatin1String file;
    QLatin1String family;
    QLatin1String style;
};
constexpr InterfaceFont interfaceFonts[] = {
    {QLatin1String("NotoKufiArabic-Regular.ttf"), QLatin1String("Noto Kufi Arabic"), QLatin1String("Regular")},
    {QLatin1String("NotoKufiArabic-Bold.ttf"), QLatin1String("Noto Kufi Arabic"), QLatin1String("Bold")},
    {QLatin1String("NotoSans-Regular.ttf"), QLatin1String("Noto Sans"), QLatin1String("Regular")},
    {QLatin1String("NotoSans-Bold.ttf"), QLatin1String("Noto Sans"), QLatin1String("Bold")},
};

} // namespace

void accReadFontConfigurationInBackground()
{
#ifdef ACC_HAVE_FONTCONFIG
    FontThread &reader = fontConfigurationReader();
    if (!reader.thread.joinable())
        reader.thread = std::thread([] { FcInit(); });
#endif
}

AccFontDatabaseFill::AccFontDatabaseFill()
{
    FontThread &filler = fontDatabaseFiller();
    if (!filler.thread.joinable())
        filler.thread = std::thread([] {
            fontConfigurationReader().wait();
            // The first question fills the database with the system's fonts.
            QFontDatabase::families();
        });
}

AccFontDatabaseFill::~AccFontDatabaseFill()
{
    waitForFontThreads();
}

QStringList accRegisterBundledFonts()
{
    waitForFontThreads();
    const QDir dir(QStringLiteral(":/fonts"));
    for (const QString &file : dir.entryList({QStringLiteral("*.ttf")}, QDir::Files, QDir::Name))
        registerFile(dir, file);
    return registeredFamilies();
}

QStringList accRegisterInterfaceFonts()
{
    waitForFontThreads();
    const QDir dir(QStringLiteral(":/fonts"));
    for (const InterfaceFont &font : interfaceFonts) {
        const QString family = font.family;
        if (!QFontDatabase::styles(family).contains(QString(font.style)))
            registerFile(dir, font.file);
    }
    return registeredFamilies();
}
