/*
 * Lists the staff of one month with their salary figures and leads to the employee's detail, the
 * add dialog, the month's printout and the spreadsheet. The year, month and status live in the
 * page; an accepted change goes through applyPeriod, which makes the list load again, and the load
 * reads those same members. A finished load leaves its rows in m_rows and its symbol and
 * currencies in m_extras, from which the cells, the add dialog and the print take their data. The
 * filter bar has to be built before relabel and the first load run.
 */
#include "screens/modules/payroll/acc_payroll_page.h"

#include "core/acc_json_coercion.h"
#include "data/repositories/acc_record_matches.h"
#include "data/repositories/acc_written_record.h"
#include "domain/mappers/acc_customer_mappers.h"
#include "domain/repositories/acc_customers_repository.h"
#include "domain/value_objects/acc_json_snapshot.h"
#include "models/acc_queries.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "printing/acc_payroll_printer.h"
#include "screens/acc_page_context.h"
#include "screens/modules/payroll/acc_payroll_money.h"
#include "screens/modules/payroll/acc_payroll_staff_detail_page.h"
#include "screens/modules/payroll/acc_payroll_staff_dialog.h"
#include "services/acc_api.h"
#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "theme/acc_text.h"
#include "utils/acc_clock.h"
#include "utils/acc_dates.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_action.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_dual_choice_selector.h"
#include "widgets/acc_excel_button.h"
#include "widgets/acc_filter_bar.h"
#include "widgets/acc_form_open_callback.h"
#include "widgets/acc_page_layout.h"
#include "widgets/acc_form_kit.h"
#include "widgets/acc_sheet_actions.h"
#include "widgets/acc_snack_bar.h"
#include "widgets/acc_table_cell.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QPointer>
#include <QToolButton>

namespace {

// The order of the segments: relabel builds its labels in this order, and setStatus refuses a
// value that is not listed here.
const QStringList kStatuses = {QStringLiteral("active"), QStringLiteral("separated"), QStringLiteral("all")};

// Gives the rows as its result and the rest of the answer through `extras`, which the caller
// shares. The parameters are taken by value because the coroutine goes on after the call that
// started it has returned.
QCoro::Task<AccListAnswer<AccStaffMember>> loadStaff(AccRepositories repositories, AccStaffQuery query,
                                                     std::shared_ptr<AccPayrollListExtras> extras)
{
    QCoro::Task<StaffListEntity> request = repositories.customers().listStaff(query);
    const StaffListEntity list = co_await std::move(request);
    const AccJsonObject &answer = list.raw().json();
    // An answer without a symbol is taken to be in dinars.
    extras->currencySymbol = asString(answer, "currency_symbol").value_or(accPayrollIqdSymbol);
    extras->currencies = accPayrollObjects(answer, "currencies");
    AccListAnswer<AccStaffMember> rows;
    for (const StaffMemberEntity &member : list.staff())
        rows.rows.append(toDto(member));
    co_return rows;
}

// Drops the service's answer, as the dialog's send step needs no more than the end of the request;
// an exception from it still reaches whoever awaits this task.
QCoro::Task<> createStaff(AccRepositories repositories, AccJsonObject body)
{
    QCoro::Task<JsonSnapshot> request = repositories.customers().createStaff(std::move(body));
    co_await std::move(request);
}

// Every employee of the month, whatever the status: what an add whose answer
// was lost is looked for among.
QCoro::Task<QList<AccJsonObject>> staffRows(AccRepositories repositories, AccStaffQuery query)
{
    QCoro::Task<StaffListEntity> request = repositories.customers().listStaff(query);
    const StaffListEntity list = co_await std::move(request);
    co_return accEntityObjects(list.staff());
}

QComboBox *periodBox(const QString &name)
{
    auto *box = new QComboBox;
    box->setObjectName(name);
    box->setFont(AccTextStyle{.size = 12, .weight = 600}.font());
    box->setFrame(false);
    return box;
}

} // namespace

AccPayrollPage::AccPayrollPage(AccRepositories repositories, QString restaurantName,
                               AccFormOpenCallback onFormOpenChanged, QWidget *parent)
    : AccFormListPage(std::move(onFormOpenChanged), parent),
      m_repositories(std::move(repositories)),
      m_restaurantName(std::move(restaurantName))
{
    setObjectName(QStringLiteral("payrollPage"));
    // Set before filtersBar runs, which selects m_month - 1 in the month box and lists m_year in
    // the year box.
    const QDate today = AccClock::now().date();
    m_year = today.year();
    m_month = today.month();
    const AccRepositories repos = m_repositories;
    AccSheetActions *sheets = addSheets(
        {
            .exportStem = QStringLiteral("payroll"),
            // The spreadsheet carries the period, never the status.
            .exportList = [this, repos] { return repos.api().excel().exportStaff(AccPayrollMonth{m_year, m_month}); },
        },
        QStringLiteral("payroll"));
    AccFilterBar *bar = filtersBar();
    // Print asks for a finished load with rows, since it prints m_rows. Adding asks just for a
    // finished load, since it offers the currencies in m_extras, and an empty month may still get
    // its first employee.
    list()->setUp<AccStaffMember>({
        .titleKey = QStringLiteral("payroll.title"),
        .emptyKey = QStringLiteral("payroll.empty"),
        .columns = columns(),
        .rowNumbers = true,
        // The period and the status chosen, as the filter bar holds them.
        .load = [this](AccListQuery) {
            // Each load gets an extras object of its own, so an older load that is still running
            // fills its own object and not the one onLoaded reads.
            m_latestExtras = std::make_shared<AccPayrollListExtras>();
            return loadStaff(m_repositories, AccStaffQuery{m_year, m_month, m_status}, m_latestExtras);
        },
        .onLoaded = [this](const QList<AccStaffMember> &rows) {
            m_rows = rows;
            // m_latestExtras belongs to the load started last, so rows and extras fit together as
            // long as the list reports no older load here.
            m_extras = m_latestExtras ? *m_latestExtras : AccPayrollListExtras{};
        },
        .rowId = [](const AccStaffMember &row) {
            const std::optional<qint64> id = row.id();
            return id ? QString::number(*id) : QString();
        },
        .open = [this](const AccStaffMember &row) { openDetail(row); },
        .actions =
            {
                AccAction<>{.key = QStringLiteral("print"), .labelKey = QStringLiteral("payroll.printMonth"),
                            .glyph = AccIcons::print, .objectName = QStringLiteral("payrollPrint"),
                            .enabled = [this] { return !list()->isLoading() && !m_rows.isEmpty(); },
                            .task = [this] { return print(); }},
                sheets->exportButton(),
                AccAction<>{.key = QStringLiteral("add"), .labelKey = QStringLiteral("payroll.addStaff"),
                            .glyph = AccIcons::add, .kind = AccButtonKind::filled,
                            .objectName = QStringLiteral("payrollAdd"),
                            .enabled = [this] { return !list()->isLoading(); },
                            .task = [this] { return addEmployee(); }},
            },
        .filters = bar,
        .sheets = sheets,
        .everyLoadFirst = true,
    });
    // The page's buttons stand in its filter bar: the frame's title bar is
    // not shown.
    list()->frame()->setHideToolbar(true);
    // addButton looks its button up among the list's actions, so this stands after setUp, which
    // names them.
    bar->addWidget(printButton());
    bar->addWidget(sheets->exportButton());
    bar->addWidget(addButton());
    bar->addWidget(m_refresh);
    // The actions' enabled conditions read the loading state and m_rows, so they are asked again
    // whenever the list shows something new. Refresh is not one of the list's actions and is
    // switched here by hand.
    connect(list(), &AccListPage::shownChanged, this, [this] {
        list()->refreshActions();
        m_refresh->setEnabled(!list()->isLoading());
    });
    // filtersBar leaves the segments without labels; this call fills them for the first time, and
    // a change of language fills them again.
    relabel();
    accOnLocaleChanged(this, [this] { relabel(); });
    startList();
}

AccPayrollPage::~AccPayrollPage() = default;

// Builds the status segments, the two period boxes and the refresh button and keeps them in
// members, which setStatus, chooseMonth, fillYears and relabel use later.
AccFilterBar *AccPayrollPage::filtersBar()
{
    auto *bar = new AccFilterBar(QStringLiteral("payrollFilters"));
    QList<AccDualChoiceOption> options;
    // The labels stay empty here, since relabel sets them in the current language.
    for (const QString &status : kStatuses)
        options.append({status, QString()});
    m_statusBox = AccFormKit::dualChoiceSelector(m_status, options,
                                                    [this](const QVariant &value) { setStatus(value.toString()); });
    m_statusBox->setObjectName(QStringLiteral("payrollStatus"));
    m_statusBox->setMinimumWidth(260);
    bar->addWidget(m_statusBox);

    m_monthBox = periodBox(QStringLiteral("payrollMonth"));
    for (int month = 1; month <= 12; ++month)
        m_monthBox->addItem(QString::number(month), month);
    // The months start at 1 and the indexes at 0, so July (7) stands at index 6.
    m_monthBox->setCurrentIndex(m_month - 1);
    m_yearBox = periodBox(QStringLiteral("payrollYear"));
    fillYears();
    // Qt emits activated for a choice made by the user and not for setCurrentIndex, so chooseMonth
    // and fillYears can set the boxes without starting another load.
    connect(m_monthBox, &QComboBox::activated, this, [this](int index) { chooseMonth(index + 1); });
    // The year is read from the item's data and not worked out from the index, because fillYears
    // can put an extra year in front of the five.
    connect(m_yearBox, &QComboBox::activated, this,
            [this](int index) { chooseYear(m_yearBox->itemData(index).toInt()); });
    auto *period = new QWidget;
    auto *row = new QHBoxLayout(period);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(AccFormKit::fieldShell({m_monthBox}));
    row->addWidget(AccFormKit::fieldShell({m_yearBox}));
    bar->addField(QStringLiteral("payroll.period"), period, 190, true);

    // Made here but placed by the constructor, so that it stands after the action buttons.
    m_refresh = AccFormKit::suffixIconButton(AccIcons::refresh, [this] { list()->reload(); });
    m_refresh->setObjectName(QStringLiteral("payrollRefresh"));
    bar->alignBottoms();
    return bar;
}

void AccPayrollPage::fillYears()
{
    // Five years around this one, counted again each time they show.
    const int current = AccClock::now().date().year();
    m_yearBox->clear();
    for (int year = current - 2; year <= current + 2; ++year)
        m_yearBox->addItem(QString::number(year), year);
    const int index = m_yearBox->findData(m_year);
    // A chosen year outside the five is put in front so that the box can still show it: in 2030
    // the box holds 2028 to 2032, and a chosen 2027 or 2035 goes to index 0.
    if (index < 0)
        m_yearBox->insertItem(0, QString::number(m_year), m_year);
    // Looked up again, since the index found above is -1 when the year had to be inserted.
    m_yearBox->setCurrentIndex(qMax(0, m_yearBox->findData(m_year)));
}

void AccPayrollPage::relabel()
{
    QStringList labels;
    for (const QString &status : kStatuses)
        labels << accT(statusFilterKey(status));
    // Labels are matched to the segments by position, so both have to follow kStatuses.
    m_statusBox->setLabels(labels);
    m_refresh->setToolTip(accT(QStringLiteral("common.refresh")));
}

// Serves the segments and also the printed report, which names the filter its rows were chosen by.
// An unknown status gets the active label.
QString AccPayrollPage::statusFilterKey(const QString &status)
{
    if (status == u"separated")
        return QStringLiteral("payroll.filterSeparated");
    if (status == u"all")
        return QStringLiteral("payroll.filterAll");
    return QStringLiteral("payroll.filterActive");
}

void AccPayrollPage::setStatus(const QString &status)
{
    if (status == m_status || !kStatuses.contains(status))
        return;
    // Stored before the selector is updated: should setValue call back with the same status, the
    // check above ends that call and nothing loads twice.
    m_status = status;
    m_statusBox->setValue(status);
    applyPeriod();
}

void AccPayrollPage::chooseMonth(int month)
{
    // The method is public, so the range is checked here; month 13 would otherwise reach the query
    // and point past the twelve items of the box.
    if (month < 1 || month > 12)
        return;
    m_month = month;
    m_monthBox->setCurrentIndex(month - 1);
    applyPeriod();
}

// Takes any year, since fillYears adds one that the box lacks.
void AccPayrollPage::chooseYear(int year)
{
    m_year = year;
    fillYears();
    applyPeriod();
}

// Every choice loads the list again, even of the period shown.
void AccPayrollPage::applyPeriod()
{
    // The load callback ignores the list's own query and reads the three members, so they have to
    // be set before this call.
    list()->applyFilters({{QStringLiteral("status"), m_status},
                          {QStringLiteral("year"), QString::number(m_year)},
                          {QStringLiteral("month"), QString::number(m_month)}});
}

QString AccPayrollPage::rowSymbol(const AccJsonObject &row) const
{
    // A symbol on the row itself wins; m_extras.currencies, which came with the rows, is asked
    // just when the row has none.
    return accPayrollStaffSymbol(row, m_extras.currencies);
}

// The two money columns capture the page to reach rowSymbol, so the columns must not be used after
// the page is gone.
QList<AccTableColumn<AccStaffMember>> AccPayrollPage::columns() const
{
    // The job title column captures this by value, because the local no longer exists when the
    // cells are made.
    const auto dashed = [](const AccStaffMember &row, std::string_view key) {
        return accTextCell(accTextOrDash(row.json(), key));
    };
    return {
        {.labelKey = QStringLiteral("payroll.colName"), .width = 120, .minWidth = 40,
         .cell = [](int, const AccStaffMember &row) {
             return accTextCell(row.name().value_or(QString()), AccColors::primary, 800);
         }},
        {.labelKey = QStringLiteral("payroll.colJobTitle"), .width = 100, .minWidth = 40,
         .cell = [dashed](int, const AccStaffMember &row) { return dashed(row, "job_title"); }},
        {.labelKey = QStringLiteral("payroll.colStatus"), .align = AccAlign::center, .width = 96, .minWidth = 80,
         .fitContent = true,
         .cell = [](int, const AccStaffMember &row) {
             // accPayrollStatus folds unknown values into "terminated", so the pill is one of the
             // three that possibleCells lists.
             const AccPayrollStatusLook look = accPayrollStatusLook(accPayrollStatus(row.json()));
             AccTableCell pill = accPillCell(accT(look.labelKey), look.text);
             pill.background = look.background;
             return pill;
         },
         .possibleCells = [] {
             // One cell for each status a row can show, in the current language and whatever rows
             // are loaded, so the column's width need not depend on the month.
             QList<AccTableCell> cells;
             for (const char *status : {"active", "resigned", "terminated"}) {
                 const AccPayrollStatusLook look = accPayrollStatusLook(QString::fromLatin1(status));
                 cells.append(accPillCell(accT(look.labelKey), look.text));
             }
             return cells;
         }},
        {.labelKey = QStringLiteral("payroll.colSalary"), .align = AccAlign::center, .width = 100, .minWidth = 40,
         .fitContent = true, .cell = [this](int, const AccStaffMember &row) {
             // The isolation keeps number and symbol in left-to-right order inside a right-to-left
             // interface.
             return accTextCell(accLtrIsolated(accPayrollAmount(row.json(), "monthly_salary", rowSymbol(row.json()))));
         }},
        {.labelKey = QStringLiteral("payroll.colHireDate"), .align = AccAlign::center, .width = 96, .minWidth = 40,
         .fitContent = true, .cell = [](int, const AccStaffMember &row) {
             return accTextCell(formatApiDateOnly(accTextOrDash(row.json(), "hire_date")));
         }},
        {.labelKey = QStringLiteral("payroll.colRemaining"), .align = AccAlign::center, .width = 110, .minWidth = 40,
         .fitContent = true, .cell = [this](int, const AccStaffMember &row) {
             // A row without a summary shows 0 with the row's own symbol, as the empty object has
             // neither "remaining" nor "currency_symbol".
             const AccJsonObject *summary = asMap(row.json(), "summary");
             const AccJsonObject empty;
             const QString symbol = accPayrollSummarySymbol(summary ? *summary : empty, rowSymbol(row.json()));
             return accTextCell(accLtrIsolated(accPayrollAmount(summary ? *summary : empty, "remaining", symbol)),
                                AccColors::primary, 800);
         }},
    };
}

AccPayrollStaffDetailPage *AccPayrollPage::detail() const
{
    // Null when no form is open or the open one is of another type.
    return qobject_cast<AccPayrollStaffDetailPage *>(form());
}

void AccPayrollPage::openDetail(const AccStaffMember &row)
{
    const std::optional<qint64> id = asInt(row.json(), "id");
    if (!id)
        return;
    // The period is copied, so the open detail keeps its month even if the page's filters change.
    AccPayrollDetailOptions options{.staffId = *id,
                                    .periodYear = m_year,
                                    .periodMonth = m_month,
                                    .restaurantName = m_restaurantName,
                                    .onClose = formCloser(),
                                    .onSaved = listReloader()};
    // A detail in the list's place: the shell's top bar stays.
    showForm(
        [this, &options](QWidget *parent) {
            // The options are captured by reference and moved out, so showForm has to run this
            // builder at most once and before openDetail returns.
            return new AccPayrollStaffDetailPage(m_repositories, std::move(options), parent);
        },
        AccFormOpenCallback::Shown::detail);
}

QCoro::Task<> AccPayrollPage::addEmployee()
{
    // The page can be destroyed while the dialog is open, so the guard is tested after the wait.
    // The callbacks hold copies of the repositories and the period and never touch the page.
    const QPointer<AccPayrollPage> self(this);
    const AccRepositories repositories = m_repositories;
    // The first callback sends the new record; the second looks for it among the month's staff
    // when it is unclear whether it was stored. That search asks for "all" and not m_status, since
    // under "separated" a new active employee could be missing from the rows.
    QCoro::Task<std::optional<AccJsonObject>> dialog = showAccPayrollStaffDialog(
        this, accPayrollCurrenciesOrDefault(m_extras.currencies), QStringLiteral("payroll.addStaff"), std::nullopt,
        [repositories](AccJsonObject values) { return createStaff(repositories, accPayrollStaffCreateBody(values)); },
        [repositories, query = AccStaffQuery{.year = m_year, .month = m_month, .status = QStringLiteral("all")}](
            AccJsonObject values) {
            // The same body builder as for sending, so the search compares against the values that
            // were sent.
            return accSettleRecordWrite(staffRows(repositories, query), accStaffMatch(),
                                        accPayrollStaffCreateBody(values), std::nullopt,
                                        repositories.api().createdByName().value_or(QString()));
        });
    const std::optional<AccJsonObject> sent = co_await std::move(dialog);
    // Nothing was saved when the dialog gives no values, so neither the notice nor a reload
    // follows.
    if (!self || !sent)
        co_return;
    showAccSnackBar(this, accT(QStringLiteral("common.saved")));
    // The action ends with the reload, not with the save, so its task runs until the list has
    // loaded again.
    QCoro::Task<> reloading = list()->reloaded();
    co_await std::move(reloading);
}

QCoro::Task<> AccPayrollPage::print()
{
    // Copies of the rows' JSON in list order, which the print keeps even if a later load replaces
    // m_rows.
    QList<AccJsonObject> rows;
    for (const AccStaffMember &row : std::as_const(m_rows))
        rows.append(row.json());
    const QString user = m_repositories.api().createdByName().value_or(QString());
    return AccPayrollPrinter::printMonthlyReport(this, m_extras.currencySymbol, accLanguage(), m_month, user,
                                                 m_restaurantName, std::move(rows), accT(statusFilterKey(m_status)),
                                                 m_year);
}

QWidget *accPayrollPage(const AccPageContext &context, QWidget *parent)
{
    auto *page = new AccPayrollPage(context.repositories, context.restaurantName, context.onFormOpenChanged, parent);
    // Replaces the name "payrollPage" that the constructor set: the key "payroll" gives
    // "shellPage_payroll".
    page->setObjectName(QStringLiteral("shellPage_") + context.key);
    return page;
}
