#pragma once

#include "core/acc_async.h"
#include "core/acc_json.h"
#include "data/repositories/acc_repositories.h"
#include "screens/modules/cash/acc_types_side.h"

#include <QCoroTask>
#include <QList>
#include <QStackedWidget>
#include <QWidget>

#include <exception>
#include <optional>

class AccListPage;
class AccLookupField;
class AccSheetActions;
class AccTypeCategoryField;
class AccTypeForms;
class QTabBar;

// The expense types page ("expense_types") and the receipt types page
// ("receipt_types"), by their side: two tabs, the categories and the types,
// each a kit list with its own filters, pencils and bins and spreadsheet
// buttons; the tab bar sits under each tab's filter card, above its table,
// so the page's title and buttons stay on top. One load fetches both lists, the categories first; a failure of
// either shows on both tabs with Retry. Each tab narrows its table by
// records chosen in lookup fields (a category, a type, the types'
// category), in memory. Add and edit open the type and category forms
// (AccTypeForms); a save, a delete or an import reloads both lists.
class AccTypesPage : public QWidget
{
    Q_OBJECT

public:
    AccTypesPage(const AccTypesSide &side, AccRepositories repositories, QWidget *parent = nullptr);

    const AccTypesSide &side() const { return *m_side; }
    // The tab bar shown (each tab shows its own; they move together).
    QTabBar *tabs() const { return m_tabBars[m_stack->currentIndex()]; }
    // The categories list (tab 0) and the types list (tab 1).
    AccListPage *list(bool types) const { return types ? m_typesList : m_categoriesList; }
    AccSheetActions *sheets(bool types) const { return types ? m_typeSheets : m_categorySheets; }
    AccLookupField *categorySearch() const { return m_categorySearch; }
    AccLookupField *typeSearch() const { return m_typeSearch; }
    AccTypeCategoryField *typeCategoryFilter() const { return m_typeCategoryFilter; }
    AccTypeForms *forms() const { return m_forms; }

    // Loads both lists again; ends when both tabs show the answer.
    QCoro::Task<> reloadBoth();

private:
    QCoro::Task<QList<AccJsonObject>> listOf(bool types);
    QWidget *filterArea(bool types);
    QWidget *filterCard(bool types);
    bool keeps(bool types, const AccJsonObject &row) const;
    void redraw(bool types);
    void relabel();

    const AccTypesSide *m_side;
    AccRepositories m_repositories;
    QTabBar *m_tabBars[2] = {nullptr, nullptr};
    QStackedWidget *m_stack = nullptr;
    AccListPage *m_categoriesList = nullptr;
    AccListPage *m_typesList = nullptr;
    AccSheetActions *m_categorySheets = nullptr;
    AccSheetActions *m_typeSheets = nullptr;
    AccTypeForms *m_forms = nullptr;
    AccLookupField *m_categorySearch = nullptr;
    AccLookupField *m_typeSearch = nullptr;
    AccTypeCategoryField *m_typeCategoryFilter = nullptr;

    // The loads of both lists (only the latest one is kept), the answer of
    // the last one, and whether the other tab's next load is to show it
    // rather than ask again.
    AccLoadTicket m_loads;
    QList<AccJsonObject> m_categories;
    QList<AccJsonObject> m_types;
    std::exception_ptr m_failure;
    bool m_fresh[2] = {false, false};
    std::optional<AccJsonObject> m_categoryChoice;
    std::optional<AccJsonObject> m_typeChoice;
    std::optional<AccJsonObject> m_typeCategoryChoice;
};
