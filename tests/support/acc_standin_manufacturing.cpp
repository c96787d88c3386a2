#include "acc_standin_demo.h"

#include "acc_standin.h"
#include "acc_standin_stock_issues.h"

#include "core/acc_json_coercion.h"

#include <QString>

namespace {

const QByteArray kIssuesBase = "/api/v1/accounting/manufacturing-issues";

// Builds on the shared issue line and adds the count's two quantities, each only when given: a
// null argument leaves its key out instead of storing a null. In the first draft rice has 12.5 in
// the system and 10 counted, so the issued quantity is the missing 2.5; qty is passed in by hand
// and must be kept in step with the other two.
AccJson issueLine(qint64 itemId, const char *sku, const char *name, double qty, AccJson system = AccJson(),
                  AccJson counted = AccJson(), AccJson valuation = AccJson())
{
    AccJson line = accStandinIssueLine(itemId, sku, name, qty, std::move(valuation));
    if (!system.is_null())
        line["system_qty"] = system;
    if (!counted.is_null())
        line["counted_qty"] = counted;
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

    // The collection named here must be the one seeded above and used by the import route below,
    // or the imported drafts would not be among the issues these routes serve.
    accInstallStandinStockIssues(standin, {.path = kIssuesBase,
                                           .collection = "manufacturing_issues",
                                           .movementType = "manufacturing",
                                           .bodyKeys = {},
                                           .created = {{"status", "draft"}, {"source_ref", "manual"}, {"created_by_name", "مدير النظام"}},
                                           .movementNotesKey = "source_ref",
                                           .postedRefusal = QStringLiteral("لا يمكن تعديل إخراج مرحّل"),
                                           .alreadyPosted = QStringLiteral("الإخراج مرحّل مسبقاً"),
                                           .postedMessage = QStringLiteral("تم ترحيل الإخراج للتصنيع")});
    // A count's shortage becomes a draft, refused when a draft already
    // carries that count's reference.
    accDemoRoute(standin, "POST", kIssuesBase + "/import-shortage", [&standin](const AccRecordedRequest &request, const QStringList &) {
        // Parsed without exceptions: a body that is no valid JSON comes out as a non-object and
        // ends in the 422 below, as do missing or empty lines. Past that check the body is known
        // to be an object, which the value() calls further down need.
        const AccJson body = AccJson::parse(request.body.toStdString(), nullptr, false);
        const AccJson *lines = body.is_object() ? accJsonFind(body, "lines") : nullptr;
        if (!lines || !lines->is_array() || lines->empty())
            return AccStandinReply::message(422, QStringLiteral("لا توجد بنود عجز"));
        // Trimmed on both sides of the comparison, so stray spaces do not let the same count in
        // twice. An empty reference is never compared, so shortages without one can be sent
        // repeatedly. The status of the stored row plays no part in the match.
        const QString reference = asText(body, "source_ref").trimmed();
        AccStandinCollection &all = standin.collection("manufacturing_issues");
        for (const AccJson &draft : all.rows()) {
            if (!reference.isEmpty() && asText(draft, "source_ref").trimmed() == reference)
                return AccStandinReply::message(
                    422, QStringLiteral("Shortage for this count was already sent (") + reference + QStringLiteral(")"));
        }
        // The lines are taken over as the request sent them. A missing date is stored as null and
        // a missing warehouse as 0, neither being refused.
        AccJson &draft = all.insert({{"issue_date", body.value("issue_date", AccJson())},
                                     {"warehouse_id", asInt(body, "warehouse_id").value_or(0)},
                                     {"source_ref", reference.toStdString()},
                                     {"notes", (QStringLiteral("عجز من جرد ") + reference).toStdString()},
                                     {"status", "draft"},
                                     {"created_by_name", "مدير النظام"},
                                     {"lines", *lines}});
        // The reply is built from the stored row, not from the request, so it shows what the
        // insert left in the collection.
        return AccStandinReply::json(201, {{"draft", accStandinFullIssue(standin, draft)},
                                           {"message", "تم إنشاء مسودة إخراج للتصنيع من عجز الجرد"}});
    });
}
