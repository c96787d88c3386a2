#include "screens/modules/inventory/acc_transfers_page.h"

#include "core/acc_async.h"
#include "core/acc_json_coercion.h"
#include "core/acc_request_scope.h"
#include "domain/mappers/acc_dto_mappers.h"
#include "domain/repositories/acc_inventory_repository.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "printing/acc_transfer_printer.h"
#include "screens/modules/inventory/acc_transfer_form_page.h"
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
#include "widgets/acc_excel_helper.h"
#include "widgets/acc_form_body.h"
#include "widgets/acc_sheet_actions.h"
#include "widgets/acc_list_page.h"
#include "widgets/acc_table_cell.h"

#include <QPointer>
#include <QPushButton>

#include <utility>

namespace {

const QString kDash = QStringLiteral("—");

AccTableCell cell(const QString &text, QRgb color = AccColors::text, int weight = 600)
{
    return accTextCell(text, color, weight).withSize(12);
}

} // namespace

AccTransfersPage::AccTransfersPage(AccRepositories repositories, QString restaurantName,
                                   AccFormOpenCallback onFormOpenChanged, QWidget *parent)
    : AccFormListPage(std::move(onFormOpenChanged), parent),
      m_repositories(std::move(repositories)),
      m_restaurantName(std::move(restaurantName))
{
    setObjectName(QStringLiteral("transfersPage"));
    buildToolbar();

    const AccRepositories repos = m_repositories;
    list()->setUp<AccTransfer>({
        .titleKey = QStringLiteral("nav.transfers"),
        .emptyKey = QStringLiteral("transfers.empty"),
        .columns =
            {
                {.labelKey = QStringLiteral("common.rowNum"), .align = AccAlign::center, .width = 36, .minWidth = 40,
                 .resizable = false,
                 .cell = [](int i, const AccTransfer &) { return cell(QString::number(i + 1), AccColors::text, 700); }},
                {.labelKey = QStringLiteral("transfers.colRef"), .width = 130, .minWidth = 40,
                 .cell = [](int, const AccTransfer &row) {
                     // A code: left to right, cut at its end, in either direction.
                     return cell(accLtrIsolated(accTextOrDash(row.json(), "reference_no")), AccColors::primary, 800);
                 }},
                {.labelKey = QStringLiteral("transfers.colDate"), .width = 96, .minWidth = 40,
                 .cell = [](int, const AccTransfer &row) { return cell(dateText(row.json())); }},
                {.labelKey = QStringLiteral("transfers.colFrom"), .width = 130, .minWidth = 40,
                 .cell = [](int, const AccTransfer &row) {
                     return cell(warehouseText(row.json(), "from_warehouse", "fromWarehouse"));
                 }},
                {.labelKey = QStringLiteral("transfers.colTo"), .width = 130, .minWidth = 40,
                 .cell = [](int, const AccTransfer &row) {
                     return cell(warehouseText(row.json(), "to_warehouse", "toWarehouse"));
                 }},
                {.labelKey = QStringLiteral("transfers.colStatus"), .align = AccAlign::center, .width = 72,
                 .minWidth = 40,
                 .cell = [](int, const AccTransfer &row) {
                     return accDocumentStatusPill(isDraft(row.json()), QStringLiteral("transfers"));
                 }},
                {.labelKey = QStringLiteral("transfers.colLines"), .align = AccAlign::center, .width = 56,
                 .minWidth = 40,
                 .cell = [](int, const AccTransfer &row) { return cell(accTextOrDash(row.json(), "lines_count")); }},
                {.labelKey = QStringLiteral("transfers.colCreatedBy"), .width = 100, .minWidth = 40,
                 .cell = [](int, const AccTransfer &row) { return cell(accTextOrDash(row.json(), "created_by_name")); }},
                {.labelKey = QStringLiteral("common.actions"), .align = AccAlign::center, .width = 96, .minWidth = 40,
                 .resizable = false,
                 .cell = [](int, const AccTransfer &) {
                     return accActionsCell({{QStringLiteral("edit"), AccIcons::edit, AccColors::mutedText,
                                             accT(QStringLiteral("transfers.edit"))},
                                            {QStringLiteral("print"), AccIcons::print, AccColors::mutedText,
                                             accT(QStringLiteral("transfers.print"))}});
                 }},
            },
        .load = [repos](AccListQuery) -> QCoro::Task<AccListAnswer<AccTransfer>> {
            const QList<TransferEntity> rows = co_await repos.inventory().listTransfers();
            AccListAnswer<AccTransfer> answer;
            for (const TransferEntity &row : rows)
                answer.rows.append(toDto(row));
            co_return answer;
        },
        .rowId = accDocumentRowId<AccTransfer>,
        .open = [this](const AccTransfer &row) { editRow(row); },
        .addKey = QStringLiteral("transfers.add"),
        .onAdd = [this] { openForm(); },
        .actions = {m_post, m_edit, m_print, m_export, m_delete},
    });
    setRowButtons<AccTransfer>({
        {QStringLiteral("print"), [this](const AccTransfer &row) { printRow(row); }},
        {QStringLiteral("edit"), [this](const AccTransfer &row) { editRow(row); }},
    });
    startList();
}

AccTransfersPage::~AccTransfersPage() = default;

void AccTransfersPage::buildToolbar()
{
    m_post = accFormBarButton(AccIcons::publish, AccButtonKind::filled, this);
    m_post->setObjectName(QStringLiteral("transfersPost"));
    connect(m_post, &QPushButton::clicked, this, [this] { postSelected(); });
    m_edit = accFormBarButton(AccIcons::edit, AccButtonKind::outlined, this);
    m_edit->setObjectName(QStringLiteral("transfersEdit"));
    connect(m_edit, &QPushButton::clicked, this, [this] {
        if (const std::optional<AccTransfer> row = selectedRow())
            editRow(*row);
    });
    m_print = accFormBarButton(AccIcons::print, AccButtonKind::outlined, this);
    m_print->setObjectName(QStringLiteral("transfersPrint"));
    connect(m_print, &QPushButton::clicked, this, [this] { printSelected(); });
    const AccRepositories repos = m_repositories;
    m_sheets = new AccSheetActions(this, {
        .exportStem = QStringLiteral("transfers"),
        .exportList = [repos] { return repos.api().excel().exportTransfers(); },
    });
    connect(m_sheets, &AccSheetActions::busyChanged, this, &AccTransfersPage::updateActions);
    m_export = m_sheets->exportButton();
    m_export->setObjectName(QStringLiteral("transfersExport"));
    m_delete = accFormBarButton(AccIcons::deleteBin, AccButtonKind::outlined, this);
    m_delete->setObjectName(QStringLiteral("transfersDelete"));
    connect(m_delete, &QPushButton::clicked, this, [this] { deleteSelected(); });

    accOnLocaleChanged(this, [this] {
        m_post->setText(accT(QStringLiteral("transfers.post")));
        m_edit->setText(accT(QStringLiteral("transfers.edit")));
        m_print->setText(accT(QStringLiteral("transfers.print")));
        m_delete->setText(accT(QStringLiteral("common.delete")));
    });
}

void AccTransfersPage::updateActions()
{
    const bool selected = !list()->selectedId().isEmpty();
    showActionButton(m_post, QStringLiteral("post"));
    m_edit->setEnabled(selected && !isDeleting());
    m_print->setEnabled(selected && !m_printing);
    m_print->setBusy(m_printing);
    m_sheets->update(list()->isLoading(), !list()->shownIds().isEmpty());
    showActionButton(m_delete, QStringLiteral("delete"));
}

QPushButton *AccTransfersPage::postButton() const { return m_post; }
QPushButton *AccTransfersPage::editButton() const { return m_edit; }
QPushButton *AccTransfersPage::printButton() const { return m_print; }
QPushButton *AccTransfersPage::exportButton() const { return m_export; }
QPushButton *AccTransfersPage::deleteButton() const { return m_delete; }

AccTransferFormPage *AccTransfersPage::form() const
{
    return qobject_cast<AccTransferFormPage *>(AccFormListPage::form());
}

// ---- rows ------------------------------------------------------------------------

bool AccTransfersPage::isDraft(const AccJsonObject &row)
{
    const AccJson *status = accJsonFind(row, "status");
    return !status || status->is_null() || (status->is_string() && status->get<std::string>() == "draft");
}

QString AccTransfersPage::warehouseText(const AccJsonObject &row, const char *key, const char *otherKey)
{
    const AccJsonObject *warehouse = asMap(row, key);
    if (!warehouse)
        warehouse = asMap(row, otherKey);
    if (!warehouse)
        return kDash;
    return asString(*warehouse, "code").value_or(QString()) + QStringLiteral(" — ")
           + asString(*warehouse, "name").value_or(QString());
}

QString AccTransfersPage::dateText(const AccJsonObject &row)
{
    const AccJson *date = accJsonFind(row, "transfer_date");
    return formatApiDateOnly(date ? *date : AccJson());
}

std::optional<AccTransfer> AccTransfersPage::selectedRow() const
{
    return list()->selectedRow<AccTransfer>();
}

void AccTransfersPage::snack(const QString &text)
{
    showAccSnackBar(this, text);
}

// ---- posting and deleting ----------------------------------------------------------

QCoro::Task<> AccTransfersPage::postSelected()
{
    const AccRepositories repos = m_repositories;
    return postSelectedRow<AccTransfer>(QStringLiteral("transfers"), QStringLiteral("transfers.selectToPost"),
                                        [repos](qint64 id) { return repos.inventory().postTransfers({id}); });
}

QCoro::Task<> AccTransfersPage::deleteSelected()
{
    const AccRepositories repos = m_repositories;
    return deleteSelectedDraft<AccTransfer>(QStringLiteral("transfers"), isDraft,
                                            [repos](qint64 id) { return repos.inventory().deleteTransfer(id); });
}

// ---- printing and export -------------------------------------------------------------

QCoro::Task<> AccTransfersPage::printSelected()
{
    const std::optional<AccTransfer> row = selectedRow();
    if (!row)
        co_return;
    co_await printRow(*row);
}

QCoro::Task<> AccTransfersPage::printRow(AccTransfer row)
{
    // The transfer's read belongs to the page: it ends with it.
    const AccRequestScope::Use inPage(AccRequestScope::of(this));
    return printing(std::move(row));
}

QCoro::Task<> AccTransfersPage::printing(AccTransfer row)
{
    if (m_printing)
        co_return;
    QPointer<AccTransfersPage> self(this);
    m_printing = true;
    updateActions();
    // Everything the print needs is read now: the page may go meanwhile.
    const AccLocale locale = AccLocaleController::instance()->locale();
    const AccRepositories repos = m_repositories;
    const QString user = repos.api().createdByName().value_or(QString());
    const QString brand = m_restaurantName;
    const qint64 id = row.id().value_or(0);
    std::exception_ptr failure;
    try {
        // The whole transfer with its lines, not the list's row.
        const TransferEntity transfer = co_await repos.inventory().getTransfer(id);
        if (!self)
            co_return;
        QCoro::Task<> preview = AccTransferPrinter::printTransfer(this, locale, user, brand, toDto(transfer).toJson());
        co_await std::move(preview);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_printing = false;
    updateActions();
    if (failure)
        snack(accErrorText(failure));
}

QCoro::Task<> AccTransfersPage::exportExcel()
{
    return m_sheets->exportList();
}

// ---- the form in place ----------------------------------------------------------------

void AccTransfersPage::editRow(const AccTransfer &row)
{
    if (isDeleting())
        return;
    // Anything but a draft is shown, never changed.
    showForm(row.id(), !isDraft(row.json()));
}

void AccTransfersPage::openForm()
{
    showForm(std::nullopt, false);
}

void AccTransfersPage::showForm(std::optional<qint64> transferId, bool viewOnly)
{
    AccTransferFormState::Options options;
    options.transferId = transferId;
    options.viewOnly = viewOnly;
    options.onClose = formCloser();
    options.onSaved = listReloader();
    AccFormListPage::showForm([this, &options](QWidget *parent) {
        return new AccTransferFormPage(m_repositories, std::move(options), parent);
    });
}

QWidget *accTransfersPage(const AccPageContext &context, QWidget *parent)
{
    auto *page = new AccTransfersPage(context.repositories, context.restaurantName, context.onFormOpenChanged, parent);
    page->setObjectName(QStringLiteral("shellPage_") + context.key);
    return page;
}
