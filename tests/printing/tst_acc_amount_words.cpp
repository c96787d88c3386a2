/*
 * Checks how accAmountToWords() spells a money amount, given a locale, a currency code and a
 * double. words_data() holds one row per case, and Qt Test runs words() once for each, comparing
 * the whole returned string. The rows cover rounding of the fraction, number grouping, currency
 * names and the amounts that give an empty text. They share no state, so a new case needs only a
 * new row.
 */
#include "printing/acc_amount_words.h"

#include <QtTest>

#include <limits>

class TstAccAmountWords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void words_data();
    void words();
};

void TstAccAmountWords::words_data()
{
    // The locale travels as a plain int; words() casts it back to AccLocale::Value before the
    // call.
    QTest::addColumn<int>("locale");
    QTest::addColumn<QString>("code");
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("expected");

    const int ar = AccLocale::ar, ku = AccLocale::ku, fa = AccLocale::fa, tr = AccLocale::tr, en = AccLocale::en;
    QTest::newRow("en USD 12.5") << en << QStringLiteral("USD") << 12.5 << QStringLiteral("twelve US dollars and fifty cents");
    // Dinars are split into thousandths: 0.25 * 1000 = 250 fils. A zero whole part is still
    // spelled out when a fraction follows.
    QTest::newRow("en IQD 0.25: three decimals") << en << QStringLiteral("IQD") << 0.25
                                                 << QStringLiteral("zero Iraqi dinars and two hundred fifty fils");
    QTest::newRow("en iqd 1,234,567: code upper-cased, no fraction")
        << en << QStringLiteral("iqd") << 1234567.0
        << QStringLiteral("one million two hundred thirty-four thousand five hundred sixty-seven Iraqi dinars");
    QTest::newRow("tr TRY 1,001.25") << tr << QStringLiteral("TRY") << 1001.25 << QStringLiteral("bin bir Türk lirası and yirmi beş kuruş");
    QTest::newRow("ar IQD 1,500") << ar << QStringLiteral("IQD") << 1500.0 << QStringLiteral("ألف وخمسة مائة دينار عراقي");
    QTest::newRow("ar IQD 2,000,000") << ar << QStringLiteral("IQD") << 2000000.0 << QStringLiteral("مليونان دينار عراقي");
    QTest::newRow("ku IQD 2,000,000") << ku << QStringLiteral("IQD") << 2000000.0 << QStringLiteral("مليونان دیناری عێراقی");
    QTest::newRow("fa EUR 21: units before tens") << fa << QStringLiteral("EUR") << 21.0 << QStringLiteral("واحد وعشرون یورو");
    QTest::newRow("ku USD 0.5: the Kurdish zero") << ku << QStringLiteral("USD") << 0.5 << QStringLiteral("سفر دۆلار وخمسون سەنت");
    // Zero and negative amounts give an empty string, unlike 0.25 above, which does print a zero.
    QTest::newRow("zero") << en << QStringLiteral("IQD") << 0.0 << QStringLiteral("");
    QTest::newRow("negative") << ar << QStringLiteral("USD") << -5.0 << QStringLiteral("");
    // 0.9996 * 1000 = 999.6 rounds to 1000 fils, while the whole part stays at zero.
    QTest::newRow("IQD 0.9996: a thousand fils, not carried") << en << QStringLiteral("IQD") << 0.9996
                                                              << QStringLiteral("zero Iraqi dinars and one thousand fils");
    // The fraction is rounded to hundredths here: 0.456 * 100 = 45.6, so 46.
    QTest::newRow("GBP: dinar names, two decimals") << en << QStringLiteral("GBP") << 3.456 << QStringLiteral("three Iraqi dinars and forty-six fils");
    QTest::newRow("tr 2,000: no blank after bin") << tr << QStringLiteral("IQD") << 2000.0 << QStringLiteral("iki bin Irak dinarı");
    QTest::newRow("tr 2,000,000,000: no blank after milyar") << tr << QStringLiteral("USD") << 2e9 << QStringLiteral("iki milyar ABD doları");
    QTest::newRow("tr 1,000,005") << tr << QStringLiteral("EUR") << 1000005.0 << QStringLiteral("bir milyon beş euro");
    QTest::newRow("ar 325,013") << ar << QStringLiteral("IQD") << 325013.0
                                << QStringLiteral("ثلاثة مائة وخمسة وعشرون ألف وثلاثة عشر دينار عراقي");
    // 9,007,199,254,740,992 has 9,007,199 billions, so the count before "billion" needs its own
    // millions and thousands.
    QTest::newRow("en 2^53: billions of billions")
        << en << QStringLiteral("USD") << 9007199254740992.0
        << QStringLiteral("nine million seven thousand one hundred ninety-nine billion two hundred fifty-four million seven "
           "hundred forty thousand nine hundred ninety-two US dollars");
    // Values with no usable integer part give an empty string: NaN, infinity, and 2^63, which is
    // one more than a signed 64-bit integer can hold.
    QTest::newRow("NaN") << en << QStringLiteral("IQD") << std::numeric_limits<double>::quiet_NaN() << QStringLiteral("");
    QTest::newRow("infinity") << ar << QStringLiteral("IQD") << std::numeric_limits<double>::infinity() << QStringLiteral("");
    QTest::newRow("2^63: too large") << en << QStringLiteral("IQD") << 9223372036854775808.0 << QStringLiteral("");
}

void TstAccAmountWords::words()
{
    QFETCH(int, locale);
    QFETCH(QString, code);
    QFETCH(double, amount);
    QFETCH(QString, expected);
    QCOMPARE(accAmountToWords(AccLocale(AccLocale::Value(locale)), code, amount), expected);
}

QTEST_GUILESS_MAIN(TstAccAmountWords)
#include "tst_acc_amount_words.moc"
