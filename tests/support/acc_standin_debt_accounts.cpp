/*
 * Keeps the debt accounts of persons, companies, owners and partners in the "debt_accounts"
 * collection and serves their create, change, delete, export and import. Create and change pass
 * the same body check first, where a reply of status 200 stands for acceptance. A delete also asks
 * whether the account has statement entries, which are kept outside this collection. The routes
 * are registered through accDemoRoute, so a handler runs only for a signed-in user.
 */
#include "acc_standin_demo.h"

#include "acc_standin.h"

#include "core/acc_json_coercion.h"

#include <QString>
#include <QStringList>

#include <algorithm>

namespace {

const QByteArray kDebtBase = "/api/v1/accounting/";

const QStringList kColumns = {QStringLiteral("name"), QStringLiteral("type"), QStringLiteral("notes"),
                              QStringLiteral("balance"), QStringLiteral("is_active")};

// Text is given as it is and other values in their JSON form, so false reads "false" and 0 reads
// "0". A missing or null value leaves the cell empty.
QString cellText(const AccJson &row, const char *key)
{
    const AccJson *value = accJsonFind(row, key);
    if (!value || value->is_null())
        return QString();
    return value->is_string() ? QString::fromStdString(value->get<std::string>())
                              : QString::fromStdString(value->dump());
}

// The fields a save may change, as the service takes them.
AccStandinReply refusedFields(const AccJson &body, bool creating)
{
    const QString name = asString(body, "name").value_or(QString()).trimmed();
    if (name.isEmpty())
        return AccStandinReply::json(422, {{"message", "اسم الحساب مطلوب"}, {"errors", {{"name", {"اسم الحساب مطلوب"}}}}});
    const QString type = asString(body, "type").value_or(QString());
    static const QStringList types = {QStringLiteral("person"), QStringLiteral("company"), QStringLiteral("owner"),
                                      QStringLiteral("partner")};
    // The type has to match one of the four words exactly: "Person" or "partner " is refused.
    if (!types.contains(type))
        return AccStandinReply::json(422, {{"message", "نوع الحساب غير صالح"}, {"errors", {{"type", {"نوع الحساب غير صالح"}}}}});
    // The mere presence of the key refuses a create, whatever its value, because a new account
    // starts active. A change may carry it.
    if (creating && body.contains("is_active"))
        return AccStandinReply::json(422, {{"message", "is_active is not taken on create"}});
    // The default reply means "accepted": both callers go on only when the status is 200, so this
    // must stay the default of the reply type.
    return {};
}

} // namespace

void accInstallDebtAccountsDemo(AccStandin &standin)
{
    AccStandinCollection &accounts = standin.collection("debt_accounts");
    // Inactive, so the voucher forms (active accounts only) see what they saw.
    // The first two owe and are owed what their accounts bring over
    // (accInstallDebtStatementDemo).
    accounts.insert({{"name", "سامان عمر"}, {"type", "partner"}, {"notes", "شريك في فرع عنكاوا"},
                     {"is_active", false}, {"can_delete", false},
                     {"delete_block_reason", "للحساب قيود في كشف الحساب"}});
    // No reason is stored here, so a refused delete falls back on the general text of the DELETE
    // route.
    accounts.insert({{"name", "مطبعة النور"}, {"type", "company"}, {"notes", "قوائم الطعام المطبوعة"},
                     {"is_active", false}, {"can_delete", false}});
    accounts.insert({{"name", "Dilan Aziz"}, {"type", "person"}, {"notes", ""}, {"is_active", false},
                     {"can_delete", true}});

    accDemoRoute(standin, "POST", kDebtBase + "debt-accounts", [&standin](const AccRecordedRequest &request, const QStringList &) {
        const AccJson body = request.json();
        if (AccStandinReply refused = refusedFields(body, true); refused.status != 200)
            return refused;
        // The balance, the active mark and the right to delete are set here and not read from the
        // body. A client that sends them on create has no effect on them, apart from "is_active",
        // which refusedFields turns down.
        AccJson row = {{"name", asString(body, "name").value_or(QString()).trimmed().toStdString()},
                       {"type", body["type"]},
                       {"notes", body.value("notes", AccJson())},
                       {"balance", 0},
                       {"is_active", true},
                       {"can_delete", true}};
        // The row that comes back from the insert is the stored one, with its id, so the client
        // can address the account from this answer.
        AccJson &stored = standin.collection("debt_accounts").insert(std::move(row));
        return AccStandinReply::json(201, {{"account", stored}});
    });

    accDemoRoute(standin, "PUT", kDebtBase + "debt-accounts/{id}", [&standin](const AccRecordedRequest &request, const QStringList &args) {
        // The account is looked up before the body is checked, so an unknown id gives 404 even
        // when the body is wrong as well.
        AccJson *stored = standin.collection("debt_accounts").find(args.value(0).toLongLong());
        if (!stored)
            return AccStandinReply::message(404, QStringLiteral("الحساب غير موجود"));
        const AccJson body = request.json();
        if (AccStandinReply refused = refusedFields(body, false); refused.status != 200)
            return refused;
        (*stored)["name"] = asString(body, "name").value_or(QString()).trimmed().toStdString();
        (*stored)["type"] = body["type"];
        (*stored)["notes"] = body.value("notes", AccJson());
        // A change without "is_active" keeps the stored mark, whereas notes left out are reset to
        // null by the line above. The balance and the right to delete stay as stored.
        if (body.contains("is_active"))
            (*stored)["is_active"] = body["is_active"];
        return AccStandinReply::json(200, {{"account", *stored}});
    });

    // Only an account without activity goes (neither marked so nor with
    // entries in its statement); the others say why.
    accDemoRoute(standin, "DELETE", kDebtBase + "debt-accounts/{id}", [&standin](const AccRecordedRequest &, const QStringList &args) {
        AccStandinCollection &rows = standin.collection("debt_accounts");
        const qint64 id = args.value(0).toLongLong();
        const AccJson *stored = rows.find(id);
        if (!stored)
            return AccStandinReply::message(404, QStringLiteral("الحساب غير موجود"));
        // Only an explicit false blocks by itself; a missing mark lets the second test decide. An
        // account marked true still stays when its statement holds entries.
        const AccJson *deletable = accJsonFind(*stored, "can_delete");
        if ((deletable && deletable->is_boolean() && !deletable->get<bool>()) || accDemoDebtAccountHasEntries(standin, id)) {
            const QString reason = asString(*stored, "delete_block_reason").value_or(QString()).trimmed();
            return AccStandinReply::message(422, reason.isEmpty() ? QStringLiteral("لا يمكن حذف حساب له حركات") : reason);
        }
        rows.remove(id);
        return AccStandinReply::json(200, {{"message", "تم الحذف"}});
    });

    accDemoRoute(standin, "GET", kDebtBase + "debt-accounts/export", [&standin](const AccRecordedRequest &, const QStringList &) {
        QList<QStringList> rows;
        for (const AccJson &row : standin.collection("debt_accounts").rows()) {
            QStringList cells;
            // The header and the cells both follow kColumns, which keeps each value under its
            // title. A new column needs to be added only there.
            for (const QString &column : kColumns)
                cells << cellText(row, column.toUtf8().constData());
            rows << cells;
        }
        return accDemoWorkbookReply(kColumns, rows);
    });

    accDemoRoute(standin, "GET", kDebtBase + "debt-accounts/import-template", [](const AccRecordedRequest &, const QStringList &) {
        return accDemoWorkbookReply({QStringLiteral("name"), QStringLiteral("type"), QStringLiteral("notes")}, {});
    });

    // The demo reads no workbook: a file is taken and adds nothing.
    accDemoRoute(standin, "POST", kDebtBase + "debt-accounts/import", [](const AccRecordedRequest &request, const QStringList &) {
        // The upload has to arrive in a part called "file" and hold at least one byte. Otherwise
        // the answer is 422 with the error on that field.
        const auto file = std::find_if(request.parts.begin(), request.parts.end(),
                                       [](const AccRecordedPart &part) { return part.name == "file"; });
        if (file == request.parts.end() || file->data.isEmpty())
            return AccStandinReply::json(422, {{"message", "اختر ملفاً للاستيراد"}, {"errors", {{"file", {"الملف مطلوب"}}}}});
        return AccStandinReply::json(200, {{"message", "تمت قراءة الملف: لا توجد صفوف جديدة"},
                                           {"imported", 0},
                                           {"errors", AccJson::array()}});
    });
}
