#pragma once

#include "core/acc_json.h"
#include "data/repositories/acc_repositories.h"
#include "l10n/acc_locale.h"
#include "models/acc_stock_count_line_draft.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

class AccManufacturingIssueDraft;
class InventoryStockEntity;
class StockCountEntity;

// The stock count form's records, apart from the form: what it reads from
// the service's answers (the set-up lists, a stored count's lines, the stock
// of a warehouse, the drafts made of a shortage) and how a count is stored.

// What a count is entered against: the warehouses, page 1 of the active
// items (200), and whether an opening count is still allowed.
struct AccStockCountSetup
{
    QList<AccJsonObject> warehouses;
    QList<AccJsonObject> items;
    bool openingAvailable = true;
};

// The three set-up reads, started together.
QCoro::Task<AccStockCountSetup> accReadStockCountSetup(AccRepositories repositories);

// A stored count as the form and the printer read it.
AccJsonObject accStockCountRecord(const StockCountEntity &count);

// The record of `records` whose "id" is `id`; none when no record has it.
const AccJsonObject *accStockCountRecordById(const QList<AccJsonObject> &records, qint64 id);

// The lines of a stored count's map. A line's item is its own "item" map, or
// the listed item of its "item_id"; its name is the item's name in `locale`
// when one is given, else the first name found (item, listed item, line).
QList<AccStockCountLineDraft> accStockCountLines(const AccJsonObject &count, const QList<AccJsonObject> &items,
                                                 std::optional<AccLocale> locale);

// The quantity held of each item by its id (accStockQuantities).
QHash<qint64, double> accStockCountQuantities(const QList<InventoryStockEntity> &rows);

// The listed warehouse with the id of `warehouse`, else `warehouse` as it
// came; none without one.
std::optional<AccJsonObject> accStockCountWarehouse(const QList<AccJsonObject> &warehouses,
                                                    const AccJsonObject *warehouse);

// Whether one of `drafts` carries `reference` (trimmed) as its "source_ref".
bool accShortageDraftOf(const QList<AccManufacturingIssueDraft> &drafts, const QString &reference);

// A new count's reference: "CNT-" year "-" MMdd "-" HHmmss of the program's
// clock.
QString accNewStockCountReference();

// Stores a count: creates it (POST) without an id, else updates it (PATCH).
QCoro::Task<> accStoreStockCount(AccRepositories repositories, std::optional<qint64> id, AccJsonObject body);
