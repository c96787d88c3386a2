/*
 * Checks how the server address is trimmed, resolved to the canonical one and loaded from the
 * settings, including when the stored value is rewritten. The settings are first redirected to a
 * temporary folder, which must happen before any test stores an address. The loading tests write a
 * value, load it, then read the store again to see what loading left behind.
 */
#include "acc_config.h"
#include "core/acc_settings.h"
#include "core/acc_transport_exception.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

class TstConfig : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    void storeBase(const QVariant &value)
    {
        // The value is read back through a settings object opened anew, so it is synced to the
        // file here. A null value stands for an absent key and removes what an earlier row left.
        auto settings = AccSettings::open();
        if (value.isNull())
            settings->remove(QLatin1String(AccApiSettings::kBaseUrlKey));
        else
            settings->setValue(QLatin1String(AccApiSettings::kBaseUrlKey), value);
        settings->sync();
    }
    QVariant storedBase() { return AccSettings::open()->value(QLatin1String(AccApiSettings::kBaseUrlKey)); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Both formats are redirected, so the user's own settings stay untouched whichever one the
        // program opens; the check on the file name confirms it.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
        QVERIFY(AccSettings::open()->fileName().startsWith(m_dir.path()));
    }

    void normalizeApiBase_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("as is") << "https://x.example/api" << "https://x.example/api";
        QTest::newRow("blanks and one slash") << "  https://x.example/ \t" << "https://x.example";
        QTest::newRow("only one of two slashes") << "https://x.example//" << "https://x.example/";
        QTest::newRow("blank") << "   " << "";
    }
    void normalizeApiBase()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // The leading :: is needed because this slot has the same name as the free function and
        // would hide it.
        QCOMPARE(::normalizeApiBase(text), expected);
    }

    void resolveApiBase_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const QString canonical = accCanonicalApiBase();
        QTest::newRow("canonical") << canonical << canonical;
        QTest::newRow("canonical with slash") << canonical + "/" << canonical;
        QTest::newRow("API host, any path and case")
            << "HTTPS://" + accLegacyApiHost().toUpper() + "/v2/" << canonical;
        QTest::newRow("plain HTTP form in capitals") << QString(canonical).replace("https://", "HTTP://").toUpper()
                                                      << canonical;
        // The closing slash goes first and then /public, but only at the very end: the next row
        // keeps /public/x whole.
        QTest::newRow("canonical with /public") << canonical + "/public/" << canonical;
        QTest::newRow("canonical with /public/x stays") << canonical + "/public/x" << canonical + "/public/x";
        QTest::newRow("custom in capitals stays") << " HTTP://TEST.LOCAL:8080/Acc/ " << "HTTP://TEST.LOCAL:8080/Acc";
    }
    void resolveApiBase()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(::resolveApiBase(text), expected);
        // Resolving a resolved address must change nothing, since an address that loading has
        // written back is resolved again at the next load.
        QCOMPARE(::resolveApiBase(::resolveApiBase(text)), expected);
    }

    void loadBaseUrl_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QVariant>("storedAfter");
        const QString canonical = accCanonicalApiBase();
        QTest::newRow("absent: canonical, nothing written") << QVariant() << canonical << QVariant();
        QTest::newRow("blank: canonical, left alone") << QVariant("  ") << canonical << QVariant("  ");
        QTest::newRow("plain HTTP in capitals: rewritten")
            << QVariant(QString(canonical).replace("https://", "HTTP://").toUpper()) << canonical << QVariant(canonical);
        QTest::newRow("legacy API host: rewritten")
            << QVariant("https://" + accLegacyApiHost() + "/") << canonical << QVariant(canonical);
        QTest::newRow("custom in capitals: used, not rewritten")
            << QVariant("HTTP://TEST.LOCAL:8080") << "HTTP://TEST.LOCAL:8080" << QVariant("HTTP://TEST.LOCAL:8080");
        // Only an address that resolves to the canonical one is written back. Trimming blanks or a
        // slash affects the returned value, and the store keeps its text exactly.
        QTest::newRow("blanks and a slash: normalised, not rewritten")
            << QVariant(" http://127.0.0.1:9/ ") << "http://127.0.0.1:9" << QVariant(" http://127.0.0.1:9/ ");
        QTest::newRow("double slash keeps one")
            << QVariant("http://127.0.0.1:9//") << "http://127.0.0.1:9/" << QVariant("http://127.0.0.1:9//");
    }
    void loadBaseUrl()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, expected);
        QFETCH(QVariant, storedAfter);
        storeBase(stored);
        QCOMPARE(AccApiSettings::loadBaseUrl(), expected);
        // Read after loading, as any rewriting happens inside loadBaseUrl.
        QCOMPARE(storedBase(), storedAfter);
    }

    void loadBaseUrlFailsWhenTheStoreCannotBeRead()
    {
        const QString file = AccSettings::open()->fileName();
        // A folder cannot be made where a file already stands, so the settings file goes first.
        // The result is not checked because there may be no file.
        QFile::remove(file);
        QVERIFY(QDir().mkpath(file)); // a folder where the file should be
        // An unreadable store has to be told apart from an absent key, which quietly gives the
        // canonical address.
        QVERIFY_THROWS_EXCEPTION(AccFileException, AccApiSettings::loadBaseUrl());
        // Clears the blocked path, so that settings opened later can have their file there again.
        QVERIFY(QDir(file).removeRecursively());
    }
};

QTEST_GUILESS_MAIN(TstConfig)
#include "tst_acc_config.moc"
