#include "acc_standin_demo.h"

#include "acc_standin.h"

#include "core/acc_json_coercion.h"

#include <optional>

namespace {

const QByteArray kBase = "/api/v1/accounting/stock-counts";

// A stored row of `collection` as another record embeds it: its id and `keys`.
AccJson embeddedRow(AccStandin &standin, const char *collection, qint64 id, std::initializer_list<const char *> keys)
{
    AccJson embedded = {{"id", id}};
    const AccJson *row = standin.collection(collection).find(id);
    for (const char *key : keys)
        embedded[key] = row ? row->value(key, AccJson()) : AccJson();
    return embedded;
}

qint64 idOf(const AccJson &row, const char *key)
{
    const AccJson *value = accJsonFind(row, key);
    return value ? asInt(*value).value_or(0) : 0;
}

// The prices of a stored line: those it carries, else the item's figures of
// the demo.
AccJson linePrices(const AccJson &line)
{
    if (const AccJson *pricing = accJsonFind(line, "pricing"); pricing && pricing->is_object())
        return *pricing;
    const AccJson stats = accDemoItemStats(idOf(line, "item_id"));
    AccJson prices = AccJson::object();
    for (const char *key : {"first_purchase_price", "last_purchase_price", "last_purchase_qty",
                            "avg_purchase_price_month", "unit_valuation"}) {
        // The figures of the item statistics may come as texts ("1,900").
        const std::optional<QString> text = asString(stats, key);
        const std::optional<double> figure = text ? asDouble(AccJson(QString(*text).remove(QLatin1Char(',')).toStdString()))
                                                  : asDouble(stats, key);
        prices[key] = figure ? AccJson(*figure) : AccJson();
    }
    return prices;
}

// The warehouse of a count as the service embeds it.
AccJson countWarehouse(AccStandin &standin, const AccJson &count)
{
    return embeddedRow(standin, "warehouses", idOf(count, "warehouse_id"),
                       {"code", "name", "name_en", "name_ar", "name_ku"});
}

// A row of the list: the keys the list page reads.
AccJson listRow(AccStandin &standin, const AccJson &count)
{
    return {{"id", count["id"]},
            {"reference_no", count["reference_no"]},
            {"count_date", count["count_date"]},
            {"count_type", count["count_type"]},
            {"status", count["status"]},
            {"warehouse", countWarehouse(standin, count)},
            {"lines_count", count["lines"].size()},
            {"created_by_name", count["created_by_name"]}};
}

// The whole count: its lines with their items and valued prices, and the
// summary of the values, computed from the stored lines.
AccJson fullCount(AccStandin &standin, const AccJson &count)
{
    AccJson lines = AccJson::array();
    double countedTotal = 0;
    double systemTotal = 0;
    double varianceTotal = 0;
    for (const AccJson &stored : count["lines"]) {
        const qint64 itemId = idOf(stored, "item_id");
        const double system = asDouble(stored, "system_qty").value_or(0);
        const double counted = asDouble(stored, "counted_qty").value_or(0);
        AccJson pricing = linePrices(stored);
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
    return {{"id", count["id"]},
            {"reference_no", count["reference_no"]},
            {"count_date", count["count_date"]},
            {"count_type", count["count_type"]},
            {"status", count["status"]},
            {"notes", count.value("notes", AccJson())},
            {"warehouse", countWarehouse(standin, count)},
            {"created_by_name", count["created_by_name"]},
            {"lines", lines},
            {"summary",
             {{"total_system_value", systemTotal},
              {"total_counted_value", countedTotal},
              {"total_variance_value", varianceTotal}}}};
}

AccStandinHandler signedIn(AccStandin &standin, AccStandinHandler handler)
{
    return [&standin, handler = std::move(handler)](const AccRecordedRequest &request, const QStringList &args) {
        if (!accDemoSignedIn(standin, request))
            return accDemoUnauthenticated();
        return handler(request, args);
    };
}

} // namespace

void accInstallStockCountsDemo(AccStandin &standin)
{
    AccStandinCollection &counts = standin.collection("stock_counts");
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
    standin.state()["opening_count_available"] = false;

    standin.route("GET", kBase, signedIn(standin, [&standin](const AccRecordedRequest &, const QStringList &) {
        AccJson rows = AccJson::array();
        for (const AccJson &count : standin.collection("stock_counts").rows())
            rows.push_back(listRow(standin, count));
        return AccStandinReply::json(
            200, {{"counts", rows},
                  {"opening_count_available", standin.state().value("opening_count_available", false)}});
    }));
    standin.route("GET", kBase + "/{id}", signedIn(standin, [&standin](const AccRecordedRequest &, const QStringList &args) {
        const AccJson *count = standin.collection("stock_counts").find(args.value(0).toLongLong());
        if (!count)
            return AccStandinReply::message(404, QStringLiteral("الجرد غير موجود"));
        return AccStandinReply::json(200, {{"count", fullCount(standin, *count)}});
    }));
}
