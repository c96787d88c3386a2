#include "screens/modules/inventory/acc_stock_counts_page.h"

#include "core/acc_async.h"
#include "core/acc_json_coercion.h"
#include "core/acc_request_scope.h"
#include "domain/mappers/acc_dto_mappers.h"
#include "domain/repositories/acc_inventory_repository.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "l10n/acc_localized_name.h"
#include "printing/acc_stock_count_printer.h"
#include "screens/modules/inventory/acc_stock_count_form_page.h"
#include "screens/modules/inventory/acc_stock_count_print_options_dialog.h"
#include "services/acc_api.h"
#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "theme/acc_snack_bar.h"
#include "theme/acc_theme.h"
#include "utils/acc_dates.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_confirm.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_excel_button.h"
#include "widgets/acc_sheet_actions.h"
#include "widgets/acc_list_page.h"
#include "widgets/acc_table_cell.h"

#include <QPointer>
#include <QPushButton>

namespace {

const QString kDash = QStringLiteral("—");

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
    buildToolbar();
    const AccRepositories repos = m_repositories;
    list()->setUp<AccStockCount>({
        .titleKey = QStringLiteral("nav.stock_counts"),
        .emptyKey = QStringLiteral("stockCounts.empty"),
        .columns =
            {
                {.labelKey = QStringLiteral("common.rowNum"), .align = AccAlign::center, .width = 36,
                 .resizable = false,
                 .cell = [](int i, const AccStockCount &) { return accTextCell(QString::number(i + 1)).withWeight(700); }},
                {.labelKey = QStringLiteral("stockCounts.colRef"), .width = 130,
                 .cell = [](int, const AccStockCount &row) {
                     return accTextCell(accLtrIsolated(accTextOrDash(row.json(), "reference_no")), AccColors::primary, 800);
                 }},
                {.labelKey = QStringLiteral("stockCounts.colDate"), .width = 96,
                 .cell = [](int, const AccStockCount &row) {
                     const auto it = row.json().find("count_date");
                     return accTextCell(formatApiDateOnly(it == row.json().end() ? AccJson() : it->second));
                 }},
                {.labelKey = QStringLiteral("stockCounts.colType"), .width = 110,
                 .cell = [](int, const AccStockCount &row) {
                     return accTextCell(typeLabel(asString(row.json(), "count_type")));
                 }},
                {.labelKey = QStringLiteral("stockCounts.colWarehouse"), .width = 140,
                 .cell = [](int, const AccStockCount &row) { return accTextCell(warehouseText(row.json())); }},
                {.labelKey = QStringLiteral("stockCounts.colStatus"), .align = AccAlign::center, .width = 72,
                 .cell = [](int, const AccStockCount &row) {
                     return accDocumentStatusPill(isDraft(row.json()), QStringLiteral("stockCounts"));
                 }},
                {.labelKey = QStringLiteral("stockCounts.colLines"), .align = AccAlign::center, .width = 56,
                 .cell = [](int, const AccStockCount &row) {
                     const auto it = row.json().find("lines_count");
                     const std::optional<QString> text =
                         it == row.json().end() ? std::nullopt : asString(it->second);
                     return accTextCell(text.value_or(kDash));
                 }},
                {.labelKey = QStringLiteral("stockCounts.colCreatedBy"), .width = 100,
                 .cell = [](int, const AccStockCount &row) {
                     return accTextCell(accTextOrDash(row.json(), "created_by_name"));
                 }},
                {.labelKey = QStringLiteral("common.actions"), .align = AccAlign::center, .width = 96,
                 .resizable = false,
                 .cell = [](int, const AccStockCount &) {
                     return accActionsCell({{QStringLiteral("edit"), AccIcons::edit, AccColors::mutedText,
                                             accT(QStringLiteral("stockCounts.edit"))},
                                            {QStringLiteral("print"), AccIcons::print, AccColors::mutedText,
                                             accT(QStringLiteral("stockCounts.print"))}});
                 }},
            },
        .load = [repos](AccListQuery) {
            return accListAnswer(repos.api().getStockCountsSetup(), &AccStockCountsSetupResult::counts);
        },
        .rowId = accDocumentRowId<AccStockCount>,
        .open = [this](const AccStockCount &row) { editRow(row); },
        .addKey = QStringLiteral("stockCounts.add"),
        .onAdd = [this] { openNew(); },
        .actions = {m_post, m_edit, m_print, m_export},
        .pagesOnlyWhenSeveral = true,
    });
    setRowButtons<AccStockCount>({
        {QStringLiteral("print"), [this](const AccStockCount &row) { printRow(row); }},
        {QStringLiteral("edit"), [this](const AccStockCount &row) { editRow(row); }},
    });
    startList();
}

AccStockCountsPage::~AccStockCountsPage() = default;

void AccStockCountsPage::buildToolbar()
{
    m_post = new AccBusyButton(AccIcons::publish, this);
    m_post->setObjectName(QStringLiteral("stockCountsPost"));
    accSetButtonKind(m_post, AccButtonKind::filled);
    m_post->setGlyphColors(Qt::white, Qt::white);
    m_post->setSpinnerColorKeptDisabled(true);
    connect(m_post, &QPushButton::clicked, this, [this] { postSelected(); });

    m_edit = new AccBusyButton(AccIcons::edit, this);
    m_edit->setObjectName(QStringLiteral("stockCountsEdit"));
    connect(m_edit, &QPushButton::clicked, this, [this] {
        if (const std::optional<AccStockCount> row = selectedRow())
            editRow(*row);
    });

    m_print = new AccBusyButton(AccIcons::print, this);
    m_print->setObjectName(QStringLiteral("stockCountsPrint"));
    connect(m_print, &QPushButton::clicked, this, [this] { printSelected(); });

    const AccRepositories repos = m_repositories;
    m_sheets = new AccSheetActions(this, {
        .exportStem = QStringLiteral("stock-counts"),
        .exportList = [repos] { return repos.api().excel().exportStockCounts(); },
    });
    connect(m_sheets, &AccSheetActions::busyChanged, this, &AccStockCountsPage::updateActions);
    m_export = m_sheets->exportButton();
    m_export->setObjectName(QStringLiteral("stockCountsExport"));

    accOnLocaleChanged(this, [this] {
        m_post->setText(accT(QStringLiteral("stockCounts.post")));
        m_edit->setText(accT(QStringLiteral("stockCounts.edit")));
        m_print->setText(accT(QStringLiteral("stockCounts.print")));
    });
}

void AccStockCountsPage::updateActions()
{
    const bool selected = !list()->selectedId().isEmpty();
    showActionButton(m_post, QStringLiteral("post"));
    m_edit->setEnabled(selected);
    m_print->setEnabled(selected && !m_printing);
    m_print->setBusy(m_printing);
    m_sheets->update(list()->isLoading(), !list()->shownIds().isEmpty());
}

QPushButton *AccStockCountsPage::postButton() const
{
    return m_post;
}

QPushButton *AccStockCountsPage::editButton() const
{
    return m_edit;
}

QPushButton *AccStockCountsPage::printButton() const
{
    return m_print;
}

QPushButton *AccStockCountsPage::exportButton() const
{
    return m_export;
}

// ---- rows ----------------------------------------------------------------------------

QString AccStockCountsPage::typeLabel(const std::optional<QString> &type)
{
    if (!type)
        return kDash;
    if (*type == u"opening")
        return accT(QStringLiteral("stockCounts.typeOpening"));
    if (*type == u"periodic")
        return accT(QStringLiteral("stockCounts.typePeriodic"));
    return *type;
}

QString AccStockCountsPage::warehouseText(const AccJsonObject &row)
{
    const AccJsonObject *warehouse = asMap(row, "warehouse");
    if (!warehouse)
        return kDash;
    return asString(*warehouse, "code").value_or(QString()) + QStringLiteral(" — ")
           + AccLocalizedName::resolve(*warehouse, AccLocaleController::instance()->locale());
}

bool AccStockCountsPage::isDraft(const AccJsonObject &row)
{
    const std::optional<QString> status = asString(row, "status");
    return !status || *status == u"draft";
}

std::optional<AccStockCount> AccStockCountsPage::selectedRow() const
{
    return list()->selectedRow<AccStockCount>();
}

void AccStockCountsPage::snack(const QString &text)
{
    showAccSnackBar(this, text);
}

// ---- posting, printing and export ------------------------------------------------------

QCoro::Task<> AccStockCountsPage::postSelected()
{
    const AccRepositories repos = m_repositories;
    return postSelectedRow<AccStockCount>(QStringLiteral("stockCounts"), QString(),
                                          [repos](qint64 id) { return repos.inventory().postStockCounts({id}); });
}

QCoro::Task<> AccStockCountsPage::printSelected()
{
    const std::optional<AccStockCount> row = selectedRow();
    if (!row || m_printing)
        co_return;
    m_printing = true;
    updateActions();
    QPointer<AccStockCountsPage> self(this);
    QCoro::Task<> job = printRow(*row);
    co_await std::move(job);
    if (!self)
        co_return;
    m_printing = false;
    updateActions();
}

QCoro::Task<> AccStockCountsPage::printRow(AccStockCount row)
{
    QPointer<AccStockCountsPage> self(this);
    // Everything the print needs is read now: the page may go meanwhile.
    const AccLocale locale = AccLocaleController::instance()->locale();
    const AccRepositories repos = m_repositories;
    const std::optional<QString> user = repos.api().createdByName();
    const QString brand = m_restaurantName;
    const qint64 id = row.id().value_or(0);
    std::exception_ptr failure;
    try {
        const std::optional<AccStockCountPrintFilter> filter = co_await showAccStockCountPrintOptionsDialog(this);
        if (!self || !filter)
            co_return;
        const StockCountEntity count = co_await repos.inventory().getStockCount(id);
        if (!self)
            co_return;
        QCoro::Task<> preview = AccStockCountPrinter::printCount(this, toDto(count).toJson(), *filter, locale, user, brand);
        co_await std::move(preview);
    } catch (...) {
        failure = std::current_exception();
    }
    if (self && failure)
        snack(accErrorText(failure));
}

bool AccStockCountsPage::isExporting() const
{
    return m_sheets->isExporting();
}

QCoro::Task<> AccStockCountsPage::exportExcel()
{
    return m_sheets->exportList();
}

// ---- the form in place -----------------------------------------------------------------

void AccStockCountsPage::editRow(const AccStockCount &row)
{
    if (isFormOpen())
        return;
    // A posted count opens view-only in the form, which sees its status.
    showForm(row.id());
}

void AccStockCountsPage::openNew()
{
    if (isFormOpen())
        return;
    showForm(std::nullopt);
}

void AccStockCountsPage::showForm(std::optional<qint64> countId)
{
    AccStockCountFormState::Options options;
    options.countId = countId;
    options.restaurantName = m_restaurantName;
    options.openManufacturingIssue = m_openManufacturingIssue;
    options.onClose = formCloser();
    // The list behind the form follows the save.
    options.onSaved = listReloader();
    AccFormListPage::showForm([this, &options](QWidget *parent) {
        return new AccStockCountFormPage(m_repositories, std::move(options), parent);
    });
}

QWidget *accStockCountsPage(const AccPageContext &context, QWidget *parent)
{
    auto *page = new AccStockCountsPage(context.repositories, context.restaurantName, context.onFormOpenChanged,
                                        context.openManufacturingIssue, parent);
    page->setObjectName(QStringLiteral("shellPage_") + context.key);
    return page;
}
