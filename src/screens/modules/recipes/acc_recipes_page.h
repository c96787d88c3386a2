#pragma once

#include "data/repositories/acc_repositories.h"
#include "models/acc_recipe.h"
#include "screens/acc_page_context.h"
#include "widgets/acc_form_list_page.h"
#include "widgets/acc_list_page.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>

class AccRecipeFormPage;
class AccSheetActions;
class QLabel;
class QActionGroup;
class QMenu;
class QPushButton;

// The recipes: fifty to a page with their kind, yield, portion, lines, the
// menu item's sell price and the costs the service works out, searched on
// the service 350 ms after the last key; opened, created and deleted, the
// list exported as a spreadsheet, and the unit new recipes start in chosen
// (remembered in the preferences; "auto" follows the business type). The
// recipe form shows in place of the list.
//
// Loads are numbered, the selection is kept by recipe id, and the rows, the
// page and the range line change together on success only (the list page
// kit). Delete and export are kit actions.
class AccRecipesPage : public AccFormListPage
{
    Q_OBJECT

public:
    static constexpr int perPage = 50;
    static constexpr int searchDelay = 350;

    AccRecipesPage(AccRepositories repositories, std::optional<QString> businessType,
                   AccFormOpenCallback onFormOpenChanged, QWidget *parent = nullptr);
    ~AccRecipesPage() override;

    AccRecipeFormPage *form() const;
    std::optional<AccRecipe> selectedRow() const { return list()->selectedRow<AccRecipe>(); }
    QPushButton *openButton() const { return list()->actionButton(QStringLiteral("open")); }
    QPushButton *yieldUnitPicker() const { return m_unitPicker; }
    QLabel *rangeLine() const { return m_rangeLine; }

    // Opens `row` in the form; a new recipe without one.
    void editRow(const AccRecipe &row);
    void openForm();

    // The default yield unit: the stored choice and the unit it gives.
    const QString &yieldUnitChoice() const { return m_choice; }
    const QString &resolvedYieldUnit() const { return m_resolved; }
    // Stores `choice` and resolves it.
    void chooseYieldUnit(const QString &choice);
    // The business type the shell has now; resolved again only at the next
    // open of the page or choice of the user.
    void setBusinessType(const std::optional<QString> &businessType) { m_businessType = businessType; }

private:
    QList<AccTableColumn<AccRecipe>> columns() const;
    void loadYieldUnitChoice();
    void applyYieldUnitChoice(const QString &choice);
    void relabelUnitPicker();
    void showForm(std::optional<qint64> recipeId);

    AccRepositories m_repositories;
    std::optional<QString> m_businessType;
    QPushButton *m_unitPicker = nullptr;
    QMenu *m_unitMenu = nullptr;
    // The menu's one group: its choices are checked one at a time.
    QActionGroup *m_unitGroup = nullptr;
    QLabel *m_rangeLine = nullptr;
    QString m_choice = QStringLiteral("auto");
    QString m_resolved = QStringLiteral("kg");
};

// The page of the navigation key "recipes".
QWidget *accRecipesPage(const AccPageContext &context, QWidget *parent);
