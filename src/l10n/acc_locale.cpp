/*
 * Answers questions about a language from one constant table. fromCode() searches it by code, and
 * the other lookups go straight to a row through index().
 */
#include "l10n/acc_locale.h"

namespace {

struct LocaleInfo
{
    const char16_t *code;
    const char16_t *nativeName;
    Qt::LayoutDirection direction;
    QLocale::Language qtLanguage;
};

// Rows must stand in the order of AccLocale::Value: fa has the value 2 and takes the third row. A
// row out of place would give a language the code and direction of another.
constexpr std::array<LocaleInfo, AccLocale::count> kLocales{{
    {u"ar", u"العربية", Qt::RightToLeft, QLocale::Arabic},
    {u"ku", u"کوردی", Qt::RightToLeft, QLocale::Arabic},
    {u"fa", u"فارسی", Qt::RightToLeft, QLocale::Persian},
    {u"tr", u"Türkçe", Qt::LeftToRight, QLocale::Turkish},
    {u"en", u"English", Qt::LeftToRight, QLocale::English},
}};

} // namespace

AccLocale AccLocale::fromCode(QStringView code)
{
    const QStringView trimmed = code.trimmed();
    for (const AccLocale locale : all()) {
        if (trimmed.compare(QStringView(kLocales[locale.index()].code), Qt::CaseInsensitive) == 0)
            return locale;
    }
    return ar;
}

QString AccLocale::code() const
{
    return QString::fromUtf16(kLocales[index()].code);
}

QString AccLocale::nativeName() const
{
    return QString::fromUtf16(kLocales[index()].nativeName);
}

Qt::LayoutDirection AccLocale::textDirection() const
{
    return kLocales[index()].direction;
}

QLocale AccLocale::materialLocale() const
{
    return QLocale(kLocales[index()].qtLanguage);
}

AppLocaleCode AccLocale::toDomainCode() const
{
    // Going through the code text means the two enums need not number their languages alike.
    return appLocaleCodeFromCode(code());
}
