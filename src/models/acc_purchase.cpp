/*
 * Reads purchase answers into typed records. A purchase holds its JSON and looks each figure up
 * there when asked, so nothing is cached. The response structs pair a typed part, such as
 * "purchase" or "stats", with the raw answer where callers need the rest.
 */
#include "models/acc_purchase.h"

#include "core/acc_json_coercion.h"
#include "models/acc_record_reading.h"

#include <utility>

std::optional<qint64> AccPurchase::id() const { return asInt(json(), "id"); }
std::optional<QString> AccPurchase::status() const { return asString(json(), "status"); }
std::optional<QString> AccPurchase::date() const { return asString(json(), "date"); }
std::optional<qint64> AccPurchase::supplierId() const { return asInt(json(), "supplier_id"); }
std::optional<double> AccPurchase::total() const { return asDouble(json(), "total"); }

AccPurchasesListResult AccPurchasesListResult::fromJson(AccJsonObject answer)
{
    return {accRecordsAt<AccPurchase>(std::move(answer), "purchases"), accPaginationMetaOf(answer)};
}

AccPurchaseResponse AccPurchaseResponse::fromJson(const AccJsonObject &answer)
{
    // The values follow the member order of the struct; toJson() later returns the second one, the
    // whole answer.
    return {accRecordAt<AccPurchase>(answer, "purchase"), AccJsonRecord(answer)};
}

AccPurchaseReverseResult AccPurchaseReverseResult::fromJson(const AccJsonObject &answer)
{
    // No raw copy here: keys other than "purchase" and "message" are dropped.
    return {accRecordAt<AccPurchase>(answer, "purchase"), asString(answer, "message")};
}

AccPurchaseItemStatsResult AccPurchaseItemStatsResult::fromJson(const AccJsonObject &answer)
{
    return {accRecordAt<AccPurchaseItemStats>(answer, "stats"), AccJsonRecord(answer)};
}
