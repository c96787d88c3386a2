#include "acc_standin_demo.h"

#include "acc_standin.h"
#include "acc_standin_lists.h"
#include "acc_standin_sheet.h"
#include "core/acc_json_coercion.h"
#include "core/acc_search_fold.h"

#include <QCommandLineParser>
#include <QDate>
#include <QRegularExpression>
#include <QUuid>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <tuple>

namespace {

// One shared option object, so that the parser is asked for exactly the option that
// accAddDemoOptions gave it. Without the option on the command line the value is "ok".
const QCommandLineOption &updateOption()
{
    static const QCommandLineOption option(QStringLiteral("update"),
                                           QStringLiteral("Answer of the update check: ok, grace or forced."),
                                           QStringLiteral("phase"), QStringLiteral("ok"));
    return option;
}

// The manager of the demo. Besides answering for a signed-in manager, this name is stamped as the
// creator on stored purchases, transfers and the ledger rows that posting writes.
AccJson demoActor()
{
    return {{"id", 1}, {"name", "مدير المطعم"}, {"role", "owner"}, {"permissions", {"acc.manage"}}};
}

// The second person of the demo, with the rights of the cash desk only.
AccJson demoCashier()
{
    return {{"id", 2}, {"name", "أمين الصندوق"}, {"role", "cashier"}, {"permissions", {"acc.cash", "acc.expenses", "acc.vouchers"}}};
}

AccJson demoRestaurant()
{
    return {{"id", 1}, {"name", "مطعم الديوان"}, {"slug", "diwan"}, {"logo", nullptr}, {"business_type", "restaurant"}};
}

// Written for the manager; the bootstrap route replaces the actor and the permissions when a
// cashier asks. The "cash" part is a fixed figure and does not follow the "cash_accounts"
// collection.
AccJson demoBootstrap(AccStandin &standin)
{
    // Counts the stand-in's collections of the same names.
    AccJson summary = AccJson::object();
    // The counts are taken at each request, so an item added a moment ago is already in them.
    for (const char *key : {"items", "units", "warehouses", "suppliers", "expense_types", "stock_lines"})
        summary[key] = qint64(standin.collection(key).rows().size());
    return {{"restaurant", demoRestaurant()},
            {"actor", demoActor()},
            {"permissions", {"acc.manage"}},
            {"summary", summary},
            {"cash", {{"name", "الصندوق الرئيسي"}, {"balance", 1250000}, {"currency_code", "IQD"}}},
            {"modules", {{{"key", "purchases"}, {"label", "المشتريات"}},
                         {{"key", "inventory"}, {"label", "المخزون"}},
                         {{"key", "cash"}, {"label", "الصندوق"}},
                         {{"key", "reports"}, {"label", "التقارير"}}}}};
}

// The answer of the update check for the phase chosen on the command line.
AccJson demoUpdate(const std::string &phase)
{
    // A phase other than the two named ones, a mistyped one included, answers that no update is
    // there.
    if (phase != "grace" && phase != "forced")
        return {{"update_available", false}, {"phase", "ok"}};
    // In the grace phase the client is given 3 * 24 * 3600 = 259200 seconds, three days; in the
    // forced phase 0. The number does not run down between requests.
    return {{"update_available", true},
            {"phase", phase},
            {"latest_version", "9.0.0"},
            {"download_url", "https://downloads.example.com/korvane-accounting/setup.exe?channel=stable&arch=x64"},
            {"message", nullptr},
            {"seconds_remaining", phase == "grace" ? 3 * 24 * 3600 : 0}};
}

// The prefix has to match exactly, capital letter and single space included. A missing header or
// another scheme gives an empty token, which accDemoSignedIn turns down.
QByteArray bearerToken(const AccRecordedRequest &request)
{
    const QByteArray authorization = request.header("Authorization");
    const QByteArray prefix = "Bearer ";
    return authorization.startsWith(prefix) ? authorization.mid(prefix.size()) : QByteArray();
}

} // namespace

// A session is a token that sits in the "tokens" state: login adds it, logout and
// accDemoForgetSessions take it away. The test for an empty token keeps a request without a header
// out, whatever the list holds.
bool accDemoSignedIn(AccStandin &standin, const AccRecordedRequest &request)
{
    const AccJson token = bearerToken(request).toStdString();
    const AccJson &tokens = standin.state()["tokens"];
    return token != "" && std::find(tokens.begin(), tokens.end(), token) != tokens.end();
}

// Gives no name without a valid session, so a caller can tell "not signed in" from a person.
std::optional<QString> accDemoActorName(AccStandin &standin, const AccRecordedRequest &request)
{
    if (!accDemoSignedIn(standin, request))
        return std::nullopt;
    // A cashier's token is in both lists. "tokens" admits it, and "cashier_tokens" only tells
    // which of the two people it belongs to; a token missing from the second list is the
    // manager's.
    const AccJson &cashiers = standin.state()["cashier_tokens"];
    const bool cashier =
        std::find(cashiers.begin(), cashiers.end(), AccJson(bearerToken(request).toStdString())) != cashiers.end();
    return asString(cashier ? demoCashier() : demoActor(), "name");
}

// Emptying "tokens" ends the sessions of both people at once. The cashier list may stay as it is,
// since it is read after a token has been found in "tokens" and a new login brings a new token.
void accDemoForgetSessions(AccStandin &standin)
{
    standin.state()["tokens"] = AccJson::array();
}

AccStandinReply accDemoUnauthenticated()
{
    return AccStandinReply::message(401, QStringLiteral("Unauthenticated."));
}

namespace {

void installSignIn(AccStandin &standin)
{
    standin.route("POST", "/api/v1/accounting/auth/login", [&standin](const AccRecordedRequest &request, const QStringList &) {
        const AccJson body = request.json();
        const AccJson *login = accJsonFind(body, "login");
        const AccJson *password = accJsonFind(body, "password");
        // Both values must be text before they are read, because taking a string out of a JSON
        // number or null throws. A body without them therefore ends in the 422 below instead of an
        // exception.
        const auto is = [&](const char *wantLogin, const char *wantPassword) {
            return login && login->is_string() && password && password->is_string()
                && login->get<std::string>() == wantLogin && password->get<std::string>() == wantPassword;
        };
        const bool manager = is(kAccDemoLogin, kAccDemoPassword);
        if (!manager && !is(kAccDemoCashierLogin, kAccDemoCashierPassword)) {
            return AccStandinReply::json(422, {{"message", "بيانات الدخول غير صحيحة"},
                                               {"errors", {{"login", {"بيانات الدخول غير صحيحة"}}}}});
        }
        // Each login gets a token of its own, so one person can hold several sessions, and a
        // logout ends just the one it was sent with.
        const std::string token = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
        standin.state()["tokens"].push_back(token);
        // The second list has to be filled along with the first: without it a cashier would be
        // signed in but answered with the manager's name and rights.
        if (!manager)
            standin.state()["cashier_tokens"].push_back(token);
        return AccStandinReply::json(200, {{"token", token},
                                           {"token_type", "Bearer"},
                                           {"device_name", "Windows Accounting"},
                                           {"actor", manager ? demoActor() : demoCashier()},
                                           {"restaurant", demoRestaurant()}});
    });

    standin.route("POST", "/api/v1/accounting/auth/logout", [&standin](const AccRecordedRequest &request, const QStringList &) {
        if (!accDemoSignedIn(standin, request))
            return accDemoUnauthenticated();
        AccJson &tokens = standin.state()["tokens"];
        const AccJson token = bearerToken(request).toStdString();
        // Removing moves the tokens that stay to the front, and erasing cuts off the rest. Other
        // sessions go on, also those of the same person.
        tokens.erase(std::remove(tokens.begin(), tokens.end(), token), tokens.end());
        return AccStandinReply::message(200, QStringLiteral("تم تسجيل الخروج"));
    });

    standin.route("GET", "/api/v1/accounting/bootstrap", [&standin](const AccRecordedRequest &request, const QStringList &) {
        if (!accDemoSignedIn(standin, request))
            return accDemoUnauthenticated();
        // Starts from the manager's answer and then overwrites what differs for a cashier. Both
        // "actor" and "permissions" need replacing, since the rights stand in the answer twice.
        AccJson boot = demoBootstrap(standin);
        const AccJson &cashiers = standin.state()["cashier_tokens"];
        if (std::find(cashiers.begin(), cashiers.end(), AccJson(bearerToken(request).toStdString())) != cashiers.end()) {
            boot["actor"] = demoCashier();
            boot["permissions"] = demoCashier()["permissions"];
        }
        return AccStandinReply::json(200, boot);
    });
}

// Ways to try by hand what a user meets when the service forgets its
// sessions or an answer is lost on its way (scripts/run prints them).
void installTroubleRoutes(AccStandin &standin)
{
    // These routes are registered without the session check, so they still work after the sessions
    // are gone and can be called without a login.
    standin.route("POST", "/standin/forget-sessions", [&standin](const AccRecordedRequest &, const QStringList &) {
        accDemoForgetSessions(standin);
        return AccStandinReply::message(200, QStringLiteral("Every session is forgotten."));
    });
    standin.route("POST", "/standin/lose-next-answer", [&standin](const AccRecordedRequest &, const QStringList &) {
        standin.loseNextWriteAnswer();
        return AccStandinReply::message(200, QStringLiteral("The answer of the next write will be lost."));
    });
    standin.route("POST", "/standin/drop-next-write", [&standin](const AccRecordedRequest &, const QStringList &) {
        standin.dropNextWrite();
        return AccStandinReply::message(200, QStringLiteral("The next write will be dropped unstored."));
    });
}

void installUpdateCheck(AccStandin &standin)
{
    standin.route("GET", "/api/v1/app-updates/check", [&standin](const AccRecordedRequest &, const QStringList &) {
        return AccStandinReply::json(200, demoUpdate(standin.state()["update_phase"].get<std::string>()));
    });
}

} // namespace

// ---- Routes of the signed-in user ----

namespace {

// A route that answers 401 unless the request carries a token the demo issued.
void routeSignedIn(AccStandin &standin, const QByteArray &verb, const QByteArray &pattern, AccStandinHandler handler)
{
    // The check sits in front of the handler, so handlers registered this way need not look at the
    // token themselves. The handler is moved into the closure, which lives as long as the route
    // does.
    standin.route(verb, pattern, [&standin, handler = std::move(handler)](const AccRecordedRequest &request,
                                                                          const QStringList &args) {
        if (!accDemoSignedIn(standin, request))
            return accDemoUnauthenticated();
        return handler(request, args);
    });
}

// The result is a copy. Callers rely on that: the unit and warehouse lists rewrite "can_delete" in
// it and the supplier list drops "balance", while the stored rows keep both.
AccJson rowsOf(AccStandinCollection &collection)
{
    AccJson rows = AccJson::array();
    for (const AccJson &row : collection.rows())
        rows.push_back(row);
    return rows;
}

// A row's text under `key` ("" when it has none), for searches.
QString stringOf(const AccJson &row, const char *key)
{
    // Values that are not text also give "". A supplier code stored as the number 1001 reads as
    // empty here, so code that has to see numbers uses another way, such as supplierCode.
    const AccJson *value = accJsonFind(row, key);
    return value && value->is_string() ? QString::fromStdString(value->get<std::string>()) : QString();
}

} // namespace

// ---- Inventory demo ----

namespace {

// Whether an item is searched for: active only when `activeOnly`, and holding
// `q` (in its search form: any letter case, any Arabic-script spelling) in
// its code, names or barcode.
bool itemFound(const AccJson &row, const QString &q, bool activeOnly)
{
    // A row without "is_active" passes as active. This also lets the function search the item
    // parts embedded in movements, which do not carry that key.
    const AccJson *active = accJsonFind(row, "is_active");
    if (activeOnly && active && *active == false)
        return false;
    // One matching key is enough. A key the row lacks is searched as an empty text, so items
    // without a Persian or Turkish name need no special case.
    for (const char *key : {"sku", "name", "name_ar", "name_ku", "name_fa", "name_tr", "barcode"}) {
        if (accSearchHolds(stringOf(row, key), q))
            return true;
    }
    return false;
}

// ---- Units and warehouses ----

// The trimmed text of a JSON value ("" unless it is text).
QString trimmedText(const AccJson *value)
{
    // Takes a null pointer, so the result of accJsonFind can be passed on without a test. A number
    // gives "" like a missing value.
    return value && value->is_string() ? QString::fromStdString(value->get<std::string>()).trimmed() : QString();
}

// The status is left at the reply's default. Building the workbook is up to the caller; only the
// content type and the body are set here.
AccStandinReply workbookReply(const QByteArray &bytes)
{
    AccStandinReply reply;
    reply.contentType = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
    reply.body = bytes;
    return reply;
}

// A list of coded rows with names (units, warehouses) kept in the collection
// of the same name: answered under `collection`, a saved row under
// `singular`. `keys` are what a create or an update may set; `columns` the
// keys a spreadsheet holds; the rest are the service's own texts.
struct DemoCodeList
{
    const char *collection;
    const char *singular;
    std::vector<const char *> keys;
    std::vector<const char *> columns;
    const char *codeRequired;
    const char *codeTaken;
    const char *notFound;
    const char *deleteRefused;
    const char *deleted;
    // Why a row may not be deleted now, whatever its "can_delete" says (none:
    // it may); the list's rows then read "can_delete" false with that reason.
    std::optional<QString> (*inUse)(AccStandin &standin, qint64 id) = nullptr;
};

// Why a warehouse may not go: it holds stock, or a stock count or a
// transfer names it. None when nothing does.
std::optional<QString> warehouseInUse(AccStandin &standin, qint64 id)
{
    // Tells whether one of the given keys of a row holds this warehouse's id. A value that gives
    // no integer compares unequal to the id and so does not count as a use.
    const auto names = [id](const AccJson &row, std::initializer_list<const char *> keys) {
        return std::any_of(keys.begin(), keys.end(), [&](const char *key) {
            const AccJson *value = accJsonFind(row, key);
            return value && asInt(*value) == id;
        });
    };
    for (const AccJson &stock : standin.collection("stock_lines").rows()) {
        // A row with quantity 0 does not hold the warehouse, a negative one does. The drinks store
        // (id 3) is marked deletable, yet its 96 cola cans keep it, as does any other row there
        // that is not 0.
        if (names(stock, {"warehouse_id"}) && asDouble(stock, "qty").value_or(0) != 0)
            return QStringLiteral("المستودع يحتوي على مخزون");
    }
    for (const AccJson &count : standin.collection("stock_counts").rows()) {
        if (names(count, {"warehouse_id"}))
            return QStringLiteral("المستودع مستخدم في جرد مخزون");
    }
    // Either end of a transfer counts, and its status is not looked at: a posted transfer goes on
    // naming the warehouse in its history.
    for (const AccJson &transfer : standin.collection("transfers").rows()) {
        if (names(transfer, {"from_warehouse_id", "to_warehouse_id"}))
            return QStringLiteral("المستودع مستخدم في تحويل مخزون");
    }
    return std::nullopt;
}

// Why a unit may not go: an item is measured in it. None when none is.
std::optional<QString> unitInUse(AccStandin &standin, qint64 id)
{
    for (const AccJson &item : standin.collection("items").rows()) {
        // Looks at the items as they are now. Litre is marked deletable but kept by the oil and
        // milk items, while gram can go because no demo item is measured in it.
        if (accDemoId(item, "unit_id") == id)
            return QStringLiteral("الوحدة مستخدمة في أصناف المخزون");
    }
    return std::nullopt;
}

// Why the service refuses `body` for the row `id` (none: a new row): an
// empty code, or one that another row has (trimmed, any letter case). None
// when it takes it.
std::optional<AccStandinReply> codeRefusal(AccStandinCollection &rows, const DemoCodeList &list, const AccJson &body,
                                           std::optional<qint64> id)
{
    // The code is required on an update as well, so a PATCH that leaves it out is refused like one
    // with a blank code. Numbers count as blank here.
    const QString code = trimmedText(accJsonFind(body, "code"));
    const char *refusal = nullptr;
    if (code.isEmpty()) {
        refusal = list.codeRequired;
    } else {
        // The row being updated is skipped by its id, otherwise saving it with its own code
        // unchanged would be refused. For a new row no id is given and all rows are compared: "
        // kg" clashes with "KG".
        const bool taken = std::any_of(rows.rows().begin(), rows.rows().end(), [&](const AccJson &row) {
            return trimmedText(accJsonFind(row, "code")).compare(code, Qt::CaseInsensitive) == 0
                && (!id || row.value("id", qint64(0)) != *id);
        });
        refusal = taken ? list.codeTaken : nullptr;
    }
    if (!refusal)
        return std::nullopt;
    return AccStandinReply::json(422, {{"message", refusal}, {"errors", {{"code", {refusal}}}}});
}

// Writes the keys of `body` that the list takes into `row`, the code trimmed
// and in capitals; the English name is "name", and "name_en" follows it.
void applyCodeListBody(AccJson &row, const DemoCodeList &list, const AccJson &body)
{
    // Only the keys of the list are copied, so a body cannot set "can_delete" or other marks of
    // the service. A key the body leaves out keeps the value the row has.
    for (const char *key : list.keys) {
        // The code is stored in the form it is shown in, so " box " becomes "BOX". Other values
        // are taken over as they were sent, of whatever JSON type.
        if (const AccJson *value = accJsonFind(body, key))
            row[key] = std::string_view(key) == "code" ? AccJson(trimmedText(value).toUpper().toStdString()) : *value;
    }
    // Runs after the loop and on the body's name, not the row's, so "name_en" changes only when a
    // name was sent.
    if (const AccJson *name = accJsonFind(body, "name"))
        row["name_en"] = *name;
}

// The routes of a coded list: the rows, create, update, delete (only a row
// whose "can_delete" is true), export, import template and import.
void installCodeList(AccStandin &standin, const DemoCodeList &list)
{
    const QByteArray base = QByteArray("/api/v1/accounting/") + list.collection;
    // Each handler takes its own copy of the list description, because the one passed in is a
    // temporary that is gone once the install returns.
    routeSignedIn(standin, "GET", base, [&standin, list](const AccRecordedRequest &, const QStringList &) {
        AccJson rows = rowsOf(standin.collection(list.collection));
        for (AccJson &row : rows) {
            // The use is worked out anew on a copy of the rows at every read. The stored mark
            // stays true, so a row turns deletable again as soon as nothing uses it any more.
            const std::optional<QString> used = list.inUse ? list.inUse(standin, row.value("id", qint64(0)))
                                                           : std::nullopt;
            // A row already marked false keeps its own stored reason, as the default warehouse
            // does. Only rows marked true are turned down by their use.
            if (used && row.value("can_delete", AccJson()) == true) {
                row["can_delete"] = false;
                row["delete_block_reason"] = used->toStdString();
            }
        }
        return AccStandinReply::json(200, {{list.collection, rows}});
    });
    routeSignedIn(standin, "POST", base, [&standin, list](const AccRecordedRequest &request, const QStringList &) {
        AccStandinCollection &rows = standin.collection(list.collection);
        const AccJson body = request.json();
        if (std::optional<AccStandinReply> refused = codeRefusal(rows, list, body, std::nullopt))
            return *refused;
        // The two marks are put in before the body and are not among the keys it may set, so a new
        // row starts out deletable. Keys missing from the body stay missing from the row.
        AccJson row = {{"can_delete", true}, {"delete_block_reason", nullptr}};
        applyCodeListBody(row, list, body);
        return AccStandinReply::json(201, {{list.singular, rows.insert(row)}});
    });
    routeSignedIn(standin, "PATCH", base + "/{id}", [&standin, list](const AccRecordedRequest &request, const QStringList &args) {
        AccStandinCollection &rows = standin.collection(list.collection);
        const qint64 id = args.value(0).toLongLong();
        // The pointer leads to the stored row and is changed in place, but only after the body has
        // passed. A refused change therefore leaves the row untouched.
        AccJson *row = rows.find(id);
        if (!row)
            return AccStandinReply::message(404, QString::fromUtf8(list.notFound));
        const AccJson body = request.json();
        if (std::optional<AccStandinReply> refused = codeRefusal(rows, list, body, id))
            return *refused;
        applyCodeListBody(*row, list, body);
        return AccStandinReply::json(200, {{list.singular, *row}});
    });
    routeSignedIn(standin, "DELETE", base + "/{id}", [&standin, list](const AccRecordedRequest &, const QStringList &args) {
        AccStandinCollection &rows = standin.collection(list.collection);
        const qint64 id = args.value(0).toLongLong();
        const AccJson *row = rows.find(id);
        if (!row)
            return AccStandinReply::message(404, QString::fromUtf8(list.notFound));
        // The stored mark is asked first. A row without it is refused too, as only true passes,
        // and an empty reason falls back on the list's general text.
        if (row->value("can_delete", AccJson()) != true) {
            const QString reason = trimmedText(accJsonFind(*row, "delete_block_reason"));
            return AccStandinReply::message(422, reason.isEmpty() ? QString::fromUtf8(list.deleteRefused) : reason);
        }
        // Asked again at the moment of deleting, since a use may have appeared after the client
        // read the list. The reason given is the one the list would show now.
        if (const std::optional<QString> used = list.inUse ? list.inUse(standin, id) : std::nullopt)
            return AccStandinReply::message(422, *used);
        rows.remove(id);
        return AccStandinReply::message(200, QString::fromUtf8(list.deleted));
    });
    // The export and the empty template share this header, so a file made from the template has
    // the same columns as an export. The texts double as the keys the cells are read by.
    const auto header = [list] {
        QStringList cells;
        for (const char *key : list.columns)
            cells << QString::fromUtf8(key);
        return cells;
    };
    routeSignedIn(standin, "GET", base + "/export", [&standin, list, header](const AccRecordedRequest &, const QStringList &) {
        QList<QStringList> lines;
        for (const AccJson &row : standin.collection(list.collection).rows()) {
            QStringList cells;
            // A value that is not text leaves its cell empty but still takes its place, so the
            // cells to its right stay under their titles.
            for (const char *key : list.columns)
                cells << stringOf(row, key);
            lines << cells;
        }
        return workbookReply(accStandinWorkbook(header(), lines));
    });
    routeSignedIn(standin, "GET", base + "/import-template", [header](const AccRecordedRequest &, const QStringList &) {
        return workbookReply(accStandinWorkbook(header(), {}));
    });
    // Takes the upload but reads nothing from it: no row is added.
    routeSignedIn(standin, "POST", base + "/import", [](const AccRecordedRequest &request, const QStringList &) {
        // The part must be called "file" and hold data. One that is present but empty is refused
        // as if none had been sent.
        const bool file = std::any_of(request.parts.begin(), request.parts.end(), [](const AccRecordedPart &part) {
            return part.name == "file" && !part.data.isEmpty();
        });
        if (!file)
            return AccStandinReply::json(422, {{"message", "الملف مطلوب"}, {"errors", {"الملف مطلوب"}}});
        return AccStandinReply::json(200, {{"message", "تمت قراءة الملف، ولا صفوف جديدة فيه"}, {"errors", AccJson::array()}});
    });
}

void installUnitsAndWarehouses(AccStandin &standin)
{
    struct DemoUnit
    {
        const char *code, *name, *nameAr, *nameKu;
        bool active;
        const char *blockReason; // none: it may be deleted
    };
    // The order fixes the ids: KG is 1, L is 2, PCS is 3 and BOX is 4, and installInventoryDemo
    // asks for these numbers. New units belong at the end.
    const DemoUnit demoUnits[] = {
        {"KG", "Kilogram", "كيلوغرام", "کیلۆگرام", true, "الوحدة مستخدمة في أصناف المخزون"},
        {"L", "Litre", "لتر", "لیتر", true, nullptr},
        {"PCS", "Piece", "قطعة", "دانە", true, nullptr},
        {"BOX", "Box", "صندوق", "سندووق", true, nullptr},
        {"G", "Gram", "غرام", "گرام", true, nullptr},
        {"PORTION", "Portion", "حصة", "پۆرشن", false, nullptr},
    };
    AccStandinCollection &units = standin.collection("units");
    int sortOrder = 1;
    for (const DemoUnit &unit : demoUnits) {
        // Whether a reason is given decides both keys: with one the unit is kept and shows it,
        // without one it is deletable and the reason is null. "name" and "name_en" hold the same
        // text, as applyCodeListBody keeps them.
        units.insert({{"code", unit.code}, {"name", unit.name}, {"name_en", unit.name}, {"name_ar", unit.nameAr},
                      {"name_ku", unit.nameKu}, {"sort_order", sortOrder++}, {"is_active", unit.active},
                      {"can_delete", !unit.blockReason},
                      {"delete_block_reason", unit.blockReason ? AccJson(unit.blockReason) : AccJson()}});
    }

    // The main store has no department.
    AccStandinCollection &warehouses = standin.collection("warehouses");
    // The warehouses get the ids 1 (main), 2 (kitchen) and 3 (drinks) in this order. The stock,
    // purchase, movement and transfer rows of the demo name them by these numbers.
    warehouses.insert({{"code", "MAIN"}, {"name", "Main store"}, {"name_en", "Main store"}, {"name_ar", "المخزن الرئيسي"},
                       {"name_ku", "کۆگای سەرەکی"}, {"is_active", true}, {"is_default", true}, {"sort_order", 1},
                       {"can_delete", false}, {"delete_block_reason", "المستودع الافتراضي لا يُحذف"}});
    warehouses.insert({{"code", "KITCHEN"}, {"name", "Kitchen"}, {"name_en", "Kitchen"}, {"name_ar", "مخزن المطبخ"},
                       {"name_ku", "کۆگای چێشتخانە"}, {"department", "المطبخ"}, {"is_active", true},
                       {"is_default", false}, {"sort_order", 2}, {"can_delete", true}});
    warehouses.insert({{"code", "BAR"}, {"name", "Drinks"}, {"name_en", "Drinks"}, {"name_ar", "مخزن المشروبات"},
                       {"name_ku", "کۆگای خواردنەوە"}, {"department", "البار"}, {"is_active", false},
                       {"is_default", false}, {"sort_order", 3}, {"can_delete", true}});

    // The values are matched by position: collection, single name, keys, spreadsheet columns, then
    // the texts for code missing, code taken, not found, delete refused and deleted, and last the
    // use check. Two swapped texts would still compile.
    installCodeList(standin, {"units", "unit", {"code", "name", "name_ar", "name_ku", "sort_order", "is_active"},
                              {"code", "name", "name_ar", "name_ku"}, "رمز الوحدة مطلوب", "رمز الوحدة مستخدم مسبقاً",
                              "الوحدة غير موجودة", "لا يمكن حذف الوحدة", "تم حذف الوحدة", unitInUse});
    installCodeList(standin, {"warehouses", "warehouse",
                              {"code", "name", "name_ar", "name_ku", "department", "sort_order", "is_active"},
                              {"code", "name", "name_ar", "name_ku", "department"}, "رمز المستودع مطلوب",
                              "رمز المستودع مستخدم مسبقاً", "المستودع غير موجود", "لا يمكن حذف المستودع",
                              "تم حذف المستودع", warehouseInUse});
}

// The unit `id` as an item carries it.
AccJson demoItemUnit(AccStandin &standin, qint64 id)
{
    // The unit must exist, as the result of the search is used without a test. The callers pass
    // the four units stored before, or an id they have just looked up.
    const AccJson &unit = *standin.collection("units").find(id);
    AccJson embedded = {{"id", id}};
    // These values are copied, so an item shows the unit's names as they were when it was
    // embedded. A later change of the unit reaches the item at its next save.
    for (const char *key : {"code", "name", "name_en", "name_ar", "name_ku"})
        embedded[key] = unit[key];
    return embedded;
}

// Item creates, updates and deletes (422 for a taken SKU, and for an item
// the service keeps), spreadsheets, and the retail-products setup with its two
// bulk operations.
void installItemWrites(AccStandin &standin)
{
    const QByteArray base = "/api/v1/accounting/items";
    // A taken SKU (trimmed, any letter case) is refused on the field.
    const auto skuRefusal = [&standin](const AccJson &body, std::optional<qint64> id) -> std::optional<AccStandinReply> {
        // Runs before each item is stored, also from the import. The code has to be in the body
        // even for a change, since an absent one reads as empty.
        const QString sku = trimmedText(accJsonFind(body, "sku"));
        if (sku.isEmpty())
            return AccStandinReply::json(422, {{"message", "رمز الصنف مطلوب"}, {"errors", {{"sku", {"رمز الصنف مطلوب"}}}}});
        for (const AccJson &row : standin.collection("items").rows()) {
            // For a change the item's own row is left out by its id, so it can keep its code. For
            // a new item every row counts: " rice-01" clashes with "RICE-01".
            if (trimmedText(accJsonFind(row, "sku")).compare(sku, Qt::CaseInsensitive) == 0
                && (!id || row.value("id", qint64(0)) != *id))
                return AccStandinReply::json(422, {{"message", "يوجد صنف آخر بنفس الرمز"},
                                                   {"errors", {{"sku", {"يوجد صنف آخر بنفس الرمز"}}}}});
        }
        return std::nullopt;
    };
    // Shared by create, change and import, so the three store items of the same shape. Keys not
    // named here, such as "can_delete", are ignored when a body sends them.
    const auto apply = [&standin](AccJson &row, const AccJson &body) {
        for (const char *key : {"sku", "name", "name_ar", "name_ku", "unit_id", "barcode", "min_stock", "notes", "is_active"}) {
            if (const AccJson *value = accJsonFind(body, key))
                row[key] = *value;
        }
        // Taken from the row after the body has been applied, so the English name follows even
        // when the body left "name" out. A row without a name gets null.
        row["name_en"] = row.value("name", AccJson());
        // Reads the id from the row, not the body, so the embedded unit is also refreshed on a
        // save that does not mention it. The embedding needs an integer id that finds a unit,
        // because demoItemUnit does not test for one.
        const AccJson *unitId = accJsonFind(row, "unit_id");
        if (unitId && unitId->is_number_integer() && standin.collection("units").find(unitId->get<qint64>()))
            row["unit"] = demoItemUnit(standin, unitId->get<qint64>());
    };
    routeSignedIn(standin, "POST", base, [&standin, skuRefusal, apply](const AccRecordedRequest &request, const QStringList &) {
        const AccJson body = request.json();
        if (std::optional<AccStandinReply> refused = skuRefusal(body, std::nullopt))
            return *refused;
        AccJson row = {{"can_delete", true}, {"delete_block_reason", nullptr}};
        apply(row, body);
        return AccStandinReply::json(201, {{"item", standin.collection("items").insert(row)}});
    });
    routeSignedIn(standin, "PATCH", base + "/{id}", [&standin, skuRefusal, apply](const AccRecordedRequest &request, const QStringList &args) {
        const qint64 id = args.value(0).toLongLong();
        AccJson *row = standin.collection("items").find(id);
        if (!row)
            return AccStandinReply::message(404, QStringLiteral("الصنف غير موجود"));
        const AccJson body = request.json();
        if (std::optional<AccStandinReply> refused = skuRefusal(body, id))
            return *refused;
        apply(*row, body);
        return AccStandinReply::json(200, {{"item", *row}});
    });
    routeSignedIn(standin, "DELETE", base + "/{id}", [&standin](const AccRecordedRequest &, const QStringList &args) {
        const qint64 id = args.value(0).toLongLong();
        const AccJson *row = standin.collection("items").find(id);
        if (!row)
            return AccStandinReply::message(404, QStringLiteral("الصنف غير موجود"));
        // Only a stored true lets the item go; a missing mark refuses. The olive oil of the demo
        // is kept this way and answers with its own reason, where an item without one gives the
        // general text.
        if (row->value("can_delete", AccJson()) != true) {
            const QString reason = trimmedText(accJsonFind(*row, "delete_block_reason"));
            return AccStandinReply::message(422, reason.isEmpty() ? QStringLiteral("لا يمكن حذف الصنف") : reason);
        }
        standin.collection("items").remove(id);
        return AccStandinReply::message(200, QStringLiteral("تم حذف الصنف"));
    });
    // One list for the export, its header and the import template. The names are the item's keys,
    // with "unit" as the one exception that the export treats apart.
    const QStringList columns = {"sku", "name", "name_ar", "name_ku", "unit", "barcode", "min_stock"};
    routeSignedIn(standin, "GET", base + "/export", [&standin, columns](const AccRecordedRequest &request, const QStringList &) {
        const QString q = request.queryValue(u"q").value_or(QString()).trimmed();
        QList<QStringList> lines;
        for (const AccJson &row : standin.collection("items").rows()) {
            if (!itemFound(row, q, false))
                continue;
            QStringList cells;
            // In an item "unit" is an object, so its code is written instead: rice gives "KG". An
            // item without a unit gives an empty cell through the empty object.
            for (const QString &key : columns)
                cells << (key == u"unit" ? stringOf(row.value("unit", AccJson::object()), "code")
                                         : stringOf(row, key.toUtf8().constData()));
            lines << cells;
        }
        return workbookReply(accStandinWorkbook(columns, lines));
    });
    routeSignedIn(standin, "GET", base + "/import-template", [columns](const AccRecordedRequest &, const QStringList &) {
        return workbookReply(accStandinWorkbook(columns, {}));
    });
    // Reads the uploaded rows (a workbook or a CSV file whose first row names
    // the columns, at least "sku" and "name"; "unit" by its code) and adds
    // every row it takes; the answer tells how many and why others were not.
    routeSignedIn(standin, "POST", base + "/import", [&standin, skuRefusal, apply](const AccRecordedRequest &request,
                                                                               const QStringList &) {
        // Three things end the whole import with 422: no file, a file that cannot be read, and a
        // first row without "sku" and "name". Later faults concern one row, which is reported
        // while the others go on.
        const auto file = std::find_if(request.parts.begin(), request.parts.end(), [](const AccRecordedPart &part) {
            return part.name == "file" && !part.data.isEmpty();
        });
        if (file == request.parts.end())
            return AccStandinReply::json(422, {{"message", "الملف مطلوب"}, {"errors", {"الملف مطلوب"}}});
        const std::optional<QList<QStringList>> sheet = accStandinSheetRows(file->data);
        if (!sheet || sheet->isEmpty())
            return AccStandinReply::json(422, {{"message", "تعذرت قراءة الملف"}, {"errors", {"تعذرت قراءة الملف"}}});
        QStringList header;
        // Titles are compared trimmed and in lower case, so " SKU " names the "sku" column.
        // Columns may come in any order, as cells are found by title.
        for (const QString &title : sheet->constFirst())
            header << title.trimmed().toLower();
        if (!header.contains(QStringLiteral("sku")) || !header.contains(QStringLiteral("name"))) {
            const char *missing = "الملف لا يحتوي على العمودين sku و name";
            return AccStandinReply::json(422, {{"message", missing}, {"errors", {missing}}});
        }
        int added = 0;
        AccJson errors = AccJson::array();
        // Row 0 holds the titles, so the items begin at 1. Rows whose cells are all empty are
        // passed over without an error, but they still count in the row numbers of the messages.
        for (qsizetype index = 1; index < sheet->size(); ++index) {
            const QStringList &cells = sheet->at(index);
            if (std::all_of(cells.begin(), cells.end(), [](const QString &cell) { return cell.isEmpty(); }))
                continue;
            // A title that is not there gives index -1, and the list answers an index out of range
            // with an empty text. A missing column and a row that ends early therefore both read
            // as an empty cell.
            const auto cell = [&](const char *key) { return cells.value(header.indexOf(QLatin1String(key))); };
            // The row number is counted from 1 with the titles as the first row: index 1 is
            // reported as row 2, the number a spreadsheet shows beside it.
            const auto refuse = [&](const QString &why) {
                errors.push_back(QStringLiteral("الصف %1: %2").arg(index + 1).arg(why).toStdString());
            };
            AccJson body = {{"sku", cell("sku").toStdString()}, {"name", cell("name").toStdString()},
                            {"is_active", true}};
            for (const char *key : {"name_ar", "name_ku", "barcode"}) {
                if (!cell(key).isEmpty())
                    body[key] = cell(key).toStdString();
            }
            // The flag tells a real 0 from a cell that is no number. In the second case
            // "min_stock" is left out of the body and the row is still taken.
            bool number = false;
            const double minimum = cell("min_stock").toDouble(&number);
            if (number)
                body["min_stock"] = minimum;
            // The search runs over the stored items, including those this file has already added.
            // A code that appears twice in the file is taken the first time and refused the
            // second.
            if (std::optional<AccStandinReply> refused = skuRefusal(body, std::nullopt)) {
                // The refusal is a ready reply, so its text is read back out of the JSON body.
                // This relies on skuRefusal putting the text under "message".
                refuse(QString::fromStdString(AccJson::parse(refused->body.toStdString())["message"].get<std::string>()));
                continue;
            }
            if (cell("name").isEmpty()) {
                refuse(QStringLiteral("اسم الصنف مطلوب"));
                continue;
            }
            // An empty cell means no unit, which is allowed. A code is matched in any letter case,
            // and one that no unit has skips the row, so no item is stored with a unit that was
            // asked for but not found.
            if (const QString unit = cell("unit"); !unit.isEmpty()) {
                const auto &units = standin.collection("units").rows();
                const auto found = std::find_if(units.begin(), units.end(), [&unit](const AccJson &row) {
                    return trimmedText(accJsonFind(row, "code")).compare(unit, Qt::CaseInsensitive) == 0;
                });
                if (found == units.end()) {
                    refuse(QStringLiteral("الوحدة %1 غير موجودة").arg(unit));
                    continue;
                }
                // Only the id is put in the body; apply then embeds the unit's code and names from
                // it, as it does for a create.
                body["unit_id"] = found->value("id", qint64(0));
            }
            AccJson row = {{"can_delete", true}, {"delete_block_reason", nullptr}};
            apply(row, body);
            standin.collection("items").insert(row);
            ++added;
        }
        return AccStandinReply::json(200, {{"message", QStringLiteral("تم استيراد %1 صنف").arg(added).toStdString()},
                                           {"imported", added},
                                           {"errors", errors}});
    });

    // The three answers are fixed numbers. Neither of the two operations changes an item, and
    // calling one again gives the same counts.
    const QByteArray retail = "/api/v1/accounting/retail-products";
    routeSignedIn(standin, "GET", retail + "/setup", [](const AccRecordedRequest &, const QStringList &) {
        return AccStandinReply::json(200, {{"unified_products", true}, {"can_link", true}, {"can_create", true},
                                           {"matchable_pairs", 2}, {"menu_without_recipe", 3}});
    });
    routeSignedIn(standin, "POST", retail + "/link-by-barcode", [](const AccRecordedRequest &, const QStringList &) {
        return AccStandinReply::json(200, {{"linked", 2}, {"skipped_existing_recipe", 0}, {"skipped_conflicts", 0},
                                           {"unmatched_menu", 1}, {"unmatched_stock", 3}});
    });
    routeSignedIn(standin, "POST", retail + "/import-from-menu", [](const AccRecordedRequest &, const QStringList &) {
        return AccStandinReply::json(200, {{"created_stock", 3}, {"linked_existing", 0}, {"skipped_existing_recipe", 0},
                                           {"skipped_errors", 0}, {"remaining_without_recipe", 0}});
    });
}

// A stock row as the service answers it: the row with its item (code,
// names, minimum and unit) and its warehouse (code and names) from their
// collections.
AccJson stockAnswerRow(AccStandin &standin, const AccJson &row)
{
    // Item and warehouse are joined in at reading time, so a new name or minimum shows at once
    // without touching the stock row. Both ids have to be integers in the row, or reading them
    // throws.
    AccJson answer = row;
    // The object starts with the id alone, so stock whose item is no longer stored is still
    // answered, just without code and names. The warehouse below is treated alike.
    AccJson item = {{"id", row["item_id"]}};
    if (const AccJson *stored = standin.collection("items").find(row["item_id"].get<qint64>())) {
        for (const char *key : {"sku", "name", "name_en", "name_ar", "name_ku", "min_stock", "unit"}) {
            if (const AccJson *value = accJsonFind(*stored, key))
                item[key] = *value;
        }
    }
    AccJson warehouse = {{"id", row["warehouse_id"]}};
    if (const AccJson *stored = standin.collection("warehouses").find(row["warehouse_id"].get<qint64>())) {
        for (const char *key : {"code", "name", "name_en", "name_ar", "name_ku"}) {
            if (const AccJson *value = accJsonFind(*stored, key))
                warehouse[key] = *value;
        }
    }
    answer["item"] = std::move(item);
    answer["warehouse"] = std::move(warehouse);
    return answer;
}

// Whether a stock row (as answered) passes the filters warehouse_id,
// low_stock_only=1 (a minimum above 0 and the quantity under it) and search
// (the item's code or names, in their search form).
bool stockKept(const AccJson &row, const AccRecordedRequest &request)
{
    const std::optional<QString> warehouse = request.queryValue(u"warehouse_id");
    // Compared as text: "2" finds warehouse 2, "02" does not. A filter that is given but empty
    // matches no row, unlike one that is left out.
    if (warehouse && QString::number(row["warehouse_id"].get<qint64>()) != *warehouse)
        return false;
    const AccJson &item = row["item"];
    if (request.queryValue(u"low_stock_only") == u"1") {
        const AccJson *minimum = accJsonFind(item, "min_stock");
        // A minimum that is missing, null or kept as text counts as 0, which the test below takes
        // as "no minimum set".
        const double min = minimum && minimum->is_number() ? minimum->get<double>() : 0;
        // The quantity has to be strictly under the minimum. Rice in the kitchen (12.5 against 50)
        // is low, while tomatoes there (14 against 14) are not.
        if (!(min > 0 && row["qty"].get<double>() < min))
            return false;
    }
    const QString search = request.queryValue(u"search").value_or(QString()).trimmed();
    if (search.isEmpty())
        return true;
    for (const char *key : {"sku", "name", "name_en", "name_ar", "name_ku", "name_fa", "name_tr"}) {
        if (accSearchHolds(stringOf(item, key), search))
            return true;
    }
    return false;
}

// GET inventory: with "page", one page ("per_page", 50 unless given) of the
// rows the filters keep, with "meta"; without, every row they keep (the
// transfer and stock count forms read one warehouse this way). GET
// inventory/export: the workbook of the same filters.
void installStockRoutes(AccStandin &standin)
{
    // The filter joins the item in first, because the search looks at its names, which the plain
    // stock row does not have. It holds the request by reference and so must not outlive the
    // handler's call.
    const auto kept = [&standin](const AccRecordedRequest &request) {
        return [&standin, &request](const AccJson &row) { return stockKept(stockAnswerRow(standin, row), request); };
    };
    // The page holds plain stored rows, as the join made by the filter is thrown away. The rows
    // that are kept are joined once more here for the answer.
    const auto answered = [&standin](const AccJson &rows) {
        AccJson answer = AccJson::array();
        for (const AccJson &row : rows)
            answer.push_back(stockAnswerRow(standin, row));
        return answer;
    };
    routeSignedIn(standin, "GET", "/api/v1/accounting/inventory", [&standin, kept, answered](const AccRecordedRequest &request, const QStringList &) {
        // Without "page", one page holding every row.
        const bool paged = request.queryValue(u"page").has_value();
        // The largest int as page size puts all kept rows on page 1. A page or size that is not a
        // number falls back on 1 and 50.
        const AccJson page = standin.collection("stock_lines").page(
            paged ? accDemoQueryNumber(request, u"page", 1) : 1,
            paged ? accDemoQueryNumber(request, u"per_page", 50) : std::numeric_limits<int>::max(), kept(request));
        if (!paged)
            return AccStandinReply::json(200, {{"stock", answered(page["data"])}});
        return AccStandinReply::json(200, {{"stock", answered(page["data"])}, {"meta", page["meta"]}});
    });
    routeSignedIn(standin, "GET", "/api/v1/accounting/inventory/export", [&standin, kept, answered](const AccRecordedRequest &request, const QStringList &) {
        // The same filter as the list, without paging, so the workbook holds what the client would
        // see over all its pages.
        const AccJson page = standin.collection("stock_lines").page(1, std::numeric_limits<int>::max(), kept(request));
        QList<QStringList> lines;
        for (const AccJson &row : answered(page["data"])) {
            lines << QStringList{stringOf(row["item"], "sku"), stringOf(row["item"], "name"),
                                 stringOf(row["warehouse"], "code"), QString::fromStdString(row["qty"].dump()),
                                 QString::fromStdString(row["item"].value("min_stock", AccJson()).dump())};
        }
        return workbookReply(accStandinWorkbook({QStringLiteral("sku"), QStringLiteral("name"), QStringLiteral("warehouse"),
                                           QStringLiteral("qty"), QStringLiteral("min_stock")},
                                          lines));
    });
}

void installInventoryDemo(AccStandin &standin)
{
    // The units have to be stored first, as demoItemUnit below uses what it finds without a test.
    // The call also registers the routes of units and warehouses.
    installUnitsAndWarehouses(standin);

    // Stock items with their units; the last one is no longer in use.
    const AccJson kg = demoItemUnit(standin, 1);
    const AccJson litre = demoItemUnit(standin, 2);
    const AccJson piece = demoItemUnit(standin, 3);
    const AccJson box = demoItemUnit(standin, 4);
    struct DemoItem
    {
        const char *sku, *name, *nameAr, *nameKu, *barcode;
        const AccJson &unit;
        bool active;
    };
    // The order fixes the ids from 1 (rice) to 8 (napkins), and the four items inserted after the
    // loop follow as 9 to 12. Minimums, stock, purchases and movements name items by these
    // numbers.
    const DemoItem demoItems[] = {
        {"RICE-01", "Basmati rice", "رز بسمتي", "برنجی بەسمەتی", "", kg, true},
        {"OIL-01", "Sunflower oil", "زيت زهرة الشمس", "ڕۆنی گوڵەبەڕۆژە", "", litre, true},
        {"CHK-01", "Whole chicken", "دجاج كامل", "مریشکی تەواو", "", kg, true},
        {"TOM-01", "Tomatoes", "طماطم", "تەماتە", "", kg, true},
        {"FLR-01", "Flour", "طحين", "ئارد", "", kg, true},
        {"SUG-01", "Sugar", "سكر", "شەکر", "", kg, true},
        {"COLA-01", "Cola can", "علبة كولا", "قوتووی کۆلا", "6281100000017", piece, true},
        {"NAP-01", "Paper napkins", "مناديل ورقية", "دەستەسڕی کاغەز", "", box, false},
    };
    AccStandinCollection &items = standin.collection("items");
    for (const DemoItem &item : demoItems) {
        items.insert({{"sku", item.sku}, {"name", item.name}, {"name_en", item.name}, {"name_ar", item.nameAr},
                      {"name_ku", item.nameKu},
                      {"unit_id", item.unit["id"]}, {"unit", item.unit}, {"barcode", item.barcode},
                      {"min_stock", 0}, {"notes", ""}, {"is_active", item.active}, {"can_delete", true}});
    }
    // Four more: a minimum stock sent as text, one the service keeps (not
    // deletable, with its reason), fractions and barcodes.
    items.insert({{"sku", "MILK-01"}, {"name", "Fresh milk"}, {"name_en", "Fresh milk"}, {"name_ar", "حليب طازج"},
                  {"name_ku", "شیری تازە"}, {"unit_id", litre["id"]}, {"unit", litre}, {"barcode", "6281007000012"},
                  {"min_stock", "2.50"}, {"notes", ""}, {"is_active", true}, {"can_delete", true}});
    items.insert({{"sku", "OLIVE-01"}, {"name", "Olive oil"}, {"name_en", "Olive oil"}, {"name_ar", "زيت زيتون"},
                  {"name_ku", "ڕۆنی زەیتوون"}, {"unit_id", litre["id"]}, {"unit", litre}, {"barcode", nullptr},
                  {"min_stock", 2000}, {"notes", "Extra virgin"}, {"is_active", true}, {"can_delete", false},
                  {"delete_block_reason", "للصنف حركات مخزون"}});
    items.insert({{"sku", "CHS-01"}, {"name", "Cheddar cheese"}, {"name_en", "Cheddar cheese"}, {"name_ar", "جبن شيدر"},
                  {"name_ku", "پەنیری چێدەر"}, {"unit_id", kg["id"]}, {"unit", kg}, {"barcode", "6281007000029"},
                  {"min_stock", 0.125}, {"notes", ""}, {"is_active", true}, {"can_delete", true}});
    items.insert({{"sku", "CUP-01"}, {"name", "Paper cups"}, {"name_en", "Paper cups"}, {"name_ar", "أكواب ورقية"},
                  {"name_ku", "کوپی کاغەز"}, {"unit_id", box["id"]}, {"unit", box}, {"barcode", "6281100000024"},
                  {"min_stock", nullptr}, {"notes", ""}, {"is_active", true}, {"can_delete", true}});

    // The items of one page: active ones only unless active_only=0, those
    // whose code, names or barcode hold "q" (in their search form).
    routeSignedIn(standin, "GET", "/api/v1/accounting/items", [&standin](const AccRecordedRequest &request, const QStringList &) {
        // Left out, "active_only" means yes here; only "0" brings the inactive items too. The
        // suggestions route takes the opposite default.
        const bool activeOnly = request.queryValue(u"active_only").value_or(QStringLiteral("1")) != u"0";
        const QString q = request.queryValue(u"q").value_or(QString()).trimmed();
        const AccJson page = standin.collection("items").page(
            accDemoQueryNumber(request, u"page", 1), accDemoQueryNumber(request, u"per_page", 50),
            [&](const AccJson &row) { return itemFound(row, q, activeOnly); });
        return AccStandinReply::json(200, {{"items", page["data"]}, {"meta", page["meta"]}});
    });

    // Suggestions for the item pickers: the same search, at most "limit"
    // items (50 unless given), active ones only with active_only=1.
    routeSignedIn(standin, "GET", "/api/v1/accounting/items/suggest", [&standin](const AccRecordedRequest &request, const QStringList &) {
        // Only "1" limits the suggestions to active items. Left out, the napkins, which are no
        // longer in use, can be suggested as well.
        const bool activeOnly = request.queryValue(u"active_only") == u"1";
        const QString q = request.queryValue(u"q").value_or(QString()).trimmed();
        int limit = accDemoQueryNumber(request, u"limit", 50);
        AccJson rows = AccJson::array();
        for (const AccJson &row : standin.collection("items").rows()) {
            // Tested before a row is looked at, so a limit of 0 or less answers with an empty
            // list. The limit counts rows found, not rows searched.
            if (limit <= 0)
                break;
            if (itemFound(row, q, activeOnly)) {
                rows.push_back(row);
                --limit;
            }
        }
        return AccStandinReply::json(200, {{"items", rows}});
    });
    installItemWrites(standin);

    // Stock on hand: one row per item and warehouse, against the items'
    // minimums: some rows under their item's minimum, one equal to it
    // (tomatoes in the kitchen), one negative (napkins in the main store).
    const std::pair<qint64, double> minimums[] = {{1, 50}, {2, 20}, {3, 40}, {4, 14}, {5, 50}, {6, 10}, {7, 48}, {8, 5}};
    // Replaces the 0 that the first eight items were stored with. The minimum belongs to the item
    // and not to the warehouse, so each stock row is measured against the same number.
    for (const auto &[item, minimum] : minimums) {
        if (AccJson *row = items.find(item))
            (*row)["min_stock"] = minimum;
    }
    AccStandinCollection &stock = standin.collection("stock_lines");
    // Each entry is item, warehouse and quantity. Rice has 125.5 in the main store, 12.5 in the
    // kitchen and 0 among the drinks, 138 in all. One row per pair matters, since later bookings
    // change the first row they find.
    const std::tuple<qint64, qint64, double> onHand[] = {
        {1, 1, 125.5}, {2, 1, 48},  {3, 1, 32},   {4, 1, 60}, {5, 1, 200}, {7, 1, 240}, {1, 2, 12.5}, {2, 2, 6},
        {3, 2, 8},     {4, 2, 14},  {8, 1, -2}, {5, 2, 18.25}, {6, 2, 11}, {7, 2, 24},  {8, 2, 30},
        {7, 3, 96},    {2, 3, 1.5}, {6, 3, 2},    {8, 3, 12}, {1, 3, 0},    {4, 3, 3},
    };
    for (const auto &[item, warehouse, qty] : onHand)
        stock.insert({{"item_id", item}, {"warehouse_id", warehouse}, {"qty", qty}});
    installStockRoutes(standin);
}

} // namespace

// Makes the workbook answer available to the other areas of the demo, as workbookReply itself is
// local to this file's unnamed namespace.
AccStandinReply accDemoWorkbookReply(const QStringList &header, const QList<QStringList> &rows)
{
    return workbookReply(accStandinWorkbook(header, rows));
}

// ---- Customers demo ----

namespace {

// A supplier's code as the service compares codes: trimmed, in upper case.
QString supplierCode(const AccJson &row)
{
    // A code may be stored as a number, which is read in its JSON form: 1001 becomes "1001". A new
    // supplier that sends the text "1001" is therefore refused as a duplicate.
    const AccJson *code = accJsonFind(row, "code");
    if (!code || code->is_null())
        return QString();
    return (code->is_string() ? QString::fromStdString(code->get<std::string>())
                              : QString::fromStdString(code->dump())).trimmed().toUpper();
}

// The refusal of a supplier body: a blank name, or a code another supplier
// (not `ownId`) has. None when the body is acceptable.
std::optional<AccStandinReply> supplierRefusal(AccStandinCollection &suppliers, const AccJson &body, qint64 ownId)
{
    // The name is checked before the code, so a body that fails on both is answered with the
    // name's error.
    if (trimmedText(accJsonFind(body, "name")).isEmpty()) {
        return AccStandinReply::json(422, {{"message", "اسم المورد مطلوب"},
                                           {"errors", {{"name", {"اسم المورد مطلوب"}}}}});
    }
    // A code is optional: an empty one is not compared, and several suppliers may go without. The
    // code of the body has to be text; a number counts as empty here.
    const QString code = trimmedText(accJsonFind(body, "code")).toUpper();
    for (const AccJson &row : suppliers.rows()) {
        // New suppliers pass 0 as their own id, while a change passes the real one so that the
        // supplier may keep its code. "s-001 " clashes with "S-001".
        if (!code.isEmpty() && row.value("id", qint64(0)) != ownId && supplierCode(row) == code) {
            return AccStandinReply::json(422, {{"message", "رمز المورد مستخدم لمورد آخر"},
                                               {"errors", {{"code", {"رمز المورد مستخدم لمورد آخر"}}}}});
        }
    }
    return std::nullopt;
}

// Writes the editable fields of `body` into `row`: a field the body leaves
// out is cleared.
void applySupplierBody(AccJson &row, const AccJson &body)
{
    // Only the fields a user edits are written. The balance, the currency symbol and the delete
    // marks of the row stay as they are.
    row["name"] = trimmedText(accJsonFind(body, "name")).toStdString();
    for (const char *key : {"code", "phone", "address"}) {
        const QString text = trimmedText(accJsonFind(body, key));
        // An empty text removes the key instead of storing "", so a supplier without a phone looks
        // the same whether it was never given or was cleared.
        if (text.isEmpty())
            row.erase(key);
        else
            row[key] = text.toStdString();
    }
    // Only a JSON true switches this on. A missing key, a text or a number stores false, which is
    // why the CSV import turns its text into a boolean first.
    const AccJson *pay = accJsonFind(body, "pay_on_purchase");
    row["pay_on_purchase"] = pay && pay->is_boolean() && pay->get<bool>();
}

const QStringList kSupplierColumns = {QStringLiteral("code"), QStringLiteral("name"), QStringLiteral("phone"),
                                      QStringLiteral("address"), QStringLiteral("pay_on_purchase")};

// Suppliers from a CSV file whose first line names the columns (at least
// "name"); the answer says how many were added and why others were not.
AccStandinReply importSuppliersCsv(AccStandinCollection &suppliers, const QByteArray &bytes)
{
    // Lines may end in either style. Cells are split at each comma with no regard for quotes, so a
    // cell itself cannot hold a comma.
    QStringList lines = QString::fromUtf8(bytes).split(QRegularExpression(QStringLiteral("\r?\n")));
    // The title line is taken off the list, so index 0 below is the second line of the file. An
    // empty file still yields one empty title and is then refused for lacking "name".
    const QStringList header = lines.isEmpty() ? QStringList() : lines.takeFirst().split(QLatin1Char(','));
    QStringList columns;
    for (const QString &title : header)
        columns << title.trimmed().toLower();
    if (!columns.contains(QStringLiteral("name")))
        return AccStandinReply::json(422, {{"message", "الملف لا يحتوي على عمود name"}});
    int added = 0;
    AccJson errors = AccJson::array();
    for (int index = 0; index < lines.size(); ++index) {
        if (lines.at(index).trimmed().isEmpty())
            continue;
        const QStringList cells = lines.at(index).split(QLatin1Char(','));
        AccJson body = AccJson::object();
        // Stops at the shorter of the two, so a line with too few cells leaves the later fields
        // out, and surplus cells without a title are ignored.
        for (int column = 0; column < columns.size() && column < cells.size(); ++column)
            body[columns.at(column).toStdString()] = cells.at(column).trimmed().toStdString();
        // "1" means yes and other texts mean no. The value has to become a boolean, since
        // applySupplierBody takes nothing else as yes.
        body["pay_on_purchase"] = body.value("pay_on_purchase", std::string()) == "1";
        // The check sees the suppliers this file has already added, so a code repeated further
        // down is refused for the later line only.
        if (const std::optional<AccStandinReply> refusal = supplierRefusal(suppliers, body, 0)) {
            const AccJson answer = AccJson::parse(refusal->body.toStdString());
            // Adds 2 because the title line was taken off and people count from 1: the first
            // supplier line has index 0 and is reported as row 2. Blank lines are skipped but
            // counted, which keeps the numbers true to the file.
            errors.push_back(QStringLiteral("الصف %1: %2").arg(index + 2)
                                 .arg(QString::fromStdString(answer["message"].get<std::string>())).toStdString());
            continue;
        }
        AccJson row = {{"balance", 0}, {"currency_symbol", "د.ع"}, {"can_delete", true}, {"delete_block_reason", ""}};
        applySupplierBody(row, body);
        suppliers.insert(row);
        ++added;
    }
    return AccStandinReply::json(200, {{"message", QStringLiteral("تم استيراد %1 مورد").arg(added).toStdString()},
                                       {"imported", added},
                                       {"errors", errors}});
}

void installCustomersDemo(AccStandin &standin)
{
    // Balances above, below and at zero and one missing (each the sum of the
    // supplier's account, accInstallSupplierStatementDemo); one supplier paid
    // on every purchase; two that cannot be deleted (one with the service's
    // reason, one without); a code the service sends as a number.
    AccStandinCollection &suppliers = standin.collection("suppliers");
    // The ids follow the order, and the demo purchases name the suppliers 1, 2 and 3. Number 2 is
    // the one paid on every purchase, so posting an invoice of it books a payment too.
    suppliers.insert({{"code", "S-001"}, {"name", "شركة الرافدين للمواد الغذائية"}, {"phone", "07701234567"},
                      {"address", "بغداد — الكرادة"}, {"currency_symbol", "د.ع"},
                      {"pay_on_purchase", false}, {"can_delete", false},
                      {"delete_block_reason", "للمورد فواتير مسجلة"}});
    suppliers.insert({{"code", "S-002"}, {"name", "Erbil Fresh Produce"}, {"phone", "07501112233"},
                      {"address", "Erbil, 100m Street"}, {"currency_symbol", "د.ع"},
                      {"pay_on_purchase", true}, {"can_delete", false},
                      {"delete_block_reason", "للمورد فواتير مسجلة"}});
    suppliers.insert({{"code", "S-003"}, {"name", "مخازن دجلة للحوم"}, {"phone", "07809876543"},
                      {"address", "الموصل"}, {"currency_symbol", "د.ع"},
                      {"pay_on_purchase", false}, {"can_delete", true}, {"delete_block_reason", ""}});
    suppliers.insert({{"code", 1001}, {"name", "ألبان كركوك"}, {"phone", "07731002000"}, {"address", "كركوك — طريق بغداد"},
                      {"pay_on_purchase", false}, {"can_delete", true}, {"delete_block_reason", ""}});
    suppliers.insert({{"code", "AB1"}, {"name", "Al Noor Trading"}, {"phone", "07905556677"},
                      {"address", "Basra, Al-Ashar"}, {"pay_on_purchase", false},
                      {"can_delete", false}, {"delete_block_reason", ""}});

    // The balance comes only with with_balance=1.
    routeSignedIn(standin, "GET", "/api/v1/accounting/suppliers", [&standin](const AccRecordedRequest &request, const QStringList &) {
        AccJson rows = rowsOf(standin.collection("suppliers"));
        // The key is erased from the copy that rowsOf made, so the stored balance stays for the
        // next request that asks for it.
        if (request.queryValue(u"with_balance") != QStringLiteral("1")) {
            for (AccJson &row : rows)
                row.erase("balance");
        }
        return AccStandinReply::json(200, {{"suppliers", rows}});
    });

    // A new supplier starts at a balance of 0 and may be deleted.
    routeSignedIn(standin, "POST", "/api/v1/accounting/suppliers", [&standin](const AccRecordedRequest &request, const QStringList &) {
        AccStandinCollection &suppliers = standin.collection("suppliers");
        const AccJson body = request.json();
        if (const std::optional<AccStandinReply> refusal = supplierRefusal(suppliers, body, 0))
            return *refusal;
        // Prepared before the body is applied, so the row starts with what the user cannot set.
        // applySupplierBody leaves these four keys alone.
        AccJson row = {{"balance", 0}, {"currency_symbol", "د.ع"}, {"can_delete", true}, {"delete_block_reason", ""}};
        applySupplierBody(row, body);
        return AccStandinReply::json(201, {{"supplier", suppliers.insert(row)}});
    });

    routeSignedIn(standin, "PUT", "/api/v1/accounting/suppliers/{id}", [&standin](const AccRecordedRequest &request, const QStringList &args) {
        AccStandinCollection &suppliers = standin.collection("suppliers");
        const qint64 id = args.value(0).toLongLong();
        AccJson *row = suppliers.find(id);
        if (!row)
            return AccStandinReply::message(404, QStringLiteral("المورد غير موجود"));
        const AccJson body = request.json();
        // Passing the supplier's own id keeps its code from clashing with itself. The change below
        // replaces all editable fields, so the client has to send those it wants to keep.
        if (const std::optional<AccStandinReply> refusal = supplierRefusal(suppliers, body, id))
            return *refusal;
        applySupplierBody(*row, body);
        return AccStandinReply::json(200, {{"supplier", *row}});
    });

    // Refused for a supplier whose "can_delete" is not true, with its reason.
    routeSignedIn(standin, "DELETE", "/api/v1/accounting/suppliers/{id}", [&standin](const AccRecordedRequest &, const QStringList &args) {
        AccStandinCollection &suppliers = standin.collection("suppliers");
        const qint64 id = args.value(0).toLongLong();
        const AccJson *row = suppliers.find(id);
        if (!row)
            return AccStandinReply::message(404, QStringLiteral("المورد غير موجود"));
        // A missing mark reads as false and refuses. The last demo supplier has the mark false
        // with an empty reason, which shows the general text.
        if (row->value("can_delete", false) != true) {
            const QString reason = stringOf(*row, "delete_block_reason").trimmed();
            return AccStandinReply::message(422, reason.isEmpty() ? QStringLiteral("لا يمكن حذف هذا المورد") : reason);
        }
        suppliers.remove(id);
        return AccStandinReply::message(200, QStringLiteral("تم حذف المورد"));
    });

    routeSignedIn(standin, "GET", "/api/v1/accounting/suppliers/export", [&standin](const AccRecordedRequest &, const QStringList &) {
        // The balance is only exported. The template leaves it out, as the import writes no
        // balance from the file and starts new suppliers at 0.
        const QStringList columns = kSupplierColumns + QStringList{QStringLiteral("balance")};
        QList<QStringList> rows;
        for (const AccJson &row : standin.collection("suppliers").rows()) {
            QStringList cells;
            for (const QString &column : columns) {
                const AccJson *value = accJsonFind(row, column.toStdString());
                // Unlike stringOf, this writes numbers and booleans in their JSON form, so the
                // code 1001, a balance and the pay mark all reach the sheet. Missing and null
                // values give empty cells.
                cells << (!value || value->is_null() ? QString()
                          : value->is_string()       ? QString::fromStdString(value->get<std::string>())
                                                     : QString::fromStdString(value->dump()));
            }
            rows << cells;
        }
        return workbookReply(accStandinWorkbook(columns, rows));
    });

    routeSignedIn(standin, "GET", "/api/v1/accounting/suppliers/import-template", [](const AccRecordedRequest &, const QStringList &) {
        return workbookReply(accStandinWorkbook(kSupplierColumns, {}));
    });

    // The demo reads CSV files (a first line naming the columns); a workbook
    // is taken but adds nothing, as the demo cannot read one.
    routeSignedIn(standin, "POST", "/api/v1/accounting/suppliers/import", [&standin](const AccRecordedRequest &request, const QStringList &) {
        const auto file = std::find_if(request.parts.begin(), request.parts.end(),
                                       [](const AccRecordedPart &part) { return part.name == "file"; });
        if (file == request.parts.end() || file->data.isEmpty())
            return AccStandinReply::json(422, {{"message", "اختر ملفاً للاستيراد"}, {"errors", {{"file", {"الملف مطلوب"}}}}});
        // A workbook is a ZIP archive, and such an archive begins with these four bytes. Without
        // the test its bytes would be read as CSV text and refused for a missing "name" column.
        if (file->data.startsWith("PK\x03\x04")) {
            return AccStandinReply::json(200, {{"message", "تمت قراءة الملف: لا توجد صفوف جديدة"},
                                               {"imported", 0},
                                               {"errors", AccJson::array()}});
        }
        return importSuppliersCsv(standin.collection("suppliers"), file->data);
    });
}

} // namespace

// ---- Cash demo ----

namespace {

// Sets up the "currencies" state that the rate and exchange routes share. A rate says how many
// dinars one unit is worth: at 1480, 100 dollars make 148000 dinars, and the dinar itself has the
// rate 1.
void installCashDemo(AccStandin &standin)
{
    // The rates of the foreign currencies against the dinar.
    standin.state()["currencies"] = AccJson::array({
        {{"code", "IQD"}, {"name", "Iraqi Dinar"}, {"symbol", "د.ع"}, {"rate", 1}, {"exchange_rate", 1}, {"is_default", true}},
        {{"code", "USD"}, {"name", "US Dollar"}, {"symbol", "$"}, {"rate", 1480}, {"exchange_rate", 1480}, {"is_default", false}},
        {{"code", "EUR"}, {"name", "Euro"}, {"symbol", "€"}, {"rate", 1600}, {"exchange_rate", 1600}, {"is_default", false}},
    });
    routeSignedIn(standin, "GET", "/api/v1/accounting/exchange-rates", [&standin](const AccRecordedRequest &, const QStringList &) {
        // Read from the state at each request, so the rates that a PATCH of the same path has
        // saved are in the next answer.
        const AccJson &currencies = standin.state()["currencies"];
        AccJson answer = {{"base_currency", "IQD"}, {"default_currency", "IQD"}, {"currencies", currencies}};
        // The foreign currencies as the exchange rates page edits them.
        AccJson exchange = AccJson::array();
        // Two shapes of the same rates are filled in one pass: single keys for dollar and euro,
        // and a list of the foreign currencies. The dinar is left out of the list because the
        // others are measured against it.
        for (const AccJson &currency : currencies) {
            if (currency["code"] == "USD")
                answer["pos_usd_rate"] = currency["rate"];
            else if (currency["code"] == "EUR")
                answer["pos_eur_rate"] = currency["rate"];
            if (currency["code"] != "IQD") {
                exchange.push_back({{"code", currency["code"]}, {"name", currency["name"]},
                                    {"symbol", currency["symbol"]}, {"rate", currency["rate"]}});
            }
        }
        answer["exchange_currencies"] = exchange;
        return AccStandinReply::json(200, answer);
    });

    // A cash account for the dinar and the dollar; none for the euro.
    AccStandinCollection &accounts = standin.collection("cash_accounts");
    // The balances here are what an exchange draws on: with 350.5 in the dollar account, an
    // exchange of 400 dollars is refused. The opening balances are plain figures beside them.
    accounts.insert({{"code", "CASH-IQD"}, {"name", "الصندوق الرئيسي"}, {"currency_code", "IQD"}, {"balance", 1250100.5},
                     {"opening_balance", 1000000}, {"is_active", true}, {"is_default", true}});
    accounts.insert({{"code", "CASH-USD"}, {"name", "صندوق الدولار"}, {"currency_code", "USD"}, {"balance", 350.5},
                     {"opening_balance", 500}, {"is_active", true}, {"is_default", false}});

    // The accounts, and the currencies that have none yet.
    routeSignedIn(standin, "GET", "/api/v1/accounting/cash/accounts", [&standin](const AccRecordedRequest &, const QStringList &) {
        const AccJson rows = rowsOf(standin.collection("cash_accounts"));
        AccJson available = AccJson::array();
        for (const AccJson &currency : standin.state()["currencies"]) {
            // An account counts whether it is active or not, so a currency whose account is
            // switched off is not offered again. Of the demo rows only the euro is left over.
            const bool used = std::any_of(rows.begin(), rows.end(), [&](const AccJson &account) {
                return account["currency_code"] == currency["code"];
            });
            if (!used)
                available.push_back(currency);
        }
        return AccStandinReply::json(200, {{"accounts", rows}, {"available_currencies", available}});
    });
}

} // namespace

// ---- Purchases demo ----

namespace {

// The parts of a stored row that a purchase embeds.
AccJson demoEmbedded(AccStandinCollection &collection, qint64 id, std::initializer_list<const char *> keys)
{
    // The object always carries the id and gets the other keys only from a stored row that has
    // them. It is a copy, so an invoice keeps the names it was saved with after the item or
    // supplier changes.
    AccJson object = {{"id", id}};
    if (const AccJson *row = collection.find(id)) {
        for (const char *key : keys) {
            if (const AccJson *value = accJsonFind(*row, key))
                object[key] = *value;
        }
    }
    return object;
}

// Moves `qty` of item `itemId` into warehouse `warehouseId` (a negative
// quantity takes it out; a stock row is made where there is none) and books
// the move in the ledger as `type`, at `unitCost` dinars a unit.
void bookStock(AccStandin &standin, qint64 itemId, qint64 warehouseId, double qty, const char *type,
               const AccJson &date, const AccJson &notes, double unitCost)
{
    AccStandinCollection &stock = standin.collection("stock_lines");
    // One stock row stands for an item in a warehouse. The first match is changed, so this
    // function and postTransfers have to keep adding to existing rows instead of making second
    // ones.
    const auto held = std::find_if(stock.rows().begin(), stock.rows().end(), [&](const AccJson &row) {
        return accDemoId(row, "item_id") == itemId && accDemoId(row, "warehouse_id") == warehouseId;
    });
    // No lower limit is applied, so taking out more than is there leaves a negative quantity.
    // Adding 20 to the 125.5 of rice in the main store gives 145.5.
    if (held != stock.rows().end())
        (*held)["qty"] = asDouble(*held, "qty").value_or(0) + qty;
    else
        stock.insert({{"item_id", itemId}, {"warehouse_id", warehouseId}, {"qty", qty}});
    AccStandinCollection &movements = standin.collection("movements");
    // The next number is one above the highest in the ledger, and 1001 in an empty one. Taking the
    // maximum and not the count keeps the numbers rising whatever order the rows have.
    qint64 entry = 1000;
    for (const AccJson &movement : movements.rows())
        entry = std::max(entry, accDemoId(movement, "entry_no"));
    // The ledger row embeds item and warehouse as they are now and keeps the sign of the quantity:
    // above 0 came in, below 0 went out. The stock row and this one have to change together, or
    // the ledger no longer explains the stock.
    movements.insert({{"entry_no", entry + 1},
                      {"movement_date", date},
                      {"movement_type", type},
                      {"item", demoEmbedded(standin.collection("items"), itemId, {"sku", "name", "name_en", "name_ar", "name_ku"})},
                      {"warehouse", demoEmbedded(standin.collection("warehouses"), warehouseId,
                                                 {"code", "name", "name_en", "name_ar", "name_ku"})},
                      {"qty", qty},
                      {"unit_cost", unitCost},
                      {"notes", notes},
                      {"created_by_name", demoActor()["name"]}});
}

// A posted purchase's lines reach its warehouse's stock (`sign` 1), or go
// back from it (-1, with `quantities` the returned quantity of each line
// id), each line a movement of `type` dated `date`.
void bookPurchase(AccStandin &standin, const AccJson &purchase, int sign, const char *type, const AccJson &date,
                  const std::map<qint64, double> &quantities = {})
{
    // The warehouse is the one embedded in the stored purchase. Quantities and costs come from its
    // lines too, so later changes of the items do not alter what is booked.
    const qint64 warehouseId = accDemoId(purchase.value("warehouse", AccJson::object()), "id");
    const double rate = asDouble(purchase, "exchange_rate").value_or(1);
    for (const AccJson &line : purchase.value("lines", AccJson::array())) {
        const auto returned = quantities.find(accDemoId(line, "id"));
        // Posting takes the line's own quantity, a return the quantity given for its id. A line
        // that is not in the map did not go back and is skipped below as 0.
        const double qty = sign > 0 ? asDouble(line, "qty").value_or(0)
                                    : (returned == quantities.end() ? 0 : returned->second);
        if (qty <= 0)
            continue;
        // The ledger keeps unit costs in dinars, so the invoice's cost is multiplied by its rate:
        // 1.5 dollars at 1480 is booked as 2220. A rate of 0 or less counts as 1.
        bookStock(standin, accDemoId(line, "item_id"), warehouseId, sign * qty, type, date,
                  purchase.value("invoice_no", AccJson()), asDouble(line, "unit_cost").value_or(0) * (rate > 0 ? rate : 1));
    }
}

// A posted purchase on its supplier's account: the invoice's total as what
// the restaurant owes (and, for a supplier paid on every purchase, the
// payment of it), or for a return (`sign` -1) the value of what went back,
// its share of the discount taken off, as what it owes no more.
void bookOnSupplier(AccStandin &standin, const AccJson &purchase, int sign, const AccJson &date,
                    const std::map<qint64, double> &quantities = {})
{
    const qint64 supplierId = accDemoId(purchase.value("supplier", AccJson::object()), "id");
    const double subtotal = asDouble(purchase, "subtotal").value_or(0);
    const double total = asDouble(purchase, "total").value_or(0);
    // The amount stays in the invoice's currency, and the rate travels beside it in the movement.
    // For a posting it is the total after the discount.
    double amount = total;
    if (sign < 0) {
        double returned = 0;
        for (const AccJson &line : purchase.value("lines", AccJson::array())) {
            const auto found = quantities.find(accDemoId(line, "id"));
            if (found != quantities.end())
                returned += found->second * asDouble(line, "unit_cost").value_or(0);
        }
        // The discount is shared out by value. On an invoice of 215000 with 3000 off, goods worth
        // 26250 going back count 26250 * 212000 / 215000, about 25883.72. A subtotal of 0 has no
        // share to take, which also avoids a division by zero.
        amount = subtotal > 0 ? returned * total / subtotal : returned;
    }
    // The last value is the side of the account: true for a purchase, false for a return. A return
    // is thus booked as a positive amount on the other side, not as a negative one.
    AccDemoMovement movement{supplierId,
                             asString(date).value_or(QString()),
                             sign > 0 ? QStringLiteral("purchase") : QStringLiteral("purchase_return"),
                             stringOf(purchase, "invoice_no"),
                             stringOf(purchase, "notes"),
                             stringOf(purchase, "currency_code"),
                             amount,
                             asDouble(purchase, "exchange_rate").value_or(1),
                             sign > 0};
    accDemoBook(standin, AccDemoParty::supplier, movement);
    const AccJson *supplier = standin.collection("suppliers").find(supplierId);
    // The movement is used again with another type, note and side, so date, invoice number,
    // currency and amount match the purchase and the two cancel out. A return does not come here
    // and books no payment.
    if (sign > 0 && supplier && asBool(*supplier, "pay_on_purchase")) {
        movement.type = QStringLiteral("payment");
        movement.notes = QStringLiteral("دفعة عند الشراء");
        movement.debit = false;
        accDemoBook(standin, AccDemoParty::supplier, movement);
    }
}

// One line of a demo invoice. A returned quantity of 0 and one below 0 differ: with 0 the stored
// line gets its returned and remaining quantities, below 0 it gets neither, as on a draft.
struct DemoLine
{
    qint64 itemId;
    double qty;
    double unitCost;          // in the invoice's currency
    double reversedQty = -1;  // returned so far; below 0: nothing returned yet
};

// The texts are plain pointers, so what they point at must live until demoPurchase has copied it
// into JSON. For the fixed invoices they are literals, for the generated ones local strings.
struct DemoPurchase
{
    const char *invoiceNo, *invoiceDate, *status, *currencyCode;
    double exchangeRate;
    qint64 warehouseId, supplierId;
    double discount;
    const char *notes;
    std::vector<DemoLine> lines;
};

// Why the service refuses to store the purchase `body`; empty when it takes it.
QString purchaseRefusal(AccStandin &standin, const AccJson &body)
{
    // A missing id or one that is no integer reads as -1 and so ends in the same refusal as an id
    // that is not stored.
    const auto idOf = [&body](const char *key) {
        const AccJson *id = accJsonFind(body, key);
        return id && id->is_number_integer() ? id->get<qint64>() : qint64(-1);
    };
    const auto positive = [](const AccJson *value) { return value && value->is_number() && value->get<double>() > 0; };
    if (!body.is_object())
        return QStringLiteral("بيانات الفاتورة غير صالحة");
    const AccJson *date = accJsonFind(body, "invoice_date");
    if (!date || !date->is_string()
        || !QDate::fromString(QString::fromStdString(date->get<std::string>()), QStringLiteral("yyyy-MM-dd")).isValid())
        return QStringLiteral("تاريخ الفاتورة غير صالح");
    if (!standin.collection("warehouses").find(idOf("warehouse_id")))
        return QStringLiteral("المخزن غير موجود");
    if (!standin.collection("suppliers").find(idOf("supplier_id")))
        return QStringLiteral("المورد غير موجود");
    const AccJson *code = accJsonFind(body, "currency_code");
    if (!code || !code->is_string() || code->get<std::string>().empty())
        return QStringLiteral("العملة مطلوبة");
    // Has to be above 0 because bookPurchase multiplies unit costs by it. A rate sent as text is
    // refused, and 1 is right for an invoice in dinars.
    if (!positive(accJsonFind(body, "exchange_rate")))
        return QStringLiteral("سعر الصرف غير صالح");
    const AccJson *lines = accJsonFind(body, "lines");
    if (!lines || !lines->is_array() || lines->empty())
        return QStringLiteral("أضف بنداً واحداً على الأقل");
    for (const AccJson &line : *lines) {
        const AccJson *item = accJsonFind(line, "item_id");
        if (!item || !item->is_number_integer() || !standin.collection("items").find(item->get<qint64>()))
            return QStringLiteral("المادة غير موجودة");
        const AccJson *cost = accJsonFind(line, "unit_cost");
        // The quantity has to be above 0, while the cost may be 0 for goods that came free.
        // storedPurchase reads these fields without tests, so it must be given only bodies that
        // passed here.
        if (!positive(accJsonFind(line, "qty")) || !cost || !cost->is_number() || cost->get<double>() < 0)
            return QStringLiteral("كمية أو سعر غير صالح");
    }
    return QString();
}

// A purchase as the service stores it from a valid `body`: the warehouse,
// supplier and items it names embedded, its lines numbered, its totals
// computed. The id and the status are the caller's.
AccJson storedPurchase(AccStandin &standin, const AccJson &body)
{
    AccJson lines = AccJson::array();
    double subtotal = 0;
    // Line ids run on over all purchases, so an id names one line of one invoice. The counter has
    // to be in the state already, which installPurchasesDemo does first. Saving a draft again
    // gives its lines new ids.
    qint64 lineId = qint64(standin.state()["purchase_line_id"].get<qint64>());
    for (const AccJson &line : body["lines"]) {
        const double qty = line["qty"].get<double>();
        const double unitCost = line["unit_cost"].get<double>();
        // The item is embedded with its unit beside the plain "item_id": the client shows the
        // first, the bookings use the second.
        lines.push_back({{"id", lineId++},
                         {"item_id", line["item_id"]},
                         {"item", demoEmbedded(standin.collection("items"), line["item_id"].get<qint64>(),
                                               {"sku", "name", "name_en", "name_ar", "name_ku", "unit"})},
                         {"qty", qty},
                         {"unit_cost", unitCost},
                         {"line_total", qty * unitCost}});
        subtotal += qty * unitCost;
    }
    standin.state()["purchase_line_id"] = lineId;
    const double discount = body.value("discount", 0.0);
    // The totals are worked out here and not taken from the body. 20 at 1.5 and 10 at 2.25 make a
    // subtotal of 52.5, and with 5 off a total of 47.5. The status is "draft" until the caller
    // says otherwise.
    return {{"invoice_no", body.value("invoice_no", AccJson())},
            {"invoice_date", body["invoice_date"]},
            {"status", "draft"},
            {"currency_code", body["currency_code"]},
            {"exchange_rate", body["exchange_rate"]},
            {"warehouse", demoEmbedded(standin.collection("warehouses"), body["warehouse_id"].get<qint64>(),
                                       {"code", "name", "name_en", "name_ar", "name_ku"})},
            {"supplier", demoEmbedded(standin.collection("suppliers"), body["supplier_id"].get<qint64>(), {"code", "name"})},
            {"subtotal", subtotal},
            {"discount", discount},
            {"total", subtotal - discount},
            {"notes", body.value("notes", AccJson())},
            {"created_by_name", demoActor()["name"]},
            {"reversal_draft", nullptr},
            {"lines", lines}};
}

// Writes the demo invoice as a request body and sends it through storedPurchase, so the rows of
// the demo have the same shape as those a client saves. Nothing is booked: stock and supplier
// accounts are filled separately.
AccJson demoPurchase(AccStandin &standin, const DemoPurchase &purchase)
{
    AccJson body = {{"invoice_no", purchase.invoiceNo},
                    {"invoice_date", purchase.invoiceDate},
                    {"warehouse_id", purchase.warehouseId},
                    {"supplier_id", purchase.supplierId},
                    {"discount", purchase.discount},
                    {"notes", purchase.notes ? AccJson(purchase.notes) : AccJson()},
                    {"currency_code", purchase.currencyCode},
                    {"exchange_rate", purchase.exchangeRate},
                    {"lines", AccJson::array()}};
    for (const DemoLine &line : purchase.lines)
        body["lines"].push_back({{"item_id", line.itemId}, {"qty", line.qty}, {"unit_cost", line.unitCost}});
    AccJson stored = storedPurchase(standin, body);
    stored["status"] = purchase.status;
    for (std::size_t i = 0; i < purchase.lines.size(); ++i) {
        // Lines without a returned quantity get neither of the two keys, which is how the lines of
        // a draft look.
        if (purchase.lines[i].reversedQty < 0)
            continue;
        AccJson &line = stored["lines"][i];
        line["reversed_qty"] = purchase.lines[i].reversedQty;
        // Returned and remaining have to add up to the quantity bought: 50 of flour with 10
        // returned leave 40. applyReturn keeps the same sum.
        line["remaining_qty"] = purchase.lines[i].qty - purchase.lines[i].reversedQty;
    }
    return stored;
}

// Creating, changing and posting purchase invoices. Only drafts change.
void installPurchaseInvoices(AccStandin &standin)
{
    routeSignedIn(standin, "POST", "/api/v1/accounting/purchases", [&standin](const AccRecordedRequest &request, const QStringList &) {
        const AccJson body = request.json();
        if (const QString refusal = purchaseRefusal(standin, body); !refusal.isEmpty())
            return AccStandinReply::message(422, refusal);
        // A new invoice is stored as a draft whatever status the body names. Stock and the
        // supplier's account move only when it is posted.
        const AccJson &stored = standin.collection("purchases").insert(storedPurchase(standin, body));
        return AccStandinReply::json(201, {{"message", "تم حفظ الفاتورة"}, {"purchase", stored}});
    });

    routeSignedIn(standin, "PATCH", "/api/v1/accounting/purchases/{id}", [&standin](const AccRecordedRequest &request, const QStringList &args) {
        AccJson *purchase = standin.collection("purchases").find(args.value(0).toLongLong());
        if (!purchase)
            return AccStandinReply::message(404, QStringLiteral("الفاتورة غير موجودة"));
        if (purchase->value("status", std::string("draft")) != "draft")
            return AccStandinReply::message(422, QStringLiteral("لا يمكن تعديل فاتورة مرحّلة"));
        const AccJson body = request.json();
        if (const QString refusal = purchaseRefusal(standin, body); !refusal.isEmpty())
            return AccStandinReply::message(422, refusal);
        // The whole row is built anew, and only the id is carried over so that links to the
        // invoice hold. What the body leaves out, such as notes or the discount, falls back to its
        // default and does not keep the old value.
        AccJson stored = storedPurchase(standin, body);
        stored["id"] = (*purchase)["id"];
        *purchase = std::move(stored);
        return AccStandinReply::json(200, {{"message", "تم حفظ الفاتورة"}, {"purchase", *purchase}});
    });

    // Every id must name a draft; then all of them are posted, nothing returned yet.
    routeSignedIn(standin, "POST", "/api/v1/accounting/purchases/post", [&standin](const AccRecordedRequest &request, const QStringList &) {
        const AccJson body = request.json();
        const AccJson *ids = accJsonFind(body, "ids");
        if (!ids || !ids->is_array() || ids->empty())
            return AccStandinReply::message(422, QStringLiteral("اختر فاتورة واحدة على الأقل"));
        // All ids are looked up and checked before the first one is posted, so one unknown or
        // posted invoice leaves the whole batch unchanged. The pointers stay good while posting,
        // which adds rows to other collections but none to "purchases".
        std::vector<AccJson *> drafts;
        for (const AccJson &id : *ids) {
            AccJson *purchase = id.is_number_integer() ? standin.collection("purchases").find(id.get<qint64>()) : nullptr;
            if (!purchase)
                return AccStandinReply::message(404, QStringLiteral("الفاتورة غير موجودة"));
            if (purchase->value("status", std::string("draft")) != "draft")
                return AccStandinReply::message(422, QStringLiteral("الفاتورة مرحّلة مسبقاً"));
            drafts.push_back(purchase);
        }
        for (AccJson *purchase : drafts) {
            (*purchase)["status"] = "posted";
            // From now on goods can be returned, and the return code works with these two numbers.
            // They start at 0 returned and the full quantity remaining.
            for (AccJson &line : (*purchase)["lines"]) {
                line["reversed_qty"] = 0.0;
                line["remaining_qty"] = line["qty"];
            }
            // Both bookings are dated with the invoice, not with the day of posting. The stock and
            // the supplier's account are separate books, so both calls are needed.
            bookPurchase(standin, *purchase, 1, "purchase", (*purchase)["invoice_date"]);
            bookOnSupplier(standin, *purchase, 1, (*purchase)["invoice_date"]);
        }
        return AccStandinReply::json(200, {{"message", "تم ترحيل الفواتير"}, {"posted", qint64(drafts.size())}});
    });
}

// The purchase list, newest invoice first (by date, then by id), 50 or
// "per_page" to a page; deleting drafts; the list as a workbook.
void installPurchaseList(AccStandin &standin)
{
    routeSignedIn(standin, "GET", "/api/v1/accounting/purchases", [&standin](const AccRecordedRequest &request, const QStringList &) {
        // Pointers are sorted instead of rows, which leaves the collection in its stored order and
        // copies only the invoices of the page asked for.
        std::vector<const AccJson *> rows;
        for (const AccJson &purchase : standin.collection("purchases").rows()) {
            if (accStandinListed(request, purchase, "invoice_date"))
                rows.push_back(&purchase);
        }
        // Dates in ISO form sort as text. Invoices of one day are ordered by id, the later one
        // first, so that a page holds the same rows each time it is asked for.
        std::stable_sort(rows.begin(), rows.end(), [](const AccJson *a, const AccJson *b) {
            const QString dateA = stringOf(*a, "invoice_date");
            const QString dateB = stringOf(*b, "invoice_date");
            return dateA != dateB ? dateA > dateB : a->at("id").get<qint64>() > b->at("id").get<qint64>();
        });
        const qint64 total = qint64(rows.size());
        // Without "page", the whole list.
        const int perPage = request.queryValue(u"page") ? std::max(1, accDemoQueryNumber(request, u"per_page", 50))
                                                        : int(std::max<qint64>(1, total));
        // Rounds up: the 60 demo invoices at 50 to a page give (60 + 49) / 50 = 2 pages. An empty
        // list still has one page, which keeps the clamp below valid.
        const int lastPage = int(std::max<qint64>(1, (total + perPage - 1) / perPage));
        // A page past the end gives the last one and a page below 1 the first, so a client left on
        // page 2 after deletions still gets rows. The answer names the page that was used.
        const int page = std::clamp(accDemoQueryNumber(request, u"page", 1), 1, lastPage);
        AccJson purchases = AccJson::array();
        // Page 2 at 50 to a page starts at index 50 and stops at the total, so with 60 invoices it
        // holds 10. The product is computed in 64 bits.
        for (qint64 i = qint64(page - 1) * perPage; i < std::min<qint64>(total, qint64(page) * perPage); ++i)
            purchases.push_back(*rows[std::size_t(i)]);
        return AccStandinReply::json(200, {{"purchases", purchases},
                                           {"meta", {{"total", total}, {"page", page}, {"per_page", perPage},
                                                     {"last_page", lastPage}}}});
    });

    routeSignedIn(standin, "DELETE", "/api/v1/accounting/purchases/{id}", [&standin](const AccRecordedRequest &, const QStringList &args) {
        AccStandinCollection &purchases = standin.collection("purchases");
        const qint64 id = args.value(0).toLongLong();
        const AccJson *purchase = purchases.find(id);
        if (!purchase)
            return AccStandinReply::message(404, QStringLiteral("الفاتورة غير موجودة"));
        if (purchase->value("status", std::string("draft")) != "draft")
            return AccStandinReply::message(422, QStringLiteral("لا يمكن حذف فاتورة مرحّلة"));
        // A draft has booked nothing, so removing the row is enough. This is also why posted
        // invoices are refused above: their stock and account rows would stay behind.
        purchases.remove(id);
        return AccStandinReply::json(200, {{"message", "تم حذف الفاتورة"}});
    });

    // The invoices as one sheet, the latest stored first.
    routeSignedIn(standin, "GET", "/api/v1/accounting/purchases/export", [&standin](const AccRecordedRequest &, const QStringList &) {
        QList<QStringList> lines;
        for (const AccJson &purchase : standin.collection("purchases").rows()) {
            const AccJson *supplier = accJsonFind(purchase, "supplier");
            // Each row is put in front of the earlier ones, which turns the stored order round.
            // The total is written with two decimals, or left empty where no number can be read.
            lines.prepend({stringOf(purchase, "invoice_no"), stringOf(purchase, "invoice_date"), stringOf(purchase, "status"),
                           supplier ? stringOf(*supplier, "name") : QString(), stringOf(purchase, "currency_code"),
                           asDouble(purchase, "total") ? QString::number(*asDouble(purchase, "total"), 'f', 2) : QString()});
        }
        return workbookReply(accStandinWorkbook({QStringLiteral("invoice_no"), QStringLiteral("invoice_date"),
                                           QStringLiteral("status"), QStringLiteral("supplier"),
                                           QStringLiteral("currency_code"), QStringLiteral("total")},
                                          lines));
    });
}

// Older invoices, so that the list has a second page: every third a draft,
// every fourth in dollars, suppliers, warehouses and items in turn.
void addOlderPurchases(AccStandin &standin, int count)
{
    // One invoice a day going back from this fixed date, so the list looks the same on whatever
    // day the demo runs. All of them are older than the five fixed invoices.
    const QDate newest(2026, 5, 8);
    for (int i = 0; i < count; ++i) {
        const QDate date = newest.addDays(-i);
        // The remainders give a steady mix. For i = 3: dollars (3 % 4 is 3), a draft (3 % 3 is 0),
        // dated 2026-05-05, number PUR-2026-0505-90111, supplier 1, warehouse 2, item 4 with 8 at
        // 4.5, and a second line.
        const bool dollars = i % 4 == 3;
        // This text and the one below are kept in variables because DemoPurchase stores only
        // pointers to them. They have to live until the insert at the end of the round.
        const std::string number = "PUR-" + date.toString(QStringLiteral("yyyy-MMdd")).toStdString() + "-"
                                   + QString::number(90000 + i * 37).toStdString();
        const std::string day = date.toString(QStringLiteral("yyyy-MM-dd")).toStdString();
        const qint64 item = 1 + i % 7;
        DemoPurchase purchase{number.c_str(), day.c_str(), i % 3 == 0 ? "draft" : "posted",
                              dollars ? "USD" : "IQD", dollars ? 1480.0 : 1.0, 1 + i % 2, 1 + i % 3,
                              dollars ? 0.0 : double((i % 5) * 500), nullptr,
                              {{item, double(5 + i % 20), dollars ? 1.5 + i % 4 : double(750 + (i % 9) * 250)}}};
        // The second line takes the next item in the circle of seven, so it differs from the
        // first: after item 4 comes 5, after 7 comes 1.
        if (i % 2 == 1)
            purchase.lines.push_back({1 + (item % 7), double(2 + i % 6), dollars ? 2.25 : 1250.0});
        // Compared as std::string, since comparing two plain pointers would not compare the words.
        // Posted invoices get 0 returned, so that their lines carry the remaining quantity that
        // returns work with.
        if (purchase.status != std::string("draft")) {
            for (DemoLine &line : purchase.lines)
                line.reversedQty = 0;
        }
        standin.collection("purchases").insert(demoPurchase(standin, purchase));
    }
}

// ---- Purchase returns ----

// What may still be returned of a line: "remaining_qty", else what was
// bought less what was returned.
double remainingOf(const AccJson &line)
{
    // Works for a line with or without the two return keys. Without them the whole quantity
    // remains; with only "reversed_qty" 10 of 50, 40 remain.
    if (const AccJson *remaining = accJsonFind(line, "remaining_qty"); remaining && remaining->is_number())
        return remaining->get<double>();
    const AccJson *returned = accJsonFind(line, "reversed_qty");
    return line.value("qty", 0.0) - (returned && returned->is_number() ? returned->get<double>() : 0.0);
}

// Searches this invoice only. As line ids are not shared between invoices, an id taken from
// another one gives null, and so does a value that is no integer.
AccJson *lineById(AccJson &purchase, const AccJson &lineId)
{
    if (!lineId.is_number_integer())
        return nullptr;
    for (AccJson &line : purchase["lines"]) {
        if (line.value("id", qint64(-1)) == lineId.get<qint64>())
            return &line;
    }
    return nullptr;
}

// Why the service refuses the return `body` on `purchase`; empty when it takes it.
QString returnRefusal(AccJson &purchase, const AccJson &body)
{
    // Quantities are compared with this tolerance because sums of fractions are rarely exact in
    // binary. The checks and applyReturn use the same size, so what counts as nothing left is the
    // same in both.
    constexpr double tolerance = 0.0001;
    const std::string status = purchase.value("status", std::string("draft"));
    if (status != "posted" && status != "partially_reversed")
        return status == "reversed" ? QStringLiteral("الفاتورة مسترجعة بالكامل")
                                    : QStringLiteral("لا يمكن استرجاع فاتورة غير مرحّلة");
    if (!body.is_object() || !body.contains("is_full") || !body["is_full"].is_boolean())
        return QStringLiteral("حقل is_full مطلوب");
    const AccJson *date = accJsonFind(body, "reversal_date");
    // The date may be missing or empty, in which case posting uses the current day. Anything else
    // has to be a real date in this form, since it is written into the ledger and the supplier's
    // account.
    if (date && !(date->is_string() && (date->get<std::string>().empty()
                                        || QDate::fromString(QString::fromStdString(date->get<std::string>()),
                                                             QStringLiteral("yyyy-MM-dd")).isValid())))
        return QStringLiteral("تاريخ الاسترجاع غير صالح");
    if (body["is_full"].get<bool>()) {
        // A full return needs no lines; it takes whatever is left. It is refused when no line has
        // more than the tolerance remaining.
        const bool anything = std::any_of(purchase["lines"].begin(), purchase["lines"].end(),
                                          [&](const AccJson &line) { return remainingOf(line) > tolerance; });
        return anything ? QString() : QStringLiteral("لا توجد كميات متبقية للاسترجاع");
    }
    const AccJson *lines = accJsonFind(body, "lines");
    if (!lines || !lines->is_array() || lines->empty())
        return QStringLiteral("أدخل كمية استرجاع لبند واحد على الأقل");
    for (const AccJson &entry : *lines) {
        AccJson *line = entry.is_object() ? lineById(purchase, entry.value("line_id", AccJson())) : nullptr;
        if (!line)
            return QStringLiteral("البند غير موجود في الفاتورة");
        const AccJson *qty = accJsonFind(entry, "qty");
        if (!qty || !qty->is_number() || qty->get<double>() <= 0)
            return QStringLiteral("كمية الاسترجاع غير صالحة");
        // With 40 remaining, 40.00005 still passes and 40.1 is refused. What was returned before
        // has already lowered the remaining quantity.
        if (qty->get<double>() > remainingOf(*line) + tolerance)
            return QStringLiteral("كمية الاسترجاع أكبر من الكمية المتبقية");
    }
    return QString();
}

// The return of `body` applied to `purchase`: the returned and remaining
// quantities, the status, and no draft any more. Gives the quantity returned
// now of each line id.
std::map<qint64, double> applyReturn(AccJson &purchase, const AccJson &body)
{
    std::map<qint64, double> returned;
    // Applies a returned quantity to one line and notes it by line id. The map is what
    // bookPurchase and bookOnSupplier need, as the line itself only knows the sum of all returns.
    const auto returnQty = [&returned](AccJson &line, double qty) {
        const double remaining = remainingOf(line);
        // Quantity less remaining is what was returned before, so this adds to it even when the
        // line has no "reversed_qty" yet: 50 - 40 + 5 = 15. It has to read "remaining" before the
        // next line changes it.
        line["reversed_qty"] = line.value("qty", 0.0) - remaining + qty;
        // Held at 0, because the tolerance lets a return be a trifle larger than what was left.
        line["remaining_qty"] = std::max(0.0, remaining - qty);
        returned[accDemoId(line, "id")] += qty;
    };
    if (body["is_full"].get<bool>()) {
        for (AccJson &line : purchase["lines"])
            returnQty(line, std::max(0.0, remainingOf(line)));
    } else {
        // The line is used without a test for null, which is right only because returnRefusal has
        // found it for the same body. applyReturn must not be called without that check.
        for (const AccJson &entry : body["lines"])
            returnQty(*lineById(purchase, entry["line_id"]), entry["qty"].get<double>());
    }
    // Looks at all lines, not only those of this return, so an invoice returned in several steps
    // becomes "reversed" with the last one. Until then it stays open to more returns.
    const bool everything = std::all_of(purchase["lines"].begin(), purchase["lines"].end(),
                                        [](const AccJson &line) { return remainingOf(line) <= 0.0001; });
    purchase["status"] = everything ? "reversed" : "partially_reversed";
    purchase["reversal_draft"] = nullptr;
    return returned;
}

// A return request on invoice {id}: `take` gets the invoice and the body
// when the service takes them; otherwise the refusal is the answer.
AccStandinHandler returnRequest(AccStandin &standin,
                                std::function<AccStandinReply(AccJson &purchase, const AccJson &body)> take)
{
    // Saving a draft and posting a return share these checks, so a draft that is accepted could be
    // posted as it stands. `take` gets the stored invoice itself and changes it in place.
    return [&standin, take = std::move(take)](const AccRecordedRequest &request, const QStringList &args) {
        AccJson *purchase = standin.collection("purchases").find(args.value(0).toLongLong());
        if (!purchase)
            return AccStandinReply::message(404, QStringLiteral("الفاتورة غير موجودة"));
        const AccJson body = request.json();
        if (const QString refusal = returnRefusal(*purchase, body); !refusal.isEmpty())
            return AccStandinReply::message(422, refusal);
        return take(*purchase, body);
    };
}

// Whether `purchase` belongs to a return scope: "pending" holds the invoices
// on which a return draft waits, "reversible" the posted ones with something
// left to return.
bool inReturnScope(const AccJson &purchase, const QString &scope)
{
    // Only the waiting draft counts here; status and quantities are not looked at. An invoice can
    // be in this scope and in "reversible" at the same time.
    if (scope == u"pending")
        return purchase.value("reversal_draft", AccJson()).is_object();
    const AccJson *returned = accJsonFind(purchase, "lines");
    // Goes by the returned quantities of the lines and not by the status, so it holds partly and
    // fully returned invoices alike.
    if (scope == u"returned") {
        // Invoices with something returned, in part or whole.
        return returned && returned->is_array() && std::any_of(returned->begin(), returned->end(), [](const AccJson &line) {
                   return asDouble(line, "reversed_qty").value_or(0) > 0.0001;
               });
    }
    // Both a posted and a partly returned invoice can take a return, as long as some line has more
    // than the tolerance left. Drafts and invoices without a status are out.
    const std::string status = purchase.value("status", std::string("draft"));
    if (status != "posted" && status != "partially_reversed")
        return false;
    const AccJson *lines = accJsonFind(purchase, "lines");
    return lines && lines->is_array()
           && std::any_of(lines->begin(), lines->end(), [](const AccJson &line) { return remainingOf(line) > 0.0001; });
}

// Whether `search` (in its search form) is part of the invoice number or the
// supplier's name; an empty search finds every invoice.
bool returnSearchFinds(const AccJson &purchase, const QString &search)
{
    if (search.isEmpty())
        return true;
    // Takes a null pointer and values that are not text as "does not hold", so an invoice without
    // a number or a supplier without a name is simply not found.
    const auto holds = [&search](const AccJson *text) {
        return text && text->is_string()
               && accSearchHolds(QString::fromStdString(text->get<std::string>()), search);
    };
    const AccJson *supplier = accJsonFind(purchase, "supplier");
    return holds(accJsonFind(purchase, "invoice_no"))
           || (supplier && supplier->is_object() && holds(accJsonFind(*supplier, "name")));
}

void installPurchaseReturns(AccStandin &standin)
{
    // The invoices of a return scope whose number or supplier holds "search"
    // and whose date lies within "from" and "to" (each optional), newest first.
    routeSignedIn(standin, "GET", "/api/v1/accounting/purchases/for-reversal", [&standin](const AccRecordedRequest &request, const QStringList &) {
        const QString scope = request.queryValue(u"scope").value_or(QString());
        if (scope != u"pending" && scope != u"reversible" && scope != u"returned")
            return AccStandinReply::message(422, QStringLiteral("نطاق غير صالح"));
        const QString search = request.queryValue(u"search").value_or(QString()).trimmed();
        const std::string from = request.queryValue(u"from").value_or(QString()).toStdString();
        const std::string to = request.queryValue(u"to").value_or(QString()).toStdString();
        std::vector<const AccJson *> found;
        for (const AccJson &purchase : standin.collection("purchases").rows()) {
            // Only the date part is compared. With a time behind it, an invoice of the last day
            // would sort after the bound "to" as text and drop out.
            const std::string date = purchase.value("invoice_date", std::string()).substr(0, 10);
            if (inReturnScope(purchase, scope) && returnSearchFinds(purchase, search)
                && (from.empty() || date >= from) && (to.empty() || date <= to))
                found.push_back(&purchase);
        }
        // The sort is stable, so invoices of the same date keep the order in which they were
        // stored. Only the date is compared, unlike in the purchase list, which also orders by id.
        std::stable_sort(found.begin(), found.end(), [](const AccJson *a, const AccJson *b) {
            return a->value("invoice_date", std::string()) > b->value("invoice_date", std::string());
        });
        AccJson rows = AccJson::array();
        for (const AccJson *purchase : found)
            rows.push_back(*purchase);
        return AccStandinReply::json(200, {{"purchases", rows}});
    });

    // The draft is kept on the invoice as it was sent; a full one has no lines.
    routeSignedIn(standin, "PUT", "/api/v1/accounting/purchases/{id}/reversal-draft",
                  returnRequest(standin, [](AccJson &purchase, const AccJson &body) {
                      // Replaces an earlier draft as a whole. Nothing is booked and no quantity
                      // changes, so the invoice can still be returned in another way or the draft
                      // thrown away.
                      purchase["reversal_draft"] = {{"is_full", body["is_full"]},
                                                    {"reversal_date", body.value("reversal_date", std::string())},
                                                    {"notes", body.value("notes", AccJson())},
                                                    {"lines", body.value("lines", AccJson::array())}};
                      return AccStandinReply::json(200, {{"message", "تم حفظ مسودة الاسترجاع"}, {"purchase", purchase}});
                  }));

    // Sets the draft to null, the same value an invoice starts with. Where no draft waits the
    // answer is the same, so the request can be repeated.
    routeSignedIn(standin, "DELETE", "/api/v1/accounting/purchases/{id}/reversal-draft", [&standin](const AccRecordedRequest &, const QStringList &args) {
        AccJson *purchase = standin.collection("purchases").find(args.value(0).toLongLong());
        if (!purchase)
            return AccStandinReply::message(404, QStringLiteral("الفاتورة غير موجودة"));
        (*purchase)["reversal_draft"] = nullptr;
        return AccStandinReply::message(200, QStringLiteral("تم حذف مسودة الاسترجاع"));
    });

    // Posting takes the return that is sent, whatever draft was stored; the
    // returned quantities leave the invoice's warehouse.
    routeSignedIn(standin, "POST", "/api/v1/accounting/purchases/{id}/reversal-draft/post",
                  returnRequest(standin, [&standin](AccJson &purchase, const AccJson &body) {
                      // Without a date the return counts as made today. The one date is used for
                      // the stock ledger and for the supplier's account, so both books agree.
                      const QString given = asString(body, "reversal_date").value_or(QString()).trimmed();
                      const AccJson date = (given.isEmpty() ? QDate::currentDate().toString(Qt::ISODate) : given)
                                               .toStdString();
                      // The return is applied first, because its result says how much of each line
                      // goes back now. The invoice's own "reversed_qty" would not do, as it also
                      // holds earlier returns.
                      const std::map<qint64, double> returned = applyReturn(purchase, body);
                      bookPurchase(standin, purchase, -1, "purchase_return", date, returned);
                      bookOnSupplier(standin, purchase, -1, date, returned);
                      return AccStandinReply::json(200, {{"message", "تم الاسترجاع بنجاح"}, {"purchase", purchase}});
                  }));
}

// The line ids of a stored purchase, in order.
std::vector<qint64> lineIdsOf(const AccJson &purchase)
{
    // Lets the demo name the lines of its waiting return draft without knowing the numbers that
    // the running counter gave them.
    std::vector<qint64> ids;
    for (const AccJson &line : purchase["lines"])
        ids.push_back(line["id"].get<qint64>());
    return ids;
}

// The purchase figures of each demo item, as the service sends them: some
// as texts, and none at all for an item never bought. Keys in the service's
// order; the tomatoes have no purchase this month, the flour came free last time.
AccJson demoItemStats(qint64 itemId)
{
    // Puts seven figures under their keys in a fixed order, so the calls below read as a table:
    // first, lowest and last price, last quantity, this month's average, average cost and
    // valuation.
    const auto stats = [](AccJson first, AccJson min, AccJson last, AccJson lastQty, AccJson month, AccJson avgCost,
                          AccJson valuation) {
        return AccJson{{"first_purchase_price", std::move(first)}, {"min_purchase_price", std::move(min)},
                       {"last_purchase_price", std::move(last)},   {"last_purchase_qty", std::move(lastQty)},
                       {"avg_purchase_price_month", std::move(month)}, {"avg_cost", std::move(avgCost)},
                       {"unit_valuation", std::move(valuation)}};
    };
    // Texts with thousands separators, a dash, zeros and nulls are mixed in on purpose of the
    // notes above, so a client has to read each form. Item 6 has no figure at all, and items from
    // 8 on share the default row.
    switch (itemId) {
    case 1: return stats("1,900", 1850, 2000, 40, 1975, "1,960.5", 1975);
    case 2: return stats(3200, 3200, 3500, 20, 3450, 3380, 3450);
    case 3: return stats(6000, 5750, 6500, 15, 6400, 6250, 6400);
    case 4: return stats(1000, 950, 1500, 10, 0, 1200, 1200);
    case 5: return stats(850, 800, 0, 50, "900", 875, 900);
    case 6: return stats(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    case 7: return stats(450, 450, 500, 48, "—", 480, 480);
    default: return stats(400, 400, 400, 10, nullptr, 400, 400);
    }
}

// The average purchase price of a demo item over all its purchases; none for
// an item never bought.
AccJson demoAveragePurchasePrice(qint64 itemId)
{
    // Kept apart from the table above because accDemoItemStats hands that one on without it; only
    // the item-stats route adds this key. The flour's figure is a text, and the sugar has none.
    switch (itemId) {
    case 1: return 1950;
    case 2: return 3400;
    case 3: return 6250;
    case 4: return 1180;
    case 5: return "1,500";
    case 6: return nullptr;
    case 7: return 480;
    default: return 400;
    }
}

} // namespace

// Gives other areas of the demo the same prices that the purchase routes answer with. The
// available quantity and the overall average are not in it.
AccJson accDemoItemStats(qint64 itemId)
{
    return demoItemStats(itemId);
}

namespace {

void installItemStats(AccStandin &standin)
{
    // The same prices in every warehouse and on every date; the quantity
    // available is the stock of warehouse_id.
    routeSignedIn(standin, "GET", "/api/v1/accounting/purchases/item-stats", [&standin](const AccRecordedRequest &request, const QStringList &) {
        bool ok = false;
        // A missing or unreadable item_id is answered like an unknown item, with 404. The lookup
        // also keeps the default figures from being given out for an item that is not stored.
        const qint64 itemId = request.queryValue(u"item_id").value_or(QString()).toLongLong(&ok);
        if (!ok || !standin.collection("items").find(itemId))
            return AccStandinReply::message(404, QStringLiteral("الصنف غير موجود"));
        AccJson stats = demoItemStats(itemId);
        stats["avg_purchase_price"] = demoAveragePurchasePrice(itemId);
        double available = 0;
        const std::optional<QString> warehouse = request.queryValue(u"warehouse_id");
        // Adds up the rows of the item, limited to one warehouse when it is given. With the demo's
        // stock, rice gives 125.5 for warehouse 1 and 138 without a warehouse. An item without
        // stock gives 0.
        for (const AccJson &row : standin.collection("stock_lines").rows()) {
            if (row["item_id"] == itemId && (!warehouse || QString::number(row["warehouse_id"].get<qint64>()) == *warehouse))
                available += row["qty"].get<double>();
        }
        stats["available_qty"] = available;
        return AccStandinReply::json(200, {{"stats", stats}});
    });
}

void installPurchasesDemo(AccStandin &standin)
{
    // Has to come before the first demoPurchase, as storedPurchase reads this counter and throws
    // when it is not a number.
    standin.state()["purchase_line_id"] = 1;
    // The invoices get the ids 1 to 5 in this order, and the return drafts below are put on 4 and
    // 5. An invoice added in between would move them.
    const DemoPurchase purchases[] = {
        // A dollar draft whose notes carry the supplier's number and the due date.
        {"PUR-2026-0601-101500", "2026-06-01", "draft", "USD", 1480, 1, 2, 5,
         "Supplier invoice no.: A-17\nDue date: 2026-07-01\npaid in cash", {{1, 20, 1.5}, {2, 10, 2.25}}},
        // Posted, nothing returned yet.
        {"PUR-2026-0520-141000", "2026-05-20", "posted", "IQD", 1, 2, 1, 0, nullptr,
         {{3, 15, 6500, 0}, {4, 10, 1250, 0}}},
        // Partly returned: flour and cola in part, sugar not at all.
        {"PUR-2026-0510-110500", "2026-05-10", "partially_reversed", "IQD", 1, 1, 3, 2500, nullptr,
         {{5, 50, 900, 10}, {6, 25, 1100, 0}, {7, 48, 500, 12}}},
        // Posted with a discount; a partial return draft waits on it (below).
        {"PUR-2026-0525-093000", "2026-05-25", "posted", "IQD", 1, 2, 1, 3000, nullptr,
         {{1, 40, 2000, 0}, {2, 20, 3500, 0}, {3, 10, 6500, 0}}},
        // A dollar invoice, cola partly returned; a full return draft waits on it (below).
        {"PUR-2026-0528-160000", "2026-05-28", "partially_reversed", "USD", 1480, 1, 2, 0, nullptr,
         {{7, 240, 0.5, 24}, {6, 30, 0.9, 0}}},
    };
    for (const DemoPurchase &purchase : purchases)
        standin.collection("purchases").insert(demoPurchase(standin, purchase));

    // The reference leads into the stored row. It is no longer used once addOlderPurchases starts
    // to insert, so it does not matter whether inserting moves the rows.
    AccJson &partial = *standin.collection("purchases").find(4);
    const std::vector<qint64> partialLines = lineIdsOf(partial);
    // The lines before this invoice took the ids 1 to 7, so its own are 8, 9 and 10. The draft
    // returns 5 of the rice (8) and 2.5 of the chicken (10) and leaves the oil out.
    partial["reversal_draft"] = {{"is_full", false},
                                 {"reversal_date", "2026-05-28"},
                                 {"notes", "أكياس ممزقة ودجاج غير مطابق"},
                                 {"lines", {{{"line_id", partialLines[0]}, {"qty", 5.0}},
                                            {{"line_id", partialLines[2]}, {"qty", 2.5}}}}};
    AccJson &full = *standin.collection("purchases").find(5);
    // A full return carries no lines, as the quantities are worked out only when it is posted.
    // This invoice has already had 24 of 240 cans returned, so 216 and the 30 of sugar would
    // follow.
    full["reversal_draft"] = {{"is_full", true}, {"reversal_date", "2026-06-02"}, {"notes", nullptr}, {"lines", AccJson::array()}};
    addOlderPurchases(standin, 55);

    routeSignedIn(standin, "GET", "/api/v1/accounting/purchases/{id}", [&standin](const AccRecordedRequest &, const QStringList &args) {
        const AccJson *purchase = standin.collection("purchases").find(args.value(0).toLongLong());
        if (!purchase)
            return AccStandinReply::message(404, QStringLiteral("الفاتورة غير موجودة"));
        return AccStandinReply::json(200, {{"purchase", *purchase}});
    });
    installPurchaseInvoices(standin);
    installPurchaseList(standin);
    installPurchaseReturns(standin);
    installItemStats(standin);
}

} // namespace

// ---- Movements demo ----

namespace {

// The stock ledger: about thirty movements over the last five weeks, several
// of them today and some dated with a time, of every type the client knows
// and one it does not; each with its item and warehouse embedded.
void installMovementsDemo(AccStandin &standin)
{
    // One row of the table below. The age in days is turned into a date at install time, and null
    // texts and a negative cost mean that the stored row does not get the key.
    struct DemoMovement
    {
        int daysAgo;
        const char *type;
        qint64 itemId, warehouseId;
        double qty;
        double unitCost; // below 0: no unit cost
        const char *notes, *by;
        bool withTime;
    };
    const DemoMovement demo[] = {
        {35, "opening", 1, 1, 120, 1900, "Opening balance", "Admin", false},
        {35, "opening", 2, 1, 60, 3300, "Opening balance", "Admin", false},
        {35, "opening", 3, 1, 40, 6400, "Opening balance", "Admin", false},
        {34, "opening", 7, 3, 240, 500, nullptr, "Admin", false},
        {30, "purchase", 1, 1, 40, 2000, "PUR-2026-0525", "Sara", true},
        {30, "purchase", 2, 1, 20, 3500, "PUR-2026-0525", "Sara", true},
        {28, "transfer_out", 1, 1, -15, 2000, "To the kitchen", "Omar", false},
        {28, "transfer_in", 1, 2, 15, 2000, "From the main store", "Omar", false},
        {25, "manufacturing", 1, 2, -6.5, 2000, "Rice for the lunch service", "Chef Karim", false},
        {24, "waste", 4, 2, -2.5, 1250, "Spoiled", "Chef Karim", false},
        {21, "purchase", 5, 1, 50, 900, nullptr, "Sara", false},
        {21, "purchase_return", 5, 1, -10, 900, "Torn bags", "Sara", false},
        {18, "sale_cogs", 7, 3, -36, 500, nullptr, "POS", true},
        {16, "count_adjust", 6, 1, 1.5, 1100, "Count 2", "Omar", false},
        {16, "count_adjust", 4, 2, -0.75, 1250, "Count 2", "Omar", false},
        {14, "transfer_out", 3, 1, -8, 6500, nullptr, "Omar", false},
        {14, "transfer_in", 3, 2, 8, 6500, nullptr, "Omar", false},
        {12, "manufacturing", 3, 2, -5, 6500, "Grill prep", "Chef Karim", false},
        {10, "stock_revaluation", 2, 1, 0, -1, "Price review", "Admin", false},
        {9, "sale_cogs", 7, 3, -48, 500, nullptr, "POS", true},
        {7, "waste", 3, 2, -1.2, 6500, "Dropped", "Chef Karim", false},
        {5, "purchase", 4, 1, 30, 1250, nullptr, "Sara", false},
        {3, "opening", 8, 1, 12, 0, "   ", nullptr, false},
        {2, "count_adjust", 2, 1, -1, 3500, nullptr, "Omar", false},
        {1, "sale_cogs", 1, 2, -4.25, 2000, nullptr, "POS", true},
        {0, "purchase", 6, 1, 25, 1100, "PUR-today", "Sara", true},
        {0, "transfer_out", 6, 1, -5, 1100, "To the kitchen", "Omar", false},
        {0, "transfer_in", 6, 2, 5, 1100, "From the main store", "Omar", false},
        {0, "manufacturing", 2, 2, -2, 3500, "Frying oil", "Chef Karim", false},
        {0, "count_adjust", 5, 1, 2, -1, nullptr, "Omar", false},
        {0, "waste", 4, 2, -0.5, 1250, "", "Chef Karim", false},
    };
    AccStandinCollection &items = standin.collection("items");
    AccStandinCollection &warehouses = standin.collection("warehouses");
    AccStandinCollection &movements = standin.collection("movements");
    const QDate today = QDate::currentDate();
    // The table runs from the oldest to the newest, so the entry numbers rise with the dates from
    // 1001 on. Purchases and transfers posted later go on from the highest number.
    int entry = 1000;
    for (const DemoMovement &m : demo) {
        // Counted back from the day of the install, so there are movements of today whenever the
        // demo is started. These rows only tell a history: they do not change "stock_lines".
        const QString date = today.addDays(-m.daysAgo).toString(Qt::ISODate);
        AccJson row = {{"entry_no", ++entry},
                       {"movement_date", (m.withTime ? date + QStringLiteral("T10:30:00") : date).toStdString()},
                       {"movement_type", m.type},
                       {"item", demoEmbedded(items, m.itemId, {"sku", "name", "name_en", "name_ar", "name_ku"})},
                       {"warehouse", demoEmbedded(warehouses, m.warehouseId, {"code", "name", "name_en", "name_ar", "name_ku"})},
                       {"qty", m.qty}};
        // A cost of 0 is stored as a cost, and only a negative one leaves the key out. The client
        // thus meets both "free" and "unknown". Notes that are empty or blank are stored as they
        // are.
        if (m.unitCost >= 0)
            row["unit_cost"] = m.unitCost;
        if (m.notes)
            row["notes"] = m.notes;
        if (m.by)
            row["created_by_name"] = m.by;
        movements.insert(std::move(row));
    }
}

// Whether a movement passes the ledger's filters: type, from and to (on its
// date part), warehouse_id, item_id and search (the item's code or names).
bool movementKept(const AccJson &row, const AccRecordedRequest &request)
{
    const auto given = [&](QStringView key) { return request.queryValue(key).value_or(QString()); };
    // Ten characters are the date without its time. Otherwise "2026-05-20T10:30:00" would sort
    // after a "to" of 2026-05-20 and the last day would lose its timed rows.
    const QString date = stringOf(row, "movement_date").left(10);
    const AccJson &item = row.contains("item") ? row["item"] : AccJson();
    const auto idOf = [](const AccJson &object) {
        const AccJson *id = accJsonFind(object, "id");
        return id && id->is_number_integer() ? QString::number(id->get<qint64>()) : QString();
    };
    if (!given(u"type").isEmpty() && stringOf(row, "movement_type") != given(u"type"))
        return false;
    if (!given(u"from").isEmpty() && date < given(u"from"))
        return false;
    if (!given(u"to").isEmpty() && date > given(u"to"))
        return false;
    // The presence of the parameter switches this filter on, so an empty warehouse_id keeps only
    // rows without a readable warehouse id. For type and the dates an empty value means no filter.
    if (request.queryValue(u"warehouse_id") && idOf(row.value("warehouse", AccJson())) != given(u"warehouse_id"))
        return false;
    if (request.queryValue(u"item_id") && idOf(item) != given(u"item_id"))
        return false;
    const QString search = given(u"search").trimmed();
    // Searches the names embedded in the movement, which are those of the time it was booked. The
    // part carries no "is_active", so inactive items are asked for explicitly.
    return search.isEmpty() || itemFound(item, search, false);
}

void installMovementRoutes(AccStandin &standin)
{
    routeSignedIn(standin, "GET", "/api/v1/accounting/movements", [&standin](const AccRecordedRequest &request, const QStringList &) {
        // Pages are numbered from 1 and hold 100 rows unless told otherwise, twice as many as the
        // item and stock lists. The filter runs before the rows are counted into pages.
        const AccJson page = standin.collection("movements").page(
            accDemoQueryNumber(request, u"page", 1), accDemoQueryNumber(request, u"per_page", 100),
            [&](const AccJson &row) { return movementKept(row, request); });
        return AccStandinReply::json(200, {{"movements", page["data"]}, {"meta", page["meta"]}});
    });
    // The workbook of the same filters (the item only as a search), one row
    // per movement.
    routeSignedIn(standin, "GET", "/api/v1/accounting/movements/export", [&standin](const AccRecordedRequest &request, const QStringList &) {
        QList<QStringList> rows;
        for (const AccJson &row : standin.collection("movements").rows()) {
            if (!movementKept(row, request))
                continue;
            const AccJson &item = row.contains("item") ? row["item"] : AccJson();
            // The quantity and entry number are written in their JSON form, so signs and fractions
            // stay: -6.5 is the text "-6.5". The date goes out without its time.
            rows << QStringList{QString::fromStdString(row.value("entry_no", AccJson()).dump()),
                                stringOf(row, "movement_date").left(10), stringOf(row, "movement_type"),
                                stringOf(item, "sku"), QString::fromStdString(row.value("qty", AccJson()).dump())};
        }
        return workbookReply(accStandinWorkbook({QStringLiteral("entry_no"), QStringLiteral("movement_date"),
                                           QStringLiteral("movement_type"), QStringLiteral("sku"), QStringLiteral("qty")},
                                          rows));
    });
}

} // namespace

// ---- Transfers demo ----

namespace {

// A warehouse or an item as a stored transfer embeds it.
AccJson transferWarehouse(AccStandin &standin, qint64 id)
{
    return demoEmbedded(standin.collection("warehouses"), id, {"code", "name", "name_en", "name_ar", "name_ku"});
}

// A copy of the names at this moment. A posted transfer therefore still shows the old name after
// the item is renamed, and it keeps its own text if the item is deleted.
AccJson transferItem(AccStandin &standin, qint64 id)
{
    return demoEmbedded(standin.collection("items"), id, {"sku", "name", "name_en", "name_ar", "name_ku"});
}

// Why the service refuses to store the transfer `body`; empty when it takes it.
QString transferRefusal(AccStandin &standin, const AccJson &body)
{
    // Gives nothing for a missing id or one that is not an integer, which is then refused with the
    // same text as an unknown warehouse.
    const auto idOf = [&](const char *key) -> std::optional<qint64> {
        const AccJson *id = accJsonFind(body, key);
        return id && id->is_number_integer() ? std::optional<qint64>(id->get<qint64>()) : std::nullopt;
    };
    const std::optional<qint64> from = idOf("from_warehouse_id");
    const std::optional<qint64> to = idOf("to_warehouse_id");
    if (!from || !standin.collection("warehouses").find(*from))
        return QStringLiteral("مستودع المصدر غير موجود");
    if (!to || !standin.collection("warehouses").find(*to))
        return QStringLiteral("مستودع الوجهة غير موجود");
    // Comes after both lookups, so two equal but unknown ids are reported as an unknown source. A
    // transfer within one warehouse would only write two ledger rows that cancel out.
    if (*from == *to)
        return QStringLiteral("لا يمكن التحويل إلى المستودع نفسه");
    const AccJson *lines = accJsonFind(body, "lines");
    if (!lines || !lines->is_array() || lines->empty())
        return QStringLiteral("أضف بنداً واحداً على الأقل");
    for (const AccJson &line : *lines) {
        const AccJson *item = accJsonFind(line, "item_id");
        if (!item || !item->is_number_integer() || !standin.collection("items").find(item->get<qint64>()))
            return QStringLiteral("الصنف غير موجود");
        // Only the quantity itself is checked. Whether the source holds that much is left to
        // postTransfers, so a draft may be saved before the goods have arrived.
        const AccJson *qty = accJsonFind(line, "qty");
        if (!qty || !qty->is_number() || qty->get<double>() <= 0)
            return QStringLiteral("الكمية غير صالحة");
    }
    return QString();
}

// The transfer `body` as the service keeps it: warehouses and items embedded,
// its lines numbered and counted, by the signed-in user.
AccJson storedTransfer(AccStandin &standin, const AccJson &body)
{
    AccJson lines = AccJson::array();
    for (const AccJson &line : body["lines"]) {
        const qint64 itemId = line["item_id"].get<qint64>();
        // The counter starts at 1 on first use, so nothing has to prepare it. It runs over all
        // transfers and is not taken back, so a deleted draft leaves a gap in the line ids.
        const qint64 lineId = standin.state().value("transfer_line_id", qint64(1));
        standin.state()["transfer_line_id"] = lineId + 1;
        lines.push_back({{"id", lineId}, {"item_id", itemId}, {"item", transferItem(standin, itemId)}, {"qty", line["qty"]}});
    }
    // The result is a draft by the demo's manager without an id. Callers set what differs: the
    // PATCH route puts back the id and creator, and the demo marks its older transfer as posted.
    return {{"reference_no", body.value("reference_no", AccJson())},
            {"transfer_date", body.value("transfer_date", AccJson())},
            {"status", "draft"},
            {"from_warehouse", transferWarehouse(standin, body["from_warehouse_id"].get<qint64>())},
            {"to_warehouse", transferWarehouse(standin, body["to_warehouse_id"].get<qint64>())},
            {"notes", body.value("notes", AccJson())},
            {"lines", lines},
            {"lines_count", qint64(lines.size())},
            {"created_by_name", demoActor()["name"]}};
}

bool isDraftTransfer(const AccJson &transfer)
{
    // A missing or null status counts as a draft, so such a transfer can still be changed, deleted
    // and posted.
    const AccJson *status = accJsonFind(transfer, "status");
    return !status || status->is_null() || *status == "draft";
}

// Posts the drafts among `transfers`: each line's quantity leaves the source
// and reaches the destination (a stock row is made where there is none), and
// the ledger gets a "transfer_out" and a "transfer_in" row. Refused, with
// nothing changed, when one is already posted or a source holds too little.
QString postTransfers(AccStandin &standin, const std::vector<AccJson *> &transfers)
{
    AccStandinCollection &stock = standin.collection("stock_lines");
    // Finds the one stock row of an item in a warehouse, or null. It is asked anew for each step,
    // so no pointer is kept while rows are being inserted.
    const auto stockRow = [&stock](qint64 item, qint64 warehouse) -> AccJson * {
        for (AccJson &row : stock.rows()) {
            if (row.value("item_id", AccJson()) == item && row.value("warehouse_id", AccJson()) == warehouse)
                return &row;
        }
        return nullptr;
    };
    // What every source gives, over the whole batch, before anything moves.
    std::map<std::pair<qint64, qint64>, double> leaving;
    // Sums by item and source over all the transfers together. Two drafts of 40 tomatoes each from
    // the 60 in the main store would both pass alone, but make 80 here and are refused.
    for (const AccJson *transfer : transfers) {
        if (!isDraftTransfer(*transfer))
            return QStringLiteral("التحويل %1 مرحّل مسبقاً")
                .arg(QString::fromStdString(transfer->value("reference_no", std::string())));
        const qint64 from = (*transfer)["from_warehouse"]["id"].get<qint64>();
        for (const AccJson &line : (*transfer)["lines"])
            leaving[{line["item_id"].get<qint64>(), from}] += line["qty"].get<double>();
    }
    for (const auto &[key, qty] : leaving) {
        // No stock row counts as 0 on hand. The tolerance lets a warehouse be emptied exactly in
        // spite of rounding. Nothing has been changed up to this point, which is what makes a
        // refusal leave no trace.
        const AccJson *row = stockRow(key.first, key.second);
        const double onHand = row ? row->value("qty", 0.0) : 0.0;
        if (qty > onHand + 0.0001) {
            const AccJson *item = standin.collection("items").find(key.first);
            return QStringLiteral("الكمية غير كافية في مستودع المصدر: %1")
                .arg(item ? QString::fromStdString(item->value("sku", std::string())) : QString::number(key.first));
        }
    }
    AccStandinCollection &movements = standin.collection("movements");
    // Starts at 1000 like bookStock, so both writers share one run of numbers. The highest is read
    // once, and the loop below counts on from it.
    qint64 entry = 1000;
    for (const AccJson &movement : movements.rows())
        entry = std::max(entry, movement.value("entry_no", qint64(0)));
    for (AccJson *transfer : transfers) {
        const qint64 from = (*transfer)["from_warehouse"]["id"].get<qint64>();
        const qint64 to = (*transfer)["to_warehouse"]["id"].get<qint64>();
        const QString date = stringOf(*transfer, "transfer_date").left(10);
        for (const AccJson &line : (*transfer)["lines"]) {
            const qint64 item = line["item_id"].get<qint64>();
            const double qty = line["qty"].get<double>();
            AccJson *source = stockRow(item, from);
            (*source)["qty"] = (*source)["qty"].get<double>() - qty;
            // Adds to the row where there is one, so an item keeps a single row per warehouse. The
            // source row is no longer needed when a new row is inserted.
            if (AccJson *destination = stockRow(item, to))
                (*destination)["qty"] = destination->value("qty", 0.0) + qty;
            else
                stock.insert({{"item_id", item}, {"warehouse_id", to}, {"qty", qty}});
            // Two ledger rows for each line, which add up to 0. Moving 10 of rice from the main
            // store to the kitchen takes 125.5 to 115.5 and 12.5 to 22.5, and writes -10 and 10.
            for (const auto &[type, warehouse, signedQty] :
                 {std::tuple{"transfer_out", from, -qty}, std::tuple{"transfer_in", to, qty}}) {
                movements.insert({{"entry_no", ++entry},
                                  {"movement_date", date.toStdString()},
                                  {"movement_type", type},
                                  {"item", transferItem(standin, item)},
                                  {"warehouse", transferWarehouse(standin, warehouse)},
                                  {"qty", signedQty},
                                  {"notes", transfer->value("reference_no", AccJson())},
                                  {"created_by_name", demoActor()["name"]}});
            }
        }
        (*transfer)["status"] = "posted";
    }
    return QString();
}

void installTransferRoutes(AccStandin &standin)
{
    const QByteArray base = "/api/v1/accounting/transfers";
    // Every transfer, without its lines (the list counts them).
    routeSignedIn(standin, "GET", base, [&standin](const AccRecordedRequest &, const QStringList &) {
        AccJson rows = AccJson::array();
        for (const AccJson &transfer : standin.collection("transfers").rows()) {
            // The lines are erased from a copy, so the transfer itself keeps them for the single
            // view. "lines_count" stays in the row for the list to show.
            AccJson row = transfer;
            row.erase("lines");
            rows.push_back(std::move(row));
        }
        return AccStandinReply::json(200, {{"transfers", rows}});
    });
    routeSignedIn(standin, "GET", base + "/{id}", [&standin](const AccRecordedRequest &, const QStringList &args) {
        const AccJson *transfer = standin.collection("transfers").find(args.value(0).toLongLong());
        if (!transfer)
            return AccStandinReply::message(404, QStringLiteral("التحويل غير موجود"));
        return AccStandinReply::json(200, {{"transfer", *transfer}});
    });
    routeSignedIn(standin, "POST", base, [&standin](const AccRecordedRequest &request, const QStringList &) {
        const AccJson body = request.json();
        if (const QString refusal = transferRefusal(standin, body); !refusal.isEmpty())
            return AccStandinReply::message(422, refusal);
        AccJson &stored = standin.collection("transfers").insert(storedTransfer(standin, body));
        // The transfer is stored before it is posted, because postTransfers works on stored rows.
        // If the stock does not suffice it is removed again, so a refused request leaves no draft
        // behind.
        if (body.value("post", false) == true) {
            if (const QString refusal = postTransfers(standin, {&stored}); !refusal.isEmpty()) {
                standin.collection("transfers").remove(stored["id"].get<qint64>());
                return AccStandinReply::message(422, refusal);
            }
        }
        return AccStandinReply::json(201, {{"transfer", stored}});
    });
    routeSignedIn(standin, "PATCH", base + "/{id}", [&standin](const AccRecordedRequest &request, const QStringList &args) {
        AccJson *transfer = standin.collection("transfers").find(args.value(0).toLongLong());
        if (!transfer)
            return AccStandinReply::message(404, QStringLiteral("التحويل غير موجود"));
        if (!isDraftTransfer(*transfer))
            return AccStandinReply::message(422, QStringLiteral("لا يمكن تعديل تحويل مرحّل"));
        const AccJson body = request.json();
        if (const QString refusal = transferRefusal(standin, body); !refusal.isEmpty())
            return AccStandinReply::message(422, refusal);
        // Both values have to be copied before the row is overwritten, as storedTransfer gives
        // neither the id nor the first creator. The lines are built anew and get new ids.
        const AccJson id = (*transfer)["id"];
        const AccJson createdBy = transfer->value("created_by_name", AccJson());
        *transfer = storedTransfer(standin, body);
        (*transfer)["id"] = id;
        (*transfer)["created_by_name"] = createdBy;
        return AccStandinReply::json(200, {{"transfer", *transfer}});
    });
    routeSignedIn(standin, "DELETE", base + "/{id}", [&standin](const AccRecordedRequest &, const QStringList &args) {
        AccStandinCollection &transfers = standin.collection("transfers");
        const qint64 id = args.value(0).toLongLong();
        const AccJson *transfer = transfers.find(id);
        if (!transfer)
            return AccStandinReply::message(404, QStringLiteral("التحويل غير موجود"));
        if (!isDraftTransfer(*transfer))
            return AccStandinReply::message(422, QStringLiteral("لا يمكن حذف تحويل مرحّل"));
        // A draft has moved no stock and written no ledger row, so nothing needs to be undone.
        transfers.remove(id);
        return AccStandinReply::json(200, {{"message", "تم حذف التحويل"}});
    });
    routeSignedIn(standin, "POST", base + "/post", [&standin](const AccRecordedRequest &request, const QStringList &) {
        const AccJson body = request.json();
        const AccJson *ids = accJsonFind(body, "ids");
        if (!ids || !ids->is_array() || ids->empty())
            return AccStandinReply::message(422, QStringLiteral("اختر تحويلاً واحداً على الأقل"));
        // Collects all the transfers first, so an unknown id ends the request before any stock
        // moves. Whether they are still drafts is checked in postTransfers, again for the whole
        // batch.
        std::vector<AccJson *> chosen;
        for (const AccJson &id : *ids) {
            AccJson *transfer = id.is_number_integer() ? standin.collection("transfers").find(id.get<qint64>()) : nullptr;
            if (!transfer)
                return AccStandinReply::message(404, QStringLiteral("التحويل غير موجود"));
            chosen.push_back(transfer);
        }
        if (const QString refusal = postTransfers(standin, chosen); !refusal.isEmpty())
            return AccStandinReply::message(422, refusal);
        return AccStandinReply::json(200, {{"message", "تم ترحيل التحويل"}, {"posted", qint64(chosen.size())}});
    });
    routeSignedIn(standin, "GET", base + "/export", [&standin](const AccRecordedRequest &, const QStringList &) {
        QList<QStringList> rows;
        for (const AccJson &transfer : standin.collection("transfers").rows()) {
            // Warehouses are written by their codes, such as MAIN and KITCHEN, taken from the
            // copies embedded in the transfer.
            rows << QStringList{stringOf(transfer, "reference_no"), stringOf(transfer, "transfer_date"),
                                stringOf(transfer.value("from_warehouse", AccJson()), "code"),
                                stringOf(transfer.value("to_warehouse", AccJson()), "code"),
                                stringOf(transfer, "status"),
                                QString::number(transfer.value("lines_count", qint64(0)))};
        }
        return workbookReply(accStandinWorkbook({QStringLiteral("reference_no"), QStringLiteral("transfer_date"),
                                           QStringLiteral("from"), QStringLiteral("to"), QStringLiteral("status"),
                                           QStringLiteral("lines_count")},
                                          rows));
    });
}

// A draft from the main store to the kitchen with two lines, and an older
// transfer already posted (dated with its time, as the service may send it).
void installTransfersDemo(AccStandin &standin)
{
    AccStandinCollection &transfers = standin.collection("transfers");
    // Builds a line as a client would send it. The demo transfers take the same way through
    // storedTransfer as real requests and so get line ids and embedded names.
    const auto line = [](qint64 item, double qty) { return AccJson{{"item_id", item}, {"qty", qty}}; };
    const QDate today = QDate::currentDate();
    // The letters stand in quotes because the date format would otherwise read some of them as
    // parts of the date. On the first of June 2026 this gives TRF-2026-0601-091500.
    const AccJson draft = {{"reference_no", today.toString(QStringLiteral("'TRF-'yyyy-MMdd-091500")).toStdString()},
                           {"transfer_date", today.toString(Qt::ISODate).toStdString()},
                           {"from_warehouse_id", 1}, {"to_warehouse_id", 2}, {"notes", "للمطبخ — وجبة الغداء"},
                           {"lines", {line(1, 10), line(3, 5)}}};
    transfers.insert(storedTransfer(standin, draft));
    const AccJson posted = {{"reference_no", "TRF-2025-0305-142000"}, {"transfer_date", "2025-03-05 14:20:00"},
                            {"from_warehouse_id", 1}, {"to_warehouse_id", 2}, {"notes", nullptr},
                            {"lines", {line(2, 6)}}};
    AccJson &stored = transfers.insert(storedTransfer(standin, posted));
    // The status is set by hand and postTransfers is not called, so this old transfer has moved no
    // stock and has no ledger rows of its own. It serves to show a transfer that can no longer be
    // changed.
    stored["status"] = "posted";
    stored["created_by_name"] = "Omar";
    installTransferRoutes(standin);
}

} // namespace

// The way in for the other areas of the demo, so that their routes get the same session check and
// the same 401 as those here.
void accDemoRoute(AccStandin &standin, const QByteArray &verb, const QByteArray &pattern, AccStandinHandler handler)
{
    routeSignedIn(standin, verb, pattern, std::move(handler));
}

// A missing, empty or unreadable value gives the fallback. A number is passed on even when it is 0
// or negative, so callers that need a lower limit set it themselves, as the purchase list does.
int accDemoQueryNumber(const AccRecordedRequest &request, QStringView name, int fallback)
{
    bool ok = false;
    const int number = request.queryValue(name).value_or(QString()).toInt(&ok);
    return ok ? number : fallback;
}

// Gives 0 where no integer can be read, so that callers can compare ids without handling a missing
// one.
qint64 accDemoId(const AccJson &row, const char *key)
{
    return asInt(row, key).value_or(0);
}

// To be called before the command line is processed; the parser knows only the options it was
// given by then.
void accAddDemoOptions(QCommandLineParser &parser)
{
    parser.addOption(updateOption());
}

// Turns the command line into options and passes them on. A caller without a parser can fill the
// options itself and use the other overload.
void accInstallDemoData(AccStandin &standin, const QCommandLineParser &parser)
{
    AccDemoOptions options;
    options.updatePhase = parser.value(updateOption());
    accInstallDemoData(standin, options);
}

// The payroll of the demo (acc_standin_payroll.cpp): five employees in the
// "staff" collection (IQD and USD salaries, one resigned, one terminated, one
// without a job title) and their entries in "staff_transactions", a few in
// the current month, with the routes of staff, staff/export, staff/{id} and
// its transactions, end of employment, reactivation and report.
void accInstallPayrollDemo(AccStandin &standin);

// The point-of-sale shifts of the demo (acc_standin_pos_sales.cpp): five
// shifts of the last days in the "pos_shifts" collection (pending with
// orders of every type on shared tables, partly posted, posted, one with no
// orders, one without its per-currency rows), with GET pos-sales (from, to),
// POST pos-sales/post ("date" or "dates") and GET pos-sales/export.
void accInstallPosSalesDemo(AccStandin &standin);

void accInstallDemoData(AccStandin &standin, const AccDemoOptions &options)
{
    // The state comes before the routes that read it: the update check needs the phase as text,
    // and the session check needs a list of tokens. No session exists at the start, so a client
    // has to log in first.
    standin.state()["update_phase"] = options.updatePhase.toStdString();
    standin.state()["tokens"] = AccJson::array();
    standin.state()["cashier_tokens"] = AccJson::array();
    installSignIn(standin);
    installTroubleRoutes(standin);
    installUpdateCheck(standin);

    // Each area of the program adds its demo rows and routes in its own place.
    // ---- Inventory demo ----
    installInventoryDemo(standin);

    // ---- Customers demo ----
    installCustomersDemo(standin);
    // Follows the supplier rows because it deals with their accounts, whose sums are the balances
    // shown in the supplier list.
    accInstallSupplierStatementDemo(standin);

    // ---- Cash demo ----
    installCashDemo(standin);
    accInstallCashVouchersDemo(standin); // refers to the suppliers and cash accounts above
    accInstallCashAccountsDemo(standin);
    accInstallVouchersJournalDemo(standin);
    accInstallCurrencyExchangeDemo(standin);
    // Stores the accounts that the statement demo on the next line fills with entries. The DELETE
    // route asks for those entries when it is called, not now.
    accInstallDebtAccountsDemo(standin);
    accInstallDebtStatementDemo(standin);

    // ---- Purchases demo ---- (refers to the items, warehouses and suppliers above)
    installPurchasesDemo(standin);

    // ---- Reports demo ---- (refers to the suppliers, debt accounts and types above)
    accInstallReportsDemo(standin);

    // ---- Movements demo ---- (refers to the items and warehouses above)
    installMovementsDemo(standin);
    // Registered apart from the rows, which are stored just above. The routes read the ledger at
    // request time and so also show what postings add later.
    installMovementRoutes(standin);

    // ---- Stock counts demo ---- (refers to the items and warehouses above)
    accInstallStockCountsDemo(standin);
    accInstallManufacturingIssuesDemo(standin);
    accInstallPayrollDemo(standin);
    accInstallPosSalesDemo(standin);
    accInstallWasteIssuesDemo(standin);
    accInstallRecipesDemo(standin);

    // ---- Transfers demo ---- (refers to the items, warehouses, stock and movements above)
    installTransfersDemo(standin);
}
