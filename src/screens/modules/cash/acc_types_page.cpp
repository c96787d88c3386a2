/*
 * Shows the categories and the types of one AccTypesSide as two tabs, each an AccListPage with its
 * own tab bar and filters. Whichever list reloads asks for both lists in listOf, which stores the
 * answer in the page, hands it to the forms and lookup fields, then starts the other list, whose
 * load takes the stored answer by way of m_fresh. Filter choices live in three optional members
 * that keeps reads, with no new request. The constructor must make the forms before the filters,
 * and both tab bars before connecting them.
 */
#include "screens/modules/cash/acc_types_page.h"

#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "l10n/acc_localized_name.h"
#include "models/acc_json_record.h"
#include "screens/acc_page_context.h"
#include "screens/modules/cash/acc_type_category_field.h"
#include "screens/modules/cash/acc_type_forms.h"
#include "theme/acc_colors.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_content_card.h"
#include "widgets/acc_filter_bar.h"
#include "widgets/acc_list_page.h"
#include "widgets/acc_lookup_field.h"
#include "widgets/acc_lookup_resolvers.h"
#include "widgets/acc_page_layout.h"
#include "widgets/acc_sheet_actions.h"
#include "widgets/acc_table_cell.h"

#include <QPointer>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

// One load of a tab: the page's list of that kind, as records.
QCoro::Task<AccListAnswer<AccJsonRecord>> answerOf(QCoro::Task<QList<AccJsonObject>> rows)
{
    // The task is a by-value parameter, so it lives in this coroutine's frame until the await
    // ends. An exception rethrown by listOf passes through here to the list that asked.
    const QList<AccJsonObject> objects = co_await std::move(rows);
    AccListAnswer<AccJsonRecord> answer;
    for (const AccJsonObject &row : objects)
        answer.rows.append(AccJsonRecord(row));
    co_return answer;
}

QString idText(const AccJsonRecord &row)
{
    const std::optional<qint64> id = asInt(row.json(), "id");
    return id ? QString::number(*id) : QString();
}

bool sameId(const AccJsonObject &row, const char *key, const std::optional<AccJsonObject> &chosen)
{
    // With no choice every row passes. Otherwise both sides are compared as optional numbers: with
    // a chosen record of id 7, a row with 7 under the key passes, while one with 3 or with no such
    // number does not.
    return !chosen || asInt(row, key) == asInt(*chosen, "id");
}

QList<AccTableColumn<AccJsonRecord>> columnsOf(const QString &area, bool types)
{
    QList<AccTableColumn<AccJsonRecord>> columns = {
        {.labelKey = area + QStringLiteral(".colCode"), .width = 72, .minWidth = 56,
         .fitContent = true, .cell = [](int, const AccJsonRecord &row) {
             return accTextCell(asString(row.json(), "code").value_or(QString()), AccColors::text, 800);
         }},
        {.labelKey = area + QStringLiteral(".colName"), .width = types ? 140.0 : 160.0, .minWidth = 96,
         .cell = [](int, const AccJsonRecord &row) {
             return accTextCell(AccLocalizedName::resolve(row.json(), accLanguage()));
         }},
    };
    if (types) {
        columns.append({.labelKey = area + QStringLiteral(".colCategory"), .width = 120, .minWidth = 80,
                        .cell = [](int, const AccJsonRecord &row) {
                            // A type without a category object shows a dash, so the pointer must
                            // be checked before it is read.
                            const AccJsonObject *category = asMap(row.json(), "category");
                            return accTextCell(category ? AccLocalizedName::resolve(*category, accLanguage()) : accDash);
                        }});
    }
    columns.append({.labelKey = QStringLiteral("common.status"), .align = AccAlign::center, .width = 76,
                    .minWidth = 64, .fitContent = true,
                    .cell = [](int, const AccJsonRecord &row) {
                        return accStatusChip(asBool(row.json(), "is_active", true),
                                             accT(QStringLiteral("common.active")),
                                             accT(QStringLiteral("common.inactive")));
                    }});
    return columns;
}

} // namespace

// Only the address of the side is kept, so it must outlive the page; the static sides from
// expense() and receipt() do.
AccTypesPage::AccTypesPage(const AccTypesSide &side, AccRepositories repositories, QWidget *parent)
    : QWidget(parent), m_side(&side), m_repositories(std::move(repositories))
{
    setObjectName(side.area() + QStringLiteral("TypesPage"));
    // Made before the loop below, because filterCard asks m_forms for the types' category field.
    // The callback lets the forms start a reload through the page.
    m_forms = new AccTypeForms(this, side, m_repositories, [this] { return reloadBoth(); });

    m_stack = new QStackedWidget;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_stack);

    const AccTypesSide *sidePointer = &side;
    const AccRepositories bundle = m_repositories;
    AccApi *api = &m_repositories.api();
    const QString area = side.area();
    // The order matters: categories become stack index 0 and types index 1, the same numbers as
    // the tabs and as false and true used as array indexes.
    for (const bool types : {false, true}) {
        auto *list = new AccListPage;
        (types ? m_typesList : m_categoriesList) = list;
        AccSheetActions *sheets = new AccSheetActions(list, {
            .exportStem = side.sheetStem(types),
            .exportList = [sidePointer, api, types] { return sidePointer->exportList(*api, types); },
            .templateName = side.sheetStem(types) + QStringLiteral("-import-template.xlsx"),
            .importTemplate = [sidePointer, api, types] { return sidePointer->importTemplate(*api, types); },
            .importFile = [sidePointer, api, types](QString path) {
                return sidePointer->importFile(*api, types, std::move(path));
            },
            .imported = [list] { list->reload(); },
        });
        (types ? m_typeSheets : m_categorySheets) = sheets;
        const QString kind = types ? QStringLiteral("Type") : QStringLiteral("Category");
        list->setUp<AccJsonRecord>({
            .titleKey = area + QStringLiteral(".title"),
            .emptyKey = area + (types ? QStringLiteral(".emptyTypes") : QStringLiteral(".emptyCategories")),
            .columns = columnsOf(area, types),
            .rowNumbers = true,
            .load = [this, types](AccListQuery) { return answerOf(listOf(types)); },
            .rowId = idText,
            .selectable = false,
            .keep = [this, types](const AccJsonRecord &row) { return keeps(types, row.json()); },
            .addKey = area + QStringLiteral(".add") + kind,
            .onAdd = [this, types] { types ? m_forms->openTypeForm() : m_forms->openCategoryForm(); },
            .actions = {sheets->buttons()},
            .filters = filterArea(types),
            .sheets = sheets,
            .everyLoadFirst = true,
            .edit = [this, types](const AccJsonRecord &row) {
                types ? m_forms->openTypeForm(row.json()) : m_forms->openCategoryForm(row.json());
            },
            .rowActions = {.editKey = area + QStringLiteral(".edit") + kind,
                           .blockedKey = area + QStringLiteral(".delete") + kind + QStringLiteral("Blocked"),
                           .confirmKey = area + QStringLiteral(".confirmDelete") + kind,
                           .deletedKey = area + QStringLiteral(".deleted") + kind,
                           .remove = [sidePointer, bundle, types](qint64 id) {
                               return types ? sidePointer->removeType(bundle, id)
                                            : sidePointer->removeCategory(bundle, id);
                           },
                           .canDelete = accDeletableUnlessRefused},
        });
        m_stack->addWidget(list);
    }
    // Connected only after both bars exist and have their starting index, so the set-up itself
    // does not switch the stack.
    for (QTabBar *bar : m_tabBars) {
        connect(bar, &QTabBar::currentChanged, this, [this](int index) {
            for (QTabBar *other : m_tabBars) {
                // Without the blocker, moving the other bar would emit currentChanged and run this
                // handler a second time.
                const QSignalBlocker quiet(other);
                other->setCurrentIndex(index);
            }
            m_stack->setCurrentIndex(index);
        });
    }
    relabel();
    accOnLocaleChanged(this, [this] { relabel(); });
    // One reload is enough to fill both tabs, since listOf starts the types list once the answer
    // is stored.
    m_categoriesList->reload();
}

// Each tab's filter card with the tab bar under it; the two tabs' bars
// move together.
QWidget *AccTypesPage::filterArea(bool types)
{
    auto *bar = new QTabBar;
    bar->addTab(QString());
    bar->addTab(QString());
    bar->setExpanding(false);
    // Each bar is seen only on its own page of the stack, so it starts on that page's tab.
    // Clicking tab 1 on the categories' bar sets both bars and the stack to 1; clicking tab 0 on
    // the types' bar brings all three back to 0.
    bar->setCurrentIndex(types ? 1 : 0);
    m_tabBars[types] = bar;
    auto *area = new QWidget;
    auto *column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(filterCard(types));
    column->addWidget(new AccTabHeader(bar));
    return area;
}

QWidget *AccTypesPage::filterCard(bool types)
{
    auto *bar = new AccFilterBar(m_side->area() + (types ? QStringLiteral("TypeFilters") : QStringLiteral("CategoryFilters")));
    const AccTypesSide *side = m_side;
    const auto display = [](const AccJsonObject &row) { return accUnitDisplay(row, accLanguage()); };
    if (!types) {
        m_categorySearch = new AccLookupField(
            std::nullopt, {},
            [this](const std::optional<AccJsonObject> &row) {
                // The choice is stored before redraw, because keeps reads it when the rows are
                // filtered. An empty row leaves no choice and brings back every category.
                m_categoryChoice.reset();
                if (row)
                    m_categoryChoice.emplace(*row);
                m_categorySearch->setValue(row);
                redraw(false);
            },
            display,
            [](const QList<AccJsonObject> &rows, const QString &typed) {
                return accResolveUnitByCodeOrName(rows, typed, accLanguage());
            },
            [this, side](QString query) { return side->pickCategory(this, m_categorySearch->rows(), std::move(query)); });
        bar->addField(QStringLiteral("common.search"), m_categorySearch, 240);
        return bar;
    }
    m_typeSearch = new AccLookupField(
        std::nullopt, {},
        [this](const std::optional<AccJsonObject> &row) {
            m_typeChoice.reset();
            if (row)
                m_typeChoice.emplace(*row);
            m_typeSearch->setValue(row);
            redraw(true);
        },
        display,
        [](const QList<AccJsonObject> &rows, const QString &typed) {
            return accResolveExpenseTypeByCodeOrName(rows, typed, accLanguage());
        },
        [this, side](QString query) { return side->pickType(this, m_typeSearch->rows(), std::move(query)); });
    bar->addField(QStringLiteral("common.search"), m_typeSearch, 240);
    m_typeCategoryFilter = m_forms->categoryLookupField(
        std::nullopt,
        [this](const std::optional<AccJsonObject> &row) {
            m_typeCategoryChoice.reset();
            if (row)
                m_typeCategoryChoice.emplace(*row);
            m_typeCategoryFilter->setChosen(row);
            redraw(true);
        },
        QStringLiteral("fieldCategory"), QStringLiteral("filterAllCategories"));
    m_typeCategoryFilter->setFixedWidth(240);
    bar->addWidget(m_typeCategoryFilter);
    return bar;
}

// Both tabs load through here. Say the categories list starts load 1 and an import on the types
// tab starts load 2 before the answer: load 1 finds itself overtaken and changes nothing, while
// load 2 stores both lists, sets m_fresh[false] and reloads the categories list, which then
// returns m_categories without a request.
QCoro::Task<QList<AccJsonObject>> AccTypesPage::listOf(bool types)
{
    // The page can be destroyed during the await, so no member may be touched after it until self
    // has been checked.
    const QPointer<AccTypesPage> self(this);
    if (m_fresh[types]) {
        // The other tab's load has just asked for both lists.
        m_fresh[types] = false;
    } else {
        const quint64 load = m_loads.next();
        auto request = m_side->loadLists(m_repositories);
        AccTypesSide::Lists lists = co_await request;
        if (!self)
            co_return {};
        if (!m_loads.isCurrent(load)) {
            // A later load of both lists is on its way and will show on
            // both tabs; this one keeps what is there.
            if (m_failure)
                std::rethrow_exception(m_failure);
            co_return types ? m_types : m_categories;
        }
        // A list whose request failed comes as none and leaves the earlier rows in place, so the
        // forms and lookup fields keep what they had.
        if (lists.categories)
            m_categories = std::move(*lists.categories);
        if (lists.types)
            m_types = std::move(*lists.types);
        // Replaced on each accepted load, so a load without a failure clears the earlier one.
        m_failure = lists.failure;
        m_forms->setLists(m_categories, m_types);
        m_categorySearch->setRows(m_categories);
        m_typeSearch->setRows(m_types);
        m_typeCategoryFilter->setOptions(m_categories);
        // The flag must be set before the reload, or the other tab's load would ask the service
        // again, and its answer would set this tab off in the same way.
        m_fresh[!types] = true;
        list(!types)->reload();
    }
    // Reached from both branches above, so one failure shows on both tabs, even on the one whose
    // own list did arrive.
    if (m_failure)
        std::rethrow_exception(m_failure);
    co_return types ? m_types : m_categories;
}

QCoro::Task<> AccTypesPage::reloadBoth()
{
    // The categories list stands for both: unless m_fresh[false] is set, its load asks for both
    // lists and, if not overtaken, starts the types list.
    return m_categoriesList->reloaded();
}

bool AccTypesPage::keeps(bool types, const AccJsonObject &row) const
{
    if (!types)
        return sameId(row, "id", m_categoryChoice);
    // Both filters must agree. With category 4 and type 9 chosen, a row with id 9 and category_id
    // 4 stays, and with category_id 5 it is hidden.
    return sameId(row, "category_id", m_typeCategoryChoice) && sameId(row, "id", m_typeChoice);
}

void AccTypesPage::redraw(bool types)
{
    list(types)->redrawRows();
}

void AccTypesPage::relabel()
{
    // Needs both bars, the search fields and both lists, so it can run only after the
    // constructor's loop.
    for (QTabBar *bar : m_tabBars) {
        bar->setTabText(0, m_side->label(u"tabCategories"));
        bar->setTabText(1, m_side->label(u"tabTypes"));
    }
    m_categorySearch->setHint(m_side->label(u"searchCategoriesHint"));
    m_typeSearch->setHint(m_side->label(u"searchTypesHint"));
    for (const bool types : {false, true})
        list(types)->frame()->setSubtitle(m_side->label(u"subtitle"));
}

// The pages of the navigation keys "expense_types" and "receipt_types" (see AccPageFactory).
QWidget *accExpenseTypesPage(const AccPageContext &context, QWidget *parent)
{
    return new AccTypesPage(AccTypesSide::expense(), context.repositories, parent);
}

QWidget *accReceiptTypesPage(const AccPageContext &context, QWidget *parent)
{
    return new AccTypesPage(AccTypesSide::receipt(), context.repositories, parent);
}
