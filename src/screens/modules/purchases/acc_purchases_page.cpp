/*
 * Shows the purchase invoices as a paged list, with actions for adding, posting, printing,
 * exporting, editing and deleting drafts, and opens the invoice form from it. The constructor
 * describes the whole list in one setUp call and then starts it. Printing and editing first fetch
 * the stored invoice; editing goes on through openFetched to showForm, while adding goes there
 * with an empty record. showForm bundles the record and the callbacks into a request, and
 * m_makeForm builds the form from it, so a caller can pass in another maker to replace the form.
 */
#include "screens/modules/purchases/acc_purchases_page.h"

#include "core/acc_json_coercion.h"
#include "domain/mappers/acc_dto_mappers.h"
#include "domain/repositories/acc_purchases_repository.h"
#include "domain/value_objects/acc_currency_math.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "printing/acc_purchase_printer.h"
#include "screens/modules/purchases/acc_purchase_form_page.h"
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

#include <QPushButton>
#include <QPointer>

#include <utility>

namespace {

// The purchase invoice form for a request, over `repositories`, printing
// `restaurantName` at the top of the invoice.
AccPurchasesPage::FormMaker invoiceForm(const AccRepositories &repositories, const QString &restaurantName)
{
    // Both values are captured by copy, because the maker is stored in the page and called after
    // this function's arguments may be gone.
    return [repositories, restaurantName](const AccPurchaseFormRequest &request, QWidget *parent) -> QWidget * {
        AccPurchaseFormState::Options options;
        options.initialRecord = request.initialRecord;
        options.onClose = request.onClose;
        options.onSaved = request.onSaved;
        options.onDocumentTitle = request.onTitle;
        options.restaurantName = restaurantName;
        return new AccPurchaseFormPage(repositories, std::move(options), parent);
    };
}

QCoro::Task<> postPurchase(AccRepositories repositories, qint64 id)
{
    // A named local stays in the coroutine frame until the request is answered, so the list is
    // alive for the whole wait even if the callee holds only a reference to it.
    const QList<qint64> ids{id};
    co_await repositories.purchases().postPurchases(ids);
}

} // namespace

// An empty makeForm selects the standard invoice form. That default reads m_repositories and
// m_restaurantName after the parameters have been moved into them, so the class must declare both
// members before m_makeForm.
AccPurchasesPage::AccPurchasesPage(AccRepositories repositories, QString restaurantName,
                                   AccFormOpenCallback onFormOpenChanged, QWidget *parent, FormMaker makeForm)
    : AccFormListPage(std::move(onFormOpenChanged), parent),
      m_repositories(std::move(repositories)),
      m_restaurantName(std::move(restaurantName)),
      m_makeForm(makeForm ? std::move(makeForm) : invoiceForm(m_repositories, m_restaurantName))
{
    setObjectName(QStringLiteral("purchasesPage"));
    // The lambdas below hold copies of this, so loading, posting and deleting do not reach through
    // the page.
    const AccRepositories repos = m_repositories;
    // Needed before setUp, since the result supplies both the export button among the actions and
    // the sheets entry.
    AccSheetActions *sheets = addSheets(
        {
            .exportStem = QStringLiteral("purchases"),
            .exportList = [repos] { return repos.api().excel().exportPurchases(); },
        },
        QStringLiteral("purchases"));
    // A row without an id is asked for as id 0; posting and deleting do the same.
    const auto fetch = [repos](AccPurchase row) { return repos.purchases().getPurchase(row.id().value_or(0)); };

    // Posting a posted invoice is the service's to refuse.
    AccAction<AccPurchase> post = accPostAction<AccPurchase>(
        QStringLiteral("purchases"), [repos](AccPurchase row) { return postPurchase(repos, row.id().value_or(0)); },
        QStringLiteral("purchases.selectToPost"));
    // Has to be set before setUp, because the braced list of actions takes a copy of post.
    post.glyph = AccIcons::check;
    list()->setUp<AccPurchase>({
        .titleKey = QStringLiteral("purchases.title"),
        .emptyKey = QStringLiteral("purchases.empty"),
        .columns = columns(),
        .rowNumbers = true,
        .rowsPerPage = rowsPerPage,
        .load = [repos](AccListQuery query) {
            // Only the page number of the query goes to the service. The two member pointers tell
            // accListAnswer where the result holds its rows and its paging data.
            return accListAnswer(repos.api().listPurchasesPaged(query.page), &AccPurchasesListResult::purchases,
                                 &AccPurchasesListResult::meta);
        },
        .rowId = accDocumentRowId<AccPurchase>,
        .subject = [](const AccPurchase &row) { return accDocumentSubject(row.json(), "invoice_no"); },
        .open = [this](const AccPurchase &row) { editRow(row); },
        .addKey = QStringLiteral("purchases.add"),
        .onAdd = [this] { openForm(); },
        .actions =
            {
                post,
                accPrintAction<AccPurchase>(
                    QStringLiteral("purchases"),
                    accFetchThen(this, fetch,
                                 [this](PurchaseEntity invoice) { return printInvoice(toDto(invoice).toJson()); }),
                    QStringLiteral("purchases.selectRow")),
                sheets->exportButton(),
                accDeleteDraftAction<AccPurchase>(
                    QStringLiteral("purchases"), [](const AccPurchase &row) { return accIsDraftDocument(row.json()); },
                    [repos](AccPurchase row) { return repos.purchases().deletePurchase(row.id().value_or(0)); }),
                // The stored invoice, fetched whole, in the form.
                AccAction<AccPurchase>{
                    .key = QStringLiteral("edit"), .labelKey = QStringLiteral("purchases.edit"),
                    .glyph = AccIcons::edit, .toolbar = false, .inRows = true,
                    .refuse = [this](const AccPurchase &row) -> std::optional<QString> {
                        // Decided on the list row, before anything is fetched. A posted invoice is
                        // refused with a text and an open form with an empty one; nullopt lets the
                        // action go on.
                        if (!accIsDraftDocument(row.json()))
                            return accT(QStringLiteral("purchases.cannotEditPosted"));
                        return isFormOpen() ? std::optional<QString>(QString()) : std::nullopt;
                    },
                    .task = accFetchThen(this, fetch,
                                         [this](PurchaseEntity invoice) { openFetched(toDto(invoice)); })},
            },
        .sheets = sheets,
        .pagesOnlyWhenSeveral = true,
    });
    // The toolbar has no search field: the service's order, page by page.
    startList();
}

AccPurchasesPage::~AccPurchasesPage() = default;

// The cell functions capture nothing and work from the row they are given, so the columns do not
// depend on the page's state and may outlive this call.
QList<AccTableColumn<AccPurchase>> AccPurchasesPage::columns() const
{
    return {
        {.labelKey = QStringLiteral("purchases.colInvoiceNo"), .width = 170, .minWidth = 140,
         .fitContent = true, .cell = [](int, const AccPurchase &row) {
             // A code: left to right, cut at its end, in either direction.
             return accTextCell(accLtrIsolated(accTextOrDash(row.json(), "invoice_no")), AccColors::primary, 700);
         }},
        {.labelKey = QStringLiteral("purchases.colDate"), .width = 96, .minWidth = 80,
         .fitContent = true,
         .cell = [](int, const AccPurchase &row) { return accTextCell(accDateText(row.json(), "invoice_date")); }},
        {.labelKey = QStringLiteral("purchases.colStatus"), .align = AccAlign::center, .width = 72, .minWidth = 64,
         .fitContent = true, .cell = [](int, const AccPurchase &row) {
             return accDocumentStatusPill(accIsDraftDocument(row.json()), QStringLiteral("purchases"));
         },
         .possibleCells = [] { return accDocumentStatusPills(QStringLiteral("purchases")); }},
        {.labelKey = QStringLiteral("purchases.colSupplier"), .width = 120, .minWidth = 80,
         .cell = [](int, const AccPurchase &row) {
             // The supplier is a nested object, and a row without one shows the dash.
             const AccJsonObject *supplier = asMap(row.json(), "supplier");
             return accTextCell(supplier ? accTextOrDash(*supplier, "name") : accDash);
         }},
        {.labelKey = QStringLiteral("purchases.colWarehouse"), .width = 120, .minWidth = 80,
         .cell = [](int, const AccPurchase &row) { return accTextCell(accReferenceText(row.json(), "warehouse")); }},
        {.labelKey = QStringLiteral("purchases.colSubtotal"), .align = AccAlign::end, .width = 100, .minWidth = 80,
         .fitContent = true, .cell = [](int, const AccPurchase &row) {
             // Isolated left to right, so that the number and the currency code keep their order
             // in a right-to-left language.
             return accTextCell(accLtrIsolated(rowAmountText(row.json(), "subtotal")));
         }},
        {.labelKey = QStringLiteral("purchases.colDiscount"), .align = AccAlign::end, .width = 88, .minWidth = 72,
         .fitContent = true, .cell = [](int, const AccPurchase &row) {
             return accTextCell(accLtrIsolated(rowAmountText(row.json(), "discount")));
         }},
        {.labelKey = QStringLiteral("purchases.colTotal"), .align = AccAlign::end, .width = 110, .minWidth = 88,
         .fitContent = true, .cell = [](int, const AccPurchase &row) {
             return accTextCell(accLtrIsolated(rowAmountText(row.json(), "total")), AccColors::primary, 700);
         }},
        {.labelKey = QStringLiteral("purchases.colCreatedBy"), .width = 110, .minWidth = 80,
         .cell = [](int, const AccPurchase &row) { return accTextCell(accTextOrDash(row.json(), "created_by_name")); }},
    };
}

// ---- rows ----------------------------------------------------------------------

QString AccPurchasesPage::rowAmountText(const AccJsonObject &row, std::string_view key)
{
    // A code of " usd " becomes "USD", and a missing or blank one becomes IQD, so the conversion
    // and the suffix below work with the same code.
    QString code = asString(row, "currency_code").value_or(QString()).trimmed().toUpper();
    if (code.isEmpty())
        code = QStringLiteral("IQD");
    const auto rate = row.find("exchange_rate");
    // A row without an "exchange_rate" passes a JSON null, which leaves the choice of a rate to
    // effectiveRate.
    const double effective = CurrencyMath::effectiveRate(code, rate == row.end() ? AccJson() : rate->second);
    // An amount that is missing or unreadable counts as 0 and is shown as an amount, not as a
    // dash.
    const double value = asDouble(row, key).value_or(0);
    return accFormatAmount(CurrencyMath::listRowDisplayAmount(code, value, effective)) + u' ' + code;
}

// ---- printing and the form -----------------------------------------------------

QCoro::Task<> AccPurchasesPage::printInvoice(AccJsonObject invoice)
{
    // Language and user name are read when the printing starts, which is after the fetch. This
    // method is no coroutine: it hands back the printer's task, and a missing user name goes along
    // as an empty text.
    const AccLocale locale = accLanguage();
    const QString user = m_repositories.api().createdByName().value_or(QString());
    return AccPurchasePrinter::printInvoice(this, locale, user, std::move(invoice), m_restaurantName);
}

// Runs after a fetch, so what the edit action tested on the list row is tested again, this time on
// the invoice just read. An already open form wins silently and keeps its input, while a posted
// invoice is explained to the user.
void AccPurchasesPage::openFetched(const AccPurchase &invoice)
{
    // A new invoice was opened meanwhile.
    if (isFormOpen())
        return;
    // Posted by someone else meanwhile.
    if (!accIsDraftDocument(invoice.json())) {
        list()->host()->tell(accT(QStringLiteral("purchases.cannotEditPosted")));
        return;
    }
    showForm(invoice.toJson());
}

void AccPurchasesPage::openForm()
{
    // A second call while a form is open does nothing, so the input in that form is not lost.
    if (isFormOpen())
        return;
    // A null record stands for a new invoice; editing passes the stored one.
    showForm(AccJson());
}

void AccPurchasesPage::showForm(AccJson initialRecord)
{
    // The save callback is handed to the form and could be called when the page is gone. The
    // guarded pointer is null by then, and the callback returns without touching anything.
    QPointer<AccPurchasesPage> self(this);
    AccPurchaseFormRequest request;
    request.initialRecord = std::move(initialRecord);
    // Left without saving: the list comes back as it was, not reloaded.
    request.onClose = formCloser(false);
    request.onSaved = [self] {
        if (!self)
            return;
        // The message goes through the list's host and not through the form, which is closed right
        // after.
        self->list()->host()->tell(accT(QStringLiteral("common.saved")));
        self->closeForm();
    };
    request.onTitle = titleTeller();
    // The lambda borrows request from this stack frame, so the base class has to build the form
    // before its showForm returns. A maker that needs parts of the request later must copy them,
    // as invoiceForm does.
    AccFormListPage::showForm([this, &request](QWidget *parent) { return m_makeForm(request, parent); });
}

QWidget *accPurchasesPage(const AccPageContext &context, QWidget *parent)
{
    auto *page = new AccPurchasesPage(context.repositories, context.restaurantName, context.onFormOpenChanged, parent);
    // Replaces the name set in the constructor: a key of "purchases" gives "shellPage_purchases".
    page->setObjectName(QStringLiteral("shellPage_") + context.key);
    return page;
}
