#include "l10n/acc_locale_controller.h"
#include "l10n/acc_strings_data.h"
#include "screens/acc_korvane_accounting_app.h"
#include "services/acc_api.h"
#include "theme/acc_fonts.h"
#include "theme/acc_theme.h"
#include "widgets/acc_program_look.h"

#include <QApplication>
#include <QCoroTask>
#include <QEvent>
#include <QMessageBox>

#ifdef ACC_BENCH_PROBE
#include "acc_bench_probe.h"
#endif

#include <exception>
#include <functional>
#include <memory>

namespace {

// Runs `work` once, after the first paint of `window`, behind every event
// waiting then (the login card finishing its own paint among them): what the
// window and the login card do not need waits until they are on screen and
// ready to take a key, and does not compete with them for a processor.
class AfterFirstPaint : public QObject
{
public:
    AfterFirstPaint(QWidget &window, std::function<void()> work) : QObject(&window), m_work(std::move(work))
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::LowEventPriority);
        }
        return false;
    }

protected:
    void customEvent(QEvent *) override
    {
        m_work();
        deleteLater();
    }

private:
    std::function<void()> m_work;
};

// Nothing can run without the preferences or the token store: say why.
void showStartUpFailure(const std::exception &error)
{
    QMessageBox::critical(nullptr, QApplication::applicationName(), QString::fromUtf8(error.what()));
}

// Puts the sign-in gate below the caption bar and clears any sign-in token
// (every start needs a sign-in). The login screen does not wait for the
// once-per-run deletion of the old stored token, which can take a while on a
// desktop with a credential store: nothing reads a token before the sign-in.
QCoro::Task<> runRootView(KorvaneAccountingApp &window, AccApi &api)
{
    try {
        window.run(api);
        co_await api.saveToken(std::nullopt);
    } catch (const std::exception &error) {
        showStartUpFailure(error);
        QApplication::exit(1);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    // The labels of the remembered language and the system's font
    // configuration are read while Qt sets itself up.
    AccStringsData::readInBackground(AccLocaleController::storedLocale());
    accReadFontConfigurationInBackground();
    QApplication app(argc, argv);
    // The system's fonts are listed while the window is made.
    const AccFontDatabaseFill fontDatabaseFill;
    QApplication::setOrganizationName(QStringLiteral("Korvane"));
    QApplication::setApplicationName(QStringLiteral("Korvane Accounting"));
    QApplication::setApplicationVersion(QStringLiteral(ACC_APP_VERSION));

    try {
        // The remembered language, with the application's direction and Qt's own texts.
        AccLocaleController &localeController = *AccLocaleController::instance();
        accApplyProgramLook(&app, AccThemeFonts::registeredByCaller);

        // Declared before the window so that it is destroyed after it: the
        // facade and its network stack outlive every widget, also the tasks a
        // closing dialog resumes during the teardown. It is made after the
        // window is shown, as the start-up order asks.
        std::unique_ptr<AccApi> api;
        KorvaneAccountingApp window(localeController);
        // The interface's fonts, before the window's first layout sets its
        // text in them (making the window lays out no text).
        accRegisterInterfaceFonts();
        // The labels of the other languages are read on a thread of their
        // own, so that a change of language finds them read.
        new AfterFirstPaint(window, [] { AccStringsData::readAllInBackground(); });
        window.showMaximized();
        window.activateWindow();

        api = AccApi::load();
#ifdef ACC_BENCH_PROBE
        // Only in the bench's copy of the program (tools/bench), never in
        // the program a user runs.
        accInstallBenchProbe(window, *api);
#endif
        runRootView(window, *api);
        return app.exec();
    } catch (const std::exception &error) {
        showStartUpFailure(error);
        return 1;
    }
}
