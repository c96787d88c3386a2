#include "core/acc_json_coercion.h"
#include "core/acc_session_watch.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "screens/acc_auth_gate.h"
#include "screens/acc_dashboard_screen.h"
#include "screens/acc_korvane_accounting_app.h"
#include "screens/acc_login_form.h"
#include "screens/acc_login_screen.h"
#include "screens/acc_session_ended_bar.h"
#include "screens/acc_session_sign_in_dialog.h"
#include "screens/acc_shell_screen.h"
#include "screens/modules/cash/acc_currency_exchange_page.h"
#include "screens/modules/inventory/acc_transfer_form_page.h"
#include "screens/modules/inventory/acc_unit_form_dialog.h"
#include "screens/modules/inventory/acc_transfer_form_state.h"
#include "screens/modules/inventory/acc_transfers_page.h"
#include "support/acc_pixels.h"
#include "support/acc_scripted_questions.h"
#include "support/acc_service_bench.h"
#include "support/acc_standin_demo.h"
#include "support/acc_tab_order.h"
#include "support/acc_test_runner.h"
#include "support/acc_typing.h"
#include "theme/acc_theme.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_caption_bar.h"
#include "widgets/acc_list_page.h"
#include "widgets/acc_number_edit.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_snack_bar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <memory>

// The service forgets the session while a transfer is half typed and kept as
// a work session: the save is refused with the program's own text, the
// sign-in opens over the shell with the login filled in, and the same person
// goes on where the work stands; another person is asked first and gets a
// shell of their own; Cancel keeps everything under a band that offers the
// sign-in again. The whole program from its sign-in gate, against the demo.
class TstAccSessionSignIn : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void samePersonGoesOnWithTheTypedForm();
    void anotherPersonIsAskedFirst();
    void cancelKeepsTheWorkUnderTheBand();
    void bandTakesItsTabPlace_data();
    void bandTakesItsTabPlace();
    void cancelOverADialogThenSaveOpensItAgain();
    void failedReadsReadAgainAfterSignIn();
    void closingAsksAboutOpenWork();
    void pictures_data();
    void pictures();

private:
    void start(QSize size = {1280, 800});
    // The program's window, signed in as the demo's manager.
    KorvaneAccountingApp *startWindow();
    // The form dialog of the units page's Add, `code` and a name typed.
    AccUnitFormDialog *typedUnitDialog(const QString &code);
    // Signs in again over the shell as the demo's manager.
    void signInAgainAsManager();
    int writesTo(const QByteArray &path) const;
    AccShellScreen *shell() const
    {
        AccAuthGate *gate = m_window ? m_window->gate() : m_gate.get();
        return gate ? gate->shell() : nullptr;
    }
    AccSessionSignInDialog *signIn() const { return shell() ? shell()->sessionSignIn() : nullptr; }
    // Whether the band telling that the session has ended shows; a band not built yet does not.
    bool bandShown() const { return shell() && shell()->sessionEndedBar() && shell()->sessionEndedBar()->isVisible(); }
    // A transfer from MAIN to KITCHEN with one line and notes, left for the
    // units page (a chip in the dock) and restored from there.
    AccTransferFormPage *halfTypedTransfer();
    // The service forgets the session; Save is pressed and refused.
    void saveRefused(AccTransferFormPage *form);
    int posts() const;

    std::unique_ptr<AccServiceBench> m_bench;
    std::unique_ptr<AccAuthGate> m_gate;
    std::unique_ptr<KorvaneAccountingApp> m_window;
    std::unique_ptr<AccScriptedQuestions> m_questions;
};

namespace {

const QByteArray kTransfers = "/api/v1/accounting/transfers";
const QString kNotes = QStringLiteral("للمطبخ — نصف مكتوب");

const AccJsonObject *warehouse(const AccTransferFormState *state, const char *code)
{
    for (const AccJsonObject &row : state->warehouses()) {
        if (asString(row, "code") == QLatin1String(code))
            return &row;
    }
    return nullptr;
}

} // namespace

void TstAccSessionSignIn::initTestCase()
{
    accApplyProgramLook(qApp);
    // A test closes the program's window: the run goes on.
    QApplication::setQuitOnLastWindowClosed(false);
}

void TstAccSessionSignIn::init()
{
    AccLocaleController::instance()->setLocale(AccLocale::en);
    m_questions = std::make_unique<AccScriptedQuestions>();
}

void TstAccSessionSignIn::cleanup()
{
    if (AccSessionSignInDialog *dialog = signIn())
        dialog->done(0);
    if (m_bench) {
        m_bench->standin().releaseHeld();
        QVERIFY(m_bench->settle());
    }
    m_gate.reset();
    m_window.reset();
    QCoreApplication::processEvents();
    m_bench.reset();
    m_questions.reset();
    AccLocaleController::instance()->setLocale(AccLocale::en);
}

// The program from its gate, signed in as the demo's manager.
void TstAccSessionSignIn::start(QSize size)
{
    m_bench = std::make_unique<AccServiceBench>(AccServiceBenchOptions{.demo = true, .signedIn = false});
    m_gate = std::make_unique<AccAuthGate>(m_bench->api(), *AccLocaleController::instance());
    m_gate->resize(size);
    m_gate->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_gate.get()));
    QVERIFY(accWaitUntil([this] { return m_gate->loginScreen(); }));
    LoginScreen *login = m_gate->loginScreen();
    accTypeText(login->loginIdField(), QString::fromLatin1(kAccDemoLogin));
    accTypeText(login->passwordField(), QString::fromLatin1(kAccDemoPassword));
    QTest::mouseClick(login->signInButton(), Qt::LeftButton);
    QVERIFY(accWaitUntil([this] { return shell(); }, 20000));
    QCOMPARE(shell()->loginId(), QString::fromLatin1(kAccDemoLogin));
    QVERIFY(m_bench->settle());
}

AccTransferFormPage *TstAccSessionSignIn::halfTypedTransfer()
{
    shell()->navigateTo(QStringLiteral("transfers"));
    auto *page = qobject_cast<AccTransfersPage *>(shell()->hostedPage(QStringLiteral("transfers")));
    if (!page || !m_bench->settle())
        return nullptr;
    page->openForm();
    AccTransferFormPage *form = page->form();
    if (!form)
        return nullptr;
    AccTransferFormState *state = form->state();
    if (!accWaitUntil([state] { return !state->loading() && !state->stockLoading(); }, 20000))
        return nullptr;
    state->setFromWarehouse(warehouse(state, "MAIN"));
    state->setToWarehouse(warehouse(state, "KITCHEN"));
    if (!accWaitUntil([state] { return !state->stockLoading(); }, 20000))
        return nullptr;
    state->applyLineFromDialog(AccStockLineDraft(3, QStringLiteral("CHK-01"), QStringLiteral("Whole chicken"), 2.5,
                                                    state->availableQtyByItemId().value(3, 0)),
                               std::nullopt, std::nullopt);
    accTypeText(form->notesEdit(), kNotes);
    // A work session: the dock keeps it while another page is shown.
    shell()->navigateTo(QStringLiteral("units"));
    if (!m_bench->settle() || shell()->work().dockSessions().size() != 1)
        return nullptr;
    shell()->navigateTo(QStringLiteral("transfers"));
    return page->form() == form ? form : nullptr;
}

void TstAccSessionSignIn::saveRefused(AccTransferFormPage *form)
{
    accDemoForgetSessions(m_bench->standin());
    m_bench->standin().clearRequests();
    QTest::mouseClick(form->saveButton(), Qt::LeftButton);
    QVERIFY(accWaitUntil([this] { return signIn() && signIn()->isVisible(); }, 20000));
    QVERIFY(m_bench->settle());
    QCOMPARE(posts(), 1);
    QVERIFY(AccSessionWatch::refused());
}

KorvaneAccountingApp *TstAccSessionSignIn::startWindow()
{
    m_bench = std::make_unique<AccServiceBench>(AccServiceBenchOptions{.demo = true, .signedIn = false});
    m_window = std::make_unique<KorvaneAccountingApp>(*AccLocaleController::instance());
    m_window->setGeometry(40, 40, 1280, 800);
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        return nullptr;
    m_window->run(m_bench->api());
    if (!accWaitUntil([this] { return m_window->gate()->loginScreen(); }))
        return nullptr;
    LoginScreen *login = m_window->gate()->loginScreen();
    accTypeText(login->loginIdField(), QString::fromLatin1(kAccDemoLogin));
    accTypeText(login->passwordField(), QString::fromLatin1(kAccDemoPassword));
    QTest::mouseClick(login->signInButton(), Qt::LeftButton);
    if (!accWaitUntil([this] { return shell(); }, 20000) || !m_bench->settle())
        return nullptr;
    return m_window.get();
}

AccUnitFormDialog *TstAccSessionSignIn::typedUnitDialog(const QString &code)
{
    shell()->navigateTo(QStringLiteral("units"));
    if (!m_bench->settle())
        return nullptr;
    QWidget *page = shell()->hostedPage(QStringLiteral("units"));
    QPushButton *add = page ? page->findChild<QPushButton *>(QStringLiteral("accPageAdd")) : nullptr;
    if (!add || !accWaitUntil([add] { return add->isVisible() && add->isEnabled(); }))
        return nullptr;
    QTest::mouseClick(add, Qt::LeftButton);
    AccUnitFormDialog *dialog = nullptr;
    if (!accWaitUntil([&] { return (dialog = page->findChild<AccUnitFormDialog *>()) && dialog->isVisible(); }))
        return nullptr;
    accTypeText(dialog->codeField(), code);
    accTypeText(dialog->nameEnField(), QStringLiteral("Tray"));
    dialog->nameEnField()->setFocus();
    return dialog;
}

void TstAccSessionSignIn::signInAgainAsManager()
{
    AccSessionSignInDialog *dialog = signIn();
    QVERIFY(dialog);
    accTypeText(dialog->form()->passwordField(), QString::fromLatin1(kAccDemoPassword));
    QTest::mouseClick(dialog->form()->signInButton(), Qt::LeftButton);
    QVERIFY(accWaitUntil([this] { return !signIn(); }, 20000));
    QVERIFY(m_bench->settle());
}

int TstAccSessionSignIn::writesTo(const QByteArray &path) const
{
    int count = 0;
    for (const AccRecordedRequest &request : m_bench->standin().requests())
        count += request.verb != "GET" && request.path == path ? 1 : 0;
    return count;
}

int TstAccSessionSignIn::posts() const
{
    int count = 0;
    for (const AccRecordedRequest &request : m_bench->standin().requests())
        count += request.verb == "POST" && request.path == kTransfers ? 1 : 0;
    return count;
}

void TstAccSessionSignIn::samePersonGoesOnWithTheTypedForm()
{
    start();
    AccTransferFormPage *form = halfTypedTransfer();
    QVERIFY(form);
    const qsizetype stored = m_bench->standin().collection("transfers").rows().size();
    saveRefused(form);
    // The refusal in the language shown, not the service's "Unauthenticated.":
    // the sign-in over the shell says it, and the form's bar with the same
    // text has given way to it (one with another text would stay).
    QVERIFY(!AccSnackBar::current(form));

    // The sign-in over the shell: the login filled in, the password to type.
    AccSessionSignInDialog *dialog = signIn();
    QCOMPARE(dialog->titleLabel()->text(), QStringLiteral("Session ended"));
    QCOMPARE(dialog->messageLabel()->text(),
             QStringLiteral("Your session has ended. Sign in again to go on; your open work is kept."));
    QCOMPARE(dialog->form()->loginIdField()->text(), QString::fromLatin1(kAccDemoLogin));
    QCOMPARE(dialog->focusWidget(), dialog->form()->passwordField());
    // A wrong password is refused in the card; nothing else changes.
    accTypeText(dialog->form()->passwordField(), QStringLiteral("wrong"));
    QTest::keyClick(dialog->form()->passwordField(), Qt::Key_Return);
    QVERIFY(accWaitUntil([dialog] { return !dialog->form()->error().isEmpty() && !dialog->form()->isBusy(); }));
    QCOMPARE(dialog->form()->error(), QStringLiteral("بيانات الدخول غير صحيحة"));
    QCOMPARE(signIn(), dialog);

    dialog->form()->passwordField()->clear();
    accTypeText(dialog->form()->passwordField(), QString::fromLatin1(kAccDemoPassword));
    m_bench->standin().clearRequests();
    QTest::mouseClick(dialog->form()->signInButton(), Qt::LeftButton);
    QVERIFY(accWaitUntil([this] { return !signIn(); }, 20000));
    QVERIFY(m_bench->settle());
    // Only the sign-in went out: nothing was sent again by itself.
    QCOMPARE(m_bench->standin().count(), 1);
    QCOMPARE(m_bench->standin().last().path, QByteArray("/api/v1/accounting/auth/login"));
    QVERIFY(!AccSessionWatch::refused());
    QVERIFY(!bandShown());

    // Every page, work session and typed field as it was.
    QCOMPARE(shell()->currentKey(), QStringLiteral("transfers"));
    QCOMPARE(shell()->work().sessions().size(), 1);
    AccTransferFormState *state = form->state();
    QCOMPARE(form->notesEdit()->text(), kNotes);
    QCOMPARE(state->lines().size(), 1);
    QCOMPARE(state->lines().first().qty(), 2.5);
    QCOMPARE(asString(*warehouse(state, "MAIN"), "code"), QStringLiteral("MAIN"));

    // The repeated save goes out once, with the new token, and is stored.
    QTest::mouseClick(form->saveButton(), Qt::LeftButton);
    QVERIFY(accWaitUntil([this, stored] {
        return m_bench->standin().collection("transfers").rows().size() == size_t(stored + 1);
    }, 20000));
    QVERIFY(m_bench->settle());
    QCOMPARE(posts(), 1);
    const AccJson &saved = m_bench->standin().collection("transfers").rows().back();
    QCOMPARE(QString::fromStdString(saved["notes"].get<std::string>()), kNotes);
}

void TstAccSessionSignIn::anotherPersonIsAskedFirst()
{
    start();
    AccTransferFormPage *form = halfTypedTransfer();
    QVERIFY(form);
    saveRefused(form);
    AccSessionSignInDialog *dialog = signIn();
    dialog->form()->loginIdField()->clear();
    accTypeText(dialog->form()->loginIdField(), QString::fromLatin1(kAccDemoCashierLogin));
    accTypeText(dialog->form()->passwordField(), QString::fromLatin1(kAccDemoCashierPassword));
    m_bench->standin().clearRequests();

    // Asked first; no keeps the work, and nobody signs in.
    m_questions->answer(0);
    QTest::mouseClick(dialog->form()->signInButton(), Qt::LeftButton);
    QVERIFY(accWaitUntil([this] { return !m_questions->asked().isEmpty(); }));
    QCOMPARE(m_questions->asked().first().title, QStringLiteral("Sign in as another person"));
    QCOMPARE(m_questions->asked().first().choices.last(), QStringLiteral("Close the work and sign in"));
    QVERIFY(m_questions->asked().first().destructive);
    QVERIFY(m_bench->settle());
    QCOMPARE(m_bench->standin().count(), 0);
    QCOMPARE(signIn(), dialog);
    QCOMPARE(form->notesEdit()->text(), kNotes);

    // Yes: the work goes, as at a sign-out, and the cashier's own shell comes.
    AccShellScreen *old = shell();
    m_questions->answer(1);
    QTest::mouseClick(dialog->form()->signInButton(), Qt::LeftButton);
    QVERIFY(accWaitUntil([this, old] { return shell() && shell() != old; }, 20000));
    QVERIFY(m_bench->settle());
    QCOMPARE(m_bench->standin().requestsTo("/api/v1/accounting/auth/login"), 1);
    QCOMPARE(shell()->loginId(), QString::fromLatin1(kAccDemoCashierLogin));
    QVERIFY(shell()->work().sessions().isEmpty());
    QVERIFY(!shell()->can(QStringLiteral("transfers")));
    QVERIFY(shell()->can(QStringLiteral("cash")));
    QCOMPARE(m_bench->api().createdByName(), QStringLiteral("أمين الصندوق"));
    QVERIFY(!AccSessionWatch::refused());
    QVERIFY(!signIn());
}

void TstAccSessionSignIn::cancelKeepsTheWorkUnderTheBand()
{
    start();
    AccTransferFormPage *form = halfTypedTransfer();
    QVERIFY(form);
    saveRefused(form);
    AccSessionSignInDialog *dialog = signIn();
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    QVERIFY(accWaitUntil([this] { return !signIn(); }));
    AccSessionEndedBar *band = shell()->sessionEndedBar();
    QVERIFY(band->isVisible());
    QCOMPARE(band->messageLabel()->text(),
             QStringLiteral("Your session has ended. Sign in again to go on; your open work is kept."));
    QCOMPARE(form->notesEdit()->text(), kNotes);
    QCOMPARE(shell()->work().sessions().size(), 1);

    // Another refusal opens it again by itself, and the band gives way to it.
    QTest::mouseClick(form->saveButton(), Qt::LeftButton);
    QVERIFY(accWaitUntil([this] { return signIn() && signIn()->isVisible(); }, 20000));
    QVERIFY(m_bench->settle());
    QCOMPARE(posts(), 2);
    QVERIFY(!band->isVisible());
    QVERIFY(!AccSnackBar::current(form));
    QTest::mouseClick(signIn()->cancelButton(), Qt::LeftButton);
    QVERIFY(accWaitUntil([this] { return !signIn(); }));
    QVERIFY(band->isVisible());
    // The band's Sign in opens it too.
    QTest::mouseClick(band->signInButton(), Qt::LeftButton);
    QVERIFY(accWaitUntil([this] { return signIn() && signIn()->isVisible(); }));
    QVERIFY(!band->isVisible());
    // Escape closes it as Cancel does.
    QTest::keyClick(signIn()->form()->passwordField(), Qt::Key_Escape);
    QVERIFY(accWaitUntil([this] { return !signIn(); }));
    QVERIFY(band->isVisible());

    // Signing out on purpose (the top bar is hidden over the form) still asks first.
    m_questions->answer(0);
    shell()->logout();
    QVERIFY(accWaitUntil([this] { return !m_questions->asked().isEmpty(); }));
    QCOMPARE(m_questions->asked().last().text, accT(QStringLiteral("shell.logoutConfirmForm")));
    QVERIFY(shell());
    QCOMPARE(form->notesEdit()->text(), kNotes);
}

void TstAccSessionSignIn::bandTakesItsTabPlace_data()
{
    QTest::addColumn<bool>("leaveTheFirstPage");
    QTest::newRow("on the page shown at sign-in") << false;
    QTest::newRow("after leaving it") << true;
}

// The band is built the first time it shows; its Sign in comes in the Tab
// order after every stop built at sign-in and before those of the pages
// opened since, where the band built with the shell stood.
void TstAccSessionSignIn::bandTakesItsTabPlace()
{
    QFETCH(bool, leaveTheFirstPage);
    start();
    QVERIFY(!shell()->sessionEndedBar());
    QList<QPointer<QWidget>> builtAtSignIn;
    for (QWidget *widget : shell()->findChildren<QWidget *>())
        builtAtSignIn.append(widget);
    if (leaveTheFirstPage) {
        AccTransferFormPage *form = halfTypedTransfer();
        QVERIFY(form);
        saveRefused(form);
    } else {
        accDemoForgetSessions(m_bench->standin());
        shell()->loadBoot();
        QVERIFY(accWaitUntil([this] { return signIn() && signIn()->isVisible(); }, 20000));
        QVERIFY(m_bench->settle());
    }
    QList<QWidget *> stops = accTabStopsAfter(m_gate.get(), 1000);
    QTest::mouseClick(signIn()->cancelButton(), Qt::LeftButton);
    QVERIFY(accWaitUntil([this] { return !signIn(); }));
    QVERIFY(bandShown());

    const auto later = [&builtAtSignIn](QWidget *stop) {
        return std::none_of(builtAtSignIn.cbegin(), builtAtSignIn.cend(),
                            [stop](const QPointer<QWidget> &built) { return built == stop; });
    };
    stops.insert(std::find_if(stops.begin(), stops.end(), later) - stops.begin(), shell()->sessionEndedBar()->signInButton());
    QCOMPARE(accTabStopsAfter(m_gate.get(), 1000), stops);
}

// The session ends while a form dialog is open: its Save is refused and the
// sign-in comes over the dialog, which stays seen behind it; Cancel gives the
// keyboard back to the dialog's field, and the next refused Save opens the
// sign-in again (the band it leaves would stand behind the dialog). Signing
// in sends nothing again; the user's next Save stores the unit once.
void TstAccSessionSignIn::cancelOverADialogThenSaveOpensItAgain()
{
    start();
    AccUnitFormDialog *dialog = typedUnitDialog(QStringLiteral("TRY"));
    QVERIFY(dialog);
    const QByteArray units = "/api/v1/accounting/units";
    accDemoForgetSessions(m_bench->standin());
    m_bench->standin().clearRequests();
    dialog->save();
    QVERIFY(accWaitUntil([this] { return signIn() && signIn()->isVisible(); }, 20000));
    QVERIFY(m_bench->settle());
    QCOMPARE(writesTo(units), 1);
    QCOMPARE(signIn()->coveredWindow(), dialog);
    QVERIFY(dialog->isVisible());

    QTest::mouseClick(signIn()->cancelButton(), Qt::LeftButton);
    QVERIFY(accWaitUntil([this] { return !signIn(); }));
    QVERIFY(accWaitUntil([dialog] { return QApplication::focusWidget() == dialog->nameEnField(); }));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1"));
    QCOMPARE(dialog->nameEnField()->text(), QStringLiteral("Tray1"));

    dialog->save();
    QVERIFY(accWaitUntil([this] { return signIn() && signIn()->isVisible(); }, 20000));
    QVERIFY(m_bench->settle());
    QCOMPARE(writesTo(units), 2);
    signInAgainAsManager();
    QCOMPARE(writesTo(units), 2);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->codeField()->text(), QStringLiteral("TRY"));
    QVERIFY(accWaitUntil([dialog] { return QApplication::focusWidget() == dialog->nameEnField(); }));

    const QPointer<AccUnitFormDialog> open(dialog);
    dialog->save();
    QVERIFY(accWaitUntil([open] { return !open || !open->isVisible(); }, 20000));
    QVERIFY(m_bench->settle());
    QCOMPARE(writesTo(units), 3);
}

// A list and the dashboard's figures read while the session had ended fail
// and open the sign-in; once the same person has signed in they read again
// by themselves, and show with no Retry pressed. Nothing is written.
void TstAccSessionSignIn::failedReadsReadAgainAfterSignIn()
{
    start();
    const QPointer<AccDashboardScreen> dashboard = shell()->findChild<AccDashboardScreen *>();
    QVERIFY(dashboard);
    QVERIFY(accWaitUntil([dashboard] { return !dashboard->isLoadingDaily() && !dashboard->dailyError(); }, 20000));
    accDemoForgetSessions(m_bench->standin());
    dashboard->loadDaily();
    QVERIFY(accWaitUntil([this] { return signIn() && signIn()->isVisible(); }, 20000));
    QVERIFY(accWaitUntil([dashboard] { return dashboard->dailyError().has_value(); }));
    signInAgainAsManager();
    QVERIFY(accWaitUntil([dashboard] { return dashboard && !dashboard->isLoadingDaily() && !dashboard->dailyError(); },
                         20000));

    accDemoForgetSessions(m_bench->standin());
    shell()->navigateTo(QStringLiteral("units"));
    QVERIFY(accWaitUntil([this] { return signIn() && signIn()->isVisible(); }, 20000));
    auto *list = qobject_cast<AccListPage *>(shell()->hostedPage(QStringLiteral("units")));
    QVERIFY(list);
    QVERIFY(accWaitUntil([list] { return list->errorText().has_value(); }));
    m_bench->standin().clearRequests();
    signInAgainAsManager();
    QVERIFY(accWaitUntil([list] { return !list->isLoading() && !list->errorText() && !list->shownIds().isEmpty(); },
                         20000));
    QVERIFY(m_bench->standin().requestsTo("/api/v1/accounting/units") >= 1);
    for (const AccRecordedRequest &request : m_bench->standin().requests())
        QVERIFY2(request.verb == "GET" || request.path == "/api/v1/accounting/auth/login", request.path.constData());
}

// The window's own buttons stay its controls over a dialog, and closing the
// program asks about open work as signing out does: at once without work;
// with a typed dialog open, by the dialog's caption, Cancel keeping all and
// the confirm closing; with an amount typed on the currency exchange page,
// from the sign-in card the session's end opened.
void TstAccSessionSignIn::closingAsksAboutOpenWork()
{
    KorvaneAccountingApp *window = startWindow();
    QVERIFY(window);
    // No work: the close is not held.
    QCloseEvent unheld;
    QApplication::sendEvent(window, &unheld);
    QVERIFY(unheld.isAccepted());

    AccUnitFormDialog *dialog = typedUnitDialog(QStringLiteral("TRY"));
    QVERIFY(dialog);
    AccCaptionBar *caption = dialog->captionBar();
    QVERIFY(caption && caption->isVisible());
    QCOMPARE(caption->mapTo(dialog, QPoint(0, 0)), QPoint(0, 0));
    QCOMPARE(caption->width(), window->width());
    QTest::mouseClick(caption->maximizeButton(), Qt::LeftButton);
    QVERIFY(accWaitUntil([window] { return window->isMaximized(); }));
    QTest::mouseClick(caption->maximizeButton(), Qt::LeftButton);
    QVERIFY(accWaitUntil([window] { return !window->isMaximized(); }));

    m_questions->answer(0);
    QTest::mouseClick(caption->closeButton(), Qt::LeftButton);
    QVERIFY(accWaitUntil([this] { return !m_questions->asked().isEmpty(); }));
    QCOMPARE(m_questions->asked().last().title, QStringLiteral("Close window"));
    QCOMPARE(m_questions->asked().last().text,
             QStringLiteral("Close the program? Unsaved changes in open windows will be lost."));
    QVERIFY(window->isVisible());
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->codeField()->text(), QStringLiteral("TRY"));
    dialog->reject();
    QVERIFY(accWaitUntil([dialog] { return !dialog->isVisible(); }));

    // An amount typed on a page is work too: signing out asks.
    shell()->navigateTo(QStringLiteral("currency_exchange"));
    QVERIFY(m_bench->settle());
    auto *exchange = qobject_cast<AccCurrencyExchangePage *>(shell()->hostedPage(QStringLiteral("currency_exchange")));
    QVERIFY(exchange);
    QLineEdit *amount = exchange->fromAmountField();
    QVERIFY(accWaitUntil([amount] { return amount->isVisible() && amount->isEnabled(); }, 20000));
    accTypeText(amount, QStringLiteral("250"));
    m_questions->clearAsked();
    shell()->logout();
    QVERIFY(accWaitUntil([this] { return !m_questions->asked().isEmpty(); }));
    QCOMPARE(m_questions->asked().last().text, accT(QStringLiteral("shell.logoutConfirmForm")));
    QVERIFY(shell());

    // The session ends; the close button of the sign-in card's caption asks,
    // and the confirm ends the program.
    accDemoForgetSessions(m_bench->standin());
    shell()->loadBoot();
    QVERIFY(accWaitUntil([this] { return signIn() && signIn()->isVisible(); }, 20000));
    QVERIFY(signIn()->captionBar());
    m_questions->clearAsked();
    m_questions->answer(1);
    QTest::mouseClick(signIn()->captionBar()->closeButton(), Qt::LeftButton);
    QVERIFY(accWaitUntil([window] { return !window->isVisible(); }));
    QCOMPARE(m_questions->asked().size(), 1);
    QCOMPARE(m_questions->asked().last().title, QStringLiteral("Close window"));
}

void TstAccSessionSignIn::pictures_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("openedIn"); // the language shown when the session ended
    for (const auto &[language, code] : {std::pair{AccLocale::ar, "ar"}, std::pair{AccLocale::en, "en"}}) {
        for (const QSize size : {QSize(1366, 768), QSize(1024, 700)}) {
            const QString name = QStringLiteral("session-%1-%2x%3").arg(QLatin1String(code)).arg(size.width()).arg(size.height());
            QTest::newRow(qPrintable(name)) << int(language) << size << name << int(language);
        }
    }
    // The language changed while the sign-in is open.
    QTest::newRow("session-en-after-ar") << int(AccLocale::en) << QSize(1366, 768)
                                         << QStringLiteral("session-en-after-ar-1366x768") << int(AccLocale::ar);
    QTest::newRow("session-ar-after-en") << int(AccLocale::ar) << QSize(1024, 700)
                                         << QStringLiteral("session-ar-after-en-1024x700") << int(AccLocale::en);
}

// The sign-in over the shell and, once cancelled, the band across the top,
// with the half-typed transfer behind.
void TstAccSessionSignIn::pictures()
{
    ACC_PICTURES_ONLY();
    QFETCH(int, language);
    QFETCH(QSize, size);
    QFETCH(QString, name);
    QFETCH(int, openedIn);
    AccLocaleController::instance()->setLocale(AccLocale(AccLocale::Value(openedIn)));
    start(size);
    AccTransferFormPage *form = halfTypedTransfer();
    QVERIFY(form);
    saveRefused(form);
    AccSessionSignInDialog *dialog = signIn();
    AccLocaleController::instance()->setLocale(AccLocale(AccLocale::Value(language)));
    QCoreApplication::processEvents();
    QCOMPARE(dialog->messageLabel()->text(), accT(QStringLiteral("common.sessionEnded")));
    QCOMPARE(dialog->layoutDirection(), language == AccLocale::ar ? Qt::RightToLeft : Qt::LeftToRight);
    QVERIFY(accSavePicture(dialog->grab().toImage(), name + QStringLiteral("-sign-in.png")));
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    QVERIFY(accWaitUntil([this] { return !signIn(); }));
    QCoreApplication::processEvents();
    QCOMPARE(shell()->sessionEndedBar()->messageLabel()->text(), accT(QStringLiteral("common.sessionEnded")));
    QVERIFY(accSavePicture(m_gate->grab().toImage(), name + QStringLiteral("-band.png")));
}

QTEST_MAIN(TstAccSessionSignIn)
#include "tst_acc_session_sign_in.moc"
