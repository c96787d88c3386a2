/*
 * Shows the stock transfers as a table and swaps in the transfer form to add, edit or view one.
 * The constructor wires the list kit: a loader that maps entities to AccTransfer rows, the
 * columns, and the post, edit, print, export and delete actions. Opening a row, the edit action
 * and the add button all end in showForm, which gives the form its options and the callback that
 * closes it. Printing takes another path: it fetches the transfer by id and passes its JSON to the
 * printer. Whether a row counts as a draft decides its status pill, its view-only flag and whether
 * it can be deleted.
 */
#include "screens/modules/inventory/acc_transfers_page.h"

#include "domain/mappers/acc_dto_mappers.h"
#include "domain/repositories/acc_inventory_repository.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "printing/acc_transfer_printer.h"
#include "screens/modules/inventory/acc_transfer_form_page.h"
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

// The common look of this table's text cells: size 12, weight 600 and the normal text colour
// unless a column passes its own, as the reference column does.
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
    // The lambdas that only make requests capture this copy and so do not touch the page. Those
    // that open the form or print capture `this`.
    const AccRepositories repos = m_repositories;
    // Made before setUp because the list needs it twice: for the export button among the actions
    // and as `.sheets`.
    AccSheetActions *sheets = addSheets(
        {
            .exportStem = QStringLiteral("transfers"),
            .exportList = [repos] { return repos.api().excel().exportTransfers(); },
        },
        QStringLiteral("transfers"));
    // Edit rests while a delete runs.
    AccAction<AccTransfer> edit = accEditAction<AccTransfer>(QStringLiteral("transfers"),
                                                             [this](const AccTransfer &row) { editRow(row); });
    edit.enabled = [this](const AccTransfer &) { return !isDeleting(); };
    // The post, print and delete requests send 0 for a row that has no id.
    list()->setUp<AccTransfer>({
        .titleKey = QStringLiteral("nav.transfers"),
        .emptyKey = QStringLiteral("transfers.empty"),
        .columns = columns(),
        .rowNumbers = true,
        .load = [repos](AccListQuery) -> QCoro::Task<AccListAnswer<AccTransfer>> {
            // The list query is ignored, so a load asks for all transfers whatever the query says.
            // Nothing captured is used after this co_await: a lambda's captures live in the
            // closure and not in the coroutine frame, so keep it that way when adding code below.
            const QList<TransferEntity> rows = co_await repos.inventory().listTransfers();
            AccListAnswer<AccTransfer> answer;
            for (const TransferEntity &row : rows)
                answer.rows.append(toDto(row));
            // Rows keep the order in which the repository returned them; nothing is sorted here.
            co_return answer;
        },
        .rowId = accDocumentRowId<AccTransfer>,
        .subject = [](const AccTransfer &row) { return accDocumentSubject(row.json(), "reference_no"); },
        .open = [this](const AccTransfer &row) { editRow(row); },
        .addKey = QStringLiteral("transfers.add"),
        .onAdd = [this] { openForm(); },
        .actions =
            {
                accPostAction<AccTransfer>(
                    QStringLiteral("transfers"),
                    [repos](AccTransfer row) { return repos.inventory().postTransfers({row.id().value_or(0)}); },
                    QStringLiteral("transfers.selectToPost")),
                edit,
                // The whole transfer with its lines, not the list's row.
                accPrintAction<AccTransfer>(
                    QStringLiteral("transfers"),
                    accFetchThen(this,
                                 [repos](AccTransfer row) { return repos.inventory().getTransfer(row.id().value_or(0)); },
                                 [this](TransferEntity transfer) { return printTransfer(toDto(transfer).toJson()); })),
                sheets->exportButton(),
                accDeleteDraftAction<AccTransfer>(
                    QStringLiteral("transfers"), [](const AccTransfer &row) { return accIsDraftDocument(row.json()); },
                    [repos](AccTransfer row) { return repos.inventory().deleteTransfer(row.id().value_or(0)); }),
            },
        .sheets = sheets,
    });
    // Started last, once setUp has given the list its loader, columns and actions.
    startList();
}

AccTransfersPage::~AccTransfersPage() = default;

QList<AccTableColumn<AccTransfer>> AccTransfersPage::columns() const
{
    // Cells read the row's JSON map by key, so a renamed key shows up here at run time and not as
    // a compile error.
    return {
        {.labelKey = QStringLiteral("transfers.colRef"), .width = 130, .minWidth = 40,
         .fitContent = true, .cell = [](int, const AccTransfer &row) {
             // A code: left to right, cut at its end, in either direction.
             return cell(accLtrIsolated(accTextOrDash(row.json(), "reference_no")), AccColors::primary, 800);
         }},
        {.labelKey = QStringLiteral("transfers.colDate"), .width = 96, .minWidth = 40,
         .fitContent = true, .cell = [](int, const AccTransfer &row) { return cell(accDateText(row.json(), "transfer_date")); }},
        {.labelKey = QStringLiteral("transfers.colFrom"), .width = 130, .minWidth = 40,
         .cell = [](int, const AccTransfer &row) {
             // Both spellings of the key are passed, since a transfer may carry its warehouse
             // under either one; accTransferWarehouse is given the same kind of pair for the form.
             return cell(accReferenceText(row.json(), "from_warehouse", "fromWarehouse"));
         }},
        {.labelKey = QStringLiteral("transfers.colTo"), .width = 130, .minWidth = 40,
         .cell = [](int, const AccTransfer &row) { return cell(accReferenceText(row.json(), "to_warehouse", "toWarehouse")); }},
        {.labelKey = QStringLiteral("transfers.colStatus"), .align = AccAlign::center, .width = 72, .minWidth = 40,
         .fitContent = true, .cell = [](int, const AccTransfer &row) {
             // The pill gets just the draft flag, so every status other than draft looks the same
             // in this column.
             return accDocumentStatusPill(accIsDraftDocument(row.json()), QStringLiteral("transfers"));
         },
         .possibleCells = [] { return accDocumentStatusPills(QStringLiteral("transfers")); }},
        {.labelKey = QStringLiteral("transfers.colLines"), .align = AccAlign::center, .width = 56, .minWidth = 40,
         .fitContent = true, .cell = [](int, const AccTransfer &row) { return cell(accTextOrDash(row.json(), "lines_count")); }},
        {.labelKey = QStringLiteral("transfers.colCreatedBy"), .width = 100, .minWidth = 40,
         .cell = [](int, const AccTransfer &row) { return cell(accTextOrDash(row.json(), "created_by_name")); }},
    };
}

AccTransferFormPage *AccTransfersPage::form() const
{
    // Null while no form is open, since qobject_cast passes a null pointer through, so callers
    // must test the result.
    return qobject_cast<AccTransferFormPage *>(AccFormListPage::form());
}

// ---- printing and the form -------------------------------------------------------------

QCoro::Task<> AccTransfersPage::printTransfer(AccJsonObject transfer)
{
    // This is a plain function that returns the printer's task, not a coroutine. Language and user
    // name are therefore read at the moment of the call, and a language change while printing runs
    // does not alter the values already passed.
    const AccLocale locale = accLanguage();
    const QString user = m_repositories.api().createdByName().value_or(QString());
    return AccTransferPrinter::printTransfer(this, locale, user, m_restaurantName, std::move(transfer));
}

void AccTransfersPage::editRow(const AccTransfer &row)
{
    // Repeated here although the edit action has the same test: the list's `.open` callback and
    // outside callers reach this method directly.
    if (isDeleting())
        return;
    // Anything but a draft is shown, never changed.
    showForm(row.id(), !accIsDraftDocument(row.json()));
}

void AccTransfersPage::openForm()
{
    // No id means a new transfer, which is always editable.
    showForm(std::nullopt, false);
}

void AccTransfersPage::showForm(std::optional<qint64> transferId, bool viewOnly)
{
    AccTransferFormState::Options options;
    options.transferId = transferId;
    options.viewOnly = viewOnly;
    // A save closes the form, and closing reloads the list: one read, not
    // a second one for the save.
    options.onClose = formCloser();
    // The builder takes `options` by reference and moves it into the form, so it must run before
    // this function returns, and only once: a second run would find the options already moved out.
    AccFormListPage::showForm([this, &options](QWidget *parent) {
        return new AccTransferFormPage(m_repositories, std::move(options), parent);
    });
}

QWidget *accTransfersPage(const AccPageContext &context, QWidget *parent)
{
    auto *page = new AccTransfersPage(context.repositories, context.restaurantName, context.onFormOpenChanged, parent);
    // Replaces the "transfersPage" name set in the constructor. For the key "transfers" the page
    // is then found as "shellPage_transfers".
    page->setObjectName(QStringLiteral("shellPage_") + context.key);
    return page;
}
