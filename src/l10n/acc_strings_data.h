#pragma once

#include "l10n/acc_locale.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

// The label table: every text of the interface in the five languages, keyed by
// a dotted label key ("common.cancel"). The texts live in one JSON file per
// label area under resources/labels/, embedded as Qt resources at ":/labels":
//
//   { "common.cancel": { "ar": "إلغاء", "ku": "…", "fa": "…", "tr": "İptal", "en": "Cancel" }, … }
//
// A language without a text is left out of its record.
//
// The embedded table reads an area's texts in a language when one of them is
// first looked up (with the Arabic ones, which every lookup falls back to):
// a key's area is the file named as its first part ("common" for
// "common.cancel"), so that the start reads only the areas and the language
// it shows, and a module's texts are read when its page first shows.
// readAllInBackground() reads everything else once the user opens the choice
// of language, so that the change finds it read. A lookup of an area being
// read waits for it. Lookups may come from any thread.
class AccStringsData
{
public:
    AccStringsData();
    ~AccStringsData();
    AccStringsData(const AccStringsData &) = delete;
    AccStringsData &operator=(const AccStringsData &) = delete;

    // The table of the embedded resources.
    static const AccStringsData &instance();
    // Reads the languages of the embedded table not read yet on a thread of
    // their own; the first call only.
    static void readAllInBackground();

    // The text of `key` in `locale`; else the Arabic text; else the key itself.
    QString lookup(AccLocale locale, const QString &key) const;
    // Whether `locale` itself has a text for `key` (no fallback).
    bool hasText(AccLocale locale, const QString &key) const;

    // Every key, areas in file-name order and keys in their file's order.
    const QStringList &keys() const;

    // Adds the records of one area file in every language. A later record
    // with a key already present replaces the earlier one in every language.
    // Returns false, and adds nothing, when `bytes` is not a JSON object;
    // values that are not objects and texts that are not strings are skipped.
    bool addArea(const QByteArray &bytes);
    // Adds every "*.json" file of `directory` in file-name order; unreadable
    // or malformed files are skipped.
    void addDirectory(const QString &directory);

private:
    using Languages = std::array<bool, AccLocale::count>;
    // An embedded area file: its name, its path and the languages read.
    struct Area
    {
        QString name;
        QString path;
        Languages read;
    };

    // Reads the area files of `directory` only as their languages are needed.
    void readLazily(const QString &directory);
    // Whether every area is read in `locale`.
    bool isRead(AccLocale locale) const;
    void readAreaOf(const QString &key, AccLocale locale) const;
    void readArea(Area &area, const Languages &languages, bool keys) const;
    void read(const Languages &languages, bool keys) const;
    bool addArea(const QByteArray &bytes, const Languages &languages, bool withKeys) const;
    void startReading(const Languages &languages) const;

    // Written only under m_mutex, and only for a language whose m_ready is
    // still false; read without the lock once it is true, under it before.
    mutable std::array<QHash<QString, QString>, AccLocale::count> m_maps;
    mutable std::array<std::atomic<bool>, AccLocale::count> m_ready{};
    mutable QStringList m_keys;
    mutable QSet<QString> m_known;
    mutable std::atomic<bool> m_keysReady{true};
    // The area files of a lazy table (empty when eager); what each has read
    // is written only under m_mutex.
    mutable QList<Area> m_areas;
    mutable std::mutex m_mutex;
    // The threads reading in the background; joined on destruction.
    mutable std::mutex m_threadsMutex;
    mutable std::vector<std::thread> m_threads;
};
