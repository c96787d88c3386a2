/*
 * Checks that a sign-in token survives a write and a read, and that entries left under an old name
 * are deleted once per storage object. SlowSecureStore stands in for the secure store: its
 * deletion suspends on a timer and then fails, which lets other calls overlap with it. The tests
 * start tasks, look at the store while the deletion is pending, and then let accRunTask finish
 * them. All tests share the redirected settings, so a token or old entry can remain from one to
 * the next.
 */
#include "core/acc_settings.h"
#include "core/acc_token_storage.h"
#include "support/acc_test_runner.h"

#include <QCoroTimer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kEntry = QStringLiteral("korvane_acc_token");

// sync() writes the entry out at once, so that settings opened separately afterwards find it.
void storeOldEntry()
{
    auto settings = AccSettings::open();
    settings->setValue(kEntry, QStringLiteral("old-token"));
    settings->sync();
}

bool oldEntryPresent()
{
    return AccSettings::open()->contains(kEntry);
}

// A secure store whose deletion takes a while and is counted.
struct SlowSecureStore
{
    int calls = 0;
    QString entry;
    bool finished = false;

    AccTokenStorage::SecureDelete deleter()
    {
        // The deleter holds a plain pointer to this store, so the store must outlive the storage
        // and its tasks. The tests declare it first, which destroys it last.
        return [this](QString entry) { return remove(this, std::move(entry)); };
    }
    // Static, with everything passed as parameters: a coroutine copies its parameters into its own
    // frame, whereas the captures of a lambda would be gone once the lambda is.
    static QCoro::Task<> remove(SlowSecureStore *self, QString entry)
    {
        ++self->calls;
        self->entry = entry;
        QTimer timer;
        timer.start(50);
        // Suspends here, so the caller regains control with `calls` raised and `finished` still
        // false.
        co_await timer;
        self->finished = true;
        // Fails only after `finished` is set, so a test can tell that the deletion ran to its end
        // and that its error did not reach the caller.
        throw std::runtime_error("no secure store");
    }
};

} // namespace

class TstAccTokenStorage : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Both formats are redirected before any test opens the settings, because setPath does not
        // affect QSettings objects that already exist.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
    }

    void writeThenRead_data()
    {
        QTest::addColumn<QVariant>("written"); // null: none
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("plain") << QVariant("abc") << QVariant("abc");
        QTest::newRow("surrounding blanks dropped") << QVariant("  abc \n") << QVariant("abc");
        QTest::newRow("blanks sign out") << QVariant(" \t ") << QVariant();
        QTest::newRow("empty signs out") << QVariant("") << QVariant();
        QTest::newRow("none signs out") << QVariant() << QVariant();
    }
    void writeThenRead()
    {
        QFETCH(QVariant, written);
        QFETCH(QVariant, expected);
        SlowSecureStore store;
        AccTokenStorage storage(store.deleter());
        // Stores a token first, so a row that expects none proves that the write removed it.
        accRunTask(storage.write(QStringLiteral("previous")));
        accRunTask(storage.write(written.isNull() ? std::nullopt : std::optional<QString>(written.toString())));
        const std::optional<QString> token = accRunTask(storage.read());
        QCOMPARE(token.has_value(), !expected.isNull());
        if (token)
            QCOMPARE(*token, expected.toString());
    }

    void oldEntriesDeletedOnceEvenWhenCallsOverlap()
    {
        storeOldEntry();
        SlowSecureStore store;
        AccTokenStorage storage(store.deleter());

        // Four calls start together; the first one's deletion is still running
        // while the others go through.
        auto first = storage.read();
        auto second = storage.write(QStringLiteral("tok"));
        auto third = storage.read();
        auto fourth = storage.read();
        // A QCoro task runs at once up to its first suspension, so all four calls have begun here
        // without an event loop, and only one has reached the store.
        QCOMPARE(store.calls, 1);
        QCOMPARE(store.entry, kEntry);
        QVERIFY(!store.finished);
        // The later calls are finished before the first. The third must read "tok", since the
        // write was started ahead of it.
        accRunTask(std::move(second));
        QCOMPARE(accRunTask(std::move(third)), std::optional<QString>(QStringLiteral("tok")));
        accRunTask(std::move(fourth));
        accRunTask(std::move(first)); // the failure of the secure store is swallowed
        QVERIFY(store.finished);
        QVERIFY(!oldEntryPresent());

        // Later calls of the run leave the store alone.
        storeOldEntry();
        accRunTask(storage.write(std::nullopt));
        QCOMPARE(accRunTask(storage.read()), std::nullopt);
        QCOMPARE(store.calls, 1);
        // The entry put back above is still there, which shows that neither the settings nor the
        // store were searched again.
        QVERIFY(oldEntryPresent());
    }

    // The start-up clears the token without holding up the login screen: a
    // sign-in made while that first deletion is still running is kept.
    void laterWriteWinsOverOneStillWaiting()
    {
        SlowSecureStore store;
        AccTokenStorage storage(store.deleter());
        auto clearing = storage.write(std::nullopt);
        accRunTask(storage.write(QStringLiteral("tok")));
        // The second write came through while the deletion was pending. When the clearing task
        // then resumes, it must notice the newer write and not remove its token.
        QVERIFY(!store.finished);
        accRunTask(std::move(clearing));
        QVERIFY(store.finished);
        QCOMPARE(accRunTask(storage.read()), std::optional<QString>(QStringLiteral("tok")));
    }

    void platformSecureStoreFailureIsIgnored()
    {
        storeOldEntry();
        // With no counting deleter here, the test goes by the outcome: the trimmed token can be
        // read and the old entry is gone from the settings.
        AccTokenStorage storage; // the platform's secure store, absent on test machines
        accRunTask(storage.write(QStringLiteral(" tok ")), 30000);
        QCOMPARE(accRunTask(storage.read()), std::optional<QString>(QStringLiteral("tok")));
        QVERIFY(!oldEntryPresent());
    }
};

QTEST_GUILESS_MAIN(TstAccTokenStorage)
#include "tst_acc_token_storage.moc"
