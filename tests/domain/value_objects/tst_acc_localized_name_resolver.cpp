/*
 * Pins which name is shown when an item has names in only some languages. One table tries
 * combinations of present languages against the five interface languages; the other starts from
 * JSON rows and so also covers reading, trimming and the plain name key. Each interface language
 * has its own order of fallbacks, and a dash is expected when no name exists.
 */
#include "domain/value_objects/acc_localized_name_resolver.h"

#include <QtTest>

Q_DECLARE_METATYPE(AppLocaleCode)

static const QString kDash = QStringLiteral("\u2014");

class TstLocalizedNameResolver : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void chainOfEachLanguage_data();
    void chainOfEachLanguage();
    void rowsOfTheServiceResolve_data();
    void rowsOfTheServiceResolve();
};

// Each row names the languages present (a letter each: a, k, f, t, e) and the
// name expected per interface language. The name of language x is "x-name".
void TstLocalizedNameResolver::chainOfEachLanguage_data()
{
    // Letters in this column only say which languages exist; their order in the text has no
    // effect.
    QTest::addColumn<QString>("present");
    QTest::addColumn<QString>("ar");
    QTest::addColumn<QString>("ku");
    QTest::addColumn<QString>("fa");
    QTest::addColumn<QString>("tr");
    QTest::addColumn<QString>("en");

    QTest::newRow("all") << "akfte" << "a" << "k" << "f" << "t" << "e";
    QTest::newRow("second choices") << "fket" << "f" << "k" << "f" << "t" << "e";
    QTest::newRow("no own language: a missing") << "kfte" << "f" << "k" << "f" << "t" << "e";
    // Rows with two languages show which one is preferred. For English, "at" gives t, "af" gives a
    // and "fk" gives f, so after its own name the order is t, a, f, k.
    QTest::newRow("only Persian and English") << "fe" << "f" << "f" << "f" << "e" << "e";
    QTest::newRow("only English and Kurdish") << "ek" << "e" << "k" << "e" << "e" << "e";
    QTest::newRow("only Kurdish and Turkish") << "kt" << "k" << "k" << "k" << "t" << "t";
    QTest::newRow("only Arabic and Turkish") << "at" << "a" << "a" << "a" << "t" << "t";
    QTest::newRow("only Persian and Kurdish") << "fk" << "f" << "k" << "f" << "f" << "f";
    QTest::newRow("only Arabic and Persian") << "af" << "a" << "a" << "f" << "a" << "a";
    QTest::newRow("only Arabic and English") << "ae" << "a" << "a" << "a" << "e" << "e";
    QTest::newRow("only English and Turkish") << "et" << "e" << "e" << "e" << "t" << "e";
    QTest::newRow("only Turkish") << "t" << "t" << "t" << "t" << "t" << "t";
    QTest::newRow("only Kurdish") << "k" << "k" << "k" << "k" << "k" << "k";
    // The "-" is a table marker that the test turns into kDash, not the text expected on screen.
    QTest::newRow("none") << "" << "-" << "-" << "-" << "-" << "-";
}

void TstLocalizedNameResolver::chainOfEachLanguage()
{
    QFETCH(QString, present);
    // Gives an absent name, not an empty one, for a letter missing from the row.
    const auto name = [&](QChar letter) -> std::optional<QString> {
        if (!present.contains(letter))
            return std::nullopt;
        return QString(letter) + QStringLiteral("-name");
    };
    // The constructor takes English first, then Arabic, Kurdish, Persian and Turkish, unlike the
    // column order. All five share one type, so a swap would compile unnoticed.
    const LocalizedNames names(name(u'e'), name(u'a'), name(u'k'), name(u'f'), name(u't'));

    QFETCH(QString, ar);
    QFETCH(QString, ku);
    QFETCH(QString, fa);
    QFETCH(QString, tr);
    QFETCH(QString, en);
    const std::pair<AppLocaleCode, QString> expectations[] = {
        {AppLocaleCode::ar, ar}, {AppLocaleCode::ku, ku}, {AppLocaleCode::fa, fa},
        {AppLocaleCode::tr, tr}, {AppLocaleCode::en, en}};
    // One row checks all five interface languages against the same names, so a failing comparison
    // ends the row before the later languages are tried.
    for (const auto &[locale, letter] : expectations) {
        const QString expected = letter == u"-" ? kDash : letter + QStringLiteral("-name");
        QCOMPARE(LocalizedNameResolver::resolve(names, locale), expected);
    }
}

void TstLocalizedNameResolver::rowsOfTheServiceResolve_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<AppLocaleCode>("locale");
    QTest::addColumn<QString>("expected");

    const QString rice = QStringLiteral("Rice");
    const QString arabicRice = QStringLiteral("رز");
    for (const AppLocaleCode locale : {AppLocaleCode::ar, AppLocaleCode::ku, AppLocaleCode::fa,
                                       AppLocaleCode::tr, AppLocaleCode::en}) {
        const QString code = appLocaleCodeName(locale);
        // The language code is part of the row name so that the rows made on each pass of the loop
        // can be told apart in the results.
        QTest::addRow("plain name only, %s", qPrintable(code))
            << R"({"name": "Rice"})" << locale << rice;
        QTest::addRow("no name keys, %s", qPrintable(code)) << R"({"id": 4})" << locale << kDash;
        // Arabic is expected even for English, because a plain name counts as English only when no
        // language has a name of its own.
        QTest::addRow("plain and Arabic names, %s", qPrintable(code))
            << R"({"name": "Rice", "name_ar": "رز"})" << locale << arabicRice;
        // A name of blanks only counts as missing, so Arabic also falls to the English name, which
        // comes out trimmed.
        QTest::addRow("names padded with blanks, %s", qPrintable(code))
            << R"({"name_en": " Rice ", "name_ar": "  "})" << locale << rice;
    }
    QTest::newRow("blank Arabic falls to Persian")
        << R"({"name_ar": "  ", "name_fa": "برنج", "name_en": "Rice"})" << AppLocaleCode::ar
        << QStringLiteral("برنج");
}

void TstLocalizedNameResolver::rowsOfTheServiceResolve()
{
    QFETCH(QString, json);
    QFETCH(AppLocaleCode, locale);
    QFETCH(QString, expected);

    const AccJson row = accJsonParse(json.toStdString());
    // resolveJson takes the raw row, so this covers reading the names and choosing one in a single
    // step.
    QCOMPARE(LocalizedNameResolver::resolveJson(row.get_ref<const AccJsonObject &>(), locale),
             expected);
}

QTEST_GUILESS_MAIN(TstLocalizedNameResolver)
#include "tst_acc_localized_name_resolver.moc"
