#pragma once

#include "data/repositories/acc_repositories.h"
#include "models/acc_app_update_status.h"
#include "models/bootstrap_result.h"
#include "screens/acc_shell_navigation.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

class AccApi;
class AccAppUpdateGate;
class AccFilledBox;
class AccLocaleController;
class AccShellDrawer;
class AccShellSidebar;
class AccShellTopBar;
class QHBoxLayout;
class QVBoxLayout;

// The main screen after sign-in. It shows the pages the actor's rights allow
// as a grouped navigation (a side panel on wide windows, a drawer on narrow
// ones), a top bar with the page title and the global actions, and the page
// of the chosen key; it loads the boot summary, runs the update check whose
// answer the update gate shows, and signs out.
//
// When the rights allow no page at all, it shows the text
// "No accounting permissions" under a bar with only the language button and
// the sign-out.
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
    // Signs out (never fails because of the network), then emits signedOut().
    QCoro::Task<> logout();

Q_SIGNALS:
    // The sign-out is done; whoever shows the shell now shows the sign-in.
    void signedOut();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<> bootLoad();
    QCoro::Task<> updateCheck();
    // The repositories bundle of the shell, built on first use.
    AccRepositories &repos();
    QWidget *buildMainScreen();
    void applyWidth();
    void applyCurrentKey();
    // Shows the page of the current key in the page area.
    void updatePageArea();

    AccApi &m_api;
    AccLocaleController &m_localeController;
    QString m_restaurantName;
    AccShellNavigation m_navigation;
    std::optional<AccRepositories> m_repos;

    QString m_currentKey = AccShellNavigation::startKey();
    std::optional<BootstrapResult> m_boot;
    std::optional<QString> m_bootError;
    quint64 m_bootSequence = 0;
    AccAppUpdateStatus m_updateStatus = AccAppUpdateStatus::ok();
    bool m_signingOut = false;

    AccAppUpdateGate *m_gate = nullptr;
    AccFilledBox *m_main = nullptr;
    QWidget *m_panel = nullptr;
    QHBoxLayout *m_panelLayout = nullptr;
    AccShellSidebar *m_sidebar = nullptr;
    AccShellDrawer *m_drawer = nullptr;
    AccFilledBox *m_content = nullptr;
    AccShellTopBar *m_topBar = nullptr;
    QVBoxLayout *m_pageArea = nullptr;
    QWidget *m_page = nullptr;
    std::optional<bool> m_wide;
};
