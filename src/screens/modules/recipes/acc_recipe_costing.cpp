/*
 * Turns the text typed into the recipe form into portions per batch and a cost per portion, and
 * searches the sub-recipe links for loops. Empty and unreadable text both read as 0, so
 * accRecipeTypedPortions() tests for unreadable text before it reads a figure. Its empty result
 * passes through accRecipeUnitCost() as no cost, while 0 portions fall back to the yield.
 */
#include "screens/modules/recipes/acc_recipe_costing.h"

#include "core/acc_json.h"
#include "utils/acc_recipe_utils.h"
#include "utils/acc_typed_number.h"

double accRecipeTypedQty(const QString &text)
{
    return accParseTypedNumber(text).value_or(0);
}

bool accRecipeUnreadableQty(const QString &text)
{
    return !text.trimmed().isEmpty() && !accParseTypedNumber(text);
}

bool accRecipeUnitsMatch(const QString &yieldUnit, const QString &portionUnit)
{
    if (accRecipeIsCountableServingUnit(portionUnit))
        return true;
    const std::optional<AccRecipeUnitDimension> yieldDimension = accRecipeUnitDimension(yieldUnit);
    // The first test matters: two units without a dimension would otherwise compare equal as empty
    // optionals and match.
    return yieldDimension && yieldDimension == accRecipeUnitDimension(portionUnit);
}

std::optional<double> accRecipeTypedPortions(const QString &yieldQty, const QString &yieldUnit,
                                             const QString &portionQty, const QString &portionUnit)
{
    if (accRecipeUnreadableQty(yieldQty) || accRecipeUnreadableQty(portionQty)
        || !accRecipeUnitsMatch(yieldUnit, portionUnit))
        return std::nullopt;
    AccJsonObject batch;
    batch.emplace("yield_qty", accRecipeTypedQty(yieldQty));
    batch.emplace("yield_unit", yieldUnit.toStdString());
    batch.emplace("portion_qty", accRecipeTypedQty(portionQty));
    batch.emplace("portion_unit", portionUnit.toStdString());
    return accRecipePortionsPerBatch(batch);
}

std::optional<double> accRecipeUnitCost(double total, std::optional<double> portions, const QString &yieldQty)
{
    if (!portions)
        return std::nullopt;
    double over = *portions;
    // Written as a negation so that NaN falls back too. A total of 600 with 0 portions and a yield
    // of "4" gives 150.
    if (!(over > 0))
        over = accRecipeTypedQty(yieldQty);
    if (!(over > 0))
        return 0.0;
    return total / over;
}

QSet<qint64> accRecipesUsing(const QHash<qint64, QList<qint64>> &children, qint64 id)
{
    QSet<qint64> users;
    QList<qint64> reached{id};
    while (!reached.isEmpty()) {
        const qint64 used = reached.takeLast();
        for (auto it = children.cbegin(); it != children.cend(); ++it) {
            // With 2 using 1 and 3 using 2, id 1 reaches 2, then 3. Skipping recipes already found
            // ends the walk on stored loops.
            if (it.key() != id && it.value().contains(used) && !users.contains(it.key())) {
                users.insert(it.key());
                reached.append(it.key());
            }
        }
    }
    return users;
}

std::optional<AccRecipeLineDraft> accRecipeLoopLine(const QList<AccRecipeLineDraft> &lines, std::optional<qint64> id,
                                                    const QHash<qint64, QList<qint64>> &children)
{
    if (!id)
        return std::nullopt;
    const QSet<qint64> users = accRecipesUsing(children, *id);
    for (const AccRecipeLineDraft &line : lines) {
        const std::optional<qint64> child = line.childRecipeId();
        // accRecipesUsing() leaves out the id itself, so it is compared separately.
        if (child && (child == id || users.contains(*child)))
            return line;
    }
    return std::nullopt;
}
