#include "screens/modules/purchases/acc_purchases_page.h"

#include "core/acc_async.h"
#include "core/acc_json_coercion.h"
#include "core/acc_request_scope.h"
#include "domain/mappers/acc_dto_mappers.h"
#include "domain/repositories/acc_purchases_repository.h"
#include "domain/value_objects/currency_math.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "printing/acc_purchase_printer.h"
#include "screens/modules/purchases/acc_purchase_form_page.h"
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
#include "widgets/acc_sheet_actions.h"
#include "widgets/acc_list_page.h"
#include "widgets/acc_page_layout.h"
#include "widgets/acc_table_cell.h"

#include <QPushButton>
#include <QPointer>

#include <utility>

namespace {

const QString kDash = QStringLiteral("—");

// The purchase invoice form for a request, over `repositories`, printing
// `restaurantName` at the top of the invoice.
AccPurchasesPage::FormMaker invoiceForm(const AccRepositories &repositories, const QString &restaurantName)
{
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

} // namespace

AccPurchasesPage::AccPurchasesPage(AccRepositories repositories, QString restaurantName,
                                   AccFormOpenCallback onFormOpenChanged, QWidget *parent, FormMaker makeForm)
    : AccFormListPage(std::move(onFormOpenChanged), parent),
      m_repositories(std::move(repositories)),
      m_restaurantName(std::move(restaurantName)),
      m_makeForm(makeForm ? std::move(makeForm) : invoiceForm(m_repositories, m_restaurantName))
{
    setObjectName(QStringLiteral("purchasesPage"));
    buildToolbar();
    const auto page = [list = list()] { return list->shownQuery() ? list->shownQuery()->page : 1; };
    const AccRepositories repos = m_repositories;
    list()->setUp<AccPurchase>({
        .titleKey = QStringLiteral("purchases.title"),
        .emptyKey = QStringLiteral("purchases.empty"),
        .columns =
            {
                {.labelKey = QStringLiteral("common.rowNum"), .align = AccAlign::center, .width = 36, .minWidth = 32,
                 .resizable = false,
                 .cell = [page](int i, const AccPurchase &) {
                     return accTextCell(QString::number((page() - 1) * rowsPerPage + i + 1)).withWeight(700);
                 }},
                {.labelKey = QStringLiteral("purchases.colInvoiceNo"), .width = 120, .minWidth = 88,
                 .cell = [](int, const AccPurchase &row) {
                     // A code: left to right, cut at its end, in either direction.
                     return accTextCell(accLtrIsolated(accTextOrDash(row.json(), "invoice_no")), AccColors::primary, 700);
                 }},
                {.labelKey = QStringLiteral("purchases.colDate"), .width = 96, .minWidth = 80,
                 .cell = [](int, const AccPurchase &row) {
                     const auto it = row.json().find("invoice_date");
                     return accTextCell(formatApiDateOnly(it == row.json().end() ? AccJson() : it->second));
                 }},
                {.labelKey = QStringLiteral("purchases.colStatus"), .align = AccAlign::center, .width = 72,
                 .minWidth = 64,
                 .cell = [](int, const AccPurchase &row) {
                     return accDocumentStatusPill(isDraft(row.json()), QStringLiteral("purchases"));
                 }},
                {.labelKey = QStringLiteral("purchases.colSupplier"), .width = 120, .minWidth = 80,
                 .cell = [](int, const AccPurchase &row) {
                     const AccJsonObject *supplier = asMap(row.json(), "supplier");
                     return accTextCell(supplier ? accTextOrDash(*supplier, "name") : kDash);
                 }},
                {.labelKey = QStringLiteral("purchases.colWarehouse"), .width = 120, .minWidth = 80,
                 .cell = [](int, const AccPurchase &row) { return accTextCell(warehouseText(row.json())); }},
                {.labelKey = QStringLiteral("purchases.colSubtotal"), .align = AccAlign::end, .width = 100,
                 .minWidth = 80,
                 .cell = [](int, const AccPurchase &row) {
                     return accTextCell(accLtrIsolated(rowAmountText(row.json(), "subtotal")));
                 }},
                {.labelKey = QStringLiteral("purchases.colDiscount"), .align = AccAlign::end, .width = 88,
                 .minWidth = 72,
                 .cell = [](int, const AccPurchase &row) {
                     return accTextCell(accLtrIsolated(rowAmountText(row.json(), "discount")));
                 }},
                {.labelKey = QStringLiteral("purchases.colTotal"), .align = AccAlign::end, .width = 110,
                 .minWidth = 88,
                 .cell = [](int, const AccPurchase &row) {
                     return accTextCell(accLtrIsolated(rowAmountText(row.json(), "total")), AccColors::primary, 700);
                 }},
                {.labelKey = QStringLiteral("purchases.colCreatedBy"), .width = 110, .minWidth = 80,
                 .cell = [](int, const AccPurchase &row) {
                     return accTextCell(accTextOrDash(row.json(), "created_by_name"));
                 }},
                {.labelKey = QStringLiteral("common.actions"), .align = AccAlign::center, .width = 88, .minWidth = 72,
                 .resizable = false,
                 .cell = [](int, const AccPurchase &) {
                     return accActionsCell({{QStringLiteral("print"), AccIcons::print, AccColors::mutedText,
                                             accT(QStringLiteral("purchases.print"))},
                                            {QStringLiteral("edit"), AccIcons::edit, AccColors::mutedText,
                                             accT(QStringLiteral("purchases.edit"))}});
                 }},
            },
        .load = [repos](AccListQuery query) {
            return accListAnswer(repos.api().listPurchasesPaged(query.page), &AccPurchasesListResult::purchases,
                                 &AccPurchasesListResult::meta);
        },
        .rowId = accDocumentRowId<AccPurchase>,
        .open = [this](const AccPurchase &row) { editRow(row); },
        .addKey = QStringLiteral("purchases.add"),
        .onAdd = [this] { openForm(); },
        .actions = {m_post, m_print, m_export, m_delete},
        .pagesOnlyWhenSeveral = true,
    });
    // The toolbar has no search field: the service's order, page by page.
    setRowButtons<AccPurchase>({
        {QStringLiteral("print"), [this](const AccPurchase &row) { printRow(row); }},
        {QStringLiteral("edit"), [this](const AccPurchase &row) { editRow(row); }},
    });
    startList();
}

AccPurchasesPage::~AccPurchasesPage() = default;

void AccPurchasesPage::buildToolbar()
{
    m_post = new AccBusyButton(AccIcons::check, this);
    m_post->setObjectName(QStringLiteral("purchasesPost"));
    accSetButtonKind(m_post, AccButtonKind::filled);
    m_post->setGlyphColors(Qt::white, Qt::white);
    connect(m_post, &QPushButton::clicked, this, [this] { postSelected(); });

    m_print = new AccBusyButton(AccIcons::print, this);
    m_print->setObjectName(QStringLiteral("purchasesPrint"));
    connect(m_print, &QPushButton::clicked, this, [this] { printSelected(); });

    const AccRepositories repos = m_repositories;
    m_sheets = new AccSheetActions(this, {
        .exportStem = QStringLiteral("purchases"),
        .exportList = [repos] { return repos.api().excel().exportPurchases(); },
    });
    m_export = m_sheets->exportButton();
    m_export->setObjectName(QStringLiteral("purchasesExport"));

    m_delete = new AccBusyButton(AccIcons::deleteBin, this);
    m_delete->setObjectName(QStringLiteral("purchasesDelete"));
    connect(m_delete, &QPushButton::clicked, this, [this] { deleteSelected(); });

    accOnLocaleChanged(this, [this] {
        m_post->setText(accT(QStringLiteral("purchases.post")));
        m_print->setText(accT(QStringLiteral("purchases.print")));
        m_delete->setText(accT(QStringLiteral("common.delete")));
    });
}

void AccPurchasesPage::updateActions()
{
    showActionButton(m_post, QStringLiteral("post"));
    m_print->setEnabled(!list()->selectedId().isEmpty());
    m_sheets->update(list()->isLoading(), !list()->shownIds().isEmpty());
    showActionButton(m_delete, QStringLiteral("delete"));
}

QPushButton *AccPurchasesPage::postButton() const
{
    return m_post;
}

QPushButton *AccPurchasesPage::printButton() const
{
    return m_print;
}

QPushButton *AccPurchasesPage::exportButton() const
{
    return m_export;
}

QPushButton *AccPurchasesPage::deleteButton() const
{
    return m_delete;
}

// ---- rows ----------------------------------------------------------------------

QString AccPurchasesPage::rowAmountText(const AccJsonObject &row, std::string_view key)
{
    QString code = asString(row, "currency_code").value_or(QString()).trimmed().toUpper();
    if (code.isEmpty())
        code = QStringLiteral("IQD");
    const auto rate = row.find("exchange_rate");
    const double effective = CurrencyMath::effectiveRate(code, rate == row.end() ? AccJson() : rate->second);
    const double value = asDouble(row, key).value_or(0);
    return accFormatAmount(CurrencyMath::listRowDisplayAmount(code, value, effective)) + u' ' + code;
}

QString AccPurchasesPage::warehouseText(const AccJsonObject &row)
{
    const AccJsonObject *warehouse = asMap(row, "warehouse");
    if (!warehouse)
        return kDash;
    return asString(*warehouse, "code").value_or(QString()) + QStringLiteral(" — ")
           + asString(*warehouse, "name").value_or(QString());
}

bool AccPurchasesPage::isDraft(const AccJsonObject &row)
{
    const std::optional<QString> status = asString(row, "status");
    return !status || *status == u"draft";
}

std::optional<AccPurchase> AccPurchasesPage::selectedRow() const
{
    return list()->selectedRow<AccPurchase>();
}

void AccPurchasesPage::snack(const QString &text)
{
    showAccSnackBar(this, text);
}

// ---- posting and deleting ------------------------------------------------------

namespace {

QCoro::Task<> postPurchase(AccRepositories repositories, qint64 id)
{
    const QList<qint64> ids{id};
    co_await repositories.purchases().postPurchases(ids);
}

} // namespace

QCoro::Task<> AccPurchasesPage::postSelected()
{
    // Posting a posted invoice is the service's to refuse.
    const AccRepositories repos = m_repositories;
    return postSelectedRow<AccPurchase>(QStringLiteral("purchases"), QStringLiteral("purchases.selectToPost"),
                                        [repos](qint64 id) { return postPurchase(repos, id); });
}

QCoro::Task<> AccPurchasesPage::deleteSelected()
{
    const AccRepositories repos = m_repositories;
    return deleteSelectedDraft<AccPurchase>(QStringLiteral("purchases"), isDraft,
                                            [repos](qint64 id) { return repos.purchases().deletePurchase(id); });
}

// ---- printing and export -------------------------------------------------------

QCoro::Task<> AccPurchasesPage::printSelected()
{
    const std::optional<AccPurchase> row = selectedRow();
    if (!row) {
        snack(accT(QStringLiteral("purchases.selectRow")));
        co_return;
    }
    QCoro::Task<> job = printRow(*row);
    co_await std::move(job);
}

QCoro::Task<> AccPurchasesPage::printRow(AccPurchase row)
{
    // The invoice's read belongs to the page: it ends with it.
    const AccRequestScope::Use inPage(AccRequestScope::of(this));
    return printing(std::move(row));
}

QCoro::Task<> AccPurchasesPage::printing(AccPurchase row)
{
    QPointer<AccPurchasesPage> self(this);
    // Everything the print needs is read now: the page may go meanwhile.
    const AccLocale locale = AccLocaleController::instance()->locale();
    const AccRepositories repos = m_repositories;
    const QString user = repos.api().createdByName().value_or(QString());
    const QString brand = m_restaurantName;
    const qint64 id = row.id().value_or(0);
    std::exception_ptr failure;
    try {
        const PurchaseEntity purchase = co_await repos.purchases().getPurchase(id);
        if (!self)
            co_return;
        QCoro::Task<> preview = AccPurchasePrinter::printInvoice(this, locale, user, toDto(purchase).toJson(), brand);
        co_await std::move(preview);
    } catch (...) {
        failure = std::current_exception();
    }
    if (self && failure)
        snack(accErrorText(failure));
}

bool AccPurchasesPage::isExporting() const
{
    return m_sheets->isExporting();
}

QCoro::Task<> AccPurchasesPage::exportExcel()
{
    return m_sheets->exportList();
}

// ---- the form in place ---------------------------------------------------------

QCoro::Task<> AccPurchasesPage::editRow(AccPurchase row)
{
    const AccRequestScope::Use inPage(AccRequestScope::of(this));
    return editing(std::move(row));
}

QCoro::Task<> AccPurchasesPage::editing(AccPurchase row)
{
    if (!isDraft(row.json())) {
        snack(accT(QStringLiteral("purchases.cannotEditPosted")));
        co_return;
    }
    if (m_opening || isFormOpen())
        co_return;
    QPointer<AccPurchasesPage> self(this);
    m_opening = true;
    const AccRepositories repos = m_repositories;
    const qint64 id = row.id().value_or(0);
    std::optional<AccPurchase> fetched;
    std::exception_ptr failure;
    try {
        const PurchaseEntity purchase = co_await repos.purchases().getPurchase(id);
        fetched = toDto(purchase);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    m_opening = false;
    // A new invoice was opened meanwhile.
    if (isFormOpen())
        co_return;
    if (failure) {
        snack(accErrorText(failure));
        co_return;
    }
    // Posted by someone else meanwhile.
    if (!isDraft(fetched->json())) {
        snack(accT(QStringLiteral("purchases.cannotEditPosted")));
        co_return;
    }
    showForm(fetched->toJson());
}

void AccPurchasesPage::openForm()
{
    if (isFormOpen())
        return;
    showForm(AccJson());
}

void AccPurchasesPage::showForm(AccJson initialRecord)
{
    QPointer<AccPurchasesPage> self(this);
    AccPurchaseFormRequest request;
    request.initialRecord = std::move(initialRecord);
    // Left without saving: the list comes back as it was, not reloaded.
    request.onClose = formCloser(false);
    request.onSaved = [self] {
        if (self)
            self->formSaved();
    };
    request.onTitle = titleTeller();
    AccFormListPage::showForm([this, &request](QWidget *parent) { return m_makeForm(request, parent); });
}

void AccPurchasesPage::formSaved()
{
    snack(accT(QStringLiteral("common.saved")));
    closeForm();
}

QWidget *accPurchasesPage(const AccPageContext &context, QWidget *parent)
{
    auto *page = new AccPurchasesPage(context.repositories, context.restaurantName, context.onFormOpenChanged, parent);
    page->setObjectName(QStringLiteral("shellPage_") + context.key);
    return page;
}
