#include "screens/acc_auth_gate.h"

#include "screens/acc_login_screen.h"
#include "screens/acc_shell_screen.h"
#include "theme/acc_spinner.h"
#include "widgets/acc_accessibility.h"

#include <QTimer>
#include <QVBoxLayout>

namespace {

// A plain white page with the spinner in its middle.
QWidget *loadingPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("accGateLoading"));
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, Qt::white);
    page->setPalette(palette);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(new AccSpinner(page), 0, Qt::AlignCenter);
    return page;
}

} // namespace

AccAuthGate::AccAuthGate(AccApi &api, AccLocaleController &localeController, QWidget *parent)
    : QWidget(parent), m_api(api), m_localeController(localeController)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    setPage(loadingPage());
    // Getting ready needs no work of its own: the login screen follows on the
    // next turn of the event loop.
    QTimer::singleShot(0, this, [this] {
        m_loading = false;
        showLogin();
    });
}

LoginScreen *AccAuthGate::loginScreen() const
{
    return qobject_cast<LoginScreen *>(m_page.data());
}

AccShellScreen *AccAuthGate::shell() const
{
    return qobject_cast<AccShellScreen *>(m_page.data());
}

void AccAuthGate::showLogin()
{
    // Screens are made inside the gate: a widget moved under another parent
    // has its style worked out again for every widget it holds.
    auto *login = new LoginScreen(m_api, m_localeController, this);
    connect(login, &LoginScreen::signedIn, this, &AccAuthGate::showSignedIn);
    setPage(login);
}

void AccAuthGate::showSignedIn(const QString &restaurantName, const QStringList &permissions, const QString &loginId)
{
    setPage(buildShell(restaurantName, permissions, loginId));
}

QWidget *AccAuthGate::buildShell(const QString &restaurantName, const QStringList &permissions,
                                 const QString &loginId)
{
    auto *page = new AccShellScreen(m_api, m_localeController, restaurantName, permissions, this);
    page->setLoginId(loginId);
    connect(page, &AccShellScreen::signedOut, this, &AccAuthGate::showLogin);
    connect(page, &AccShellScreen::signedInAsAnother, this, &AccAuthGate::showSignedIn);
    return page;
}

void AccAuthGate::setPage(QWidget *page)
{
    if (m_page) {
        // The old page may still be inside one of its own handlers.
        m_layout->removeWidget(m_page);
        m_page->hide();
        m_page->deleteLater();
    }
    m_page = page;
    m_layout->addWidget(page);
    page->show();
    // The new screen's first field, or the shown page's table, takes the
    // focus: nothing is left without it.
    QWidget *start = page;
    if (auto *shell = qobject_cast<AccShellScreen *>(page))
        if (QWidget *hosted = shell->hostedPage(shell->currentKey()))
            start = hosted;
    accFocusFirst(start);
}
