#pragma once

#include "core/acc_json.h"
#include "models/acc_queries.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <optional>

class AccApiClient;

// The filters of a report export; each key is sent only when it applies:
// "from", "to" (not empty), "station" (trimmed, not empty), "include_payments"
// (1 or 0, when given), "expense_type_id", "receipt_type_id",
// "debt_account_id" (when given), "payment_status" (not empty and not "all"),
// "supplier_id" (above 0), "locale" (not empty), in this order.
struct AccReportExportQuery
{
    std::optional<QString> from = std::nullopt;
    std::optional<QString> to = std::nullopt;
    std::optional<QString> station = std::nullopt;
    std::optional<bool> includePayments = std::nullopt;
    std::optional<qint64> expenseTypeId = std::nullopt;
    std::optional<qint64> receiptTypeId = std::nullopt;
    std::optional<qint64> debtAccountId = std::nullopt;
    std::optional<QString> paymentStatus = std::nullopt;
    std::optional<qint64> supplierId = std::nullopt;
    QString locale = {}; // the interface language code
};

// Spreadsheets built and read by the service: exports of lists and reports,
// empty import templates, and uploads for import. The client never opens a
// workbook; the calling page chooses the file name.
//
// Exports and templates complete with the workbook's bytes; the client
// accepts only a zip container and fails with AccApiException otherwise.
// Imports upload the chosen file as the one multipart part "file" and
// complete with the service's decoded answer ("message", "errors").
// Failures pass through unchanged. Query values are URI-encoded; empty values
// are never sent.
class ExcelApi
{
public:
    explicit ExcelApi(AccApiClient &client);

    // `reportKey` is the report's path segment: "daily", "sales", "item-sales",
    // "purchases", "material-quantities", "cash", "hospitality", "debt",
    // "waste", "expenses-by-type", "receipts-by-type", "currency-exchange".
    QCoro::Task<QByteArray> exportReport(QString reportKey, AccReportExportQuery query);

    // Whatever the service exports for these lists; no filters are sent.
    QCoro::Task<QByteArray> exportPurchases();
    QCoro::Task<QByteArray> exportSuppliers();
    QCoro::Task<QByteArray> exportExpenses();
    QCoro::Task<QByteArray> exportReceipts();
    QCoro::Task<QByteArray> exportExpenseTypes();
    QCoro::Task<QByteArray> exportExpenseCategories();
    QCoro::Task<QByteArray> exportReceiptTypes();
    QCoro::Task<QByteArray> exportReceiptCategories();
    QCoro::Task<QByteArray> exportCashAccounts();
    QCoro::Task<QByteArray> exportDebtAccounts();
    QCoro::Task<QByteArray> exportUnits();
    QCoro::Task<QByteArray> exportWarehouses();
    QCoro::Task<QByteArray> exportTransfers();
    QCoro::Task<QByteArray> exportStockCounts();

    // "type", "from", "to", each when given and not empty.
    QCoro::Task<QByteArray> exportVouchers(AccVouchersQuery query);
    // "type", "from", "to" (when not empty), "warehouse_id" (when given),
    // "search" (when not empty).
    QCoro::Task<QByteArray> exportMovements(AccMovementsExportQuery query);
    // "locale" when not empty.
    QCoro::Task<QByteArray> exportRecipes(QString locale);
    // One waste issue when `id` is given, otherwise all.
    QCoro::Task<QByteArray> exportWasteIssues(std::optional<qint64> id = std::nullopt);
    // "from", "to" (when not empty), "locale" (when not empty).
    QCoro::Task<QByteArray> exportPosSales(AccPosSalesExportQuery query);
    // "year" and "month", always.
    QCoro::Task<QByteArray> exportStaff(AccPayrollMonth month);

    QCoro::Task<QByteArray> itemsImportTemplate();
    QCoro::Task<QByteArray> unitsImportTemplate();
    QCoro::Task<QByteArray> warehousesImportTemplate();
    QCoro::Task<QByteArray> suppliersImportTemplate();
    QCoro::Task<QByteArray> debtAccountsImportTemplate();
    QCoro::Task<QByteArray> expenseTypesImportTemplate();
    QCoro::Task<QByteArray> expenseCategoriesImportTemplate();
    QCoro::Task<QByteArray> receiptTypesImportTemplate();
    QCoro::Task<QByteArray> receiptCategoriesImportTemplate();

    // `filePath` is the workbook the user chose.
    QCoro::Task<AccJsonObject> importItems(QString filePath);
    QCoro::Task<AccJsonObject> importUnits(QString filePath);
    QCoro::Task<AccJsonObject> importWarehouses(QString filePath);
    QCoro::Task<AccJsonObject> importSuppliers(QString filePath);
    QCoro::Task<AccJsonObject> importDebtAccounts(QString filePath);
    QCoro::Task<AccJsonObject> importExpenseTypes(QString filePath);
    QCoro::Task<AccJsonObject> importExpenseCategories(QString filePath);
    QCoro::Task<AccJsonObject> importReceiptTypes(QString filePath);
    QCoro::Task<AccJsonObject> importReceiptCategories(QString filePath);

private:
    QCoro::Task<QByteArray> download(QString path, QString query = {});
    QCoro::Task<AccJsonObject> upload(QString filePath, QString path);

    AccApiClient &m_client;
};
