#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>

// One component line of a recipe: an ingredient (a stock item and its
// quantity) or a sub-recipe (another recipe and a number of its portions).
// The recipe form keeps a list of them; the line dialogs return one. A line is
// never changed in place: a changed line is a new record.
class AccRecipeLineDraft
{
public:
    // `qty` of the stock item `accItemId`; `unitCost` is a cost per unit the
    // line carries (none for a line added in the form).
    static AccRecipeLineDraft ingredient(qint64 accItemId, QString sku, QString name, double qty,
                                         std::optional<double> unitCost = std::nullopt)
    {
        return AccRecipeLineDraft(accItemId, std::nullopt, std::move(sku), std::move(name), qty, unitCost);
    }
    // `qty` portions of the recipe `childRecipeId`; `unitCost` is a cost per
    // portion.
    static AccRecipeLineDraft subRecipe(qint64 childRecipeId, QString name, double qty,
                                        std::optional<double> unitCost = std::nullopt)
    {
        return AccRecipeLineDraft(std::nullopt, childRecipeId, QString(), std::move(name), qty, unitCost);
    }

    // The stock item of an ingredient line; none on a sub-recipe line.
    std::optional<qint64> accItemId() const { return m_accItemId; }
    // The recipe of a sub-recipe line; none on an ingredient line.
    std::optional<qint64> childRecipeId() const { return m_childRecipeId; }
    bool isSubRecipe() const { return m_childRecipeId.has_value(); }
    // The item's code; empty on a sub-recipe line.
    const QString &sku() const { return m_sku; }
    const QString &name() const { return m_name; }
    // The item's quantity, or the number of portions of the sub-recipe.
    double qty() const { return m_qty; }
    std::optional<double> unitCost() const { return m_unitCost; }

    bool operator==(const AccRecipeLineDraft &other) const = default;

private:
    AccRecipeLineDraft(std::optional<qint64> accItemId, std::optional<qint64> childRecipeId, QString sku,
                       QString name, double qty, std::optional<double> unitCost)
        : m_accItemId(accItemId), m_childRecipeId(childRecipeId), m_sku(std::move(sku)), m_name(std::move(name)),
          m_qty(qty), m_unitCost(unitCost)
    {
    }

    std::optional<qint64> m_accItemId;
    std::optional<qint64> m_childRecipeId;
    QString m_sku;
    QString m_name;
    double m_qty;
    std::optional<double> m_unitCost;
};
