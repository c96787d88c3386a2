/*
 * Fills the kit's list page with suppliers and ties it to the repositories, the spreadsheet
 * actions and the supplier form. A load turns the repository's entities into rows, and the copy
 * kept in m_suppliers serves the duplicate-code test and the export button, neither of which may
 * depend on the search. Adding and editing both wait for the form and then go through save(),
 * which reloads the list on success. The sheet actions have to be held before setUp(), because the
 * setup takes their buttons.
 */
#include "screens/modules/suppliers/acc_suppliers_page.h"

#include "core/acc_async.h"
#include "core/acc_json_coercion.h"
#include "data/repositories/acc_record_matches.h"
#include "data/repositories/acc_written_record.h"
#include "domain/mappers/acc_customer_mappers.h"
#include "domain/repositories/acc_customers_repository.h"
#include "l10n/acc_l10n.h"
#include "screens/acc_page_context.h"
#include "screens/modules/suppliers/acc_supplier_form_dialog.h"
#include "screens/modules/suppliers/acc_supplier_rules.h"
#include "services/acc_api.h"
#include "theme/acc_icons.h"
#include "widgets/acc_action.h"
#include "widgets/acc_page_layout.h"
#include "utils/acc_number_format.h"

#include <QPointer>

namespace {

// The pay-on-purchase pill.
constexpr QRgb kPayGreen = 0xFF10B981;

// The repositories come by value, so the coroutine keeps its own copy across the wait and does not
// lean on the page's member.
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
    // A missing text and one of blanks alone both end up empty here, so both show the dash.
    const QString text = asString(supplier.json(), key).value_or(QString()).trimmed();
    return text.isEmpty() ? accDash : text;
}

// An id chooses the update, its absence the creation. Just one branch runs, so either may move the
// body away.
QCoro::Task<> saveSupplier(AccRepositories repositories, AccJsonObject body, std::optional<qint64> id)
{
    if (id)
        co_await repositories.customers().updateSupplier(*id, std::move(body));
    else
        co_await repositories.customers().createSupplier(std::move(body));
}

// The list tells its rows apart by text: id 42 gives "42", and a supplier without an id gives an
// empty text.
QString suppliersIdText(const AccSupplier &supplier)
{
    const std::optional<qint64> id = supplier.id();
    return id ? QString::number(*id) : QString();
}

} // namespace

// reload() comes last, so that the first load finds the columns, the handlers and the shownChanged
// connection in place.
AccSuppliersPage::AccSuppliersPage(AccRepositories repositories, QWidget *parent)
    : AccListPage(parent), m_repositories(std::move(repositories))
{
    setObjectName(QStringLiteral("accSuppliersPage"));
    // The sheet callbacks keep this bare pointer, so the API object behind m_repositories has to
    // outlive them.
    AccApi *api = &m_repositories.api();
    // A finished import reloads the list, since the rows on show know nothing of the suppliers it
    // brought.
    holdSheets(new AccSheetActions(this, {
        .exportStem = QStringLiteral("suppliers"),
        .exportList = [api] { return api->excel().exportSuppliers(); },
        .templateName = QStringLiteral("suppliers-import-template.xlsx"),
        .importTemplate = [api] { return api->excel().suppliersImportTemplate(); },
        .importFile = [api](QString path) { return api->excel().importSuppliers(std::move(path)); },
        .imported = [this] { reload(); },
    }));

    // The loader ignores the list's query and fetches every supplier; the search works on the
    // loaded rows through the local filter. The handlers drop the tasks of add() and edit(): a
    // QCoro task starts at once and runs on without its handle.
    setUp<AccSupplier>({
        .titleKey = QStringLiteral("suppliers.title"),
        .emptyKey = QStringLiteral("suppliers.empty"),
        .columns = columns(),
        .rowNumbers = true,
        .load = [repositories = m_repositories](AccListQuery) { return loadSuppliers(repositories); },
        .onLoaded = [this](const QList<AccSupplier> &rows) { m_suppliers = rows; },
        .rowId = suppliersIdText,
        .open = [this](const AccSupplier &supplier) { edit(supplier); },
        .searchable = true,
        .localFilter = accSupplierMatches,
        .addKey = QStringLiteral("suppliers.add"),
        .onAdd = [this] { add(); },
        .actions = {sheets()->buttons()},
        .edit = [this](const AccSupplier &supplier) { edit(supplier); },
        .rowActions = {.editKey = QStringLiteral("suppliers.edit"),
                       .blockedKey = QStringLiteral("suppliers.deleteBlocked"),
                       .confirmKey = QStringLiteral("suppliers.confirmDelete"),
                       .deletedKey = QStringLiteral("suppliers.deleted"),
                       .name = [](const AccJsonObject &row) {
                           return asString(row, "name").value_or(QString()).trimmed();
                       },
                       .remove = [repositories = m_repositories](qint64 id) {
                           return repositories.customers().deleteSupplier(id);
                       }},
    });
    // The export waits for suppliers loaded, whatever the search shows.
    connect(this, &AccListPage::shownChanged, this, [this] { sheets()->update(isLoading(), !m_suppliers.isEmpty()); });
    accOnLocaleChanged(this, [this] { frame()->setSubtitle(accT(QStringLiteral("suppliers.listSubtitle"))); });
    reload();
}

// The cell functions capture nothing, so a cell depends on its row and on the language at the time
// it is built.
QList<AccTableColumn<AccSupplier>> AccSuppliersPage::columns()
{
    return {
        {.labelKey = QStringLiteral("suppliers.fieldCode"), .width = 72, .minWidth = 40,
         .fitContent = true, .cell = [](int, const AccSupplier &supplier) {
             return accTextCell(textOr(supplier, "code"), AccColors::primary, 700);
         }},
        {.labelKey = QStringLiteral("suppliers.fieldName"), .width = 140, .minWidth = 40,
         .cell = [](int, const AccSupplier &supplier) { return accTextCell(textOr(supplier, "name")).withWeight(700); }},
        {.labelKey = QStringLiteral("suppliers.fieldPhone"), .width = 110, .minWidth = 40,
         .cell = [](int, const AccSupplier &supplier) { return accTextCell(textOr(supplier, "phone")); }},
        {.labelKey = QStringLiteral("suppliers.payOnPurchaseShort"), .align = AccAlign::center, .width = 96,
         .minWidth = 40,
         .fitContent = true, .cell = [](int, const AccSupplier &supplier) {
             if (!accSupplierFlag(supplier, "pay_on_purchase"))
                 return accTextCell(accDash, AccColors::mutedText);
             return accPillCell(accT(QStringLiteral("suppliers.payOnPurchaseShort")), kPayGreen, AccIcons::payments);
         }},
        {.labelKey = QStringLiteral("suppliers.colBalance"), .align = AccAlign::end, .width = 110, .minWidth = 40,
         .fitContent = true, .cell = [](int, const AccSupplier &supplier) {
             // Text and colour come from one call, so the sign and the colour cannot disagree.
             const AccSupplierBalance balance = accSupplierBalance(supplier);
             return accTextCell(balance.text, balance.color, 900);
         }},
    };
}

// Looks through the whole last load, so the code of a supplier hidden by the search counts too. A
// code taken elsewhere since that load goes unnoticed here.
bool AccSuppliersPage::isCodeDuplicate(const QString &code, std::optional<qint64> excludeId) const
{
    return accSupplierCodeTaken(m_suppliers, code, excludeId);
}

// g++ 12 may destroy a temporary inside a co_await expression twice: every
// argument of an awaited call is built in a named local first.

QCoro::Task<> AccSuppliersPage::add()
{
    // The page may be destroyed while the form is open; the guarded pointer then turns null and
    // the check after the wait stops before any member is touched.
    const QPointer<AccSuppliersPage> self(this);
    // The form calls this test while add() is waiting, so it holds the guarded pointer and not the
    // page. Once the page is gone no code counts as taken.
    const AccSupplierCodeTest taken = [self](const QString &code) { return self && self->isCodeDuplicate(code); };
    const QString title = QStringLiteral("suppliers.add");
    const std::optional<AccSupplierFields> fields = co_await showAccSupplierFormDialog(this, taken, title);
    if (!self || !fields)
        co_return;
    QCoro::Task<> saving = save(*fields, std::nullopt);
    co_await std::move(saving);
}

// The supplier is taken by value: a reload may replace the list's rows while the form is open, and
// a reference into them would then dangle.
QCoro::Task<> AccSuppliersPage::edit(AccSupplier supplier)
{
    const QPointer<AccSuppliersPage> self(this);
    const std::optional<qint64> id = supplier.id();
    // Without an id there is nothing to change.
    if (!id)
        co_return;
    // The supplier's own id is left out, or its unchanged code would count as taken: editing
    // supplier 7 with code "A1" asks only whether another one has "A1".
    const AccSupplierCodeTest taken = [self, id](const QString &code) {
        return self && self->isCodeDuplicate(code, id);
    };
    const QString title = QStringLiteral("suppliers.edit");
    // The optional is made here and not in the awaited call, by the rule above about temporaries.
    const std::optional<AccJsonObject> existing = supplier.json();
    const std::optional<AccSupplierFields> fields = co_await showAccSupplierFormDialog(this, taken, title, existing);
    if (!self || !fields)
        co_return;
    QCoro::Task<> saving = save(*fields, id);
    co_await std::move(saving);
}

QCoro::Task<> AccSuppliersPage::save(AccSupplierFields fields, std::optional<qint64> id)
{
    // A refused save tells the service's reason (a taken code in words of its
    // own) and keeps the list as it was.
    const AccRepositories repositories = m_repositories;
    // No id means a new supplier. The sending and the settling step each capture their own copy of
    // this body, so both work with the same values.
    const AccJsonObject body = accSupplierPayload(fields, !id);
    return runner()->run({.key = QStringLiteral("save"),
                          .task = [repositories, body, id] { return saveSupplier(repositories, body, id); },
                          // Its answer lost: the suppliers read again.
                          .settle = [repositories, body, id] {
                              // The fresh rows are handed over with the body and the id that were
                              // sent, so a lost answer is settled against what the service now
                              // holds. An unknown creator goes along as an empty text.
                              return accSettleRecordWrite(
                                  accRowsRead(repositories.customers().listSuppliersWithBalance()), accSupplierMatch(),
                                  body, id, repositories.api().createdByName().value_or(QString()));
                          },
                          .then = [this] { reload(); },
                          .failureText = accSupplierSaveFailureText});
}

// Building the page already sends a request, as its constructor starts the first load. The parent,
// when given, owns the page.
QWidget *accSuppliersPage(const AccPageContext &context, QWidget *parent)
{
    return new AccSuppliersPage(context.repositories, parent);
}
