#include "core/acc_token_storage.h"

#include "core/acc_settings.h"

#include <QCoroSignal>
#include <qt6keychain/keychain.h>

#include <utility>

namespace {

// The service under which the old token entry was kept in the secure store.
const QString kSecureStoreService = QStringLiteral("korvane_accounting");

QCoro::Task<> deleteFromKeychain(QString entry)
{
    auto *job = new QKeychain::DeletePasswordJob(kSecureStoreService);
    job->setAutoDelete(true); // the job deletes itself once it has finished
    job->setKey(entry);
    job->start(); // starts on the next turn of the event loop
    co_await qCoro(job, &QKeychain::Job::finished);
}

std::optional<QString> trimmedOrNone(const std::optional<QString> &token)
{
    if (!token)
        return std::nullopt;
    QString trimmed = token->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

} // namespace

AccTokenStorage::AccTokenStorage(SecureDelete secureDelete)
    : m_secureDelete(secureDelete ? std::move(secureDelete) : SecureDelete(deleteFromKeychain))
{
}

QCoro::Task<std::optional<QString>> AccTokenStorage::read()
{
    co_await clearPersistedOnce();
    co_return trimmedOrNone(m_token);
}

QCoro::Task<> AccTokenStorage::write(std::optional<QString> token)
{
    // The first write of the run waits for the deletion while later ones go
    // through: the last write started wins, so that the clearing at start-up
    // never undoes a sign-in made while the deletion was still running.
    const quint64 write = ++m_writes;
    co_await clearPersistedOnce();
    if (write == m_writes)
        m_token = trimmedOrNone(token);
}

QCoro::Task<> AccTokenStorage::clearPersistedOnce()
{
    if (m_persistedCleared)
        co_return;
    // Set before the first wait, so that calls made meanwhile do not start it again.
    m_persistedCleared = true;

    const QString entry = QString::fromLatin1(kPersistedEntry);
    try {
        co_await m_secureDelete(entry);
    } catch (...) {
        // The old entry may be absent, or there may be no secure store at all.
    }
    try {
        auto settings = AccSettings::open();
        settings->remove(entry);
        settings->sync();
    } catch (...) {
        // The token store keeps working in memory.
    }
}
