/*
 * Finds currency names in a constant table and picks the column of the wanted language.
 * localizedName scans the table by normalized code and lets nameIn choose the text; without a
 * match it falls back to the caller's text, then the code, then the dash. fromCurrencyRow feeds it
 * from a JSON row, while count and codeAt let a caller walk the table by position.
 */
#include "utils/acc_currency_names.h"

#include "core/acc_json_coercion.h"
#include "utils/acc_json_display.h"
#include "utils/acc_number_format.h"

#include <array>
#include <iterator>

namespace {

// The table fills these members by position, so reordering them would put names under the wrong
// language. Codes must be upper case, because localizedName upper-cases its key before comparing.
struct CurrencyName
{
    const char *code;
    const char *arabic;
    const char *english;
    const char *persian;
    const char *turkish;
};

// In this order; the texts are UTF-8.
constexpr std::array<CurrencyName, 28> currencyTable{{
    {"IQD", "دينار عراقي", "Iraqi Dinar", "دینار عراق", "Irak Dinarı"},
    {"USD", "دولار أمريكي", "US Dollar", "دلار آمریکا", "ABD Doları"},
    {"EUR", "يورو", "Euro", "یورو", "Euro"},
    {"GBP", "جنيه إسترليني", "British Pound", "پوند انگلیس", "İngiliz Sterlini"},
    {"TRY", "ليرة تركية", "Turkish Lira", "لیره ترکیه", "Türk Lirası"},
    {"AED", "درهم إماراتي", "UAE Dirham", "درهم امارات", "BAE Dirhemi"},
    {"SAR", "ريال سعودي", "Saudi Riyal", "ریال سعودی", "Suudi Riyali"},
    {"KWD", "دينار كويتي", "Kuwaiti Dinar", "دینار کویت", "Kuveyt Dinarı"},
    {"BHD", "دينار بحريني", "Bahraini Dinar", "دینار بحرین", "Bahreyn Dinarı"},
    {"OMR", "ريال عماني", "Omani Rial", "ریال عمان", "Umman Riyali"},
    {"QAR", "ريال قطري", "Qatari Riyal", "ریال قطر", "Katar Riyali"},
    {"JOD", "دينار أردني", "Jordanian Dinar", "دینار اردن", "Ürdün Dinarı"},
    {"EGP", "جنيه مصري", "Egyptian Pound", "پوند مصر", "Mısır Poundu"},
    {"LBP", "ليرة لبنانية", "Lebanese Pound", "لیره لبنان", "Lübnan Lirası"},
    {"SYP", "ليرة سورية", "Syrian Pound", "لیره سوریه", "Suriye Lirası"},
    {"IRR", "ريال إيراني", "Iranian Rial", "ریال ایران", "İran Riyali"},
    {"AFN", "أفغاني", "Afghan Afghani", "افغانی", "Afgan Afganisi"},
    {"PKR", "روبية باكستانية", "Pakistani Rupee", "روپیه پاکستان", "Pakistan Rupisi"},
    {"MAD", "درهم مغربي", "Moroccan Dirham", "درهم مراکش", "Fas Dirhemi"},
    {"TND", "دينار تونسي", "Tunisian Dinar", "دینار تونس", "Tunus Dinarı"},
    {"LYD", "دينار ليبي", "Libyan Dinar", "دینار لیبی", "Libya Dinarı"},
    {"DZD", "دينار جزائري", "Algerian Dinar", "دینار الجزایر", "Cezayir Dinarı"},
    {"CHF", "فرنك سويسري", "Swiss Franc", "فرانک سوئیس", "İsviçre Frangı"},
    {"CAD", "دولار كندي", "Canadian Dollar", "دلار کانادا", "Kanada Doları"},
    {"AUD", "دولار أسترالي", "Australian Dollar", "دلار استرالیا", "Avustralya Doları"},
    {"CNY", "يوان صيني", "Chinese Yuan", "یوآن چین", "Çin Yuanı"},
    {"INR", "روبية هندية", "Indian Rupee", "روپیه هند", "Hindistan Rupisi"},
    {"RUB", "روبل روسي", "Russian Ruble", "روبل روسیه", "Rus Rublesi"},
}};

const char *nameIn(const CurrencyName &entry, AccLocale locale)
{
    // With no default case, compilers that warn about unhandled enum values can point out a new
    // locale, which would otherwise get the Arabic name.
    switch (locale) {
    case AccLocale::fa:
        return entry.persian;
    case AccLocale::tr:
        return entry.turkish;
    case AccLocale::en:
        return entry.english;
    case AccLocale::ar:
    case AccLocale::ku:
        break;
    }
    return entry.arabic;
}

} // namespace

int AccCurrencyNames::count()
{
    return static_cast<int>(std::size(currencyTable));
}

QString AccCurrencyNames::codeAt(int index)
{
    // Negative values must be turned away before the cast below, which would make them huge
    // unsigned indexes.
    if (index < 0 || index >= count())
        return {};
    return QString::fromLatin1(currencyTable[static_cast<size_t>(index)].code);
}

QString AccCurrencyNames::localizedName(const QString &code, AccLocale locale, const QString &fallback)
{
    const QString key = code.trimmed().toUpper();
    for (const CurrencyName &entry : currencyTable) {
        // The table wins over the fallback: "usd" with the fallback "Dollar" gives "US Dollar" in
        // English.
        if (key == QLatin1String(entry.code))
            return QString::fromUtf8(nameIn(entry, locale));
    }
    // Reached only for a code outside the table, blank included: "xyz" with a blank fallback gives
    // "XYZ", and a blank code with a blank fallback gives the dash.
    if (const QString name = fallback.trimmed(); !name.isEmpty())
        return name;
    if (!key.isEmpty())
        return key;
    return accDash;
}

QString AccCurrencyNames::fromCurrencyRow(const AccJson &row, AccLocale locale)
{
    // A name that cannot be read becomes an empty fallback, so an unknown code then shows as
    // itself.
    return localizedName(accJsonTrimmed(row, "code"), locale, asString(row, "name").value_or(QString()));
}
