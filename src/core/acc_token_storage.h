#pragma once

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

// The sign-in token of the run. It lives only in memory and never reaches the
// disk. Earlier versions kept it in the secure credential store and in the
// preferences; both entries are deleted once per run, at the first read or
// write, and failures of that deletion are ignored.
class AccTokenStorage
{
public:
    // Deletes one entry of the secure credential store. Failures are the
    // deleter's own business; the token store does not look at them.
    using SecureDelete = std::function<QCoro::Task<>(QString entry)>;

    // The name of the old entries in the secure store and in the preferences.
    static constexpr const char *kPersistedEntry = "korvane_acc_token";

    // secureDelete defaults to the platform's secure credential store.
    explicit AccTokenStorage(SecureDelete secureDelete = {});

    AccTokenStorage(const AccTokenStorage &) = delete;
    AccTokenStorage &operator=(const AccTokenStorage &) = delete;

    // The current token, trimmed; none when signed out.
    QCoro::Task<std::optional<QString>> read();

    // Stores the token trimmed; none or a blank text signs out. Of writes
    // that overlap, the one started last is kept.
    QCoro::Task<> write(std::optional<QString> token);

private:
    QCoro::Task<> clearPersistedOnce();

    SecureDelete m_secureDelete;
    std::optional<QString> m_token;
    bool m_persistedCleared = false;
    quint64 m_writes = 0;
};
