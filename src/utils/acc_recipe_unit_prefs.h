#pragma once

#include <QString>
#include <QStringList>

// The unit new recipes start with: a choice remembered in the preferences
// (a unit code, or "auto"), or, for "auto", a suggestion made from the
// restaurant's business type (a kitchen weighs its batches in kg, a market
// counts them in pieces).
//
//   const QString choice = AccRecipeUnitPrefs::loadStoredChoice();
//   const QString unit = AccRecipeUnitPrefs::resolveFromChoice(choice, businessType);
class AccRecipeUnitPrefs
{
public:
    // The units a recipe stores, in menu order: "piece", "kg", "g", "L",
    // "plate", "cup", "bottle", "portion". Compared exactly: "L" is one, "l"
    // is not.
    static const QStringList &unitCodes();
    static bool isUnitCode(const QString &unit) { return unitCodes().contains(unit); }
    // The choice that asks for the business type's suggestion.
    static QString autoChoice() { return QStringLiteral("auto"); }
    // The preference that holds the choice.
    static QString preferenceKey() { return QStringLiteral("acc_recipe_default_yield_unit"); }

    // The stored choice, trimmed: a unit code, else "auto" (also when nothing
    // is stored). Throws AccFileException when the preferences cannot be read.
    static QString loadStoredChoice();
    // Stores `choice` trimmed, "auto" for a blank one. Throws AccFileException
    // when the preferences cannot be written.
    static void saveStoredChoice(const QString &choice);

    // `choice` when it is a unit code; else (empty, "auto", anything else) the
    // suggestion for `businessType`.
    static QString resolveFromChoice(const QString &choice, const QString &businessType);
    // "kg" for a business that weighs its batches, else "piece".
    static QString suggestedFromBusinessType(const QString &businessType);
    // True for no business type (the boot summary not loaded yet), a
    // restaurant and the snack trades ("snacks", "salty", "chips", "nuts",
    // "popcorn"), compared trimmed and lower-cased; false for anything else
    // (a market, for example).
    static bool usesKitchenYieldUnits(const QString &businessType);
};
