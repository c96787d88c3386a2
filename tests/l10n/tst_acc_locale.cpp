/*
 * Checks how a language code becomes an AccLocale and what each AccLocale then reports about
 * itself. The tests come in pairs: a _data function fills a table of rows, and its partner runs
 * once per row and fetches the columns by name, so names and types must agree between the two. The
 * first pair feeds in untidy and unknown codes; the second takes the five languages and compares
 * their properties.
 */
#include "l10n/acc_locale.h"

#include <QTest>

class TstAccLocale : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fromCode_data();
    void fromCode();
    void properties_data();
    void properties();
};

void TstAccLocale::fromCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<AccLocale>("locale");
    // The enumerator is wrapped in AccLocale(...) because Qt Test stops the run when a value's
    // type differs from its column's type.
    QTest::newRow("absent") << QString() << AccLocale(AccLocale::ar);
    QTest::newRow("empty") << QStringLiteral("") << AccLocale(AccLocale::ar);
    QTest::newRow("blanks") << QStringLiteral("   ") << AccLocale(AccLocale::ar);
    QTest::newRow("unknown") << QStringLiteral("de") << AccLocale(AccLocale::ar);
    // Begins with "ku", yet gives Arabic: a code has to match as a whole, not by its first
    // letters.
    QTest::newRow("longer code") << QStringLiteral("kur") << AccLocale(AccLocale::ar);
    QTest::newRow("capitals, blank before") << QStringLiteral(" KU") << AccLocale(AccLocale::ku);
    QTest::newRow("fa") << QStringLiteral("fa") << AccLocale(AccLocale::fa);
    QTest::newRow("tr with tab") << QStringLiteral("tr\t") << AccLocale(AccLocale::tr);
    QTest::newRow("En") << QStringLiteral("En") << AccLocale(AccLocale::en);
}

void TstAccLocale::fromCode()
{
    QFETCH(QString, code);
    QFETCH(AccLocale, locale);
    QCOMPARE(AccLocale::fromCode(code), locale);
}

void TstAccLocale::properties_data()
{
    QTest::addColumn<AccLocale>("locale");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("nativeName");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    QTest::addColumn<QLocale::Language>("qtLanguage");
    QTest::newRow("ar") << AccLocale(AccLocale::ar) << 0 << "ar" << QStringLiteral("العربية") << Qt::RightToLeft
                        << QLocale::Arabic;
    // Kurdish has its own code and name, but its materialLocale() is expected to be Arabic.
    QTest::newRow("ku") << AccLocale(AccLocale::ku) << 1 << "ku" << QStringLiteral("کوردی") << Qt::RightToLeft
                        << QLocale::Arabic;
    QTest::newRow("fa") << AccLocale(AccLocale::fa) << 2 << "fa" << QStringLiteral("فارسی") << Qt::RightToLeft
                        << QLocale::Persian;
    QTest::newRow("tr") << AccLocale(AccLocale::tr) << 3 << "tr" << QStringLiteral("Türkçe") << Qt::LeftToRight
                        << QLocale::Turkish;
    QTest::newRow("en") << AccLocale(AccLocale::en) << 4 << "en" << QStringLiteral("English") << Qt::LeftToRight
                        << QLocale::English;
}

void TstAccLocale::properties()
{
    QFETCH(AccLocale, locale);
    QFETCH(int, index);
    QFETCH(QString, code);
    QFETCH(QString, nativeName);
    QFETCH(Qt::LayoutDirection, direction);
    QFETCH(QLocale::Language, qtLanguage);
    QCOMPARE(locale.index(), index);
    // index() must be the position in all(): for "tr" it is 3, and all()[3] has to be Turkish
    // again.
    QCOMPARE(AccLocale::all()[index], locale);
    QCOMPARE(locale.code(), code);
    QCOMPARE(AccLocale::fromCode(code), locale);
    QCOMPARE(locale.nativeName(), nativeName);
    QCOMPARE(locale.textDirection(), direction);
    QCOMPARE(locale.materialLocale().language(), qtLanguage);
}

QTEST_GUILESS_MAIN(TstAccLocale)
#include "tst_acc_locale.moc"
