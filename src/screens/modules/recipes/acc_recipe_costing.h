#pragma once

#include "models/acc_recipe_line_draft.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QtGlobal>

#include <optional>

// The arithmetic of the recipe form: its typed quantities, the portions one
// batch gives and the cost of one, and which recipes use which. Figures stay
// unrounded; the screen rounds them for display.

// A typed quantity (G1): 0 when it is empty or unreadable.
double accRecipeTypedQty(const QString &text);
// Whether a typed quantity is not empty but unreadable ("1,5").
bool accRecipeUnreadableQty(const QString &text);

// Whether a portion in `portionUnit` can be measured out of a batch in
// `yieldUnit`: both of one dimension (kg and g, L), or a portion in counted
// servings (plate, piece...). L with g, or pieces with g, cannot.
bool accRecipeUnitsMatch(const QString &yieldUnit, const QString &portionUnit);

// How many portions a batch of the typed `yieldQty` gives in portions of the
// typed `portionQty` (accRecipePortionsPerBatch); none when either is typed
// but unreadable, or when the units give a portion no meaning.
std::optional<double> accRecipeTypedPortions(const QString &yieldQty, const QString &yieldUnit,
                                             const QString &portionQty, const QString &portionUnit);

// The cost of one portion of a batch costing `total`: over `portions` (none
// gives none), else over the typed `yieldQty` when the portions are not above
// 0, else 0.
std::optional<double> accRecipeUnitCost(double total, std::optional<double> portions, const QString &yieldQty);

// The recipes that use the recipe `id`, directly or through others, from
// each recipe's sub-recipes `children`: none of them may become a line of
// it, or its costs would go round in a loop.
QSet<qint64> accRecipesUsing(const QHash<qint64, QList<qint64>> &children, qint64 id);

// The first of `lines` that names the recipe `id` itself or a recipe that
// uses it; none when no line makes a loop (nor for a recipe not stored).
std::optional<AccRecipeLineDraft> accRecipeLoopLine(const QList<AccRecipeLineDraft> &lines, std::optional<qint64> id,
                                                    const QHash<qint64, QList<qint64>> &children);
