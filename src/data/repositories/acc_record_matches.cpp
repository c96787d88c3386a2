/*
 * Builds the descriptions by which a record is found again after the answer to its write was lost.
 * Each function returns a fresh AccRecordMatch by value, filled with JSON key names: the program's
 * own number where there is one, the figures to compare, the keys of line contents and the keys
 * shown to the user. Members not named in a return keep their defaults. The compiler does not
 * check the key names, so a misspelt one still builds; they must agree with the keys the records
 * use.
 */
#include "data/repositories/acc_record_matches.h"

AccRecordMatch accPurchaseMatch()
{
    // Designated initializers have to follow the order in which AccRecordMatch declares its
    // members, so a new one goes in its place and not simply at the end.
    return {.ownNumber = QStringLiteral("invoice_no"),
            .figures = {QStringLiteral("invoice_date"), QStringLiteral("supplier_id"), QStringLiteral("warehouse_id"),
                        QStringLiteral("currency_code"), QStringLiteral("discount"), QStringLiteral("lines")},
            .shownKeys = {QStringLiteral("invoice_no")}};
}

AccRecordMatch accExpenseMatch()
{
    // No ownNumber is set, so the voucher is known by its figures; expense_no serves only to name
    // it to the user.
    return {.figures = {QStringLiteral("expense_date"), QStringLiteral("amount"), QStringLiteral("currency_code"),
                        QStringLiteral("expense_type_id"), QStringLiteral("supplier_id"),
                        QStringLiteral("debt_account_id"), QStringLiteral("payee"), QStringLiteral("notes")},
            .shownKeys = {QStringLiteral("expense_no")}};
}

AccRecordMatch accPurchaseReturnMatch()
{
    // Lines are told apart by line_id. Without shownKeys, this match names no key of its own for
    // the user.
    return {.figures = {QStringLiteral("is_full"), QStringLiteral("reversal_date"), QStringLiteral("notes"),
                        QStringLiteral("lines")},
            .lineItemKeys = {QStringLiteral("line_id")}};
}

AccRecordMatch accItemMatch()
{
    return {.figures = {QStringLiteral("sku"), QStringLiteral("name"), QStringLiteral("name_ar"),
                        QStringLiteral("name_ku"), QStringLiteral("unit_id"), QStringLiteral("barcode")},
            .shownKeys = {QStringLiteral("sku"), QStringLiteral("name")}};
}

AccRecordMatch accUnitMatch()
{
    // Shared by units and warehouses, so a change to these keys affects both.
    return {.figures = {QStringLiteral("code"), QStringLiteral("name"), QStringLiteral("name_ar"),
                        QStringLiteral("name_ku"), QStringLiteral("department")},
            .shownKeys = {QStringLiteral("code"), QStringLiteral("name")}};
}

AccRecordMatch accTransferMatch()
{
    return {.ownNumber = QStringLiteral("reference_no"),
            .figures = {QStringLiteral("transfer_date"), QStringLiteral("from_warehouse_id"),
                        QStringLiteral("to_warehouse_id"), QStringLiteral("notes"), QStringLiteral("lines")},
            .shownKeys = {QStringLiteral("reference_no")}};
}

AccRecordMatch accStockCountMatch()
{
    // The lines of a count hold their quantity under counted_qty, so the key is named here; the
    // other matches keep the default.
    return {.ownNumber = QStringLiteral("reference_no"),
            .figures = {QStringLiteral("count_date"), QStringLiteral("count_type"), QStringLiteral("warehouse_id"),
                        QStringLiteral("notes"), QStringLiteral("lines")},
            .lineQtyKey = QStringLiteral("counted_qty"),
            .shownKeys = {QStringLiteral("reference_no")}};
}

AccRecordMatch accShortageDraftMatch()
{
    // The one match without figures: source_ref alone both finds the draft and names it to the
    // user.
    return {.ownNumber = QStringLiteral("source_ref"), .shownKeys = {QStringLiteral("source_ref")}};
}

AccRecordMatch accIssueDraftMatch()
{
    // One list covers manufacturing and waste drafts, which is why waste_type is among the
    // figures.
    return {.figures = {QStringLiteral("warehouse_id"), QStringLiteral("issue_date"), QStringLiteral("waste_type"),
                        QStringLiteral("notes"), QStringLiteral("lines")},
            .shownKeys = {QStringLiteral("issue_no"), QStringLiteral("reference_no")}};
}

AccRecordMatch accRecipeMatch()
{
    // acc_item_id appears twice with different roles: among the figures it is the stock item the
    // recipe makes, in lineItemKeys it is an item a line uses. A line may name another recipe
    // through child_recipe_id instead.
    return {.figures = {QStringLiteral("recipe_kind"), QStringLiteral("menu_item_id"), QStringLiteral("acc_item_id"),
                        QStringLiteral("portion_qty"), QStringLiteral("portion_unit"), QStringLiteral("warehouse_id"),
                        QStringLiteral("yield_qty"), QStringLiteral("yield_unit"), QStringLiteral("notes"),
                        QStringLiteral("lines")},
            .lineItemKeys = {QStringLiteral("acc_item_id"), QStringLiteral("child_recipe_id")},
            .shownKeys = {QStringLiteral("name"), QStringLiteral("name_ar")}};
}

AccRecordMatch accReceiptMatch()
{
    // The same figures as an expense with the receipt's own date and type keys, but without payee.
    return {.figures = {QStringLiteral("receipt_date"), QStringLiteral("amount"), QStringLiteral("currency_code"),
                        QStringLiteral("receipt_type_id"), QStringLiteral("supplier_id"),
                        QStringLiteral("debt_account_id"), QStringLiteral("notes")},
            .shownKeys = {QStringLiteral("receipt_no")}};
}

AccRecordMatch accCashAccountMatch()
{
    return {.figures = {QStringLiteral("code"), QStringLiteral("name"), QStringLiteral("currency_code"),
                        QStringLiteral("opening_balance")},
            .shownKeys = {QStringLiteral("name"), QStringLiteral("code")}};
}

AccRecordMatch accExchangeMatch()
{
    return {.figures = {QStringLiteral("voucher_date"), QStringLiteral("from_currency"), QStringLiteral("to_currency"),
                        QStringLiteral("from_amount"), QStringLiteral("to_amount"), QStringLiteral("notes")},
            .shownKeys = {QStringLiteral("voucher_no")}};
}

AccRecordMatch accSupplierMatch()
{
    return {.figures = {QStringLiteral("name"), QStringLiteral("code"), QStringLiteral("phone"),
                        QStringLiteral("address")},
            .shownKeys = {QStringLiteral("name")}};
}

AccRecordMatch accDebtAccountMatch()
{
    return {.figures = {QStringLiteral("name"), QStringLiteral("type"), QStringLiteral("notes")},
            .shownKeys = {QStringLiteral("name")}};
}

AccRecordMatch accTypeMatch()
{
    // Starts from the category's match, so a key added there applies to types as well. The copy is
    // local, and changing it leaves accTypeCategoryMatch as it was.
    AccRecordMatch match = accTypeCategoryMatch();
    // Gives five figures: code, name, name_ar and name_ku from the category, then category_id.
    match.figures.append(QStringLiteral("category_id"));
    return match;
}

AccRecordMatch accTypeCategoryMatch()
{
    return {.figures = {QStringLiteral("code"), QStringLiteral("name"), QStringLiteral("name_ar"),
                        QStringLiteral("name_ku")},
            .shownKeys = {QStringLiteral("name"), QStringLiteral("name_ar"), QStringLiteral("code")}};
}

AccRecordMatch accStaffMatch()
{
    return {.figures = {QStringLiteral("name"), QStringLiteral("job_title"), QStringLiteral("phone"),
                        QStringLiteral("hire_date"), QStringLiteral("monthly_salary"), QStringLiteral("salary_currency")},
            .shownKeys = {QStringLiteral("name")}};
}

AccRecordMatch accStaffEntryMatch()
{
    // Notes count as a figure, so they can separate two entries that agree in type, amount,
    // currency and date.
    return {.figures = {QStringLiteral("entry_type"), QStringLiteral("amount"), QStringLiteral("currency_code"),
                        QStringLiteral("entry_date"), QStringLiteral("notes")}};
}

AccRecordMatch accStaffEndMatch()
{
    // Compares just the two fields that ending an employment sets, and not the member's name or
    // salary.
    return {.figures = {QStringLiteral("employment_status"), QStringLiteral("end_date")}};
}
