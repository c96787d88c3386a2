/*
 * Sets up the shared statement page for suppliers; what it adds is configuration, not behaviour.
 * supplierSetup() gathers the data sources, the export, the printer, the picker, the label keys
 * and the entry types, and the constructor passes them to AccStatementPage. The two coroutines
 * above the setup turn the repository's entities and snapshots into the JSON the page works with.
 */
#include "screens/modules/suppliers/acc_supplier_statement_page.h"

#include "domain/entities/acc_customer_entities.h"
#include "domain/mappers/acc_customer_mappers.h"
#include "domain/repositories/acc_customers_repository.h"
#include "domain/value_objects/acc_json_snapshot.h"
#include "printing/acc_supplier_printer.h"
#include "screens/acc_page_context.h"
#include "services/acc_api.h"
#include "widgets/acc_lookup_resolvers.h"
#include "widgets/acc_picker_dialogs.h"

#include <QList>
#include <QWidget>

#include <utility>

namespace {

// The suppliers with their balances, each its service object.
QCoro::Task<QList<AccJsonObject>> supplierRows(AccRepositories repositories)
{
    // The repositories are a by-value parameter, so the coroutine keeps its own copy for as long
    // as the read is under way.
    auto read = repositories.customers().listSuppliersWithBalance();
    const QList<SupplierEntity> rows = co_await read;
    QList<AccJsonObject> suppliers;
    suppliers.reserve(rows.size());
    // Rows are appended in the order of the answer; nothing is sorted or left out here.
    for (const SupplierEntity &row : rows)
        suppliers.append(toDto(row).toJson());
    co_return suppliers;
}

QCoro::Task<AccJson> supplierStatement(AccRepositories repositories, qint64 id, AccPeriod period)
{
    // The period is handed on as given. No date is checked here, so the caller has to pass one
    // that is ready to send.
    auto read = repositories.customers().getSupplierStatement(id, std::move(period));
    const JsonSnapshot statement = co_await read;
    co_return AccJson(statement.toJson());
}

// The callbacks capture the repositories by value because they are kept in the setup and run after
// this function has returned, when the reference may no longer hold. Each entry of `types` ties an
// entry type to a label key and two colours, so a further type needs its own entry.
AccStatementPageSetup supplierSetup(const AccRepositories &repositories)
{
    return {
        .key = QStringLiteral("supplier_statement"),
        .source = {.list = [repositories] { return supplierRows(repositories); },
                   .statement = [repositories](qint64 id, AccPeriod period) {
                       return supplierStatement(repositories, id, std::move(period));
                   }},
        .exportStatement = [repositories](qint64 id, AccStatementExportQuery query) {
            return repositories.api().exportSupplierStatement(id, std::move(query));
        },
        .print = &AccSupplierPrinter::printStatement,
        .display = accSupplierNameDisplay,
        .picker = showAccPurchaseSupplierPickerDialog,
        .nameKey = QStringLiteral("suppliers.fieldName"),
        .lookupHintKey = QStringLiteral("suppliers.supplierLookupHint"),
        .selectHintKey = QStringLiteral("suppliers.selectHint"),
        .selectFirstKey = QStringLiteral("suppliers.selectFirst"),
        .exportKey = QStringLiteral("suppliers.exportExcel"),
        .exportDoneKey = QStringLiteral("suppliers.exportExcelDone"),
        .printKey = QStringLiteral("suppliers.print"),
        .fileStem = QStringLiteral("supplier-statement"),
        .types = {{"opening", "suppliers.typeOpening", 0xFF475569, 0xFFF1F5F9},
                  {"purchase", "suppliers.typePurchase", 0xFFB91C1C, 0xFFFEF2F2},
                  {"purchase_return", "suppliers.typePurchaseReturn", 0xFFC2410C, 0xFFFFF7ED},
                  {"payment", "suppliers.typePayment", 0xFF15803D, 0xFFF0FDF4},
                  {"adjustment", "suppliers.typeAdjustment", 0xFF6D28D9, 0xFFF5F3FF}},
    };
}

} // namespace

// The repositories are used twice in the base call and are not moved. The order in which arguments
// are evaluated is not fixed, so a move could empty them before supplierSetup() reads them. The
// name is used once and can be moved.
AccSupplierStatementPage::AccSupplierStatementPage(AccRepositories repositories, QString restaurantName,
                                                   QWidget *parent)
    : AccStatementPage(repositories, std::move(restaurantName), supplierSetup(repositories), parent)
{
}

// The page is created with `parent` as its Qt parent, which then owns it; without a parent the
// caller does.
QWidget *accSupplierStatementPage(const AccPageContext &context, QWidget *parent)
{
    return new AccSupplierStatementPage(context.repositories, context.restaurantName, parent);
}
