#pragma once

#include "domain/entities/acc_stock_entities.h"
#include "models/acc_inventory_stock.h"
#include "models/acc_stock_count.h"
#include "models/acc_transfer.h"

// Stock counts, transfers and stock-on-hand rows: records to entities and back.

StockCountEntity toEntity(const AccStockCount &count);
// The saved count of the answer.
StockCountEntity toEntity(const AccStockCountResponse &response);
AccStockCount toDto(const StockCountEntity &count);

// Every count in order, and whether an opening count may still be made.
StockCountsSetupEntity toEntity(const AccStockCountsSetupResult &setup);

TransferEntity toEntity(const AccTransfer &transfer);
// The saved transfer of the answer.
TransferEntity toEntity(const AccTransferResponse &response);
AccTransfer toDto(const TransferEntity &transfer);

InventoryStockEntity toEntity(const AccInventoryStock &stock);
AccInventoryStock toDto(const InventoryStockEntity &stock);
