/*
 * Tracks pages by key in several collections that must change together: built pages, their
 * identities, sessions, open forms, detail views and active work. Leaving a page, closing its form
 * or ending its work decides from the open forms and active work whether the page and its session
 * survive. After each operation the current page is still in the built list, so ending its work
 * can remove its session but not the page.
 */
#include "screens/acc_shell_work_state.h"

#include <utility>

AccShellWorkState::AccShellWorkState(QString currentKey)
    : m_currentKey(std::move(currentKey))
{
    addAlive(m_currentKey);
}

quint64 AccShellWorkState::pageKey(const QString &key)
{
    // A missing key is inserted as 0, which means no identity yet. The counter only grows, so a
    // page dropped with identity 3 gets a higher number on its next visit and is not mistaken for
    // the old one.
    quint64 &identity = m_pageKeys[key];
    if (identity == 0)
        identity = ++m_lastPageKey;
    return identity;
}

std::optional<AccWorkSession> AccShellWorkState::session(const QString &key) const
{
    for (const AccWorkSession &session : m_sessions) {
        if (session.key() == key)
            return session;
    }
    return std::nullopt;
}

QList<AccWorkSession> AccShellWorkState::dockSessions() const
{
    QList<AccWorkSession> shown;
    for (const AccWorkSession &session : m_sessions) {
        if (session.key() != m_currentKey)
            shown.append(session);
    }
    return shown;
}

void AccShellWorkState::navigate(const QString &key)
{
    if (key != m_currentKey) {
        // The page being left is settled while m_currentKey still names it. Navigating to the
        // current key skips this and only recomputes the top bar.
        if (keepsAlive(m_currentKey)) {
            ensureSession(m_currentKey);
            addAlive(m_currentKey);
        } else {
            removeSession(m_currentKey);
            dropAlivePage(m_currentKey);
        }
    }
    m_currentKey = key;
    addAlive(key);
    m_hideChrome = isFormOpen(key) && !m_detailKeys.contains(key);
}

void AccShellWorkState::handleFormOpen(const QString &key, bool open, const QString &title, bool detail)
{
    if (open) {
        m_formOpenKeys.insert(key);
        if (detail)
            m_detailKeys.insert(key);
        else
            m_detailKeys.remove(key);
        ensureSession(key, title);
        addAlive(key);
        if (key == m_currentKey)
            m_hideChrome = !detail;
        return;
    }
    // A hidden page with an open form keeps both form and session here; closeSession() is the way
    // to end them.
    if (keepsAlive(key) && key != m_currentKey)
        return;
    m_formOpenKeys.remove(key);
    m_detailKeys.remove(key);
    if (key == m_currentKey) {
        if (!isWorkActive(key))
            removeSession(key);
        m_hideChrome = false;
    }
}

void AccShellWorkState::setWorkActive(const QString &key, bool active, const QString &title)
{
    if (active) {
        m_workActiveKeys.insert(key);
        // Without a title no session is made yet; navigate() creates one when the user leaves the
        // page.
        if (!title.trimmed().isEmpty())
            ensureSession(key, title);
        return;
    }
    m_workActiveKeys.remove(key);
    if (!isFormOpen(key)) {
        removeSession(key);
        if (key != m_currentKey)
            dropAlivePage(key);
    }
}

void AccShellWorkState::closeSession(const QString &key)
{
    removeSession(key);
    m_formOpenKeys.remove(key);
    m_detailKeys.remove(key);
    m_workActiveKeys.remove(key);
    if (key == m_currentKey)
        m_hideChrome = false;
    else
        dropAlivePage(key);
}

void AccShellWorkState::handOverManufacturingDraft(qint64 draftId)
{
    const QString key = manufacturingKey();
    m_pendingManufacturingDraftId = draftId;
    // Dropping the page forgets its identity, so pageKey() gives a new one even if the page is
    // current and is added again below.
    dropAlivePage(key);
    removeSession(key);
    m_formOpenKeys.remove(key);
    m_detailKeys.remove(key);
    m_workActiveKeys.remove(key);
    // Shown already: the page is built afresh in its place.
    if (key == m_currentKey) {
        addAlive(key);
        m_hideChrome = false;
    }
}

void AccShellWorkState::ensureSession(const QString &key, const QString &title)
{
    const std::optional<AccShellNavigation::Nav> nav = AccShellNavigation::navByKey(key);
    if (!nav)
        return;
    const QString given = title.trimmed();
    for (AccWorkSession &session : m_sessions) {
        if (session.key() == key) {
            // A blank title leaves the existing one in place, so navigate() does not wipe a
            // reported document number.
            if (!given.isEmpty())
                session.title = given;
            return;
        }
    }
    m_sessions.append(AccWorkSession{*nav, given});
}

void AccShellWorkState::removeSession(const QString &key)
{
    m_sessions.removeIf([&](const AccWorkSession &session) { return session.key() == key; });
}

void AccShellWorkState::addAlive(const QString &key)
{
    if (!m_aliveKeys.contains(key))
        m_aliveKeys.append(key);
}

void AccShellWorkState::dropAlivePage(const QString &key)
{
    m_aliveKeys.removeAll(key);
    m_pageKeys.remove(key);
}
