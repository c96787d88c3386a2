/*
 * Builds the expense and receipt voucher list pages from one class, with the kind choosing the
 * label area, JSON keys, columns, service calls and printer. The constructor hands the list its
 * load, columns and actions as lambdas, then starts it; the first successful load also fills the
 * shared setup that Add and Edit depend on. Rows stay the service's JSON objects, which the static
 * text functions turn into cells and which go unchanged into the dialog or the printer. Add and
 * Edit meet in openForm(), which awaits the dialog, reloads the list and, for a new voucher,
 * offers the print preview. The page may be destroyed while such a coroutine waits, so it is
 * checked again before its members are used.
 */
#include "screens/modules/cash/acc_voucher_list_page.h"

#include "core/acc_json_coercion.h"
#include "domain/repositories/acc_purchases_repository.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "l10n/acc_localized_name.h"
#include "models/acc_expense.h"
#include "models/acc_receipt.h"
#include "printing/acc_expense_printer.h"
#include "printing/acc_receipt_printer.h"
#include "screens/modules/cash/acc_voucher_form_dialog.h"
#include "services/acc_api.h"
#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "utils/acc_dates.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_action.h"
#include "widgets/acc_confirm.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_excel_button.h"
#include "widgets/acc_host.h"
#include "widgets/acc_sheet_actions.h"
#include "widgets/acc_table_cell.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

#include <utility>

namespace {

// The rows of one list answer, as the page keeps them.
template <typename Record>
QList<AccVoucherRow> voucherRows(const QList<Record> &records)
{
    // Both record models are reduced to their JSON object here, so one row type serves both kinds
    // and the columns look values up by key. The order of the answer is kept.
    QList<AccVoucherRow> rows;
    rows.reserve(records.size());
    for (const Record &record : records)
        rows.append(AccVoucherRow(record.json()));
    return rows;
}

// One load: what the dialog offers, the first time (and again after a failed
// read), then the list page.
QCoro::Task<AccListAnswer<AccVoucherRow>> loadVouchers(AccRepositories repositories, AccVoucherKind kind,
                                                       std::shared_ptr<std::optional<AccVoucherSetup>> setup, int page)
{
    // The first dereference reaches the shared optional, the test asks whether it is filled. The
    // coroutine holds its own shared_ptr, so the optional outlives a page closed during the load.
    if (!*setup) {
        // The lists go into a local first and are stored only once the whole read has succeeded. A
        // failure leaves the optional empty and ends this load before the voucher request, so the
        // next load starts with the lists again.
        AccVoucherSetup read = co_await AccVoucherSetup::loadTogether(repositories, kind);
        *setup = std::move(read);
    }
    // Each kind has its own request and its own result type; both end as the same rows plus the
    // paging data of the answer.
    if (kind == AccVoucherKind::expense) {
        const AccExpensesListResult result = co_await repositories.api().listExpensesPaged(page);
        co_return AccListAnswer<AccVoucherRow>{voucherRows(result.expenses), result.meta};
    }
    const AccReceiptsListResult result = co_await repositories.api().listReceiptsPaged(page);
    co_return AccListAnswer<AccVoucherRow>{voucherRows(result.receipts), result.meta};
}

// The parameters are taken by value because the coroutine may still be suspended when its caller
// has returned; references could dangle by then.
QCoro::Task<> postVoucher(AccRepositories repositories, AccVoucherKind kind, qint64 id)
{
    // The post requests take a list of ids, so the one voucher becomes a list of one. As a local
    // of the coroutine it lives until the awaited request has ended.
    const QList<qint64> ids{id};
    if (kind == AccVoucherKind::expense)
        co_await repositories.purchases().postExpenses(ids);
    else
        co_await repositories.api().postReceipts(ids);
}

// As in posting, expenses go through the purchases repository and receipts straight through the
// API; keep the two functions in step when one of the routes changes.
QCoro::Task<> deleteVoucher(AccRepositories repositories, AccVoucherKind kind, qint64 id)
{
    if (kind == AccVoucherKind::expense)
        co_await repositories.purchases().deleteExpense(id);
    else
        co_await repositories.api().deleteReceipt(id);
}

// A text key of the row trimmed; "—" when blank.
QString dashed(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? accDash : trimmed;
}

} // namespace

// m_setup points to an empty optional from the start and is never null, so setup(), setupLoaded()
// and the loads dereference it without a check. An empty optional means "not read yet", which
// differs from lists that were read and came back empty.
AccVoucherListPage::AccVoucherListPage(AccVoucherKind kind, AccRepositories repositories, QString restaurantName,
                                       QWidget *parent, DialogOpener openDialog)
    : AccFormListPage({}, parent),
      m_kind(kind),
      m_repositories(std::move(repositories)),
      m_restaurantName(std::move(restaurantName)),
      m_openDialog(std::move(openDialog)),
      m_setup(std::make_shared<std::optional<AccVoucherSetup>>())
{
    const bool expense = kind == AccVoucherKind::expense;
    const QString area = this->area();
    setObjectName(area + QStringLiteral("Page"));
    // The load, post, delete and export lambdas capture this copy instead of the page, so a
    // request still under way does not reach into a destroyed page.
    const AccRepositories repos = m_repositories;
    // An opener handed in is kept; only an empty one is replaced by the real dialog. After this
    // block m_openDialog can be called without a test.
    if (!m_openDialog) {
        m_openDialog = [repos](QWidget *over, AccVoucherFormState::Options options) {
            return accOpenVoucherFormDialog(over, repos, std::move(options));
        };
    }
    // This has to come before setUp(): its export button is one of the actions there, and the
    // object itself is handed over as the sheets.
    AccSheetActions *sheets = addSheets(
        {
            .exportStem = area,
            .exportList = [repos, expense] {
                return expense ? repos.api().excel().exportExpenses() : repos.api().excel().exportReceipts();
            },
        },
        area);

    // Posting a posted voucher is the service's to refuse.
    AccAction<AccVoucherRow> post = accPostAction<AccVoucherRow>(
        area, [repos, kind](AccVoucherRow row) { return postVoucher(repos, kind, row.id().value_or(0)); },
        area + QStringLiteral(".selectToPost"));
    // addVoucher() runs under the same group name "form". Keep the two strings equal, since Add
    // and Edit both lead to openForm().
    const QString formGroup = QStringLiteral("form");
    // The load uses only the page number of the query, and captures the shared setup rather than
    // the page. A row without a readable id posts or deletes with id 0. Opening a row goes through
    // editRow(), so it meets the same refusals as the edit icon.
    list()->setUp<AccVoucherRow>({
        .titleKey = area + QStringLiteral(".title"),
        .emptyKey = area + QStringLiteral(".empty"),
        .columns = columns(),
        .rowNumbers = true,
        .rowsPerPage = rowsPerPage,
        .load = [repos, kind, setup = m_setup](AccListQuery query) {
            return loadVouchers(repos, kind, setup, query.page);
        },
        .rowId = accDocumentRowId<AccVoucherRow>,
        .subject = [expense](const AccVoucherRow &row) {
            return accDocumentSubject(row.json(), expense ? "expense_no" : "receipt_no");
        },
        .open = [this](const AccVoucherRow &row) { editRow(row); },
        .addKey = area + QStringLiteral(".add"),
        .onAdd = [this] { addVoucher(); },
        .actions =
            {
                post,
                AccAction<AccVoucherRow>{
                    .key = QStringLiteral("print"), .labelKey = area + QStringLiteral(".print"),
                    .glyph = AccIcons::print, .objectName = area + QStringLiteral("Print"), .inRows = true,
                    .noneKey = area + QStringLiteral(".selectRow"),
                    .task = [this](AccVoucherRow row) { return printVoucher(row.toJson()); }},
                sheets->exportButton(),
                accDeleteDraftAction<AccVoucherRow>(
                    area, [](const AccVoucherRow &row) { return isDraft(row.json()); },
                    [repos, kind](AccVoucherRow row) { return deleteVoucher(repos, kind, row.id().value_or(0)); }),
                // A draft in the dialog.
                AccAction<AccVoucherRow>{
                    .key = QStringLiteral("edit"), .labelKey = area + QStringLiteral(".edit"),
                    .glyph = AccIcons::edit, .toolbar = false, .inRows = true, .group = formGroup,
                    .refuse = [this, area](const AccVoucherRow &row) -> std::optional<QString> {
                        // The status is checked before the lists, so a posted voucher is refused
                        // for being posted even while the setup is still empty.
                        if (!isDraft(row.json()))
                            return accT(area + QStringLiteral(".cannotEditPosted"));
                        return formRefusal();
                    },
                    .task = [this](AccVoucherRow row) { return openForm(row.toJson()); }},
            },
        .sheets = sheets,
        .pagesOnlyWhenSeveral = true,
    });
    // The filter compares against this very table, so it is installed after setUp(). An event
    // filter sees a key before the table's own handlers do.
    list()->table()->installEventFilter(this);
    // The list starts last, when its columns, actions and key filter are all in place.
    startList();
}

AccVoucherListPage::~AccVoucherListPage() = default;

QString AccVoucherListPage::area() const
{
    // This word is more than a label prefix: the object names of the page and its print action and
    // the stem of the export are built from it too, so a change here reaches all of them.
    return m_kind == AccVoucherKind::expense ? QStringLiteral("expenses") : QStringLiteral("receipts");
}

AccVoucherSetup AccVoucherListPage::setup() const
{
    // Gives a copy, so the dialog's options hold the lists as they were when it opened, even if a
    // load fills the optional later.
    return m_setup->value_or(AccVoucherSetup());
}

// ---- rows ----------------------------------------------------------------------

QList<AccTableColumn<AccVoucherRow>> AccVoucherListPage::columns() const
{
    const bool expense = m_kind == AccVoucherKind::expense;
    const QString area = this->area();
    // The cell lambdas keep these as bare pointers and run long after this function has returned.
    // That works because both are string literals; a pointer into a temporary string would dangle.
    const char *numberKey = expense ? "expense_no" : "receipt_no";
    const char *dateKey = expense ? "expense_date" : "receipt_date";
    const auto key = [area](const char *name) { return area + QLatin1Char('.') + QLatin1String(name); };

    QList<AccTableColumn<AccVoucherRow>> columns{
        {.labelKey = key("colNo"), .width = 120, .minWidth = 88,
         .fitContent = true, .cell = [numberKey](int, const AccVoucherRow &row) {
             // A code: left to right, cut at its end, in either direction.
             return accTextCell(accLtrIsolated(accTextOrDash(row.json(), numberKey)), AccColors::primary, 800);
         }},
        {.labelKey = key("colDate"), .width = 96, .minWidth = 80,
         .fitContent = true, .cell = [dateKey](int, const AccVoucherRow &row) {
             // The lookup gives a null pointer when the key is absent; a null JSON value is
             // formatted in its place, so the pointer is never dereferenced blindly.
             const AccJson *date = accJsonFind(row.json(), dateKey);
             return accTextCell(formatApiDateOnly(date ? *date : AccJson()));
         }},
        {.labelKey = key("colStatus"), .align = AccAlign::center, .width = 72, .minWidth = 64,
         .fitContent = true,
         .cell = [area](int, const AccVoucherRow &row) { return accDocumentStatusPill(isDraft(row.json()), area); },
         .possibleCells = [area] { return accDocumentStatusPills(area); }},
    };
    // The order of the appends is the order of the columns. After number, date and status, an
    // expense shows type, amount and payee, a receipt shows party, mode and amount; notes and
    // author close both.
    if (expense) {
        columns.append({.labelKey = key("colType"), .width = 120, .minWidth = 88,
                        .cell = [](int, const AccVoucherRow &row) { return accTextCell(expenseTypeText(row.json())); }});
    } else {
        columns.append({.labelKey = key("colParty"), .width = 140, .minWidth = 96,
                        .cell = [](int, const AccVoucherRow &row) { return accTextCell(receiptPartyText(row.json())); }});
        columns.append({.labelKey = key("colMode"), .width = 80, .minWidth = 64,
                        .cell = [](int, const AccVoucherRow &row) { return accTextCell(receiptModeText(row.json())); }});
    }
    columns.append({.labelKey = key("colAmount"), .align = AccAlign::end, .width = 110, .minWidth = 88,
                    .fitContent = true, .cell = [](int, const AccVoucherRow &row) {
                        // The isolation keeps number and currency code in left-to-right order
                        // inside a right-to-left layout, where "1,500.5 USD" could otherwise be
                        // shown with its parts swapped.
                        return accTextCell(accLtrIsolated(amountText(row.json())), AccColors::primary, 800);
                    }});
    if (expense) {
        columns.append({.labelKey = key("colPayee"), .width = 120, .minWidth = 80,
                        .cell = [](int, const AccVoucherRow &row) { return accTextCell(expensePayeeText(row.json())); }});
    }
    columns.append({.labelKey = key("colNotes"), .width = 140, .minWidth = 88,
                    .cell = [](int, const AccVoucherRow &row) { return accTextCell(accTextOrDash(row.json(), "notes")); }});
    columns.append({.labelKey = key("colCreatedBy"), .width = 110, .minWidth = 80,
                    .cell = [](int, const AccVoucherRow &row) {
                        return accTextCell(accTextOrDash(row.json(), "created_by_name"));
                    }});
    return columns;
}

bool AccVoucherListPage::isDraft(const AccJsonObject &row)
{
    // The comparison is exact, so "Draft" or "draft " counts as posted. The status pill, Delete
    // and Edit all rely on this one test, which keeps what the row shows in line with what it
    // allows.
    const std::optional<QString> status = asString(row, "status");
    return !status || *status == u"draft";
}

QString AccVoucherListPage::amountText(const AccJsonObject &row)
{
    // A missing amount counts as 0 and a blank code as IQD, so a row with neither reads "0 IQD"
    // instead of an empty cell.
    QString code = asText(row, "currency_code").trimmed();
    if (code.isEmpty())
        code = QStringLiteral("IQD");
    return accFormatAmount(asDouble(row, "amount").value_or(0)) + u' ' + code;
}

QString AccVoucherListPage::expenseTypeText(const AccJsonObject &row)
{
    // The mode is tested first, so a customer voucher shows the customer label even when it also
    // carries an expense type.
    if (asText(row, "party_mode").trimmed() == u"customer")
        return accT(QStringLiteral("expenses.modeCustomer"));
    if (const AccJsonObject *type = asMap(row, "expense_type"))
        return AccLocalizedName::resolve(*type, accLanguage());
    return accDash;
}

QString AccVoucherListPage::expensePayeeText(const AccJsonObject &row)
{
    // Only an absent or null label falls back to the payee. A label that is present but blank does
    // not: with "party_label" "" and "payee" "Market" the cell shows the dash.
    const AccJson *label = accJsonFind(row, "party_label");
    if (label && !label->is_null())
        return dashed(asText(row, "party_label"));
    return dashed(asText(row, "payee"));
}

QString AccVoucherListPage::receiptPartyText(const AccJsonObject &row)
{
    // A type whose name resolves to nothing, or to the dash, is passed over, so that the party
    // label still gets its turn.
    if (const AccJsonObject *type = asMap(row, "receipt_type")) {
        const QString name = AccLocalizedName::resolve(*type, accLanguage());
        if (!name.isEmpty() && name != accDash)
            return name;
    }
    return dashed(asText(row, "party_label"));
}

QString AccVoucherListPage::receiptModeText(const AccJsonObject &row)
{
    // The text is compared untrimmed; "supplier " with a trailing blank, an absent mode and an
    // unknown one all read as General.
    const QString mode = asText(row, "party_mode");
    if (mode == u"supplier")
        return accT(QStringLiteral("receipts.modeSupplier"));
    if (mode == u"customer")
        return accT(QStringLiteral("receipts.modeCustomer"));
    return accT(QStringLiteral("receipts.modeGeneral"));
}

// ---- keys ------------------------------------------------------------------------

bool AccVoucherListPage::eventFilter(QObject *watched, QEvent *event)
{
    // Space lets the selected row go (the table moves and opens rows itself).
    if (watched == list()->table() && event->type() == QEvent::KeyPress) {
        // The cast relies on the event type tested just above; only a key press may be read as a
        // QKeyEvent.
        const auto *key = static_cast<QKeyEvent *>(event);
        // A held key acts once, since its repeats are left out, and an empty table has nothing to
        // let go. In both cases the key goes on to the base class; a handled press returns true
        // and never reaches the table.
        if (key->key() == Qt::Key_Space && !key->isAutoRepeat() && list()->table()->rowCount() > 0) {
            list()->setSelectedId(QString());
            return true;
        }
    }
    return AccFormListPage::eventFilter(watched, event);
}

// ---- the dialog and printing ------------------------------------------------------

std::optional<QString> AccVoucherListPage::formRefusal() const
{
    // Before the first successful load the lists are empty, so this refuses then too. One filled
    // list out of types, suppliers and debt accounts is enough for an expense; receipts skip that
    // check, and both kinds need a currency.
    const AccVoucherSetup lists = setup();
    if (m_kind == AccVoucherKind::expense && lists.types.isEmpty() && lists.suppliers.isEmpty()
        && lists.debtAccounts.isEmpty())
        return accT(QStringLiteral("expenses.noTypesOrSuppliers"));
    if (lists.currencies.isEmpty())
        return accT(area() + QStringLiteral(".noCashAccounts"));
    return std::nullopt;
}

QCoro::Task<> AccVoucherListPage::addVoucher()
{
    return list()->runner()->run({.key = QStringLiteral("add"), .group = QStringLiteral("form"),
                                  .refuse = [this] { return formRefusal(); },
                                  .task = [this] { return openForm(std::nullopt); }});
}

QCoro::Task<> AccVoucherListPage::openForm(std::optional<AccJsonObject> existing)
{
    // Becomes null when the page is destroyed. It is tested after each await below, before any
    // member is used again.
    const QPointer<AccVoucherListPage> self(this);
    const bool isNew = !existing;
    AccVoucherFormState::Options options;
    options.kind = m_kind;
    options.restaurantName = m_restaurantName;
    options.setup = setup();
    if (existing)
        options.initialRecord = std::move(*existing);
    AccHost *host = list()->host();
    // The opener and the options are captured by copy, so the call does not depend on the page's
    // members.
    const std::function<QCoro::Task<std::optional<AccVoucherSaved>>(QWidget *)> dialog =
        [open = m_openDialog, options](QWidget *over) { return open(over, options); };
    const std::optional<AccVoucherSaved> saved = co_await accOpenOver<AccVoucherSaved>(host, dialog);
    // A dialog that gives nothing back ends the flow here, with no message and no reload.
    if (!self || !saved)
        co_return;
    // Without the stored voucher the dialog has said so: the list may hold it.
    if (saved->record)
        host->tell(saved->told.isEmpty() ? accT(QStringLiteral("common.saved")) : saved->told);
    // The reload also runs when the answer held no voucher, because the store may have changed the
    // list. It ends before the print question, so a new voucher has had its chance to appear
    // behind it.
    QCoro::Task<> reloading = list()->reloaded();
    co_await std::move(reloading);
    // The preview is offered only for a new voucher whose stored form came back; an edited one can
    // be printed from its row.
    if (!self || !isNew || !saved->record)
        co_return;
    const QString area = this->area();
    const AccQuestion offer{.title = accT(area + QStringLiteral(".printTitle")),
                            .text = accT(area + QStringLiteral(".printConfirm")),
                            .choices = {accT(area + QStringLiteral(".printLater")), accT(QStringLiteral("print.preview"))},
                            .glyph = AccIcons::print,
                            .lastGlyph = AccIcons::visibility};
    // True stands for the second choice, the preview; otherwise the voucher stays saved and
    // nothing is printed.
    const bool preview = co_await accConfirmed(host, offer);
    if (!self || !preview)
        co_return;
    // The voucher as the service returned it to the dialog.
    QCoro::Task<> printing = printVoucher(*saved->record);
    co_await std::move(printing);
}

// This is a plain function that passes on the printer's task, so the language and the user name
// are read at the moment of the call. An unknown user prints as an empty name. The two printers
// take their arguments in different orders. The page is handed to them as a widget, so it must
// still exist when this is called.
QCoro::Task<> AccVoucherListPage::printVoucher(AccJsonObject voucher)
{
    const AccLocale locale = accLanguage();
    const QString user = m_repositories.api().createdByName().value_or(QString());
    if (m_kind == AccVoucherKind::expense)
        return AccExpensePrinter::printVoucher(this, std::move(voucher), locale, user, m_restaurantName);
    return AccReceiptPrinter::printVoucher(this, locale, user, std::move(voucher), m_restaurantName);
}

QWidget *accExpensesPage(const AccPageContext &context, QWidget *parent)
{
    auto *page = new AccExpensesPage(context.repositories, context.restaurantName, parent);
    // Replaces the name given in the constructor: with the key "expenses", "expensesPage" becomes
    // "shellPage_expenses". No opener is passed, so the page uses the real voucher dialog.
    page->setObjectName(QStringLiteral("shellPage_") + context.key);
    return page;
}

QWidget *accReceiptsPage(const AccPageContext &context, QWidget *parent)
{
    auto *page = new AccReceiptsPage(context.repositories, context.restaurantName, parent);
    // The name changes only after construction, so names already derived from the area, such as
    // "receiptsPrint", stay as they are.
    page->setObjectName(QStringLiteral("shellPage_") + context.key);
    return page;
}
