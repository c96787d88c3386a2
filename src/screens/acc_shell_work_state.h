#pragma once

#include "screens/acc_work_session.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// The shell's bookkeeping of its hosted pages, without widgets: which pages
// are built (the current one and those kept alive because they hold an open
// form or active work), the work sessions the dock lists, whether the top bar
// is hidden, and the manufacturing draft handed over by the stock counts page.
// The shell calls one operation per event and then shows what the state says:
//
//     AccShellWorkState work(QStringLiteral("dashboard"));
//     work.handleFormOpen(QStringLiteral("purchases"), true, QStringLiteral("PI-12"));
//     work.navigate(QStringLiteral("cash"));     // purchases stays alive, as a session
//     work.dockSessions();                        // [purchases "PI-12"]
//
// Rights are not checked here: the shell navigates only to pages the actor
// may open. Keys that are not in the navigation table never get a session.
class AccShellWorkState
{
public:
    static QString manufacturingKey() { return QStringLiteral("manufacturing_issue"); }

    explicit AccShellWorkState(QString currentKey);

    const QString &currentKey() const { return m_currentKey; }
    // The pages that are built, in the order they were added; all but the
    // current one are hidden.
    const QStringList &aliveKeys() const { return m_aliveKeys; }
    bool isAlive(const QString &key) const { return m_aliveKeys.contains(key); }
    // The identity of the built page of `key`, made on first use: a page is
    // built for each identity, and a dropped page's identity is forgotten, so
    // that the next visit builds the page anew.
    quint64 pageKey(const QString &key);
    // The identity of `key`'s page, or 0 when it has none.
    quint64 existingPageKey(const QString &key) const { return m_pageKeys.value(key); }

    // The work sessions in the order they were first created.
    const QList<AccWorkSession> &sessions() const { return m_sessions; }
    std::optional<AccWorkSession> session(const QString &key) const;
    // The sessions the dock shows: all but the current page's.
    QList<AccWorkSession> dockSessions() const;

    bool isFormOpen(const QString &key) const { return m_formOpenKeys.contains(key); }
    // Some page, shown or kept, has an open form.
    bool hasOpenForm() const { return !m_formOpenKeys.isEmpty(); }
    bool isWorkActive(const QString &key) const { return m_workActiveKeys.contains(key); }
    // Whether the page of `key` stays built when the user leaves it.
    bool keepsAlive(const QString &key) const { return isFormOpen(key) || isWorkActive(key); }
    // The current page has an open form (not a detail view): the top bar is
    // not shown.
    bool hideChrome() const { return m_hideChrome; }
    // A manufacturing issue draft that the manufacturing issue page is to open.
    std::optional<qint64> pendingManufacturingDraftId() const { return m_pendingManufacturingDraftId; }

    // Shows the page of `key`. The page being left stays alive as a session
    // when it holds work; otherwise it is dropped with its session.
    void navigate(const QString &key);
    // A page's form (or detail view) opened or closed; `title` names its
    // session when not blank. A form hides the top bar while its page is
    // current; a detail view (`detail`) keeps it. A hidden kept-alive page
    // that reports its form closed changes nothing.
    void handleFormOpen(const QString &key, bool open, const QString &title = {}, bool detail = false);
    // A page's work became active or inactive (a statement's selected
    // account); an inactive page without an open form loses its session, and
    // is dropped unless it is current.
    void setWorkActive(const QString &key, bool active, const QString &title = {});
    // A session closed from the dock: its page loses its work and, unless it
    // is current, is dropped.
    void closeSession(const QString &key);
    // The stock counts page asks to open manufacturing draft `draftId`: the
    // draft becomes pending and any manufacturing issue page is dropped with
    // its session and work. The shell then navigates to that page.
    void handOverManufacturingDraft(qint64 draftId);
    // The manufacturing issue page has opened the pending draft.
    void consumeManufacturingDraft() { m_pendingManufacturingDraftId.reset(); }

private:
    void ensureSession(const QString &key, const QString &title = {});
    void removeSession(const QString &key);
    void addAlive(const QString &key);
    void dropAlivePage(const QString &key);

    QString m_currentKey;
    QStringList m_aliveKeys;
    QHash<QString, quint64> m_pageKeys;
    quint64 m_lastPageKey = 0;
    QList<AccWorkSession> m_sessions;
    QSet<QString> m_formOpenKeys;
    // The pages among them whose open view is a detail under the top bar.
    QSet<QString> m_detailKeys;
    QSet<QString> m_workActiveKeys;
    bool m_hideChrome = false;
    std::optional<qint64> m_pendingManufacturingDraftId;
};
