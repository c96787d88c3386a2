#include "acc_bench_probe.h"

#include "screens/acc_login_screen.h"
#include "screens/acc_shell_screen.h"
#include "services/acc_api.h"
#include "utils/acc_bench_report.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

// Whether `object` is the login card's last control, the sign-in button,
// ready for typing.
bool isReadySignInButton(QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *login = qobject_cast<LoginScreen *>(w))
            return login->signInButton() == widget && login->loginIdField()->isEnabled();
    }
    return false;
}

// Signs in, reports the memory, visits the first ten pages of the navigation
// and reports the memory again. Polls every few milliseconds: a stage is done
// once what it waits for is on show and no request has been in flight for
// three polls in a row.
class SignInProbe : public QObject
{
public:
    SignInProbe(QWidget &window, AccApi &api, QString login, QString password)
        : QObject(&window), m_window(window), m_api(api), m_login(std::move(login)), m_password(std::move(password))
    {
        connect(&m_timer, &QTimer::timeout, this, &SignInProbe::poll);
        m_timer.start(10);
        m_started = accBenchNowNs();
    }

private:
    static constexpr int kPages = 10;
    static constexpr qint64 kStageLimitNs = 30'000'000'000;

    void poll()
    {
        if (accBenchNowNs() - m_started > kStageLimitNs)
            return fail();
        m_idlePolls = m_api.client().requestsInFlight() == 0 ? m_idlePolls + 1 : 0;
        auto *login = m_window.findChild<LoginScreen *>();
        auto *shell = m_window.findChild<AccShellScreen *>();
        switch (m_stage) {
        case Stage::signIn:
            if (login && login->isVisible() && login->loginIdField()->isEnabled()) {
                login->loginIdField()->setText(m_login);
                login->passwordField()->setText(m_password);
                login->passwordField()->setFocus();
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QCoreApplication::sendEvent(login->passwordField(), &enter);
                nextStage(Stage::shell);
            }
            break;
        case Stage::shell:
            if (login && !login->isBusy() && !login->error().isEmpty())
                return fail();
            if (shell && shell->isVisible() && settled()) {
                accBenchReportMemory("signed-in");
                if (m_signInOnly) {
                    // Left at once, without tearing anything down: a profile
                    // of the run ends at the sign-in.
                    std::fflush(stdout);
                    std::_Exit(0);
                }
                for (const AccShellNavigation::NavGroup &group : shell->visibleGroups())
                    for (const AccShellNavigation::Nav &nav : group.items)
                        if (m_keys.size() < kPages)
                            m_keys << nav.key;
                nextStage(Stage::pages);
            }
            break;
        case Stage::pages:
            if (!shell)
                return fail();
            if (m_next > 0 && (shell->currentKey() != m_keys[m_next - 1] || !settled()))
                break;
            if (m_next == m_keys.size()) {
                accBenchReport("pages", m_keys.size());
                accBenchReportMemory("pages");
                m_timer.stop();
                QCoreApplication::quit();
                break;
            }
            shell->selectNav(m_keys[m_next++]);
            m_idlePolls = 0;
            m_started = accBenchNowNs();
            break;
        }
    }

    bool settled() const { return m_idlePolls >= 3; }

    enum class Stage { signIn, shell, pages };

    void nextStage(Stage stage)
    {
        m_stage = stage;
        m_idlePolls = 0;
        m_started = accBenchNowNs();
    }

    void fail()
    {
        m_timer.stop();
        std::printf("acc-bench failed %s\n", m_stage == Stage::signIn ? "login-screen"
                                             : m_stage == Stage::shell ? "sign-in"
                                                                       : "pages");
        std::fflush(stdout);
        QCoreApplication::exit(2);
    }

    QWidget &m_window;
    AccApi &m_api;
    QString m_login;
    QString m_password;
    const bool m_signInOnly = !qEnvironmentVariableIsEmpty("ACC_BENCH_SIGNIN_ONLY");
    QTimer m_timer;
    Stage m_stage = Stage::signIn;
    qint64 m_started = 0;
    int m_idlePolls = 0;
    QStringList m_keys;
    int m_next = 0;
};

} // namespace

void accInstallBenchProbe(QWidget &window, AccApi &api)
{
    // The first paint of the window, and the login card drawn and ready for
    // typing: its last control painted, the frame flushed and the event loop
    // free again to take a key.
    if (!qEnvironmentVariableIsEmpty("ACC_BENCH_STARTUP"))
        qApp->installEventFilter(new AccBenchPaintProbe(window, isReadySignInButton, [] {
            accBenchReport("login-ready-ns", accBenchNowNs());
            QCoreApplication::quit();
        }, &window));
    const QString signIn = qEnvironmentVariable("ACC_BENCH_SIGNIN");
    const qsizetype colon = signIn.indexOf(u':');
    if (colon > 0)
        new SignInProbe(window, api, signIn.left(colon), signIn.mid(colon + 1));
}
