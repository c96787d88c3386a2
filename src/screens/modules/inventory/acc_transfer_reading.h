#pragma once

#include "core/acc_json.h"
#include "data/repositories/acc_repositories.h"
#include "l10n/acc_locale.h"
#include "models/acc_stock_line_draft.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// What the transfer form reads from the service, as the form holds it.

// What the form offers, and the stored transfer: every warehouse, the first
// 200 active items and, for a stored transfer, its map, read side by side.
struct AccTransferSetup
{
    QList<AccJsonObject> warehouses;
    QList<AccJsonObject> items;
    std::optional<AccJsonObject> transfer;

    // Fewer than 2 warehouses or no item: nothing can be transferred.
    bool usable() const { return warehouses.size() >= 2 && !items.isEmpty(); }
};

// Reads the set-up; without a usable one the transfer is not awaited (its
// read is left to end on its own).
QCoro::Task<AccTransferSetup> accReadTransferSetup(AccRepositories repositories, std::optional<qint64> transferId);

// The stock on hand of a warehouse, item id to quantity (accStockQuantities
// of its rows, all of them, unpaged).
QCoro::Task<QHash<qint64, double>> accReadTransferStock(AccRepositories repositories, qint64 warehouseId);

// The text of `key` of a stored transfer: a text as itself, a number as
// written; none when missing, null or anything else.
std::optional<QString> accTransferText(const AccJsonObject &transfer, const char *key);

// A warehouse of a stored transfer ("from_warehouse", else "fromWarehouse";
// "to_warehouse", else "toWarehouse") as the form holds it: the loaded
// warehouse of its id, or a copy of the object itself when the list no
// longer holds it (so that it is still shown and sent). Null for none.
AccJson accTransferWarehouse(const QList<AccJsonObject> &warehouses, const AccJsonObject &transfer, const char *key,
                             const char *otherKey);

// The line records of a stored transfer's line objects, in their order (two
// lines of one item stay two): the code and the name of the line's "item"
// object, else of the loaded item of its "item_id" (the name in `locale`,
// "—" when neither is known), the quantity read as a number (0 when it
// cannot be) and the item's quantity in `available` (0 when absent).
QList<AccStockLineDraft> accTransferLines(const QList<AccJsonObject> &lineMaps, const QList<AccJsonObject> &items,
                                             const QHash<qint64, double> &available, AccLocale locale);
