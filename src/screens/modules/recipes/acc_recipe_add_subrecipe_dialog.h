#pragma once

#include "core/acc_json.h"
#include "models/acc_recipe.h"
#include "models/acc_recipe_line_draft.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

#include <optional>

class AccElidedLabel;
class AccLabeledField;
class AccNumberEdit;
class QToolButton;

// The body of the sub-recipe line dialog: a ready recipe chosen from the
// table of the form's recipes, the number of its portions the recipe uses,
// and, before confirming, how much of the sub-recipe's portion unit that
// deducts from stock and what those portions cost. Open it through
// showAccRecipeAddSubRecipeDialog.
//
// The portions are read as every typed number of the program (1,250 is 1250;
// 1,5 is unreadable, and like an empty text or 0 is refused with the
// field's own "recipes.subRecipePortionsRequired"). An edited line shows its portions unrounded and its
// recipe when the form's recipes hold it; otherwise nothing is chosen.
class AccRecipeAddSubRecipeDialog : public QWidget
{
    Q_OBJECT

public:
    AccRecipeAddSubRecipeDialog(std::optional<AccRecipeLineDraft> edit, std::optional<qint64> currentRecipeId,
                                QList<AccRecipe> recipes, QWidget *parent = nullptr);

    AccElidedLabel *recipeText() const { return m_recipeText; }
    QToolButton *pickButton() const { return m_pick; }
    AccElidedLabel *yieldLine() const { return m_yieldLine; }
    AccElidedLabel *portionLine() const { return m_portionLine; }
    AccNumberEdit *portionsField() const { return m_portions; }
    AccElidedLabel *deductPreview() const { return m_deductPreview; }
    AccElidedLabel *costPreview() const { return m_costPreview; }

    const std::optional<AccRecipe> &selected() const { return m_selected; }
    // The typed portions; 0 when the text is empty or unreadable.
    double portionsCount() const;
    // The chosen recipe's portion quantity; 0 without one.
    double portionQty() const;
    // What the typed portions take from stock, in the portion's unit.
    double deductQty() const { return portionsCount() * portionQty(); }
    // The chosen recipe's cost per portion ("cost_per_portion", else
    // "unit_cost"); 0 without a readable one.
    double costPerPortion() const;
    // The cost of the typed portions; 0 when they are not above 0.
    double portionsCost() const;
    // Whether the deduct and cost previews show.
    bool showsPreviews() const;
    // The recipes the picker offers: all but the one being edited in the form.
    QList<AccJsonObject> pickerRows() const;

    // Opens the picker; a row chosen there becomes the chosen recipe.
    void pickRecipe();
    // The line to return, or none after showing why not ("Select a ready
    // recipe", then "Enter a quantity greater than zero") in a snack bar;
    // what was entered stays.
    std::optional<AccRecipeLineDraft> confirm();

private:
    void relabel();
    void choose(const AccJsonObject &row);
    void showRecipe();
    void showPreviews();

    std::optional<qint64> m_currentRecipeId;
    QList<AccRecipe> m_recipes;
    std::optional<AccRecipe> m_selected;

    AccLabeledField *m_recipeField = nullptr;
    AccElidedLabel *m_recipeText = nullptr;
    QToolButton *m_pick = nullptr;
    AccElidedLabel *m_yieldLine = nullptr;
    AccElidedLabel *m_portionLine = nullptr;
    AccLabeledField *m_portionsLabel = nullptr;
    AccNumberEdit *m_portions = nullptr;
    AccElidedLabel *m_deductPreview = nullptr;
    AccElidedLabel *m_costPreview = nullptr;
};

// Opens the sub-recipe line dialog over the window of `context` and gives the
// line confirmed in it, or none when it was cancelled or closed. `edit` is the
// line to change (none for a new one), `currentRecipeId` the recipe open in
// the form (never offered), `recipes` the recipes the form loaded with their
// costs. The returned line names the recipe's id, its display name in the
// current language, the portions and the recipe's cost per portion (none when
// the recipe has no readable one). Duplicates are the form's business.
//
//   const std::optional<AccRecipeLineDraft> line =
//       co_await showAccRecipeAddSubRecipeDialog(this, std::nullopt, m_recipeId, m_recipes);
//   if (!self || !line) co_return;
QCoro::Task<std::optional<AccRecipeLineDraft>>
showAccRecipeAddSubRecipeDialog(QWidget *context, std::optional<AccRecipeLineDraft> edit,
                                std::optional<qint64> currentRecipeId, QList<AccRecipe> recipes);
