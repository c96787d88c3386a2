/*
 * Converts stock counts, transfers and stock rows between records and entities. Towards an entity,
 * the main keys become typed fields and extraFromJson() supplies the rest from the record's JSON.
 * Towards a record, AccDtoWriter takes the typed fields first and the extra part last. The
 * response overloads hand the one record they carry to the plain overload.
 */
#include "domain/mappers/acc_stock_mappers.h"

#include "domain/mappers/acc_dto_writer.h"

StockCountEntity toEntity(const AccStockCount &count)
{
    // The key list names the same fields that are read one by one here and written back in
    // toDto(), so the three places have to change together.
    return StockCountEntity(count.id(), count.status(), count.type(),
                            extraFromJson(count.json(), {"id", "status", "type"}));
}

StockCountEntity toEntity(const AccStockCountResponse &response)
{
    return toEntity(response.count);
}

AccStockCount toDto(const StockCountEntity &count)
{
    return AccStockCount(AccDtoWriter()
                             .putIfSet("id", count.id())
                             .putIfSet("status", count.status())
                             .putIfSet("type", count.type())
                             .putExtra(count.extra())
                             .take());
}

StockCountsSetupEntity toEntity(const AccStockCountsSetupResult &setup)
{
    // The flag is passed through as it came; only the list is converted.
    return StockCountsSetupEntity(toEntities(setup.counts), setup.openingCountAvailable);
}

TransferEntity toEntity(const AccTransfer &transfer)
{
    return TransferEntity(transfer.id(), transfer.status(), transfer.date(),
                          extraFromJson(transfer.json(), {"id", "status", "date"}));
}

TransferEntity toEntity(const AccTransferResponse &response)
{
    return toEntity(response.transfer);
}

AccTransfer toDto(const TransferEntity &transfer)
{
    return AccTransfer(AccDtoWriter()
                           .putIfSet("id", transfer.id())
                           .putIfSet("status", transfer.status())
                           .putIfSet("date", transfer.date())
                           .putExtra(transfer.extra())
                           .take());
}

InventoryStockEntity toEntity(const AccInventoryStock &stock)
{
    // The keys are the JSON spellings, such as "item_id" for itemId(), and must match those in
    // toDto() below.
    return InventoryStockEntity(stock.itemId(), stock.warehouseId(), stock.qty(),
                                extraFromJson(stock.json(), {"item_id", "warehouse_id", "qty"}));
}

AccInventoryStock toDto(const InventoryStockEntity &stock)
{
    return AccInventoryStock(AccDtoWriter()
                                 .putIfSet("item_id", stock.itemId())
                                 .putIfSet("warehouse_id", stock.warehouseId())
                                 .putIfSet("qty", stock.qty())
                                 .putExtra(stock.extra())
                                 .take());
}
