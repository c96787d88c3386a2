/*
 * Converts suppliers, staff members, expense types and expense categories between service records
 * and domain entities. Every toEntity for a single row splits it in two: the keys named in its
 * extraFromJson call become typed fields or names, and the others travel untouched in extra. The
 * matching toDto joins the halves again, extra last. When a typed field is added, its key has to
 * go into both functions, since a key still in extra would overwrite the typed value. The
 * overloads for answers only pick out the saved record and pass it to the row mapper.
 */
#include "domain/mappers/acc_customer_mappers.h"

#include "domain/mappers/acc_dto_writer.h"

SupplierEntity toEntity(const AccSupplier &supplier)
{
    // Only the name falls back to empty text; phone and balance are passed on as they are, so
    // toDto can leave them out when unset.
    return SupplierEntity(supplier.id(), supplier.name().value_or(QString()), supplier.phone(),
                          supplier.balance(), supplier.isActive(),
                          extraFromJson(supplier.json(),
                                        {"id", "name", "phone", "balance", "is_active"}));
}

SupplierEntity toEntity(const AccSupplierResponse &response)
{
    return toEntity(response.supplier);
}

AccSupplier toDto(const SupplierEntity &supplier)
{
    // putIfSet tests whether a value is present, not whether it is zero: a balance of 0 is
    // written, an unset balance is not.
    return AccSupplier(AccDtoWriter()
                           .putIfSet("id", supplier.id())
                           .put("name", supplier.name())
                           .putIfSet("phone", supplier.phone())
                           .putIfSet("balance", supplier.balance())
                           .put("is_active", supplier.isActive())
                           .putExtra(supplier.extra())
                           .take());
}

StaffMemberEntity toEntity(const AccStaffMember &member)
{
    return StaffMemberEntity(member.id(), member.name().value_or(QString()), member.status(),
                             extraFromJson(member.json(), {"id", "name", "status"}));
}

AccStaffMember toDto(const StaffMemberEntity &member)
{
    return AccStaffMember(AccDtoWriter()
                              .putIfSet("id", member.id())
                              .put("name", member.name())
                              .putIfSet("status", member.status())
                              .putExtra(member.extra())
                              .take());
}

StaffListEntity toEntity(const AccStaffListResult &list)
{
    // The members are mapped one by one for typed access, while the snapshot keeps whatever else
    // the answer holds beside them.
    return StaffListEntity(toEntities(list.staff), toSnapshot(list.raw));
}

ExpenseTypeEntity toEntity(const AccExpenseType &type)
{
    // "name" is missing from this list on purpose: it stays in extra, and putExtra writes it after
    // putNames, so the service's own text wins in toDto.
    return ExpenseTypeEntity(type.id(), type.categoryId(), namesFromJson(type.json()),
                             type.isActive(),
                             extraFromJson(type.json(), {"id", "category_id", "name_ar",
                                                         "name_ku", "is_active"}));
}

ExpenseTypeEntity toEntity(const AccExpenseTypeResponse &response)
{
    return toEntity(response.expenseType);
}

AccExpenseType toDto(const ExpenseTypeEntity &type)
{
    return AccExpenseType(AccDtoWriter()
                              .putIfSet("id", type.id())
                              .putIfSet("category_id", type.categoryId())
                              .putNames(type.names())
                              .put("is_active", type.isActive())
                              .putExtra(type.extra())
                              .take());
}

ExpenseCategoryEntity toEntity(const AccExpenseCategory &category)
{
    return ExpenseCategoryEntity(category.id(), namesFromJson(category.json()),
                                 category.isActive(),
                                 extraFromJson(category.json(),
                                               {"id", "name_ar", "name_ku", "is_active"}));
}

ExpenseCategoryEntity toEntity(const AccExpenseCategoryResponse &response)
{
    return toEntity(response.category);
}

AccExpenseCategory toDto(const ExpenseCategoryEntity &category)
{
    // putNames has to come before putExtra; the other way round, the "name" made from the names
    // would replace the original one.
    return AccExpenseCategory(AccDtoWriter()
                                  .putIfSet("id", category.id())
                                  .putNames(category.names())
                                  .put("is_active", category.isActive())
                                  .putExtra(category.extra())
                                  .take());
}
