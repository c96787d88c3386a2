#pragma once

#include <QList>
#include <QString>

#include <concepts>
#include <utility>

// The query string of a request: the one encoder every endpoint group uses.
//
// Pairs are written in the order they are added, as key "=" value, joined by
// "&", with "?" in front only when at least one pair was added. Keys are
// written as they stand (they are fixed snake-case names); every value is
// encoded as a URI query component: ASCII letters, digits and "-._~" stay,
// a blank becomes "+", every other character becomes "%XX" per UTF-8 byte.
// Integers are written in decimal.
//
//     AccQuery query;
//     if (!search.isEmpty())
//         query.add("search", search);         // "a&b c" -> search=a%26b+c
//     if (page)
//         query.add("page", *page).add("per_page", 50);
//     co_await client.get(QStringLiteral("/api/v1/accounting/purchases") + query.toString());
//
// The conditions under which a pair is sent belong to the endpoint group;
// AccQuery only writes what it is given.
class AccQuery
{
public:
    AccQuery &add(const QString &key, const QString &value);
    template<std::integral T>
        requires(!std::same_as<T, bool>)
    AccQuery &add(const QString &key, T value)
    {
        return addRaw(key, QString::number(value));
    }
    // Flags are sent as 1 or 0 by the service's convention: write them as
    // integers on purpose rather than by accident.
    AccQuery &add(const QString &key, bool value) = delete;
    AccQuery &add(const QString &key, const char *value) { return add(key, QString::fromUtf8(value)); }

    bool isEmpty() const { return m_pairs.isEmpty(); }

    // "" when no pair was added, otherwise "?" and the pairs.
    QString toString() const;

    // The URI query-component encoding of one value.
    static QString encode(const QString &value);

private:
    AccQuery &addRaw(const QString &key, const QString &text);

    QList<std::pair<QString, QString>> m_pairs;
};
