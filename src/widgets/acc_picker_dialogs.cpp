/*
 * Opens the table pickers, each by handing openPicker() its text keys, icon, columns, rows, match
 * function and starting query, and returning the result. The rows stay JSON objects throughout:
 * the cell functions and the match functions read fields from them by key, with the helpers of
 * AccPickerParts. A picker therefore differs from the next mainly in its columns and in the fields
 * its search looks at, and these two lists need to be kept in step by hand.
 */
#include "widgets/acc_picker_dialogs.h"

#include "core/acc_json_coercion.h"
#include "l10n/acc_locale_controller.h"
#include "theme/acc_colors.h"
#include "theme/acc_icons.h"
#include "utils/acc_currency_names.h"
#include "utils/acc_json_display.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_dialog_shell.h"
#include "widgets/acc_picker_parts.h"
#include "widgets/acc_table_picker_dialog.h"

using namespace AccPickerParts;

namespace {

// Found by code, by the name in the interface language, or by the names of
// the languages the service always fills.
bool matchesClassification(const AccJsonObject &row, const QString &query)
{
    // Shared by both category pickers and the unit picker, so a field added here widens the search
    // in all three.
    return anyContains({textOf(row, "code"), nameOf(row), joined(row, {"name", "name_ar", "name_ku"})}, query);
}

// ---- Items ----

// "code — name", the name alone without a code, the code alone without a name.
QString unitText(const AccJsonObject &item)
{
    // The unit is an object nested in the item; an item without one shows a dash.
    const AccJsonObject *unit = asMap(item, "unit");
    if (!unit)
        return accDash;
    // Trimmed, so a code of blanks counts as none. Code "KG" with name "Kilogram" gives "KG —
    // Kilogram".
    const QString code = accJsonTrimmed(*unit, "code");
    const QString name = nameOf(*unit);
    if (code.isEmpty())
        return name;
    // A dash from nameOf() is taken as no name; without this test the dash would be joined to the
    // code as if it were one.
    if (name == accDash)
        return code;
    return code + QStringLiteral(" \u2014 ") + name;
}

AccTableCell quantityCell(const AccJsonObject &item, const QHash<qint64, double> &quantities)
{
    // Quantities are looked up by item id. An item absent from the table shows a muted 0, so it
    // looks no different from one listed with none in stock.
    const auto found = quantities.constFind(idOf(item));
    if (found == quantities.constEnd())
        return AccTablePickerCells::text(QStringLiteral("0"), AccColors::mutedText, 700);
    const double quantity = *found;
    // The isolation keeps the amount's sign and digits in left-to-right order inside right-to-left
    // text. Zero and negative amounts are muted, only those above zero get the full text colour.
    return AccTablePickerCells::text(accLtrIsolated(accFormatAmount(quantity)),
                                     quantity > 0 ? AccColors::text : AccColors::mutedText, 700);
}

// The quantity column's function captures its own copy of the table, because it is called for
// cells after this function has returned. QHash shares its data, so the copies are cheap.
QList<Column> itemColumns(QHash<qint64, double> quantities)
{
    return {
        {.labelKey = QStringLiteral("items.colSku"), .width = 90, .minWidth = 64,
         .cell = [](int, const AccJsonObject &row) { return keyCell(textOf(row, "sku")); }},
        nameColumn("items.colName", 180, 96),
        {.labelKey = QStringLiteral("items.colUnit"), .width = 100, .minWidth = 72,
         .cell = [](int, const AccJsonObject &row) { return plainCell(unitText(row)); }},
        {.labelKey = QStringLiteral("purchases.colWarehouseQty"), .align = AccAlign::center, .width = 88,
         .minWidth = 64,
         .cell = [quantities](int, const AccJsonObject &row) { return quantityCell(row, quantities); }},
        textColumn("items.colBarcode", 88, 64, "barcode"),
    };
}

} // namespace

AccPickerResult showAccPurchaseWarehousePickerDialog(QWidget *context, AccPickerRows rows, QString initialQuery)
{
    // The rows and the query are moved on to the dialog and must not be used here afterwards.
    return openPicker(context,
                      {"purchases.warehousePickerTitle", "purchases.warehousePickerSearchHint",
                       "purchases.warehousePickerEmpty"},
                      AccIcons::warehouse,
                      {codeColumn("warehouses.colCode", 90, 64), nameColumn("warehouses.colName", 180, 96),
                       textColumn("warehouses.colDepartment", 100, 72, "department")},
                      std::move(rows),
                      [](const AccJsonObject &row, const QString &query) {
                          // Written out instead of using matchesClassification() because it also
                          // looks in "name_fa". The department is shown as a column but is not
                          // searched.
                          return anyContains({textOf(row, "code"), nameOf(row),
                                              joined(row, {"name", "name_ar", "name_ku", "name_fa"})},
                                             query);
                      },
                      std::move(initialQuery));
}

AccPickerResult showAccReceiptTypePickerDialog(QWidget *context, AccPickerRows rows, QString initialQuery)
{
    // Takes its title from the form field's label, and passes the "type required" text in the
    // place where the warehouse picker passes its text for an empty list.
    return openPicker(context, {"receipts.fieldType", "receipts.typeLookupHint", "receipts.typeRequired"},
                      AccIcons::requestQuote,
                      {codeColumn("receipt_type.colCode", 90, 64), nameColumn("receipt_type.colName", 200, 96),
                       categoryColumn("receipt_type.colCategory", 120, 72)},
                      std::move(rows), matchesCodeOrName, std::move(initialQuery));
}

AccPickerResult showAccPurchaseItemPickerDialog(QWidget *context, AccPickerRows rows, QString initialQuery,
                                                AccPickerSearch asyncSearch,
                                                QHash<qint64, double> warehouseQtyByItemId)
{
    // The only picker here with a fourth text key, for the count, and with a search function of
    // the caller's. Arguments go by position, so the default height has to be written out for the
    // 820 to follow it.
    return openPicker(context,
                      {"purchases.itemPickerTitle", "purchases.itemPickerSearchHint", "purchases.itemPickerEmpty",
                       "purchases.itemPickerCount"},
                      AccIcons::inventory2, itemColumns(std::move(warehouseQtyByItemId)), std::move(rows),
                      [](const AccJsonObject &row, const QString &query) {
                          // Looks in the SKU, the "name" field and the barcode; the unit and the
                          // quantity are shown but not searched.
                          return anyContains({textOf(row, "sku"), textOf(row, "name"), textOf(row, "barcode")},
                                             query);
                      },
                      std::move(initialQuery), std::move(asyncSearch), AccDialogShell::defaultMaxHeight, 820);
}

AccPickerResult showAccReceiptCategoryPickerDialog(QWidget *context, AccPickerRows rows, QString initialQuery)
{
    // Has the same shape as the expense category picker below, with text keys of its own; a change
    // to columns or search in one usually belongs in the other.
    return openPicker(context,
                      {"receipt_type.categoryPickerTitle", "receipt_type.searchCategoriesHint",
                       "receipt_type.categoryPickerEmpty"},
                      AccIcons::folder,
                      {codeColumn("receipt_type.colCode", 90, 64), nameColumn("receipt_type.colName", 220, 96)},
                      std::move(rows), matchesClassification, std::move(initialQuery));
}

AccPickerResult showAccExpenseCategoryPickerDialog(QWidget *context, AccPickerRows rows, QString initialQuery)
{
    return openPicker(
        context, {"expense.categoryPickerTitle", "expense.searchCategoriesHint", "expense.categoryPickerEmpty"},
        AccIcons::folder, {codeColumn("expense.colCode", 90, 64), nameColumn("expense.colName", 220, 96)},
        std::move(rows), matchesClassification, std::move(initialQuery));
}

AccPickerResult showAccExpenseTypePickerDialog(QWidget *context, AccPickerRows rows, QString initialQuery)
{
    // Built like the receipt type picker: code, name and category columns, with the "type
    // required" text again in third place.
    return openPicker(context, {"expenses.fieldType", "expenses.searchHint", "expenses.typeRequired"},
                      AccIcons::accountBalanceWallet,
                      {codeColumn("expense.colCode", 90, 64), nameColumn("expense.colName", 200, 96),
                       categoryColumn("expense.colCategory", 120, 72)},
                      std::move(rows), matchesCodeOrName, std::move(initialQuery));
}

namespace {

// Prefers the ready-made label, falls back to the raw type, and shows a dash when the row has
// neither.
QString debtTypeOf(const AccJsonObject &row)
{
    if (const std::optional<QString> label = asString(row, "type_label"))
        return *label;
    return textOf(row, "type", accDash);
}

} // namespace

AccPickerResult showAccDebtAccountPickerDialog(QWidget *context, AccPickerRows rows, QString initialQuery)
{
    return openPicker(
        context,
        {"receipts.debtAccountPickerTitle", "receipts.debtAccountPickerSearchHint", "receipts.debtAccountPickerEmpty"},
        AccIcons::accountBalance,
        {{.labelKey = QStringLiteral("common.rowNum"), .width = 64, .minWidth = 48,
          .cell = [](int, const AccJsonObject &row) { return keyCell(textOf(row, "id", accDash)); }},
         {.labelKey = QStringLiteral("debt_statement.fieldName"), .width = 200, .minWidth = 96,
          .cell = [](int, const AccJsonObject &row) { return plainCell(textOf(row, "name")); }},
         {.labelKey = QStringLiteral("suppliers.colType"), .width = 110, .minWidth = 72,
          .cell = [](int, const AccJsonObject &row) { return plainCell(debtTypeOf(row)); }}},
        std::move(rows),
        [](const AccJsonObject &row, const QString &query) {
            // Makes the same choice as debtTypeOf(), so the search sees the type text on display:
            // a row with type "loan" and label "Credit" is matched on "Credit", not on "loan". The
            // dash for a missing type is left out, as it is no content to search for.
            const std::optional<QString> label = asString(row, "type_label");
            return anyContains({textOf(row, "name"), label ? *label : textOf(row, "type"), textOf(row, "id")},
                               query);
        },
        std::move(initialQuery));
}

AccPickerResult showAccPurchaseSupplierPickerDialog(QWidget *context, AccPickerRows rows, QString initialQuery)
{
    return openPicker(
        context,
        {"purchases.supplierPickerTitle", "purchases.supplierPickerSearchHint", "purchases.supplierPickerEmpty"},
        AccIcons::localShipping,
        {{.labelKey = QStringLiteral("suppliers.fieldCode"), .width = 90, .minWidth = 64,
          .cell = [](int, const AccJsonObject &row) { return keyCell(textOf(row, "code", accDash)); }},
         {.labelKey = QStringLiteral("suppliers.fieldName"), .width = 180, .minWidth = 96,
          .cell = [](int, const AccJsonObject &row) { return plainCell(textOf(row, "name")); }},
         textColumn("suppliers.fieldPhone", 110, 72, "phone")},
        std::move(rows),
        [](const AccJsonObject &row, const QString &query) {
            // Covers exactly the three columns shown. The dash that stands for a missing code is
            // display only and is not searched.
            return anyContains({textOf(row, "code"), textOf(row, "name"), textOf(row, "phone")}, query);
        },
        std::move(initialQuery));
}

AccPickerResult showAccUnitPickerDialog(QWidget *context, AccPickerRows rows, QString initialQuery)
{
    // The "name_ar" column stands beside the name in the interface language, and
    // matchesClassification() searches both.
    return openPicker(context, {"items.unitPickerTitle", "items.unitPickerSearchHint", "items.unitPickerEmpty"},
                      AccIcons::straighten,
                      {codeColumn("units.colCode", 90, 64), nameColumn("units.colName", 180, 96),
                       textColumn("units.colNameAr", 120, 72, "name_ar")},
                      std::move(rows), matchesClassification, std::move(initialQuery));
}

namespace {

QString currencyNameOf(const AccJsonObject &row)
{
    // The language is read on each call rather than kept, so the name follows the interface
    // language in use at that moment.
    return AccCurrencyNames::fromCurrencyRow(AccJson(row), accLanguage());
}

} // namespace

AccPickerResult showAccPurchaseCurrencyPickerDialog(QWidget *context, AccPickerRows rows, QString initialQuery)
{
    // The code and name headings reuse the text keys of the warehouses, so rewording those changes
    // this dialog too.
    return openPicker(
        context,
        {"purchases.currencyPickerTitle", "purchases.currencyPickerSearchHint", "purchases.currencyPickerEmpty"},
        AccIcons::payments,
        {codeColumn("warehouses.colCode", 80, 56),
         {.labelKey = QStringLiteral("warehouses.colName"), .width = 160, .minWidth = 96,
          .cell = [](int, const AccJsonObject &row) { return plainCell(currencyNameOf(row)); }},
         {.labelKey = QStringLiteral("purchases.fieldExchangeRate"), .align = AccAlign::center, .width = 100,
          .minWidth = 72,
          .cell = [](int, const AccJsonObject &row) {
              // A row without an exchange rate shows 1 instead of a blank or a dash.
              return plainCell(textOf(row, "exchange_rate", QStringLiteral("1")));
          }}},
        std::move(rows),
        [](const AccJsonObject &row, const QString &query) {
            // Searches the name as displayed as well as the stored "name", so a currency is found
            // by either when the two differ.
            return anyContains({textOf(row, "code"), currencyNameOf(row), textOf(row, "name")}, query);
        },
        std::move(initialQuery));
}
