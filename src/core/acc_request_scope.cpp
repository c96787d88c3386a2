/*
 * Ties running replies to their owner's life through a child object, while one shared pointer,
 * swapped and restored by Use, names the current scope.
 */
#include "core/acc_request_scope.h"

#include <QNetworkReply>

#include <algorithm>

namespace {

// Requests are started and awaited on the interface thread only.
QPointer<AccRequestScope> &currentScope()
{
    // A guarded pointer, so a scope that dies while current reads as null instead of dangling.
    static QPointer<AccRequestScope> scope;
    return scope;
}

constexpr const char *kAbortedWithScope = "accAbortedWithScope";

} // namespace

AccRequestScope::AccRequestScope(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("accRequestScope"));
}

AccRequestScope::~AccRequestScope()
{
    // Moved out first, because abort() emits finished() and code run by that signal must not
    // change the list being walked.
    const QList<QPointer<QNetworkReply>> replies = std::move(m_replies);
    for (const QPointer<QNetworkReply> &reply : replies) {
        if (reply && reply->isRunning()) {
            // Marked before the abort, so that handlers of finished() can already ask
            // abortedWithScope().
            reply->setProperty(kAbortedWithScope, true);
            reply->abort();
        }
    }
}

AccRequestScope *AccRequestScope::of(QObject *owner)
{
    Q_ASSERT(owner);
    // Direct children only, otherwise a page could be given the scope of a widget inside it, which
    // may die earlier.
    if (auto *scope = owner->findChild<AccRequestScope *>(QString(), Qt::FindDirectChildrenOnly))
        return scope;
    return new AccRequestScope(owner);
}

AccRequestScope *AccRequestScope::current()
{
    return currentScope();
}

AccRequestScope::Use::Use(AccRequestScope *scope) : m_previous(currentScope())
{
    currentScope() = scope;
}

AccRequestScope::Use::~Use()
{
    currentScope() = m_previous;
}

void AccRequestScope::adopt(QNetworkReply *reply)
{
    // Finished and deleted replies are dropped here, so the list does not keep growing while a
    // long-lived owner makes requests.
    m_replies.removeIf([](const QPointer<QNetworkReply> &known) { return !known || known->isFinished(); });
    m_replies.append(reply);
}

bool AccRequestScope::abortedWithScope(const QNetworkReply *reply)
{
    return reply && reply->property(kAbortedWithScope).toBool();
}

int AccRequestScope::running() const
{
    return int(std::count_if(m_replies.cbegin(), m_replies.cend(),
                             [](const QPointer<QNetworkReply> &reply) { return reply && reply->isRunning(); }));
}
