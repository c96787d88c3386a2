/*
 * Serves a draft's whole life, from creation through changes and deletion to posting, out of the
 * collections of one AccStandin. A request body is checked first and then copied into the stored
 * draft, and an answer that shows a draft goes through accStandinFullIssue, which adds the
 * warehouse and the totals to a copy. Posting is the one step that changes "stock_lines" and
 * "movements". It also sets "status" to "posted", which the change, delete and post routes look at
 * before they touch a draft.
 */
#include "acc_standin_stock_issues.h"

#include "acc_standin.h"
#include "acc_standin_demo.h"
#include "acc_standin_lists.h"

#include "core/acc_json_coercion.h"

#include <QString>

#include <algorithm>
#include <optional>

namespace {

// The warehouse of a draft as the service embeds it; null for an unknown one.
AccJson draftWarehouse(AccStandin &standin, const AccJson &draft)
{
    const qint64 id = accDemoId(draft, "warehouse_id");
    const AccJson *row = standin.collection("warehouses").find(id);
    if (!row)
        return AccJson();
    AccJson embedded = {{"id", id}};
    for (const char *key : {"code", "name", "name_en", "name_ar", "name_ku"})
        embedded[key] = row->value(key, AccJson());
    return embedded;
}

// Why a draft body is refused; none when it can be stored.
std::optional<QString> bodyRefusal(AccStandin &standin, const AccJson &body)
{
    // Text that is no JSON arrives here as a discarded value, which is no object either, so this
    // test refuses it along with arrays and plain values.
    if (!body.is_object())
        return QStringLiteral("طلب غير صالح");
    if (!standin.collection("warehouses").find(accDemoId(body, "warehouse_id")))
        return QStringLiteral("المستودع غير موجود");
    const AccJson *lines = accJsonFind(body, "lines");
    if (!lines || !lines->is_array() || lines->empty())
        return QStringLiteral("أضف بنداً واحداً على الأقل");
    return std::nullopt;
}

// The valuation of a line of `item`: the one a line of the stored draft
// had, else the item's.
std::optional<double> lineValuation(const AccJson &before, qint64 itemId)
{
    // A matching line without a readable valuation does not end the search. If the stored line of
    // item 2 has 3450 and a PATCH sends item 2 without a valuation, the line gets 3450 again, even
    // when the item's own figure has moved since.
    for (const AccJson &line : before) {
        if (!line.is_object() || accDemoId(line, "item_id") != itemId)
            continue;
        if (const std::optional<double> valuation = asDouble(line, "unit_valuation"))
            return valuation;
    }
    return asDouble(accDemoItemStats(itemId), "unit_valuation");
}

// Overwrites the draft's fields with those of a body that has passed bodyRefusal. A date, note or
// extra key missing from the body becomes null instead of keeping its old value, so a PATCH has to
// send the full draft.
void applyBody(AccJson &draft, const AccJson &body, const AccStandinStockIssues &issues)
{
    AccJson lines = body.value("lines", AccJson::array());
    if (issues.valuesLines) {
        // Copied before "lines" is replaced below, as lineValuation still needs the old lines.
        const AccJson before = draft.value("lines", AccJson::array());
        for (AccJson &line : lines) {
            // A valuation that was sent stays as it is, even a null one, because only the key's
            // presence counts.
            if (!line.is_object() || line.contains("unit_valuation"))
                continue;
            if (const std::optional<double> valuation = lineValuation(before, accDemoId(line, "item_id")))
                line["unit_valuation"] = *valuation;
        }
    }
    draft["warehouse_id"] = accDemoId(body, "warehouse_id");
    draft["issue_date"] = body.value("issue_date", AccJson());
    draft["notes"] = body.value("notes", AccJson());
    draft["lines"] = std::move(lines);
    for (const QString &key : issues.bodyKeys)
        draft[key.toStdString()] = body.value(key.toStdString(), AccJson());
}

// The first row of this item in this warehouse, or null when there is none. The pointer leads into
// the collection itself, so writing through it changes the stock.
AccJson *stockRow(AccStandin &standin, qint64 itemId, qint64 warehouseId)
{
    for (AccJson &row : standin.collection("stock_lines").rows()) {
        if (accDemoId(row, "item_id") == itemId && accDemoId(row, "warehouse_id") == warehouseId)
            return &row;
    }
    return nullptr;
}

// Takes a draft's quantities out of its warehouse and books them in the
// ledger; the refusal's text when the warehouse does not hold enough.
std::optional<QString> postDraft(AccStandin &standin, AccJson &draft, const AccStandinStockIssues &issues,
                                 const std::optional<QString> &postedBy)
{
    const qint64 warehouseId = accDemoId(draft, "warehouse_id");
    // Each line is compared with the stock before the first quantity is taken, so a refusal leaves
    // stock, ledger and draft untouched. A missing stock row counts as 0. The 0.0001 leaves room
    // for rounding: with 2 in stock, a line of 2.00005 passes and one of 2.5 is refused.
    for (const AccJson &line : draft["lines"]) {
        const AccJson *row = stockRow(standin, accDemoId(line, "item_id"), warehouseId);
        if (asDouble(line, "qty").value_or(0) > (row ? asDouble(*row, "qty").value_or(0) : 0) + 0.0001)
            return QStringLiteral("الكمية غير كافية في المستودع: ") + asText(line, "sku");
    }
    AccStandinCollection &movements = standin.collection("movements");
    // Numbers go on from the highest entry in the ledger, but never below 1000: the first new
    // entry is 1001 in an empty ledger and 1206 after an entry 1205.
    qint64 entry = 1000;
    for (const AccJson &row : movements.rows())
        entry = std::max(entry, accDemoId(row, "entry_no"));
    for (const AccJson &line : draft["lines"]) {
        const qint64 itemId = accDemoId(line, "item_id");
        const double qty = asDouble(line, "qty").value_or(0);
        AccJson *row = stockRow(standin, itemId, warehouseId);
        (*row)["qty"] = asDouble(*row, "qty").value_or(0) - qty;
        AccJson item = {{"id", itemId}};
        if (const AccJson *stored = standin.collection("items").find(itemId)) {
            for (const char *key : {"sku", "name", "name_en", "name_ar", "name_ku"})
                item[key] = stored->value(key, AccJson());
        }
        // Stock leaving is booked as a negative quantity, so a line of 1.5 becomes -1.5.
        // "created_by_name" is the person who posts, not the one who wrote the draft.
        AccJson movement = {{"entry_no", ++entry},
                            {"movement_date", draft.value("issue_date", AccJson())},
                            {"movement_type", issues.movementType},
                            {"item", item},
                            {"warehouse", draftWarehouse(standin, draft)},
                            {"qty", -qty},
                            {"notes", draft.value(issues.movementNotesKey, AccJson())},
                            {"created_by_name", postedBy ? AccJson(postedBy->toStdString()) : AccJson()}};
        if (const std::optional<double> valuation = asDouble(line, "unit_valuation"))
            movement["unit_cost"] = *valuation;
        movements.insert(std::move(movement));
    }
    draft["status"] = "posted";
    return std::nullopt;
}

} // namespace

// Works on a copy, so the computed keys are not stored and follow the lines at each call.
AccJson accStandinFullIssue(AccStandin &standin, const AccJson &draft)
{
    double qty = 0;
    double value = 0;
    const AccJson lines = draft.value("lines", AccJson::array());
    for (const AccJson &line : lines) {
        const double lineQty = asDouble(line, "qty").value_or(0);
        qty += lineQty;
        // A line without a valuation adds to the quantity but 0 to the value. Lines of 1.5 at 3450
        // and 2 at 1250 give a "total_qty" of 3.5 and a "total_value" of 5175 + 2500 = 7675.
        value += lineQty * asDouble(line, "unit_valuation").value_or(0);
    }
    AccJson full = draft;
    full.erase("warehouse_id");
    full["warehouse"] = draftWarehouse(standin, draft);
    full["line_count"] = lines.size();
    full["total_qty"] = qty;
    // A stored figure stands (a demo draft whose value is not a number).
    if (!full.contains("total_value"))
        full["total_value"] = value;
    return full;
}

AccJson accStandinIssueLine(qint64 itemId, const char *sku, const char *name, double qty, AccJson valuation)
{
    AccJson line = {{"item_id", itemId}, {"sku", sku}, {"name", name}, {"qty", qty}};
    if (!valuation.is_null())
        line["unit_valuation"] = valuation;
    return line;
}

// The handlers keep a reference to `standin`, which has to outlive them, and their own copy of
// `issues`, so the caller may pass a temporary. The texts behind its `const char *` members are
// not copied with it and must stay valid, as string literals do.
void accInstallStandinStockIssues(AccStandin &standin, const AccStandinStockIssues &issues)
{
    const char *name = issues.collection;
    const QByteArray path = issues.path;
    // The drafts (a posted issue is no longer one), or those of "status".
    accDemoRoute(standin, "GET", path, [&standin, name](const AccRecordedRequest &request, const QStringList &) {
        AccJson rows = AccJson::array();
        for (const AccJson &draft : standin.collection(name).rows()) {
            if (accStandinListed(request, draft, "issue_date", "draft"))
                rows.push_back(accStandinFullIssue(standin, draft));
        }
        return AccStandinReply::json(200, {{"drafts", rows}});
    });
    accDemoRoute(standin, "GET", path + "/{id}", [&standin, name](const AccRecordedRequest &, const QStringList &args) {
        // An {id} that is no number reads as 0. The status is not checked here, so a posted draft
        // can still be fetched.
        const AccJson *draft = standin.collection(name).find(args.value(0).toLongLong());
        if (!draft)
            return AccStandinReply::message(404, QStringLiteral("المسودة غير موجودة"));
        return AccStandinReply::json(200, {{"draft", accStandinFullIssue(standin, *draft)}});
    });
    accDemoRoute(standin, "POST", path, [&standin, issues](const AccRecordedRequest &request, const QStringList &) {
        const AccJson body = AccJson::parse(request.body.toStdString(), nullptr, false);
        if (const std::optional<QString> refusal = bodyRefusal(standin, body))
            return AccStandinReply::message(422, *refusal);
        // The fixed start values come first and the body last, so a key in `bodyKeys` wins over
        // the same key in `created`. A "status" in the body is ignored unless `bodyKeys` names it.
        AccJson draft = issues.created;
        draft["status"] = "draft";
        if (const std::optional<QString> actor = accDemoActorName(standin, request))
            draft["created_by_name"] = actor->toStdString();
        applyBody(draft, body, issues);
        AccJson &stored = standin.collection(issues.collection).insert(std::move(draft));
        return AccStandinReply::json(201, {{"draft", accStandinFullIssue(standin, stored)}});
    });
    accDemoRoute(standin, "PATCH", path + "/{id}", [&standin, issues](const AccRecordedRequest &request, const QStringList &args) {
        AccJson *draft = standin.collection(issues.collection).find(args.value(0).toLongLong());
        if (!draft)
            return AccStandinReply::message(404, QStringLiteral("المسودة غير موجودة"));
        if (asText(*draft, "status") != u"draft")
            return AccStandinReply::message(422, issues.postedRefusal);
        const AccJson body = AccJson::parse(request.body.toStdString(), nullptr, false);
        if (const std::optional<QString> refusal = bodyRefusal(standin, body))
            return AccStandinReply::message(422, *refusal);
        applyBody(*draft, body, issues);
        return AccStandinReply::json(200, {{"draft", accStandinFullIssue(standin, *draft)}});
    });
    accDemoRoute(standin, "DELETE", path + "/{id}", [&standin, issues](const AccRecordedRequest &, const QStringList &args) {
        AccStandinCollection &all = standin.collection(issues.collection);
        const qint64 id = args.value(0).toLongLong();
        const AccJson *draft = all.find(id);
        if (!draft)
            return AccStandinReply::message(404, QStringLiteral("المسودة غير موجودة"));
        if (asText(*draft, "status") != u"draft")
            return AccStandinReply::message(422, issues.postedRefusal);
        all.remove(id);
        return AccStandinReply::json(200, {{"message", "تم حذف المسودة"}});
    });
    accDemoRoute(standin, "POST", path + "/{id}/post", [&standin, issues](const AccRecordedRequest &request, const QStringList &args) {
        AccJson *draft = standin.collection(issues.collection).find(args.value(0).toLongLong());
        if (!draft)
            return AccStandinReply::message(404, QStringLiteral("المسودة غير موجودة"));
        // Keeps a second post from taking the same quantities out of the stock again.
        if (asText(*draft, "status") != u"draft")
            return AccStandinReply::message(422, issues.alreadyPosted);
        if (const std::optional<QString> refusal = postDraft(standin, *draft, issues, accDemoActorName(standin, request)))
            return AccStandinReply::message(422, *refusal);
        return AccStandinReply::json(200, {{"message", issues.postedMessage.toStdString()}});
    });
}
