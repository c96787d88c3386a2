#include "l10n/acc_locale_controller.h"
#include "screens/acc_korvane_accounting_app.h"
#include "services/acc_api.h"
#include "theme/acc_fonts.h"
#include "theme/acc_theme.h"
#include "widgets/acc_program_look.h"

#include <QApplication>
#include <QCoroTask>
#include <QMessageBox>

#ifdef ACC_BENCH_PROBE
#include "acc_bench_probe.h"
#endif

#include <exception>
#include <memory>

namespace {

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
    // The system's font configuration is read while Qt sets itself up.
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
