/*
 * Fills "waste_issues" with drafts, some of them without a type, notes or a valuation, serves
 * their workbook export, and leaves the other routes to accInstallStandinStockIssues. The drafts
 * are inserted directly and so skip the checks and the valuation a POST would apply. Export and
 * JSON answers both build on accStandinFullIssue, so they take a draft's warehouse from the same
 * place.
 */
#include "acc_standin_demo.h"

#include "acc_standin.h"
#include "acc_standin_stock_issues.h"

#include "core/acc_json_coercion.h"

#include <QString>
#include <QStringList>

namespace {

const QByteArray kWasteBase = "/api/v1/accounting/waste-issues";

// The lines of `drafts` as workbook rows, one a line.
QList<QStringList> workbookRows(AccStandin &standin, const std::vector<const AccJson *> &drafts)
{
    QList<QStringList> rows;
    for (const AccJson *draft : drafts) {
        const AccJson full = accStandinFullIssue(standin, *draft);
        // An unknown warehouse is embedded as null, which has no code to read, so its cell stays
        // empty.
        const QString warehouse = full["warehouse"].is_object() ? asText(full["warehouse"], "code") : QString();
        // A draft of two lines gives two rows that repeat its id, date, warehouse and type, and
        // one without lines gives none. The date goes out as stored, with its time if it has one.
        for (const AccJson &line : full.value("lines", AccJson::array())) {
            rows.append({QString::number(asInt(full, "id").value_or(0)), asText(full, "issue_date"), warehouse,
                         asText(full, "waste_type"), asText(line, "sku"), asText(line, "name"),
                         QString::number(asDouble(line, "qty").value_or(0))});
        }
    }
    return rows;
}

} // namespace

void accInstallWasteIssuesDemo(AccStandin &standin)
{
    AccStandinCollection &drafts = standin.collection("waste_issues");
    const auto draft = [](const char *date, qint64 warehouse, AccJson type, AccJson notes, AccJson lines) {
        AccJson row = {{"issue_date", date}, {"warehouse_id", warehouse}, {"waste_type", std::move(type)},
                       {"notes", std::move(notes)}, {"status", "draft"}, {"created_by_name", "مدير النظام"},
                       {"lines", std::move(lines)}};
        // A null type is removed as a key, so the draft has no "waste_type" at all, while null
        // notes stay as null.
        if (row["waste_type"].is_null())
            row.erase("waste_type");
        return row;
    };
    drafts.insert(draft("2026-03-02", 2, "damage", "كسر أثناء التفريغ",
                        {accStandinIssueLine(2, "OIL-01", "Sunflower oil", 1.5, 3450),
                         accStandinIssueLine(4, "TOM-01", "Tomatoes", 2, 1250)}));
    drafts.insert(draft("2026-03-03T09:30:00Z", 2, "spoilage", "Expired in the walk-in fridge",
                        {accStandinIssueLine(3, "CHK-01", "Whole chicken", 2.75, 6400)}));
    // Without a valuation this draft answers a "total_qty" of 0.5 and a "total_value" of 0.
    drafts.insert(draft("2026-03-04", 1, "loss", nullptr, {accStandinIssueLine(6, "SUG-01", "Sugar", 0.5)}));
    // A value the service sent as text that is no number.
    AccJson other = draft("2026-03-05", 1, "other", "Sample for the supplier",
                          {accStandinIssueLine(5, "FLR-01", "Flour", 4, 900)});
    // accStandinFullIssue keeps a total that is already there; otherwise this draft would show 4 ×
    // 900 = 3600.
    other["total_value"] = "abc";
    drafts.insert(std::move(other));
    // A type outside the four the form offers, and one with none.
    drafts.insert(draft("2026-03-06", 1, "theft", "Missing after the night shift",
                        {accStandinIssueLine(1, "RICE-01", "Basmati rice", 3, 1975)}));
    drafts.insert(draft("2026-03-07", 2, nullptr, nullptr, {accStandinIssueLine(1, "RICE-01", "Basmati rice", 0.25)}));

    // The workbook of one draft ("id") or of every draft; before {id}.
    accDemoRoute(standin, "GET", kWasteBase + "/export", [&standin](const AccRecordedRequest &request, const QStringList &) {
        std::vector<const AccJson *> chosen;
        const std::optional<QString> id = request.queryValue(u"id");
        // The status is not looked at, so posted drafts are in the workbook too.
        for (const AccJson &row : standin.collection("waste_issues").rows()) {
            // Ids are compared as text: "3" finds draft 3, while "03" finds nothing and ends in
            // the 404.
            if (!id || QString::number(asInt(row, "id").value_or(0)) == *id)
                chosen.push_back(&row);
        }
        // Without an "id" an empty collection is no error and gives a workbook without rows.
        if (id && chosen.empty())
            return AccStandinReply::message(404, QStringLiteral("المسودة غير موجودة"));
        return accDemoWorkbookReply({QStringLiteral("id"), QStringLiteral("issue_date"), QStringLiteral("warehouse"),
                                     QStringLiteral("waste_type"), QStringLiteral("sku"), QStringLiteral("name"),
                                     QStringLiteral("qty")},
                                    workbookRows(standin, chosen));
    });
    // A "waste_type" is stored as sent, since bodyRefusal does not look at it. The initializers
    // have to stay in the order in which the struct declares its fields.
    accInstallStandinStockIssues(standin, {.path = kWasteBase,
                                           .collection = "waste_issues",
                                           .movementType = "waste",
                                           .bodyKeys = {QStringLiteral("waste_type")},
                                           .created = {{"status", "draft"}},
                                           .valuesLines = true,
                                           .movementNotesKey = "notes",
                                           .postedRefusal = QStringLiteral("لا يمكن تعديل إتلاف مرحّل"),
                                           .alreadyPosted = QStringLiteral("الإتلاف مرحّل مسبقاً"),
                                           .postedMessage = QStringLiteral("تم ترحيل الإتلاف وخصم الكميات")});
}
