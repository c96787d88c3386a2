#pragma once

#include "data/repositories/acc_repositories.h"
#include "screens/modules/recipes/acc_recipe_form_state.h"
#include "widgets/acc_document_form_page.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class AccDataTable;
class AccDualChoiceSelector;
class AccLabeledField;
class AccLookupField;
class AccRecipeQtyUnitInput;
class AccSwitch;
class AccValueBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QResizeEvent;
class QStackedWidget;

// The recipe form: one menu or prep recipe, created, changed or deleted. It
// draws its AccRecipeFormState on the kit's form page:
// - the top bar: back, the title, the batch's total cost and the portion's
//   cost, Delete once the recipe is stored, Save;
// - the header, wrapping by width: the kind (a choice while new, then
//   read-only), the menu item or the prep's stock item (a lookup while new),
//   the warehouse that costs it, the batch and the portion with their units,
//   the active switch and the notes;
// - the components: Add ready recipe, Add line and the lines table (a line's
//   edit icon, or a double tap, opens it in its dialog).
// Save checks the form (its first problem told), stores the recipe, tells
// "Saved" and onSaved, and the form stays open. Delete asks in the error
// red, deletes, tells "Recipe deleted" and closes. Back closes at once (no
// question about unsaved changes), never while an action runs; Escape does
// nothing, as Back would drop typed work unasked.
//
//   AccRecipeFormState::Options options;
//   options.recipeId = id;                          // none for a new recipe
//   options.defaultYieldUnit = unit;
//   options.onSaved = [this] { reload(); };
//   options.onClose = [this] { closeForm(); };
//   auto *form = new AccRecipeFormPage(repositories, std::move(options), this);
class AccRecipeFormPage : public AccDocumentFormPage
{
    Q_OBJECT

public:
    static constexpr int gap = 12;
    static constexpr int innerSpace = 8;

    // Without `options.host` the page is the host. The set-up starts loading
    // at once.
    AccRecipeFormPage(AccRepositories repositories, AccRecipeFormState::Options options, QWidget *parent = nullptr);
    ~AccRecipeFormPage() override;

    AccRecipeFormState *state() const { return m_state; }

    // ---- the parts, for tests ------------------------------------------------------
    QLabel *costLabel() const { return m_cost; }
    AccDualChoiceSelector *kindSelector() const { return m_kindSelector; }
    AccValueBox *kindBox() const { return m_kindBox; }
    AccLookupField *menuItemField() const { return m_menuLookup; }
    AccLookupField *prepItemField() const { return m_prepLookup; }
    AccValueBox *linkBox() const { return m_linkBox; }
    AccLookupField *warehouseField() const { return m_warehouseLookup; }
    AccRecipeQtyUnitInput *batchInput() const { return m_batch; }
    AccRecipeQtyUnitInput *portionInput() const { return m_portion; }
    AccSwitch *activeSwitch() const { return m_active; }
    QLineEdit *notesEdit() const { return m_notes; }
    QPushButton *addSubRecipeButton() const { return m_addSubRecipe; }
    QPushButton *addLineButton() const { return m_addLine; }
    AccDataTable *linesTable() const { return m_table; }

    // The menu item's name, with its price when above 0: "Name (12,000 IQD)".
    static QString menuLabel(const AccJsonObject &menuItem);

protected:
    void redraw() override;
    void relabel() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<AccFormAction> actions(std::function<void()> close, std::function<void()> saved);
    void buildTitle();
    void buildHeader();
    void buildLines();
    void arrange();
    // Opens the line at `row` in its dialog, unless an action runs.
    void openLine(int row);

    AccRepositories m_repositories;
    AccRecipeFormState *m_state = nullptr;
    QLabel *m_cost = nullptr;

    QWidget *m_header = nullptr;
    QList<AccLabeledField *> m_headerFields;
    QStackedWidget *m_kindStack = nullptr;
    AccDualChoiceSelector *m_kindSelector = nullptr;
    AccValueBox *m_kindBox = nullptr;
    QStackedWidget *m_linkStack = nullptr;
    AccLookupField *m_menuLookup = nullptr;
    AccLookupField *m_prepLookup = nullptr;
    AccValueBox *m_linkBox = nullptr;
    AccLookupField *m_warehouseLookup = nullptr;
    AccRecipeQtyUnitInput *m_batch = nullptr;
    AccRecipeQtyUnitInput *m_portion = nullptr;
    AccSwitch *m_active = nullptr;
    QLineEdit *m_notes = nullptr;

    QWidget *m_linesBlock = nullptr;
    QLabel *m_linesTitle = nullptr;
    QPushButton *m_addSubRecipe = nullptr;
    QPushButton *m_addLine = nullptr;
    AccDataTable *m_table = nullptr;
};
