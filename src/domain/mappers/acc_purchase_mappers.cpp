/*
 * Converts purchases and expenses between service records and domain entities, and turns the
 * answer to a batch posting into an empty marker. Typed fields are optional in both directions, so
 * toDto writes only those that hold a value and then adds the extra keys.
 */
#include "domain/mappers/acc_purchase_mappers.h"

#include "domain/mappers/acc_dto_writer.h"

PurchaseEntity toEntity(const AccPurchase &purchase)
{
    // These five keys are the ones toDto writes itself; one missing here would stay in extra and
    // overwrite the typed value on the way back.
    return PurchaseEntity(purchase.id(), purchase.status(), purchase.date(), purchase.supplierId(),
                          purchase.total(),
                          extraFromJson(purchase.json(),
                                        {"id", "status", "date", "supplier_id", "total"}));
}

PurchaseEntity toEntity(const AccPurchaseResponse &response)
{
    return toEntity(response.purchase);
}

AccPurchase toDto(const PurchaseEntity &purchase)
{
    return AccPurchase(AccDtoWriter()
                           .putIfSet("id", purchase.id())
                           .putIfSet("status", purchase.status())
                           .putIfSet("date", purchase.date())
                           .putIfSet("supplier_id", purchase.supplierId())
                           .putIfSet("total", purchase.total())
                           .putExtra(purchase.extra())
                           .take());
}

ExpenseEntity toEntity(const AccExpense &expense)
{
    return ExpenseEntity(expense.id(), expense.status(), expense.date(), expense.amount(),
                         expense.expenseTypeId(),
                         extraFromJson(expense.json(),
                                       {"id", "status", "date", "amount", "expense_type_id"}));
}

ExpenseEntity toEntity(const AccExpenseResponse &response)
{
    // Unlike the purchase answer, which holds a separate purchase record, this answer is itself
    // read as the expense row. Its keys beyond the five typed ones therefore end up in extra.
    return toEntity(AccExpense(response.json()));
}

AccExpense toDto(const ExpenseEntity &expense)
{
    // An amount of 0 is still written, because putIfSet looks only at whether a value is present.
    return AccExpense(AccDtoWriter()
                          .putIfSet("id", expense.id())
                          .putIfSet("status", expense.status())
                          .putIfSet("date", expense.date())
                          .putIfSet("amount", expense.amount())
                          .putIfSet("expense_type_id", expense.expenseTypeId())
                          .putExtra(expense.extra())
                          .take());
}

PostBatchEntity toEntity(const AccPostBatchResult &)
{
    // The answer's content is not read, so a caller that needs details from it has to take them
    // before this mapping.
    return PostBatchEntity();
}
