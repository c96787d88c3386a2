/*
 * Declares the customers repository that works through the service facade, so code holding the
 * AccCustomersRepository interface need not know the service layer. Each call returns a QCoro
 * task, and both the result and a failure reach the caller when it awaits that task. The object
 * has no state of its own that one call could leave for the next.
 */
#pragma once

#include "domain/repositories/acc_customers_repository.h"

// A reference member needs no more than this declaration, so the facade's header is included in
// the .cpp alone.
class AccApi;

// Suppliers, expense classifications and staff over the facade. Holds nothing
// but the facade, which must outlive it.
class AccCustomersRepositoryImpl final : public AccCustomersRepository
{
public:
    explicit AccCustomersRepositoryImpl(AccApi &api)
        : m_api(api)
    {
    }

    QCoro::Task<QList<SupplierEntity>> listSuppliersWithBalance() override;
    QCoro::Task<SupplierEntity> createSupplier(AccJsonObject body) override;
    QCoro::Task<SupplierEntity> updateSupplier(qint64 id, AccJsonObject body) override;
    QCoro::Task<> deleteSupplier(qint64 id) override;
    QCoro::Task<JsonSnapshot> getSupplierStatement(qint64 id, AccPeriod period) override;

    // A default argument is chosen by the static type of the call: this one serves calls made on
    // this class, and calls through the interface use the interface's own. Keep the two equal when
    // changing either.
    QCoro::Task<QList<ExpenseTypeEntity>> listExpenseTypes(bool activeOnly = true) override;
    QCoro::Task<ExpenseTypeEntity> createExpenseType(AccJsonObject body) override;
    QCoro::Task<ExpenseTypeEntity> updateExpenseType(qint64 id, AccJsonObject body) override;
    QCoro::Task<> deleteExpenseType(qint64 id) override;
    QCoro::Task<QList<ExpenseCategoryEntity>> listExpenseCategories() override;
    QCoro::Task<ExpenseCategoryEntity> createExpenseCategory(AccJsonObject body) override;
    QCoro::Task<ExpenseCategoryEntity> updateExpenseCategory(qint64 id,
                                                             AccJsonObject body) override;
    QCoro::Task<> deleteExpenseCategory(qint64 id) override;

    QCoro::Task<StaffListEntity> listStaff(AccStaffQuery query) override;
    QCoro::Task<JsonSnapshot> getStaff(qint64 id, AccPayrollMonth month) override;
    QCoro::Task<JsonSnapshot> createStaff(AccJsonObject body) override;
    QCoro::Task<JsonSnapshot> updateStaff(qint64 id, AccJsonObject body) override;
    QCoro::Task<JsonSnapshot> addStaffTransaction(qint64 id, AccJsonObject body) override;
    QCoro::Task<JsonSnapshot> endStaffEmployment(qint64 id, AccJsonObject body) override;
    QCoro::Task<JsonSnapshot> reactivateStaff(qint64 id) override;
    QCoro::Task<JsonSnapshot> getStaffReport(qint64 id, AccPeriod period) override;

private:
    AccApi &m_api;
};
