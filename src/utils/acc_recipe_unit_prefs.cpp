/*
 * Keeps the preferred recipe unit in the settings and turns it into an actual unit. Loading yields
 * a unit code or "auto"; resolving then keeps the code or asks the business type for a suggestion.
 * Nothing is cached between calls, so each load opens the settings anew.
 */
#include "utils/acc_recipe_unit_prefs.h"

#include "core/acc_settings.h"

#include <QSettings>

#include <memory>

const QStringList &AccRecipeUnitPrefs::unitCodes()
{
    static const QStringList codes{QStringLiteral("piece"), QStringLiteral("kg"),    QStringLiteral("g"),
                                   QStringLiteral("L"),     QStringLiteral("plate"), QStringLiteral("cup"),
                                   QStringLiteral("bottle"), QStringLiteral("portion")};
    return codes;
}

QString AccRecipeUnitPrefs::loadStoredChoice()
{
    const std::unique_ptr<QSettings> settings = AccSettings::open();
    // Checked before the value is read, so that unreadable settings throw instead of passing for
    // "auto".
    AccSettings::check(*settings);
    const QString stored = settings->value(preferenceKey(), autoChoice()).toString().trimmed();
    return isUnitCode(stored) ? stored : autoChoice();
}

void AccRecipeUnitPrefs::saveStoredChoice(const QString &choice)
{
    const QString trimmed = choice.trimmed();
    const std::unique_ptr<QSettings> settings = AccSettings::open();
    // The text is not compared with the unit codes here; loadStoredChoice turns an unknown one
    // into "auto".
    settings->setValue(preferenceKey(), trimmed.isEmpty() ? autoChoice() : trimmed);
    // QSettings may delay its writes; sync() forces them now, so the check below can see a failed
    // one.
    settings->sync();
    AccSettings::check(*settings);
}

QString AccRecipeUnitPrefs::resolveFromChoice(const QString &choice, const QString &businessType)
{
    // "auto" is not a unit code, so it reaches the suggestion without a case of its own.
    return isUnitCode(choice) ? choice : suggestedFromBusinessType(businessType);
}

QString AccRecipeUnitPrefs::suggestedFromBusinessType(const QString &businessType)
{
    return usesKitchenYieldUnits(businessType) ? QStringLiteral("kg") : QStringLiteral("piece");
}

bool AccRecipeUnitPrefs::usesKitchenYieldUnits(const QString &businessType)
{
    static const QStringList kitchens{QStringLiteral("restaurant"), QStringLiteral("snacks"), QStringLiteral("salty"),
                                      QStringLiteral("chips"), QStringLiteral("nuts"), QStringLiteral("popcorn")};
    const QString type = businessType.trimmed().toLower();
    return type.isEmpty() || kitchens.contains(type);
}
