#pragma once

#include "core/acc_async.h"
#include "core/acc_json.h"
#include "core/acc_settled.h"
#include "models/acc_pagination_meta.h"
#include "widgets/acc_action.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_host.h"
#include "widgets/acc_table_column.h"

#include <QCoroTask>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <typeinfo>

class AccPageLayout;
class AccPaginationBar;
class AccSheetActions;

// What one load of a list asks for: the page (from 1), the search text and
// the page's own filters by name.
struct AccListQuery
{
    int page = 1;
    QString search = {};
    QMap<QString, QString> filters = {};

    bool operator==(const AccListQuery &) const = default;
    // The same list (search and filters), whatever the page.
    bool sameList(const AccListQuery &other) const { return search == other.search && filters == other.filters; }
};

// The answer of one load: the rows and, for a paged list, its figures.
template <typename Row>
struct AccListAnswer
{
    QList<Row> rows;
    std::optional<AccPaginationMeta> meta = std::nullopt;
};

// The answer of a list request whose result holds its rows and "meta":
//
//     .load = [api](AccListQuery q) {
//         return accListAnswer(api->listItemsPaged({.page = q.page, .q = q.search}),
//                              &AccItemsListResult::items, &AccItemsListResult::meta);
//     },
template <typename Row, typename Result>
QCoro::Task<AccListAnswer<Row>> accListAnswer(QCoro::Task<Result> request, QList<Row> Result::*rows,
                                              std::optional<AccPaginationMeta> Result::*meta = nullptr)
{
    Result result = co_await std::move(request);
    AccListAnswer<Row> answer{std::move(result.*rows)};
    if (meta)
        answer.meta = std::move(result.*meta);
    co_return answer;
}

// The pencil and the bin of a list's rows, for records that carry "id",
// "can_delete" (only the JSON value true lets a record go) and
// "delete_block_reason". The list page adds the actions column (the last one)
// and runs both buttons as kit actions on its runner (AccAction), each
// row's bin an action of its own:
// - the pencil calls the setup's `edit` with the row;
// - the bin of a blocked record shows why (its trimmed reason, else
//   `blockedKey`) and sends nothing; any other asks "common.delete" with
//   `confirmKey`, a line break and the record's `name`, then runs `remove`
//   while its bin spins and both its buttons rest (the other rows stay
//   usable), shows `deletedKey`, lets the mark go and reloads. A failure
//   shows its text, whatever it is, and leaves the row as it was.
// A row without an id takes no action.
struct AccListRowActions
{
    QString editKey = {};
    QString blockedKey = {};
    QString confirmKey = {};
    QString deletedKey = {};
    // The name under the question (the record's name for the current
    // language unless set).
    std::function<QString(const AccJsonObject &row)> name = {};
    // The delete request of the record `id`.
    std::function<QCoro::Task<>(qint64 id)> remove = {};
    // Whether a record may go, when the list's rule is its own (only the
    // JSON value true of "can_delete" unless set; accDeletableUnlessRefused
    // for a service that refuses only with false).
    std::function<bool(const AccJsonObject &row)> canDelete = {};
};

// A record may go unless its "can_delete" is the JSON value false: missing,
// null, 0 and "false" all allow it (the service still judges the delete).
bool accDeletableUnlessRefused(const AccJsonObject &row);

// One entry of a list's toolbar, in order: an action on the selected row
// (AccAction<Row>, also an icon in each row when inRows), an action of the
// page (AccAction<>), or widgets of the page's own (a spreadsheet button,
// m_sheets->buttons()).
template <typename Row>
struct AccListTool
{
    AccListTool(AccAction<Row> action) : onRow(std::move(action)) {}
    AccListTool(AccAction<> action) : ofPage(std::move(action)) {}
    AccListTool(QWidget *widget) : widgets{widget} {}
    AccListTool(QList<QWidget *> group) : widgets(std::move(group)) {}

    std::optional<AccAction<Row>> onRow;
    std::optional<AccAction<>> ofPage;
    QList<QWidget *> widgets;
};

// What a list page declares (see AccListPage).
template <typename Row>
struct AccListSetup
{
    // The page title and the table's empty text, as label keys.
    QString titleKey = {};
    QString emptyKey = QStringLiteral("common.noRecords");
    QList<AccTableColumn<Row>> columns = {};
    // A first column numbering the rows across the pages of the list
    // ("common.rowNum"): the first row of page p is (p - 1) × rowsPerPage + 1.
    bool rowNumbers = false;
    int rowsPerPage = 50;
    // One load: the rows of the query (and the figures of a paged list).
    std::function<QCoro::Task<AccListAnswer<Row>>(AccListQuery query)> load = {};
    // Told every row of an answer when it is applied (the rows a local
    // search filters, all of them).
    std::function<void(const QList<Row> &rows)> onLoaded = {};
    // A row's id, by which the selection is kept across loads.
    std::function<QString(const Row &row)> rowId = {};
    // What the questions of the row actions name: the row's document number,
    // or its name where it has none (an action's own `subject` wins).
    std::function<QString(const Row &row)> subject = {};
    // False: rows are never selected, by a click or the keyboard (a list whose
    // rows act only through their buttons: the arrows still move to a row and
    // Right and Left to its buttons).
    bool selectable = true;
    // False: the arrows and Enter are left to the table's neighbours (a page
    // with no keys of its own); rows are still selected by a click.
    bool keys = true;
    // Opening a row (Enter, a double click; also a click with openOnTap).
    std::function<void(const Row &row)> open = {};
    bool openOnTap = false;
    // A search field under the toolbar: with localFilter, it filters the loaded
    // rows at each keystroke (comparing texts in their search form,
    // accSearchHolds); without, it loads page 1 of the search, sent as typed.
    bool searchable = false;
    std::function<bool(const Row &row, const QString &search)> localFilter = {};
    // The page's own choices over the loaded rows (lookup fields that pick
    // one record): a row shows only when `keep` lets it through. Call
    // redrawRows() when a choice changes; nothing is loaded for it.
    std::function<bool(const Row &row)> keep = {};
    // The add button (both needed) and the toolbar's actions and controls
    // (see AccListTool and AccAction).
    QString addKey = {};
    std::function<void()> onAdd = {};
    QList<AccListTool<Row>> actions = {};
    // The page's filter bar (it calls setFilter() when a filter changes).
    QWidget *filters = nullptr;
    // The page's spreadsheet buttons (placed among the actions), kept in step
    // with the list: resting while it loads, export while it shows rows.
    AccSheetActions *sheets = nullptr;
    // The pagination bar only when the list has more than one page.
    bool pagesOnlyWhenSeveral = false;
    // Every load shows as a first load: the spinner while it runs, and a
    // failure clears the rows and shows the error with Retry (a list whose
    // reload stands for the whole page, never a page of a longer list).
    bool everyLoadFirst = false;
    // The record count's text, a label key with "{n}" ("common.recordCount"
    // unless set).
    QString countKey = {};
    // The toolbar's order: Refresh, the actions, the count, Add (a page whose
    // tools start with Refresh); else the actions, Refresh, Add, the count.
    bool refreshFirst = false;
    // Rows with a pencil and a bin (rows that are JSON records: `json()`);
    // see AccListRowActions. Both `edit` and `rowActions.remove` needed.
    std::function<void(const Row &row)> edit = {};
    AccListRowActions rowActions = {};
};

// The list page every module list is: toolbar, filters, the data table, the
// pagination bar and the loading, error and empty states, owning its loads.
//
//   auto *page = new AccListPage(this);
//   page->setUp<AccUnit>({
//       .titleKey = QStringLiteral("nav.units"),
//       .columns = unitColumns(),
//       .rowNumbers = true,
//       .load = [repos](AccListQuery) { return unitsAnswer(repos); },
//       .rowId = [](const AccUnit &u) { return QString::number(u.id()); },
//       .open = [this](const AccUnit &u) { openForm(u); },
//       .searchable = true,
//       .localFilter = [](const AccUnit &u, const QString &s) { return accSearchHolds(u.name(), s); },
//       .actions = {AccAction<AccUnit>{.key = QStringLiteral("print"), .labelKey = QStringLiteral("units.print"),
//                                      .glyph = AccIcons::print, .inRows = true,
//                                      .task = [this](AccUnit unit) { return printUnit(unit); }}},
//   });
//   page->reload();
//
// How actions go (AccAction): a toolbar button of an action on a row rests
// without a selected row; its press acts on the selected row (the
// declaration's noneKey is told when a press comes without one), its row
// icon on its own row. The buttons follow the selection, the loads and the
// runs by themselves; refreshActions() reads the declarations' `enabled`
// again when something else they test has changed. An action that `reloads`
// lets the selection go and reloads the list once done.
//
// How loads go:
// - Each load has a number; only the latest one's answer is applied.
// - The rows, the paging figures and the query they answer change together,
//   and only on success.
// - A refresh or a move to another page of the list shown keeps the rows
//   while it runs (the pagination bar turns); when it fails they stay, with
//   their page, and the failure shows in a snack bar.
// - The first load and a load for another search or filter show the spinner;
//   when it fails the rows are cleared and the error state offers a retry,
//   the filter controls keeping what the user chose. With everyLoadFirst,
//   every load goes this way.
// - The selection is kept by row id and cleared when its row is gone; a row
//   without an id is never selected. The row a pencil edits is selected; the
//   one row that New adds is selected once a load shows it. A row is selected on the press of its
//   click; a click on the selected row clears it (unless a click opens
//   rows); a double click opens its row and leaves it selected; Up and Down
//   move it (keeping it in view), Enter opens it.
class AccListPage : public QWidget
{
    Q_OBJECT

public:
    // A search typed into the service search waits this long for more keys.
    static constexpr int searchDelayMs = 300;

    explicit AccListPage(QWidget *parent = nullptr);
    ~AccListPage() override;

    template <typename Row>
    void setUp(AccListSetup<Row> setup);

    // Loads the list again: the query asked for, on its page.
    void reload();
    // As reload(), a task that ends when this load has ended: its answer
    // applied, its failure shown, or its answer dropped for a later load's.
    // Never throws.
    QCoro::Task<> reloaded();
    void goToPage(int page);
    // Another search or filter value: page 1 of the new list.
    void setSearch(const QString &search);
    void setFilter(const QString &name, const QString &value);
    // All the page's filters at once (a filter bar's Apply): page 1 of the
    // list they give, loaded even when they are the filters shown.
    void applyFilters(const QMap<QString, QString> &filters);

    // What the user asked for, and what the rows shown answer (none while
    // nothing is shown).
    AccListQuery query() const { return m_query; }
    std::optional<AccListQuery> shownQuery() const { return m_shownQuery; }
    bool isLoading() const { return m_inFlight; }
    // How long a typed service search waits for more keys (searchDelayMs
    // unless set).
    void setSearchDelay(int ms) { m_searchTimer.setInterval(ms); }
    int searchDelay() const { return m_searchTimer.interval(); }
    // A typed search waits out the delay before it loads.
    bool isSearchDue() const { return m_searchTimer.isActive(); }
    std::optional<QString> errorText() const { return m_error; }
    // The number of rows over all pages of the list shown, as its paging
    // figures tell it; none without them.
    std::optional<qint64> total() const { return m_total; }
    QStringList shownIds() const { return m_shownIds; }
    QString selectedId() const { return m_selectedId; }
    void setSelectedId(const QString &id);
    // The row shown at `index`, and the selected row as shown; none when
    // there is no such row (rows of the type the page was set up with).
    template <typename Row>
    std::optional<Row> rowAt(int index) const
    {
        const Row *row = m_table->rowData<Row>(index);
        return row ? std::optional<Row>(*row) : std::nullopt;
    }
    template <typename Row>
    std::optional<Row> selectedRow() const
    {
        return m_selectedId.isEmpty() ? std::nullopt : rowAt<Row>(int(m_shownIds.indexOf(m_selectedId)));
    }
    // Describes the rows shown again (after what their cells show changed).
    void redrawRows();

    // The bin of a row (see AccListRowActions): the reason it cannot go, or
    // the question, then the request.
    QCoro::Task<> deleteRow(AccJsonObject row);
    // Whether the deletion of the record `id` runs.
    bool isDeleting(qint64 id) const;

    // After a write of a row action lost its answer (AccAction::settle):
    // the list read again. Gone from it, the row `id` was written away (a
    // delete, a post that moves it out); still there, it shows as the
    // service holds it; a failed read leaves it unsure.
    QCoro::Task<AccSettled> readAgain(QString id);
    QSet<qint64> deletingIds() const;

    AccPageLayout *frame() const { return m_frame; }
    AccDataTable *table() const { return m_table; }
    AccPaginationBar *pagination() const { return m_pagination; }

    // ---- actions ----
    // The toolbar button of the declared action `key`; null without one.
    AccBusyButton *actionButton(const QString &key) const;
    // Runs the declared action `key` as its toolbar button does (on the
    // selected row); ends when it has.
    QCoro::Task<> trigger(const QString &key);
    // Runs the declared action `key` on `row` (a row of the type the page
    // was set up with), as its row icon does.
    template <typename Row>
    QCoro::Task<> triggerOn(const QString &key, Row row)
    {
        return triggerOnRow(key, &row, typeid(Row));
    }
    // The task of the action `key` runs.
    bool isRunning(const QString &key) const { return m_runner->isRunning(key); }
    // Reads the actions' `enabled` again.
    void refreshActions();
    // Where the page's actions ask, tell and open (the page itself).
    AccHost *host() const { return m_host.get(); }
    AccActionRunner *runner() const { return m_runner; }

Q_SIGNALS:
    void selectionChanged(const QString &id);
    // An answer was applied, or a failure shown.
    void loadEnded();
    // A load started or ended, or the rows shown changed (a local search).
    void shownChanged();

private:
    // The typed parts of the page, made by setUp().
    struct Typed
    {
        std::function<QCoro::Task<>(AccListQuery query, quint64 load)> run;
        // Shows the loaded rows that pass the local search; returns their ids.
        std::function<QStringList(const QString &localSearch)> show;
        std::function<void(int index)> open;
        // Forgets the loaded rows.
        std::function<void()> clear;
        // The record of a shown row (none past the end); its pencil.
        std::function<std::optional<AccJsonObject>(int index)> record;
        std::function<void(int index)> edit;
        bool localFilter = false;
    };

    // One declared action, its row bound when it runs.
    struct Declared
    {
        QString key;
        QString group;
        QString noneKey;
        bool onRow = false;
        bool inRows = false;
        QString labelKey;
        char16_t glyph = 0;
        AccBusyButton *button = nullptr;
        // The action bound to the shown row `index` (any index for an action
        // of the page); none past the end.
        std::function<std::optional<AccAction<>>(int index)> at;
        // The action bound to a row given by address, of the type `rowType`.
        std::function<AccAction<>(const void *row)> on;
        const std::type_info *rowType = nullptr;
    };

    template <typename Row>
    void declare(QList<AccListTool<Row>> tools, std::function<QString(const Row &row)> subject,
                 std::function<QString(const Row &row)> rowId, QList<QWidget *> *toolbar);

    QCoro::Task<> triggerOnRow(const QString &key, const void *row, const std::type_info &type);
    const Declared *declared(const QString &key) const;
    AccBusyButton *declaredButton(const AccAction<> &looks);
    // The number of the shown row `index` across the pages.
    AccTableCell rowNumberCell(int index) const;

    void install(Typed typed, QString titleKey, QString emptyKey, QString addKey, std::function<void()> onAdd,
                 QList<QWidget *> actions, QWidget *filters, bool searchable, bool openOnTap, bool selectable,
                 bool keys);
    void followSheets(AccSheetActions *sheets);
    void setCountKey(const QString &key);
    void setRefreshFirst(bool first);
    QCoro::Task<> startLoad(AccListQuery query);
    void loaded(const AccListQuery &query, const std::optional<AccPaginationMeta> &meta);
    void failed(const QString &text);
    void showRows();
    void showEmptyText();
    void selectIndex(int index);
    void searchTyped(const QString &text);
    void rowAction(int index, const QString &action);
    // The icons of a row's actions column: the declared row actions, then
    // the pencil and the bin of a JSON row (none: no pencil and bin).
    AccTableCell rowActionsCell(const AccJsonObject *row) const;
    bool hasRowActionsColumn() const;
    bool deletable(const AccJsonObject &row) const;
    QString blockedText(const AccJsonObject &row) const;
    // The pencil and the bin of the record `row` (its id `id`) as actions.
    AccAction<> rowEditAction(int index, qint64 id);
    AccAction<> rowDeleteAction(const AccJsonObject &row, qint64 id);
    // Draws the rows again when the deletions they show have changed.
    void followDeletions();

    AccPageLayout *m_frame = nullptr;
    AccDataTable *m_table = nullptr;
    AccPaginationBar *m_pagination = nullptr;
    Typed m_typed;
    AccLoadTicket m_loads;
    bool m_inFlight = false;
    bool m_keepsRows = false;  // the load in flight keeps the rows when it fails
    bool m_pagesOnlyWhenSeveral = false;
    bool m_everyLoadFirst = false;
    AccListQuery m_query;
    std::optional<AccListQuery> m_shownQuery;
    std::optional<QString> m_error;
    std::optional<qint64> m_total;
    QString m_localSearch;
    QString m_emptyKey;
    QStringList m_shownIds;
    // The rows shown when New was pressed: the first load after it selects
    // the one row it adds.
    std::optional<QStringList> m_idsBeforeAdd;
    QString m_selectedId;
    // False: the keyboard moves the table's active row without selecting it.
    bool m_selectable = true;
    QTimer m_searchTimer;
    AccListRowActions m_rowActions;
    // The deletions the rows were drawn with.
    QSet<qint64> m_drawnDeletions;
    std::unique_ptr<AccWidgetHost> m_host;
    AccActionRunner *m_runner = nullptr;
    QList<Declared> m_declared;

    int m_rowsPerPage = 50;
};

template <typename Row>
void AccListPage::declare(QList<AccListTool<Row>> tools, std::function<QString(const Row &row)> subject,
                          std::function<QString(const Row &row)> rowId, QList<QWidget *> *toolbar)
{
    for (AccListTool<Row> &tool : tools) {
        if (!tool.widgets.isEmpty()) {
            toolbar->append(tool.widgets);
            continue;
        }
        Declared entry;
        if (tool.ofPage) {
            const AccAction<> action = *tool.ofPage;
            entry.key = action.key;
            entry.group = action.group;
            entry.at = [action](int) { return std::optional<AccAction<>>(action); };
            entry.button = declaredButton(action);
        } else if (tool.onRow) {
            AccAction<Row> action = *tool.onRow;
            if (!action.subject)
                action.subject = subject;
            if (action.reloads) {
                // Done: the row has changed, the list shows it again.
                action.then = [this, then = action.then](const Row &row) {
                    if (then)
                        then(row);
                    setSelectedId(QString());
                    reload();
                };
                // Its answer lost: the list shows what the service holds.
                if (!action.settle) {
                    action.settle = [this, rowId](Row row) {
                        return readAgain(rowId ? rowId(row) : QString());
                    };
                }
            }
            entry.key = action.key;
            entry.group = action.group;
            entry.noneKey = action.noneKey;
            entry.onRow = true;
            entry.inRows = action.inRows;
            entry.labelKey = action.labelKey;
            entry.glyph = action.glyph;
            entry.at = [this, action](int index) -> std::optional<AccAction<>> {
                const std::optional<Row> row = rowAt<Row>(index);
                if (!row)
                    return std::nullopt;
                return accActionOn(action, *row);
            };
            entry.on = [action](const void *row) { return accActionOn(action, *static_cast<const Row *>(row)); };
            entry.rowType = &typeid(Row);
            if (action.toolbar)
                entry.button = declaredButton(accActionLooks(action));
        }
        if (entry.button)
            toolbar->append(entry.button);
        m_declared.append(std::move(entry));
    }
}

template <typename Row>
void AccListPage::setUp(AccListSetup<Row> setup)
{
    auto loadedRows = std::make_shared<QList<Row>>();
    auto shownRows = std::make_shared<QList<Row>>();
    Typed typed;
    QList<QWidget *> toolbar;
    declare<Row>(std::move(setup.actions), setup.subject, setup.rowId, &toolbar);
    m_rowsPerPage = setup.rowsPerPage;
    if (setup.rowNumbers) {
        setup.columns.prepend({.labelKey = QStringLiteral("common.rowNum"), .align = AccAlign::center, .width = 36,
                               .minWidth = 40, .fitContent = true, .resizable = false,
                               .cell = [this](int index, const Row &) { return rowNumberCell(index); }});
    }
    if constexpr (requires(const Row &row) { AccJsonObject(row.json()); }) {
        if (setup.rowActions.remove) {
            m_rowActions = setup.rowActions;
            typed.record = [shownRows](int index) -> std::optional<AccJsonObject> {
                if (index < 0 || index >= shownRows->size())
                    return std::nullopt;
                return shownRows->at(index).json();
            };
            typed.edit = [shownRows, edit = setup.edit](int index) {
                if (edit && index >= 0 && index < shownRows->size())
                    edit(shownRows->at(index));
            };
        }
    } else {
        Q_ASSERT_X(!setup.rowActions.remove, "AccListPage::setUp", "row actions need rows with json()");
    }
    if (hasRowActionsColumn()) {
        int icons = 0;
        for (const Declared &entry : std::as_const(m_declared))
            icons += entry.inRows ? 1 : 0;
        // The pencil and the bin alone keep their narrower column.
        const qreal width = icons == 0 ? 76.0 : 40.0 + 28.0 * (icons + (m_rowActions.remove ? 2 : 0));
        setup.columns.append({.labelKey = QStringLiteral("common.actions"), .align = AccAlign::center, .width = width,
                              .minWidth = icons == 0 ? 68.0 : 72.0, .fitContent = true, .resizable = false,
                              .cell = [this](int, const Row &row) {
                                  if constexpr (requires { AccJsonObject(row.json()); }) {
                                      const auto &json = row.json();
                                      return rowActionsCell(m_rowActions.remove ? &json : nullptr);
                                  } else {
                                      return rowActionsCell(nullptr);
                                  }
                              }});
    }
    m_table->setColumns(setup.columns);
    m_pagesOnlyWhenSeveral = setup.pagesOnlyWhenSeveral;
    typed.localFilter = bool(setup.localFilter);
    m_everyLoadFirst = setup.everyLoadFirst;
    if (!setup.countKey.isEmpty())
        setCountKey(setup.countKey);
    setRefreshFirst(setup.refreshFirst);
    typed.run = [this, load = setup.load, onLoaded = setup.onLoaded, loadedRows](AccListQuery query, quint64 ticket) {
        return accRun(
            this, [load, query] { return load(query); },
            [this, ticket, query, loadedRows, onLoaded](AccListAnswer<Row> answer) {
                if (!m_loads.isCurrent(ticket))
                    return;
                *loadedRows = std::move(answer.rows);
                if (onLoaded)
                    onLoaded(*loadedRows);
                loaded(query, answer.meta);
            },
            [this, ticket](const QString &text) {
                if (m_loads.isCurrent(ticket))
                    failed(text);
            });
    };
    typed.show = [this, loadedRows, shownRows, rowId = setup.rowId, filter = setup.localFilter,
                  keep = setup.keep](const QString &search) {
        shownRows->clear();
        QStringList ids;
        for (const Row &row : std::as_const(*loadedRows)) {
            if (filter && !search.trimmed().isEmpty() && !filter(row, search.trimmed()))
                continue;
            if (keep && !keep(row))
                continue;
            shownRows->append(row);
            ids.append(rowId ? rowId(row) : QString());
        }
        m_table->setRows(*shownRows);
        return ids;
    };
    typed.clear = [loadedRows] { loadedRows->clear(); };
    typed.open = [shownRows, open = setup.open](int index) {
        if (open && index >= 0 && index < shownRows->size())
            open(shownRows->at(index));
    };
    install(std::move(typed), setup.titleKey, setup.emptyKey, setup.addKey, std::move(setup.onAdd),
            std::move(toolbar), setup.filters, setup.searchable, setup.openOnTap, setup.selectable,
            setup.keys);
    if (setup.sheets)
        followSheets(setup.sheets);
}
