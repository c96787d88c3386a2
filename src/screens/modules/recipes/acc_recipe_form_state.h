#pragma once

#include "core/acc_async.h"
#include "core/acc_json.h"
#include "data/repositories/acc_repositories.h"
#include "l10n/acc_locale.h"
#include "models/acc_recipe.h"
#include "models/acc_recipe_line_draft.h"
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
// of one portion, and the actions that reach the service (save, delete) or
// leave the form. The form page owns one and draws it; tests drive it against
// the stand-in service.
//
// Costing: an ingredient line costs its quantity at the warehouse's valuation
// of its item (else the cost the line was loaded with, else 0); a sub-recipe
// line costs its portions at its own cost per portion, else at the loaded
// recipe's. The portion cost is the total over the portions one batch gives
// (over the yield when that cannot be told). Figures stay unrounded; the
// screen rounds them for display.
//
// The valuations and the stock of the chosen warehouse are reloaded when it
// changes; each kind of reload is numbered and only the latest one applies,
// so a quick change of warehouse never shows the previous one's figures.
//
//   AccRecipeFormState::Options options;
//   options.recipeId = id;                           // none for a new recipe
//   options.defaultYieldUnit = unit;                 // what new recipes start in
//   options.host = m_host.get();
//   options.onSaved = onSaved;                       // after every save
//   options.onClose = onClose;
//   m_state = new AccRecipeFormState(repositories, std::move(options), this);
//   connect(m_state, &AccRecipeFormState::changed, this, &Page::redraw);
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
        // Where questions, texts and the line dialogs go: the page, or a
        // test's script. Without one nothing is asked (no), told or opened.
        AccHost *host = nullptr;
        // Told after every successful save; the form stays open.
        std::function<void()> onSaved;
        // Closes the form; the host may destroy the state from inside it.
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
    bool saving() const { return m_saving; }
    bool deleting() const { return m_deleting; }
    bool busy() const { return m_saving || m_deleting; }
    // The stored recipe's id: the one opened, or the one the first save made.
    const std::optional<qint64> &recipeId() const { return m_recipeId; }
    // The unit new recipes start in.
    const QString &defaultUnit() const { return m_defaultUnit; }

    const QList<AccJsonObject> &menuItems() const { return m_menuItems; }
    const QList<AccJsonObject> &accItems() const { return m_accItems; }
    const QList<AccJsonObject> &warehouses() const { return m_warehouses; }
    const QList<AccRecipe> &recipes() const { return m_recipes; }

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
    const QHash<qint64, double> &valuationByItemId() const { return m_valuationByItemId; }
    const QHash<qint64, double> &availableQtyByItemId() const { return m_availableQtyByItemId; }
    bool valuationsLoading() const { return m_valuationsLoading; }
    bool stockLoading() const { return m_stockLoading; }

    // ---- costing -----------------------------------------------------------------

    double lineCost(const AccRecipeLineDraft &line) const;
    // The cost per portion of the loaded recipe `id`: "cost_per_portion", else
    // "unit_cost", else 0; 0 for a recipe not among the loaded ones.
    double subRecipeUnitCost(qint64 id) const;
    double totalCost() const;
    // How many portions one batch gives (accRecipePortionsPerBatch of the
    // typed batch and portion); none when either quantity is typed but
    // unreadable ("1,5"), or when the units give a portion no meaning.
    std::optional<double> portionsPerBatch() const;
    // The cost of one portion (of the yield when the portions cannot be
    // told); none when portionsPerBatch() is.
    std::optional<double> unitCost() const;
    // Whether a portion in `portionUnit` can be measured out of a batch in
    // `yieldUnit`: both of one dimension (kg and g, L), or a portion in
    // counted servings (plate, piece...). L with g, or pieces with g, cannot.
    static bool unitsMatch(const QString &yieldUnit, const QString &portionUnit);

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
    bool asking() const { return m_asking; }
    // The loaded recipes that use the recipe `id`, directly or through other
    // recipes (from their sub-recipe lines): none of them may become a line
    // of it, or its costs would go round in a loop.
    QSet<qint64> recipesUsing(qint64 id) const;
    // The loaded recipes the sub-recipe dialog offers: all but this one and
    // those that use it (the lines of a recipe listed without them are read
    // first).
    QCoro::Task<QList<AccRecipe>> subRecipeCandidates();

    // ---- actions -----------------------------------------------------------------

    // The first problem of the form in the current language; none when it
    // can be saved.
    std::optional<QString> validationProblem() const;
    // The body of create and update (costs are never sent).
    AccJsonObject buildPayload() const;
    // Checks, then creates (POST) or updates (PATCH) the recipe; tells
    // "common.saved" and onSaved, and the form stays open. A create answer
    // without an id is a failure. Every failure shows its text, keeps all
    // that was entered and gives false.
    QCoro::Task<bool> save();
    // Asks (destructive), deletes the stored recipe, tells "recipes.deleted"
    // and closes; a new recipe just closes.
    QCoro::Task<> deleteRecipe();
    // Back: closes at once, unless a save runs.
    void back();

    // ---- rules -------------------------------------------------------------------

    // The unit code new recipes start in: `unit` trimmed when it is a unit
    // code, else "kg".
    static QString defaultUnitFor(const QString &unit);
    // A component line of a stored recipe's line row; an ingredient line's
    // cost above 0 goes into `valuations` under its item.
    static AccRecipeLineDraft lineFromRow(const AccJsonObject &row, const QList<AccJsonObject> &accItems,
                                          AccLocale locale, QHash<qint64, double> *valuations);

Q_SIGNALS:
    // Anything shown may have changed: draw again.
    void changed();

private:
    struct Setup;
    static QCoro::Task<Setup> readSetup(AccRepositories repositories, std::optional<qint64> recipeId);
    void applyRecipe(const AccJsonObject &recipe);
    // Each line takes its item's or recipe's name in the current language.
    void renameLines();
    void reloadValuations();
    void reloadAvailableQty();
    std::optional<qint64> warehouseId() const;
    double typedQty(Text which) const;
    // The typed quantity; none when the text is not empty but unreadable.
    bool unreadable(Text which) const;
    // Reads the lines of the loaded recipes whose rows came without them.
    QCoro::Task<> readMissingLines();
    AccHost *host() const;
    void tell(const QString &text) const;

    AccRepositories m_repositories;
    Options m_options;
    QString m_defaultUnit;
    std::optional<qint64> m_recipeId;
    QString m_kind = QStringLiteral("menu");
    std::optional<AccJsonObject> m_menuItem;
    std::optional<AccJsonObject> m_accItem;
    std::optional<AccJsonObject> m_warehouse;
    QString m_texts[3];
    QString m_yieldUnit;
    QString m_portionUnit;
    bool m_isActive = true;
    QList<AccRecipeLineDraft> m_lines;
    QList<AccJsonObject> m_menuItems;
    QList<AccJsonObject> m_accItems;
    QList<AccJsonObject> m_warehouses;
    QList<AccRecipe> m_recipes;
    // The sub-recipes of each loaded recipe, by its id; a recipe whose row
    // came without lines is missing until readMissingLines().
    QHash<qint64, QList<qint64>> m_childRecipes;
    QHash<qint64, double> m_valuationByItemId;
    QHash<qint64, double> m_availableQtyByItemId;
    bool m_loading = true;
    std::optional<QString> m_errorKey;
    std::optional<QString> m_errorText;
    bool m_saving = false;
    bool m_deleting = false;
    bool m_asking = false;
    bool m_valuationsLoading = false;
    bool m_stockLoading = false;
    AccLoadTicket m_setupLoads;
    AccLoadTicket m_valuationLoads;
    AccLoadTicket m_stockLoads;
};
