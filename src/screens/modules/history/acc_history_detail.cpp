#include "screens/modules/history/acc_history_detail.h"

#include "services/acc_api.h"

#include <utility>

namespace {

template <typename Record>
QCoro::Task<AccJson> recordOf(QCoro::Task<Record> request)
{
    const Record record = co_await std::move(request);
    co_return AccJson(record.json());
}

} // namespace

bool accHistoryFetches(AccHistoryKind kind)
{
    return kind != AccHistoryKind::expenses && kind != AccHistoryKind::receipts;
}

QCoro::Task<AccJson> accHistoryFetch(AccApi *api, AccHistoryKind kind, qint64 id)
{
    switch (kind) {
    case AccHistoryKind::stockCounts:
        return recordOf(api->getStockCount(id));
    case AccHistoryKind::manufacturing:
        return recordOf(api->getManufacturingIssueDraft(id));
    case AccHistoryKind::waste:
        return recordOf(api->getWasteIssueDraft(id));
    default:
        return recordOf(api->getPurchase(id));
    }
}
