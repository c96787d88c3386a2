#include "l10n/acc_strings_data.h"

#include "core/acc_json.h"
#include "core/acc_json_some.h"

#include <QDir>
#include <QFile>
#include <QResource>

#include <string>
#include <string_view>

namespace {

constexpr std::array<bool, AccLocale::count> everyLanguage{true, true, true, true, true};

// The bytes of an embedded file: where they lie when stored uncompressed,
// else read out (for as long as the caller keeps them).
QByteArray fileBytes(const QString &path)
{
    const QResource resource(path);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression)
        return QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), resource.size());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The "*.json" files of `dir` in file-name order. Picked by their suffix
// rather than a name filter, which would compile a regular expression (and
// bring its engine into memory) at every start.
QStringList jsonFiles(const QDir &dir)
{
    QStringList files = dir.entryList(QDir::Files, QDir::Name);
    files.removeIf([](const QString &name) { return !name.endsWith(QLatin1String(".json"), Qt::CaseInsensitive); });
    return files;
}

} // namespace

AccStringsData::AccStringsData()
{
    for (auto &ready : m_ready)
        ready.store(true, std::memory_order_relaxed);
}

AccStringsData::~AccStringsData()
{
    const std::lock_guard lock(m_threadsMutex);
    for (std::thread &thread : m_threads)
        thread.join();
}

const AccStringsData &AccStringsData::instance()
{
    static AccStringsData table;
    [[maybe_unused]] static const bool lazy = [] {
        table.readLazily(QStringLiteral(":/labels"));
        return true;
    }();
    return table;
}

void AccStringsData::readAllInBackground()
{
    // Once: every later call finds them read or being read.
    static std::once_flag started;
    std::call_once(started, [] { instance().startReading(everyLanguage); });
}

void AccStringsData::startReading(const Languages &languages) const
{
    if (m_areas.isEmpty())
        return;
    const std::lock_guard lock(m_threadsMutex);
    m_threads.emplace_back([this, languages] { read(languages, false); });
}

QString AccStringsData::lookup(AccLocale locale, const QString &key) const
{
    const auto find = [&] {
        const auto &own = m_maps[locale.index()];
        if (const auto it = own.constFind(key); it != own.cend())
            return *it;
        const auto &arabic = m_maps[AccLocale(AccLocale::ar).index()];
        if (const auto it = arabic.constFind(key); it != arabic.cend())
            return *it;
        return key;
    };
    if (isRead(locale) && isRead(AccLocale::ar))
        return find();
    const std::lock_guard lock(m_mutex);
    readAreaOf(key, locale);
    return find();
}

bool AccStringsData::hasText(AccLocale locale, const QString &key) const
{
    if (isRead(locale))
        return m_maps[locale.index()].contains(key);
    const std::lock_guard lock(m_mutex);
    readAreaOf(key, locale);
    return m_maps[locale.index()].contains(key);
}

bool AccStringsData::isRead(AccLocale locale) const
{
    return m_ready[locale.index()].load(std::memory_order_acquire);
}

const QStringList &AccStringsData::keys() const
{
    if (!m_keysReady.load(std::memory_order_acquire))
        read({}, true);
    return m_keys;
}

bool AccStringsData::addArea(const QByteArray &bytes)
{
    const std::lock_guard lock(m_mutex);
    return addArea(bytes, everyLanguage, true);
}

void AccStringsData::addDirectory(const QString &directory)
{
    const QDir dir(directory);
    for (const QString &name : jsonFiles(dir)) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            addArea(file.readAll());
    }
}

void AccStringsData::readLazily(const QString &directory)
{
    const QDir dir(directory);
    for (const QString &name : jsonFiles(dir))
        m_areas.append({name.chopped(5), dir.filePath(name), {}});
    if (m_areas.isEmpty())
        return;
    for (auto &ready : m_ready)
        ready.store(false, std::memory_order_relaxed);
    m_keysReady.store(false, std::memory_order_release);
}

// Only under m_mutex. Reads the area file of `key` (the one named as the
// key's first part) in `locale` and in Arabic, which every lookup falls back
// to; every area when no file has that name.
void AccStringsData::readAreaOf(const QString &key, AccLocale locale) const
{
    Languages languages{};
    languages[locale.index()] = true;
    languages[AccLocale(AccLocale::ar).index()] = true;
    const QStringView name = QStringView(key).left(key.indexOf(u'.'));
    for (Area &area : m_areas) {
        if (area.name == name)
            return readArea(area, languages, false);
    }
    for (Area &area : m_areas)
        readArea(area, languages, false);
}

// Only under m_mutex. Adds the texts of `area` in the languages asked for
// that it has not added yet, and its keys with `keys`.
void AccStringsData::readArea(Area &area, const Languages &asked, bool keys) const
{
    Languages languages{};
    bool any = keys;
    for (int i = 0; i < AccLocale::count; ++i) {
        languages[i] = asked[i] && !m_ready[i].load(std::memory_order_relaxed) && !area.read[i];
        any = any || languages[i];
    }
    if (!any)
        return;
    addArea(fileBytes(area.path), languages, keys);
    for (int i = 0; i < AccLocale::count; ++i)
        area.read[i] = area.read[i] || languages[i];
}

// Reads the area files in the languages asked for that are not read yet, and
// the list of keys with `keys` when it is not read yet. The program itself
// never asks for the list, so a lookup does not build it.
void AccStringsData::read(const Languages &asked, bool keys) const
{
    const std::lock_guard lock(m_mutex);
    const bool keysToRead = keys && !m_keysReady.load(std::memory_order_relaxed);
    Languages languages{};
    bool any = keysToRead;
    for (int i = 0; i < AccLocale::count; ++i) {
        languages[i] = asked[i] && !m_ready[i].load(std::memory_order_relaxed);
        any = any || languages[i];
    }
    if (!any)
        return;
    for (Area &area : m_areas)
        readArea(area, languages, keysToRead);
    for (int i = 0; i < AccLocale::count; ++i) {
        if (languages[i])
            m_ready[i].store(true, std::memory_order_release);
    }
    if (keysToRead)
        m_keysReady.store(true, std::memory_order_release);
}

// Only under m_mutex. Adds the texts of the languages given, and the keys
// with `withKeys`.
bool AccStringsData::addArea(const QByteArray &bytes, const Languages &languages, bool withKeys) const
{
    std::array<std::string, AccLocale::count> codes;
    for (const AccLocale locale : AccLocale::all())
        codes[locale.index()] = locale.code().toStdString();
    // Only the texts of the languages asked for are built.
    const auto wanted = [&](std::string_view code) {
        for (int i = 0; i < AccLocale::count; ++i) {
            if (languages[i] && code == codes[i])
                return true;
        }
        return false;
    };
    const AccJson area = accJsonParseSome(std::string_view(bytes.constData(), size_t(bytes.size())), 2, wanted);
    if (!area.is_object())
        return false;
    for (auto it = area.begin(); it != area.end(); ++it) {
        const AccJson &record = it.value();
        if (!record.is_object())
            continue;
        const QString key = QString::fromStdString(it.key());
        if (withKeys && !m_known.contains(key)) {
            m_known.insert(key);
            m_keys.append(key);
        }
        for (const AccLocale locale : AccLocale::all()) {
            if (!languages[locale.index()])
                continue;
            auto &map = m_maps[locale.index()];
            const AccJson *text = accJsonFind(record, codes[locale.index()]);
            if (text && text->is_string())
                map.insert(key, QString::fromStdString(text->get<std::string>()));
            else
                map.remove(key);
        }
    }
    return true;
}
