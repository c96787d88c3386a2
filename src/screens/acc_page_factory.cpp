#include "screens/acc_page_factory.h"

#include "screens/acc_placeholder_page.h"

#include <QHash>
#include <QMap>

namespace {

const QString kDashboard = QStringLiteral("dashboard");

QHash<QString, AccPageBuilder> &testBuilders()
{
    static QHash<QString, AccPageBuilder> builders;
    return builders;
}

} // namespace

// A page built by a function its own source defines,
//
//     QWidget *accPurchasesPage(const AccPageContext &context, QWidget *parent);
//
// registered for `key` without including the page's header. (The table is
// outside the unnamed namespace, so that the builder declared here is the
// page's own function.)
#define ACC_PAGE(key, builder)                                                                                     \
    do {                                                                                                           \
        QWidget *builder(const AccPageContext &, QWidget *);                                                       \
        table.insert(QStringLiteral(key), &builder);                                                               \
    } while (false)

// The page of a key whose module is not built yet: its name.
#define ACC_PLACEHOLDER(key) table.insert(QStringLiteral(key), &AccPlaceholderPage::build)

// The page of every navigation key, one line each. A module registers its
// page by replacing its key's placeholder line with ACC_PAGE.
static const QHash<QString, AccPageBuilder> &registry()
{
    static const QHash<QString, AccPageBuilder> builders = [] {
        QHash<QString, AccPageBuilder> table;
        ACC_PAGE("dashboard", accDashboardPage);
        ACC_PAGE("purchases", accPurchasesPage);
        ACC_PAGE("purchase_reversal", accPurchaseReversalPage);
        ACC_PAGE("supplier_statement", accSupplierStatementPage);
        ACC_PAGE("expenses", accExpensesPage);
        ACC_PAGE("receipts", accReceiptsPage);
        ACC_PAGE("debt_statement", accDebtStatementPage);
        ACC_PAGE("operations_history", accOperationsHistoryPage);
        ACC_PAGE("inventory", accInventoryPage);
        ACC_PAGE("items", accItemsPage);
        ACC_PAGE("units", accUnitsPage);
        ACC_PAGE("expense_types", accExpenseTypesPage);
        ACC_PAGE("receipt_types", accReceiptTypesPage);
        ACC_PAGE("exchange_rates", accExchangeRatesPage);
        ACC_PAGE("warehouses", accWarehousesPage);
        ACC_PAGE("suppliers", accSuppliersPage);
        ACC_PAGE("debt_accounts", accDebtAccountsPage);
        ACC_PAGE("transfers", accTransfersPage);
        ACC_PAGE("stock_counts", accStockCountsPage);
        ACC_PAGE("manufacturing_issue", accManufacturingIssuePage);
        ACC_PAGE("waste_issue", accWasteIssuePage);
        ACC_PAGE("recipes", accRecipesPage);
        ACC_PAGE("movements", accMovementsPage);
        ACC_PAGE("cash", accCashPage);
        ACC_PAGE("currency_exchange", accCurrencyExchangePage);
        ACC_PAGE("pos_sales", accPosSalesPage);
        ACC_PAGE("vouchers", accVouchersPage);
        ACC_PAGE("payroll", accPayrollPage);
        ACC_PAGE("reports", accReportsPage);
        return table;
    }();
    return builders;
}

// A document's view-only form, built by a function its module defines,
//
//     QWidget *accStockCountView(const AccDocumentView &view, QWidget *parent);
//
// registered for `kind` without including the module's header.
#define ACC_VIEW(kind, builder)                                                                                    \
    do {                                                                                                           \
        QWidget *builder(const AccDocumentView &, QWidget *);                                                      \
        table.insert(kind, &builder);                                                                              \
    } while (false)

// The view-only form of every kind the operations history lists, one line each.
static const QMap<AccHistoryKind, AccDocumentViewBuilder> &documentViews()
{
    static const QMap<AccHistoryKind, AccDocumentViewBuilder> builders = [] {
        QMap<AccHistoryKind, AccDocumentViewBuilder> table;
        ACC_VIEW(AccHistoryKind::purchases, accPurchaseView);
        ACC_VIEW(AccHistoryKind::purchaseReturns, accPurchaseReturnView);
        ACC_VIEW(AccHistoryKind::expenses, accExpenseView);
        ACC_VIEW(AccHistoryKind::receipts, accReceiptView);
        ACC_VIEW(AccHistoryKind::stockCounts, accStockCountView);
        ACC_VIEW(AccHistoryKind::manufacturing, accManufacturingIssueView);
        ACC_VIEW(AccHistoryKind::waste, accWasteIssueView);
        return table;
    }();
    return builders;
}

#undef ACC_PAGE
#undef ACC_PLACEHOLDER
#undef ACC_VIEW

QWidget *AccPageFactory::build(const AccPageContext &context, QWidget *parent)
{
    if (!registry().contains(context.key)) {
        AccPageContext dashboard = context;
        dashboard.key = kDashboard;
        return build(dashboard, parent);
    }
    const auto test = testBuilders().constFind(context.key);
    if (test != testBuilders().cend())
        return (*test)(context, parent);
    return registry()[context.key](context, parent);
}

QStringList AccPageFactory::keys()
{
    return registry().keys();
}

QWidget *AccPageFactory::buildDocumentView(AccHistoryKind kind, const AccDocumentView &view, QWidget *parent)
{
    const AccDocumentViewBuilder build = documentViews().value(kind, nullptr);
    return build ? build(view, parent) : nullptr;
}

void AccPageFactory::setTestBuilder(const QString &key, AccPageBuilder builder)
{
    if (builder)
        testBuilders().insert(key, std::move(builder));
    else
        testBuilders().remove(key);
}

void AccPageFactory::clearTestBuilders()
{
    testBuilders().clear();
}
