#pragma once

#include "core/acc_json.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// The values of one request, named, for the operations that take two or more
// values of one kind (dates, texts, ids, numbers, flags): an endpoint group,
// the facade and the repository take the same struct, filled with designated
// initialisers, so that two values can never be swapped unnoticed:
//
//     api.listPurchasesForReversal({.scope = "pending", .from = from, .search = typed});
//
// Dates are yyyy-MM-dd. Each operation says which values it sends and when;
// the fields keep the order of the request's query where it has one.

// A period. Most requests leave out a value that is none or empty; the
// reports send an empty one as "from=".
struct AccPeriod
{
    std::optional<QString> from = std::nullopt;
    std::optional<QString> to = std::nullopt;
};

// ---- purchases, returns, expenses and receipts -----------------------------------

// A list of purchases, expenses or receipts; "page" asks for one page of 50.
struct AccDocumentsQuery
{
    std::optional<QString> from = std::nullopt;
    std::optional<QString> to = std::nullopt;
    std::optional<QString> status = std::nullopt;
    std::optional<int> page = std::nullopt;
};

// The purchases of a return scope: "pending", "reversible" or "returned".
struct AccPurchasesForReversalQuery
{
    QString scope = {};
    std::optional<QString> from = std::nullopt;
    std::optional<QString> to = std::nullopt;
    std::optional<QString> search = std::nullopt;
};

// An item's purchase figures, in one warehouse or all, as of a day or today.
struct AccPurchaseItemStatsQuery
{
    qint64 itemId = 0;
    std::optional<qint64> warehouseId = std::nullopt;
    std::optional<QString> asOfDate = std::nullopt;
};

// The return draft kept on a purchase.
struct AccPurchaseReversal
{
    bool isFull = false;
    std::optional<QList<AccJsonObject>> lines = std::nullopt;
    std::optional<QString> notes = std::nullopt;
    QString reversalDate = {};
};

// ---- reports ------------------------------------------------------------------------

struct AccItemSalesQuery
{
    std::optional<QString> from = std::nullopt;
    std::optional<QString> to = std::nullopt;
    std::optional<QString> station = std::nullopt;
};

struct AccPurchasesReportQuery
{
    std::optional<QString> from = std::nullopt;
    std::optional<QString> to = std::nullopt;
    QString paymentStatus = {};
    std::optional<qint64> supplierId = std::nullopt;
};

struct AccDebtReportQuery
{
    std::optional<qint64> debtAccountId = std::nullopt;
    std::optional<QString> from = std::nullopt;
    std::optional<QString> to = std::nullopt;
    bool includePayments = false;
};

struct AccExpensesByTypeQuery
{
    std::optional<qint64> expenseTypeId = std::nullopt;
    std::optional<QString> from = std::nullopt;
    std::optional<QString> to = std::nullopt;
};

struct AccReceiptsByTypeQuery
{
    std::optional<qint64> receiptTypeId = std::nullopt;
    std::optional<QString> from = std::nullopt;
    std::optional<QString> to = std::nullopt;
};

// ---- cash ---------------------------------------------------------------------------

// The voucher journal: type "receipt", "payment" or none for every type.
struct AccVouchersQuery
{
    std::optional<QString> from = std::nullopt;
    std::optional<QString> to = std::nullopt;
    std::optional<QString> type = std::nullopt;
};

// The point-of-sale shifts of a period (the repository's form; the status is
// not sent, every status is asked for).
struct AccPosSalesQuery
{
    std::optional<QString> from = std::nullopt;
    std::optional<QString> to = std::nullopt;
    QString status = {};
};

struct AccPosSalesExportQuery
{
    std::optional<QString> from = std::nullopt;
    std::optional<QString> to = std::nullopt;
    QString locale = {}; // the interface language code
};

// ---- inventory ----------------------------------------------------------------------

// One page of items: "q" is sent untrimmed when not empty.
struct AccItemsQuery
{
    bool activeOnly = true;
    int page = 1;
    int perPage = 50;
    QString q = {};
};

// Stock on hand: "page" asks for one page of 50.
struct AccInventoryQuery
{
    std::optional<qint64> warehouseId = std::nullopt;
    bool lowStockOnly = false;
    QString search = {};
    std::optional<int> page = std::nullopt;
};

// The movement ledger: texts sent when not empty, ids when given, always a page of 100.
struct AccMovementsQuery
{
    QString from = {};
    QString to = {};
    QString type = {};
    QString search = {};
    std::optional<qint64> itemId = std::nullopt;
    std::optional<qint64> warehouseId = std::nullopt;
    int page = 1;
};

struct AccMovementsExportQuery
{
    std::optional<QString> from = std::nullopt;
    std::optional<QString> to = std::nullopt;
    std::optional<QString> type = std::nullopt;
    std::optional<QString> search = std::nullopt;
    std::optional<qint64> warehouseId = std::nullopt;
};

// Stock counts, manufacturing and waste issues: each value sent when not empty.
struct AccStockDocumentsQuery
{
    QString from = {};
    QString to = {};
    QString status = {};
};

// One page of recipes: "q" is sent trimmed when not blank.
struct AccRecipesQuery
{
    int page = 1;
    int perPage = 50;
    QString q = {};
};

// ---- suppliers, debt accounts and payroll --------------------------------------------

// A statement as a spreadsheet: "from" and "to" when not empty, "currency" always.
struct AccStatementExportQuery
{
    QString currency = {};
    QString from = {};
    QString to = {};
};

struct AccDebtAccountsQuery
{
    bool activeOnly = true;
    bool withBalance = false;
};

// A payroll month.
struct AccPayrollMonth
{
    int year = 0;
    int month = 0;
};

// The payroll register of a month: status "active", "separated" or "all".
struct AccStaffQuery
{
    int year = 0;
    int month = 0;
    QString status = {};
};
