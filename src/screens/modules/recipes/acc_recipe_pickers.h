#pragma once

#include "widgets/acc_picker_dialogs.h"

#include <QSet>
#include <QString>

#include <optional>

class QWidget;

// The pickers of the recipe editor. Each gives the row the user chose, or
// none when the dialog was closed without a choice.

// Menu items: category, name, price and, for the ids of `withRecipe`,
// "recipes.menuItemHasRecipe" (a menu item takes one recipe); found by their
// names or their category's names.
AccPickerResult showAccRecipeMenuItemPickerDialog(QWidget *context, AccPickerRows rows, QString initialQuery,
                                                  QSet<qint64> withRecipe = {});
// Ready recipes to add to a recipe: every row but the recipe `excludeRecipeId`
// (the one being edited), found by display name.
AccPickerResult showAccRecipeSubRecipePickerDialog(QWidget *context, std::optional<qint64> excludeRecipeId,
                                                   AccPickerRows rows);
