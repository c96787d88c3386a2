#pragma once

#include "core/acc_json.h"
#include "models/acc_customer_models.h"
#include "models/acc_queries.h"
#include "services/api/acc_collection.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <optional>

class AccApiClient;

// The parties and classifications of the accounting service: suppliers with
// their statements, debt accounts with their statements, the payroll register
// with its transactions, and the expense and receipt types and categories.
//
// Each operation sends one request through the shared client and wraps the
// decoded answer; failures are the client's (AccApiException, transport
// exceptions) and pass through unchanged. Bodies are sent as given.
// Suppliers and debt accounts are changed with PUT, everything else with PATCH.
class CustomersApi
{
public:
    explicit CustomersApi(AccApiClient &client);

    // ---- suppliers
    QCoro::Task<AccSuppliersListResult> listSuppliersWithBalance();
    QCoro::Task<AccSupplierResponse> createSupplier(AccJsonObject body);
    QCoro::Task<AccSupplierResponse> updateSupplier(qint64 id, AccJsonObject body);
    QCoro::Task<> deleteSupplier(qint64 id);
    // "from" and "to" are sent only when given and not empty.
    QCoro::Task<AccSupplierStatementResult> getSupplierStatement(qint64 id, AccPeriod period);
    // The statement as a spreadsheet: "from" and "to" when not empty, then
    // "currency" always.
    QCoro::Task<QByteArray> exportSupplierStatement(qint64 id, AccStatementExportQuery query);

    // ---- debt accounts
    QCoro::Task<AccDebtAccountsListResult> listDebtAccounts(AccDebtAccountsQuery query);
    QCoro::Task<AccDebtAccountResponse> createDebtAccount(AccJsonObject body);
    QCoro::Task<AccDebtAccountResponse> updateDebtAccount(qint64 id, AccJsonObject body);
    QCoro::Task<AccDebtAccountResponse> deleteDebtAccount(qint64 id);
    QCoro::Task<AccDebtAccountStatementResult> getDebtStatement(qint64 id, AccPeriod period);
    QCoro::Task<QByteArray> exportDebtStatement(qint64 id, AccStatementExportQuery query);

    // ---- staff
    QCoro::Task<AccStaffListResult> listStaff(AccStaffQuery query);
    QCoro::Task<AccStaffWriteResult> createStaff(AccJsonObject body);
    QCoro::Task<AccStaffDetailResult> getStaff(qint64 id, AccPayrollMonth month);
    QCoro::Task<AccStaffWriteResult> updateStaff(qint64 id, AccJsonObject body);
    QCoro::Task<AccStaffWriteResult> addStaffTransaction(qint64 id, AccJsonObject body);
    QCoro::Task<AccStaffWriteResult> endStaffEmployment(qint64 id, AccJsonObject body);
    QCoro::Task<AccStaffWriteResult> reactivateStaff(qint64 id);
    // Both dates are always sent (empty when none).
    QCoro::Task<AccStaffReportResult> getStaffReport(qint64 id, AccPeriod period);

    // ---- expense types and categories
    QCoro::Task<AccExpenseTypesListResult> listExpenseTypes(bool activeOnly);
    QCoro::Task<AccExpenseTypeResponse> createExpenseType(AccJsonObject body);
    QCoro::Task<AccExpenseTypeResponse> updateExpenseType(qint64 id, AccJsonObject body);
    QCoro::Task<> deleteExpenseType(qint64 id);
    QCoro::Task<AccExpenseCategoriesListResult> listExpenseCategories();
    QCoro::Task<AccExpenseCategoryResponse> createExpenseCategory(AccJsonObject body);
    QCoro::Task<AccExpenseCategoryResponse> updateExpenseCategory(qint64 id, AccJsonObject body);
    QCoro::Task<> deleteExpenseCategory(qint64 id);

    // ---- receipt types and categories
    QCoro::Task<AccReceiptTypesListResult> listReceiptTypes(bool activeOnly);
    QCoro::Task<AccReceiptTypeResponse> createReceiptType(AccJsonObject body);
    QCoro::Task<AccReceiptTypeResponse> updateReceiptType(qint64 id, AccJsonObject body);
    QCoro::Task<> deleteReceiptType(qint64 id);
    QCoro::Task<AccReceiptCategoriesListResult> listReceiptCategories();
    QCoro::Task<AccReceiptCategoryResponse> createReceiptCategory(AccJsonObject body);
    QCoro::Task<AccReceiptCategoryResponse> updateReceiptCategory(qint64 id, AccJsonObject body);
    QCoro::Task<> deleteReceiptCategory(qint64 id);

private:
    QCoro::Task<QByteArray> exportStatement(QString path, AccStatementExportQuery statement);

    AccApiClient &m_client;
    AccCollection m_suppliers;
    AccCollection m_debtAccounts;
    AccCollection m_staff;
    AccCollection m_expenseTypes;
    AccCollection m_expenseCategories;
    AccCollection m_receiptTypes;
    AccCollection m_receiptCategories;
};
