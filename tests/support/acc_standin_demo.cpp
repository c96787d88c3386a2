#include "acc_standin_demo.h"

#include "acc_standin.h"

#include <QCommandLineParser>
#include <QUuid>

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
}
