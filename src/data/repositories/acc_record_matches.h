#pragma once

#include "data/repositories/acc_written_record.h"

// How each family of records knows the one a write of its body made or
// changed, once the write's answer was lost (accFindCreated, accFindChanged):
// by the number the program gave it, else by its own figures, and what the
// user knows it by. One place for every family, beside the repositories that
// read them.

// ---- purchases ------------------------------------------------------------------------------

// A purchase invoice: its number ("invoice_no", the program's own).
AccRecordMatch accPurchaseMatch();
// A payment voucher: date, amount, currency, type or supplier (and payee)
// or debt account, notes; known by "expense_no".
AccRecordMatch accExpenseMatch();
// The return draft kept on a purchase: its lines (line id, quantity).
AccRecordMatch accPurchaseReturnMatch();

// ---- inventory ------------------------------------------------------------------------------

// An item: SKU, names, unit, barcode; known by its SKU.
AccRecordMatch accItemMatch();
// A unit or a warehouse: code and names (and department); known by its code.
AccRecordMatch accUnitMatch();
// A transfer: its reference (the program's own).
AccRecordMatch accTransferMatch();
// A stock count: its reference (the program's own).
AccRecordMatch accStockCountMatch();
// The manufacturing draft of a count's shortage: the count's reference as
// its "source_ref".
AccRecordMatch accShortageDraftMatch();
// A manufacturing or waste issue draft: warehouse, date, (waste type),
// notes, lines.
AccRecordMatch accIssueDraftMatch();
// A recipe: what it makes (menu item or stock item), portion and yield,
// warehouse, notes, lines; known by its name.
AccRecordMatch accRecipeMatch();

// ---- cash ----------------------------------------------------------------------------------

// A receipt voucher: as the expense; known by "receipt_no".
AccRecordMatch accReceiptMatch();
// A cash account: code, name, currency, opening balance; known by its name.
AccRecordMatch accCashAccountMatch();
// A currency exchange: date, the two currencies and amounts, notes.
AccRecordMatch accExchangeMatch();

// ---- customers ------------------------------------------------------------------------------

// A supplier: name, code, phone, address; known by its name.
AccRecordMatch accSupplierMatch();
// A debt account: name, type, notes; known by its name.
AccRecordMatch accDebtAccountMatch();
// An expense or receipt type (with its category) or category: code and
// names; known by its name.
AccRecordMatch accTypeMatch();
AccRecordMatch accTypeCategoryMatch();
// A member of the payroll staff: name, job title, phone, hire date, salary
// and its currency; known by the name.
AccRecordMatch accStaffMatch();
// A payroll entry (advance, deduction, payment): type, amount, currency,
// date, notes.
AccRecordMatch accStaffEntryMatch();
// An end of employment: the status and the end date the staff record holds.
AccRecordMatch accStaffEndMatch();
