#include "acc_standin_demo.h"

#include "acc_standin.h"

#include "core/acc_json_coercion.h"

#include <QString>

#include <optional>
#include <vector>

namespace {

const QByteArray kBase = "/api/v1/accounting/manufacturing-issues";

qint64 idOf(const AccJson &row, const char *key)
{
    const AccJson *value = accJsonFind(row, key);
    return value ? asInt(*value).value_or(0) : 0;
}

QString textOf(const AccJson &row, const char *key)
{
    return asString(row, key).value_or(QString());
}

AccStandinHandler signedIn(AccStandin &standin, AccStandinHandler handler)
{
    return [&standin, handler = std::move(handler)](const AccRecordedRequest &request, const QStringList &args) {
        if (!accDemoSignedIn(standin, request))
            return accDemoUnauthenticated();
        return handler(request, args);
    };
}

// The warehouse of a draft as the service embeds it; null for an unknown one.
AccJson draftWarehouse(AccStandin &standin, const AccJson &draft)
{
    const qint64 id = idOf(draft, "warehouse_id");
    const AccJson *row = standin.collection("warehouses").find(id);
    if (!row)
        return AccJson();
    AccJson embedded = {{"id", id}};
    for (const char *key : {"code", "name", "name_en", "name_ar", "name_ku"})
        embedded[key] = row->value(key, AccJson());
    return embedded;
}

// A stored draft as the service answers it: its warehouse, its lines, how
// many, their quantity and their value at their valuations.
AccJson fullDraft(AccStandin &standin, const AccJson &draft)
{
    double qty = 0;
    double value = 0;
    const AccJson lines = draft.value("lines", AccJson::array());
    for (const AccJson &line : lines) {
        const double lineQty = asDouble(line, "qty").value_or(0);
        qty += lineQty;
        value += lineQty * asDouble(line, "unit_valuation").value_or(0);
    }
    AccJson full = draft;
    full.erase("warehouse_id");
    full["warehouse"] = draftWarehouse(standin, draft);
    full["line_count"] = lines.size();
    full["total_qty"] = qty;
    full["total_value"] = value;
    return full;
}

// Why a draft body is refused; none when it can be stored.
std::optional<QString> bodyRefusal(AccStandin &standin, const AccJson &body)
{
    if (!body.is_object())
        return QStringLiteral("طلب غير صالح");
    if (!standin.collection("warehouses").find(idOf(body, "warehouse_id")))
        return QStringLiteral("المستودع غير موجود");
    const AccJson *lines = accJsonFind(body, "lines");
    if (!lines || !lines->is_array() || lines->empty())
        return QStringLiteral("أضف بنداً واحداً على الأقل");
    return std::nullopt;
}

void applyBody(AccJson &draft, const AccJson &body)
{
    draft["warehouse_id"] = idOf(body, "warehouse_id");
    draft["issue_date"] = body.value("issue_date", AccJson());
    draft["notes"] = body.value("notes", AccJson());
    draft["lines"] = body.value("lines", AccJson::array());
}

AccJson *stockRow(AccStandin &standin, qint64 itemId, qint64 warehouseId)
{
    for (AccJson &row : standin.collection("stock_lines").rows()) {
        if (idOf(row, "item_id") == itemId && idOf(row, "warehouse_id") == warehouseId)
            return &row;
    }
    return nullptr;
}

// Takes a draft's quantities out of its warehouse and books them in the
// ledger; the refusal's text when the warehouse does not hold enough.
std::optional<QString> postDraft(AccStandin &standin, AccJson &draft)
{
    const qint64 warehouseId = idOf(draft, "warehouse_id");
    for (const AccJson &line : draft["lines"]) {
        const AccJson *row = stockRow(standin, idOf(line, "item_id"), warehouseId);
        if (asDouble(line, "qty").value_or(0) > (row ? asDouble(*row, "qty").value_or(0) : 0) + 0.0001)
            return QStringLiteral("الكمية غير كافية في المستودع: ") + textOf(line, "sku");
    }
    AccStandinCollection &movements = standin.collection("movements");
    qint64 entry = 1000;
    for (const AccJson &row : movements.rows())
        entry = std::max(entry, idOf(row, "entry_no"));
    for (const AccJson &line : draft["lines"]) {
        const qint64 itemId = idOf(line, "item_id");
        const double qty = asDouble(line, "qty").value_or(0);
        AccJson *row = stockRow(standin, itemId, warehouseId);
        (*row)["qty"] = asDouble(*row, "qty").value_or(0) - qty;
        AccJson item = {{"id", itemId}};
        if (const AccJson *stored = standin.collection("items").find(itemId)) {
            for (const char *key : {"sku", "name", "name_en", "name_ar", "name_ku"})
                item[key] = stored->value(key, AccJson());
        }
        AccJson movement = {{"entry_no", ++entry},
                            {"movement_date", draft.value("issue_date", AccJson())},
                            {"movement_type", "manufacturing"},
                            {"item", item},
                            {"warehouse", draftWarehouse(standin, draft)},
                            {"qty", -qty},
                            {"notes", draft.value("source_ref", AccJson())},
                            {"created_by_name", draft.value("created_by_name", AccJson())}};
        if (const std::optional<double> valuation = asDouble(line, "unit_valuation"))
            movement["unit_cost"] = *valuation;
        movements.insert(std::move(movement));
    }
    draft["status"] = "posted";
    return std::nullopt;
}

AccJson issueLine(qint64 itemId, const char *sku, const char *name, double qty, AccJson system = AccJson(),
                  AccJson counted = AccJson(), AccJson valuation = AccJson())
{
    AccJson line = {{"item_id", itemId}, {"sku", sku}, {"name", name}, {"qty", qty}};
    if (!system.is_null())
        line["system_qty"] = system;
    if (!counted.is_null())
        line["counted_qty"] = counted;
    if (!valuation.is_null())
        line["unit_valuation"] = valuation;
    return line;
}

} // namespace

void accInstallManufacturingIssuesDemo(AccStandin &standin)
{
    AccStandinCollection &drafts = standin.collection("manufacturing_issues");
    // Made by the service from a count's shortage: its note and source name
    // the count.
    drafts.insert({{"issue_date", "2026-03-01"},
                   {"warehouse_id", 2},
                   {"source_ref", "CNT-2026-0301-170000"},
                   {"notes", "عجز من جرد CNT-2026-0301-170000"},
                   {"status", "draft"},
                   {"created_by_name", "مدير النظام"},
                   {"lines",
                    {issueLine(1, "RICE-01", "Basmati rice", 2.5, 12.5, 10, 1975),
                     issueLine(3, "CHK-01", "Whole chicken", 1.25, 8, 6.75)}}});
    // Typed by hand, no valuation yet: no value.
    drafts.insert({{"issue_date", "2026-06-12"},
                   {"warehouse_id", 1},
                   {"source_ref", "manual"},
                   {"notes", "لخط الإنتاج الصباحي"},
                   {"status", "draft"},
                   {"created_by_name", "Chef Karim"},
                   {"lines", {issueLine(2, "OIL-01", "Sunflower oil", 4), issueLine(5, "FLR-01", "Flour", 12.5)}}});
    // A date the service wrote in another form.
    drafts.insert({{"issue_date", "12/06/2026"},
                   {"warehouse_id", 2},
                   {"source_ref", nullptr},
                   {"notes", nullptr},
                   {"status", "draft"},
                   {"created_by_name", nullptr},
                   {"lines", {issueLine(4, "TOM-01", "Tomatoes", 3, AccJson(), AccJson(), 1250)}}});

    // The drafts (a posted issue is no longer one), or those of "status".
    standin.route("GET", kBase, signedIn(standin, [&standin](const AccRecordedRequest &request, const QStringList &) {
        const QString status = request.queryValue(u"status").value_or(QStringLiteral("draft"));
        AccJson rows = AccJson::array();
        for (const AccJson &draft : standin.collection("manufacturing_issues").rows()) {
            if (textOf(draft, "status") == status)
                rows.push_back(fullDraft(standin, draft));
        }
        return AccStandinReply::json(200, {{"drafts", rows}});
    }));
    standin.route("GET", kBase + "/{id}", signedIn(standin, [&standin](const AccRecordedRequest &, const QStringList &args) {
        const AccJson *draft = standin.collection("manufacturing_issues").find(args.value(0).toLongLong());
        if (!draft)
            return AccStandinReply::message(404, QStringLiteral("المسودة غير موجودة"));
        return AccStandinReply::json(200, {{"draft", fullDraft(standin, *draft)}});
    }));
    standin.route("POST", kBase, signedIn(standin, [&standin](const AccRecordedRequest &request, const QStringList &) {
        const AccJson body = AccJson::parse(request.body.toStdString(), nullptr, false);
        if (const std::optional<QString> refusal = bodyRefusal(standin, body))
            return AccStandinReply::message(422, *refusal);
        AccJson draft = {{"status", "draft"}, {"source_ref", "manual"}, {"created_by_name", "مدير النظام"}};
        applyBody(draft, body);
        AccJson &stored = standin.collection("manufacturing_issues").insert(std::move(draft));
        return AccStandinReply::json(201, {{"draft", fullDraft(standin, stored)}});
    }));
    standin.route("PATCH", kBase + "/{id}", signedIn(standin, [&standin](const AccRecordedRequest &request, const QStringList &args) {
        AccJson *draft = standin.collection("manufacturing_issues").find(args.value(0).toLongLong());
        if (!draft)
            return AccStandinReply::message(404, QStringLiteral("المسودة غير موجودة"));
        if (textOf(*draft, "status") != u"draft")
            return AccStandinReply::message(422, QStringLiteral("لا يمكن تعديل إخراج مرحّل"));
        const AccJson body = AccJson::parse(request.body.toStdString(), nullptr, false);
        if (const std::optional<QString> refusal = bodyRefusal(standin, body))
            return AccStandinReply::message(422, *refusal);
        applyBody(*draft, body);
        return AccStandinReply::json(200, {{"draft", fullDraft(standin, *draft)}});
    }));
    standin.route("DELETE", kBase + "/{id}", signedIn(standin, [&standin](const AccRecordedRequest &, const QStringList &args) {
        AccStandinCollection &all = standin.collection("manufacturing_issues");
        const qint64 id = args.value(0).toLongLong();
        const AccJson *draft = all.find(id);
        if (!draft)
            return AccStandinReply::message(404, QStringLiteral("المسودة غير موجودة"));
        if (textOf(*draft, "status") != u"draft")
            return AccStandinReply::message(422, QStringLiteral("لا يمكن حذف إخراج مرحّل"));
        all.remove(id);
        return AccStandinReply::json(200, {{"message", "تم حذف المسودة"}});
    }));
    standin.route("POST", kBase + "/{id}/post", signedIn(standin, [&standin](const AccRecordedRequest &, const QStringList &args) {
        AccJson *draft = standin.collection("manufacturing_issues").find(args.value(0).toLongLong());
        if (!draft)
            return AccStandinReply::message(404, QStringLiteral("المسودة غير موجودة"));
        if (textOf(*draft, "status") != u"draft")
            return AccStandinReply::message(422, QStringLiteral("الإخراج مرحّل مسبقاً"));
        if (const std::optional<QString> refusal = postDraft(standin, *draft))
            return AccStandinReply::message(422, *refusal);
        return AccStandinReply::json(200, {{"message", "تم ترحيل الإخراج للتصنيع"}});
    }));
    // A count's shortage becomes a draft, refused when a draft already
    // carries that count's reference.
    standin.route("POST", kBase + "/import-shortage",
                  signedIn(standin, [&standin](const AccRecordedRequest &request, const QStringList &) {
                      const AccJson body = AccJson::parse(request.body.toStdString(), nullptr, false);
                      const AccJson *lines = body.is_object() ? accJsonFind(body, "lines") : nullptr;
                      if (!lines || !lines->is_array() || lines->empty())
                          return AccStandinReply::message(422, QStringLiteral("لا توجد بنود عجز"));
                      const QString reference = textOf(body, "source_ref").trimmed();
                      AccStandinCollection &all = standin.collection("manufacturing_issues");
                      for (const AccJson &draft : all.rows()) {
                          if (!reference.isEmpty() && textOf(draft, "source_ref").trimmed() == reference)
                              return AccStandinReply::message(
                                  422, QStringLiteral("Shortage for this count was already sent (") + reference
                                           + QStringLiteral(")"));
                      }
                      AccJson &draft = all.insert({{"issue_date", body.value("issue_date", AccJson())},
                                                   {"warehouse_id", idOf(body, "warehouse_id")},
                                                   {"source_ref", reference.toStdString()},
                                                   {"notes", (QStringLiteral("عجز من جرد ") + reference).toStdString()},
                                                   {"status", "draft"},
                                                   {"created_by_name", "مدير النظام"},
                                                   {"lines", *lines}});
                      return AccStandinReply::json(
                          201, {{"draft", fullDraft(standin, draft)},
                                {"message", "تم إنشاء مسودة إخراج للتصنيع من عجز الجرد"}});
                  }));
}
