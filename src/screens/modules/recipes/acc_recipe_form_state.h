#pragma once

#include "core/acc_async.h"
#include "core/acc_json.h"
#include "data/repositories/acc_repositories.h"
#include "data/repositories/acc_written_record.h"
#include "models/acc_recipe.h"
#include "models/acc_recipe_line_draft.h"
#include "screens/modules/recipes/acc_recipe_warehouse_figures.h"
#include "widgets/acc_host.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

// The data and the rules of the recipe form, without widgets: what it offers
// (menu items, stock items, warehouses, the first 100 recipes with their
// costs), the recipe's kind, link, warehouse, batch and portion with their
// units, active flag, notes and component lines, the costing of the batch and
// of one portion, and the tasks that store and remove the recipe. The form
// page owns one, draws it and runs its tasks as the actions of its top bar
// (their questions, busy states and texts are the page's); tests drive it
// against the stand-in service.
//
// Costing: an ingredient line costs its quantity at the warehouse's valuation
// of its item (else the cost the line was loaded with, else 0); a sub-recipe
// line costs its portions at its own cost per portion, else at the loaded
// recipe's; the portion's cost is acc_recipe_costing.h's.
//
//   AccRecipeFormState::Options options;
//   options.recipeId = id;                           // none for a new recipe
//   options.defaultYieldUnit = unit;                 // what new recipes start in
//   options.host = host();
//   m_state = new AccRecipeFormState(repositories, std::move(options), this);
//   connect(m_state, &AccRecipeFormState::changed, this, &Page::refresh);
//   m_state->loadSetup();                            // also the retry of the error state
class AccRecipeFormState : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        // The stored recipe to open; none for a new one.
        std::optional<qint64> recipeId;
        // The unit code new recipes start in; "kg" when it is none.
        QString defaultYieldUnit;
        // Where texts and the line dialogs go: the page, or a test's
        // script. Without one nothing is told or opened.
        AccHost *host = nullptr;
        // The page's: told after every successful save (the form stays
        // open), and what closes the form.
        std::function<void()> onSaved;
        std::function<void()> onClose;
    };

    // The editable texts, each in one input field.
    enum class Text { yieldQty, portionQty, notes };

    AccRecipeFormState(AccRepositories repositories, Options options, QObject *parent = nullptr);
    ~AccRecipeFormState() override;

    // ---- start -------------------------------------------------------------------

    // Reads the setup and the first 100 recipes, then the stored recipe and
    // the figures of its warehouse. A setup without stock items ends with
    // "recipes.noSetup"; any failure (the stored recipe's too) shows its text
    // with a retry, never an empty new recipe. Also the retry.
    void loadSetup();

    // ---- state -------------------------------------------------------------------

    bool loading() const { return m_loading; }
    std::optional<QString> errorText() const;
    bool ready() const { return !m_loading && !errorText(); }
    // The stored recipe's id: the one opened, or the one the first save made.
    const std::optional<qint64> &recipeId() const { return m_recipeId; }
    // The unit new recipes start in.
    const QString &defaultUnit() const { return m_defaultUnit; }

    const QList<AccJsonObject> &menuItems() const { return m_menuItems; }
    const QList<AccJsonObject> &accItems() const { return m_accItems; }
    const QList<AccJsonObject> &warehouses() const { return m_warehouses; }
    const QList<AccRecipe> &recipes() const { return m_recipes; }
    // The menu items a loaded recipe (other than this one) is made for: a
    // menu item takes one recipe, so the picker marks them.
    QSet<qint64> menuItemsWithRecipe() const;

    // "menu" or "prep". Only a new recipe changes kind: "prep" lets the menu
    // item go, "menu" the stock item.
    const QString &kind() const { return m_kind; }
    void setKind(const QString &kind);
    const std::optional<AccJsonObject> &menuItem() const { return m_menuItem; }
    void setMenuItem(const std::optional<AccJsonObject> &item);
    const std::optional<AccJsonObject> &accItem() const { return m_accItem; }
    void setAccItem(const std::optional<AccJsonObject> &item);
    const std::optional<AccJsonObject> &warehouse() const { return m_warehouse; }
    // A new warehouse (none: cleared); its valuations and stock are read
    // side by side (without one the valuations are emptied).
    void setWarehouse(const std::optional<AccJsonObject> &warehouse);

    QString text(Text which) const { return m_texts[int(which)]; }
    void setText(Text which, const QString &value);
    const QString &yieldUnit() const { return m_yieldUnit; }
    void setYieldUnit(const QString &unit);
    const QString &portionUnit() const { return m_portionUnit; }
    void setPortionUnit(const QString &unit);
    bool isActive() const { return m_isActive; }
    void setActive(bool active);

    const QList<AccRecipeLineDraft> &lines() const { return m_lines; }
    // The chosen warehouse's figures (AccRecipeWarehouseFigures).
    const QHash<qint64, double> &valuationByItemId() const { return m_figures->valuations(); }
    const QHash<qint64, double> &availableQtyByItemId() const { return m_figures->stock(); }
    bool valuationsLoading() const { return m_figures->valuationsLoading(); }
    bool stockLoading() const { return m_figures->stockLoading(); }

    // ---- costing -----------------------------------------------------------------

    double lineCost(const AccRecipeLineDraft &line) const;
    // The cost per portion of the loaded recipe `id`: "cost_per_portion", else
    // "unit_cost", else 0; 0 for a recipe not among the loaded ones.
    double subRecipeUnitCost(qint64 id) const;
    double totalCost() const;
    // How many portions one batch gives (accRecipeTypedPortions of the
    // typed batch and portion); none when either quantity is typed but
    // unreadable ("1,5"), or when the units give a portion no meaning.
    std::optional<double> portionsPerBatch() const;
    // The cost of one portion (of the yield when the portions cannot be
    // told); none when portionsPerBatch() is.
    std::optional<double> unitCost() const;

    // ---- lines -------------------------------------------------------------------

    // The line dialog of a new ingredient line, or of the line at `editIndex`
    // (a sub-recipe line opens the sub-recipe dialog). Without a warehouse
    // tells "recipes.warehouseRequired".
    QCoro::Task<> openAddLine(std::optional<int> editIndex = std::nullopt);
    // The sub-recipe dialog for a new line or the sub-recipe line at
    // `editIndex`; tells "recipes.noSubRecipesAvailable" when no other recipe
    // is loaded.
    QCoro::Task<> openAddSubRecipe(std::optional<int> editIndex = std::nullopt);
    // Puts a line a dialog gave: in place of the line at `editIndex`, or
    // appended unless a line of its kind already names its item
    // ("transfers.itemDuplicate") or recipe ("recipes.subRecipeDuplicate").
    // A put ingredient line reloads the valuations. Gives whether it was put.
    bool putLine(const AccRecipeLineDraft &line, std::optional<int> editIndex);
    // Whether a line dialog is open.
    bool addingLine() const { return m_addingLine; }
    // The loaded recipes the sub-recipe dialog offers: all but this one and
    // those that use it (the lines of a recipe listed without them are read
    // first).
    QCoro::Task<QList<AccRecipe>> subRecipeCandidates();

    // ---- tasks ------------------------------------------------------------------

    // The first problem of the form in the current language; none when it
    // can be saved.
    std::optional<QString> validationProblem() const;
    // The body of create and update (costs are never sent).
    AccJsonObject buildPayload() const;
    // The form holds what the recipe does not (yet): its body differs from
    // the recipe's as it was opened or last stored, or from a new recipe's
    // as it started.
    bool hasChanges() const { return buildPayload() != m_storedPayload; }
    // Creates (POST) or updates (PATCH) the recipe and gives its id, the
    // form's from then on. The lines of the recipes listed without them are
    // read first: a problem of validationProblem() then (a loop through one
    // of them) fails with its text, and so does a create answer without an
    // id. A failure keeps all that was entered.
    QCoro::Task<qint64> save();
    // After a save whose answer was lost: a new recipe looked for among the
    // recipes read again (found, the form becomes it: a later save changes
    // it), a stored one read again. Failures reach the caller.
    QCoro::Task<AccWrittenRecord> settleSave();
    // After a delete whose answer was lost: the recipe read again.
    QCoro::Task<AccWrittenRecord> settleDelete() const;
    // Deletes the stored recipe; nothing for a new one.
    QCoro::Task<> deleteRecipe();

    // ---- rules -------------------------------------------------------------------

    // The unit code new recipes start in: `unit` trimmed when it is a unit
    // code, else "kg".
    static QString defaultUnitFor(const QString &unit);

Q_SIGNALS:
    // Anything shown may have changed: draw again.
    void changed();

private:
    void applyRecipe(const AccJsonObject &recipe);
    // Each line takes its item's or recipe's name in the current language.
    void renameLines();
    void reloadValuations();
    std::optional<qint64> warehouseId() const;
    // Reads the lines of the loaded recipes whose rows came without them.
    QCoro::Task<> readMissingLines();
    AccHost *host() const;
    void tell(const QString &text) const;

    AccRepositories m_repositories;
    Options m_options;
    QString m_defaultUnit;
    std::optional<qint64> m_recipeId;
    // The body of the last save sent.
    std::optional<AccJsonObject> m_sent;
    QString m_kind = QStringLiteral("menu");
    std::optional<AccJsonObject> m_menuItem;
    std::optional<AccJsonObject> m_accItem;
    std::optional<AccJsonObject> m_warehouse;
    QString m_texts[3];
    QString m_yieldUnit;
    QString m_portionUnit;
    bool m_isActive = true;
    QList<AccRecipeLineDraft> m_lines;
    // The body of the recipe as it was opened or last stored.
    AccJsonObject m_storedPayload;
    QList<AccJsonObject> m_menuItems;
    QList<AccJsonObject> m_accItems;
    QList<AccJsonObject> m_warehouses;
    QList<AccRecipe> m_recipes;
    // The sub-recipes of each loaded recipe, by its id; a recipe whose row
    // came without lines is missing until readMissingLines().
    QHash<qint64, QList<qint64>> m_childRecipes;
    bool m_loading = true;
    std::optional<QString> m_errorKey;
    std::optional<QString> m_errorText;
    bool m_addingLine = false;
    AccLoadTicket m_setupLoads;
    AccRecipeWarehouseFigures *m_figures = nullptr;
};
