/*
 * Maps the operations on suppliers, debt accounts, staff and the expense and receipt
 * classifications to requests. Plain list, read, create, change and delete calls go through one
 * collection object per resource, which knows the path and the update verb. Requests below a
 * single record, such as statements, exports and staff actions, fall outside that pattern, so they
 * build their path here and use the client directly. The methods are plain functions that return
 * the task they were given, so queries and bodies are finished before control goes back to the
 * caller, and no state is kept between calls.
 */
#include "services/api/acc_customers_api.h"

#include "core/acc_api_client.h"
#include "core/acc_query.h"
#include "services/api/acc_endpoint.h"

#include <utility>

namespace {

// The period of a statement read: "from" and "to", each only when given.
QString statementPeriodQuery(const AccPeriod &period)
{
    // The result is appended directly to a path, so toString() has to bring the leading question
    // mark itself. With only "from" set, the text carries that one pair.
    AccQuery query;
    accAddIfNotEmpty(query, QStringLiteral("from"), period.from);
    accAddIfNotEmpty(query, QStringLiteral("to"), period.to);
    return query.toString();
}

// Spells the flag out as 1 or 0 in both cases, so the type lists below never rely on the service's
// default for inactive entries.
AccQuery activeOnlyQuery(bool activeOnly)
{
    return AccQuery().add(QStringLiteral("active_only"), activeOnly ? 1 : 0);
}

} // namespace

// The collections keep these path pointers without copying the text, which is why they are string
// literals. Suppliers and debt accounts must name put, because the constructor's default is patch;
// a new collection that omits the argument is changed with PATCH.
CustomersApi::CustomersApi(AccApiClient &client)
    : m_client(client),
      m_suppliers(client, "suppliers", AccCollection::Update::put),
      m_debtAccounts(client, "debt-accounts", AccCollection::Update::put),
      m_staff(client, "staff"),
      m_expenseTypes(client, "expense-types"),
      m_expenseCategories(client, "expense-categories"),
      m_receiptTypes(client, "receipt-types"),
      m_receiptCategories(client, "receipt-categories")
{
}

// ---- suppliers ---------------------------------------------------------------------

QCoro::Task<AccSuppliersListResult> CustomersApi::listSuppliersWithBalance()
{
    // The balance flag is fixed here, so this class offers no supplier list without balances.
    return m_suppliers.list<AccSuppliersListResult>(AccQuery().add(QStringLiteral("with_balance"), 1));
}

QCoro::Task<AccSupplierResponse> CustomersApi::createSupplier(AccJsonObject body)
{
    return m_suppliers.create<AccSupplierResponse>(std::move(body));
}

QCoro::Task<AccSupplierResponse> CustomersApi::updateSupplier(qint64 id, AccJsonObject body)
{
    return m_suppliers.update<AccSupplierResponse>(id, std::move(body));
}

QCoro::Task<> CustomersApi::deleteSupplier(qint64 id)
{
    // The answer body is discarded; the finished task tells the caller only that the delete did
    // not fail.
    return m_suppliers.remove(id);
}

QCoro::Task<AccSupplierStatementResult> CustomersApi::getSupplierStatement(qint64 id, AccPeriod period)
{
    // The collection addresses a record by id alone and cannot reach "statement" below it, so this
    // path repeats the "suppliers" literal from the constructor; the two have to change together.
    const QString path = accEndpoint("suppliers", id, "statement") + statementPeriodQuery(period);
    return accReadAs<AccSupplierStatementResult>(m_client.get(path));
}

QCoro::Task<QByteArray> CustomersApi::exportSupplierStatement(qint64 id, AccStatementExportQuery query)
{
    return exportStatement(accEndpoint("suppliers", id, "statement/export"), std::move(query));
}

// ---- debt accounts -----------------------------------------------------------------

QCoro::Task<AccDebtAccountsListResult> CustomersApi::listDebtAccounts(AccDebtAccountsQuery accounts)
{
    // Only departures from withBalance = false and activeOnly = true are sent. Those two values
    // give a query with no pairs, while true and false give with_balance=1 and active_only=0. An
    // absent flag therefore leaves the decision to the service, unlike the type lists, which
    // always send active_only.
    AccQuery query;
    if (accounts.withBalance)
        query.add(QStringLiteral("with_balance"), 1);
    if (!accounts.activeOnly)
        query.add(QStringLiteral("active_only"), 0);
    return m_debtAccounts.list<AccDebtAccountsListResult>(query);
}

QCoro::Task<AccDebtAccountResponse> CustomersApi::createDebtAccount(AccJsonObject body)
{
    return m_debtAccounts.create<AccDebtAccountResponse>(std::move(body));
}

QCoro::Task<AccDebtAccountResponse> CustomersApi::updateDebtAccount(qint64 id, AccJsonObject body)
{
    return m_debtAccounts.update<AccDebtAccountResponse>(id, std::move(body));
}

QCoro::Task<AccDebtAccountResponse> CustomersApi::deleteDebtAccount(qint64 id)
{
    // Unlike the supplier delete, this one reads the answer, so the caller receives the account
    // response the service sends back.
    return m_debtAccounts.removeAs<AccDebtAccountResponse>(id);
}

QCoro::Task<AccDebtAccountStatementResult> CustomersApi::getDebtStatement(qint64 id, AccPeriod period)
{
    const QString path = accEndpoint("debt-accounts", id, "statement") + statementPeriodQuery(period);
    return accReadAs<AccDebtAccountStatementResult>(m_client.get(path));
}

QCoro::Task<QByteArray> CustomersApi::exportDebtStatement(qint64 id, AccStatementExportQuery query)
{
    return exportStatement(accEndpoint("debt-accounts", id, "statement/export"), std::move(query));
}

// Shared by the supplier and debt exports, which differ only in the path they pass in. The path
// must not carry a query yet, since one is appended here. The answer is fetched as bytes because
// it is a spreadsheet, not a JSON object to be decoded.
QCoro::Task<QByteArray> CustomersApi::exportStatement(QString path, AccStatementExportQuery statement)
{
    AccQuery query;
    accAddIfNotEmpty(query, QStringLiteral("from"), statement.from);
    accAddIfNotEmpty(query, QStringLiteral("to"), statement.to);
    // Added without the empty check used for the dates, so the currency parameter is present in
    // each export request.
    query.add(QStringLiteral("currency"), statement.currency);
    return m_client.getBytes(path + query.toString());
}

// ---- staff -------------------------------------------------------------------------

QCoro::Task<AccStaffListResult> CustomersApi::listStaff(AccStaffQuery staff)
{
    // The status is encoded like every other value, although the pages only
    // send plain words: no text may add pairs of its own.
    AccQuery query;
    query.add(QStringLiteral("status"), staff.status)
        .add(QStringLiteral("year"), staff.year)
        .add(QStringLiteral("month"), staff.month);
    return m_staff.list<AccStaffListResult>(query);
}

QCoro::Task<AccStaffWriteResult> CustomersApi::createStaff(AccJsonObject body)
{
    return m_staff.create<AccStaffWriteResult>(std::move(body));
}

QCoro::Task<AccStaffDetailResult> CustomersApi::getStaff(qint64 id, AccPayrollMonth payroll)
{
    AccQuery query;
    // Year and month go out together on every read, so the detail is always asked for one payroll
    // month.
    query.add(QStringLiteral("year"), payroll.year).add(QStringLiteral("month"), payroll.month);
    return m_staff.get<AccStaffDetailResult>(id, query);
}

QCoro::Task<AccStaffWriteResult> CustomersApi::updateStaff(qint64 id, AccJsonObject body)
{
    return m_staff.update<AccStaffWriteResult>(id, std::move(body));
}

QCoro::Task<AccStaffWriteResult> CustomersApi::addStaffTransaction(qint64 id, AccJsonObject body)
{
    // Staff actions are posts to a path below the record, not changes of the record itself, yet
    // they are read into the same write result as create and update.
    return accReadAs<AccStaffWriteResult>(m_client.post(accEndpoint("staff", id, "transactions"), std::move(body)));
}

QCoro::Task<AccStaffWriteResult> CustomersApi::endStaffEmployment(qint64 id, AccJsonObject body)
{
    return accReadAs<AccStaffWriteResult>(m_client.post(accEndpoint("staff", id, "end-employment"), std::move(body)));
}

QCoro::Task<AccStaffWriteResult> CustomersApi::reactivateStaff(qint64 id)
{
    // Reactivation has no data to send, but the post takes a body, so it gets an empty object.
    return accReadAs<AccStaffWriteResult>(m_client.post(accEndpoint("staff", id, "reactivate"), AccJsonObject()));
}

QCoro::Task<AccStaffReportResult> CustomersApi::getStaffReport(qint64 id, AccPeriod period)
{
    AccQuery query;
    // A missing date becomes an empty string and is still added, where the statement reads above
    // leave the parameter out. Replacing this with statementPeriodQuery() would change the request
    // whenever a date is missing.
    query.add(QStringLiteral("from"), period.from.value_or(QString()))
        .add(QStringLiteral("to"), period.to.value_or(QString()));
    return accReadAs<AccStaffReportResult>(m_client.get(accEndpoint("staff", id, "report") + query.toString()));
}

// ---- expense types and categories --------------------------------------------------

QCoro::Task<AccExpenseTypesListResult> CustomersApi::listExpenseTypes(bool activeOnly)
{
    return m_expenseTypes.list<AccExpenseTypesListResult>(activeOnlyQuery(activeOnly));
}

QCoro::Task<AccExpenseTypeResponse> CustomersApi::createExpenseType(AccJsonObject body)
{
    return m_expenseTypes.create<AccExpenseTypeResponse>(std::move(body));
}

QCoro::Task<AccExpenseTypeResponse> CustomersApi::updateExpenseType(qint64 id, AccJsonObject body)
{
    return m_expenseTypes.update<AccExpenseTypeResponse>(id, std::move(body));
}

QCoro::Task<> CustomersApi::deleteExpenseType(qint64 id)
{
    return m_expenseTypes.remove(id);
}

QCoro::Task<AccExpenseCategoriesListResult> CustomersApi::listExpenseCategories()
{
    // Categories are listed without a query, so there is no active_only choice here as there is
    // for types.
    return m_expenseCategories.list<AccExpenseCategoriesListResult>();
}

QCoro::Task<AccExpenseCategoryResponse> CustomersApi::createExpenseCategory(AccJsonObject body)
{
    return m_expenseCategories.create<AccExpenseCategoryResponse>(std::move(body));
}

QCoro::Task<AccExpenseCategoryResponse> CustomersApi::updateExpenseCategory(qint64 id, AccJsonObject body)
{
    return m_expenseCategories.update<AccExpenseCategoryResponse>(id, std::move(body));
}

QCoro::Task<> CustomersApi::deleteExpenseCategory(qint64 id)
{
    return m_expenseCategories.remove(id);
}

// ---- receipt types and categories --------------------------------------------------

QCoro::Task<AccReceiptTypesListResult> CustomersApi::listReceiptTypes(bool activeOnly)
{
    // Receipt types and categories mirror the expense ones call for call; only the collection and
    // the result types differ, so a change to one group usually has a counterpart in the other.
    return m_receiptTypes.list<AccReceiptTypesListResult>(activeOnlyQuery(activeOnly));
}

QCoro::Task<AccReceiptTypeResponse> CustomersApi::createReceiptType(AccJsonObject body)
{
    return m_receiptTypes.create<AccReceiptTypeResponse>(std::move(body));
}

QCoro::Task<AccReceiptTypeResponse> CustomersApi::updateReceiptType(qint64 id, AccJsonObject body)
{
    return m_receiptTypes.update<AccReceiptTypeResponse>(id, std::move(body));
}

QCoro::Task<> CustomersApi::deleteReceiptType(qint64 id)
{
    return m_receiptTypes.remove(id);
}

QCoro::Task<AccReceiptCategoriesListResult> CustomersApi::listReceiptCategories()
{
    return m_receiptCategories.list<AccReceiptCategoriesListResult>();
}

QCoro::Task<AccReceiptCategoryResponse> CustomersApi::createReceiptCategory(AccJsonObject body)
{
    return m_receiptCategories.create<AccReceiptCategoryResponse>(std::move(body));
}

QCoro::Task<AccReceiptCategoryResponse> CustomersApi::updateReceiptCategory(qint64 id, AccJsonObject body)
{
    return m_receiptCategories.update<AccReceiptCategoryResponse>(id, std::move(body));
}

QCoro::Task<> CustomersApi::deleteReceiptCategory(qint64 id)
{
    // As with the other deletes that return an empty task, a failure still reaches the caller
    // although the answer itself is dropped.
    return m_receiptCategories.remove(id);
}
