#include "core/acc_json_coercion.h"
#include "core/acc_session_watch.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "screens/acc_auth_gate.h"
#include "screens/acc_login_form.h"
#include "screens/acc_session_ended_bar.h"
#include "screens/acc_session_sign_in_dialog.h"
#include "screens/acc_shell_screen.h"
#include "screens/login_screen.h"
#include "screens/modules/inventory/acc_transfer_form_page.h"
#include "screens/modules/inventory/acc_transfer_form_state.h"
#include "screens/modules/inventory/acc_transfers_page.h"
#include "support/acc_pixels.h"
#include "support/acc_scripted_questions.h"
#include "support/acc_service_bench.h"
#include "support/acc_standin_demo.h"
#include "support/acc_test_runner.h"
#include "support/acc_typing.h"
#include "theme/acc_snack_bar.h"
#include "theme/acc_theme.h"
#include "widgets/acc_busy_button.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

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
    void pictures_data();
    void pictures();

private:
    void start(QSize size = {1280, 800});
    AccShellScreen *shell() const { return m_gate ? qobject_cast<AccShellScreen *>(m_gate->currentPage()) : nullptr; }
    AccSessionSignInDialog *signIn() const { return shell() ? shell()->sessionSignIn() : nullptr; }
    // A transfer from MAIN to KITCHEN with one line and notes, left for the
    // units page (a chip in the dock) and restored from there.
    AccTransferFormPage *halfTypedTransfer();
    // The service forgets the session; Save is pressed and refused.
    void saveRefused(AccTransferFormPage *form);
    int posts() const;

    std::unique_ptr<AccServiceBench> m_bench;
    std::unique_ptr<AccAuthGate> m_gate;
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
    buildAccTheme().apply(qApp);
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
    state->applyLineFromDialog(AccTransferLineDraft(3, QStringLiteral("CHK-01"), QStringLiteral("Whole chicken"), 2.5,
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
    QVERIFY(!shell()->sessionEndedBar()->isVisible());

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

    // Another refusal does not open it again by itself: the band does.
    QTest::mouseClick(form->saveButton(), Qt::LeftButton);
    QVERIFY(m_bench->settle());
    QCOMPARE(posts(), 2);
    QVERIFY(!signIn());
    const AccSnackBar *bar = AccSnackBar::current(form);
    QVERIFY(bar);
    QCOMPARE(bar->text(), band->messageLabel()->text());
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
