/*
 * Runs a paged list of records: a toolbar, a table and a pagination bar over one query. A change
 * of page or filter, or a search that is not local, makes a new query and goes through
 * startLoad(), which numbers the load and hands it to the typed part; the outcome is taken in by
 * loaded() or failed(). m_query is what was last asked for, m_shownQuery what the rows on show
 * belong to. The selection is kept as an id, and its row index is looked up in m_shownIds when
 * needed. Until install() has set the typed part, startLoad() does nothing.
 */
#include "widgets/acc_list_page.h"

#include "core/acc_json_coercion.h"
#include "core/acc_lost_answers.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "l10n/acc_localized_name.h"
#include "theme/acc_icons.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_confirm.h"
#include "widgets/acc_page_layout.h"
#include "widgets/acc_page_toolbar.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_pagination_bar.h"
#include "widgets/acc_record_count.h"
#include "widgets/acc_sheet_actions.h"
#include "widgets/acc_snack_bar.h"

#include <QLineEdit>
#include <QPushButton>
#include <QPointer>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

const QString kEdit = QStringLiteral("edit");
const QString kDelete = QStringLiteral("delete");
// The runner's keys of the pencil and of a record's bin ("<prefix><id>").
const QString kEditKey = QStringLiteral("rowEdit");
const QString kDeletePrefix = QStringLiteral("rowDelete:");

QString deleteKey(qint64 id)
{
    // Id 42 gives "rowDelete:42": a key for each record lets deletions run side by side, and
    // deletingIds() reads the 42 back out of it.
    return kDeletePrefix + QString::number(id);
}

} // namespace

// Tab reads the page as it is laid out: the toolbar and the filters, then
// the table, then the pagination (the page's own controls are made after
// the table and would come after it).
static void orderTabs(QWidget *page, AccDataTable *table, AccPaginationBar *pagination)
{
    // Will hold the last widget outside the table and the pagination that Tab can reach; the table
    // is put right after it.
    QWidget *lastAbove = nullptr;
    // The focus chain is a ring through the whole window, so the walk ends when it is back at the
    // page and skips widgets that are not inside it.
    for (QWidget *widget = page->nextInFocusChain(); widget && widget != page; widget = widget->nextInFocusChain()) {
        if (!page->isAncestorOf(widget) || widget == table || table->isAncestorOf(widget)
            || pagination->isAncestorOf(widget))
            continue;
        if (widget->focusPolicy() & Qt::TabFocus)
            lastAbove = widget;
    }
    if (lastAbove)
        QWidget::setTabOrder(lastAbove, table);
    QWidget::setTabOrder(table, pagination->previousButton());
    pagination->orderTabs();
}

// Builds the widgets and the wiring that do not depend on the type of the records; install() adds
// what does.
AccListPage::AccListPage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("accListPage"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_frame = new AccPageLayout(this);
    column->addWidget(m_frame);

    auto *body = new QWidget;
    auto *bodyColumn = new QVBoxLayout(body);
    // The table keeps a little room from the toolbar above it.
    bodyColumn->setContentsMargins(0, 12, 0, 0);
    bodyColumn->setSpacing(0);
    m_table = new AccDataTable(body);
    m_table->setScrollable(true);
    m_table->setKeyboardNavigation(true);
    bodyColumn->addWidget(m_table, 1);
    m_pagination = new AccPaginationBar(body);
    bodyColumn->addWidget(m_pagination);
    m_frame->setBody(body);

    m_host = std::make_unique<AccWidgetHost>(this);
    m_runner = new AccActionRunner(this, m_host.get());
    // Whether a button can be pressed depends on the running actions, the selection and the rows
    // shown, so each of these signals leads to refreshActions().
    connect(m_runner, &AccActionRunner::changed, this, &AccListPage::refreshActions);
    connect(m_runner, &AccActionRunner::changed, this, &AccListPage::followDeletions);
    connect(this, &AccListPage::selectionChanged, this, &AccListPage::refreshActions);
    connect(this, &AccListPage::shownChanged, this, &AccListPage::refreshActions);

    // Each further keystroke starts the delay again, so a search goes out only after a pause, with
    // the text the field holds by then.
    m_searchTimer.setSingleShot(true);
    m_searchTimer.setInterval(searchDelayMs);
    connect(&m_searchTimer, &QTimer::timeout, this, [this] { setSearch(m_frame->searchField()->text()); });
    connect(m_pagination, &AccPaginationBar::pageRequested, this, &AccListPage::goToPage);
    // The table brings the row into view once it is drawn selected.
    connect(m_table, &AccDataTable::activeRowRequested, this, [this](int row) {
        // In a selectable list the keyboard's row is the selected row; otherwise the table just
        // marks it and the page has no selection to follow.
        if (m_selectable)
            selectIndex(row);
        else
            m_table->setActiveRow(row);
    });
    connect(m_table, &AccDataTable::activeRowOpened, this, [this](int row) {
        if (m_typed.open)
            m_typed.open(row);
    });
    // A write whose answer was lost may have changed the rows: a list that
    // has been shown reads them again.
    connect(AccLostAnswers::instance(), &AccLostAnswers::writeLost, this, [this] {
        // m_shownQuery is set by a load that succeeded and m_error by one that left no rows; with
        // neither, no first load has ended and there is nothing to refresh.
        if (m_shownQuery || m_error)
            reload();
    });
}

AccListPage::~AccListPage() = default;

// Binds the page to its record type and options. Meant to be called once: the connections made
// here are not taken back, so a second call would have a press handled twice.
void AccListPage::install(Typed typed, QString titleKey, QString emptyKey, QString addKey,
                          std::function<void()> onAdd, QList<QWidget *> actions, QWidget *filters, bool searchable,
                          bool openOnTap, bool selectable, bool keys)
{
    m_typed = std::move(typed);
    m_frame->setOnRefresh([this] { reload(); });
    m_frame->setOnRetry([this] { reload(); });
    // The row a New stores is the selected one once the list shows it.
    m_frame->setOnAdd(onAdd ? std::function<void()>([this, onAdd = std::move(onAdd)] {
        // Taken before the form opens; the next load that succeeds compares its rows with this
        // list and uses it up.
        m_idsBeforeAdd = m_shownIds;
        onAdd();
    })
                            : std::function<void()>());
    m_frame->setActions(actions);
    m_frame->setFilters(filters);
    m_frame->setSearchShown(searchable);
    m_frame->setRecordCount(0);
    if (searchable)
        connect(m_frame->searchField(), &QLineEdit::textChanged, this, &AccListPage::searchTyped);

    m_selectable = selectable;
    m_table->setKeyboardNavigation(keys);
    // A row is selected on the press of its click, so that an action pressed
    // right after acts on the row shown selected.
    if (selectable) {
        // With openOnTap a click is on its way to opening the row, so only lists without it let
        // the selected row go. value() gives an empty id for a row out of range, which cannot
        // match because the selected id is tested first.
        connect(m_table, &AccDataTable::rowPressed, this, [this, openOnTap](int row) {
            // A click on the selected row lets it go.
            if (!openOnTap && !m_selectedId.isEmpty() && m_shownIds.value(row) == m_selectedId)
                return setSelectedId(QString());
            selectIndex(row);
        });
    }
    if (openOnTap) {
        connect(m_table, &AccDataTable::rowTapped, this, [this](int row) {
            if (m_typed.open)
                m_typed.open(row);
        });
    } else {
        // The row it opens stays selected: back on the list, Enter opens it again.
        connect(m_table, &AccDataTable::rowDoubleTapped, this, [this, selectable](int row) {
            // The second press of a double click may have let the row go again, so it is selected
            // once more here.
            if (selectable)
                selectIndex(row);
            if (m_typed.open)
                m_typed.open(row);
        });
    }
    // Asked only once: actions in the rows and the delete action must be declared before
    // install(), or the presses of their icons never reach rowAction().
    if (hasRowActionsColumn())
        connect(m_table, &AccDataTable::actionTriggered, this, &AccListPage::rowAction);
    refreshActions();
    // After the actions and filters are in the frame, since the order is worked out from the
    // widgets present now.
    orderTabs(this, m_table, m_pagination);

    m_emptyKey = emptyKey;
    accOnLocaleChanged(this, [this, titleKey, addKey] {
        m_frame->setTitle(accT(titleKey));
        m_table->setAccessibleName(accT(titleKey));
        showEmptyText();
        m_frame->setAddLabel(addKey.isEmpty() ? std::nullopt : std::optional<QString>(accT(addKey)));
    });
}

void AccListPage::followSheets(AccSheetActions *sheets)
{
    const auto follow = [this, sheets = QPointer<AccSheetActions>(sheets)] {
        if (sheets)
            sheets->update(isLoading(), !shownIds().isEmpty());
    };
    connect(this, &AccListPage::shownChanged, sheets, follow);
    // Run once by hand, as the signal tells only of later changes.
    follow();
}

void AccListPage::reload()
{
    // Repeats the query last asked for; while a load runs that is the one in flight, not that of
    // the rows on show.
    startLoad(m_query);
}

QCoro::Task<> AccListPage::reloaded()
{
    return startLoad(m_query);
}

void AccListPage::setCountKey(const QString &key)
{
    m_frame->toolbar()->recordCount()->setLabelKey(key);
}

void AccListPage::setRefreshFirst(bool first)
{
    m_frame->toolbar()->setRefreshFirst(first);
}

void AccListPage::goToPage(int page)
{
    AccListQuery query = m_query;
    // Not checked against the last page here; loaded() brings the page into range once the answer
    // tells how many there are.
    query.page = page;
    startLoad(query);
}

void AccListPage::setSearch(const QString &search)
{
    // Stopped even when the search turns out unchanged, so that a delay still running cannot send
    // it later.
    m_searchTimer.stop();
    if (search == m_query.search)
        return;
    AccListQuery query = m_query;
    query.search = search;
    // The old page number means nothing in another list, and may lie past its end.
    query.page = 1;
    startLoad(query);
}

void AccListPage::setFilter(const QString &name, const QString &value)
{
    AccListQuery query = m_query;
    // value() gives an empty string for a filter that is not there as well, so contains() tells
    // "not set" from "set to empty"; only a filter already set to this value is skipped.
    if (query.filters.value(name) == value && query.filters.contains(name))
        return;
    query.filters.insert(name, value);
    query.page = 1;
    startLoad(query);
}

void AccListPage::applyFilters(const QMap<QString, QString> &filters)
{
    // Replaces the whole set, so a filter missing from `filters` is dropped. Unlike setFilter() it
    // loads even when nothing changed.
    AccListQuery query = m_query;
    query.filters = filters;
    query.page = 1;
    startLoad(query);
}

void AccListPage::searchTyped(const QString &text)
{
    // The rows are already here: they are filtered at each keystroke, with no delay and no load,
    // and m_query.search stays as it was.
    if (m_typed.localFilter) {
        m_localSearch = text;
        showRows();
        return;
    }
    // Clearing the search at once voids the searches in flight.
    if (text.trimmed().isEmpty())
        setSearch(QString());
    else
        m_searchTimer.start();
}

QCoro::Task<> AccListPage::startLoad(AccListQuery query)
{
    if (!m_typed.run)
        return accDone();
    // Taken over before the answer is in, so that a page or filter chosen meanwhile builds on this
    // query and not on the one shown.
    m_query = query;
    // Each load gets its own number, passed along with the query, so that an answer can be told
    // from that of a newer load.
    const quint64 load = m_loads.next();
    m_inFlight = true;
    // Another page of the list shown, or the same page again: the rows stay
    // while it loads. Anything else is another list: the spinner.
    m_keepsRows = !m_everyLoadFirst && m_shownQuery && m_shownQuery->sameList(query) && !m_error;
    // One of the two shows the load: the pagination while the rows stay, the frame when they give
    // way. failed() reads m_keepsRows again to treat the rows the same way.
    m_pagination->setLoading(m_keepsRows);
    m_frame->setLoading(!m_keepsRows);
    Q_EMIT shownChanged();
    return m_typed.run(query, load);
}

void AccListPage::loaded(const AccListQuery &query, const std::optional<AccPaginationMeta> &meta)
{
    // Another page of the list shown: its columns keep their widths.
    if (m_shownQuery && m_shownQuery->sameList(query) && !m_error)
        m_table->keepContentWidths();
    m_inFlight = false;
    // Only now, as the comparison above needs the query of the rows still on show.
    m_shownQuery = query;
    m_error.reset();
    if (meta) {
        // The reader holds both figures within 1 … maxPage, so they are ints.
        const int lastPage = int(meta->lastPage().value_or(1));
        // An answer without a page figure counts as the page asked for. Page 9 with a last page of
        // 4 becomes 4, and both queries take it, so that reload() and the row numbers go by a page
        // that exists.
        const int page = std::clamp(int(meta->page().value_or(query.page)), 1, lastPage);
        m_shownQuery->page = page;
        m_query.page = page;
        m_total = meta->total();
        m_pagination->setFigures(page, lastPage, m_total.value_or(0));
    } else {
        // No paging figures: the list is a single page, and showRows() counts the rows themselves.
        m_total.reset();
        m_pagination->setFigures(1, 1, 0);
    }
    if (m_pagesOnlyWhenSeveral && m_pagination->lastPage() <= 1)
        m_pagination->hide();
    m_pagination->setLoading(false);
    m_frame->setError(std::nullopt);
    m_frame->setLoading(false);
    // After m_shownQuery and m_total are set, since the empty text and the record count are taken
    // from them.
    showRows();
    // The exchange uses up the ids remembered by New, so that a later load selects nothing on
    // their account. This follows showRows(), which fills m_shownIds.
    if (const std::optional<QStringList> before = std::exchange(m_idsBeforeAdd, std::nullopt); before && m_selectable) {
        QStringList added;
        for (const QString &id : std::as_const(m_shownIds))
            if (!id.isEmpty() && !before->contains(id))
                added << id;
        // Only a single new id is surely the stored row: 1, 2 before and 1, 2, 3 now selects 3,
        // while two new ids leave the selection alone.
        if (added.size() == 1)
            setSelectedId(added.constFirst());
    }
    // Sent last, so that a listener finds the rows, the figures and the selection settled.
    Q_EMIT loadEnded();
}

void AccListPage::failed(const QString &text)
{
    m_inFlight = false;
    m_pagination->setLoading(false);
    m_frame->setLoading(false);
    // startLoad() sets m_keepsRows only when there is a shown query, which the dereference below
    // relies on.
    if (m_keepsRows) {
        // The rows shown stay, with their page: the query goes back to theirs.
        m_query = *m_shownQuery;
        showAccSnackBar(this, text);
    } else {
        // Another list failed: none of the old rows may stand for it.
        m_shownQuery.reset();
        m_error = text;
        m_total.reset();
        m_pagination->setFigures(1, 1, 0);
        m_frame->setError(text);
        // Before showRows(), which would otherwise draw the old rows again and could keep a
        // selection among them.
        m_typed.clear();
        showRows();
    }
    // When the rows stayed, showRows() did not run, so the end of the load still has to be told to
    // those who follow shownChanged().
    Q_EMIT shownChanged();
    Q_EMIT loadEnded();
}

void AccListPage::redrawRows()
{
    showRows();
}

// The list's own empty text, or, while a search is shown, that nothing
// matches it: a search without a match is no empty list.
void AccListPage::showEmptyText()
{
    // Goes by the search of the rows on show, not by m_query: while another search loads, the text
    // still fits what is seen.
    const QString search = m_typed.localFilter ? m_localSearch : (m_shownQuery ? m_shownQuery->search : QString());
    m_table->setEmptyText(accT(search.trimmed().isEmpty() ? m_emptyKey : QStringLiteral("common.noSearchMatch")));
}

// Draws the rows and carries the selection over by id: a row that moved is marked at its new
// index, and one no longer shown is let go, which selectionChanged() tells.
void AccListPage::showRows()
{
    showEmptyText();
    m_shownIds = m_typed.show(m_localSearch);
    // The total covers all pages, but a local search narrows only the rows at hand. With a total
    // of 120 and 20 rows the count reads 120; a local search that leaves 3 of them makes it 3.
    m_frame->setRecordCount(m_total && m_localSearch.trimmed().isEmpty() ? *m_total : m_shownIds.size());
    const int index = m_selectedId.isEmpty() ? -1 : int(m_shownIds.indexOf(m_selectedId));
    if (index < 0)
        setSelectedId(QString());
    else
        m_table->setSelectedRow(index);
    Q_EMIT shownChanged();
}

void AccListPage::selectIndex(int index)
{
    // A row without an id cannot be selected, because an empty id stands for no selection.
    if (index < 0 || index >= m_shownIds.size() || m_shownIds.at(index).isEmpty())
        return;
    // Marked even when the id is unchanged, as the row may have a new index; the signal is kept
    // for a real change.
    m_table->setSelectedRow(index);
    if (m_selectedId != m_shownIds.at(index)) {
        m_selectedId = m_shownIds.at(index);
        Q_EMIT selectionChanged(m_selectedId);
    }
}

// An id that is not among the rows shown clears the selection, so a record can be selected only
// after the load that brings its row.
void AccListPage::setSelectedId(const QString &id)
{
    const int index = id.isEmpty() ? -1 : int(m_shownIds.indexOf(id));
    if (index >= 0) {
        selectIndex(index);
        return;
    }
    m_table->setSelectedRow(-1);
    if (!m_selectedId.isEmpty()) {
        m_selectedId.clear();
        Q_EMIT selectionChanged(QString());
    }
}

// ---- the pencil and the bin ----

bool AccListPage::deletable(const AccJsonObject &row) const
{
    // The page's own rule wins over the row's flag. Without a rule, a flag that is missing or not
    // a boolean means the row cannot be deleted.
    if (m_rowActions.canDelete)
        return m_rowActions.canDelete(row);
    const AccJson *flag = accJsonFind(row, "can_delete");
    return flag && flag->is_boolean() && flag->get<bool>();
}

// The opposite default to deletable(): only a flag that is plainly false refuses, and a row
// without one can be deleted.
bool accDeletableUnlessRefused(const AccJsonObject &row)
{
    const AccJson *flag = accJsonFind(row, "can_delete");
    return !flag || !flag->is_boolean() || flag->get<bool>();
}

QString AccListPage::blockedText(const AccJsonObject &row) const
{
    // A reason of nothing but spaces counts as none, so that the general text is shown in its
    // place.
    const QString reason = asString(row, "delete_block_reason").value_or(QString()).trimmed();
    return reason.isEmpty() ? accT(m_rowActions.blockedKey) : reason;
}

bool AccListPage::hasRowActionsColumn() const
{
    if (m_rowActions.remove)
        return true;
    for (const Declared &entry : m_declared) {
        if (entry.inRows)
            return true;
    }
    return false;
}

AccTableCell AccListPage::rowActionsCell(const AccJsonObject *row) const
{
    QList<AccTableAction> actions;
    // A row's own icons rest never: a press while the action runs does nothing.
    for (const Declared &entry : m_declared) {
        if (entry.inRows)
            actions.append({.key = entry.key, .glyph = entry.glyph, .color = AccColors::mutedText,
                            .tooltip = accT(entry.labelKey)});
    }
    // Without a record there are only the declared icons, no pencil and no bin.
    if (row) {
        // Without a readable id both icons are disabled, as there would be no record to name in
        // the action.
        const std::optional<qint64> id = asInt(*row, "id");
        const bool deleting = id && isDeleting(*id);
        const bool allowed = deletable(*row);
        // A blocked bin stays pressable: its press says why.
        actions.append({.key = kEdit, .glyph = AccIcons::edit, .color = AccColors::mutedText,
                        .tooltip = accT(m_rowActions.editKey), .enabled = id && !deleting});
        actions.append({.key = kDelete, .glyph = AccIcons::deleteBin,
                        .color = allowed ? AccColors::error : AccColors::withOpacity(AccColors::mutedText, 0.45),
                        .tooltip = allowed ? accT(QStringLiteral("common.delete")) : blockedText(*row),
                        .enabled = id && !deleting, .busy = deleting});
    }
    return accActionsCell(actions);
}

void AccListPage::rowAction(int index, const QString &action)
{
    // Declared actions are looked up first, so one in the rows with the key "edit" or "delete"
    // would run in place of the pencil or the bin.
    for (const Declared &entry : std::as_const(m_declared)) {
        if (entry.inRows && entry.key == action) {
            if (const std::optional<AccAction<>> bound = entry.at(index))
                m_runner->run(*bound);
            return;
        }
    }
    if (!m_typed.record)
        return;
    const std::optional<AccJsonObject> row = m_typed.record(index);
    const std::optional<qint64> id = row ? asInt(*row, "id") : std::nullopt;
    if (!id)
        return;
    if (action == kEdit)
        m_runner->run(rowEditAction(index, *id));
    else if (action == kDelete)
        deleteRow(*row);
}

bool AccListPage::isDeleting(qint64 id) const
{
    return m_runner->isRunning(deleteKey(id));
}

QSet<qint64> AccListPage::deletingIds() const
{
    QSet<qint64> ids;
    for (const QString &key : m_runner->runningKeys()) {
        if (key.startsWith(kDeletePrefix))
            ids.insert(key.mid(kDeletePrefix.size()).toLongLong());
    }
    return ids;
}

void AccListPage::followDeletions()
{
    if (!m_rowActions.remove)
        return;
    QSet<qint64> deleting = deletingIds();
    // The runner's signal comes for other actions too; the rows are drawn again only when the set
    // of running deletions differs from the one last drawn.
    if (deleting == m_drawnDeletions)
        return;
    m_drawnDeletions = std::move(deleting);
    redrawRows();
}

// Every row's pencil has the same key. `enabled` is a function, so whether the row is being
// deleted is looked up when it is called and not when the action is made.
AccAction<> AccListPage::rowEditAction(int index, qint64 id)
{
    // A row whose deletion runs opens no form.
    return {.key = kEditKey,
            .enabled = [this, id] { return !isDeleting(id); },
            .task = [this, edit = m_typed.edit, index] {
                // The row edited is the selected one, also after its save.
                if (m_selectable)
                    selectIndex(index);
                edit(index);
                return accDone();
            }};
}

// Describes a deletion for the runner and sends nothing itself. `settle` finds out what became of
// it by reading the list again through readAgain(), which looks for the id among the rows.
AccAction<> AccListPage::rowDeleteAction(const AccJsonObject &row, qint64 id)
{
    const QString title = QStringLiteral("common.delete");
    // Every row's deletion is an action of its own: the other rows stay usable.
    return {.key = deleteKey(id),
            .refuse = [this, row]() -> std::optional<QString> {
                // A blocked record says why and sends nothing.
                if (deletable(row))
                    return std::nullopt;
                return blockedText(row);
            },
            .question = {.titleKey = title,
                         .textKey = m_rowActions.confirmKey,
                         .subject = m_rowActions.name ? m_rowActions.name(row)
                                                      : AccLocalizedName::resolve(row, accLanguage()),
                         .destructive = true},
            .task = [remove = m_rowActions.remove, id] { return remove(id); },
            .settle = [this, id] { return readAgain(QString::number(id)); },
            .doneKey = m_rowActions.deletedKey,
            .then =
                [this] {
                    // The deleted row is still on show until the reload ends; without this the
                    // buttons would go on acting on it.
                    setSelectedId(QString());
                    reload();
                }};
}

QCoro::Task<AccSettled> AccListPage::readAgain(QString id)
{
    // The page may be destroyed while the read runs, so no member is touched before `self` is
    // tested.
    const QPointer<AccListPage> self(this);
    QCoro::Task<> reading = reloaded();
    co_await std::move(reading);
    // With no list on show there is nothing to judge by.
    if (!self || m_error || !m_shownQuery)
        co_return AccSettled::unsure();
    // For a deletion of 42, rows without 42 mean that it was stored; if 42 is still there, or no
    // id was given, the answer is only that the list was read.
    if (!id.isEmpty() && !m_shownIds.contains(id))
        co_return AccSettled::stored();
    co_return AccSettled::shown();
}

QCoro::Task<> AccListPage::deleteRow(AccJsonObject row)
{
    if (!m_rowActions.remove)
        return accDone();
    const std::optional<qint64> id = asInt(row, "id");
    if (!id) {
        // With no id there is no action to run and so no `refuse` to speak; a blocked row still
        // gets its reason told here.
        if (!deletable(row))
            m_host->tell(blockedText(row));
        return accDone();
    }
    return m_runner->run(rowDeleteAction(row, *id));
}

// ---- row numbers and actions ----

AccTableCell AccListPage::rowNumberCell(int index) const
{
    // Counted in 64 bits: a page near the highest one times the rows per page
    // passes the int range.
    const qint64 page = m_shownQuery ? m_shownQuery->page : 1;
    // With 20 rows a page, the first row of page 3 is (3 - 1) * 20 + 0 + 1 = 41. The page is that
    // of the rows on show, so the numbers do not jump while another page loads.
    return accTextCell(QString::number((page - 1) * m_rowsPerPage + index + 1)).withWeight(700);
}

// The pointer goes into m_declared, so it must not be kept past a change of that list.
const AccListPage::Declared *AccListPage::declared(const QString &key) const
{
    for (const Declared &entry : m_declared) {
        if (entry.key == key)
            return &entry;
    }
    return nullptr;
}

AccBusyButton *AccListPage::declaredButton(const AccAction<> &looks)
{
    AccBusyButton *button = accActionButton(looks, this);
    const QString key = looks.key;
    // Bound to a copy of the key: trigger() looks the entry up at each click, and `looks` need not
    // outlive this call.
    connect(button, &QPushButton::clicked, this, [this, key] { trigger(key); });
    return button;
}

AccBusyButton *AccListPage::actionButton(const QString &key) const
{
    const Declared *entry = declared(key);
    return entry ? entry->button : nullptr;
}

QCoro::Task<> AccListPage::trigger(const QString &key)
{
    const Declared *entry = declared(key);
    if (!entry)
        return m_runner->run({});
    const int index = m_selectedId.isEmpty() ? -1 : int(m_shownIds.indexOf(m_selectedId));
    // Asked with -1 too when no row is selected: an entry that needs no row can still give an
    // action, and for one that gives none the user is told through noneKey, if it has one.
    std::optional<AccAction<>> bound = entry->at(index);
    if (!bound) {
        if (!entry->noneKey.isEmpty())
            m_host->tell(accT(entry->noneKey));
        return m_runner->run({});
    }
    return m_runner->run(std::move(*bound));
}

QCoro::Task<> AccListPage::triggerOnRow(const QString &key, const void *row, const std::type_info &type)
{
    const Declared *entry = declared(key);
    // The row comes as a bare pointer, so its type is compared before `on` reads it. A wrong type
    // stops a debug build; otherwise, as for an unknown key, an empty action is run.
    if (!entry || !entry->on || *entry->rowType != type) {
        Q_ASSERT_X(!entry || !entry->on, "AccListPage::triggerOn", "a row of another type");
        return m_runner->run({});
    }
    return m_runner->run(entry->on(row));
}

void AccListPage::refreshActions()
{
    // Also -1 when the selected id is not among the rows shown, so that no button is bound to a
    // row that is gone.
    const int selected = m_selectedId.isEmpty() ? -1 : int(m_shownIds.indexOf(m_selectedId));
    for (const Declared &entry : std::as_const(m_declared)) {
        if (!entry.button)
            continue;
        entry.button->setBusy(m_runner->isBusy(entry.key));
        const std::optional<AccAction<>> bound = entry.at(selected);
        // Three things must hold: the entry gives an action for the selection, the runner can
        // start it within its group, and the action's own test, if it has one, agrees.
        entry.button->setEnabled(bound && m_runner->canStart(entry.key, entry.group)
                                 && (!bound->enabled || bound->enabled()));
    }
}
