#include "screens/acc_shell_screen.h"

#include "core/acc_api_exception.h"
#include "core/acc_network_errors.h"
#include "core/acc_request_scope.h"
#include "domain/repositories/acc_auth_repository.h"
#include "l10n/acc_l10n.h"
#include "screens/acc_app_update_gate.h"
#include "screens/acc_shell_drawer.h"
#include "screens/acc_shell_sidebar.h"
#include "screens/acc_shell_top_bar.h"
#include "services/acc_api.h"
#include "theme/acc_breakpoints.h"
#include "theme/acc_text.h"
#include "widgets/acc_filled_box.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// The page of a key until its module is hosted here: the page's name and,
// on the dashboard, the failure of the boot summary.
class AccShellPlaceholderPage : public QWidget
{
public:
    AccShellPlaceholderPage(AccShellNavigation::Nav nav, QWidget *parent)
        : QWidget(parent)
        , m_nav(std::move(nav))
    {
        setObjectName(QStringLiteral("shellPage_") + m_nav.key);
        auto *column = new QVBoxLayout(this);
        const int padding = AccBreakpoints(AccBreakpoints::wideFrom).pagePadding();
        column->setContentsMargins(padding, padding, padding, padding);
        column->setSpacing(8);
        auto *title = accStyledLabel(QString(), AccText::pageTitle, this);
        title->setObjectName(QStringLiteral("shellPageTitle"));
        title->setWordWrap(true);
        m_error = accStyledLabel(QString(), AccTextStyle{13, 600, AccColors::error, 0}, this);
        m_error->setObjectName(QStringLiteral("shellBootError"));
        m_error->setWordWrap(true);
        m_error->hide();
        column->addWidget(title);
        column->addWidget(m_error);
        column->addStretch(1);
        accOnLocaleChanged(title, [this, title] { title->setText(accT(m_nav.labelKey)); });
    }

    const QString &key() const { return m_nav.key; }

    void setBootError(const std::optional<QString> &error)
    {
        m_error->setText(error.value_or(QString()));
        m_error->setVisible(error.has_value());
    }

private:
    AccShellNavigation::Nav m_nav;
    QLabel *m_error = nullptr;
};

// Pages drawn on white rather than on the grey page background.
bool onWhite(const QString &key)
{
    return key == QLatin1String("dashboard") || key == QLatin1String("currency_exchange")
        || key == QLatin1String("items");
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
        m_gate = new AccAppUpdateGate(buildMainScreen(), [this] { checkAppUpdate(); }, m_updateStatus, nullptr, this);
        layout->addWidget(m_gate);
        applyCurrentKey();
        applyWidth();
    }

    loadBoot();
    checkAppUpdate();
}

AccShellScreen::~AccShellScreen() = default;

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
    m_pageArea = new QVBoxLayout;
    m_pageArea->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_pageArea, 1);
    row->addWidget(m_content, 1);

    connect(m_topBar, &AccShellTopBar::menuRequested, this, &AccShellScreen::openDrawer);
    connect(m_topBar, &AccShellTopBar::refreshRequested, this, [this] { loadBoot(); });
    connect(m_topBar, &AccShellTopBar::logoutRequested, this, [this] { logout(); });

    m_drawer = new AccShellDrawer(m_main);
    connect(m_sidebar, &AccShellSidebar::closeRequested, m_drawer, &AccShellDrawer::closeDrawer);
    return m_main;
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
    if (!m_navigation.isVisible(key) || key == m_currentKey)
        return;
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
    const std::optional<AccShellNavigation::Nav> nav = currentNav();
    if (!nav || !m_pageArea)
        return;
    auto *page = static_cast<AccShellPlaceholderPage *>(m_page);
    if (!page || page->key() != nav->key) {
        delete m_page;
        page = new AccShellPlaceholderPage(*nav, m_content);
        m_page = page;
        m_pageArea->addWidget(page);
        page->show();
    }
    page->setBootError(nav->key == QLatin1String("dashboard") ? m_bootError : std::nullopt);
}

AccRepositories &AccShellScreen::repos()
{
    if (!m_repos)
        m_repos = AccRepositories::load(m_api);
    return *m_repos;
}

void AccShellScreen::loadBoot()
{
    const AccRequestScope::Use inShell(AccRequestScope::of(this));
    bootLoad();
}

void AccShellScreen::checkAppUpdate()
{
    const AccRequestScope::Use inShell(AccRequestScope::of(this));
    updateCheck();
}

QCoro::Task<> AccShellScreen::bootLoad()
{
    QPointer<AccShellScreen> self(this);
    const quint64 sequence = ++m_bootSequence;
    m_bootError.reset();
    updatePageArea();
    // A copy of the bundle keeps the repository alive while the request runs.
    const AccRepositories repositories = repos();
    std::optional<QString> failure;
    try {
        const BootstrapEntity entity = co_await repositories.auth().bootstrap();
        if (!self || sequence != m_bootSequence)
            co_return;
        // An answer that holds nothing of a summary (a page that is not JSON,
        // a list) is a failed load, not an empty restaurant.
        if (entity.failure())
            failure = entity.failure();
        else
            m_boot = BootstrapResult(entity.raw().toJson());
    } catch (const AccApiException &error) {
        failure = error.message();
    } catch (const std::exception &error) {
        failure = AccNetworkErrors::friendlyMessage(error);
    } catch (...) {
        failure = AccNetworkErrors::friendlyMessage(std::runtime_error("unknown failure"));
    }
    if (!self || sequence != m_bootSequence)
        co_return;
    if (failure)
        m_bootError = failure;
    updatePageArea();
}

QCoro::Task<> AccShellScreen::updateCheck()
{
    QPointer<AccShellScreen> self(this);
    try {
        const AccAppUpdateStatus status = co_await m_api.checkAppUpdate();
        if (!self)
            co_return;
        m_updateStatus = status;
        if (m_gate)
            m_gate->setStatus(status);
    } catch (...) {
        // The check never fails; should it, the last answer stays.
    }
}

QCoro::Task<> AccShellScreen::logout()
{
    if (m_signingOut)
        co_return;
    m_signingOut = true;
    QPointer<AccShellScreen> self(this);
    const AccRepositories repositories = repos();
    try {
        co_await repositories.auth().logout();
    } catch (...) {
        // Signing out does not fail; should it all the same, the sign-in still follows.
    }
    if (self)
        Q_EMIT self->signedOut();
}
