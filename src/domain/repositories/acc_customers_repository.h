/*
 * Declares the asynchronous operations on suppliers, expense types and categories, and staff as an
 * abstract interface. Each call hands back a QCoro task, so the caller gets the result by awaiting
 * it. Bodies are passed by value, which lets a coroutine implementation keep its own copy while it
 * is suspended. Suppliers, expense types and categories come back as typed entities, the statement
 * and single staff answers as JSON snapshots.
 */
#pragma once

#include "core/acc_json.h"
#include "domain/entities/acc_customer_entities.h"
#include "domain/value_objects/acc_json_snapshot.h"
#include "models/acc_queries.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// Suppliers, expense types and categories, and the payroll staff.
//
// Nothing is caught: AccApiException and the transport exceptions reach the
// caller unchanged.
class AccCustomersRepository
{
public:
    // Virtual, so that an implementation held through this interface is destroyed completely.
    virtual ~AccCustomersRepository() = default;

    // Every supplier with its balance.
    virtual QCoro::Task<QList<SupplierEntity>> listSuppliersWithBalance() = 0;
    virtual QCoro::Task<SupplierEntity> createSupplier(AccJsonObject body) = 0;
    virtual QCoro::Task<SupplierEntity> updateSupplier(qint64 id, AccJsonObject body) = 0;
    virtual QCoro::Task<> deleteSupplier(qint64 id) = 0;
    // The whole statement of the period.
    virtual QCoro::Task<JsonSnapshot> getSupplierStatement(qint64 id, AccPeriod period) = 0;

    // The default is taken from the static type at the call: a different default in an override
    // would not apply to calls made through this interface.
    virtual QCoro::Task<QList<ExpenseTypeEntity>> listExpenseTypes(bool activeOnly = true) = 0;
    virtual QCoro::Task<ExpenseTypeEntity> createExpenseType(AccJsonObject body) = 0;
    virtual QCoro::Task<ExpenseTypeEntity> updateExpenseType(qint64 id, AccJsonObject body) = 0;
    virtual QCoro::Task<> deleteExpenseType(qint64 id) = 0;
    virtual QCoro::Task<QList<ExpenseCategoryEntity>> listExpenseCategories() = 0;
    virtual QCoro::Task<ExpenseCategoryEntity> createExpenseCategory(AccJsonObject body) = 0;
    virtual QCoro::Task<ExpenseCategoryEntity> updateExpenseCategory(qint64 id,
                                                                     AccJsonObject body) = 0;
    virtual QCoro::Task<> deleteExpenseCategory(qint64 id) = 0;

    // The payroll register of a month; the other staff answers come whole.
    virtual QCoro::Task<StaffListEntity> listStaff(AccStaffQuery query) = 0;
    // A month is needed besides the id, while getStaffReport() takes a period instead.
    virtual QCoro::Task<JsonSnapshot> getStaff(qint64 id, AccPayrollMonth month) = 0;
    virtual QCoro::Task<JsonSnapshot> createStaff(AccJsonObject body) = 0;
    virtual QCoro::Task<JsonSnapshot> updateStaff(qint64 id, AccJsonObject body) = 0;
    virtual QCoro::Task<JsonSnapshot> addStaffTransaction(qint64 id, AccJsonObject body) = 0;
    virtual QCoro::Task<JsonSnapshot> endStaffEmployment(qint64 id, AccJsonObject body) = 0;
    virtual QCoro::Task<JsonSnapshot> reactivateStaff(qint64 id) = 0;
    virtual QCoro::Task<JsonSnapshot> getStaffReport(qint64 id, AccPeriod period) = 0;
};
