/*
 * Builds the page that lists finished documents one kind at a time, a tab per allowed kind, and
 * opens one in place of the list. A load goes from m_kind and m_period through loadRows() and
 * requestRows() to the service, and accHistoryRows() turns the answer into table rows. The period
 * and the kind decide what is requested, while the supplier, warehouse, expense type and search
 * text only sift rows already loaded. The constructor must settle the kinds and the period before
 * the list is set up, because the columns and the header are built from them. Opening a document
 * sets m_openingDetail, which holds the tabs and filters until its record arrives.
 */
#include "screens/modules/history/acc_operations_history_page.h"

#include "core/acc_async.h"
#include "core/acc_json_coercion.h"
#include "core/acc_search_fold.h"
#include "domain/entities/acc_catalogue_entities.h"
#include "domain/entities/acc_customer_entities.h"
#include "domain/mappers/acc_dto_mappers.h"
#include "domain/repositories/acc_customers_repository.h"
#include "domain/repositories/acc_inventory_repository.h"
#include "domain/repositories/acc_purchases_repository.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "l10n/acc_localized_name.h"
#include "screens/acc_document_view.h"
#include "screens/acc_page_context.h"
#include "screens/acc_page_factory.h"
#include "screens/modules/history/acc_history_detail.h"
#include "services/acc_api.h"
#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "theme/acc_text.h"
#include "theme/acc_theme.h"
#include "utils/acc_clock.h"
#include "utils/acc_dates.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_content_card.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_date_field.h"
#include "widgets/acc_filter_bar.h"
#include "widgets/acc_labeled_field.h"
#include "widgets/acc_lookup_field.h"
#include "widgets/acc_lookup_resolvers.h"
#include "widgets/acc_page_layout.h"
#include "widgets/acc_page_toolbar.h"
#include "widgets/acc_record_count.h"
#include "widgets/acc_period_filters.h"
#include "widgets/acc_picker_dialogs.h"
#include "widgets/acc_form_kit.h"
#include "widgets/acc_snack_bar.h"
#include "widgets/acc_table_cell.h"
#include "widgets/acc_table_picker_dialog.h"

#include <QDate>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>

#include <utility>

namespace {

// Marks the amount of a purchase return; amounts of the other kinds use the normal text colour.
constexpr QRgb kReturnRed = 0xFFDC2626;

// Works for a record type that offers json(), which lets rowsOf() serve several different service
// lists with one body.
template <typename Record>
QList<AccJsonObject> jsonRows(const QList<Record> &records)
{
    QList<AccJsonObject> rows;
    rows.reserve(records.size());
    for (const Record &record : records)
        rows.append(record.json());
    return rows;
}

// The request is taken by value, so the coroutine owns the task while it waits for it. A failure
// of the request passes through the co_await to whoever awaits the rows.
template <typename Record>
QCoro::Task<QList<AccJsonObject>> rowsOf(QCoro::Task<QList<Record>> request)
{
    const QList<Record> records = co_await std::move(request);
    co_return jsonRows(records);
}

// The counterpart of rowsOf() for repository entities, which are turned back into service maps by
// accEntityObjects() instead of a json() of their own.
template <typename Entity>
QCoro::Task<QList<AccJsonObject>> entityRowsOf(QCoro::Task<QList<Entity>> request)
{
    const QList<Entity> entities = co_await std::move(request);
    co_return accEntityObjects(entities);
}

// The documents of `kind` over `period`, as the service lists them.
QCoro::Task<QList<AccJsonObject>> requestRows(const AccRepositories &repositories, AccHistoryKind kind,
                                              const AccPeriod &period)
{
    // This function is no coroutine itself: it makes the call that fits the kind and hands back
    // the wrapped task for historyAnswer() to await.
    AccApi *api = &repositories.api();
    // The two draft lists take plain texts, so an open end of the period becomes an empty text
    // here. Status "all" leaves the choice of rows to accHistoryRows(), which keeps the finished
    // ones.
    const AccStockDocumentsQuery issues{.from = period.from.value_or(QString()), .to = period.to.value_or(QString()),
                                        .status = QStringLiteral("all")};
    switch (kind) {
    case AccHistoryKind::purchases:
        return rowsOf(api->listPurchases(period));
    case AccHistoryKind::expenses:
        return rowsOf(api->listExpenses(period));
    case AccHistoryKind::receipts:
        return rowsOf(api->listReceipts(period));
    case AccHistoryKind::stockCounts:
        return rowsOf(api->listStockCounts(period));
    case AccHistoryKind::manufacturing:
        return rowsOf(api->listManufacturingIssueDrafts(issues));
    case AccHistoryKind::waste:
        return rowsOf(api->listWasteIssueDrafts(issues));
    case AccHistoryKind::purchaseReturns:
        // Returns are read from the purchases, narrowed to the scope "returned". The ends of the
        // period stay optional here, unlike in the query for the draft lists.
        return entityRowsOf(repositories.purchases().listPurchasesForReversal(
            {.scope = QStringLiteral("returned"), .from = period.from, .to = period.to}));
    }
    // Each case above returns, so only a kind without a case gets here, and it is answered with
    // the purchases.
    return rowsOf(api->listPurchases(period));
}

// One load: the rows of `kind`, built by that kind's rules whatever is shown
// by the time the answer comes.
QCoro::Task<AccListAnswer<AccHistoryRow>> historyAnswer(QCoro::Task<QList<AccJsonObject>> request, AccHistoryKind kind)
{
    // The kind came in by value, so a tab change during this wait cannot make these rows be read
    // by another kind's rules.
    const QList<AccJsonObject> rows = co_await std::move(request);
    co_return AccListAnswer<AccHistoryRow>{accHistoryRows(kind, rows)};
}

// A row without an id gets an empty text, the same value the page passes to setSelectedId() to
// select nothing. openDetail() refuses such rows too.
QString rowId(const AccHistoryRow &row)
{
    return row.id > 0 ? QString::number(row.id) : QString();
}

// The query and the row's texts go through the same folding, so they are compared in one form. A
// blank search keeps every row. The extra column is searched as its shown label, so what matches
// there depends on the interface language; date, status and amount are not searched.
bool searchFinds(const AccHistoryRow &row, const QString &search)
{
    const QString query = accSearchFold(search.trimmed());
    return query.isEmpty() || accSearchFold(row.reference).contains(query) || accSearchFold(row.party).contains(query)
           || accSearchFold(row.extraText()).contains(query);
}

// The tune glyph of the filters card's heading.
constexpr char16_t kTune = 0xe429;

// A warehouse as its lookup shows it: code and name joined by " — ".
QString warehouseDisplay(const AccJsonObject &row)
{
    // The name in the interface language, as the stock pages show it.
    const QString code = asString(row, "code").value_or(QString()).trimmed();
    // A resolved name that is just the dash counts as no name, otherwise a nameless warehouse
    // would read "W1 — —". Code "W1" with name "Main" gives "W1 — Main", and code "W1" alone gives
    // "W1".
    const QString resolved = AccLocalizedName::resolve(row, accLanguage()).trimmed();
    const QString name = resolved == accDash ? QString() : resolved;
    if (code.isEmpty() || name.isEmpty())
        return code.isEmpty() ? name : code;
    return code + QStringLiteral(" — ") + name;
}

// Wraps the row in a local AccJson because accHistoryMapName() takes a pointer to one. The pointer
// is never null here, so a dash can only mean a row with neither name nor code.
QString mapName(const AccJsonObject &row)
{
    const AccJson map(row);
    return accHistoryMapName(&map);
}

// The expense type picker finds a type by its code, name or Arabic name.
bool expenseTypeFinds(const AccJsonObject &row, const QString &query)
{
    QStringList parts;
    // A missing key adds an empty text, so a type without an Arabic name can still be found by its
    // code or name.
    for (const char *key : {"code", "name", "name_ar"})
        parts << asString(row, key).value_or(QString());
    return accSearchHolds(parts.join(QLatin1Char(' ')), query.trimmed());
}

// No row and a row whose id cannot be read both give no value, which keeps() takes as "do not
// filter".
std::optional<qint64> chosenId(const std::optional<AccJsonObject> &row)
{
    return row ? accHistoryAsId(accJsonFind(*row, "id")) : std::nullopt;
}

// Year and month are padded with zeros to the ISO form: a day in March 2025 gives "2025-03-01".
QString firstOfMonth()
{
    const QDate today = AccClock::now().date();
    return QStringLiteral("%1-%2-01").arg(today.year(), 4, 10, QLatin1Char('0')).arg(today.month(), 2, 10, QLatin1Char('0'));
}

} // namespace

AccOperationsHistoryPage::AccOperationsHistoryPage(AccRepositories repositories, QString restaurantName,
                                                   QList<AccHistoryKind> allowedKinds,
                                                   AccFormOpenCallback onFormOpenChanged, QWidget *parent)
    : AccFormListPage(std::move(onFormOpenChanged), parent),
      m_repositories(std::move(repositories)),
      m_restaurantName(std::move(restaurantName))
{
    setObjectName(QStringLiteral("operationsHistoryPage"));
    // Only the kinds the actor may see, in their order (an empty list: none).
    for (const AccHistoryKind kind : accHistoryKinds()) {
        // Walking accHistoryKinds() rather than the argument fixes the tab order, whatever the
        // order of allowedKinds; a repeat in allowedKinds adds no second tab.
        if (allowedKinds.contains(kind))
            m_kinds.append(kind);
    }
    if (!m_kinds.isEmpty())
        m_kind = m_kinds.first();
    // Set before buildHeader() runs, because the two date fields take their first texts from it.
    // The first load covers the month so far.
    m_period = {.from = firstOfMonth(), .to = todayIso()};

    // The load callback reads m_kind and m_period anew at each call, so changing them and calling
    // load() is enough to list something else. The search goes through localFilter and the chosen
    // supplier, warehouse or type through keep. buildHeader() runs while these arguments are put
    // together, so the tabs and filters exist from here on.
    list()->setUp<AccHistoryRow>({
        .titleKey = QStringLiteral("history.title"),
        .emptyKey = m_kinds.isEmpty() ? QStringLiteral("history.noKinds") : QStringLiteral("history.empty"),
        .columns = columns(m_kind),
        .load = [this](AccListQuery) { return loadRows(m_kind, m_period); },
        .rowId = rowId,
        .open = [this](const AccHistoryRow &row) { openDetail(row); },
        .searchable = true,
        .localFilter = searchFinds,
        .keep = [this](const AccHistoryRow &row) { return keeps(row); },
        .filters = buildHeader(),
        .everyLoadFirst = true,
    });
    // No toolbar: the filters card heads with its title and the record count,
    // then the search across the card, then the fields.
    AccPageLayout *frame = list()->frame();
    auto *heading = new QWidget;
    heading->setObjectName(QStringLiteral("historyFiltersHeading"));
    auto *headingRow = new QHBoxLayout(heading);
    headingRow->setContentsMargins(0, 0, 0, 0);
    headingRow->setSpacing(6);
    auto *tune = new QLabel;
    tune->setPixmap(accIcon(kTune, AccColors::color(AccColors::primary), 16).pixmap(16, 16));
    // Left empty here; relabel() fills it in, now and after each change of language.
    m_filtersTitle = accStyledLabel(QString(), AccTextStyle{.size = 13, .weight = 800});
    headingRow->addWidget(tune);
    headingRow->addWidget(m_filtersTitle);
    headingRow->addStretch(1);
    // Adding the count to this row takes it out of the toolbar, so it stays visible when the
    // toolbar is hidden below. The search field moves into the card in the same way.
    headingRow->addWidget(frame->toolbar()->recordCount());
    m_filters->addAbove(heading);
    m_filters->addAbove(frame->searchField());
    frame->setHideToolbar(true);

    // A new search text shows its rows without a selection.
    connect(list()->frame()->searchField(), &QLineEdit::textChanged, this,
            [this] { list()->setSelectedId(QString()); });
    // Ties the filter bar to the list, so it is marked busy while rows are loading.
    connect(list(), &AccListPage::shownChanged, this, [this] { followBusy(); });
    // Gives the tabs, hints and titles their first texts, so it has to follow setUp(), whose
    // arguments create those widgets.
    relabel();
    accOnLocaleChanged(this, [this] { relabel(); });
    if (m_kinds.isEmpty()) {
        // Nothing to list: no tab, no filter, no request.
        m_tabHeader->hide();
        m_filters->hide();
        list()->frame()->searchField()->setEnabled(false);
        return;
    }
    // Comes last because a load reaches the lookup fields and followBusy() reaches the filter bar,
    // and the empty page must have returned before any request.
    startList();
}

AccOperationsHistoryPage::~AccOperationsHistoryPage() = default;

// Needs m_kinds, m_kind and m_period to be set already: the tabs come from the first, the visible
// lookups from the second and the dates from the third.
QWidget *AccOperationsHistoryPage::buildHeader()
{
    m_tabs = new QTabBar;
    m_tabs->setObjectName(QStringLiteral("historyKinds"));
    m_tabs->setExpanding(false);
    m_tabs->setDrawBase(false);
    m_tabs->setIconSize(QSize(15, 15));
    m_tabs->setFont(AccTextStyle{.size = 11, .weight = 800}.font());
    for (const AccHistoryKind kind : std::as_const(m_kinds))
        m_tabs->addTab(accIcon(accHistoryKindGlyph(kind), AccColors::primary, 15), QString());
    // Connected after the tabs are added, since QTabBar reports a current tab as soon as the first
    // one arrives. A tab's index is its place in m_kinds; the bounds check drops the -1 sent when
    // there is no tab.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0 && index < m_kinds.size())
            showKind(m_kinds.at(index));
    });
    m_tabHeader = new AccTabHeader(m_tabs);

    buildFilters();
    m_openingBar = new QProgressBar;
    m_openingBar->setObjectName(QStringLiteral("historyOpening"));
    // A range from 0 to 0 makes the bar run without a percentage, as a fetch has no known
    // progress.
    m_openingBar->setRange(0, 0);
    m_openingBar->setTextVisible(false);
    m_openingBar->setFixedHeight(2);
    m_openingBar->hide();

    auto *header = new QWidget;
    auto *column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(m_tabHeader);
    column->addWidget(m_filters);
    column->addWidget(m_openingBar);
    return header;
}

void AccOperationsHistoryPage::buildFilters()
{
    m_filters = new AccFilterBar(QStringLiteral("historyFilters"));
    m_from = AccFormKit::dateField(m_period.from.value_or(QString()));
    m_to = AccFormKit::dateField(m_period.to.value_or(QString()));
    m_from->setObjectName(QStringLiteral("historyFrom"));
    m_to->setObjectName(QStringLiteral("historyTo"));
    // 130 wide, as the other filters' dates: with two lookups of 200 they
    // share one line beside the sidebar of a 1024-wide window.
    m_filters->addField(QStringLiteral("history.filterFrom"), m_from, 130);
    m_filters->addField(QStringLiteral("history.filterTo"), m_to, 130);

    // All three lookups share this, so typed text is matched by code or name in the same way in
    // each.
    const auto resolve = [](const QList<AccJsonObject> &rows, const QString &text) {
        return accResolveLookupByCodeOrName(rows, text);
    };
    // The lookup starts without a value and without rows; loadFilterOptions() supplies the rows
    // later. The picker reads m_supplierOptions when it opens, not now, so it shows the list
    // loaded by then. The other two lookups work alike.
    m_supplierField = new AccLookupField(
        std::nullopt, {}, [this](const std::optional<AccJsonObject> &row) { chooseSupplier(row); },
        accSupplierNameDisplay, resolve,
        [this](QString query) { return showAccPurchaseSupplierPickerDialog(this, m_supplierOptions, std::move(query)); });
    m_warehouseField = new AccLookupField(
        std::nullopt, {}, [this](const std::optional<AccJsonObject> &row) { chooseWarehouse(row); }, warehouseDisplay,
        resolve,
        [this](QString query) { return showAccPurchaseWarehousePickerDialog(this, m_warehouseOptions, std::move(query)); });
    m_typeField = new AccLookupField(
        std::nullopt, {}, [this](const std::optional<AccJsonObject> &row) { chooseExpenseType(row); }, mapName,
        resolve, [this](QString query) { return pickExpenseType(std::move(query)); });
    m_supplierBox = m_filters->addField(QStringLiteral("history.colSupplier"), m_supplierField, 200);
    m_warehouseBox = m_filters->addField(QStringLiteral("history.colWarehouse"), m_warehouseField, 200);
    m_typeBox = m_filters->addField(QStringLiteral("history.colType"), m_typeField, 200);
    // New dates wait for the apply button or a tab change because they need a request; a lookup
    // choice takes effect at once on the loaded rows.
    m_filters->addApplyClear(QStringLiteral("history.applyFilter"), [this] { applyFilters(); },
                             QStringLiteral("history.clearFilters"), [this] { clearFilters(); });
    m_filters->alignBottoms();
    // The boxes exist only from here on, so this is the first point where the ones that do not fit
    // the starting kind can be hidden.
    showLookups();
}

void AccOperationsHistoryPage::relabel()
{
    // QTabBar reads a single ampersand as a shortcut mark and would swallow it, so it is doubled:
    // "A & B" is set as "A && B" and shown as "A & B".
    for (int i = 0; i < m_kinds.size(); ++i)
        m_tabs->setTabText(i, accT(accHistoryKindLabelKey(m_kinds.at(i))).replace(u'&', QStringLiteral("&&")));
    m_supplierField->setHint(accT(QStringLiteral("purchases.supplierLookupHint")));
    m_warehouseField->setHint(accT(QStringLiteral("purchases.warehouseLookupHint")));
    m_typeField->setHint(accT(QStringLiteral("history.filterTypeHint")));
    list()->frame()->setSubtitle(accT(QStringLiteral("history.subtitle")));
    m_filtersTitle->setText(accT(QStringLiteral("history.filtersTitle")));
}

QPushButton *AccOperationsHistoryPage::applyButton() const
{
    return m_filters->applyButton();
}

QPushButton *AccOperationsHistoryPage::clearButton() const
{
    return m_filters->clearButton();
}

// Reads the rows back through the table's own indexes, so they come in the order shown; an index
// without a row is skipped.
QList<AccHistoryRow> AccOperationsHistoryPage::shownRows() const
{
    QList<AccHistoryRow> rows;
    for (int i = 0; i < list()->table()->rowCount(); ++i) {
        if (const std::optional<AccHistoryRow> row = list()->rowAt<AccHistoryRow>(i))
            rows.append(*row);
    }
    return rows;
}

QList<AccTableColumn<AccHistoryRow>> AccOperationsHistoryPage::columns(AccHistoryKind kind)
{
    using Column = AccTableColumn<AccHistoryRow>;
    // Only the party, extra and amount headers depend on the kind. The cells work from the row
    // alone, and the red amount goes by the row's own kind, not by the selected tab. The status
    // column names the pills of four statuses in advance, whether or not a row has them.
    const AccHistoryHeaders headers = accHistoryHeaders(kind);
    return {
        Column{.labelKey = QStringLiteral("common.rowNum"), .align = AccAlign::center, .width = 44, .minWidth = 40,
               .resizable = false,
               .cell = [](int index, const AccHistoryRow &) {
                   return accTextCell(QString::number(index + 1)).withWeight(700);
               }},
        Column{.labelKey = QStringLiteral("history.colDate"), .width = 108,
               .fitContent = true,
               .cell = [](int, const AccHistoryRow &row) { return accTextCell(accLtrIsolated(row.date)); }},
        Column{.labelKey = QStringLiteral("history.colRef"), .width = 150,
               .fitContent = true, .cell = [](int, const AccHistoryRow &row) {
                   return accTextCell(accLtrIsolated(row.reference), AccColors::primary, 800);
               }},
        Column{.labelKey = headers.party, .width = 150,
               .cell = [](int, const AccHistoryRow &row) { return accTextCell(row.party); }},
        Column{.labelKey = headers.extra, .width = 130,
               .cell = [](int, const AccHistoryRow &row) { return accTextCell(row.extraText()); }},
        Column{.labelKey = QStringLiteral("common.status"), .width = 110,
               .fitContent = true, .cell = [](int, const AccHistoryRow &row) {
                   return accPillCell(row.statusLabel(), AccColors::primary).withSize(11);
               },
               .possibleCells = [] {
                   QList<AccTableCell> cells;
                   for (const char *status : {"draft", "posted", "partially_reversed", "reversed"})
                       cells.append(accPillCell(accHistoryStatusLabel(QString::fromLatin1(status)), AccColors::primary)
                                        .withSize(11));
                   return cells;
               }},
        Column{.labelKey = headers.amount, .align = AccAlign::end, .width = 130,
               .fitContent = true, .cell = [](int, const AccHistoryRow &row) {
                   const QRgb color = row.kind == AccHistoryKind::purchaseReturns ? kReturnRed : AccColors::text;
                   return accTextCell(accLtrIsolated(row.amountText), color, 800);
               }},
    };
}

// ---- loads ---------------------------------------------------------------------

std::optional<AccPeriod> AccOperationsHistoryPage::readPeriod()
{
    const std::optional<QMap<QString, QString>> period =
        accPeriodFilters(this, m_from, m_to);
    // No value means the dates could not be read, and callers then leave the current period and
    // rows as they are. An open end is different: it is a valid period.
    if (!period)
        return std::nullopt;
    // An end missing from the map becomes no value rather than an empty text. A map holding only
    // "from" as "2025-03-01" gives a period that starts there and has no end.
    const auto given = [&period](const QString &name) {
        return period->contains(name) ? std::optional<QString>(period->value(name)) : std::nullopt;
    };
    return AccPeriod{.from = given(QStringLiteral("from")), .to = given(QStringLiteral("to"))};
}

// Requests the rows again for the current m_kind and m_period, so both must be set before the
// call. The selection goes first, as the selected id may not be in the new answer.
void AccOperationsHistoryPage::load()
{
    list()->setSelectedId(QString());
    list()->reload();
}

// Kind and period are copies, because a tab change or a new period can alter the members while
// this coroutine waits. The repositories are copied too, and the page itself is watched through a
// QPointer since it may be destroyed during a wait.
QCoro::Task<AccListAnswer<AccHistoryRow>> AccOperationsHistoryPage::loadRows(AccHistoryKind kind, AccPeriod period)
{
    const QPointer<AccOperationsHistoryPage> self(this);
    const AccRepositories repositories = m_repositories;
    // The flag is raised before the wait, so a second load that starts meanwhile does not ask for
    // the lookups again. loadFilterOptions() lowers it when it fails.
    if (!m_optionsAsked) {
        // The lookups' lists come before the first list.
        m_optionsAsked = true;
        // The outcome is not looked at: the documents are requested even when the lookups could
        // not be filled.
        QCoro::Task<> options = loadFilterOptions();
        co_await std::move(options);
        if (!self)
            co_return {};
    }
    // The lambda refers to locals of this coroutine, which live on in its frame until the answer
    // has been awaited below. The same kind selects the request and the rules that build its rows.
    QCoro::Task<AccListAnswer<AccHistoryRow>> answer =
        accInScope(this, [&repositories, kind, &period] {
            return historyAnswer(requestRows(repositories, kind, period), kind);
        });
    co_return co_await std::move(answer);
}

QCoro::Task<> AccOperationsHistoryPage::loadFilterOptions()
{
    const QPointer<AccOperationsHistoryPage> self(this);
    // One after the other; any failure leaves all three lists empty, and
    // they are asked for again with the next load (the retry, the load after
    // a new sign-in).
    const AccRepositories repositories = m_repositories;
    // A failed request arrives as no value instead of an error, so it can be told apart from an
    // empty list, which is a valid answer and lets the next request go ahead.
    auto suppliers = accInScope(
        this, [repositories] { return accValueOrNone(repositories.customers().listSuppliersWithBalance()); });
    const std::optional<QList<SupplierEntity>> supplierRows = co_await std::move(suppliers);
    if (!self)
        co_return;
    std::optional<QList<WarehouseEntity>> warehouseRows;
    if (supplierRows) {
        auto warehouses =
            accInScope(this, [repositories] { return accValueOrNone(repositories.inventory().listWarehouses()); });
        warehouseRows = co_await std::move(warehouses);
        if (!self)
            co_return;
    }
    std::optional<QList<ExpenseTypeEntity>> typeRows;
    if (warehouseRows) {
        auto types = accInScope(
            this, [repositories] { return accValueOrNone(repositories.customers().listExpenseTypes(true)); });
        typeRows = co_await std::move(types);
        if (!self)
            co_return;
    }
    // The types are requested only after suppliers and warehouses both had a value, so this one
    // test covers all three, and the lists below can be dereferenced.
    if (!typeRows) {
        m_optionsAsked = false;
        co_return;
    }
    // The members are kept for the picker dialogs, while the same rows go to the fields for
    // matching typed text. Both are set together so that typing and picking offer the same
    // choices.
    m_supplierOptions = accEntityObjects(*supplierRows);
    m_warehouseOptions = accEntityObjects(*warehouseRows);
    m_typeOptions = accEntityObjects(*typeRows);
    m_supplierField->setRows(m_supplierOptions);
    m_warehouseField->setRows(m_warehouseOptions);
    m_typeField->setRows(m_typeOptions);
}

// Two things can keep the filters busy, and either is enough. If a list load ends while a document
// is still being fetched, the bar stays busy until setOpening(false).
void AccOperationsHistoryPage::followBusy()
{
    m_filters->setBusy(list()->isLoading() || m_openingDetail);
}

// ---- controls ------------------------------------------------------------------

void AccOperationsHistoryPage::showKind(AccHistoryKind kind)
{
    // Choosing the current kind again does nothing, so clicking its tab neither reloads nor clears
    // the filters.
    if (kind == m_kind || !m_kinds.contains(kind))
        return;
    // Dates typed but not yet applied are taken over by a tab change, just as the apply button
    // would do.
    const std::optional<AccPeriod> period = readPeriod();
    if (!period) {
        // A date that is no date: the kind shown stays.
        const QSignalBlocker quiet(m_tabs);
        // The tab bar has already moved to the clicked tab, so it is set back to match m_kind. The
        // blocker keeps this from calling showKind() again.
        m_tabs->setCurrentIndex(int(m_kinds.indexOf(m_kind)));
        return;
    }
    {
        const QSignalBlocker quiet(m_tabs);
        // Changes nothing after a click, as the bar is already there, but moves the tab when the
        // kind is chosen by a direct call.
        m_tabs->setCurrentIndex(int(m_kinds.indexOf(kind)));
    }
    m_period = *period;
    // Set before showLookups() and load(), which both read it. The old filters are cleared as
    // well, since an id left in a lookup hidden for the new kind would drop rows with no visible
    // cause.
    m_kind = kind;
    clearEntityFilters();
    list()->frame()->searchField()->clear();
    list()->table()->setColumns(columns(kind));
    showLookups();
    load();
}

// Only the period changes; the chosen supplier, warehouse, type and the search text stay and sift
// the new rows. With an unreadable date nothing is loaded.
void AccOperationsHistoryPage::applyFilters()
{
    const std::optional<AccPeriod> period = readPeriod();
    if (!period)
        return;
    m_period = *period;
    load();
}

// The dates and m_period are left alone, so the loaded rows still fit and a redraw is enough.
void AccOperationsHistoryPage::clearFilters()
{
    clearEntityFilters();
    list()->frame()->searchField()->clear();
    filtersChanged();
}

// Changes only the filters and their fields; the caller has to redraw or load afterwards. The line
// edit is cleared separately, so that text typed without a choice goes too.
void AccOperationsHistoryPage::clearEntityFilters()
{
    m_supplierFilter.reset();
    m_warehouseFilter.reset();
    m_typeFilter.reset();
    for (AccLookupField *field : {m_supplierField, m_warehouseField, m_typeField}) {
        field->setValue(std::nullopt);
        field->lineEdit()->clear();
    }
}

// The field's value and the id used by keeps() are set together, so what is displayed and what is
// filtered agree. Clearing the lookup passes no row, which removes the filter.
void AccOperationsHistoryPage::chooseSupplier(const std::optional<AccJsonObject> &row)
{
    m_supplierField->setValue(row);
    m_supplierFilter = chosenId(row);
    filtersChanged();
}

void AccOperationsHistoryPage::chooseWarehouse(const std::optional<AccJsonObject> &row)
{
    m_warehouseField->setValue(row);
    m_warehouseFilter = chosenId(row);
    filtersChanged();
}

void AccOperationsHistoryPage::chooseExpenseType(const std::optional<AccJsonObject> &row)
{
    m_typeField->setValue(row);
    m_typeFilter = chosenId(row);
    filtersChanged();
}

// Calls redrawRows() rather than reload(), as these filters apply to rows already held. The
// selection is dropped because the selected row may be one that is now left out.
void AccOperationsHistoryPage::filtersChanged()
{
    list()->setSelectedId(QString());
    list()->redrawRows();
}

// A filter that is not set lets everything pass, and those that are set must all match. With
// supplier 7 chosen, a row of supplier 7 stays, while a row of supplier 8 or without a supplier is
// left out.
bool AccOperationsHistoryPage::keeps(const AccHistoryRow &row) const
{
    return (!m_supplierFilter || row.supplierId == m_supplierFilter)
           && (!m_warehouseFilter || row.warehouseId == m_warehouseFilter)
           && (!m_typeFilter || row.typeId == m_typeFilter);
}

// Follows m_kind, so it must be called after that changes. Whole boxes are hidden, so a field's
// label goes with it.
void AccOperationsHistoryPage::showLookups()
{
    m_supplierBox->setVisible(accHistoryFiltersBySupplier(m_kind));
    m_warehouseBox->setVisible(accHistoryFiltersByWarehouse(m_kind));
    m_typeBox->setVisible(accHistoryFiltersByExpenseType(m_kind));
}

// Offers m_typeOptions as last loaded, so the dialog has no rows until loadFilterOptions() has
// succeeded. The text already typed in the lookup is passed on as the dialog's first search.
QCoro::Task<std::optional<AccJsonObject>> AccOperationsHistoryPage::pickExpenseType(QString query)
{
    const QList<AccTableColumn<AccJsonObject>> columns{
        {.labelKey = QStringLiteral("history.colType"), .width = 320,
         .cell = [](int, const AccJsonObject &row) { return AccTablePickerCells::text(mapName(row)); }},
    };
    return showAccTablePickerDialog<AccJsonObject>(
        this, accT(QStringLiteral("history.colType")), AccIcons::payments, columns, m_typeOptions, expenseTypeFinds,
        std::move(query), accT(QStringLiteral("common.search")), accT(QStringLiteral("common.noRecords")),
        QStringLiteral("common.recordCount"));
}

// ---- the document in place ----------------------------------------------------------

void AccOperationsHistoryPage::openDetail(const AccHistoryRow &row)
{
    // Does nothing while another document is being fetched, for a row without an id, or when a
    // document is already open, so a double click opens one document only.
    if (m_openingDetail || row.id <= 0 || isFormOpen())
        return;
    // The document opens under the kind of its row, whatever is shown by then.
    const AccHistoryKind kind = row.kind;
    const qint64 id = row.id;
    // Kinds that need no fetch are shown from the row's own copy of the service data, at once and
    // without the busy state.
    if (!accHistoryFetches(kind)) {
        showDetail(kind, id, row.raw);
        return;
    }
    setOpening(true);
    // The callbacks hold copies of kind and id, because the row is only a reference and the answer
    // comes later. Success and failure both end the opening state first; otherwise the tabs would
    // stay disabled and no other row could be opened.
    accRun(
        this, [repositories = m_repositories, kind, id] { return accHistoryFetch(repositories, kind, id); },
        [this, kind, id](const AccJson &record) {
            setOpening(false);
            showDetail(kind, id, record);
        },
        [this](const QString &text) {
            setOpening(false);
            showAccSnackBar(this, text);
        });
}

// The single place where m_openingDetail changes, so the bar, the tabs and the filters move
// together. The flag is set before followBusy(), which reads it.
void AccOperationsHistoryPage::setOpening(bool opening)
{
    m_openingDetail = opening;
    m_openingBar->setVisible(opening);
    m_tabs->setEnabled(!opening);
    followBusy();
}

void AccOperationsHistoryPage::showDetail(AccHistoryKind kind, qint64 id, const AccJson &record)
{
    m_detailKind = kind;
    m_detailId = id;
    m_detailRecord = record;
    // The close callback holds a QPointer, so a call made after the page is gone does nothing.
    const AccDocumentView view{
        .repositories = m_repositories,
        .restaurantName = m_restaurantName,
        .id = id,
        .record = record,
        .onClose = [self = QPointer<AccOperationsHistoryPage>(this)] {
            if (self)
                self->closeDetail();
        },
    };
    // The builder refers to the local view, so it has to run before showForm() returns.
    showForm([kind, &view](QWidget *parent) { return AccPageFactory::buildDocumentView(kind, view, parent); });
}

// A second close finds no open form and stops here. The details are reset before closeForm(), so
// anything that reacts to the closing no longer finds a document set.
void AccOperationsHistoryPage::closeDetail()
{
    if (!isFormOpen())
        return;
    m_detailKind.reset();
    m_detailId = 0;
    m_detailRecord = AccJson();
    closeForm(false);
}

QWidget *accOperationsHistoryPage(const AccPageContext &context, QWidget *parent)
{
    auto *page = new AccOperationsHistoryPage(context.repositories, context.restaurantName,
                                              context.allowedHistoryKinds, context.onFormOpenChanged, parent);
    // Replaces the object name given by the constructor: a context key of "history" makes it
    // "shellPage_history", and a lookup by the earlier name no longer finds a page made here.
    page->setObjectName(QStringLiteral("shellPage_") + context.key);
    return page;
}
