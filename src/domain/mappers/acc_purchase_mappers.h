#pragma once

#include "domain/entities/acc_purchase_entities.h"
#include "models/acc_expense.h"
#include "models/acc_post_batch_result.h"
#include "models/acc_purchase.h"

// Purchase invoices, expenses and batch postings: records to entities and back.

PurchaseEntity toEntity(const AccPurchase &purchase);
// The saved purchase of the answer.
PurchaseEntity toEntity(const AccPurchaseResponse &response);
AccPurchase toDto(const PurchaseEntity &purchase);

ExpenseEntity toEntity(const AccExpense &expense);
// The expense's keys are read from the top level of the answer; whatever else
// it holds ("expense", "message" ...) stays in extra().
ExpenseEntity toEntity(const AccExpenseResponse &response);
AccExpense toDto(const ExpenseEntity &expense);

PostBatchEntity toEntity(const AccPostBatchResult &result);
