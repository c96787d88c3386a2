/*
 * Runs AccRecipeUnitPrefs against a real settings store that is redirected to a temporary folder,
 * so the tests do not write to the user's own preferences. The init() slot redirects QSettings
 * before a test or data row runs, store() puts a raw value under the preference key, and the tests
 * then load, save or resolve a choice. Rows share one folder and its file, so a test that depends
 * on the stored value sets it first. The failure test moves to a second folder of its own.
 */
#include "core/acc_settings.h"
#include "core/acc_transport_exception.h"
#include "utils/acc_recipe_unit_prefs.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The default yield unit of new recipes: the stored choice, what a business
// type suggests, and failures of the preferences store.
class TestAccRecipeUnitPrefs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void storedChoice_data();
    void storedChoice();
    void savedChoice_data();
    void savedChoice();
    void resolved_data();
    void resolved();
    void storeFailuresReachTheCaller();

private:
    // QSettings::setPath() affects objects created after the call, so this has to run before
    // AccSettings::open().
    void useFolder(const QString &path);
    void store(const QVariant &value);

    // Lives as long as the test object and deletes the folder with it.
    QTemporaryDir m_dir;
};

void TestAccRecipeUnitPrefs::useFolder(const QString &path)
{
    // Both formats are redirected, so the tests need not know which of them AccSettings::open()
    // uses.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path);
}

void TestAccRecipeUnitPrefs::store(const QVariant &value)
{
    const std::unique_ptr<QSettings> settings = AccSettings::open();
    // A null value deletes the key. That gives the "nothing stored" row a truly absent key and
    // clears what an earlier row left in the shared file.
    if (value.isNull())
        settings->remove(AccRecipeUnitPrefs::preferenceKey());
    else
        settings->setValue(AccRecipeUnitPrefs::preferenceKey(), value);
    // Flushes now, because the code under test opens a settings object of its own.
    settings->sync();
}

void TestAccRecipeUnitPrefs::initTestCase()
{
    // A failure here stops the run before any test touches the settings.
    QVERIFY(m_dir.isValid());
}

void TestAccRecipeUnitPrefs::init()
{
    useFolder(m_dir.path());
    // Proves that the redirection took effect. If it did not, the row fails here, before a test
    // could write to real preferences.
    QVERIFY(AccSettings::open()->fileName().startsWith(m_dir.path()));
}

void TestAccRecipeUnitPrefs::storedChoice_data()
{
    QTest::addColumn<QVariant>("stored"); // null: nothing stored
    QTest::addColumn<QString>("choice");
    QTest::newRow("nothing stored") << QVariant() << "auto";
    QTest::newRow("auto") << QVariant("auto") << "auto";
    QTest::newRow("g") << QVariant("g") << "g";
    QTest::newRow("blanks around L") << QVariant(" L ") << "L";
    QTest::newRow("portion stays") << QVariant("portion") << "portion";
    // Codes are matched by case: "L" is accepted above, "l" and "KG" fall back to "auto".
    QTest::newRow("lower-case l is no code") << QVariant("l") << "auto";
    QTest::newRow("KG is no code") << QVariant("KG") << "auto";
    QTest::newRow("blank") << QVariant("  ") << "auto";
    QTest::newRow("a number") << QVariant(5) << "auto";
}

void TestAccRecipeUnitPrefs::storedChoice()
{
    QFETCH(QVariant, stored);
    QFETCH(QString, choice);
    store(stored);
    QCOMPARE(AccRecipeUnitPrefs::loadStoredChoice(), choice);
}

void TestAccRecipeUnitPrefs::savedChoice_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("readBack");
    QTest::newRow("g") << "g" << "g" << "g";
    QTest::newRow("trimmed") << " cup " << "cup" << "cup";
    QTest::newRow("blanks save auto") << "   " << "auto" << "auto";
    QTest::newRow("empty saves auto") << "" << "auto" << "auto";
    // Saving trims the text and turns a blank into "auto", but does not check the code. So "tray"
    // is stored as it is, and it is the load that turns it into "auto".
    QTest::newRow("no other test is made") << "tray" << "tray" << "auto";
}

void TestAccRecipeUnitPrefs::savedChoice()
{
    QFETCH(QString, choice);
    QFETCH(QString, stored);
    QFETCH(QString, readBack);
    // Starts from a value no row expects, so an "auto" result must come from the save and not from
    // an empty store.
    store(QStringLiteral("kg"));
    AccRecipeUnitPrefs::saveStoredChoice(choice);
    // Reads the raw value, since loadStoredChoice() would hide an unknown code behind "auto".
    QCOMPARE(AccSettings::open()->value(AccRecipeUnitPrefs::preferenceKey()).toString(), stored);
    QCOMPARE(AccRecipeUnitPrefs::loadStoredChoice(), readBack);
}

void TestAccRecipeUnitPrefs::resolved_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("businessType"); // "<none>": a null text
    QTest::addColumn<QString>("unit");
    QTest::newRow("no business type") << "auto" << "<none>" << "kg";
    QTest::newRow("empty business type") << "auto" << "" << "kg";
    QTest::newRow("Restaurant with blanks") << "auto" << " Restaurant " << "kg";
    QTest::newRow("popcorn") << "auto" << "popcorn" << "kg";
    QTest::newRow("snacks") << "auto" << "SNACKS" << "kg";
    QTest::newRow("market") << "auto" << "market" << "piece";
    QTest::newRow("a cafe") << "auto" << "cafe" << "piece";
    QTest::newRow("a chosen unit wins") << "g" << "market" << "g";
    QTest::newRow("portion is a code") << "portion" << "restaurant" << "portion";
    // An unknown choice is handled like "auto": "l" is dropped and "market" suggests "piece".
    QTest::newRow("l is no code") << "l" << "market" << "piece";
    QTest::newRow("an empty choice") << "" << "restaurant" << "kg";
}

void TestAccRecipeUnitPrefs::resolved()
{
    QFETCH(QString, choice);
    QFETCH(QString, businessType);
    QFETCH(QString, unit);
    const QString type = businessType == u"<none>" ? QString() : businessType;
    QCOMPARE(AccRecipeUnitPrefs::resolveFromChoice(choice, type), unit);
    // With "auto" the result must equal the plain suggestion, so both functions are held to the
    // same row.
    if (choice == u"auto")
        QCOMPARE(AccRecipeUnitPrefs::suggestedFromBusinessType(type), unit);
}

// A store that cannot be written or read: the caller hears of it.
void TestAccRecipeUnitPrefs::storeFailuresReachTheCaller()
{
    QTemporaryDir broken;
    QVERIFY(broken.isValid());
    useFolder(broken.path());
    // A folder where the preferences file should be.
    const QString file = AccSettings::open()->fileName();
    // mkpath() creates a directory under the exact name of the settings file, so the file can be
    // neither opened nor written.
    QVERIFY(QDir().mkpath(file));
    QVERIFY(QFileInfo(file).isDir());
    QVERIFY_THROWS_EXCEPTION(AccFileException, AccRecipeUnitPrefs::saveStoredChoice(QStringLiteral("g")));
    QVERIFY_THROWS_EXCEPTION(AccFileException, AccRecipeUnitPrefs::loadStoredChoice());
}

QTEST_GUILESS_MAIN(TestAccRecipeUnitPrefs)
#include "tst_acc_recipe_unit_prefs.moc"
