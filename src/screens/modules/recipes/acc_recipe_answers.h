#pragma once

#include "core/acc_json.h"
#include "data/repositories/acc_repositories.h"
#include "l10n/acc_locale.h"
#include "models/acc_recipe.h"
#include "models/acc_recipe_line_draft.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

class QObject;

// What the recipe form reads from the service and how it reads the answers:
// the set-up with the first 100 recipes and the stored recipe, the
// warehouse's valuations of the ingredient items, storing a recipe, and a
// stored recipe's fields and lines.

// What the form opens with: the set-up lists, the recipes offered as
// sub-recipes and, for a stored recipe, the recipe.
struct AccRecipeFormSetup
{
    AccRecipeSetupResult setup;
    QList<AccRecipe> recipes;
    std::optional<AccJsonObject> recipe;
};

// Reads the set-up and the recipes, then the stored recipe `recipeId` (not
// when the set-up holds no stock items: the form cannot show then).
QCoro::Task<AccRecipeFormSetup> accReadRecipeFormSetup(AccRepositories repositories, std::optional<qint64> recipeId);

// Creates (POST) or updates (PATCH) the recipe with `body` and gives its id.
// A create answer without one is a failure: a later save would create the
// recipe a second time.
QCoro::Task<qint64> accStoreRecipe(AccRepositories repositories, std::optional<qint64> id, AccJsonObject body);

// The unit valuations of `itemIds` in the warehouse, all asked at once: an
// item without "unit_valuation" values 0. None when any request failed. The
// requests belong to `owner`.
QCoro::Task<std::optional<QHash<qint64, double>>> accReadRecipeValuations(QObject *owner, AccRepositories repositories,
                                                                          QList<qint64> itemIds, qint64 warehouseId);

// A row's "id" as a whole number (0 when it has none).
qint64 accRecipeRowId(const AccJsonObject &row);
const AccJsonObject *accRecipeRowById(const QList<AccJsonObject> &rows, qint64 id);

// The sub-recipes a recipe row names on its lines; none when the row came
// without lines.
std::optional<QList<qint64>> accRecipeChildren(const AccJsonObject &recipe);

// A stored recipe's fields as the form edits them.
struct AccRecipeFields
{
    QString kind;
    std::optional<AccJsonObject> menuItem;
    std::optional<AccJsonObject> accItem;
    std::optional<AccJsonObject> warehouse;
    // The quantities as their inputs show them ("1" when absent).
    QString yieldQty;
    QString yieldUnit;
    QString portionQty;
    QString portionUnit;
    QString notes;
    bool active = true;
    QList<AccRecipeLineDraft> lines;
};

// The lists a stored recipe's references are found in.
struct AccRecipeFormLists
{
    const QList<AccJsonObject> &menuItems;
    const QList<AccJsonObject> &accItems;
    const QList<AccJsonObject> &warehouses;
};

// The fields of the stored `recipe`: its menu item, stock item and
// warehouse as it sends them or found by id among `lists`; a unit that is no
// unit code becomes `defaultUnit`; "is_active" false or 0 is off, anything
// else (absent too) on. An ingredient line's cost above 0 goes into
// `valuations` under its item.
AccRecipeFields accReadRecipeFields(const AccJsonObject &recipe, const AccRecipeFormLists &lists,
                                    const QString &defaultUnit, AccLocale locale, QHash<qint64, double> *valuations);

// A component line of a stored recipe's line row: a sub-recipe line (its
// portions' cost from "unit_cost", else "line_cost" over the portions) or an
// ingredient line, named in `locale` from what the row holds, else from
// `accItems`, else "—".
AccRecipeLineDraft accRecipeLineFromRow(const AccJsonObject &row, const QList<AccJsonObject> &accItems,
                                        AccLocale locale, QHash<qint64, double> *valuations);

// Names each line by its item or recipe in `locale`, from `accItems` or
// `recipes`, keeping its figures; a line whose item or recipe is not among
// them, or has no name that says something, keeps its name. Gives whether a
// name changed.
bool accRenameRecipeLines(QList<AccRecipeLineDraft> &lines, const QList<AccRecipe> &recipes,
                          const QList<AccJsonObject> &accItems, AccLocale locale);

// The sub-recipes of each recipe of `recipes` that came with its lines, by
// its id.
QHash<qint64, QList<qint64>> accRecipeChildrenById(const QList<AccRecipe> &recipes);

// The cost per portion of the recipe `id` among `recipes`:
// "cost_per_portion", else "unit_cost", else 0; 0 for a recipe not among
// them.
double accRecipePortionCost(const QList<AccRecipe> &recipes, qint64 id);

// The "lines" of the body that stores a recipe: {"child_recipe_id", "qty"}
// for a sub-recipe line, {"acc_item_id", "qty"} for an ingredient line.
AccJson accRecipeLinesBody(const QList<AccRecipeLineDraft> &lines);
