#include "screens/acc_shell_screen.h"

#include "core/acc_async.h"
#include "core/acc_session_watch.h"
#include "domain/repositories/acc_auth_repository.h"
#include "l10n/acc_l10n.h"
#include "screens/acc_app_update_gate.h"
#include "screens/acc_history_kind.h"
#include "screens/acc_login_form.h"
#include "screens/acc_login_screen.h"
#include "screens/acc_page_factory.h"
#include "screens/acc_session_ended_bar.h"
#include "screens/acc_session_sign_in_dialog.h"
#include "screens/acc_shell_drawer.h"
#include "screens/acc_shell_sidebar.h"
#include "screens/acc_shell_top_bar.h"
#include "screens/acc_shell_work_scope.h"
#include "screens/acc_work_session_dock.h"
#include "services/acc_api.h"
#include "theme/acc_breakpoints.h"
#include "theme/acc_text.h"
#include "utils/acc_desktop_url_opener.h"
#include "widgets/acc_accessibility.h"
#include "widgets/acc_confirm.h"
#include "widgets/acc_empty_state.h"
#include "widgets/acc_filled_box.h"
#include "widgets/acc_form_open_callback.h"
#include "widgets/acc_snack_bar.h"
#include "widgets/acc_typed_work.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>
#include <stdexcept>
#include <utility>

namespace {

// Pages drawn on white rather than on the grey page background.
bool onWhite(const QString &key)
{
    return key == QLatin1String("dashboard") || key == QLatin1String("currency_exchange")
        || key == QLatin1String("items");
}

// Asks whether to close a work session, warning of unsaved changes when its
// page has an open form.
QCoro::Task<AccAnswer> askToClose(QWidget *parent, bool formOpen)
{
    return accConfirm(parent, accT(QStringLiteral("shell.closeWindow")),
                      accT(formOpen ? QStringLiteral("shell.closeWindowConfirmForm")
                                    : QStringLiteral("shell.closeWindowConfirm")),
                      accT(QStringLiteral("common.cancel")), accT(QStringLiteral("shell.closeWindow")), true);
}

} // namespace

AccShellScreen::AccShellScreen(AccApi &api, AccLocaleController &localeController, QString restaurantName,
                               QStringList permissions, QWidget *parent)
    : QWidget(parent)
    , m_api(api)
    , m_localeController(localeController)
    , m_restaurantName(std::move(restaurantName))
    , m_navigation(std::move(permissions))
{
    setObjectName(QStringLiteral("shellScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    const std::optional<AccShellNavigation::Nav> first = m_navigation.firstVisible();
    if (!first) {
        auto *empty = new AccFilledBox(AccColors::surface, this);
        empty->setObjectName(QStringLiteral("shellNoPermissions"));
        auto *column = new QVBoxLayout(empty);
        column->setContentsMargins(0, 0, 0, 0);
        // No page to show or refresh, but the way out and the language stay.
        m_topBar = new AccShellTopBar(m_localeController, empty);
        m_topBar->setPageActions(false);
        connect(m_topBar, &AccShellTopBar::logoutRequested, this, [this] { logout(); });
        column->addWidget(m_topBar);
        QLabel *text = accStyledLabel(noPermissionsText(), AccText::body, empty);
        text->setAlignment(Qt::AlignCenter);
        column->addWidget(text, 1);
        layout->addWidget(empty);
        applyWidth();
    } else {
        // An actor without the dashboard starts on the first page the groups allow.
        if (!m_navigation.isVisible(m_currentKey))
            m_currentKey = first->key;
        m_work.navigate(m_currentKey);
        m_gate = new AccAppUpdateGate(buildMainScreen(), [this] { checkAppUpdate(); }, accOpenUrlOnDesktop,
                                      m_updateStatus, nullptr, this);
        layout->addWidget(m_gate);
        applyCurrentKey();
        applyWidth();
    }

    // The band across the top while the service has ended the session is
    // built the first time it must show, not held from sign-in on: most
    // sessions never see it. Its Tab stop goes after the last one built here,
    // before those of the pages opened later, as when it was built here.
    QWidget *lastStop = window()->previousInFocusChain();
    while (lastStop != this && !(lastStop->focusPolicy() & Qt::TabFocus))
        lastStop = lastStop->previousInFocusChain();
    m_sessionBarAfter = lastStop;
    connect(AccSessionWatch::instance(), &AccSessionWatch::changed, this, &AccShellScreen::followSession);
    connect(AccSessionWatch::instance(), &AccSessionWatch::callRefused, this, &AccShellScreen::followRefusal);
    // Signed in again: a boot summary that failed for the ended session is read again.
    connect(AccSessionWatch::instance(), &AccSessionWatch::renewed, this, [this] {
        if (m_bootError && !m_discarded)
            loadBoot();
    });
    // A failure card of a forgotten session offers the sign-in over the shell.
    AccEmptyState::setSignInAction(this, [this] { signInAgain(); });
    loadBoot();
    checkAppUpdate();
}

AccShellScreen::~AccShellScreen()
{
    // Pages report from their destructors: from here on nobody listens.
    m_alive.reset();
    discardPages();
}

QWidget *AccShellScreen::buildMainScreen()
{
    m_main = new AccFilledBox(AccColors::scaffold);
    m_main->setObjectName(QStringLiteral("shellMain"));
    auto *row = new QHBoxLayout(m_main);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    m_panel = new QWidget(m_main);
    m_panel->setObjectName(QStringLiteral("shellPanel"));
    m_panel->setFixedWidth(AccShellSidebar::panelWidth);
    m_panelLayout = new QHBoxLayout(m_panel);
    m_panelLayout->setContentsMargins(0, 0, 0, 0);
    m_panelLayout->setSpacing(0);
    m_sidebar = new AccShellSidebar(m_navigation.visibleGroups(), m_restaurantName, m_panel);
    auto *divider = new QFrame(m_panel);
    divider->setFrameShape(QFrame::VLine);
    m_panelLayout->addWidget(m_sidebar, 1);
    m_panelLayout->addWidget(divider);
    row->addWidget(m_panel);
    connect(m_sidebar, &AccShellSidebar::navSelected, this, &AccShellScreen::selectNav);

    m_content = new AccFilledBox(AccColors::scaffold, m_main);
    m_content->setObjectName(QStringLiteral("shellContent"));
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_topBar = new AccShellTopBar(m_localeController, m_content);
    column->addWidget(m_topBar);
    m_pageArea = new QStackedWidget(m_content);
    m_pageArea->setObjectName(QStringLiteral("shellPages"));
    column->addWidget(m_pageArea, 1);
    // The dock of work sessions goes below the pages, built the first time it has sessions to show.
    row->addWidget(m_content, 1);

    connect(m_topBar, &AccShellTopBar::menuRequested, this, &AccShellScreen::openDrawer);
    connect(m_topBar, &AccShellTopBar::refreshRequested, this, [this] { loadBoot(); });
    connect(m_topBar, &AccShellTopBar::logoutRequested, this, [this] { logout(); });

    m_drawer = new AccShellDrawer(m_main);
    connect(m_sidebar, &AccShellSidebar::closeRequested, m_drawer, &AccShellDrawer::closeDrawer);
    return m_main;
}

void AccShellScreen::buildDock()
{
    m_dock = new AccWorkSessionDock(m_content);
    auto *column = static_cast<QVBoxLayout *>(m_content->layout());
    column->insertWidget(column->indexOf(m_pageArea) + 1, m_dock);
    connect(m_dock, &AccWorkSessionDock::restoreRequested, this, &AccShellScreen::navigateTo);
    connect(m_dock, &AccWorkSessionDock::closeRequested, this, [this](const QString &key) { closeMinimizedSession(key); });
}

void AccShellScreen::showSessionBar(bool shown)
{
    if (shown && !m_sessionBar) {
        m_sessionBar = new AccSessionEndedBar(this);
        m_sessionBar->hide();
        static_cast<QVBoxLayout *>(layout())->insertWidget(0, m_sessionBar);
        connect(m_sessionBar, &AccSessionEndedBar::signInRequested, this, &AccShellScreen::signInAgain);
        // When that stop went with the page shown at sign-in, after the main screen's.
        QWidget *after = m_sessionBarAfter ? m_sessionBarAfter.data() : m_drawer;
        accPlaceInTabOrder(m_sessionBar, after ? after : this);
    }
    if (m_sessionBar)
        m_sessionBar->setVisible(shown);
}

std::optional<AccShellNavigation::Nav> AccShellScreen::currentNav() const
{
    if (m_navigation.isVisible(m_currentKey))
        return AccShellNavigation::navByKey(m_currentKey);
    return m_navigation.firstVisible();
}

bool AccShellScreen::isDrawerOpen() const
{
    return m_drawer && m_drawer->isOpen();
}

void AccShellScreen::navigateTo(const QString &key)
{
    if (!m_navigation.isVisible(key) || key == m_currentKey || m_discarded)
        return;
    m_work.navigate(key);
    m_currentKey = key;
    applyCurrentKey();
}

void AccShellScreen::selectNav(const QString &key)
{
    if (m_drawer && m_drawer->isOpen() && !AccBreakpoints(width()).useExpandedSidebar())
        m_drawer->closeDrawer();
    navigateTo(key);
}

void AccShellScreen::openDrawer()
{
    if (m_drawer && !AccBreakpoints(width()).useExpandedSidebar())
        m_drawer->openDrawer();
}

void AccShellScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyWidth();
}

void AccShellScreen::applyWidth()
{
    if (m_topBar)
        m_topBar->setWindowWidth(width());
    if (!m_main)
        return;
    const bool wide = AccBreakpoints(width()).useExpandedSidebar();
    if (m_wide != wide) {
        m_wide = wide;
        if (wide) {
            m_drawer->closeDrawer();
            m_panelLayout->insertWidget(0, m_sidebar, 1);
            m_panel->show();
        } else {
            m_panel->hide();
            m_drawer->setPanel(m_sidebar);
        }
        m_sidebar->setInDrawer(!wide);
    }
}

void AccShellScreen::applyCurrentKey()
{
    const std::optional<AccShellNavigation::Nav> nav = currentNav();
    if (!nav || !m_main)
        return;
    m_sidebar->setCurrentKey(m_currentKey);
    m_topBar->setTitleKey(nav->labelKey);
    m_content->setFill(onWhite(m_currentKey) ? AccColors::surface : AccColors::scaffold);
    updatePageArea();
}

void AccShellScreen::updatePageArea()
{
    m_updates.setBoot(m_boot, m_bootError);
    if (!m_pageArea || m_discarded)
        return;
    // A page built here may report at once (a form it opens as it is built):
    // that report redraws once this pass is done.
    if (m_updatingPages) {
        m_updateAgain = true;
        return;
    }
    m_updatingPages = true;
    do {
        m_updateAgain = false;
        for (auto it = m_hosted.begin(); it != m_hosted.end();) {
            if (m_work.isAlive(it.key()) && m_work.existingPageKey(it.key()) == it->identity) {
                ++it;
                continue;
            }
            // The page may be inside one of its own handlers.
            if (AccShellWorkScope *scope = it->scope) {
                m_pageArea->removeWidget(scope);
                scope->hide();
                scope->deleteLater();
            }
            it = m_hosted.erase(it);
        }
        m_updates.setManufacturingDraftId(m_work.pendingManufacturingDraftId());
        const QStringList alive = m_work.aliveKeys();
        for (const QString &key : alive) {
            if (!m_hosted.contains(key))
                hostPage(key);
        }
    } while (m_updateAgain);
    m_updatingPages = false;

    if (AccShellWorkScope *current = m_hosted.value(m_currentKey).scope)
        accShowPage(m_pageArea, current);
    m_topBar->setVisible(!m_work.hideChrome());
    const QList<AccWorkSession> sessions = m_work.dockSessions();
    // Built the first time it has sessions to show, not held from sign-in on:
    // most runs never leave a page with work open. Its chips are made as
    // sessions come and so were always the last Tab stops.
    if (!sessions.isEmpty() && !m_dock)
        buildDock();
    if (m_dock)
        m_dock->setSessions(sessions);
}

void AccShellScreen::hostPage(const QString &key)
{
    const quint64 identity = m_work.pageKey(key);
    const std::weak_ptr<int> alive = m_alive;
    auto *scope = new AccShellWorkScope(
        key,
        [alive, this, identity](const QString &navKey, bool active, const QString &title) {
            if (AccShellScreen *shell = hostOf(alive, this, navKey, identity)) {
                shell->m_work.setWorkActive(navKey, active, title);
                shell->updatePageArea();
            }
        },
        m_pageArea);
    // Listed before the page is built, so that a report made while it is
    // being built counts.
    m_hosted.insert(key, HostedPage{identity, scope});
    m_pageArea->addWidget(scope);
    scope->setPage(AccPageFactory::build(pageContext(key, identity, scope), scope));
}

AccPageContext AccShellScreen::pageContext(const QString &key, quint64 identity, AccShellWorkScope *scope)
{
    const std::weak_ptr<int> alive = m_alive;
    AccPageContext context{.key = key, .repositories = repos(), .restaurantName = m_restaurantName};
    context.workScope = scope;
    context.updates = &m_updates;
    context.boot = m_boot;
    context.bootError = m_bootError;
    context.canViewReports = can(QStringLiteral("reports"));
    context.businessType = m_updates.businessType();
    context.allowedHistoryKinds = accAllowedHistoryKinds(m_navigation);
    context.initialDraftId = m_work.pendingManufacturingDraftId();
    context.onFormOpenChanged = AccFormOpenCallback(AccFormOpenCallback::ShownReport(
        [alive, this, key, identity](bool open, const QString &title, AccFormOpenCallback::Shown shown) {
            if (AccShellScreen *shell = hostOf(alive, this, key, identity)) {
                shell->m_work.handleFormOpen(key, open, title, shown == AccFormOpenCallback::Shown::detail);
                shell->updatePageArea();
            }
        }));
    context.navigateTo = [alive, this, key, identity](const QString &target) {
        if (AccShellScreen *shell = hostOf(alive, this, key, identity))
            shell->navigateTo(target);
    };
    context.openManufacturingIssue = [alive, this, key, identity](qint64 draftId) {
        if (AccShellScreen *shell = hostOf(alive, this, key, identity))
            shell->openManufacturingIssue(draftId);
    };
    context.onInitialDraftConsumed = [alive, this, key, identity] {
        if (AccShellScreen *shell = hostOf(alive, this, key, identity)) {
            shell->m_work.consumeManufacturingDraft();
            shell->updatePageArea();
        }
    };
    return context;
}

bool AccShellScreen::isHosting(const QString &key, quint64 identity) const
{
    return !m_discarded && m_hosted.value(key).identity == identity;
}

AccShellScreen *AccShellScreen::hostOf(const std::weak_ptr<int> &alive, AccShellScreen *shell, const QString &key,
                                       quint64 identity)
{
    if (alive.expired() || !shell->isHosting(key, identity))
        return nullptr;
    return shell;
}

QWidget *AccShellScreen::hostedPage(const QString &key) const
{
    const AccShellWorkScope *scope = m_hosted.value(key).scope;
    return scope ? scope->page() : nullptr;
}

void AccShellScreen::discardPages()
{
    m_discarded = true;
    const QHash<QString, HostedPage> hosted = std::exchange(m_hosted, {});
    m_work = AccShellWorkState(m_currentKey);
    for (const HostedPage &page : hosted) {
        if (page.scope) {
            page.scope->hide();
            page.scope->deleteLater();
        }
    }
    if (m_dock)
        m_dock->setSessions({});
    if (m_topBar)
        m_topBar->show();
}

QCoro::Task<> AccShellScreen::closeMinimizedSession(QString key)
{
    QPointer<AccShellScreen> self(this);
    try {
        const AccAnswer answer = co_await askToClose(this, m_work.isFormOpen(key));
        if (!self || m_discarded || answer != AccAnswer::yes)
            co_return;
        m_work.closeSession(key);
        updatePageArea();
    } catch (...) {
        // Asking cannot fail; should it, the session stays as it was.
    }
}

QCoro::Task<> AccShellScreen::openManufacturingIssue(qint64 draftId)
{
    QPointer<AccShellScreen> self(this);
    try {
        // A manufacturing issue form with unsaved edits is not thrown away
        // without asking; kept, the handed-over draft stays in the
        // manufacturing issue list.
        if (m_work.isFormOpen(AccShellWorkState::manufacturingKey())) {
            const AccAnswer answer = co_await askToClose(this, true);
            if (!self || answer != AccAnswer::yes)
                co_return;
        }
        if (m_discarded)
            co_return;
        m_work.handOverManufacturingDraft(draftId);
        updatePageArea();
        navigateTo(AccShellWorkState::manufacturingKey());
    } catch (...) {
        // Asking cannot fail; should it, nothing is handed over.
    }
}

AccRepositories &AccShellScreen::repos()
{
    if (!m_repos)
        m_repos = AccRepositories::load(m_api);
    return *m_repos;
}

void AccShellScreen::loadBoot()
{
    const quint64 load = m_bootLoads.next();
    m_bootError.reset();
    updatePageArea();
    // A copy of the bundle keeps the repository alive while the request runs.
    accRun(
        this, [repositories = repos()] { return repositories.auth().bootstrap(); },
        [this, load](const BootstrapEntity &entity) {
            if (!m_bootLoads.isCurrent(load))
                return;
            // An answer that holds nothing of a summary (a page that is not
            // JSON, a list) is a failed load, not an empty restaurant.
            if (entity.failure())
                m_bootError = entity.failure();
            else
                m_boot = BootstrapResult(entity.raw().toJson());
            updatePageArea();
        },
        [this, load](const QString &text) {
            if (!m_bootLoads.isCurrent(load))
                return;
            m_bootError = text;
            updatePageArea();
        });
}

void AccShellScreen::checkAppUpdate()
{
    accRun(
        this, [api = &m_api] { return api->checkAppUpdate(); },
        [this](const AccAppUpdateStatus &status) {
            m_updateStatus = status;
            if (m_gate)
                m_gate->setStatus(status);
        },
        // The check never fails; should it, the last answer stays.
        [](const QString &) {});
}

void AccShellScreen::followSession(bool refused)
{
    if (!m_discarded && !refused)
        showSessionBar(false);
}

void AccShellScreen::followRefusal()
{
    if (m_discarded)
        return;
    // Every refused call while no sign-in is shown opens it (also after a
    // Cancel, whose band may stand behind a dialog), once the call has told
    // its failure (the page behind the sign-in is seen as it then stands).
    QTimer::singleShot(0, this, [this] {
        if (AccSessionWatch::refused() && !m_signIn)
            signInAgain();
    });
}

AccSessionSignInDialog *AccShellScreen::sessionSignIn() const
{
    return m_signIn;
}

void AccShellScreen::signInAgain()
{
    if (m_discarded || m_signIn)
        return;
    showSessionBar(false);
    // The sign-in says it in full; a bar telling the same would stay
    // behind it, cut by the card.
    AccSnackBar *bar = AccSnackBar::current(this);
    if (bar && bar->text() == accT(QStringLiteral("common.sessionEnded")))
        delete bar;
    // Over the dialog open at the time (a form's, a question), which stays
    // seen, dimmed, behind the card; the keyboard goes back to where it was.
    QWidget *over = QApplication::activeModalWidget();
    QPointer<QWidget> focused = QApplication::focusWidget();
    if (!focused)
        focused = (over ? over : window())->focusWidget();
    auto *dialog = new AccSessionSignInDialog(m_loginId, over ? over : this);
    m_signIn = dialog;
    connect(dialog, &AccSessionSignInDialog::submitted, this,
            [this](const QString &loginId, const QString &password) { signInOver(loginId, password); });
    // (Run once, and from the card's destruction too: it touches no card,
    // nor the shell once that is going away.)
    const auto closed = [this, alive = std::weak_ptr<int>(m_alive), focused, once = std::make_shared<bool>(false)] {
        if (std::exchange(*once, true) || alive.expired() || m_discarded)
            return;
        // Closed without a new session: the band goes on telling, and offers
        // the sign-in again.
        showSessionBar(AccSessionWatch::refused());
        QTimer::singleShot(0, this, [focused] {
            if (focused && focused->isVisible()) {
                focused->activateWindow();
                focused->setFocus(Qt::OtherFocusReason);
            }
        });
    };
    connect(dialog, &QDialog::finished, this, [this, dialog, closed] {
        dialog->deleteLater();
        if (m_signIn == dialog)
            m_signIn = nullptr;
        closed();
    });
    // The dialog below went away first, and the card with it.
    connect(dialog, &QObject::destroyed, this, closed);
    dialog->open();
}

QCoro::Task<> AccShellScreen::signInOver(QString loginId, QString password)
{
    const QPointer<AccShellScreen> self(this);
    const QPointer<AccSessionSignInDialog> dialog(m_signIn);
    if (!dialog || dialog->form()->isBusy())
        co_return;
    // Another person's rights may differ from those the open pages were
    // built for: their pages are closed, after a question when work is open.
    const bool another = loginId.trimmed().compare(m_loginId.trimmed(), Qt::CaseInsensitive) != 0;
    if (another && (m_work.hasOpenForm() || !m_work.sessions().isEmpty())) {
        AccAnswer answer = AccAnswer::no;
        try {
            answer = co_await accConfirm(dialog, accT(QStringLiteral("shell.otherPersonTitle")),
                                         accT(QStringLiteral("shell.otherPersonConfirm")),
                                         accT(QStringLiteral("common.cancel")),
                                         accT(QStringLiteral("shell.otherPersonConfirmButton")), true);
        } catch (...) {
            // Asking cannot fail; should it, nobody else signs in.
        }
        if (!self || !dialog || m_discarded || answer != AccAnswer::yes)
            co_return;
    }
    const auto failed = [dialog](const QString &text) {
        if (!dialog)
            return;
        dialog->form()->setError(text);
        dialog->form()->setBusy(false);
    };
    dialog->form()->setError(QString());
    dialog->form()->setBusy(true);
    accRun(
        this, [repositories = repos(), loginId, password] { return repositories.auth().login(loginId, password); },
        [this, dialog, another, loginId, failed](const SessionEntity &session) {
            if (session.failure())
                return failed(*session.failure());
            if (dialog) {
                dialog->form()->setBusy(false);
                dialog->accept();
            }
            // The same person goes on where the work stands: the new token
            // serves the next call, the reads that failed for the ended
            // session are made again, and no write is sent again by itself.
            if (!another) {
                AccSessionWatch::renew();
                return;
            }
            const QString &name = session.restaurant().name();
            discardPages();
            Q_EMIT signedInAsAnother(name.isEmpty() ? LoginScreen::fallbackRestaurantName() : name,
                                     session.actor().permissions(), loginId);
        },
        failed);
}

void AccShellScreen::logout()
{
    signOut();
}

bool AccShellScreen::holdsWork() const
{
    return !m_discarded && (m_work.hasOpenForm() || accHoldsTypedWork(this));
}

QCoro::Task<bool> AccShellScreen::mayDropWork(QString textKey, QString confirmKey)
{
    // Over the dialog the user sees (the sign-in card, a form's dialog), so
    // that the question can be answered.
    QWidget *over = QApplication::activeModalWidget();
    AccAnswer answer = AccAnswer::no;
    try {
        answer = co_await accConfirm(over ? over : this, accT(confirmKey), accT(textKey),
                                     accT(QStringLiteral("common.cancel")), accT(confirmKey), true);
    } catch (...) {
        // Asking cannot fail; should it, nothing is thrown away.
    }
    co_return answer == AccAnswer::yes;
}

QCoro::Task<bool> AccShellScreen::mayClose()
{
    if (!holdsWork())
        co_return true;
    QCoro::Task<bool> asking =
        mayDropWork(QStringLiteral("shell.closeAppConfirmForm"), QStringLiteral("shell.closeWindow"));
    co_return co_await std::move(asking);
}

QCoro::Task<> AccShellScreen::signOut()
{
    if (m_signingOut)
        co_return;
    m_signingOut = true;
    QPointer<AccShellScreen> self(this);
    // What the user typed (an open form, typed work elsewhere): signing out
    // asks first, and Cancel keeps everything.
    if (holdsWork()) {
        QCoro::Task<bool> asking =
            mayDropWork(QStringLiteral("shell.logoutConfirmForm"), QStringLiteral("common.logout"));
        const bool yes = co_await std::move(asking);
        if (!self)
            co_return;
        if (!yes || m_discarded) {
            m_signingOut = false;
            co_return;
        }
    }
    // Signing out does not fail; should it all the same, the sign-in still follows.
    const auto done = [this] {
        discardPages();
        Q_EMIT signedOut();
    };
    accRun(
        this, [repositories = repos()] { return repositories.auth().logout(); }, done,
        [done](const QString &) { done(); });
}
