/*
 * Turns each spreadsheet operation into one request on the shared client. Exports and templates
 * build a path with accEndpoint, add the filters that apply to an AccQuery, and go through
 * download, which completes with bytes. Imports go through upload, which sends a file path to a
 * service path and completes with a JSON object. No method here is a coroutine: each hands back
 * the task it gets, so the caller's await is what sees the result or the failure. The only state
 * is the client reference, so calls need no order among themselves, but the client must outlive
 * this object.
 */
#include "services/api/acc_excel_api.h"

#include "core/acc_api_client.h"
#include "core/acc_query.h"
#include "services/api/acc_endpoint.h"

#include <QUrl>

#include <utility>

ExcelApi::ExcelApi(AccApiClient &client)
    : m_client(client)
{
}

// The two texts are joined as they stand with no separator put between them, so a non-empty query
// must bring its own. Callers pass either AccQuery::toString() or nothing.
QCoro::Task<QByteArray> ExcelApi::download(QString path, QString query)
{
    return m_client.getBytes(path + query);
}

// Both parameters are QString, so swapping them would still compile: the local file comes first,
// the service path second.
QCoro::Task<AccJsonObject> ExcelApi::upload(QString filePath, QString path)
{
    return m_client.postFileImport(std::move(filePath), std::move(path));
}

// ---- exports ------------------------------------------------------------------------

QCoro::Task<QByteArray> ExcelApi::exportReport(QString reportKey, AccReportExportQuery filter)
{
    AccQuery query;
    accAddIfNotEmpty(query, QStringLiteral("from"), filter.from);
    accAddIfNotEmpty(query, QStringLiteral("to"), filter.to);
    // Trimming comes before the emptiness test: " A1 " is sent as "A1", and a station of blanks
    // alone is left out.
    if (filter.station)
        accAddIfNotEmpty(query, QStringLiteral("station"), filter.station->trimmed());
    // Three states: unset sends nothing, true sends 1 and false sends 0. Testing the value instead
    // of its presence would lose the explicit 0.
    if (filter.includePayments)
        query.add(QStringLiteral("include_payments"), *filter.includePayments ? 1 : 0);
    // For these three ids only presence counts, so a given 0 is sent. The supplier id below is
    // stricter and drops 0 and negative values.
    accAddIfGiven(query, QStringLiteral("expense_type_id"), filter.expenseTypeId);
    accAddIfGiven(query, QStringLiteral("receipt_type_id"), filter.receiptTypeId);
    accAddIfGiven(query, QStringLiteral("debt_account_id"), filter.debtAccountId);
    // An unset optional compares unequal to "all", so it passes this test and is then dropped by
    // accAddIfNotEmpty. The comparison is exact and case-sensitive: "All" would be sent.
    if (filter.paymentStatus != QStringLiteral("all"))
        accAddIfNotEmpty(query, QStringLiteral("payment_status"), filter.paymentStatus);
    if (filter.supplierId && *filter.supplierId > 0)
        query.add(QStringLiteral("supplier_id"), *filter.supplierId);
    accAddIfNotEmpty(query, QStringLiteral("locale"), filter.locale);
    // The key is one path segment: encoded, so that no key can reach another path.
    const QString segment = QString::fromLatin1(QUrl::toPercentEncoding(reportKey));
    // The tail ends in a slash so that the key follows directly: "item-sales" gives
    // "/api/v1/accounting/reports/item-sales/export", and the query text comes after that.
    return download(accEndpoint("reports/") + segment + QStringLiteral("/export"), query.toString());
}

// The exports without parameters leave download's query at its empty default, so the request is
// the bare path. The item and stock-on-hand exports are not in this class but in InventoryApi
// (exportItems, exportInventory).
QCoro::Task<QByteArray> ExcelApi::exportPurchases() { return download(accEndpoint("purchases/export")); }
QCoro::Task<QByteArray> ExcelApi::exportSuppliers() { return download(accEndpoint("suppliers/export")); }
QCoro::Task<QByteArray> ExcelApi::exportExpenses() { return download(accEndpoint("expenses/export")); }
QCoro::Task<QByteArray> ExcelApi::exportReceipts() { return download(accEndpoint("receipts/export")); }
QCoro::Task<QByteArray> ExcelApi::exportExpenseTypes() { return download(accEndpoint("expense-types/export")); }
QCoro::Task<QByteArray> ExcelApi::exportExpenseCategories()
{
    return download(accEndpoint("expense-categories/export"));
}

QCoro::Task<QByteArray> ExcelApi::exportReceiptTypes() { return download(accEndpoint("receipt-types/export")); }
QCoro::Task<QByteArray> ExcelApi::exportReceiptCategories()
{
    return download(accEndpoint("receipt-categories/export"));
}

// accEndpoint copies the tail unchanged, so the slash inside "cash/accounts" makes a nested path,
// unlike the single hyphenated names around it.
QCoro::Task<QByteArray> ExcelApi::exportCashAccounts() { return download(accEndpoint("cash/accounts/export")); }
QCoro::Task<QByteArray> ExcelApi::exportDebtAccounts() { return download(accEndpoint("debt-accounts/export")); }
QCoro::Task<QByteArray> ExcelApi::exportUnits() { return download(accEndpoint("units/export")); }
QCoro::Task<QByteArray> ExcelApi::exportWarehouses() { return download(accEndpoint("warehouses/export")); }
QCoro::Task<QByteArray> ExcelApi::exportTransfers() { return download(accEndpoint("transfers/export")); }
QCoro::Task<QByteArray> ExcelApi::exportStockCounts() { return download(accEndpoint("stock-counts/export")); }

QCoro::Task<QByteArray> ExcelApi::exportVouchers(AccVouchersQuery vouchers)
{
    AccQuery query;
    accAddIfNotEmpty(query, QStringLiteral("type"), vouchers.type);
    accAddIfNotEmpty(query, QStringLiteral("from"), vouchers.from);
    accAddIfNotEmpty(query, QStringLiteral("to"), vouchers.to);
    return download(accEndpoint("vouchers/export"), query.toString());
}

QCoro::Task<QByteArray> ExcelApi::exportMovements(AccMovementsExportQuery movements)
{
    AccQuery query;
    accAddIfNotEmpty(query, QStringLiteral("type"), movements.type);
    accAddIfNotEmpty(query, QStringLiteral("from"), movements.from);
    accAddIfNotEmpty(query, QStringLiteral("to"), movements.to);
    accAddIfGiven(query, QStringLiteral("warehouse_id"), movements.warehouseId);
    // Unlike the station filter of exportReport, this text is not trimmed: a single space counts
    // as not empty and is sent.
    accAddIfNotEmpty(query, QStringLiteral("search"), movements.search);
    return download(accEndpoint("movements/export"), query.toString());
}

QCoro::Task<QByteArray> ExcelApi::exportRecipes(QString locale)
{
    AccQuery query;
    // A plain QString becomes an optional that holds a value, so here emptiness alone decides
    // whether the key is sent.
    accAddIfNotEmpty(query, QStringLiteral("locale"), locale);
    return download(accEndpoint("recipes/export"), query.toString());
}

QCoro::Task<QByteArray> ExcelApi::exportWasteIssues(std::optional<qint64> id)
{
    AccQuery query;
    // Only an unset id asks for all waste issues. An id of 0 counts as given and is sent as 0.
    accAddIfGiven(query, QStringLiteral("id"), id);
    return download(accEndpoint("waste-issues/export"), query.toString());
}

QCoro::Task<QByteArray> ExcelApi::exportPosSales(AccPosSalesExportQuery sales)
{
    AccQuery query;
    accAddIfNotEmpty(query, QStringLiteral("from"), sales.from);
    accAddIfNotEmpty(query, QStringLiteral("to"), sales.to);
    accAddIfNotEmpty(query, QStringLiteral("locale"), sales.locale);
    return download(accEndpoint("pos-sales/export"), query.toString());
}

QCoro::Task<QByteArray> ExcelApi::exportStaff(AccPayrollMonth payroll)
{
    AccQuery query;
    // Both numbers go out as the caller holds them, with no range check here.
    query.add(QStringLiteral("year"), payroll.year).add(QStringLiteral("month"), payroll.month);
    return download(accEndpoint("staff/export"), query.toString());
}

// ---- import templates ----------------------------------------------------------------

QCoro::Task<QByteArray> ExcelApi::itemsImportTemplate() { return download(accEndpoint("items/import-template")); }
// Templates are fetched just as exports are, through download without a query; only the last path
// segment differs, "import-template" instead of "export".
QCoro::Task<QByteArray> ExcelApi::unitsImportTemplate() { return download(accEndpoint("units/import-template")); }
QCoro::Task<QByteArray> ExcelApi::warehousesImportTemplate()
{
    return download(accEndpoint("warehouses/import-template"));
}

QCoro::Task<QByteArray> ExcelApi::suppliersImportTemplate()
{
    return download(accEndpoint("suppliers/import-template"));
}


QCoro::Task<QByteArray> ExcelApi::debtAccountsImportTemplate()
{
    return download(accEndpoint("debt-accounts/import-template"));
}

QCoro::Task<QByteArray> ExcelApi::expenseTypesImportTemplate()
{
    return download(accEndpoint("expense-types/import-template"));
}

QCoro::Task<QByteArray> ExcelApi::expenseCategoriesImportTemplate()
{
    return download(accEndpoint("expense-categories/import-template"));
}

QCoro::Task<QByteArray> ExcelApi::receiptTypesImportTemplate()
{
    return download(accEndpoint("receipt-types/import-template"));
}

QCoro::Task<QByteArray> ExcelApi::receiptCategoriesImportTemplate()
{
    return download(accEndpoint("receipt-categories/import-template"));
}

// ---- imports -----------------------------------------------------------------------------

QCoro::Task<AccJsonObject> ExcelApi::importItems(QString filePath)
{
    // The parameter is this function's own string and is not used again, so it can be moved on.
    // The same holds for the other imports.
    return upload(std::move(filePath), accEndpoint("items/import"));
}

QCoro::Task<AccJsonObject> ExcelApi::importUnits(QString filePath)
{
    return upload(std::move(filePath), accEndpoint("units/import"));
}

QCoro::Task<AccJsonObject> ExcelApi::importWarehouses(QString filePath)
{
    return upload(std::move(filePath), accEndpoint("warehouses/import"));
}

QCoro::Task<AccJsonObject> ExcelApi::importSuppliers(QString filePath)
{
    return upload(std::move(filePath), accEndpoint("suppliers/import"));
}

QCoro::Task<AccJsonObject> ExcelApi::importDebtAccounts(QString filePath)
{
    return upload(std::move(filePath), accEndpoint("debt-accounts/import"));
}

QCoro::Task<AccJsonObject> ExcelApi::importExpenseTypes(QString filePath)
{
    return upload(std::move(filePath), accEndpoint("expense-types/import"));
}

QCoro::Task<AccJsonObject> ExcelApi::importExpenseCategories(QString filePath)
{
    return upload(std::move(filePath), accEndpoint("expense-categories/import"));
}

QCoro::Task<AccJsonObject> ExcelApi::importReceiptTypes(QString filePath)
{
    return upload(std::move(filePath), accEndpoint("receipt-types/import"));
}

QCoro::Task<AccJsonObject> ExcelApi::importReceiptCategories(QString filePath)
{
    // This collection name is written out in three literals, for the export, the template and the
    // import; a change of name has to reach all three.
    return upload(std::move(filePath), accEndpoint("receipt-categories/import"));
}
