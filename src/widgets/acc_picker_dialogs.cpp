#include "widgets/acc_picker_dialogs.h"

#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "l10n/acc_localized_name.h"
#include "models/acc_item.h"
#include "screens/modules/recipes/acc_recipe_display.h"
#include "services/acc_api.h"
#include "theme/acc_icons.h"
#include "utils/acc_currency_names.h"
#include "utils/acc_json_display.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_table_picker_dialog.h"

#include <initializer_list>

namespace {

using Column = AccTableColumn<AccJsonObject>;
using Matches = AccTablePicker<AccJsonObject>::Matches;

const QString kDash = QStringLiteral("\u2014");

// The label keys of a picker's title, search hint and empty text.
struct PickerTexts
{
    const char *title;
    const char *searchHint;
    const char *emptyText;
};

AccLocale language()
{
    return AccLocaleController::instance()->locale();
}

// The key's text form as the service sent it; `missing` when absent or null.
QString textOf(const AccJsonObject &row, const char *key, const QString &missing = QString())
{
    return asString(row, key).value_or(missing);
}

QString nameOf(const AccJsonObject &row)
{
    return AccLocalizedName::resolve(row, language());
}

QString categoryNameOf(const AccJsonObject &row)
{
    const AccJsonObject *category = asMap(row, "category");
    return category ? nameOf(*category) : kDash;
}

// The keys' texts joined with single blanks (a missing key gives an empty text).
QString joined(const AccJsonObject &row, std::initializer_list<const char *> keys)
{
    QStringList texts;
    for (const char *key : keys)
        texts << textOf(row, key);
    return texts.join(QLatin1Char(' '));
}

// The id read as an integer; 0 when it cannot be read.
qint64 idOf(const AccJsonObject &row)
{
    return asInt(row, "id").value_or(0);
}

// Whether any of `texts`, lower-cased, contains `query` lower-cased.
bool anyContains(std::initializer_list<QString> texts, const QString &query)
{
    const QString needle = query.toLower();
    for (const QString &text : texts)
        if (text.toLower().contains(needle))
            return true;
    return false;
}

// A whole figure above zero in "#,##0"; "—" otherwise.
QString positiveWholeAmount(std::optional<double> value)
{
    return value && *value > 0 ? accFormatWholeAmount(*value) : kDash;
}

AccTableCell plainCell(const QString &text)
{
    return AccTablePickerCells::text(text);
}

// Key style: extra bold in the accent red.
AccTableCell keyCell(const QString &text)
{
    return AccTablePickerCells::text(text, AccColors::primary, 800);
}

Column codeColumn(const char *labelKey, qreal width, qreal minWidth)
{
    return {.labelKey = QString::fromLatin1(labelKey), .width = width, .minWidth = minWidth,
            .cell = [](int, const AccJsonObject &row) { return keyCell(textOf(row, "code")); }};
}

Column nameColumn(const char *labelKey, qreal width, qreal minWidth)
{
    return {.labelKey = QString::fromLatin1(labelKey), .width = width, .minWidth = minWidth,
            .cell = [](int, const AccJsonObject &row) { return plainCell(nameOf(row)); }};
}

Column categoryColumn(const char *labelKey, qreal width, qreal minWidth)
{
    return {.labelKey = QString::fromLatin1(labelKey), .width = width, .minWidth = minWidth,
            .cell = [](int, const AccJsonObject &row) { return plainCell(categoryNameOf(row)); }};
}

// The key's text, or "—" when it is missing.
Column textColumn(const char *labelKey, qreal width, qreal minWidth, const char *key)
{
    return {.labelKey = QString::fromLatin1(labelKey), .width = width, .minWidth = minWidth,
            .cell = [key](int, const AccJsonObject &row) { return plainCell(textOf(row, key, kDash)); }};
}

// Found by code or by the name in the interface language.
bool matchesCodeOrName(const AccJsonObject &row, const QString &query)
{
    return anyContains({textOf(row, "code"), nameOf(row)}, query);
}

// ...or by the names of the languages the service always fills.
bool matchesClassification(const AccJsonObject &row, const QString &query)
{
    return anyContains({textOf(row, "code"), nameOf(row), joined(row, {"name", "name_ar", "name_ku"})}, query);
}

AccPickerResult openPicker(QWidget *context, PickerTexts texts, char16_t icon, QList<Column> columns,
                           AccPickerRows rows, Matches matches, QString initialQuery, AccPickerSearch search = {},
                           qreal maxHeight = AccDialogShell::defaultMaxHeight, qreal maxWidth = 560)
{
    return showAccTablePickerDialog<AccJsonObject>(
        context, accT(QString::fromLatin1(texts.title)), icon, std::move(columns), std::move(rows),
        std::move(matches), std::move(initialQuery), accT(QString::fromLatin1(texts.searchHint)),
        accT(QString::fromLatin1(texts.emptyText)), accT(QStringLiteral("purchases.itemPickerCount")),
        std::move(search), maxHeight, maxWidth);
}

// ---- Items ----

// "code — name", the name alone without a code, the code alone without a name.
QString unitText(const AccJsonObject &item)
{
    const AccJsonObject *unit = asMap(item, "unit");
    if (!unit)
        return kDash;
    const QString code = accJsonTrimmed(*unit, "code");
    const QString name = nameOf(*unit);
    if (code.isEmpty())
        return name;
    if (name == kDash)
        return code;
    return code + QStringLiteral(" \u2014 ") + name;
}

AccTableCell quantityCell(const AccJsonObject &item, const QHash<qint64, double> &quantities)
{
    const auto found = quantities.constFind(idOf(item));
    if (found == quantities.constEnd())
        return AccTablePickerCells::text(QStringLiteral("0"), AccColors::mutedText, 700);
    const double quantity = *found;
    return AccTablePickerCells::text(accLtrIsolated(accFormatAmount(quantity)),
                                     quantity > 0 ? AccColors::text : AccColors::mutedText, 700);
}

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

// ---- Recipes ----

AccTableCell kindCell(const AccJsonObject &recipe)
{
    if (asString(recipe, "recipe_kind") == QStringLiteral("prep"))
        return AccTablePickerCells::text(accT(QStringLiteral("recipes.kindPrepBadge")), AccColors::mutedText, 700);
    return AccTablePickerCells::text(accT(QStringLiteral("recipes.kindMenu")), AccColors::primary, 700);
}

std::optional<double> recipeCost(const AccJsonObject &recipe)
{
    const std::optional<double> perPortion = asDouble(recipe, "cost_per_portion");
    return perPortion ? perPortion : asDouble(recipe, "unit_cost");
}

} // namespace

AccPickerResult showAccPurchaseWarehousePickerDialog(QWidget *context, AccPickerRows rows, QString initialQuery)
{
    return openPicker(context,
                      {"purchases.warehousePickerTitle", "purchases.warehousePickerSearchHint",
                       "purchases.warehousePickerEmpty"},
                      AccIcons::warehouse,
                      {codeColumn("warehouses.colCode", 90, 64), nameColumn("warehouses.colName", 180, 96),
                       textColumn("warehouses.colDepartment", 100, 72, "department")},
                      std::move(rows),
                      [](const AccJsonObject &row, const QString &query) {
                          return anyContains({textOf(row, "code"), nameOf(row),
                                              joined(row, {"name", "name_ar", "name_ku", "name_fa"})},
                                             query);
                      },
                      std::move(initialQuery));
}

AccPickerResult showAccReceiptTypePickerDialog(QWidget *context, AccPickerRows rows, QString initialQuery)
{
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
    return openPicker(context,
                      {"purchases.itemPickerTitle", "purchases.itemPickerSearchHint", "purchases.itemPickerEmpty"},
                      AccIcons::inventory2, itemColumns(std::move(warehouseQtyByItemId)), std::move(rows),
                      [](const AccJsonObject &row, const QString &query) {
                          return anyContains({textOf(row, "sku"), textOf(row, "name"), textOf(row, "barcode")},
                                             query);
                      },
                      std::move(initialQuery), std::move(asyncSearch), AccDialogShell::defaultMaxHeight, 820);
}

AccPickerResult showAccRecipeMenuItemPickerDialog(QWidget *context, AccPickerRows rows, QString initialQuery)
{
    return openPicker(
        context,
        {"recipes.menuItemPickerTitle", "recipes.menuItemPickerSearchHint", "recipes.menuItemPickerEmpty"},
        AccIcons::restaurantMenu,
        {categoryColumn("menuItems.colCategory", 120, 72),
         {.labelKey = QStringLiteral("menuItems.colName"), .width = 220, .minWidth = 120,
          .cell = [](int, const AccJsonObject &row) { return keyCell(nameOf(row)); }},
         {.labelKey = QStringLiteral("menuItems.colPrice"), .align = AccAlign::end, .width = 100, .minWidth = 72,
          .cell =
              [](int, const AccJsonObject &row) {
                  return AccTablePickerCells::text(positiveWholeAmount(asDouble(row, "price")), std::nullopt, 700);
              }}},
        std::move(rows),
        [](const AccJsonObject &row, const QString &query) {
            const AccJsonObject *category = asMap(row, "category");
            return anyContains({joined(row, {"name", "name_ar", "name_ku"}),
                                category ? joined(*category, {"name", "name_ar", "name_ku"}) : QString()},
                               query);
        },
        std::move(initialQuery), {}, 520, 720);
}

AccPickerResult showAccReceiptCategoryPickerDialog(QWidget *context, AccPickerRows rows, QString initialQuery)
{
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
    return openPicker(context, {"expenses.fieldType", "expenses.searchHint", "expenses.typeRequired"},
                      AccIcons::accountBalanceWallet,
                      {codeColumn("expense.colCode", 90, 64), nameColumn("expense.colName", 200, 96),
                       categoryColumn("expense.colCategory", 120, 72)},
                      std::move(rows), matchesCodeOrName, std::move(initialQuery));
}

namespace {

QString debtTypeOf(const AccJsonObject &row)
{
    if (const std::optional<QString> label = asString(row, "type_label"))
        return *label;
    return textOf(row, "type", kDash);
}

} // namespace

AccPickerResult showAccDebtAccountPickerDialog(QWidget *context, AccPickerRows rows, QString initialQuery)
{
    return openPicker(
        context,
        {"receipts.debtAccountPickerTitle", "receipts.debtAccountPickerSearchHint", "receipts.debtAccountPickerEmpty"},
        AccIcons::accountBalance,
        {{.labelKey = QStringLiteral("common.rowNum"), .width = 64, .minWidth = 48,
          .cell = [](int, const AccJsonObject &row) { return keyCell(textOf(row, "id", kDash)); }},
         {.labelKey = QStringLiteral("debt_statement.fieldName"), .width = 200, .minWidth = 96,
          .cell = [](int, const AccJsonObject &row) { return plainCell(textOf(row, "name")); }},
         {.labelKey = QStringLiteral("suppliers.colType"), .width = 110, .minWidth = 72,
          .cell = [](int, const AccJsonObject &row) { return plainCell(debtTypeOf(row)); }}},
        std::move(rows),
        [](const AccJsonObject &row, const QString &query) {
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
          .cell = [](int, const AccJsonObject &row) { return keyCell(textOf(row, "code", kDash)); }},
         {.labelKey = QStringLiteral("suppliers.fieldName"), .width = 180, .minWidth = 96,
          .cell = [](int, const AccJsonObject &row) { return plainCell(textOf(row, "name")); }},
         textColumn("suppliers.fieldPhone", 110, 72, "phone")},
        std::move(rows),
        [](const AccJsonObject &row, const QString &query) {
            return anyContains({textOf(row, "code"), textOf(row, "name"), textOf(row, "phone")}, query);
        },
        std::move(initialQuery));
}

AccPickerResult showAccUnitPickerDialog(QWidget *context, AccPickerRows rows, QString initialQuery)
{
    return openPicker(context, {"items.unitPickerTitle", "items.unitPickerSearchHint", "items.unitPickerEmpty"},
                      AccIcons::straighten,
                      {codeColumn("units.colCode", 90, 64), nameColumn("units.colName", 180, 96),
                       textColumn("units.colNameAr", 120, 72, "name_ar")},
                      std::move(rows), matchesClassification, std::move(initialQuery));
}

namespace {

QString currencyNameOf(const AccJsonObject &row)
{
    return AccCurrencyNames::fromCurrencyRow(AccJson(row), language());
}

} // namespace

AccPickerResult showAccPurchaseCurrencyPickerDialog(QWidget *context, AccPickerRows rows, QString initialQuery)
{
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
              return plainCell(textOf(row, "exchange_rate", QStringLiteral("1")));
          }}},
        std::move(rows),
        [](const AccJsonObject &row, const QString &query) {
            return anyContains({textOf(row, "code"), currencyNameOf(row), textOf(row, "name")}, query);
        },
        std::move(initialQuery));
}

AccPickerResult showAccRecipeSubRecipePickerDialog(QWidget *context, std::optional<qint64> excludeRecipeId,
                                                   AccPickerRows rows)
{
    AccPickerRows offered;
    for (const AccJsonObject &row : rows)
        if (!excludeRecipeId || idOf(row) != *excludeRecipeId)
            offered.append(row);
    return openPicker(
        context,
        {"recipes.subRecipePickerTitle", "recipes.subRecipePickerSearchHint", "recipes.subRecipePickerEmpty"},
        AccIcons::layers,
        {{.labelKey = QStringLiteral("recipes.colKind"), .width = 72, .minWidth = 56,
          .cell = [](int, const AccJsonObject &row) { return kindCell(row); }},
         {.labelKey = QStringLiteral("recipes.colMenuItem"), .width = 200, .minWidth = 120,
          .cell = [](int, const AccJsonObject &row) { return keyCell(accRecipeDisplayName(row, language())); }},
         {.labelKey = QStringLiteral("recipes.fieldYield"), .width = 100, .minWidth = 72,
          .cell = [](int, const AccJsonObject &row) { return plainCell(accRecipeYieldLabel(row)); }},
         {.labelKey = QStringLiteral("recipes.colPortion"), .width = 96, .minWidth = 72,
          .cell = [](int, const AccJsonObject &row) { return plainCell(accRecipePortionLabel(row)); }},
         {.labelKey = QStringLiteral("recipes.costPerPortion"), .align = AccAlign::end, .width = 96, .minWidth = 72,
          .cell =
              [](int, const AccJsonObject &row) {
                  return AccTablePickerCells::text(positiveWholeAmount(recipeCost(row)), std::nullopt, 700);
              }},
         {.labelKey = QStringLiteral("recipes.linesSection"), .align = AccAlign::center, .width = 72, .minWidth = 56,
          .cell = [](int, const AccJsonObject &row) {
              return plainCell(textOf(row, "line_count", QStringLiteral("0")));
          }}},
        std::move(offered),
        [](const AccJsonObject &row, const QString &query) {
            return anyContains({accRecipeDisplayName(row, language())}, query);
        },
        QString(), {}, 520, 760);
}

namespace {

QCoro::Task<AccPickerRows> itemObjects(QCoro::Task<QList<AccItem>> request)
{
    const QList<AccItem> items = co_await std::move(request);
    AccPickerRows rows;
    rows.reserve(items.size());
    for (const AccItem &item : items)
        rows.append(item.toJson());
    co_return rows;
}

} // namespace

QCoro::Task<AccPickerRows> accSearchItemsViaSuggest(AccApi &api, QString query)
{
    return itemObjects(api.suggestItems(std::move(query)));
}
