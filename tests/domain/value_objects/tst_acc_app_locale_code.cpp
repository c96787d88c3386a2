/*
 * Pins how language code text maps to AppLocaleCode and back. A table of texts drives the reading
 * test, and a second test sends each of five values through its name and back. Reading ignores
 * capitals and surrounding blanks, and text that matches no known code gives ar.
 */
#include "domain/value_objects/acc_app_locale_code.h"

#include <QtTest>

Q_DECLARE_METATYPE(AppLocaleCode)

class TstAppLocaleCode : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs a slot with the one of the same name ending in _data, so renaming one means
    // renaming both.
    void fromCode_data();
    void fromCode();
    void namesRoundTrip();
};

void TstAppLocaleCode::fromCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<AppLocaleCode>("expected");

    QTest::newRow("ar") << "ar" << AppLocaleCode::ar;
    QTest::newRow("ku") << "ku" << AppLocaleCode::ku;
    QTest::newRow("fa") << "fa" << AppLocaleCode::fa;
    QTest::newRow("fa in capitals with blanks") << "  FA " << AppLocaleCode::fa;
    QTest::newRow("fas") << "fas" << AppLocaleCode::fa;
    QTest::newRow("per") << "Per" << AppLocaleCode::fa;
    QTest::newRow("tr") << "tr" << AppLocaleCode::tr;
    QTest::newRow("tur") << "TUR" << AppLocaleCode::tr;
    QTest::newRow("en") << "en" << AppLocaleCode::en;
    // A well-formed but unlisted code falls to ar, just as the empty text does.
    QTest::newRow("de") << "de" << AppLocaleCode::ar;
    QTest::newRow("en-US is not en") << "en-US" << AppLocaleCode::ar;
    QTest::newRow("ckb is not ku") << "ckb" << AppLocaleCode::ar;
    QTest::newRow("empty") << "" << AppLocaleCode::ar;
}

void TstAppLocaleCode::fromCode()
{
    QFETCH(QString, code);
    QFETCH(AppLocaleCode, expected);
    QCOMPARE(appLocaleCodeFromCode(code), expected);
}

void TstAppLocaleCode::namesRoundTrip()
{
    QStringList names;
    for (const AppLocaleCode code : {AppLocaleCode::ar, AppLocaleCode::ku, AppLocaleCode::fa,
                                     AppLocaleCode::tr, AppLocaleCode::en}) {
        names << appLocaleCodeName(code);
        QCOMPARE(appLocaleCodeFromCode(appLocaleCodeName(code)), code);
    }
    // The round trip alone would pass with other reversible spellings, so the exact texts are
    // fixed here.
    QCOMPARE(names, (QStringList{"ar", "ku", "fa", "tr", "en"}));
}

QTEST_GUILESS_MAIN(TstAppLocaleCode)
#include "tst_acc_app_locale_code.moc"
