#include "acc_standin_demo.h"

#include "acc_standin.h"

#include <QCommandLineParser>
#include <QUuid>

#include <algorithm>

namespace {

const QCommandLineOption &updateOption()
{
    static const QCommandLineOption option(QStringLiteral("update"),
                                           QStringLiteral("Answer of the update check: ok, grace or forced."),
                                           QStringLiteral("phase"), QStringLiteral("ok"));
    return option;
}

AccJson demoActor()
{
    return {{"id", 1}, {"name", "مدير المطعم"}, {"role", "owner"}, {"permissions", {"acc.manage"}}};
}

AccJson demoRestaurant()
{
    return {{"id", 1}, {"name", "مطعم الديوان"}, {"slug", "diwan"}, {"logo", nullptr}, {"business_type", "restaurant"}};
}

AccJson demoBootstrap(AccStandin &standin)
{
    // Counts the stand-in's collections of the same names.
    AccJson summary = AccJson::object();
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
    if (phase != "grace" && phase != "forced")
        return {{"update_available", false}, {"phase", "ok"}};
    return {{"update_available", true},
            {"phase", phase},
            {"latest_version", "9.0.0"},
            {"download_url", "https://downloads.example.com/korvane-accounting/setup.exe?channel=stable&arch=x64"},
            {"message", nullptr},
            {"seconds_remaining", phase == "grace" ? 3 * 24 * 3600 : 0}};
}

QByteArray bearerToken(const AccRecordedRequest &request)
{
    const QByteArray authorization = request.header("Authorization");
    const QByteArray prefix = "Bearer ";
    return authorization.startsWith(prefix) ? authorization.mid(prefix.size()) : QByteArray();
}

} // namespace

bool accDemoSignedIn(AccStandin &standin, const AccRecordedRequest &request)
{
    const AccJson token = bearerToken(request).toStdString();
    const AccJson &tokens = standin.state()["tokens"];
    return token != "" && std::find(tokens.begin(), tokens.end(), token) != tokens.end();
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
        const bool ok = login && login->is_string() && password && password->is_string()
            && login->get<std::string>() == kAccDemoLogin && password->get<std::string>() == kAccDemoPassword;
        if (!ok) {
            return AccStandinReply::json(422, {{"message", "بيانات الدخول غير صحيحة"},
                                               {"errors", {{"login", {"بيانات الدخول غير صحيحة"}}}}});
        }
        const std::string token = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
        standin.state()["tokens"].push_back(token);
        return AccStandinReply::json(200, {{"token", token},
                                           {"token_type", "Bearer"},
                                           {"device_name", "Windows Accounting"},
                                           {"actor", demoActor()},
                                           {"restaurant", demoRestaurant()}});
    });

    standin.route("POST", "/api/v1/accounting/auth/logout", [&standin](const AccRecordedRequest &request, const QStringList &) {
        if (!accDemoSignedIn(standin, request))
            return accDemoUnauthenticated();
        AccJson &tokens = standin.state()["tokens"];
        const AccJson token = bearerToken(request).toStdString();
        tokens.erase(std::remove(tokens.begin(), tokens.end(), token), tokens.end());
        return AccStandinReply::message(200, QStringLiteral("تم تسجيل الخروج"));
    });

    standin.route("GET", "/api/v1/accounting/bootstrap", [&standin](const AccRecordedRequest &request, const QStringList &) {
        if (!accDemoSignedIn(standin, request))
            return accDemoUnauthenticated();
        return AccStandinReply::json(200, demoBootstrap(standin));
    });
}

void installUpdateCheck(AccStandin &standin)
{
    standin.route("GET", "/api/v1/app-updates/check", [&standin](const AccRecordedRequest &, const QStringList &) {
        return AccStandinReply::json(200, demoUpdate(standin.state()["update_phase"].get<std::string>()));
    });
}

} // namespace

// ---- Inventory demo ----

namespace {

void installInventoryDemo(AccStandin &standin)
{
    AccStandinCollection &warehouses = standin.collection("warehouses");
    warehouses.insert({{"code", "MAIN"}, {"name", "Main store"}, {"name_ar", "المخزن الرئيسي"},
                       {"name_ku", "کۆگای سەرەکی"}, {"is_active", true}, {"is_default", true},
                       {"sort_order", 1}, {"can_delete", false}});
    warehouses.insert({{"code", "KITCHEN"}, {"name", "Kitchen"}, {"name_ar", "مخزن المطبخ"},
                       {"name_ku", "کۆگای چێشتخانە"}, {"is_active", true}, {"is_default", false},
                       {"sort_order", 2}, {"can_delete", true}});
    warehouses.insert({{"code", "BAR"}, {"name", "Drinks"}, {"name_ar", "مخزن المشروبات"},
                       {"name_ku", "کۆگای خواردنەوە"}, {"is_active", false}, {"is_default", false},
                       {"sort_order", 3}, {"can_delete", true}});

    standin.route("GET", "/api/v1/accounting/warehouses", [&standin](const AccRecordedRequest &request, const QStringList &) {
        if (!accDemoSignedIn(standin, request))
            return accDemoUnauthenticated();
        AccJson rows = AccJson::array();
        for (const AccJson &row : standin.collection("warehouses").rows())
            rows.push_back(row);
        return AccStandinReply::json(200, {{"warehouses", rows}});
    });
}

} // namespace

void accAddDemoOptions(QCommandLineParser &parser)
{
    parser.addOption(updateOption());
}

void accInstallDemoData(AccStandin &standin, const QCommandLineParser &parser)
{
    AccDemoOptions options;
    options.updatePhase = parser.value(updateOption());
    accInstallDemoData(standin, options);
}

void accInstallDemoData(AccStandin &standin, const AccDemoOptions &options)
{
    standin.state()["update_phase"] = options.updatePhase.toStdString();
    standin.state()["tokens"] = AccJson::array();
    installSignIn(standin);
    installUpdateCheck(standin);

    // Each area of the program adds its demo rows and routes in its own place.
    // ---- Purchases demo ----

    // ---- Inventory demo ----
    installInventoryDemo(standin);

    // ---- Customers demo ----

    // ---- Cash demo ----

    // ---- Reports demo ----
}
