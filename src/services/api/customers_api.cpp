/*
 * Covers the requests for suppliers, debt accounts, staff, and the types and categories of
 * expenses and receipts. Methods build a path with accEndpoint, add a query or a JSON body, call
 * the client, and let accReadAs read the answer or accIgnoreAnswer drop it. Statement exports are
 * the exception: they go through exportStatement and give back bytes. JSON bodies are passed on
 * unchecked, so their content is the caller's duty. Updates use PUT for suppliers and debt
 * accounts, but PATCH for staff, types and categories.
 */
#include "services/api/customers_api.h"

#include "core/acc_api_client.h"
#include "core/acc_query.h"
#include "services/api/acc_endpoint.h"

#include <utility>

namespace {

// The period of a statement read: "from" and "to", each only when given.
QString periodQuery(const AccPeriod &period)
{
    // An empty bound is dropped like a missing one. The result is finished text that is appended
    // straight to a path, so it must stay at the end of the address.
    AccQuery query;
    accAddIfNotEmpty(query, QStringLiteral("from"), period.from);
    accAddIfNotEmpty(query, QStringLiteral("to"), period.to);
    return query.toString();
}

QString activeOnlyQuery(bool activeOnly)
{
    // Both values are sent: true gives active_only=1 and false gives active_only=0.
    // listDebtAccounts handles its flag of the same name differently.
    return AccQuery().add(QStringLiteral("active_only"), activeOnly ? 1 : 0).toString();
}

} // namespace

// Only a reference to the client is kept, so the client must outlive this object.
CustomersApi::CustomersApi(AccApiClient &client)
    : m_client(client)
{
}

// ---- suppliers ---------------------------------------------------------------------

QCoro::Task<AccSuppliersListResult> CustomersApi::listSuppliersWithBalance()
{
    // The balance is asked for on every call; the caller has no switch for it.
    const QString query = AccQuery().add(QStringLiteral("with_balance"), 1).toString();
    return accReadAs<AccSuppliersListResult>(m_client.get(accEndpoint("suppliers") + query));
}

QCoro::Task<AccSupplierResponse> CustomersApi::createSupplier(AccJsonObject body)
{
    return accReadAs<AccSupplierResponse>(m_client.post(accEndpoint("suppliers"), std::move(body)));
}

QCoro::Task<AccSupplierResponse> CustomersApi::updateSupplier(qint64 id, AccJsonObject body)
{
    return accReadAs<AccSupplierResponse>(m_client.put(accEndpoint("suppliers", id), std::move(body)));
}

QCoro::Task<> CustomersApi::deleteSupplier(qint64 id)
{
    // The answer's content is dropped, while deleteDebtAccount reads and returns it.
    return accIgnoreAnswer(m_client.del(accEndpoint("suppliers", id)));
}

QCoro::Task<AccSupplierStatementResult> CustomersApi::getSupplierStatement(qint64 id, AccPeriod period)
{
    // The id belongs inside the path and the period behind it, so supplier 5 is read at suppliers,
    // 5, statement, followed by the query.
    const QString path = accEndpoint("suppliers", id, "statement") + periodQuery(period);
    return accReadAs<AccSupplierStatementResult>(m_client.get(path));
}

QCoro::Task<QByteArray> CustomersApi::exportSupplierStatement(qint64 id, AccStatementExportQuery query)
{
    // Supplier and debt exports differ only in this path; the period and currency are handled in
    // exportStatement.
    return exportStatement(accEndpoint("suppliers", id, "statement/export"), std::move(query));
}

// ---- debt accounts -----------------------------------------------------------------

QCoro::Task<AccDebtAccountsListResult> CustomersApi::listDebtAccounts(AccDebtAccountsQuery accounts)
{
    AccQuery query;
    // Each flag is sent in one state only. With balance on and active-only off, the query holds
    // with_balance=1 and active_only=0; with balance off and active-only on, it holds neither and
    // the service's own defaults apply.
    if (accounts.withBalance)
        query.add(QStringLiteral("with_balance"), 1);
    if (!accounts.activeOnly)
        query.add(QStringLiteral("active_only"), 0);
    return accReadAs<AccDebtAccountsListResult>(m_client.get(accEndpoint("debt-accounts") + query.toString()));
}

QCoro::Task<AccDebtAccountResponse> CustomersApi::createDebtAccount(AccJsonObject body)
{
    return accReadAs<AccDebtAccountResponse>(m_client.post(accEndpoint("debt-accounts"), std::move(body)));
}

QCoro::Task<AccDebtAccountResponse> CustomersApi::updateDebtAccount(qint64 id, AccJsonObject body)
{
    return accReadAs<AccDebtAccountResponse>(m_client.put(accEndpoint("debt-accounts", id), std::move(body)));
}

QCoro::Task<AccDebtAccountResponse> CustomersApi::deleteDebtAccount(qint64 id)
{
    // The service's answer is read and returned here, so the caller can see what the service
    // reports about the account after the call.
    return accReadAs<AccDebtAccountResponse>(m_client.del(accEndpoint("debt-accounts", id)));
}

QCoro::Task<AccDebtAccountStatementResult> CustomersApi::getDebtStatement(qint64 id, AccPeriod period)
{
    const QString path = accEndpoint("debt-accounts", id, "statement") + periodQuery(period);
    return accReadAs<AccDebtAccountStatementResult>(m_client.get(path));
}

QCoro::Task<QByteArray> CustomersApi::exportDebtStatement(qint64 id, AccStatementExportQuery query)
{
    return exportStatement(accEndpoint("debt-accounts", id, "statement/export"), std::move(query));
}

// Shared end of both exports. The answer is taken as raw bytes through getBytes and never read as
// JSON, so the caller gets the file content as it came.
QCoro::Task<QByteArray> CustomersApi::exportStatement(QString path, AccStatementExportQuery statement)
{
    AccQuery query;
    accAddIfNotEmpty(query, QStringLiteral("from"), statement.from);
    accAddIfNotEmpty(query, QStringLiteral("to"), statement.to);
    // Unlike the dates, the currency is added without a test for an empty value, so the caller has
    // to set it.
    query.add(QStringLiteral("currency"), statement.currency);
    return m_client.getBytes(path + query.toString());
}

// ---- staff -------------------------------------------------------------------------

QCoro::Task<AccStaffListResult> CustomersApi::listStaff(AccStaffQuery staff)
{
    // The status is encoded like every other value, although the pages only
    // send plain words: no text may add pairs of its own.
    AccQuery query;
    // Status, year and month are all sent without a condition. Nothing here checks that the month
    // lies between 1 and 12.
    query.add(QStringLiteral("status"), staff.status)
        .add(QStringLiteral("year"), staff.year)
        .add(QStringLiteral("month"), staff.month);
    return accReadAs<AccStaffListResult>(m_client.get(accEndpoint("staff") + query.toString()));
}

QCoro::Task<AccStaffWriteResult> CustomersApi::createStaff(AccJsonObject body)
{
    return accReadAs<AccStaffWriteResult>(m_client.post(accEndpoint("staff"), std::move(body)));
}

QCoro::Task<AccStaffDetailResult> CustomersApi::getStaff(qint64 id, AccPayrollMonth payroll)
{
    AccQuery query;
    // The month selects the payroll shown with the person, so it's part of the read and both
    // numbers are always sent.
    query.add(QStringLiteral("year"), payroll.year).add(QStringLiteral("month"), payroll.month);
    return accReadAs<AccStaffDetailResult>(m_client.get(accEndpoint("staff", id) + query.toString()));
}

QCoro::Task<AccStaffWriteResult> CustomersApi::updateStaff(qint64 id, AccJsonObject body)
{
    return accReadAs<AccStaffWriteResult>(m_client.patch(accEndpoint("staff", id), std::move(body)));
}

QCoro::Task<AccStaffWriteResult> CustomersApi::addStaffTransaction(qint64 id, AccJsonObject body)
{
    // The person is named by the id in the path; the body describes just the transaction.
    return accReadAs<AccStaffWriteResult>(m_client.post(accEndpoint("staff", id, "transactions"), std::move(body)));
}

QCoro::Task<AccStaffWriteResult> CustomersApi::endStaffEmployment(qint64 id, AccJsonObject body)
{
    // This is a POST to an address below the person and doesn't delete the record; reactivateStaff
    // is its counterpart.
    return accReadAs<AccStaffWriteResult>(m_client.post(accEndpoint("staff", id, "end-employment"), std::move(body)));
}

QCoro::Task<AccStaffWriteResult> CustomersApi::reactivateStaff(qint64 id)
{
    // There is nothing to say beyond the id, so an empty JSON object serves as the body.
    return accReadAs<AccStaffWriteResult>(m_client.post(accEndpoint("staff", id, "reactivate"), AccJsonObject()));
}

QCoro::Task<AccStaffReportResult> CustomersApi::getStaffReport(qint64 id, AccPeriod period)
{
    AccQuery query;
    // Both keys are always sent, and a missing bound becomes an empty text. With only "from"
    // given, "to" still goes out empty, which periodQuery would leave out; the two can't be
    // swapped without changing the request.
    query.add(QStringLiteral("from"), period.from.value_or(QString()))
        .add(QStringLiteral("to"), period.to.value_or(QString()));
    return accReadAs<AccStaffReportResult>(m_client.get(accEndpoint("staff", id, "report") + query.toString()));
}

// ---- expense types and categories --------------------------------------------------

QCoro::Task<AccExpenseTypesListResult> CustomersApi::listExpenseTypes(bool activeOnly)
{
    // The flag goes out in either state, so asking for inactive types too is an explicit
    // active_only=0.
    const QString path = accEndpoint("expense-types") + activeOnlyQuery(activeOnly);
    return accReadAs<AccExpenseTypesListResult>(m_client.get(path));
}

QCoro::Task<AccExpenseTypeResponse> CustomersApi::createExpenseType(AccJsonObject body)
{
    return accReadAs<AccExpenseTypeResponse>(m_client.post(accEndpoint("expense-types"), std::move(body)));
}

QCoro::Task<AccExpenseTypeResponse> CustomersApi::updateExpenseType(qint64 id, AccJsonObject body)
{
    // PATCH is used here, whereas suppliers and debt accounts are updated with PUT.
    return accReadAs<AccExpenseTypeResponse>(m_client.patch(accEndpoint("expense-types", id), std::move(body)));
}

QCoro::Task<> CustomersApi::deleteExpenseType(qint64 id)
{
    return accIgnoreAnswer(m_client.del(accEndpoint("expense-types", id)));
}

QCoro::Task<AccExpenseCategoriesListResult> CustomersApi::listExpenseCategories()
{
    // Categories take no active-only filter, unlike the types above.
    return accReadAs<AccExpenseCategoriesListResult>(m_client.get(accEndpoint("expense-categories")));
}

QCoro::Task<AccExpenseCategoryResponse> CustomersApi::createExpenseCategory(AccJsonObject body)
{
    return accReadAs<AccExpenseCategoryResponse>(m_client.post(accEndpoint("expense-categories"), std::move(body)));
}

QCoro::Task<AccExpenseCategoryResponse> CustomersApi::updateExpenseCategory(qint64 id, AccJsonObject body)
{
    return accReadAs<AccExpenseCategoryResponse>(
        m_client.patch(accEndpoint("expense-categories", id), std::move(body)));
}

QCoro::Task<> CustomersApi::deleteExpenseCategory(qint64 id)
{
    // Types and categories have separate addresses, so an id of one must not be used with the
    // other.
    return accIgnoreAnswer(m_client.del(accEndpoint("expense-categories", id)));
}

// ---- receipt types and categories --------------------------------------------------

QCoro::Task<AccReceiptTypesListResult> CustomersApi::listReceiptTypes(bool activeOnly)
{
    // Receipt types mirror the expense types, with the same active_only rule, but they have their
    // own address and result types.
    const QString path = accEndpoint("receipt-types") + activeOnlyQuery(activeOnly);
    return accReadAs<AccReceiptTypesListResult>(m_client.get(path));
}

QCoro::Task<AccReceiptTypeResponse> CustomersApi::createReceiptType(AccJsonObject body)
{
    return accReadAs<AccReceiptTypeResponse>(m_client.post(accEndpoint("receipt-types"), std::move(body)));
}

QCoro::Task<AccReceiptTypeResponse> CustomersApi::updateReceiptType(qint64 id, AccJsonObject body)
{
    return accReadAs<AccReceiptTypeResponse>(m_client.patch(accEndpoint("receipt-types", id), std::move(body)));
}

QCoro::Task<> CustomersApi::deleteReceiptType(qint64 id)
{
    return accIgnoreAnswer(m_client.del(accEndpoint("receipt-types", id)));
}

QCoro::Task<AccReceiptCategoriesListResult> CustomersApi::listReceiptCategories()
{
    // Read without any query, like the expense categories.
    return accReadAs<AccReceiptCategoriesListResult>(m_client.get(accEndpoint("receipt-categories")));
}

QCoro::Task<AccReceiptCategoryResponse> CustomersApi::createReceiptCategory(AccJsonObject body)
{
    return accReadAs<AccReceiptCategoryResponse>(m_client.post(accEndpoint("receipt-categories"), std::move(body)));
}

QCoro::Task<AccReceiptCategoryResponse> CustomersApi::updateReceiptCategory(qint64 id, AccJsonObject body)
{
    return accReadAs<AccReceiptCategoryResponse>(
        m_client.patch(accEndpoint("receipt-categories", id), std::move(body)));
}

QCoro::Task<> CustomersApi::deleteReceiptCategory(qint64 id)
{
    // The answer is dropped; a failure of the client's call is the only sign that the category
    // wasn't removed.
    return accIgnoreAnswer(m_client.del(accEndpoint("receipt-categories", id)));
}
