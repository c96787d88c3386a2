#pragma once

#include "core/acc_json.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The pickers of master lists: one table picker (showAccTablePickerDialog) per
// kind of row, with its texts, icon, size, columns and matching rule. Rows are
// the service's objects as the caller holds them; each picker gives the row
// the user chose, or none when the dialog was closed without a choice. The
// text typed so far goes in as `initialQuery`.
//
//   const std::optional<AccJsonObject> warehouse =
//       co_await showAccPurchaseWarehousePickerDialog(this, m_warehouses, m_warehouseField->text());
//   if (!self || !warehouse) co_return;
//
// Only the item picker searches on the server, through the search its caller
// gives it; the rows the caller holds show while the search field is empty.
// Matching rules compare lower-cased texts: a picker finds a row when one of
// its texts contains the typed text.

using AccPickerRows = QList<AccJsonObject>;
using AccPickerResult = QCoro::Task<std::optional<AccJsonObject>>;
// A server search: the rows found for the query.
using AccPickerSearch = std::function<QCoro::Task<AccPickerRows>(QString query)>;

// Code, name, department; found by code, name in the language, or any of its
// English, Arabic, Kurdish and Persian names.
AccPickerResult showAccPurchaseWarehousePickerDialog(QWidget *context, AccPickerRows rows, QString initialQuery);
// Code, name, category; found by code or name in the language.
AccPickerResult showAccReceiptTypePickerDialog(QWidget *context, AccPickerRows rows, QString initialQuery);
// SKU, name, unit, quantity on hand in the form's warehouse (from
// `warehouseQtyByItemId`, by item id; a grey 0 for an item without one),
// barcode. With `asyncSearch` the typed text is searched on the server;
// without, rows are found by SKU, name or barcode.
AccPickerResult showAccPurchaseItemPickerDialog(QWidget *context, AccPickerRows rows, QString initialQuery,
                                                AccPickerSearch asyncSearch,
                                                QHash<qint64, double> warehouseQtyByItemId = {});
// Code and name; found by code, name in the language, or its English, Arabic
// and Kurdish names (so for receipt and expense categories and units).
AccPickerResult showAccReceiptCategoryPickerDialog(QWidget *context, AccPickerRows rows, QString initialQuery);
AccPickerResult showAccExpenseCategoryPickerDialog(QWidget *context, AccPickerRows rows, QString initialQuery);
// Code, name, category; found by code or name in the language.
AccPickerResult showAccExpenseTypePickerDialog(QWidget *context, AccPickerRows rows, QString initialQuery);
// Id, name, type; found by name, type or id.
AccPickerResult showAccDebtAccountPickerDialog(QWidget *context, AccPickerRows rows, QString initialQuery);
// Code, name, phone; found by any of them.
AccPickerResult showAccPurchaseSupplierPickerDialog(QWidget *context, AccPickerRows rows, QString initialQuery);
// Code, name, Arabic name.
AccPickerResult showAccUnitPickerDialog(QWidget *context, AccPickerRows rows, QString initialQuery);
// Code, name in the language, exchange rate ("1" without one); found by code
// or either name.
AccPickerResult showAccPurchaseCurrencyPickerDialog(QWidget *context, AccPickerRows rows, QString initialQuery);
