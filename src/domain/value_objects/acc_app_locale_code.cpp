/*
 * Maps language codes to the enum and back; several spellings share one value, so " FAS " reads as
 * fa and is named "fa" on the way back.
 */
#include "domain/value_objects/acc_app_locale_code.h"

AppLocaleCode appLocaleCodeFromCode(const QString &code)
{
    const QString c = code.trimmed().toLower();
    if (c == u"ku")
        return AppLocaleCode::ku;
    if (c == u"fa" || c == u"fas" || c == u"per")
        return AppLocaleCode::fa;
    if (c == u"tr" || c == u"tur")
        return AppLocaleCode::tr;
    if (c == u"en")
        return AppLocaleCode::en;
    return AppLocaleCode::ar;
}

QString appLocaleCodeName(AppLocaleCode code)
{
    switch (code) {
    case AppLocaleCode::ku:
        return QStringLiteral("ku");
    case AppLocaleCode::fa:
        return QStringLiteral("fa");
    case AppLocaleCode::tr:
        return QStringLiteral("tr");
    case AppLocaleCode::en:
        return QStringLiteral("en");
    // Leaves the switch for the final return, which also gives a text for a value outside the
    // enumerators.
    case AppLocaleCode::ar:
        break;
    }
    return QStringLiteral("ar");
}
