/*
 * Gives typed views over the boot answer, which stays whole in the base model and is read at each
 * call. Nested objects become models of their own, built when asked for. holdsSummary() tells a
 * boot summary from any other answer, and failure() rests on it to choose between no error and a
 * message, so the two cannot disagree.
 */
#include "models/acc_bootstrap_result.h"

#include "core/acc_api_client.h"

#include <utility>

std::optional<qint64> AccBootstrapSummary::items() const
{
    return asInt(json(), "items");
}

std::optional<qint64> AccBootstrapSummary::units() const
{
    return asInt(json(), "units");
}

std::optional<qint64> AccBootstrapSummary::warehouses() const
{
    return asInt(json(), "warehouses");
}

std::optional<qint64> AccBootstrapSummary::suppliers() const
{
    return asInt(json(), "suppliers");
}

std::optional<qint64> AccBootstrapSummary::expenseTypes() const
{
    return asInt(json(), "expense_types");
}

std::optional<qint64> AccBootstrapSummary::stockLines() const
{
    return asInt(json(), "stock_lines");
}

std::optional<QString> AccBootstrapCash::name() const
{
    return asString(json(), "name");
}

std::optional<double> AccBootstrapCash::balance() const
{
    return asDouble(json(), "balance");
}

std::optional<QString> AccBootstrapCash::currencyCode() const
{
    return asString(json(), "currency_code");
}

std::optional<QString> AccModuleEntry::key() const
{
    return asString(json(), "key");
}

std::optional<QString> AccModuleEntry::label() const
{
    return asString(json(), "label");
}

BootstrapResult::BootstrapResult(AccJsonObject answer, int statusCode)
    : AccJsonModel(std::move(answer)), m_statusCode(statusCode)
{
}

AccRestaurant BootstrapResult::restaurant() const
{
    const AccJson *restaurant = accJsonFind(json(), "restaurant");
    // Only an absent key gives the default record; a value that is present goes to the model's
    // constructor whatever its type.
    return restaurant ? AccRestaurant(*restaurant) : AccRestaurant();
}

AccActor BootstrapResult::actor() const
{
    const AccJson *actor = accJsonFind(json(), "actor");
    return actor ? AccActor(*actor) : AccActor();
}

QStringList BootstrapResult::permissions() const
{
    return stringList(json(), "permissions");
}

AccBootstrapSummary BootstrapResult::summary() const
{
    const AccJson *summary = accJsonFind(json(), "summary");
    return summary ? AccBootstrapSummary(*summary) : AccBootstrapSummary();
}

std::optional<AccBootstrapCash> BootstrapResult::cash() const
{
    const AccJsonObject *cash = asMap(json(), "cash");
    // Unlike summary(), absence stays visible here, so a caller can tell no cash account from one
    // whose fields are unreadable.
    if (!cash)
        return std::nullopt;
    return AccBootstrapCash(*cash);
}

QList<AccModuleEntry> BootstrapResult::modules() const
{
    QList<AccModuleEntry> modules;
    for (const AccJsonObject &module : mapList(json(), "modules"))
        modules.append(AccModuleEntry(module));
    return modules;
}

bool BootstrapResult::holdsSummary() const
{
    // Presence is enough: {"modules": []} counts although modules() is then empty. "permissions"
    // is not in the list, so an answer with that key alone is no summary.
    for (const char *key : {"restaurant", "actor", "summary", "cash", "modules"}) {
        if (accJsonFind(json(), key))
            return true;
    }
    return false;
}

std::optional<QString> BootstrapResult::failure() const
{
    // The content decides, not the status: an answer with "actor" is no failure even at status
    // 500. The status only serves the message below.
    if (holdsSummary())
        return std::nullopt;
    return AccApiClient::unexpectedAnswerMessage(m_statusCode, json());
}
