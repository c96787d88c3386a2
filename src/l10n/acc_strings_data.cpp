#include "l10n/acc_strings_data.h"

#include "core/acc_json.h"

#include <QDir>
#include <QFile>

const AccStringsData &AccStringsData::instance()
{
    static const AccStringsData table = [] {
        AccStringsData data;
        data.addDirectory(QStringLiteral(":/labels"));
        return data;
    }();
    return table;
}

QString AccStringsData::lookup(AccLocale locale, const QString &key) const
{
    const auto &map = m_maps[locale.index()];
    if (const auto it = map.constFind(key); it != map.cend())
        return *it;
    const auto &arabic = m_maps[AccLocale(AccLocale::ar).index()];
    if (const auto it = arabic.constFind(key); it != arabic.cend())
        return *it;
    return key;
}

bool AccStringsData::hasText(AccLocale locale, const QString &key) const
{
    return m_maps[locale.index()].contains(key);
}

bool AccStringsData::addArea(const QByteArray &bytes)
{
    const AccJson area = accJsonParse(std::string_view(bytes.constData(), size_t(bytes.size())));
    if (!area.is_object())
        return false;
    for (auto it = area.begin(); it != area.end(); ++it) {
        const AccJson &record = it.value();
        if (!record.is_object())
            continue;
        const QString key = QString::fromStdString(it.key());
        if (!m_known.contains(key)) {
            m_known.insert(key);
            m_keys.append(key);
        }
        for (const AccLocale locale : AccLocale::all()) {
            auto &map = m_maps[locale.index()];
            const AccJson *text = accJsonFind(record, locale.code().toStdString());
            if (text && text->is_string())
                map.insert(key, QString::fromStdString(text->get<std::string>()));
            else
                map.remove(key);
        }
    }
    return true;
}

void AccStringsData::addDirectory(const QString &directory)
{
    const QDir dir(directory);
    const QStringList files = dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (const QString &name : files) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            addArea(file.readAll());
    }
}
