/*
 * Searches before appending, so each key is held once; that lets a lookup stop at its first match,
 * and replacing a value leaves the key's position unchanged.
 */
#include "models/acc_text_map.h"

void AccTextMap::insert(const QString &key, const QString &value)
{
    for (Entry &entry : m_entries) {
        if (entry.first == key) {
            entry.second = value;
            return;
        }
    }
    m_entries.append({key, value});
}

std::optional<QString> AccTextMap::value(const QString &key) const
{
    for (const Entry &entry : m_entries) {
        if (entry.first == key)
            return entry.second;
    }
    return std::nullopt;
}

QStringList AccTextMap::keys() const
{
    QStringList keys;
    keys.reserve(m_entries.size());
    for (const Entry &entry : m_entries)
        keys.append(entry.first);
    return keys;
}
