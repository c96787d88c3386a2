#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// A map of texts to texts that keeps its keys in the order they were first
// inserted, as the service sent them (a JSON object's key order carries
// meaning for the pickers built from it). Small by nature: lookups are linear.
class AccTextMap
{
public:
    using Entry = std::pair<QString, QString>;

    // Adds the entry, or replaces the value of an existing key in its place.
    void insert(const QString &key, const QString &value);

    std::optional<QString> value(const QString &key) const;
    bool contains(const QString &key) const { return value(key).has_value(); }
    QStringList keys() const;

    bool isEmpty() const { return m_entries.isEmpty(); }
    qsizetype size() const { return m_entries.size(); }
    const QList<Entry> &entries() const { return m_entries; }
    QList<Entry>::const_iterator begin() const { return m_entries.cbegin(); }
    QList<Entry>::const_iterator end() const { return m_entries.cend(); }

    bool operator==(const AccTextMap &other) const = default;

private:
    QList<Entry> m_entries;
};
