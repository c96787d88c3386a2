#include "acc_standin_demo.h"

#include "acc_standin.h"
#include "acc_standin_lists.h"

#include "core/acc_json_coercion.h"

#include <optional>

namespace {

const QByteArray kCountsBase = "/api/v1/accounting/stock-counts";

// A stored row of `collection` as another record embeds it: its id and `keys`.
AccJson embeddedRow(AccStandin &standin, const char *collection, qint64 id, std::initializer_list<const char *> keys)
{
    AccJson embedded = {{"id", id}};
    const AccJson *row = standin.collection(collection).find(id);
    // Every requested key ends up in the result, as null when the row or the key is missing, so
    // callers can index the result without checking first.
    for (const char *key : keys)
        embedded[key] = row ? row->value(key, AccJson()) : AccJson();
    return embedded;
}

// The prices of a stored line: those it carries, else the item's figures of
// the demo.
AccJson linePrices(const AccJson &line)
{
    // Prices stored with the line win over the item's current figures, so a saved count keeps the
    // valuation it was saved with.
    if (const AccJson *pricing = accJsonFind(line, "pricing"); pricing && pricing->is_object())
        return *pricing;
    const AccJson stats = accDemoItemStats(accDemoId(line, "item_id"));
    AccJson prices = AccJson::object();
    for (const char *key : {"first_purchase_price", "last_purchase_price", "last_purchase_qty",
                            "avg_purchase_price_month", "unit_valuation"}) {
        // The figures of the item statistics may come as texts ("1,900").
        const std::optional<QString> text = asString(stats, key);
        // A text loses its commas and is wrapped as JSON again so that asDouble can read it:
        // "1,900" becomes "1900" and then 1900. Without a text, the value is read as a number
        // directly.
        const std::optional<double> figure = text ? asDouble(AccJson(QString(*text).remove(QLatin1Char(',')).toStdString()))
                                                  : asDouble(stats, key);
        // An unreadable figure stays in the object as null, which later leaves the valuation
        // empty.
        prices[key] = figure ? AccJson(*figure) : AccJson();
    }
    return prices;
}

// The warehouse of a count as the service embeds it.
AccJson countWarehouse(AccStandin &standin, const AccJson &count)
{
    return embeddedRow(standin, "warehouses", accDemoId(count, "warehouse_id"),
                       {"code", "name", "name_en", "name_ar", "name_ku"});
}

// A row of the list: the keys the list page reads.
AccJson listRow(AccStandin &standin, const AccJson &count)
{
    // Missing fields become null, but "lines" is indexed on a const value and so must exist. The
    // seeds and applyCountBody both set it.
    return {{"id", count.value("id", AccJson())},
            {"reference_no", count.value("reference_no", AccJson())},
            {"count_date", count.value("count_date", AccJson())},
            {"count_type", count.value("count_type", AccJson())},
            {"status", count.value("status", AccJson())},
            {"warehouse", countWarehouse(standin, count)},
            {"lines_count", count["lines"].size()},
            {"created_by_name", count.value("created_by_name", AccJson())}};
}

// The whole count: its lines with their items and valued prices, and the
// summary of the values, computed from the stored lines.
AccJson fullCount(AccStandin &standin, const AccJson &count)
{
    AccJson lines = AccJson::array();
    double countedTotal = 0;
    double systemTotal = 0;
    double varianceTotal = 0;
    // At a unit valuation of 1900, a line with system 12.5 and counted 10 gives a counted value of
    // 19000, a system value of 23750 and a variance of -4750. The variance is negative when stock
    // is short.
    for (const AccJson &stored : count["lines"]) {
        const qint64 itemId = accDemoId(stored, "item_id");
        const double system = asDouble(stored, "system_qty").value_or(0);
        const double counted = asDouble(stored, "counted_qty").value_or(0);
        // This is a copy, so the two values added below go into the reply and not into the stored
        // count.
        AccJson pricing = linePrices(stored);
        // A line without a valuation still appears with its quantities but adds 0 to all three
        // totals.
        const double valuation = asDouble(pricing, "unit_valuation").value_or(0);
        pricing["counted_value"] = valuation * counted;
        pricing["variance_value"] = valuation * (counted - system);
        countedTotal += valuation * counted;
        systemTotal += valuation * system;
        varianceTotal += valuation * (counted - system);
        const AccJson item = embeddedRow(standin, "items", itemId, {"sku", "name", "name_en", "name_ar", "name_ku"});
        lines.push_back({{"item_id", itemId},
                         {"item", item},
                         {"name", item["name"]},
                         {"system_qty", system},
                         {"counted_qty", counted},
                         {"variance", counted - system},
                         {"pricing", pricing}});
    }
    return {{"id", count.value("id", AccJson())},
            {"reference_no", count.value("reference_no", AccJson())},
            {"count_date", count.value("count_date", AccJson())},
            {"count_type", count.value("count_type", AccJson())},
            {"status", count.value("status", AccJson())},
            {"notes", count.value("notes", AccJson())},
            {"warehouse", countWarehouse(standin, count)},
            {"created_by_name", count.value("created_by_name", AccJson())},
            {"lines", lines},
            {"summary",
             {{"total_system_value", systemTotal},
              {"total_counted_value", countedTotal},
              {"total_variance_value", varianceTotal}}}};
}

// Why the service refuses a count's body; none when it takes it.
std::optional<QString> countRefusal(AccStandin &standin, const AccJson &body)
{
    // The checks run in order and the first failure gives the message. Creating and changing a
    // draft both depend on this passing, because storedLines then reads "lines" and each
    // "counted_qty" without checking again.
    if (asText(body, "reference_no").trimmed().isEmpty())
        return QStringLiteral("رقم المرجع مطلوب");
    if (!standin.collection("warehouses").find(accDemoId(body, "warehouse_id")))
        return QStringLiteral("المستودع غير موجود");
    const QString type = asText(body, "count_type");
    if (type != u"opening" && type != u"periodic")
        return QStringLiteral("نوع الجرد غير صالح");
    const AccJson *lines = accJsonFind(body, "lines");
    if (!lines || !lines->is_array() || lines->empty())
        return QStringLiteral("أضف بنداً واحداً على الأقل");
    for (const AccJson &line : *lines) {
        // The test is whether a quantity can be read, not whether it is nonzero, so a counted
        // quantity of 0 is accepted.
        if (!line.is_object() || !standin.collection("items").find(accDemoId(line, "item_id"))
            || !asDouble(line, "counted_qty"))
            return QStringLiteral("بند غير صالح");
    }
    return std::nullopt;
}

// The stored lines of a body: system quantities from the warehouse's stock
// now, prices from the item figures.
AccJson storedLines(AccStandin &standin, const AccJson &body)
{
    const qint64 warehouseId = accDemoId(body, "warehouse_id");
    AccJson lines = AccJson::array();
    for (const AccJson &line : body["lines"]) {
        const qint64 itemId = accDemoId(line, "item_id");
        // An item with no stock row in this warehouse has a system quantity of 0. If several rows
        // match, the last one counts.
        double system = 0;
        for (const AccJson &stock : standin.collection("stock_lines").rows()) {
            if (accDemoId(stock, "item_id") == itemId && accDemoId(stock, "warehouse_id") == warehouseId)
                system = asDouble(stock, "qty").value_or(0);
        }
        // The line is built from scratch, so a system quantity or pricing sent by the client is
        // ignored.
        AccJson stored = {{"item_id", itemId}, {"system_qty", system}, {"counted_qty", *asDouble(line, "counted_qty")}};
        // No pricing object is on the line yet, so linePrices takes the item's figures, and
        // storing them here fixes them for later reads and for posting.
        stored["pricing"] = linePrices(stored);
        lines.push_back(std::move(stored));
    }
    return lines;
}

// Replaces the editable fields as a whole: a key missing from the body becomes null, so a change
// sent without "notes" clears them. The id, status and creator are left alone. The body must have
// passed countRefusal.
void applyCountBody(AccStandin &standin, AccJson &count, const AccJson &body)
{
    for (const char *key : {"reference_no", "count_type", "count_date", "notes"})
        count[key] = body.value(key, AccJson());
    count["warehouse_id"] = accDemoId(body, "warehouse_id");
    // Lines are rebuilt on each save, so changing a draft also refreshes its system quantities and
    // prices.
    count["lines"] = storedLines(standin, body);
}

// Posts one draft count: each counted item's stock becomes the counted
// quantity, and the ledger gets a row for each difference.
void postCount(AccStandin &standin, AccJson &count)
{
    const qint64 warehouseId = accDemoId(count, "warehouse_id");
    const bool opening = asText(count, "count_type") == u"opening";
    for (const AccJson &line : count["lines"]) {
        const qint64 itemId = accDemoId(line, "item_id");
        const double counted = asDouble(line, "counted_qty").value_or(0);
        // The difference is taken from the stock at posting time, not from the line's stored
        // "system_qty". A line saved with system 12.5 and counted 10 gives a movement of -1 if the
        // stock has since become 11.
        double before = 0;
        AccJson *stockRow = nullptr;
        for (AccJson &stock : standin.collection("stock_lines").rows()) {
            if (accDemoId(stock, "item_id") == itemId && accDemoId(stock, "warehouse_id") == warehouseId)
                stockRow = &stock;
        }
        if (stockRow) {
            // The old quantity has to be read before it is overwritten, as the movement is
            // computed from it.
            before = asDouble(*stockRow, "qty").value_or(0);
            (*stockRow)["qty"] = counted;
        } else {
            standin.collection("stock_lines").insert({{"item_id", itemId}, {"warehouse_id", warehouseId}, {"qty", counted}});
        }
        // An even line leaves no trace in the ledger, though its stock row has still been written.
        if (counted == before)
            continue;
        AccStandinCollection &movements = standin.collection("movements");
        // Numbers continue from the highest entry and start at 1001 when none is above 1000. The
        // scan repeats for each line, so it sees the movement added by the line before.
        qint64 entry = 1000;
        for (const AccJson &row : movements.rows())
            entry = std::max(entry, accDemoId(row, "entry_no"));
        AccJson movement = {
            {"entry_no", entry + 1},
            {"movement_date", count.value("count_date", AccJson())},
            {"movement_type", opening ? "opening" : "count_adjust"},
            {"item", embeddedRow(standin, "items", itemId, {"sku", "name", "name_en", "name_ar", "name_ku"})},
            {"warehouse", embeddedRow(standin, "warehouses", warehouseId, {"code", "name", "name_en", "name_ar", "name_ku"})},
            {"qty", counted - before},
            {"notes", count.value("reference_no", AccJson())},
            {"created_by_name", count.value("created_by_name", AccJson())}};
        // Without a valuation the movement has no "unit_cost" key at all, rather than a cost of 0.
        if (const std::optional<double> valuation = asDouble(linePrices(line), "unit_valuation"))
            movement["unit_cost"] = *valuation;
        movements.insert(std::move(movement));
    }
    count["status"] = "posted";
    // From here on, the create and post handlers refuse opening counts.
    if (opening)
        standin.state()["opening_count_available"] = false;
}

} // namespace

void accInstallStockCountsDemo(AccStandin &standin)
{
    AccStandinCollection &counts = standin.collection("stock_counts");
    // Seeded lines carry no pricing, so linePrices looks up the item's figures each time they are
    // read.
    const auto line = [](qint64 itemId, double system, double counted) {
        return AccJson{{"item_id", itemId}, {"system_qty", system}, {"counted_qty", counted}};
    };
    // The opening count of the main store, posted: no opening count is left.
    counts.insert({{"reference_no", "CNT-2026-0105-090000"},
                   {"count_date", "2026-01-05"},
                   {"count_type", "opening"},
                   {"status", "posted"},
                   {"warehouse_id", 1},
                   {"notes", "جرد افتتاحي"},
                   {"created_by_name", "مدير النظام"},
                   {"lines", {line(1, 0, 125.5), line(2, 0, 48), line(3, 0, 32)}}});
    // A periodic count of the kitchen, still a draft: rice short, oil over,
    // chicken even.
    counts.insert({{"reference_no", "CNT-2026-0310-183000"},
                   {"count_date", "2026-03-10"},
                   {"count_type", "periodic"},
                   {"status", "draft"},
                   {"warehouse_id", 2},
                   {"notes", nullptr},
                   {"created_by_name", "مدير النظام"},
                   {"lines", {line(1, 12.5, 10), line(2, 6, 7.5), line(3, 8, 8)}}});
    // The posted seed is inserted directly and never goes through postCount, so the flag has to be
    // cleared by hand, and no stock or movement is written for it here.
    standin.state()["opening_count_available"] = false;

    accDemoRoute(standin, "GET", kCountsBase, [&standin](const AccRecordedRequest &request, const QStringList &) {
        AccJson rows = AccJson::array();
        for (const AccJson &count : standin.collection("stock_counts").rows()) {
            if (accStandinListed(request, count, "count_date"))
                rows.push_back(listRow(standin, count));
        }
        return AccStandinReply::json(
            200, {{"counts", rows},
                  {"opening_count_available", standin.state().value("opening_count_available", false)}});
    });
    // A new draft; a second opening count is refused once one was posted.
    accDemoRoute(standin, "POST", kCountsBase, [&standin](const AccRecordedRequest &request, const QStringList &) {
        // With exceptions turned off, malformed JSON yields a discarded value, which is not an
        // object and so gets the 422 below instead of throwing.
        const AccJson body = AccJson::parse(request.body.toStdString(), nullptr, false);
        if (!body.is_object())
            return AccStandinReply::message(422, QStringLiteral("طلب غير صالح"));
        if (const std::optional<QString> refusal = countRefusal(standin, body))
            return AccStandinReply::message(422, *refusal);
        if (asText(body, "count_type") == u"opening" && !standin.state().value("opening_count_available", false))
            return AccStandinReply::message(422, QStringLiteral("الجرد الافتتاحي مسموح مرة واحدة فقط"));
        // Status and creator are set here and not taken from the body, so a client cannot create a
        // count that is already posted.
        AccJson count = {{"status", "draft"}, {"created_by_name", "مدير النظام"}};
        applyCountBody(standin, count, body);
        // The local count has been moved from, so the reply is built from the stored row.
        AccJson &stored = standin.collection("stock_counts").insert(std::move(count));
        return AccStandinReply::json(201, {{"count", fullCount(standin, stored)}});
    });
    // Changes a draft; a posted count is refused.
    accDemoRoute(standin, "PATCH", kCountsBase + "/{id}", [&standin](const AccRecordedRequest &request, const QStringList &args) {
        // An id that is not a number converts to 0 and is looked up as such.
        AccJson *count = standin.collection("stock_counts").find(args.value(0).toLongLong());
        if (!count)
            return AccStandinReply::message(404, QStringLiteral("الجرد غير موجود"));
        if (asText(*count, "status") != u"draft")
            return AccStandinReply::message(422, QStringLiteral("لا يمكن تعديل جرد مرحّل"));
        const AccJson body = AccJson::parse(request.body.toStdString(), nullptr, false);
        if (!body.is_object())
            return AccStandinReply::message(422, QStringLiteral("طلب غير صالح"));
        if (const std::optional<QString> refusal = countRefusal(standin, body))
            return AccStandinReply::message(422, *refusal);
        applyCountBody(standin, *count, body);
        return AccStandinReply::json(200, {{"count", fullCount(standin, *count)}});
    });
    // Posts drafts: every id must be a draft, and an opening count only while allowed.
    accDemoRoute(standin, "POST", kCountsBase + "/post", [&standin](const AccRecordedRequest &request, const QStringList &) {
        const AccJson body = AccJson::parse(request.body.toStdString(), nullptr, false);
        const AccJson *ids = body.is_object() ? accJsonFind(body, "ids") : nullptr;
        if (!ids || !ids->is_array() || ids->empty())
            return AccStandinReply::message(422, QStringLiteral("اختر جرداً واحداً على الأقل"));
        // All ids are checked before anything is posted, so one bad id refuses the whole batch and
        // leaves stock untouched.
        std::vector<AccJson *> counts;
        for (const AccJson &id : *ids) {
            AccJson *count = standin.collection("stock_counts").find(asInt(id).value_or(0));
            if (!count)
                return AccStandinReply::message(404, QStringLiteral("الجرد غير موجود"));
            if (asText(*count, "status") != u"draft")
                return AccStandinReply::message(422, QStringLiteral("الجرد مرحّل مسبقاً"));
            // Checked again here because a draft can have been saved while opening counts were
            // still allowed.
            if (asText(*count, "count_type") == u"opening" && !standin.state().value("opening_count_available", false))
                return AccStandinReply::message(422, QStringLiteral("الجرد الافتتاحي مسموح مرة واحدة فقط"));
            counts.push_back(count);
        }
        // The collected pointers lead into "stock_counts", while postCount inserts only into
        // "stock_lines" and "movements".
        for (AccJson *count : counts)
            postCount(standin, *count);
        return AccStandinReply::json(200, {{"message", "تم ترحيل الجرد"}, {"posted", counts.size()}});
    });
    // The list as a workbook.
    accDemoRoute(standin, "GET", kCountsBase + "/export", [&standin](const AccRecordedRequest &, const QStringList &) {
        // Unlike the list, the export ignores the request and writes out every count. The cells
        // must keep the order of the headings below.
        QList<QStringList> rows;
        for (const AccJson &count : standin.collection("stock_counts").rows()) {
            rows << QStringList{asText(count, "reference_no"), asText(count, "count_date"), asText(count, "count_type"),
                                asText(count, "status"), QString::number(count["lines"].size())};
        }
        return accDemoWorkbookReply({QStringLiteral("reference_no"), QStringLiteral("count_date"),
                                     QStringLiteral("count_type"), QStringLiteral("status"), QStringLiteral("lines")},
                                    rows);
    });

    accDemoRoute(standin, "GET", kCountsBase + "/{id}", [&standin](const AccRecordedRequest &, const QStringList &args) {
        const AccJson *count = standin.collection("stock_counts").find(args.value(0).toLongLong());
        if (!count)
            return AccStandinReply::message(404, QStringLiteral("الجرد غير موجود"));
        return AccStandinReply::json(200, {{"count", fullCount(standin, *count)}});
    });
}
