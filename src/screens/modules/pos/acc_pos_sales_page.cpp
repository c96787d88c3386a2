/*
 * Lists point-of-sale shifts by day for a period and posts them one by one, all together or by a
 * ticked selection. A shift is known everywhere by its "shift_date": as row id, as entry in
 * m_selected and as what is sent. Loaded rows are kept in m_shifts, from which the batch posts are
 * drawn. All posts go through postAction() and runPost() in one runner group, so one running post
 * rests the others, and a post that took something loads the period again. followState() brings
 * the buttons, the counts and the drawn rows in line with loading, posting and selection.
 */
#include "screens/modules/pos/acc_pos_sales_page.h"

#include "domain/repositories/acc_cash_repository.h"
#include "domain/value_objects/acc_json_snapshot.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "models/acc_queries.h"
#include "screens/acc_page_context.h"
#include "screens/modules/pos/acc_pos_posting.h"
#include "screens/modules/pos/acc_pos_shift_detail_page.h"
#include "screens/modules/pos/acc_pos_values.h"
#include "services/acc_api.h"
#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "theme/acc_theme.h"
#include "utils/acc_clock.h"
#include "utils/acc_dates.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_date_field.h"
#include "widgets/acc_excel_button.h"
#include "widgets/acc_filter_bar.h"
#include "widgets/acc_form_kit.h"
#include "widgets/acc_form_open_callback.h"
#include "widgets/acc_list_page.h"
#include "widgets/acc_page_layout.h"
#include "widgets/acc_period_filters.h"
#include "widgets/acc_sheet_actions.h"
#include "widgets/acc_stat_chip.h"
#include "widgets/acc_table_cell.h"

#include <QDate>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QToolButton>
#include <QWidget>

#include <algorithm>

namespace {

constexpr char16_t kEventAvailable = 0xe614;
// The group is shared by all three post actions, while the keys below tell them apart. The group
// and the single post happen to have the same text but are used separately: one for isPosting(),
// the other as action key and as the name of the table's button.
const QString kGroup = QStringLiteral("post");
const QString kPostOne = QStringLiteral("post");
const QString kPostAll = QStringLiteral("postAll");
const QString kPostSelected = QStringLiteral("postSelected");
const QString kSalesFrom = QStringLiteral("from");
const QString kSalesTo = QStringLiteral("to");

// An empty field becomes no value at all, so the query has no bound on that side instead of an
// empty one.
std::optional<QString> salesGiven(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// The parameters are taken by value because a coroutine goes on after its caller has returned;
// references could be gone once the answer arrives.
QCoro::Task<AccListAnswer<AccJsonObject>> loadShifts(AccRepositories repositories, QMap<QString, QString> period)
{
    QCoro::Task<JsonSnapshot> request = repositories.cash().listPosSales(
        AccPosSalesQuery{.from = salesGiven(period.value(kSalesFrom)), .to = salesGiven(period.value(kSalesTo)), .status = QStringLiteral("all")});
    const JsonSnapshot answer = co_await std::move(request);
    co_return AccListAnswer<AccJsonObject>{accPosObjects(answer.toJson(), "shifts")};
}

// Adds up the pending sales of the shifts, not the shifts: two shifts with 4 and 6 pending give
// 10. An empty list gives 0.
qint64 pendingIn(const QList<AccJsonObject> &shifts)
{
    qint64 sum = 0;
    for (const AccJsonObject &shift : shifts)
        sum += accPosCount(shift, "pending_count");
    return sum;
}

// Used both for the real rows and as the sample the column is measured with, so the two cannot
// drift apart. The key must stay the one that the actionTriggered handler compares with.
AccTableCell postCell(bool enabled, bool busy)
{
    const QString post = accT(QStringLiteral("posSales.post"));
    return accActionsCell({{.key = kPostOne, .glyph = AccIcons::publish, .color = accPosBlue, .tooltip = post,
                            .enabled = enabled, .busy = busy, .label = post}});
}

AccTableCell amountsCell(const AccJsonObject &shift, const char *rows, const char *total, QRgb color)
{
    return accTextCell(accPosAmountsText(accPosShiftAmounts(shift, rows, total), QStringLiteral(" · ")), color, 800)
        .withLines(2);
}

} // namespace

AccPosSalesPage::AccPosSalesPage(AccRepositories repositories, AccFormOpenCallback onFormOpenChanged, QWidget *parent)
    : AccFormListPage(std::move(onFormOpenChanged), parent), m_repositories(std::move(repositories))
{
    setObjectName(QStringLiteral("posSalesPage"));
    // Kept apart from the date fields, which the user may already be editing: until a period is
    // applied, the list loads this one and ignores what stands in the fields.
    m_firstPeriod = {{kSalesFrom, todayIso()}, {kSalesTo, todayIso()}};
    const AccRepositories repos = m_repositories;
    // The two callbacks read m_from and m_to when they run, not now; the fields are only made by
    // filtersBar() below.
    AccSheetActions *sheets = addSheets({
        .exportStem = QStringLiteral("pos-sales"),
        .exportList = [this, repos] {
            // The fields were checked (and written back as dates) just before.
            return repos.api().excel().exportPosSales(
                AccPosSalesExportQuery{.from = salesGiven(m_from->text()), .to = salesGiven(m_to->text()),
                                       .locale = accLanguage().code()});
        },
        .exportReady = [this] { return checkedPeriod().has_value(); },
    }, QStringLiteral("posSales"));
    AccFilterBar *bar = filtersBar();
    list()->setUp<AccJsonObject>({
        .titleKey = QStringLiteral("posSales.title"),
        .emptyKey = QStringLiteral("posSales.emptyPeriod"),
        .columns = columns(),
        // The period applied last; today's until one is applied.
        .load = [this](AccListQuery query) {
            return loadShifts(m_repositories, m_applied ? query.filters : m_firstPeriod);
        },
        .onLoaded = [this](const QList<AccJsonObject> &rows) { shown(rows); },
        .rowId = [](const AccJsonObject &row) { return accPosText(row, "shift_date"); },
        .keys = false,
        .open = [this](const AccJsonObject &row) { openDetail(row); },
        .filters = bar,
        .sheets = sheets,
        .everyLoadFirst = true,
    });
    list()->frame()->setHideToolbar(true);

    // Marks are set by row number, so they have to be worked out again whenever the shown rows
    // change; the same shift may now stand in another row.
    connect(list(), &AccListPage::shownChanged, this, [this] {
        followState();
        markRows();
    });
    // In selection mode a click chooses the shift instead of highlighting it.
    connect(list(), &AccListPage::selectionChanged, this, [this](QString date) {
        // (A copy: the list's own selection is let go here.)
        if (!m_selecting || date.isEmpty())
            return;
        // Letting go of the list's selection allows the same shift to be clicked again to untick
        // it. If this sends the signal once more, it comes with an empty id and ends at the test
        // above.
        list()->setSelectedId(QString());
        for (const AccJsonObject &shift : std::as_const(m_shifts)) {
            if (accPosText(shift, "shift_date") == date) {
                toggleShift(shift);
                break;
            }
        }
    });
    // Only the row is used: toggleShift() derives the new state from m_selected, so the state sent
    // with the signal is not needed. A row that no longer has a shift is passed over.
    connect(list()->table(), &AccDataTable::checkToggled, this, [this](int row, int, bool) {
        if (const std::optional<AccJsonObject> shift = list()->rowAt<AccJsonObject>(row))
            toggleShift(*shift);
    });
    connect(list()->table(), &AccDataTable::actionTriggered, this, [this](int row, const QString &action) {
        const std::optional<AccJsonObject> shift = list()->rowAt<AccJsonObject>(row);
        if (shift && action == kPostOne)
            postShift(*shift);
    });
    // isPosting() is asked from the runner and not stored, so each change there has to lead to a
    // fresh look at the buttons.
    connect(list()->runner(), &AccActionRunner::changed, this, [this] { followState(); });
    // Comes after filtersBar(), since relabel() and followState() use the buttons and the chip
    // made there, and before startList(), so that the page has its texts before the first load.
    relabel();
    accOnLocaleChanged(this, [this] { relabel(); });
    startList();
}

AccPosSalesPage::~AccPosSalesPage() = default;

// Builds the period fields with their buttons and, below them, the selection row. The select
// button and the refresh button get their texts later, from relabel() and followState().
AccFilterBar *AccPosSalesPage::filtersBar()
{
    auto *bar = new AccFilterBar(QStringLiteral("posSalesFilters"));
    m_from = AccFormKit::dateField(todayIso());
    m_from->setObjectName(QStringLiteral("posSalesFrom"));
    m_to = AccFormKit::dateField(todayIso());
    m_to->setObjectName(QStringLiteral("posSalesTo"));
    bar->addField(QStringLiteral("reports.filterFrom"), m_from, 150);
    bar->addField(QStringLiteral("reports.filterTo"), m_to, 150);
    m_today = bar->addButton(QStringLiteral("reports.today"), AccButtonKind::outlined, [this] { setToday(); });
    m_month = bar->addButton(QStringLiteral("reports.thisMonth"), AccButtonKind::outlined, [this] { setThisMonth(); });
    m_apply = bar->addButton(QStringLiteral("reports.applyFilters"), AccButtonKind::filled, [this] { load(); });
    bar->addWidget(exportButton());
    m_select = new AccBusyButton(AccIcons::checklist);
    m_select->setObjectName(QStringLiteral("posSalesSelect"));
    m_select->setAutoDefault(false);
    accSetButtonKind(m_select, AccButtonKind::outlined);
    connect(m_select, &QPushButton::clicked, this, [this] { toggleSelectionMode(); });
    bar->addWidget(m_select);
    m_postAll = accActionButton(AccAction<>{.key = kPostAll, .labelKey = QStringLiteral("posSales.postAll"),
                                            .glyph = AccIcons::publish, .kind = AccButtonKind::filled,
                                            .objectName = QStringLiteral("posSalesPostAll")},
                                bar);
    connect(m_postAll, &QPushButton::clicked, this, [this] { postAllInPeriod(); });
    bar->addWidget(m_postAll);
    m_refresh = AccFormKit::suffixIconButton(AccIcons::refresh, [this] { load(); });
    m_refresh->setObjectName(QStringLiteral("posSalesRefresh"));
    bar->addWidget(m_refresh);
    bar->alignBottoms();

    m_selectionRow = new QWidget;
    m_selectionRow->setObjectName(QStringLiteral("posSalesSelectionRow"));
    auto *row = new QHBoxLayout(m_selectionRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    m_postSelected = accActionButton(AccAction<>{.key = kPostSelected, .labelKey = QStringLiteral("posSales.postSelected"),
                                                 .glyph = AccIcons::publish, .kind = AccButtonKind::filled,
                                                 .objectName = QStringLiteral("posSalesPostSelected")},
                                     m_selectionRow);
    connect(m_postSelected, &QPushButton::clicked, this, [this] { postSelectedShifts(); });
    row->addWidget(m_postSelected);
    m_chip = new AccStatChip(m_selectionRow);
    m_chip->setObjectName(QStringLiteral("posSalesSelectedChip"));
    m_chip->setIcon(kEventAvailable);
    m_chip->setColor(accPosBlue);
    row->addWidget(m_chip, 0, Qt::AlignVCenter);
    row->addStretch(1);
    // Hidden at first because the page starts outside selection mode; from then on followState()
    // decides.
    m_selectionRow->setVisible(false);
    bar->addBelow(m_selectionRow);
    return bar;
}

void AccPosSalesPage::relabel()
{
    m_refresh->setToolTip(accT(QStringLiteral("common.refresh")));
    followState();
}

AccPosSalesShiftDetailPage *AccPosSalesPage::detail() const
{
    // Null when no form is open, and also when the open form is of another type.
    return qobject_cast<AccPosSalesShiftDetailPage *>(form());
}

bool AccPosSalesPage::isPosting() const
{
    // True while any of the three post actions runs, not only the one for a single shift.
    return list()->runner()->isGroupBusy(kGroup);
}

// ---- the list ---------------------------------------------------------------------------

QList<AccTableColumn<AccJsonObject>> AccPosSalesPage::columns() const
{
    // The set of columns depends on m_selecting at the time of the call, so toggleSelectionMode()
    // has to hand the table a new set. The cells read m_selected and the posting state as they are
    // drawn; for a change in those, redrawing the rows is enough.
    QList<AccTableColumn<AccJsonObject>> columns;
    if (m_selecting) {
        columns.append({.align = AccAlign::center, .width = 44, .resizable = false,
                        .cell = [this](int, const AccJsonObject &shift) {
                            // A shift that cannot be posted shows a box that does not react, and
                            // during a post all boxes rest, so the selection cannot change under a
                            // running batch.
                            return accCheckBoxCell(m_selected.contains(accPosText(shift, "shift_date")),
                                                   accPosPostable(shift) && !isPosting());
                        }});
    }
    columns += QList<AccTableColumn<AccJsonObject>>{
        {.labelKey = QStringLiteral("common.rowNum"), .align = AccAlign::center, .width = 36, .resizable = false,
         .cell = [](int index, const AccJsonObject &) { return accTextCell(QString::number(index + 1)); }},
        {.labelKey = QStringLiteral("posSales.shiftDate"), .width = 100,
         .fitContent = true,
         .cell = [](int, const AccJsonObject &shift) {
             return accTextCell(formatApiDateOnly(accPosText(shift, "shift_date")), AccColors::text, 800);
         }},
        {.labelKey = QStringLiteral("posSales.colShiftWindow"), .width = 120,
         .fitContent = true,
         .cell = [](int, const AccJsonObject &shift) { return accTextCell(accPosShiftWindow(shift)); }},
        {.labelKey = QStringLiteral("transfers.colStatus"), .align = AccAlign::center, .width = 100,
         .fitContent = true, .cell = [](int, const AccJsonObject &shift) {
             const AccPosStatus status = accPosShiftStatus(shift);
             return accPillCell(accT(status.labelKey), status.color);
         },
         .possibleCells = [] {
             // Offers the pill of each possible status for measuring, so the width does not depend
             // on which statuses the loaded rows happen to have.
             QList<AccTableCell> cells;
             for (const AccPosStatus &status : accPosShiftStatuses())
                 cells.append(accPillCell(accT(status.labelKey), status.color));
             return cells;
         }},
        {.labelKey = QStringLiteral("posSales.pendingCount"), .align = AccAlign::center, .width = 72,
         .fitContent = true,
         .cell = [](int, const AccJsonObject &shift) { return accTextCell(accPosShownAsSent(shift, "order_count")); }},
        {.labelKey = QStringLiteral("posSales.typeCash"), .align = AccAlign::center, .width = 56,
         .fitContent = true,
         .cell = [](int, const AccJsonObject &shift) { return accTextCell(accPosShownAsSent(shift, "cash_count")); }},
        {.labelKey = QStringLiteral("posSales.pending"), .align = AccAlign::end, .width = 140,
         .fitContent = true, .cell = [](int, const AccJsonObject &shift) {
             return amountsCell(shift, "pending_by_currency", "pending_total", accPosAmber);
         }},
        {.labelKey = QStringLiteral("posSales.postedTotal"), .align = AccAlign::end, .width = 140,
         .fitContent = true, .cell = [](int, const AccJsonObject &shift) {
             return amountsCell(shift, "posted_by_currency", "posted_total", accPosGreen);
         }},
        // A compact tonal Post in the language; the column fits it whether or
        // not a shown row can be posted.
        {.labelKey = QStringLiteral("common.actions"), .align = AccAlign::center, .width = 88, .fitContent = true,
         .resizable = false,
         .cell = [this](int, const AccJsonObject &shift) {
             if (!accPosPostable(shift))
                 return accTextCell(accDash, AccColors::mutedText);
             const QString date = accPosText(shift, "shift_date");
             // While a post runs, the button of every row rests, but only the row whose date is
             // being posted shows as busy. In a batch of several dates m_postingDate is empty and
             // no row does.
             return postCell(!isPosting(), !m_postingDate.isEmpty() && m_postingDate == date);
         },
         .possibleCells = [] { return QList<AccTableCell>{postCell(true, false)}; }},
    };
    return columns;
}

int AccPosSalesPage::actionsColumn() const
{
    // Must follow columns(): nine columns without the check boxes put the actions at index 8, and
    // the check box column in front moves them to 9. A column added or removed there changes both
    // numbers.
    return m_selecting ? 9 : 8;
}

void AccPosSalesPage::shown(const QList<AccJsonObject> &rows)
{
    m_shifts = rows;
    QSet<QString> listed;
    for (const AccJsonObject &shift : rows)
        listed.insert(accPosText(shift, "shift_date"));
    // Ticks for dates missing from the new list are dropped, so a shift the user can no longer see
    // is not counted or posted. Ticks for dates still listed survive a reload.
    m_selected.removeIf([&listed](const QString &date) { return !listed.contains(date); });
}

void AccPosSalesPage::markRows()
{
    if (!m_selecting)
        return;
    QSet<int> marked;
    // The ids are in the order of the rows shown, so the position of an id is its row: with a, b,
    // c shown and c ticked, row 2 is marked.
    const QStringList ids = list()->shownIds();
    for (int i = 0; i < ids.size(); ++i) {
        if (m_selected.contains(ids.at(i)))
            marked.insert(i);
    }
    list()->table()->setSelectedRows(marked);
}

void AccPosSalesPage::followState()
{
    const bool loading = list()->isLoading();
    const bool posting = isPosting();
    // The cast gives the buttons, which are of different classes, one type for the list. These
    // four rest only while loading; a running post does not hold them back.
    for (QWidget *button : {static_cast<QWidget *>(m_today), static_cast<QWidget *>(m_month),
                            static_cast<QWidget *>(m_apply), static_cast<QWidget *>(m_refresh)})
        button->setEnabled(!loading);
    m_select->setText(accT(m_selecting ? QStringLiteral("posSales.cancelSelect") : QStringLiteral("posSales.selectMode")));
    m_select->setGlyph(m_selecting ? AccIcons::close : AccIcons::checklist);
    m_select->setEnabled(!loading && !posting);

    // The selection row shows for the whole of selection mode, Post selected
    // resting until a shift is ticked.
    const QList<AccJsonObject> chosen = postableOf(selectedShifts());
    m_selectionRow->setVisible(m_selecting);
    m_postSelected->setText(accT(QStringLiteral("posSales.postSelected")) + QStringLiteral(" (")
                            + QString::number(chosen.size()) + QLatin1Char(')'));
    m_postSelected->setBusy(list()->runner()->isBusy(kPostSelected));
    m_postSelected->setEnabled(!loading && !posting && !chosen.isEmpty());
    m_postAll->setBusy(list()->runner()->isBusy(kPostAll));
    m_postAll->setEnabled(!loading && !posting && !postableOf(m_shifts).isEmpty());
    m_chip->setLabel(accTn(QStringLiteral("posSales.selectedShifts"), m_selected.size(),
                           {{QStringLiteral("count"), m_selected.size()}}));
    m_chip->setValue(QString::number(pendingIn(chosen)));

    // The rows' post buttons and check boxes follow the posting.
    const QString drawn = QString::number(int(posting)) + m_postingDate;
    if (property("posDrawn").toString() != drawn) {
        // Stored before the redraw: should redrawing lead back into followState(), the texts are
        // already equal and it stops there.
        setProperty("posDrawn", drawn);
        list()->redrawRows();
    }
}

QList<AccJsonObject> AccPosSalesPage::postableOf(const QList<AccJsonObject> &shifts) const
{
    QList<AccJsonObject> postable;
    for (const AccJsonObject &shift : shifts) {
        if (accPosPostable(shift))
            postable.append(shift);
    }
    return postable;
}

QList<AccJsonObject> AccPosSalesPage::selectedShifts() const
{
    // Goes through the loaded shifts and not through m_selected, so the result is in list order
    // and holds the full records, not just dates.
    QList<AccJsonObject> chosen;
    for (const AccJsonObject &shift : m_shifts) {
        if (m_selected.contains(accPosText(shift, "shift_date")))
            chosen.append(shift);
    }
    return chosen;
}

// ---- the period -------------------------------------------------------------------------

std::optional<QMap<QString, QString>> AccPosSalesPage::checkedPeriod()
{
    // None means that the period cannot be used; both load() and the export then stop.
    return accPeriodFilters(this, m_from, m_to);
}

void AccPosSalesPage::load()
{
    // Reads the fields as they are now, so Refresh, a finished post and Back from the detail also
    // take in dates that were typed but not applied yet.
    const std::optional<QMap<QString, QString>> period = checkedPeriod();
    if (!period)
        return;
    // Set before the filters are applied, because the list's load callback looks at it to choose
    // between these filters and the first period.
    m_applied = true;
    list()->applyFilters(*period);
}

void AccPosSalesPage::setToday()
{
    m_from->setText(todayIso());
    m_to->setText(todayIso());
    load();
}

void AccPosSalesPage::setThisMonth()
{
    const QDate today = AccClock::now().date();
    // From the first of the month up to today, not to its end: on the 17th the period runs from
    // the 1st to the 17th.
    m_from->setText(QDate(today.year(), today.month(), 1).toString(QStringLiteral("yyyy-MM-dd")));
    m_to->setText(todayIso());
    load();
}

// ---- selection --------------------------------------------------------------------------

void AccPosSalesPage::toggleSelectionMode()
{
    // Switched first, since columns() below builds the set for the new mode. Leaving the mode
    // forgets all ticks, and both directions clear the row highlight, which has another meaning in
    // each mode.
    m_selecting = !m_selecting;
    if (!m_selecting)
        m_selected.clear();
    list()->setSelectedId(QString());
    list()->table()->setSelectedRows({});
    list()->table()->setColumns(columns());
    list()->redrawRows();
}

void AccPosSalesPage::toggleShift(const AccJsonObject &shift)
{
    const QString date = accPosText(shift, "shift_date");
    // Both the check box and a click on the row end up here, and a click is possible on any row;
    // so the rules are tested again: the shift can be posted, has a date, and no post is running.
    if (!accPosPostable(shift) || date.isEmpty() || isPosting())
        return;
    if (m_selected.contains(date))
        m_selected.removeAll(date);
    else
        m_selected.append(date);
    list()->redrawRows();
}

void AccPosSalesPage::openDetail(const AccJsonObject &shift)
{
    // In selection mode a row is there to be ticked, so opening it does nothing.
    if (m_selecting)
        return;
    // The detail keeps these callbacks and may call them late; the guarded pointer turns such a
    // call into nothing once the page is gone.
    const QPointer<AccPosSalesPage> self(this);
    // Back closes the detail and loads the period again; a post loads it too.
    std::function<void()> close = [self] {
        if (!self)
            return;
        self->closeForm(false);
        self->load();
    };
    std::function<void()> saved = [self] {
        if (self)
            self->load();
    };
    // A detail in the list's place: the shell's top bar stays.
    showForm(
        [this, &shift, &close, &saved](QWidget *parent) {
            // The builder refers to locals of openDetail() and moves the callbacks out of them, so
            // it may run only once and only before openDetail() returns.
            return new AccPosSalesShiftDetailPage(m_repositories, shift, std::move(close), std::move(saved), parent);
        },
        AccFormOpenCallback::Shown::detail);
}

// ---- posting ------------------------------------------------------------------------------

AccAction<> AccPosSalesPage::postAction(QString key, QStringList dates, bool batch)
{
    // The shared part of every post: the request, the text to tell and what follows success. The
    // callers add the refusal and the question.
    AccAction<> action{.key = key, .group = kGroup};
    accThenAnswer<AccPosPosted>(
        action,
        [this, dates, batch] {
            // Posting from here on: the date posting alone is known.
            m_postingDate = dates.size() == 1 ? dates.first() : QString();
            followState();
            return accPosPostShifts(m_repositories, dates, batch);
        },
        [](const AccPosPosted &posted) { return posted.text; },
        [this, batch](AccPosPosted posted) {
            // When nothing was posted the page stays as it is, ticks included, and only the text
            // is told.
            if (!posted.taken)
                return;
            // Tested because the call toggles: outside selection mode it would switch the mode on
            // after "post all".
            if (batch && m_selecting)
                toggleSelectionMode();
            load();
        });
    return action;
}

QCoro::Task<> AccPosSalesPage::runPost(AccAction<> action)
{
    // Leaves early when the group is busy. Going on would clear m_postingDate below while it still
    // belongs to the post that is running.
    if (!list()->runner()->canStart(action.key, kGroup))
        co_return;
    const QPointer<AccPosSalesPage> self(this);
    QCoro::Task<> running = list()->runner()->run(std::move(action));
    co_await std::move(running);
    // The page can be destroyed during the wait, so its members may be touched only after this
    // test.
    if (!self)
        co_return;
    // Reached however the action ended, so a row does not stay marked as busy after a refusal or a
    // declined question either.
    m_postingDate.clear();
    followState();
}

QCoro::Task<> AccPosSalesPage::postShift(AccJsonObject shift)
{
    const QString date = accPosText(shift, "shift_date");
    AccAction<> action = postAction(kPostOne, {date}, false);
    // The shift is captured by copy: this function returns its task without waiting, and its own
    // parameter is gone by the time the runner asks.
    action.refuse = [shift]() -> std::optional<QString> {
        if (accPosPostable(shift))
            return std::nullopt;
        return accT(QStringLiteral("posSales.alreadyPosted"));
    };
    action.question = {.titleKey = QStringLiteral("posSales.post"),
                       .textKey = QStringLiteral("posSales.postShiftConfirm"),
                       .textParams = {{QStringLiteral("count"), accPosCount(shift, "pending_count")},
                                      {QStringLiteral("date"), date},
                                      {QStringLiteral("window"), accPosShiftWindow(shift)}},
                       .count = accPosCount(shift, "pending_count"),
                       .confirmKey = QStringLiteral("posSales.post")};
    return runPost(std::move(action));
}

QCoro::Task<> AccPosSalesPage::postBatch(QString key, QString titleKey, QString textKey, QList<AccJsonObject> shifts)
{
    // Filtered here, so callers may pass any shifts; those already posted are left out of the
    // request and of the numbers in the question.
    const QList<AccJsonObject> postable = postableOf(shifts);
    QStringList dates;
    for (const AccJsonObject &shift : postable) {
        const QString date = accPosText(shift, "shift_date").trimmed();
        if (!date.isEmpty())
            dates.append(date);
    }
    // Puts the dates in text order, which for dates written yyyy-MM-dd is also the order of time,
    // whatever order the rows had.
    std::sort(dates.begin(), dates.end());
    AccAction<> action = postAction(key, dates, true);
    // Whether there is anything to post is settled now, from the dates gathered above, and not
    // looked up again later.
    action.refuse = [empty = dates.isEmpty()]() -> std::optional<QString> {
        if (!empty)
            return std::nullopt;
        return accT(QStringLiteral("posSales.noPendingToPost"));
    };
    // Both parameters are finished phrases with their own counted form, because one sentence holds
    // two numbers that each need their own plural.
    action.question = {.titleKey = titleKey, .textKey = textKey,
                       .textParams = {{QStringLiteral("invoices"),
                                       accTn(QStringLiteral("posSales.invoiceCount"), pendingIn(postable))},
                                      {QStringLiteral("shifts"),
                                       accTn(QStringLiteral("posSales.shiftCount"), postable.size())}},
                       .confirmKey = QStringLiteral("posSales.post")};
    return runPost(std::move(action));
}

QCoro::Task<> AccPosSalesPage::postAllInPeriod()
{
    // Takes the shifts loaded last: dates changed in the fields but not applied have no effect on
    // what is posted.
    return postBatch(kPostAll, QStringLiteral("posSales.postAll"), QStringLiteral("posSales.postAllConfirm"), m_shifts);
}

QCoro::Task<> AccPosSalesPage::postSelectedShifts()
{
    return postBatch(kPostSelected, QStringLiteral("posSales.postSelected"), QStringLiteral("posSales.postSelectedConfirm"),
                     selectedShifts());
}

QWidget *accPosSalesPage(const AccPageContext &context, QWidget *parent)
{
    auto *page = new AccPosSalesPage(context.repositories, context.onFormOpenChanged, parent);
    // Replaces the object name given in the constructor with one made from the key of the page's
    // context.
    page->setObjectName(QStringLiteral("shellPage_") + context.key);
    return page;
}
