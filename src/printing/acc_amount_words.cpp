/*
 * Spells a money amount in words. accAmountToWords turns away figures it cannot spell, splits the
 * rest into a whole part and a count of sub-units, and sends both through numberWords, which picks
 * the language. The three spellers share one pattern: table lookup below 20, tens and units below
 * 100, and above that the largest fitting scale, with recursion on the count and on the remainder.
 * Currency names come from the printed labels.
 */
#include "printing/acc_amount_words.h"

#include "printing/acc_printer_labels.h"

#include <QStringList>

#include <array>
#include <cmath>

namespace {

// Words 0 to 19 (0 is empty) and the tens 2 to 9 (0 and 1 are empty).
const std::array<const char *, 20> kArabicOnes = {
    "",          "واحد",       "اثنان",      "ثلاثة",      "أربعة",      "خمسة",      "ستة",
    "سبعة",      "ثمانية",     "تسعة",       "عشرة",       "أحد عشر",    "اثنا عشر",  "ثلاثة عشر",
    "أربعة عشر", "خمسة عشر",   "ستة عشر",    "سبعة عشر",   "ثمانية عشر", "تسعة عشر"};
const std::array<const char *, 10> kArabicTens = {"",      "",      "عشرون",  "ثلاثون", "أربعون",
                                                  "خمسون", "ستون",  "سبعون",  "ثمانون", "تسعون"};
const std::array<const char *, 20> kTurkishOnes = {
    "",       "bir",     "iki",     "üç",     "dört",    "beş",     "altı",
    "yedi",   "sekiz",   "dokuz",   "on",     "on bir",  "on iki",  "on üç",
    "on dört", "on beş", "on altı", "on yedi", "on sekiz", "on dokuz"};
const std::array<const char *, 10> kTurkishTens = {"", "", "yirmi", "otuz", "kırk",
                                                   "elli", "altmış", "yetmiş", "seksen", "doksan"};
const std::array<const char *, 20> kEnglishOnes = {
    "",        "one",      "two",       "three",    "four",     "five",    "six",
    "seven",   "eight",    "nine",      "ten",      "eleven",   "twelve",  "thirteen",
    "fourteen", "fifteen", "sixteen",   "seventeen", "eighteen", "nineteen"};
const std::array<const char *, 10> kEnglishTens = {"", "", "twenty", "thirty", "forty",
                                                   "fifty", "sixty", "seventy", "eighty", "ninety"};

// The scales of a number, largest first.
struct Scale
{
    qint64 size;
    const char *arabicOne;
    const char *arabicTwo;
    const char *arabicMore; // after the count
    const char *turkishOne;
    const char *turkishMore; // after the count
    const char *english;     // after the count
};
// Must stay sorted from largest to smallest, because scaleOf takes the first entry that fits. The
// "after the count" texts begin with a space, since they are appended straight to the count's
// words.
const std::array<Scale, 4> kScales = {{
    {1'000'000'000, "مليار", "ملياران", " مليار", "bir milyar", " milyar", " billion"},
    {1'000'000, "مليون", "مليونان", " مليون", "bir milyon", " milyon", " million"},
    {1'000, "ألف", "ألفان", " ألف", "bin", " bin", " thousand"},
    {100, "مائة", "مائتان", " مائة", "yüz", " yüz", " hundred"},
}};

QString word(const char *text)
{
    return QString::fromUtf8(text);
}

const Scale *scaleOf(qint64 n)
{
    for (const Scale &scale : kScales) {
        if (n >= scale.size)
            return &scale;
    }
    // Reached only for n below 100. The spellers dereference the result unchecked, so they must
    // handle those numbers first.
    return nullptr;
}

// The Arabic words of n (1 or more): units before tens ("five and twenty"),
// " و" joined to the next word between the parts.
QString arabic(qint64 n)
{
    if (n < 20)
        return word(kArabicOnes[n]);
    if (n < 100) {
        const QString tens = word(kArabicTens[n / 10]);
        return n % 10 == 0 ? tens : word(kArabicOnes[n % 10]) + QStringLiteral(" و") + tens;
    }
    // Recursion ends because count and rest are both smaller than n. For 2300 the scale is 1000,
    // count 2 takes the dual form without a number word, and the rest of 300 is joined with " و".
    const Scale &scale = *scaleOf(n);
    const qint64 count = n / scale.size;
    const qint64 rest = n % scale.size;
    const QString head = count == 1   ? word(scale.arabicOne)
                         : count == 2 ? word(scale.arabicTwo)
                                      : arabic(count) + word(scale.arabicMore);
    return rest == 0 ? head : head + QStringLiteral(" و") + arabic(rest);
}

QString turkish(qint64 n)
{
    if (n < 20)
        return word(kTurkishOnes[n]);
    if (n < 100) {
        const QString tens = word(kTurkishTens[n / 10]);
        return n % 10 == 0 ? tens : tens + QLatin1Char(' ') + word(kTurkishOnes[n % 10]);
    }
    const Scale &scale = *scaleOf(n);
    const qint64 count = n / scale.size;
    const qint64 rest = n % scale.size;
    // A count of one has its own text because Turkish says "bin" for 1000, not "bir bin", yet "bir
    // milyon" for a million. So 3100 gives "üç bin yüz".
    const QString head = count == 1 ? word(scale.turkishOne) : turkish(count) + word(scale.turkishMore);
    return rest == 0 ? head : head + QLatin1Char(' ') + turkish(rest);
}

QString english(qint64 n)
{
    if (n < 20)
        return word(kEnglishOnes[n]);
    if (n < 100) {
        const QString tens = word(kEnglishTens[n / 10]);
        return n % 10 == 0 ? tens : tens + QLatin1Char('-') + word(kEnglishOnes[n % 10]);
    }
    const Scale &scale = *scaleOf(n);
    const qint64 rest = n % scale.size;
    // English needs no special form for one. 1234 gives "one thousand", then "two hundred" from
    // the rest of 234, then "thirty-four". Counts above 999 billion recurse too: 2'000'000'000'000
    // reads "two thousand billion".
    const QString head = english(n / scale.size) + word(scale.english);
    return rest == 0 ? head : head + QLatin1Char(' ') + english(rest);
}

QString numberWords(qint64 n, AccLocale locale)
{
    // Zero is settled here because the word tables hold an empty text for it; the spellers
    // themselves would return "".
    if (n == 0) {
        switch (locale) {
        case AccLocale::ku:
            return QStringLiteral("سفر");
        case AccLocale::tr:
            return QStringLiteral("sıfır");
        case AccLocale::en:
            return QStringLiteral("zero");
        case AccLocale::ar:
        case AccLocale::fa:
            break;
        }
        return QStringLiteral("صفر");
    }
    if (locale == AccLocale::en)
        return english(n);
    if (locale == AccLocale::tr)
        return turkish(n);
    // Kurdish shares the Arabic words here, though its word for zero above is its own.
    return arabic(n);
}

// The names of a currency's unit and sub-unit: the dollar, the euro and the
// lira have their own, every other code takes the dinar's.
enum class WordsCurrency { usd, eur, lira, dinar, cents, kurus, fils, count };

// One label for each enumerator before count, in the same order; a new currency name has to be
// added at the same place in both.
const AccPrinterLabelTable<WordsCurrency> kCurrencyNames("amount words", {{
    accPrintedLabel("printed.amountWords.usd"),
    accPrintedLabel("printed.amountWords.eur"),
    accPrintedLabel("printed.amountWords.lira"),
    accPrintedLabel("printed.amountWords.dinar"),
    accPrintedLabel("printed.amountWords.cents"),
    accPrintedLabel("printed.amountWords.kurus"),
    accPrintedLabel("printed.amountWords.fils"),
}});

QString currencyUnit(const QString &code, AccLocale locale)
{
    WordsCurrency name = WordsCurrency::dinar;
    if (code == u"USD")
        name = WordsCurrency::usd;
    else if (code == u"EUR")
        name = WordsCurrency::eur;
    else if (code == u"TRY")
        name = WordsCurrency::lira;
    return kCurrencyNames[name].text(locale);
}

QString currencySubunit(const QString &code, AccLocale locale)
{
    WordsCurrency name = WordsCurrency::fils;
    if (code == u"USD" || code == u"EUR")
        name = WordsCurrency::cents;
    else if (code == u"TRY")
        name = WordsCurrency::kurus;
    return kCurrencyNames[name].text(locale);
}

// The fraction as a whole number of sub-units: thousandths for IQD,
// hundredths for every other code.
qint64 fractionPart(const QString &code, double amount, qint64 whole)
{
    // The code must already be in upper case, or "iqd" would be counted in hundredths.
    const double scale = code == u"IQD" ? 1000 : 100;
    // Rounding absorbs binary error: 0.29 times 100 comes out just under 29, and plain truncation
    // would give 28.
    return qint64(std::round((amount - double(whole)) * scale));
}

// 2^63: the first amount whose whole part a signed 64-bit integer cannot hold.
constexpr double kWholeLimit = 9223372036854775808.0;

} // namespace

QString accAmountToWords(AccLocale locale, const QString &currencyCode, double amount)
{
    // Has to run before the cast to qint64, which is undefined for NaN, infinity or a value out of
    // range. Turning away negatives also keeps the table indexes in range.
    if (!std::isfinite(amount) || amount <= 0 || amount >= kWholeLimit)
        return QString();
    const QString code = currencyCode.toUpper();
    // The cast drops the fraction: 12.5 gives 12, and the remaining 0.5 becomes 50 cents.
    const qint64 whole = qint64(amount);
    const qint64 fraction = fractionPart(code, amount, whole);

    QString text = numberWords(whole, locale) + QLatin1Char(' ') + currencyUnit(code, locale);
    // A fraction that rounds to 0 is left out, while a whole part of 0 is still spelled: USD 0.5
    // starts with the word "zero", and USD 0.004 has no cents.
    if (fraction > 0) {
        const bool latin = locale == AccLocale::en || locale == AccLocale::tr;
        text += (latin ? QStringLiteral(" and ") : QStringLiteral(" و")) + numberWords(fraction, locale)
                + QLatin1Char(' ') + currencySubunit(code, locale);
    }
    return text.trimmed();
}
