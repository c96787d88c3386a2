/*
 * Turns the answer of the update check into a plain value that can be compared and asked what to
 * do. fromJson() reads each field on its own, so an absent one gets its default or none and leaves
 * the others as they are. isForced() and isGrace() then need both the flag and the phase to agree.
 */
#include "models/acc_app_update_status.h"

#include "core/acc_json_coercion.h"

#include <utility>

namespace {

// A whole number as it is; anything else through its text form, so that "600"
// reads as 600 while 600.5 or "soon" read as none.
std::optional<qint64> wholeSeconds(const AccJsonObject &json)
{
    const AccJson *value = accJsonFind(json, "seconds_remaining");
    if (!value)
        return std::nullopt;
    if (value->is_number_integer())
        return asInt(*value);
    const std::optional<QString> text = asString(*value);
    // Wrapped as a JSON string again, so that 600.5 reaches asInt() as text and not as a number it
    // might convert.
    return text ? asInt(AccJson(text->toStdString())) : std::nullopt;
}

} // namespace

AccAppUpdateStatus::AccAppUpdateStatus(bool updateAvailable, QString phase, std::optional<QString> latestVersion,
                                       std::optional<QString> downloadUrl, std::optional<QString> message,
                                       std::optional<qint64> secondsRemaining)
    : m_updateAvailable(updateAvailable),
      m_phase(std::move(phase)),
      m_latestVersion(std::move(latestVersion)),
      m_downloadUrl(std::move(downloadUrl)),
      m_message(std::move(message)),
      m_secondsRemaining(secondsRemaining)
{
}

AccAppUpdateStatus AccAppUpdateStatus::ok()
{
    return AccAppUpdateStatus(false, QStringLiteral("ok"), std::nullopt, std::nullopt, std::nullopt, std::nullopt);
}

AccAppUpdateStatus AccAppUpdateStatus::fromJson(const AccJsonObject &json)
{
    const AccJson *available = accJsonFind(json, "update_available");
    // The order of the tests matters: presence, then type, then the value. A 1 or the text "true"
    // counts as no update.
    return AccAppUpdateStatus(available && available->is_boolean() && available->get<bool>(),
                              asString(json, "phase").value_or(QStringLiteral("ok")),
                              asString(json, "latest_version"),
                              asString(json, "download_url"),
                              asString(json, "message"),
                              wholeSeconds(json));
}

bool AccAppUpdateStatus::isForced() const
{
    // The phase alone is not enough: "forced" without a true "update_available" gives false. The
    // match is exact, so "Forced" is neither forced nor grace.
    return m_updateAvailable && m_phase == QLatin1String("forced");
}

bool AccAppUpdateStatus::isGrace() const
{
    return m_updateAvailable && m_phase == QLatin1String("grace");
}
