#pragma once

#include "l10n/acc_locale.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>

// The label table: every text of the interface in the five languages, keyed by
// a dotted label key ("common.cancel"). The texts live in one JSON file per
// label area under resources/labels/, embedded as Qt resources at ":/labels":
//
//   { "common.cancel": { "ar": "إلغاء", "ku": "…", "fa": "…", "tr": "İptal", "en": "Cancel" }, … }
//
// A language without a text is left out of its record.
class AccStringsData
{
public:
    // The table of the embedded resources, read once on first use.
    static const AccStringsData &instance();

    // The text of `key` in `locale`; else the Arabic text; else the key itself.
    QString lookup(AccLocale locale, const QString &key) const;
    // Whether `locale` itself has a text for `key` (no fallback).
    bool hasText(AccLocale locale, const QString &key) const;

    // Every key, areas in file-name order and keys in their file's order.
    const QStringList &keys() const { return m_keys; }

    // Adds the records of one area file. A later record with a key already
    // present replaces the earlier one in every language. Returns false, and
    // adds nothing, when `bytes` is not a JSON object; values that are not
    // objects and texts that are not strings are skipped.
    bool addArea(const QByteArray &bytes);
    // Adds every "*.json" file of `directory` in file-name order; unreadable
    // or malformed files are skipped.
    void addDirectory(const QString &directory);

private:
    std::array<QHash<QString, QString>, AccLocale::count> m_maps;
    QStringList m_keys;
    QSet<QString> m_known;
};
