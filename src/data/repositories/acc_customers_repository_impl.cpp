/*
 * Serves suppliers, expense classifications and staff by passing each call to the facade and
 * mapping what comes back. Suppliers and expense records become entities, singly or as lists,
 * while statements, reports and calls on one staff member give JSON snapshots. Deletions have no
 * answer to map and return the facade's task as it is. Nothing is kept between calls, so a list
 * read earlier does not follow a later write and has to be read again.
 */
#include "data/repositories/acc_customers_repository_impl.h"

#include "domain/mappers/acc_dto_mappers.h"
#include "services/acc_api.h"

#include <utility>

// ---- suppliers ----

QCoro::Task<QList<SupplierEntity>> AccCustomersRepositoryImpl::listSuppliersWithBalance()
{
    // toEntities maps a list and toEntity one object; which one fits depends on what the facade
    // answers with.
    co_return toEntities(co_await m_api.listSuppliersWithBalance());
}

QCoro::Task<SupplierEntity> AccCustomersRepositoryImpl::createSupplier(AccJsonObject body)
{
    // The body is a by-value parameter and lives in the coroutine frame, so the caller's own
    // object may go away while the request is pending. Nothing reads it after the move.
    co_return toEntity(co_await m_api.createSupplier(std::move(body)));
}

QCoro::Task<SupplierEntity> AccCustomersRepositoryImpl::updateSupplier(qint64 id,
                                                                       AccJsonObject body)
{
    co_return toEntity(co_await m_api.updateSupplier(id, std::move(body)));
}

QCoro::Task<> AccCustomersRepositoryImpl::deleteSupplier(qint64 id)
{
    // A plain return, not a coroutine: the caller awaits the facade's task directly. Adding a
    // co_await here means turning this return into co_await or co_return too, as a coroutine may
    // not use return.
    return m_api.deleteSupplier(id);
}

QCoro::Task<JsonSnapshot> AccCustomersRepositoryImpl::getSupplierStatement(qint64 id, AccPeriod period)
{
    co_return toSnapshot(co_await m_api.getSupplierStatement(id, std::move(period)));
}

// ---- expense types and categories ----

QCoro::Task<QList<ExpenseTypeEntity>> AccCustomersRepositoryImpl::listExpenseTypes(bool activeOnly)
{
    co_return toEntities(co_await m_api.listExpenseTypes(activeOnly));
}

QCoro::Task<ExpenseTypeEntity> AccCustomersRepositoryImpl::createExpenseType(AccJsonObject body)
{
    co_return toEntity(co_await m_api.createExpenseType(std::move(body)));
}

QCoro::Task<ExpenseTypeEntity> AccCustomersRepositoryImpl::updateExpenseType(qint64 id,
                                                                             AccJsonObject body)
{
    co_return toEntity(co_await m_api.updateExpenseType(id, std::move(body)));
}

QCoro::Task<> AccCustomersRepositoryImpl::deleteExpenseType(qint64 id)
{
    return m_api.deleteExpenseType(id);
}

QCoro::Task<QList<ExpenseCategoryEntity>> AccCustomersRepositoryImpl::listExpenseCategories()
{
    co_return toEntities(co_await m_api.listExpenseCategories());
}

QCoro::Task<ExpenseCategoryEntity>
AccCustomersRepositoryImpl::createExpenseCategory(AccJsonObject body)
{
    co_return toEntity(co_await m_api.createExpenseCategory(std::move(body)));
}

QCoro::Task<ExpenseCategoryEntity>
AccCustomersRepositoryImpl::updateExpenseCategory(qint64 id, AccJsonObject body)
{
    co_return toEntity(co_await m_api.updateExpenseCategory(id, std::move(body)));
}

QCoro::Task<> AccCustomersRepositoryImpl::deleteExpenseCategory(qint64 id)
{
    return m_api.deleteExpenseCategory(id);
}

// ---- staff ----

QCoro::Task<StaffListEntity> AccCustomersRepositoryImpl::listStaff(AccStaffQuery query)
{
    // The staff list arrives as one object, not as a QList, so it takes toEntity and not
    // toEntities.
    co_return toEntity(co_await m_api.listStaff(std::move(query)));
}

QCoro::Task<JsonSnapshot> AccCustomersRepositoryImpl::getStaff(qint64 id, AccPayrollMonth month)
{
    co_return toSnapshot(co_await m_api.getStaff(id, month));
}

QCoro::Task<JsonSnapshot> AccCustomersRepositoryImpl::createStaff(AccJsonObject body)
{
    // Calls on one member answer with a snapshot, not with the entity listStaff gives; a page that
    // shows the list has to call listStaff again after a write.
    co_return toSnapshot(co_await m_api.createStaff(std::move(body)));
}

QCoro::Task<JsonSnapshot> AccCustomersRepositoryImpl::updateStaff(qint64 id, AccJsonObject body)
{
    co_return toSnapshot(co_await m_api.updateStaff(id, std::move(body)));
}

QCoro::Task<JsonSnapshot> AccCustomersRepositoryImpl::addStaffTransaction(qint64 id,
                                                                          AccJsonObject body)
{
    co_return toSnapshot(co_await m_api.addStaffTransaction(id, std::move(body)));
}

QCoro::Task<JsonSnapshot> AccCustomersRepositoryImpl::endStaffEmployment(qint64 id,
                                                                         AccJsonObject body)
{
    co_return toSnapshot(co_await m_api.endStaffEmployment(id, std::move(body)));
}

QCoro::Task<JsonSnapshot> AccCustomersRepositoryImpl::reactivateStaff(qint64 id)
{
    // No body goes along, unlike endStaffEmployment, whose details come from the caller.
    co_return toSnapshot(co_await m_api.reactivateStaff(id));
}

QCoro::Task<JsonSnapshot> AccCustomersRepositoryImpl::getStaffReport(qint64 id, AccPeriod period)
{
    co_return toSnapshot(co_await m_api.getStaffReport(id, std::move(period)));
}
