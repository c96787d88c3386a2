#pragma once

#include "core/acc_async.h"
#include "data/repositories/acc_repositories.h"
#include "models/acc_app_update_status.h"
#include "models/acc_bootstrap_result.h"
#include "screens/acc_page_context.h"
#include "screens/acc_page_updates.h"
#include "screens/acc_shell_navigation.h"
#include "screens/acc_shell_work_state.h"

#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

class AccApi;
class AccAppUpdateGate;
class AccFilledBox;
class AccLocaleController;
class AccSessionEndedBar;
class AccSessionSignInDialog;
class AccShellDrawer;
class AccShellSidebar;
class AccShellTopBar;
class AccShellWorkScope;
class AccWorkSessionDock;
class QHBoxLayout;
class QStackedWidget;
class QVBoxLayout;

// The main screen after sign-in. It shows the pages the actor's rights allow
// as a grouped navigation (a side panel on wide windows, a drawer on narrow
// ones), a top bar with the page title and the global actions, and the page
// of the chosen key; it loads the boot summary, runs the update check whose
// answer the update gate shows, and signs out.
//
// Pages are built through AccPageFactory and kept while they hold work (an
// open form, a selected statement account): a page left with work stays
// built and hidden, and the dock below the pages lists it as a work session
// to restore or close. AccShellWorkState keeps that bookkeeping.
//
// When the rights allow no page at all, it shows the text
// "No accounting permissions" under a bar with only the language button and
// the sign-out.
//
// When the service ends the session (a signed call answered 401), the shell
// keeps every page, work session and typed field as they are and opens the
// sign-in over itself (AccSessionSignInDialog), the login filled in. The same
// person signing in again goes on with a new token, and nothing is sent again
// by itself; another person is asked first whether to close the open work
// (when there is some), then gets a shell of their own (signedInAsAnother()),
// as after a sign-out and a fresh sign-in. Cancel leaves the
// shell as it was, with a band across its top that tells the session has
// ended and opens the sign-in again; so do the failure cards' sign-in
// buttons.
class AccShellScreen : public QWidget
{
    Q_OBJECT

public:
    // The text shown when the rights allow no page.
    static QString noPermissionsText() { return QStringLiteral("No accounting permissions"); }

    // `restaurantName` and `permissions` come from the sign-in; the facade
    // and the language controller live for the whole run.
    AccShellScreen(AccApi &api, AccLocaleController &localeController, QString restaurantName,
                   QStringList permissions, QWidget *parent = nullptr);
    ~AccShellScreen() override;

    AccApi &api() const { return m_api; }
    AccLocaleController &localeController() const { return m_localeController; }
    const QString &restaurantName() const { return m_restaurantName; }
    // The login identifier the person signed in with, filled in when the
    // session has ended.
    const QString &loginId() const { return m_loginId; }
    void setLoginId(const QString &loginId) { m_loginId = loginId; }
    const QStringList &permissions() const { return m_navigation.permissions(); }

    // Whether the actor may open the page of `key`.
    bool can(const QString &key) const { return m_navigation.can(key); }
    QList<AccShellNavigation::NavGroup> visibleGroups() const { return m_navigation.visibleGroups(); }
    // The entry of the page shown: that of currentKey() when it is visible,
    // else the first visible one, else none.
    std::optional<AccShellNavigation::Nav> currentNav() const;
    const QString &currentKey() const { return m_currentKey; }

    // The last boot summary, and the text of the last failure to load it.
    const std::optional<BootstrapResult> &boot() const { return m_boot; }
    const std::optional<QString> &bootError() const { return m_bootError; }
    const AccAppUpdateStatus &updateStatus() const { return m_updateStatus; }
    // Null on the screen without permissions.
    AccAppUpdateGate *updateGate() const { return m_gate; }
    bool isDrawerOpen() const;

    // Shows the page of `key` when a visible group holds it; otherwise nothing happens.
    void navigateTo(const QString &key);
    // An entry of the navigation was chosen: closes the drawer first on narrow windows.
    void selectNav(const QString &key);
    // Opens the drawer on narrow windows (the menu button).
    void openDrawer();

    // Reloads the boot summary; a failure is kept in bootError(). When loads
    // overlap, only the answer of the last one started counts. The request
    // ends with the shell.
    void loadBoot();
    // Runs the update check and hands its answer to the update gate. Never
    // fails; the request ends with the shell.
    void checkAppUpdate();
    // Signs out (never fails because of the network), discards every page
    // and work session, then emits signedOut(). While the shell holds work
    // (holdsWork()) it asks first ("shell.logoutConfirmForm"); Cancel keeps
    // everything. A second call while one runs does nothing.
    void logout();

    // Whether signing out or closing the program would drop work: a page's
    // open form, or what was typed on a page or in a dialog that no form
    // reports (accHoldsTypedWork: an amount on the currency exchange page).
    bool holdsWork() const;
    // Whether the program may close: true at once without work; else asks
    // as the sign-out does ("shell.closeAppConfirmForm"), over whatever
    // dialog is open (the sign-in card too), and answers yes only then.
    QCoro::Task<bool> mayClose();

    // Opens the sign-in over the shell (it is open already: nothing more).
    void signInAgain();
    // The sign-in over the shell while it is open, else null.
    AccSessionSignInDialog *sessionSignIn() const;
    // The band telling that the session has ended; null until it first shows.
    AccSessionEndedBar *sessionEndedBar() const { return m_sessionBar; }

    // The hosted pages and work sessions.
    const AccShellWorkState &work() const { return m_work; }
    // The built page of `key` (the page inside its AccShellWorkScope), or null.
    QWidget *hostedPage(const QString &key) const;
    // Asks whether to close the work session of `key` (the cross of its chip)
    // and, on yes, discards the page's work.
    QCoro::Task<> closeMinimizedSession(QString key);
    // The stock counts page asks to open manufacturing issue draft `draftId`.
    QCoro::Task<> openManufacturingIssue(qint64 draftId);

Q_SIGNALS:
    // The sign-out is done; whoever shows the shell now shows the sign-in.
    void signedOut();
    // Another person signed in over this shell, whose pages and work are
    // gone: whoever shows it now shows a shell for them.
    void signedInAsAnother(const QString &restaurantName, const QStringList &permissions, const QString &loginId);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // The repositories bundle of the shell, built on first use.
    AccRepositories &repos();
    QCoro::Task<> signOut();
    // Asks whether to drop the work held, over the topmost open dialog;
    // true on the confirm button only.
    QCoro::Task<bool> mayDropWork(QString textKey, QString confirmKey);
    // The session watch says the service has ended the session, or no longer.
    void followSession(bool refused);
    // A signed call was answered 401.
    void followRefusal();
    // The sign-in over the shell asks to sign in with these texts.
    QCoro::Task<> signInOver(QString loginId, QString password);
    QWidget *buildMainScreen();
    void buildDock();
    // Shows or hides the band telling that the session has ended.
    void showSessionBar(bool shown);
    void applyWidth();
    void applyCurrentKey();
    // Shows what the work state says: builds the pages that are alive,
    // drops the others, shows the current one, the top bar and the dock; and
    // hands the pages the values that changed.
    void updatePageArea();
    void hostPage(const QString &key);
    AccPageContext pageContext(const QString &key, quint64 identity, AccShellWorkScope *scope);
    // Whether a report from the page of `key` built as `identity` counts: the
    // page is still hosted (not dropped, the shell not signed out).
    bool isHosting(const QString &key, quint64 identity) const;
    // The shell, for a report from the page of `key` built as `identity`:
    // null once the shell is going away or no longer hosts that page.
    static AccShellScreen *hostOf(const std::weak_ptr<int> &alive, AccShellScreen *shell, const QString &key,
                                  quint64 identity);
    // Drops every page and work session (sign-out, end of the shell).
    void discardPages();

    AccApi &m_api;
    AccLocaleController &m_localeController;
    QString m_restaurantName;
    QString m_loginId;
    AccShellNavigation m_navigation;
    std::optional<AccRepositories> m_repos;

    QString m_currentKey = AccShellNavigation::startKey();
    AccShellWorkState m_work{AccShellNavigation::startKey()};
    AccPageUpdates m_updates;
    std::optional<BootstrapResult> m_boot;
    std::optional<QString> m_bootError;
    AccLoadTicket m_bootLoads;
    AccAppUpdateStatus m_updateStatus = AccAppUpdateStatus::ok();
    bool m_signingOut = false;

    AccAppUpdateGate *m_gate = nullptr;
    AccSessionEndedBar *m_sessionBar = nullptr;
    // The last Tab stop built at sign-in: the band's comes after it.
    QPointer<QWidget> m_sessionBarAfter;
    QPointer<AccSessionSignInDialog> m_signIn;
    AccFilledBox *m_main = nullptr;
    QWidget *m_panel = nullptr;
    QHBoxLayout *m_panelLayout = nullptr;
    AccShellSidebar *m_sidebar = nullptr;
    AccShellDrawer *m_drawer = nullptr;
    AccFilledBox *m_content = nullptr;
    AccShellTopBar *m_topBar = nullptr;
    QStackedWidget *m_pageArea = nullptr;
    AccWorkSessionDock *m_dock = nullptr;
    struct HostedPage
    {
        quint64 identity = 0;
        QPointer<AccShellWorkScope> scope;
    };
    QHash<QString, HostedPage> m_hosted;
    bool m_discarded = false;
    bool m_updatingPages = false;
    bool m_updateAgain = false;
    // Expires when the shell starts going away: callbacks handed to pages
    // check it before they touch the shell.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    std::optional<bool> m_wide;
};
