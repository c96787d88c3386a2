/*
 * Fetches one stored document by kind and id and returns it as plain JSON, whatever type the
 * request gives. Stock counts and purchases arrive as domain entities and are mapped back to their
 * record form first, while issue drafts are records already.
 */
#include "screens/modules/history/acc_history_detail.h"

#include "domain/entities/acc_purchase_entities.h"
#include "domain/entities/acc_stock_entities.h"
#include "domain/mappers/acc_dto_mappers.h"
#include "domain/repositories/acc_inventory_repository.h"
#include "domain/repositories/acc_purchases_repository.h"
#include "services/acc_api.h"

#include <utility>

namespace {

template <typename Record>
QCoro::Task<AccJson> recordOf(QCoro::Task<Record> request)
{
    const Record record = co_await std::move(request);
    co_return AccJson(record.json());
}

template <typename Entity>
QCoro::Task<AccJson> entityRecordOf(QCoro::Task<Entity> request)
{
    const Entity entity = co_await std::move(request);
    co_return AccJson(toDto(entity).json());
}

} // namespace

bool accHistoryFetches(AccHistoryKind kind)
{
    return kind != AccHistoryKind::expenses && kind != AccHistoryKind::receipts;
}

QCoro::Task<AccJson> accHistoryFetch(AccRepositories repositories, AccHistoryKind kind, qint64 id)
{
    switch (kind) {
    case AccHistoryKind::stockCounts:
        return entityRecordOf(repositories.inventory().getStockCount(id));
    case AccHistoryKind::manufacturing:
        return recordOf(repositories.api().getManufacturingIssueDraft(id));
    case AccHistoryKind::waste:
        return recordOf(repositories.api().getWasteIssueDraft(id));
    default:
        // Purchases and purchase returns both land here, as a return is a view of its purchase and
        // carries the purchase's id. Check accHistoryFetches first: expenses and receipts would
        // also be looked up as purchases.
        return entityRecordOf(repositories.purchases().getPurchase(id));
    }
}
