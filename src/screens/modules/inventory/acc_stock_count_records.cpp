/*
 * Turns the answers of the inventory repository into the JSON records and line drafts a stock
 * count is edited and printed from, and sends a count back for storing. Set-up lists and stored
 * counts pass through the entity mappers to become plain objects; the lookups by id then work on
 * those objects, and accStockCountLines uses them to fill in what a stored line leaves out.
 * Nothing is kept between calls.
 */
#include "screens/modules/inventory/acc_stock_count_records.h"

#include "core/acc_json_coercion.h"
#include "domain/entities/acc_catalogue_entities.h"
#include "domain/entities/acc_stock_entities.h"
#include "domain/mappers/acc_catalogue_mappers.h"
#include "domain/mappers/acc_dto_mappers.h"
#include "domain/mappers/acc_stock_mappers.h"
#include "domain/repositories/acc_inventory_repository.h"
#include "l10n/acc_localized_name.h"
#include "models/acc_manufacturing_issue_draft.h"
#include "screens/shared/acc_warehouse_stock.h"
#include "utils/acc_clock.h"
#include "utils/acc_number_format.h"

#include <QDateTime>

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace {

// The first present text of `key` in the given objects (null ones skipped).
std::optional<QString> firstText(std::initializer_list<const AccJsonObject *> objects, const char *key)
{
    // The order of the objects is the order of preference, and the search stops at the first text
    // found.
    for (const AccJsonObject *object : objects) {
        if (!object)
            continue;
        if (std::optional<QString> text = asString(*object, key))
            return text;
    }
    return std::nullopt;
}

} // namespace

QCoro::Task<AccStockCountSetup> accReadStockCountSetup(AccRepositories repositories)
{
    // The three tasks are created before the first co_await, so the reads overlap instead of
    // queueing one behind the other. Awaiting each call where it is made would add up their
    // waiting times.
    QCoro::Task<QList<WarehouseEntity>> warehouses = repositories.inventory().listWarehouses();
    QCoro::Task<QList<ItemEntity>> items = repositories.inventory().listItems(true);
    QCoro::Task<StockCountsSetupEntity> counts = repositories.inventory().getStockCountsSetup();
    AccStockCountSetup setup;
    setup.warehouses = accEntityObjects(co_await std::move(warehouses));
    setup.items = accEntityObjects(co_await std::move(items));
    const StockCountsSetupEntity read = co_await std::move(counts);
    setup.openingAvailable = read.openingCountAvailable();
    co_return setup;
}

AccJsonObject accStockCountRecord(const StockCountEntity &count)
{
    return toDto(count).toJson();
}

const AccJsonObject *accStockCountRecordById(const QList<AccJsonObject> &records, qint64 id)
{
    for (const AccJsonObject &record : records) {
        // With two records of the same id, the first one is taken.
        if (accWholeNumber(accJsonFind(record, "id")) == id)
            return &record;
    }
    // A pointer from this function leads into `records` itself, so it holds good just as long as
    // that list lives unchanged. Don't pass a temporary list.
    return nullptr;
}

QList<AccStockCountLineDraft> accStockCountLines(const AccJsonObject &count, const QList<AccJsonObject> &items,
                                                 std::optional<AccLocale> locale)
{
    QList<AccStockCountLineDraft> lines;
    for (const AccJsonObject &lineMap : mapList(count, "lines")) {
        const AccJsonObject *item = asMap(lineMap, "item");
        // An "item" map on the line takes precedence over "item_id", even when the map has no "id"
        // of its own.
        const qint64 itemId = accWholeNumber(item ? accJsonFind(*item, "id") : accJsonFind(lineMap, "item_id"));
        const AccJsonObject *known = accStockCountRecordById(items, itemId);
        // The sku comes from one source. If the line has its own item map without a sku, the text
        // stays empty and the listed item isn't consulted, unlike the name below.
        const QString sku = item ? asString(*item, "sku").value_or(QString())
                                 : (known ? asString(*known, "sku").value_or(QString()) : QString());
        QString name;
        // The locale applies when an item map exists, on the line or in the list. A line with
        // neither falls through to its own "name" even with a locale given, and to a dash when
        // that is missing too.
        if (locale && item)
            name = AccLocalizedName::resolve(*item, *locale);
        else if (locale && known)
            name = AccLocalizedName::resolve(*known, *locale);
        else
            name = firstText({item, known, &lineMap}, "name").value_or(accDash);
        lines.append(AccStockCountLineDraft::fromApiLine(lineMap, itemId, name, sku));
    }
    return lines;
}

QHash<qint64, double> accStockCountQuantities(const QList<InventoryStockEntity> &rows)
{
    return accStockQuantities(accEntityObjects(rows));
}

std::optional<AccJsonObject> accStockCountWarehouse(const QList<AccJsonObject> &warehouses,
                                                    const AccJsonObject *warehouse)
{
    if (!warehouse)
        return std::nullopt;
    // The listed record is preferred to the one passed in, and either is returned as a copy, so
    // the result doesn't depend on the list afterwards.
    if (const AccJsonObject *listed = accStockCountRecordById(warehouses, accWholeNumber(accJsonFind(*warehouse, "id"))))
        return *listed;
    return *warehouse;
}

bool accShortageDraftOf(const QList<AccManufacturingIssueDraft> &drafts, const QString &reference)
{
    const QString wanted = reference.trimmed();
    return std::any_of(drafts.begin(), drafts.end(), [&wanted](const AccManufacturingIssueDraft &draft) {
        // Both sides are trimmed, so " CNT-1 " matches "CNT-1". A draft without "source_ref"
        // counts as blank, so a blank `reference` matches it.
        return asString(draft.toJson(), "source_ref").value_or(QString()).trimmed() == wanted;
    });
}

QString accNewStockCountReference()
{
    // The clock is read once, so the date and time parts belong to the same moment even around
    // midnight. On 9 March at 08:05:02 the reference ends in 0309-080502; two made within the same
    // second are equal.
    const QDateTime now = AccClock::now();
    return QStringLiteral("CNT-%1-%2-%3")
        .arg(now.date().year())
        .arg(now.toString(QStringLiteral("MMdd")), now.toString(QStringLiteral("HHmmss")));
}

QCoro::Task<> accStoreStockCount(AccRepositories repositories, std::optional<qint64> id, AccJsonObject body)
{
    // Whether an id is present decides, not its value: an id of 0 still updates.
    if (id)
        co_await repositories.inventory().updateStockCount(*id, std::move(body));
    else
        co_await repositories.inventory().createStockCount(std::move(body));
}
