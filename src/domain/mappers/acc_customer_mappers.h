#pragma once

#include "domain/entities/acc_customer_entities.h"
#include "models/acc_customer_models.h"

// Suppliers, staff, expense types and expense categories: records to entities
// and back. Expense types and categories keep their plain "name" in extra() as
// the service sent it: their names keep only what they can show, and the way
// back must not lose the original.

SupplierEntity toEntity(const AccSupplier &supplier);
// The saved supplier of the answer.
SupplierEntity toEntity(const AccSupplierResponse &response);
AccSupplier toDto(const SupplierEntity &supplier);

StaffMemberEntity toEntity(const AccStaffMember &member);
AccStaffMember toDto(const StaffMemberEntity &member);
// Every member in order, and the whole answer.
StaffListEntity toEntity(const AccStaffListResult &list);

ExpenseTypeEntity toEntity(const AccExpenseType &type);
ExpenseTypeEntity toEntity(const AccExpenseTypeResponse &response);
AccExpenseType toDto(const ExpenseTypeEntity &type);

ExpenseCategoryEntity toEntity(const AccExpenseCategory &category);
ExpenseCategoryEntity toEntity(const AccExpenseCategoryResponse &response);
AccExpenseCategory toDto(const ExpenseCategoryEntity &category);
