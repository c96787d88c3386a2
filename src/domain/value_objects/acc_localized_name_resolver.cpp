/*
 * Turns the locale into an order of the five names and returns the first one present.
 * resolveJson() reads the names from a row and then takes the same path.
 */
#include "domain/value_objects/acc_localized_name_resolver.h"

#include <array>
#include <optional>

QString LocalizedNameResolver::resolve(const LocalizedNames &names, AppLocaleCode locale)
{
    const auto *ar = &names.nameAr();
    const auto *ku = &names.nameKu();
    const auto *fa = &names.nameFa();
    const auto *tr = &names.nameTr();
    const auto *en = &names.name();

    // The Arabic order is also the starting value, so case ar changes nothing. With only Turkish
    // and English names present it yields the English one.
    std::array<const std::optional<QString> *, 5> chain{ar, fa, en, ku, tr};
    switch (locale) {
    case AppLocaleCode::ar:
        break;
    case AppLocaleCode::ku:
        chain = {ku, ar, fa, en, tr};
        break;
    case AppLocaleCode::fa:
        chain = {fa, ar, en, ku, tr};
        break;
    case AppLocaleCode::tr:
        chain = {tr, en, ar, fa, ku};
        break;
    case AppLocaleCode::en:
        chain = {en, tr, ar, fa, ku};
        break;
    }
    for (const std::optional<QString> *name : chain) {
        if (*name)
            return (*name)->trimmed();
    }
    return QStringLiteral("\u2014");
}

QString LocalizedNameResolver::resolveJson(const AccJsonObject &json, AppLocaleCode locale)
{
    return resolve(LocalizedNames::fromJson(json), locale);
}
