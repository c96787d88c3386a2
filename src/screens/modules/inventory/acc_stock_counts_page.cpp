/*
 * Shows the stock counts in a list, with actions to post, edit, print and export them, and opens
 * the count form for a new or existing one. The constructor describes the list to the base page
 * and then starts it; loadCounts supplies the rows. Opening a row, the edit action and the add
 * button end in the private showForm, which hands the repositories and callbacks to the form page.
 * Printing asks for a filter, fetches the count and passes it to printCount.
 */
#include "screens/modules/inventory/acc_stock_counts_page.h"

#include "core/acc_json_coercion.h"
#include "domain/entities/acc_stock_entities.h"
#include "domain/mappers/acc_dto_mappers.h"
#include "domain/repositories/acc_inventory_repository.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "printing/acc_stock_count_printer.h"
#include "screens/modules/inventory/acc_stock_count_form_page.h"
#include "screens/modules/inventory/acc_stock_count_print_options_dialog.h"
#include "services/acc_api.h"
#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "utils/acc_json_display.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_action.h"
#include "widgets/acc_excel_button.h"
#include "widgets/acc_list_page.h"
#include "widgets/acc_sheet_actions.h"
#include "widgets/acc_table_cell.h"

#include <utility>

namespace {

// One load: every count, in the service's order.
QCoro::Task<AccListAnswer<AccStockCount>> loadCounts(AccRepositories repositories)
{
    // `repositories` is taken by value, so the coroutine owns its copy across the wait, whatever
    // happens to the page that started it.
    QCoro::Task<StockCountsSetupEntity> reading = repositories.inventory().getStockCountsSetup();
    const StockCountsSetupEntity setup = co_await std::move(reading);
    AccListAnswer<AccStockCount> answer;
    // The counts come with the set-up answer, so the list needs no request of its own. `setup`
    // stays a named local because its rows are read from it in the loop below.
    answer.rows.reserve(setup.counts().size());
    for (const StockCountEntity &count : setup.counts())
        answer.rows.append(toDto(count));
    co_return answer;
}

} // namespace

AccStockCountsPage::AccStockCountsPage(AccRepositories repositories, QString restaurantName,
                                       AccFormOpenCallback onFormOpenChanged,
                                       std::function<void(qint64)> openManufacturingIssue, QWidget *parent)
    : AccFormListPage(std::move(onFormOpenChanged), parent),
      m_repositories(std::move(repositories)),
      m_restaurantName(std::move(restaurantName)),
      m_openManufacturingIssue(std::move(openManufacturingIssue))
{
    setObjectName(QStringLiteral("stockCountsPage"));
    // The callbacks that need just the repositories capture this copy instead of the page, so they
    // don't reach through `this` for them.
    const AccRepositories repos = m_repositories;
    // The sheets must exist before the list is set up, since the set-up below takes both the
    // object and its export button.
    AccSheetActions *sheets = addSheets(
        {
            .exportStem = QStringLiteral("stock-counts"),
            .exportList = [repos] { return repos.api().excel().exportStockCounts(); },
        },
        QStringLiteral("stockCounts"));
    // The load callback ignores the list's query, so a reload reads the full set again rather than
    // one page or search result. Posting takes a list of ids, here a list of one. Row ids are
    // optional: posting and printing send 0 for a row without one, while editing passes the empty
    // optional on, which showForm takes as a new count.
    list()->setUp<AccStockCount>({
        .titleKey = QStringLiteral("nav.stock_counts"),
        .emptyKey = QStringLiteral("stockCounts.empty"),
        .columns = columns(),
        .rowNumbers = true,
        .load = [repos](AccListQuery) { return loadCounts(repos); },
        .rowId = accDocumentRowId<AccStockCount>,
        .subject = [](const AccStockCount &row) { return accDocumentSubject(row.json(), "reference_no"); },
        .open = [this](const AccStockCount &row) { editRow(row); },
        .addKey = QStringLiteral("stockCounts.add"),
        .onAdd = [this] { openNew(); },
        .actions =
            {
                accPostAction<AccStockCount>(
                    QStringLiteral("stockCounts"),
                    [repos](AccStockCount row) { return repos.inventory().postStockCounts({row.id().value_or(0)}); }),
                // A posted count opens view-only in the form, which sees its status.
                accEditAction<AccStockCount>(QStringLiteral("stockCounts"),
                                             [this](const AccStockCount &row) { editRow(row); }),
                // The lines to print are asked first; a cancel fetches nothing.
                accPrintAction<AccStockCount>(
                    QStringLiteral("stockCounts"),
                    accAskFetchThen(
                        this, [this] { return showAccStockCountPrintOptionsDialog(this); },
                        [repos](AccStockCount row) { return repos.inventory().getStockCount(row.id().value_or(0)); },
                        [this](StockCountEntity count, AccStockCountPrintFilter filter) {
                            // `count` is the one just fetched by id, not the row shown in the
                            // list, so the sheet is made from the stored count as it stands at
                            // printing.
                            return printCount(toDto(count).toJson(), filter);
                        })),
                sheets->exportButton(),
            },
        .sheets = sheets,
        .pagesOnlyWhenSeveral = true,
    });
    // Comes last, once the columns, loader and actions it relies on are in place.
    startList();
}

AccStockCountsPage::~AccStockCountsPage() = default;

QList<AccTableColumn<AccStockCount>> AccStockCountsPage::columns() const
{
    // The order here is the order of the columns on screen. The cells read the row's JSON by key
    // and capture nothing, so they don't depend on the page.
    return {
        {.labelKey = QStringLiteral("stockCounts.colRef"), .width = 130,
         .fitContent = true, .cell = [](int, const AccStockCount &row) {
             return accTextCell(accLtrIsolated(accTextOrDash(row.json(), "reference_no")), AccColors::primary, 800);
         }},
        {.labelKey = QStringLiteral("stockCounts.colDate"), .width = 96,
         .fitContent = true, .cell = [](int, const AccStockCount &row) { return accTextCell(accDateText(row.json(), "count_date")); }},
        {.labelKey = QStringLiteral("stockCounts.colType"), .width = 110,
         .fitContent = true, .cell = [](int, const AccStockCount &row) { return accTextCell(typeLabel(asString(row.json(), "count_type"))); }},
        {.labelKey = QStringLiteral("stockCounts.colWarehouse"), .width = 140,
         .cell = [](int, const AccStockCount &row) {
             return accTextCell(accReferenceText(row.json(), "warehouse"));
         }},
        {.labelKey = QStringLiteral("stockCounts.colStatus"), .align = AccAlign::center, .width = 72,
         .fitContent = true, .cell = [](int, const AccStockCount &row) {
             return accDocumentStatusPill(accIsDraftDocument(row.json()), QStringLiteral("stockCounts"));
         },
         .possibleCells = [] { return accDocumentStatusPills(QStringLiteral("stockCounts")); }},
        {.labelKey = QStringLiteral("stockCounts.colLines"), .align = AccAlign::center, .width = 56,
         .fitContent = true, .cell = [](int, const AccStockCount &row) {
             // The iterator is checked before its value is read, since a row may come without
             // "lines_count". Such a row, or one whose value gives no text, shows a dash.
             const auto it = row.json().find("lines_count");
             const std::optional<QString> text = it == row.json().end() ? std::nullopt : asString(it->second);
             return accTextCell(text.value_or(accDash));
         }},
        {.labelKey = QStringLiteral("stockCounts.colCreatedBy"), .width = 100,
         .cell = [](int, const AccStockCount &row) { return accTextCell(accTextOrDash(row.json(), "created_by_name")); }},
    };
}

// ---- rows ----------------------------------------------------------------------------

QString AccStockCountsPage::typeLabel(const std::optional<QString> &type)
{
    // A missing type and an unknown one are told apart: the first shows a dash, the second its raw
    // text. "opening" and "periodic" get translated labels; a type such as "annual" would show as
    // "annual". The comparison is exact, so "Opening" counts as unknown.
    if (!type)
        return accDash;
    if (*type == u"opening")
        return accT(QStringLiteral("stockCounts.typeOpening"));
    if (*type == u"periodic")
        return accT(QStringLiteral("stockCounts.typePeriodic"));
    return *type;
}

// ---- printing, export and the form -----------------------------------------------------

QCoro::Task<> AccStockCountsPage::printCount(AccJsonObject count, AccStockCountPrintFilter filter)
{
    // Language and user are read at printing, so a change of language since the page was built is
    // followed. This is a plain function that returns the printer's task, so its own reads of the
    // page's members are over before that task is awaited.
    const AccLocale locale = accLanguage();
    const std::optional<QString> user = m_repositories.api().createdByName();
    return AccStockCountPrinter::printCount(this, std::move(count), filter, locale, user, m_restaurantName);
}

void AccStockCountsPage::editRow(const AccStockCount &row)
{
    // A second click while a form is open is ignored, so the form in use isn't replaced.
    if (isFormOpen())
        return;
    // A posted count opens view-only in the form, which sees its status.
    showForm(row.id());
}

void AccStockCountsPage::openNew()
{
    // The same guard as for a row: the add button does nothing while a form is open.
    if (isFormOpen())
        return;
    // No id is what marks a new count for the form.
    showForm(std::nullopt);
}

void AccStockCountsPage::showForm(std::optional<qint64> countId)
{
    AccStockCountFormState::Options options;
    // `viewOnly` and `initialRecord` aren't set here, unlike in accStockCountView: the form gets
    // the id, or none, and the list row isn't handed over.
    options.countId = countId;
    options.restaurantName = m_restaurantName;
    // Gives the form the way to open a manufacturing issue by id; the page just stores this
    // callback and passes it on.
    options.openManufacturingIssue = m_openManufacturingIssue;
    // A save closes the form, and closing reloads the list: one read, not
    // a second one for the save.
    options.onClose = formCloser();
    // The builder captures `options` by reference and moves them out, so it must run before this
    // function returns, and run once; a second run would find them emptied. Keeping it for later
    // use would need a copy instead.
    AccFormListPage::showForm([this, &options](QWidget *parent) {
        return new AccStockCountFormPage(m_repositories, std::move(options), parent);
    });
}

QWidget *accStockCountsPage(const AccPageContext &context, QWidget *parent)
{
    // The page copies what it needs from `context`, so the context need not outlive this call.
    auto *page = new AccStockCountsPage(context.repositories, context.restaurantName, context.onFormOpenChanged,
                                        context.openManufacturingIssue, parent);
    // Replaces the object name set in the constructor. With the key "counts" the page is found as
    // "shellPage_counts", no longer as "stockCountsPage".
    page->setObjectName(QStringLiteral("shellPage_") + context.key);
    return page;
}
