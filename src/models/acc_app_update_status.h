#pragma once

#include "core/acc_json.h"

#include <QString>

#include <optional>

// The answer of the update check: "ok" (nothing to do), "grace" (a newer
// release exists; work may go on until a deadline) or "forced" (the deadline
// has passed). Any other phase the service sends is kept as it is.
class AccAppUpdateStatus
{
public:
    AccAppUpdateStatus(bool updateAvailable, QString phase, std::optional<QString> latestVersion,
                       std::optional<QString> downloadUrl, std::optional<QString> message,
                       std::optional<qint64> secondsRemaining);

    // Nothing to do: no update, phase "ok", nothing else.
    static AccAppUpdateStatus ok();
    // Reads the answer of the service. "update_available" counts only as the
    // JSON boolean true; an absent phase is "ok"; "seconds_remaining" may come
    // as a number or as text.
    static AccAppUpdateStatus fromJson(const AccJsonObject &json);

    bool updateAvailable() const { return m_updateAvailable; }
    const QString &phase() const { return m_phase; }
    const std::optional<QString> &latestVersion() const { return m_latestVersion; }
    const std::optional<QString> &downloadUrl() const { return m_downloadUrl; }
    // A text of the service that replaces the standard one.
    const std::optional<QString> &message() const { return m_message; }
    const std::optional<qint64> &secondsRemaining() const { return m_secondsRemaining; }

    bool isForced() const;
    bool isGrace() const;

    bool operator==(const AccAppUpdateStatus &other) const = default;

private:
    bool m_updateAvailable;
    QString m_phase;
    std::optional<QString> m_latestVersion;
    std::optional<QString> m_downloadUrl;
    std::optional<QString> m_message;
    std::optional<qint64> m_secondsRemaining;
};
