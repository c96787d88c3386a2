#include "screens/modules/suppliers/acc_suppliers_page.h"

#include "core/acc_async.h"
#include "core/acc_json_coercion.h"
#include "domain/mappers/customer_mappers.h"
#include "domain/repositories/acc_customers_repository.h"
#include "l10n/acc_l10n.h"
#include "screens/acc_page_context.h"
#include "screens/modules/suppliers/acc_supplier_form_dialog.h"
#include "screens/modules/suppliers/acc_supplier_rules.h"
#include "services/acc_api.h"
#include "theme/acc_icons.h"
#include "theme/acc_snack_bar.h"
#include "widgets/acc_confirm.h"
#include "widgets/acc_excel_helper.h"
#include "widgets/acc_page_layout.h"

#include <QPointer>

namespace {

const QString kDash = QStringLiteral("\u2014");
// The pay-on-purchase pill.
constexpr QRgb kPayGreen = 0xFF10B981;

QCoro::Task<AccListAnswer<AccSupplier>> loadSuppliers(AccRepositories repositories)
{
    const QList<SupplierEntity> suppliers = co_await repositories.customers().listSuppliersWithBalance();
    AccListAnswer<AccSupplier> answer;
    for (const SupplierEntity &supplier : suppliers)
        answer.rows.append(toDto(supplier));
    co_return answer;
}

// A text cell of `key`, "—" when the supplier has none.
QString textOr(const AccSupplier &supplier, std::string_view key)
{
    const QString text = asString(supplier.json(), key).value_or(QString()).trimmed();
    return text.isEmpty() ? kDash : text;
}

QString idText(const AccSupplier &supplier)
{
    const std::optional<qint64> id = supplier.id();
    return id ? QString::number(*id) : QString();
}

} // namespace

AccSuppliersPage::AccSuppliersPage(AccRepositories repositories, QWidget *parent)
    : AccListPage(parent), m_repositories(std::move(repositories))
{
    setObjectName(QStringLiteral("accSuppliersPage"));
    m_template = AccExcelHelper::templateButton(false, this, false, [this] { downloadTemplate(); });
    m_import = AccExcelHelper::importButton(false, this, false, [this] { importExcel(); });
    m_export = AccExcelHelper::exportButton(false, this, false, [this] { exportExcel(); });

    setUp<AccSupplier>({
        .titleKey = QStringLiteral("suppliers.title"),
        .emptyKey = QStringLiteral("suppliers.empty"),
        .columns = columns(),
        .load = [repositories = m_repositories](AccListQuery) { return loadSuppliers(repositories); },
        .onLoaded = [this](const QList<AccSupplier> &rows) { m_suppliers = rows; },
        .rowId = idText,
        .open = [this](const AccSupplier &supplier) { edit(supplier); },
        .searchable = true,
        .localFilter = accSupplierMatches,
        .addKey = QStringLiteral("suppliers.add"),
        .onAdd = [this] { add(); },
        .actions = {m_template, m_import, m_export},
    });
    connect(table(), &AccDataTable::actionTriggered, this, &AccSuppliersPage::onAction);
    connect(this, &AccListPage::shownChanged, this, &AccSuppliersPage::updateButtons);
    accOnLocaleChanged(this, [this] { frame()->setSubtitle(accT(QStringLiteral("suppliers.listSubtitle"))); });
    reload();
}

QList<AccTableColumn<AccSupplier>> AccSuppliersPage::columns()
{
    return {
        {.labelKey = QStringLiteral("common.rowNum"), .align = AccAlign::center, .width = 36, .minWidth = 40,
         .resizable = false,
         .cell = [](int index, const AccSupplier &) { return accTextCell(QString::number(index + 1)).withWeight(700); }},
        {.labelKey = QStringLiteral("suppliers.fieldCode"), .width = 72, .minWidth = 40,
         .cell = [](int, const AccSupplier &supplier) {
             return accTextCell(textOr(supplier, "code"), AccColors::primary, 700);
         }},
        {.labelKey = QStringLiteral("suppliers.fieldName"), .width = 140, .minWidth = 40,
         .cell = [](int, const AccSupplier &supplier) { return accTextCell(textOr(supplier, "name")).withWeight(700); }},
        {.labelKey = QStringLiteral("suppliers.fieldPhone"), .width = 110, .minWidth = 40,
         .cell = [](int, const AccSupplier &supplier) { return accTextCell(textOr(supplier, "phone")); }},
        {.labelKey = QStringLiteral("suppliers.payOnPurchaseShort"), .align = AccAlign::center, .width = 96,
         .minWidth = 40,
         .cell = [](int, const AccSupplier &supplier) {
             if (!accSupplierFlag(supplier, "pay_on_purchase"))
                 return accTextCell(kDash, AccColors::mutedText);
             return accPillCell(accT(QStringLiteral("suppliers.payOnPurchaseShort")), kPayGreen, AccIcons::payments);
         }},
        {.labelKey = QStringLiteral("suppliers.colBalance"), .align = AccAlign::end, .width = 110, .minWidth = 40,
         .cell = [](int, const AccSupplier &supplier) {
             const AccSupplierBalance balance = accSupplierBalance(supplier);
             return accTextCell(balance.text, balance.color, 900);
         }},
        {.labelKey = QStringLiteral("common.actions"), .align = AccAlign::center, .width = 76, .minWidth = 68,
         .resizable = false, .cell = [this](int, const AccSupplier &supplier) { return actionsCell(supplier); }},
    };
}

AccTableCell AccSuppliersPage::actionsCell(const AccSupplier &supplier) const
{
    const std::optional<qint64> id = supplier.id();
    const bool deleting = id && m_deletingId == id;
    const bool deletable = accSupplierFlag(supplier, "can_delete");
    // A blocked delete stays clickable: its click says why.
    return accActionsCell({
        {.key = QStringLiteral("edit"), .glyph = AccIcons::edit, .color = AccColors::mutedText,
         .tooltip = accT(QStringLiteral("suppliers.edit")), .enabled = id && !deleting},
        {.key = QStringLiteral("delete"), .glyph = AccIcons::deleteBin,
         .color = deletable ? AccColors::error : AccColors::withOpacity(AccColors::mutedText, 0.45),
         .tooltip = deletable ? accT(QStringLiteral("common.delete")) : accSupplierDeleteBlockText(supplier),
         .enabled = id && !deleting, .busy = deleting},
    });
}

void AccSuppliersPage::onAction(int row, const QString &action)
{
    const AccSupplier *supplier = table()->rowData<AccSupplier>(row);
    if (!supplier)
        return;
    if (action == u"edit")
        edit(*supplier);
    else if (action == u"delete")
        deleteSupplier(*supplier);
}

bool AccSuppliersPage::isCodeDuplicate(const QString &code, std::optional<qint64> excludeId) const
{
    return accSupplierCodeTaken(m_suppliers, code, excludeId);
}

// g++ 12 may destroy a temporary inside a co_await expression twice: every
// argument of an awaited call is built in a named local first.

QCoro::Task<> AccSuppliersPage::add()
{
    const QPointer<AccSuppliersPage> self(this);
    const AccSupplierCodeTest taken = [self](const QString &code) { return self && self->isCodeDuplicate(code); };
    const QString title = QStringLiteral("suppliers.add");
    const std::optional<AccSupplierFields> fields = co_await showAccSupplierFormDialog(this, taken, title);
    if (!self || !fields)
        co_return;
    const bool saved = co_await save(*fields, std::nullopt);
    if (saved && self)
        reload();
}

QCoro::Task<> AccSuppliersPage::edit(AccSupplier supplier)
{
    const QPointer<AccSuppliersPage> self(this);
    const std::optional<qint64> id = supplier.id();
    // Without an id there is nothing to change.
    if (!id)
        co_return;
    const AccSupplierCodeTest taken = [self, id](const QString &code) {
        return self && self->isCodeDuplicate(code, id);
    };
    const QString title = QStringLiteral("suppliers.edit");
    const std::optional<AccJsonObject> existing = supplier.json();
    const std::optional<AccSupplierFields> fields = co_await showAccSupplierFormDialog(this, taken, title, existing);
    if (!self || !fields)
        co_return;
    const bool saved = co_await save(*fields, id);
    if (saved && self)
        reload();
}

QCoro::Task<bool> AccSuppliersPage::save(AccSupplierFields fields, std::optional<qint64> id)
{
    const QPointer<AccSuppliersPage> self(this);
    std::exception_ptr failure;
    try {
        AccCustomersRepository &customers = m_repositories.customers();
        const AccJsonObject body = accSupplierPayload(fields, !id);
        if (id)
            co_await customers.updateSupplier(*id, body);
        else
            co_await customers.createSupplier(body);
        co_return true;
    } catch (...) {
        failure = std::current_exception();
    }
    if (self)
        snack(accSupplierSaveFailureText(failure));
    co_return false;
}

QCoro::Task<> AccSuppliersPage::deleteSupplier(AccSupplier supplier)
{
    const QPointer<AccSuppliersPage> self(this);
    if (!accSupplierFlag(supplier, "can_delete")) {
        snack(accSupplierDeleteBlockText(supplier));
        co_return;
    }
    const std::optional<qint64> id = supplier.id();
    if (!id || m_deletingId == id)
        co_return;
    const QString name = supplier.name().value_or(QString()).trimmed();
    const QString title = accT(QStringLiteral("common.delete"));
    const QString text = accT(QStringLiteral("suppliers.confirmDelete")) + u'\n' + name;
    const QString cancel = accT(QStringLiteral("common.cancel"));
    const AccAnswer answer = co_await accConfirm(this, title, text, cancel, title, true);
    if (!self || answer != AccAnswer::yes)
        co_return;
    m_deletingId = id;
    redrawRows();
    std::optional<QString> failed;
    try {
        co_await m_repositories.customers().deleteSupplier(*id);
    } catch (...) {
        failed = accErrorText(std::current_exception());
    }
    if (!self)
        co_return;
    m_deletingId.reset();
    if (failed) {
        redrawRows();
        snack(*failed);
        co_return;
    }
    snack(accT(QStringLiteral("suppliers.deleted")));
    setSelectedId(QString());
    redrawRows();
    reload();
}

// The spreadsheet actions run on their own (AccExcelHelper never throws);
// their callbacks do nothing once the page is gone.

void AccSuppliersPage::exportExcel()
{
    // A second press while it runs does nothing.
    if (m_exporting)
        return;
    AccExcelHelper::saveExport(
        this, QStringLiteral("suppliers"), [api = &m_repositories.api()] { return api->excel().exportSuppliers(); },
        busySetter(&AccSuppliersPage::m_exporting, false), messenger(), busySetter(&AccSuppliersPage::m_exporting, true));
}

void AccSuppliersPage::importExcel()
{
    if (m_importing)
        return;
    const QPointer<AccSuppliersPage> self(this);
    AccExcelHelper::importFile(
        this, busySetter(&AccSuppliersPage::m_importing, false), messenger(),
        busySetter(&AccSuppliersPage::m_importing, true),
        [self] {
            if (self)
                self->reload();
        },
        [api = &m_repositories.api()](QString path) { return api->excel().importSuppliers(std::move(path)); });
}

void AccSuppliersPage::downloadTemplate()
{
    if (m_downloadingTemplate)
        return;
    AccExcelHelper::downloadTemplate(
        this, [api = &m_repositories.api()] { return api->excel().suppliersImportTemplate(); },
        QStringLiteral("suppliers-import-template.xlsx"), busySetter(&AccSuppliersPage::m_downloadingTemplate, false),
        messenger(), busySetter(&AccSuppliersPage::m_downloadingTemplate, true));
}

std::function<void()> AccSuppliersPage::busySetter(bool AccSuppliersPage::*flag, bool busy)
{
    return [self = QPointer<AccSuppliersPage>(this), flag, busy] {
        if (!self)
            return;
        self.data()->*flag = busy;
        self->updateButtons();
    };
}

std::function<void(const QString &)> AccSuppliersPage::messenger()
{
    return [self = QPointer<AccSuppliersPage>(this)](const QString &text) {
        if (self)
            self->snack(text);
    };
}

void AccSuppliersPage::updateButtons()
{
    const bool loading = isLoading();
    m_template->setBusy(m_downloadingTemplate);
    m_template->setEnabled(!loading);
    m_import->setBusy(m_importing);
    m_import->setEnabled(!loading);
    m_export->setBusy(m_exporting);
    m_export->setEnabled(!loading && !m_suppliers.isEmpty());
}

void AccSuppliersPage::snack(const QString &text)
{
    showAccSnackBar(this, text);
}

QWidget *accSuppliersPage(const AccPageContext &context, QWidget *parent)
{
    return new AccSuppliersPage(context.repositories, parent);
}
