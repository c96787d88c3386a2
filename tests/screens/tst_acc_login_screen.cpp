#include "l10n/acc_locale_controller.h"
#include "screens/acc_auth_gate.h"
#include "screens/acc_korvane_accounting_app.h"
#include "screens/acc_language_button.h"
#include "screens/acc_login_screen.h"
#include "screens/acc_shell_screen.h"
#include "services/acc_api.h"
#include "support/acc_pixels.h"
#include "support/acc_service_bench.h"
#include "support/acc_typing.h"
#include "theme/acc_spinner.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// The login screen over the stand-in service, and the gate that hosts it.
class TstLoginScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void enterInTheIdentifierMovesToThePassword();
    void enterInThePasswordSignsInWithTheTextsAsTyped();
    void failureKeepsTheTextsAndShowsTheReason_data();
    void failureKeepsTheTextsAndShowsTheReason();
    void busyShowsTheSpinnerAndTakesNoSecondSignIn_data();
    void busyShowsTheSpinnerAndTakesNoSecondSignIn();
    void answerWithoutATokenSignsNobodyIn_data();
    void answerWithoutATokenSignsNobodyIn();
    void successHandsOverTheRightsAndTheName_data();
    void successHandsOverTheRightsAndTheName();
    void identifierIsTypedLeftToRightInArabic();
    void passwordFollowsTheDirection_data();
    void passwordFollowsTheDirection();
    void gateSignsInAndOutAgainstTheDemo();
    void noRightsStillSignsOut();
    void destroyedWhileSigningIn();

private:
    // A shown, active login screen over the stand-in (or over a service that
    // cannot be reached).
    void openScreen(bool unreachable = false);
    // Shows `window` with its gate over the stand-in; the gate once it shows
    // the login screen, else null.
    AccAuthGate *openGate(KorvaneAccountingApp &window);
    int loginRequests() const;

    // Declared first so that it is destroyed last: the screen is built over this bench's api().
    std::unique_ptr<AccServiceBench> m_bench;
    std::unique_ptr<LoginScreen> m_screen;
};

namespace {

// How long a test waits for an answer of the stand-in: generous, for a busy
// machine running the sanitiser build.
constexpr int answerMs = 20000;

AccLocaleController &controller()
{
    return *AccLocaleController::instance();
}

// Builds the body of a successful sign-in with a fixed token and actor. A null restaurant leaves
// the key out altogether instead of sending null, which is how a test gets an answer without a
// restaurant.
AccJson loginAnswer(const AccJson &restaurant, const AccJson &permissions)
{
    AccJson answer = {{"token", "tok-1"},
                      {"actor", {{"id", 4}, {"name", "Sara"}, {"permissions", permissions}}}};
    if (!restaurant.is_null())
        answer["restaurant"] = restaurant;
    return answer;
}

} // namespace

// Prepares only the locale and the bench. The screen is left to the tests, because several first
// script a reply or change the locale.
void TstLoginScreen::init()
{
    controller().setLocale(AccLocale::en);
    m_bench = std::make_unique<AccServiceBench>(AccServiceBenchOptions{.demo = true, .signedIn = false});
}

void TstLoginScreen::cleanup()
{
    // The screen goes before the bench it uses. In the gate tests it was never made and this does
    // nothing; their window is a local of the test and has been destroyed by now.
    m_screen.reset();
    // The shell's own first requests (boot summary, update check) finish first.
    QVERIFY(m_bench->settle());
    m_bench.reset();
}

void TstLoginScreen::openScreen(bool unreachable)
{
    // Swaps out the bench from init(), so anything scripted on that one is lost. This has to
    // happen before the screen takes its api().
    if (unreachable)
        m_bench = std::make_unique<AccServiceBench>(AccServiceBenchOptions{.signedIn = false, .reachable = false});
    m_screen = std::make_unique<LoginScreen>(m_bench->api(), controller());
    m_screen->resize(800, 700);
    m_screen->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_screen.get()));
    // hasFocus() is true only in the active window, so activation has to come before the focus is
    // set and checked.
    m_screen->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_screen.get()));
    m_screen->loginIdField()->setFocus();
    QTRY_VERIFY(m_screen->loginIdField()->hasFocus());
}

// The login screen appears only after the event loop has run for a while, so this polls for it and
// returns null if it does not come in time. The window works on the bench's api(), so the caller
// must let it go before cleanup() drops the bench; a local variable does that.
AccAuthGate *TstLoginScreen::openGate(KorvaneAccountingApp &window)
{
    window.run(m_bench->api());
    // Wide enough for the shell's wide top bar (the window opens within the
    // screen's free area, and the test screen is small).
    window.resize(1280, 800);
    window.show();
    AccAuthGate *gate = window.gate();
    return QTest::qWaitFor([gate] { return gate->loginScreen() != nullptr; }) ? gate : nullptr;
}

int TstLoginScreen::loginRequests() const
{
    return m_bench->standin().requestsTo("/api/v1/accounting/auth/login");
}

void TstLoginScreen::enterInTheIdentifierMovesToThePassword()
{
    openScreen();
    QTest::keyClicks(m_screen->loginIdField(), QStringLiteral("demo"));
    QTest::keyClick(m_screen->loginIdField(), Qt::Key_Return);
    QTRY_VERIFY(m_screen->passwordField()->hasFocus());
    QVERIFY(!m_screen->isBusy());
    // A request would be under way from the key press on.
    QCOMPARE(m_bench->client().requestsInFlight(), 0);
    QCOMPARE(loginRequests(), 0);
}

void TstLoginScreen::enterInThePasswordSignsInWithTheTextsAsTyped()
{
    openScreen();
    QSignalSpy signedIn(m_screen.get(), &LoginScreen::signedIn);
    // Two blanks before and one after, so the trimming is checked at both ends.
    QTest::keyClicks(m_screen->loginIdField(), QStringLiteral("  demo "));
    QTest::keyClicks(m_screen->passwordField(), QStringLiteral("demo1234"));
    // Key_Enter is the key on the number pad; other tests press Key_Return, so both ways of
    // submitting are covered.
    QTest::keyClick(m_screen->passwordField(), Qt::Key_Enter);
    QVERIFY(signedIn.wait(answerMs));
    QCOMPARE(loginRequests(), 1);
    // The request trims the identifier; the password goes as typed.
    const AccJson body = m_bench->standin().requests().constFirst().json();
    // The received body is compared rather than the field, since the trimming happens on the way
    // to the service.
    QCOMPARE(QString::fromStdString(body["login"].get<std::string>()), QStringLiteral("demo"));
    QCOMPARE(QString::fromStdString(body["password"].get<std::string>()), QStringLiteral("demo1234"));
    QCOMPARE(signedIn.constFirst().at(0).toString(), QStringLiteral("مطعم الديوان"));
}

void TstLoginScreen::failureKeepsTheTextsAndShowsTheReason_data()
{
    QTest::addColumn<bool>("unreachable");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("answer"); // scripted; empty: the demo's own sign-in
    QTest::addColumn<QString>("reason");
    // The empty answer leaves the status unused: nothing is scripted and the demo itself refuses
    // the password.
    QTest::newRow("wrong password") << false << 0 << QByteArray() << QStringLiteral("بيانات الدخول غير صحيحة");
    // For a 503 the reason starts with the status in brackets; the 422 row below shows the
    // service's message alone.
    QTest::newRow("service failure") << false << 503 << QByteArray(R"({"message":"Maintenance"})")
                                     << QStringLiteral("[503] Maintenance");
    QTest::newRow("markup stays text") << false << 422 << QByteArray(R"({"message":"<b>no</b>"})")
                                       << QStringLiteral("<b>no</b>");
    // No service answers here, so the reason is the program's own text, in the English that init()
    // sets.
    QTest::newRow("service unreachable") << true << 0 << QByteArray()
                                         << QStringLiteral("The service cannot be reached. Check the internet connection.");
}

void TstLoginScreen::failureKeepsTheTextsAndShowsTheReason()
{
    QFETCH(bool, unreachable);
    QFETCH(int, status);
    QFETCH(QByteArray, answer);
    QFETCH(QString, reason);
    // Scripted on the bench from init(), which openScreen() keeps unless the service is to be
    // unreachable. That row has no answer, so nothing scripted gets lost.
    if (!answer.isEmpty())
        m_bench->standin().script("POST", "/api/v1/accounting/auth/login", status, answer);
    openScreen(unreachable);
    QSignalSpy signedIn(m_screen.get(), &LoginScreen::signedIn);

    const QString typedPassword = QStringLiteral("wrong pass");
    QTest::keyClicks(m_screen->loginIdField(), QStringLiteral("demo"));
    accTypeText(m_screen->passwordField(), typedPassword);
    m_screen->signInButton()->click();
    // Checked with no wait in between: the click itself must make the screen busy, before any
    // answer can arrive.
    QVERIFY(m_screen->isBusy());
    QTRY_VERIFY_WITH_TIMEOUT(!m_screen->isBusy(), answerMs);

    QCOMPARE(signedIn.count(), 0);
    QCOMPARE(m_screen->error(), reason);
    QVERIFY(m_screen->errorLabel()->isVisible());
    QCOMPARE(m_screen->errorLabel()->text(), m_screen->error());
    // Plain text format makes the label show a message such as "<b>no</b>" literally instead of in
    // bold.
    QCOMPARE(m_screen->errorLabel()->textFormat(), Qt::PlainText);
    QCOMPARE(m_screen->loginIdField()->text(), QStringLiteral("demo"));
    QCOMPARE(m_screen->passwordField()->text(), typedPassword);
    QVERIFY(m_screen->signInButton()->isEnabled());
    // The caption is emptied while busy, so this checks that it comes back.
    QCOMPARE(m_screen->signInButton()->text(), QStringLiteral("Sign in"));

    // The next sign-in hides the reason at once.
    m_screen->login();
    // Read straight after login() returns, so the old reason has to go when the attempt starts,
    // not when its answer arrives.
    QVERIFY(m_screen->error().isEmpty());
    QVERIFY(m_screen->errorLabel()->isHidden());
    // Lets the second attempt end as well, so that the screen is not destroyed halfway through it.
    QTRY_VERIFY_WITH_TIMEOUT(!m_screen->isBusy(), answerMs);
}

void TstLoginScreen::busyShowsTheSpinnerAndTakesNoSecondSignIn_data()
{
    QTest::addColumn<bool>("succeeds");
    QTest::newRow("answer is a success") << true;
    QTest::newRow("answer is a refusal") << false;
}

void TstLoginScreen::busyShowsTheSpinnerAndTakesNoSecondSignIn()
{
    QFETCH(bool, succeeds);
    // The brace lists become JSON: an object with the key "name", and a list holding the single
    // right "acc.manage". The refusal carries a message and no token.
    const AccJson answer = succeeds ? loginAnswer({{"name", "Diwan"}}, {"acc.manage"}) : AccJson{{"message", "No"}};
    // A held-back reply keeps the request open until releaseHeld(), so the busy state lasts as
    // long as the checks need and does not depend on timing.
    m_bench->standin().script("POST", "/api/v1/accounting/auth/login",
                              AccStandinReply::json(succeeds ? 200 : 422, answer).heldBack());
    openScreen();
    QSignalSpy signedIn(m_screen.get(), &LoginScreen::signedIn);
    // The identifier stays empty; that does not stop the sign-in from being sent.
    QTest::keyClicks(m_screen->passwordField(), QStringLiteral("pw"));
    QVERIFY(!m_screen->busySpinner()->isVisible());
    QTest::keyClick(m_screen->passwordField(), Qt::Key_Return);

    QVERIFY(m_screen->isBusy());
    QVERIFY(!m_screen->signInButton()->isEnabled());
    QVERIFY(m_screen->busySpinner()->isVisible());
    QCOMPARE(m_screen->busySpinner()->color(), QColor(Qt::white));
    QVERIFY(m_screen->signInButton()->text().isEmpty());
    // The fields stay editable; Enter and the button start nothing more.
    QVERIFY(m_screen->passwordField()->isEnabled());
    QTest::keyClick(m_screen->passwordField(), Qt::Key_Return);
    QTest::keyClick(m_screen->passwordField(), Qt::Key_Enter);
    QTest::mouseClick(m_screen->signInButton(), Qt::LeftButton);
    // Two more key presses and a click came after the first sign-in, yet just the one request may
    // be under way.
    QCOMPARE(m_bench->client().requestsInFlight(), 1);

    QVERIFY(accWaitUntil([this] { return m_bench->standin().heldCount() == 1; }, answerMs));
    QVERIFY(m_screen->isBusy());
    QCOMPARE(m_bench->standin().releaseHeld(), 1);
    QVERIFY(m_bench->settle());
    // Counted after settling, so a second sign-in that was merely delayed would show up here too.
    QCOMPARE(loginRequests(), 1);
    QCOMPARE(signedIn.count(), succeeds ? 1 : 0);
    // After a refusal the user has to be able to try again, so the spinner must be gone and the
    // message shown.
    if (!succeeds) {
        QVERIFY(!m_screen->busySpinner()->isVisible());
        QCOMPARE(m_screen->error(), QStringLiteral("No"));
    }
}

void TstLoginScreen::answerWithoutATokenSignsNobodyIn_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("reason"); // empty: a real sign-in
    const QByteArray json = "application/json; charset=utf-8";
    const QByteArray html = "text/html; charset=utf-8";
    // The client's own texts, in the screen's language (English here).
    const QString unexpected = QStringLiteral("Unexpected answer from the service (%1)");
    // An HTML page with status 200 gives "Unexpected answer from the service (200)". The success
    // status alone must not count as a sign-in.
    QTest::newRow("portal page") << 200 << html << QByteArray("<html><body>Sign in to the Wi-Fi</body></html>")
                                 << unexpected.arg(200);
    // Also HTML with status 200, but this page is recognised and gets its own explanation instead
    // of the general text.
    QTest::newRow("protection page")
        << 200 << html << QByteArray("<!DOCTYPE html><html><title>Just a moment</title></html>")
        << QStringLiteral("Could not connect to the service — a protection layer (such as Cloudflare) may be "
                          "blocking the program’s requests. Use the local address (XAMPP) or ask the site’s "
                          "administrator to allow API requests.");
    QTest::newRow("empty 200") << 200 << json << QByteArray() << unexpected.arg(200);
    QTest::newRow("204") << 204 << QByteArray() << QByteArray() << unexpected.arg(204);
    QTest::newRow("cut-off JSON") << 200 << json << QByteArray(R"({"token":"tok-1","actor":{"na)")
                                  << unexpected.arg(200);
    // The token sits inside a list element, not in a top-level object, so it does not count.
    QTest::newRow("a list") << 200 << json << QByteArray(R"([{"token":"tok-1"}])") << unexpected.arg(200);
    // With no token but a usable message, the message itself becomes the reason.
    QTest::newRow("message only") << 200 << json << QByteArray(R"({"message":"x"})") << QStringLiteral("x");
    // A message of blanks counts as none, so the general text appears, here with 201 to show that
    // the actual status is filled in.
    QTest::newRow("blank message") << 201 << json << QByteArray(R"({"message":"  "})") << unexpected.arg(201);
    QTest::newRow("token of blanks") << 200 << json << QByteArray(R"({"token":"  ","actor":{"permissions":["acc.manage"]}})")
                                     << unexpected.arg(200);
    // A token that is no text is no session to sign calls with.
    QTest::newRow("token a number") << 200 << json
                                    << QByteArray(R"({"token":12345,"actor":{"permissions":["acc.manage"]}})")
                                    << unexpected.arg(200);
    QTest::newRow("token an object") << 200 << json
                                     << QByteArray(R"({"token":{"value":"tok-1"},"actor":{"permissions":["acc.manage"]}})")
                                     << unexpected.arg(200);
    QTest::newRow("token a list") << 200 << json
                                  << QByteArray(R"({"token":["tok-1"],"actor":{"permissions":["acc.manage"]}})")
                                  << unexpected.arg(200);
    // The counterpart to the rows above: the same kind of body with a non-blank text token does
    // sign in. Its empty reason selects the success branch of the test.
    QTest::newRow("token") << 200 << json << QByteArray(R"({"token":"tok-1","actor":{"permissions":["acc.manage"]}})")
                           << QString();
}

// An answer below 400 that carries no token signs nobody in: the login screen
// stays with the texts as typed, and the shell never asks for its summary.
void TstLoginScreen::answerWithoutATokenSignsNobodyIn()
{
    QFETCH(int, status);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, answer);
    QFETCH(QString, reason);
    // Scripted before the window opens, so that the reply is waiting when the sign-in is sent.
    m_bench->standin().script("POST", "/api/v1/accounting/auth/login", status, answer, contentType);
    KorvaneAccountingApp window(controller());
    AccAuthGate *gate = openGate(window);
    QVERIFY(gate);
    LoginScreen *login = gate->loginScreen();
    QSignalSpy signedIn(login, &LoginScreen::signedIn);
    QTest::keyClicks(login->loginIdField(), QStringLiteral("demo"));
    QTest::keyClicks(login->passwordField(), QStringLiteral("pass word"));
    login->login();
    // The success row ends here: the shell page must take over and ask for its summary exactly
    // once.
    if (reason.isEmpty()) {
        QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<AccShellScreen *>(gate->currentPage()), answerMs);
        QVERIFY(m_bench->settle());
        QCOMPARE(m_bench->standin().requestsTo("/api/v1/accounting/bootstrap"), 1);
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(!login->isBusy(), answerMs);
    // Without settling first, a summary request still on its way would be missed and the zero
    // count below would prove nothing.
    QVERIFY(m_bench->settle());
    QCOMPARE(signedIn.count(), 0);
    // The same object must still be there; a new login screen would have lost the typed texts.
    QCOMPARE(gate->loginScreen(), login);
    QCOMPARE(login->error(), reason);
    QVERIFY(login->errorLabel()->isVisible());
    QCOMPARE(login->loginIdField()->text(), QStringLiteral("demo"));
    QCOMPARE(login->passwordField()->text(), QStringLiteral("pass word"));
    QCOMPARE(m_bench->standin().requestsTo("/api/v1/accounting/bootstrap"), 0);
    // Nothing may be kept in the client either, or later calls would be made with a token that no
    // sign-in gave.
    QCOMPARE(accRunTask(m_bench->client().getToken()), std::nullopt);
}

void TstLoginScreen::successHandsOverTheRightsAndTheName_data()
{
    QTest::addColumn<QByteArray>("restaurant");
    QTest::addColumn<QString>("name");
    QTest::newRow("named") << QByteArray(R"({"name":"مطعم الديوان"})") << QStringLiteral("مطعم الديوان");
    // An empty name and a missing restaurant both lead to the fallback name, but a name of three
    // blanks is passed on as it is: only emptiness is tested, with no trimming.
    QTest::newRow("empty name") << QByteArray(R"({"name":""})") << QStringLiteral("Korvane");
    // Parsed, this is a JSON null, for which loginAnswer() leaves the restaurant out of the
    // answer.
    QTest::newRow("no restaurant") << QByteArray("null") << QStringLiteral("Korvane");
    QTest::newRow("name of blanks") << QByteArray(R"({"name":"   "})") << QStringLiteral("   ");
    QTest::newRow("markup as text") << QByteArray(R"({"name":"<i>Diwan</i>"})") << QStringLiteral("<i>Diwan</i>");
}

void TstLoginScreen::successHandsOverTheRightsAndTheName()
{
    QFETCH(QByteArray, restaurant);
    QFETCH(QString, name);
    m_bench->standin().scriptJson("POST", "/api/v1/accounting/auth/login",
                                  loginAnswer(AccJson::parse(restaurant.toStdString()), {"acc.purchases", "acc.cash"}));
    KorvaneAccountingApp window(controller());
    AccAuthGate *gate = openGate(window);
    QVERIFY(gate);
    LoginScreen *login = gate->loginScreen();
    QSignalSpy signedIn(login, &LoginScreen::signedIn);
    // Started directly with both fields empty, since the scripted reply does not depend on what
    // was typed.
    login->login();
    // The cast gives null while the login screen is still the current page, so this waits for the
    // swap.
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<AccShellScreen *>(gate->currentPage()), answerMs);

    QCOMPARE(signedIn.count(), 1);
    // The spy holds its own copy of the arguments, so they can be read although the login screen
    // is on its way out.
    QCOMPARE(signedIn.constFirst().at(0).toString(), name);
    const QStringList rights{QStringLiteral("acc.purchases"), QStringLiteral("acc.cash")};
    // The rights must arrive in the order the service sent them, both in the signal and on the
    // page below.
    QCOMPARE(signedIn.constFirst().at(1).toStringList(), rights);
    auto *page = qobject_cast<AccShellScreen *>(gate->currentPage());
    QCOMPARE(page->restaurantName(), name);
    QCOMPARE(page->permissions(), rights);
    // The login screen is gone for good.
    QTRY_VERIFY(window.findChildren<LoginScreen *>().isEmpty());
}

void TstLoginScreen::identifierIsTypedLeftToRightInArabic()
{
    // Set before the screen is built, so it starts out in Arabic instead of being switched.
    controller().setLocale(AccLocale::ar);
    openScreen();
    QCOMPARE(m_screen->loginIdField()->layoutDirection(), Qt::LeftToRight);
    QCOMPARE(m_screen->passwordField()->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(m_screen->layoutDirection(), Qt::RightToLeft);
    // The Arabic hint and an Arabic name both start at the left edge.
    QLineEdit *field = m_screen->loginIdField();
    // Measures where the drawn text begins, in pixels from the left edge. The rectangle is pulled
    // in by 3 pixels on each side to keep the field's frame from counting as ink.
    const auto inkStart = [field] {
        const QImage image = field->grab().toImage();
        return accInkSpan(image, image.rect().adjusted(3, 3, -3, -3), qRgb(255, 255, 255), 240).first;
    };
    // A focused line edit draws its text cursor, which would count as ink, so the focus goes
    // elsewhere before measuring.
    m_screen->passwordField()->setFocus();
    // A negative start means that no ink was found. It would pass the "below 30" check as well, so
    // it is ruled out first.
    QVERIFY(inkStart() >= 0);
    QVERIFY2(inkStart() < 30, qPrintable(QString::number(inkStart())));
    accTypeText(m_screen->loginIdField(), QStringLiteral("أحمد"));
    m_screen->passwordField()->setFocus();
    QVERIFY2(inkStart() < 30, qPrintable(QString::number(inkStart())));
    QCOMPARE(m_screen->loginIdField()->text(), QStringLiteral("أحمد"));
    QCOMPARE(m_screen->signInButton()->text(), QStringLiteral("تسجيل الدخول"));
    QCOMPARE(m_screen->passwordField()->echoMode(), QLineEdit::Password);
}

void TstLoginScreen::passwordFollowsTheDirection_data()
{
    QTest::addColumn<AccLocale>("locale");
    QTest::addColumn<bool>("fromTheRight");
    QTest::newRow("Arabic") << AccLocale(AccLocale::ar) << true;
    QTest::newRow("Kurdish") << AccLocale(AccLocale::ku) << true;
    QTest::newRow("Persian") << AccLocale(AccLocale::fa) << true;
    QTest::newRow("English") << AccLocale(AccLocale::en) << false;
    QTest::newRow("Turkish") << AccLocale(AccLocale::tr) << false;
}

// The dots of a password typed in Latin letters start at the edge where the
// language starts its lines.
void TstLoginScreen::passwordFollowsTheDirection()
{
    // The text is the same Latin word in each row; only the locale may decide on which side it
    // starts.
    QFETCH(AccLocale, locale);
    QFETCH(bool, fromTheRight);
    controller().setLocale(locale);
    openScreen();
    QLineEdit *password = m_screen->passwordField();
    QTest::keyClicks(password, QStringLiteral("secret"));
    // Takes the focus away so that the text cursor does not count as ink.
    m_screen->loginIdField()->setFocus();
    // Checks that the dots lie close to one edge and well away from the other. In an image 300
    // wide with ink from 250 to 280, fromLeft is 250 and fromRight is 300 - 1 - 280 = 19; for the
    // right side 19 < 30 and 250 > 150 both hold. The second condition fails for dots that fill
    // the field, and a negative start, meaning no ink, fails at once.
    const auto dotsStartOnTheRight = [password](bool right) {
        const QImage image = password->grab().toImage();
        const AccInkSpan dots = accInkSpan(image, image.rect().adjusted(3, 3, -3, -3), qRgb(255, 255, 255), 240);
        const int fromLeft = dots.first;
        const int fromRight = image.width() - 1 - dots.last;
        const bool ok = dots.first >= 0
            && (right ? fromRight < 30 && fromLeft > image.width() / 2 : fromLeft < 30 && fromRight > image.width() / 2);
        // The caller only sees true or false, so the measured span is logged to explain a failure.
        if (!ok)
            qWarning("ink %d..%d of %d", dots.first, dots.last, int(image.width()));
        return ok;
    };
    QVERIFY(dotsStartOnTheRight(fromTheRight));
    // A change of language turns them round in place.
    controller().setLocale(fromTheRight ? AccLocale::en : AccLocale::ar);
    // Rows that began on the right were switched to English and the others to Arabic, so the
    // expected side is the opposite one each time.
    QVERIFY(dotsStartOnTheRight(!fromTheRight));
    QCOMPARE(password->text(), QStringLiteral("secret"));
}

void TstLoginScreen::gateSignsInAndOutAgainstTheDemo()
{
    KorvaneAccountingApp window(controller());
    AccAuthGate *gate = openGate(window);
    QVERIFY(gate);
    QTest::keyClicks(gate->loginScreen()->loginIdField(), QString::fromLatin1(kAccDemoLogin));
    QTest::keyClicks(gate->loginScreen()->passwordField(), QString::fromLatin1(kAccDemoPassword));
    QTest::keyClick(gate->loginScreen()->passwordField(), Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<AccShellScreen *>(gate->currentPage()), answerMs);
    auto *page = qobject_cast<AccShellScreen *>(gate->currentPage());
    // Found by its object name, which therefore has to stay the same in the shell screen.
    auto *signOut = page->findChild<QPushButton *>(QStringLiteral("shellLogoutButton"));
    QVERIFY(signOut);
    QCOMPARE(page->restaurantName(), QStringLiteral("مطعم الديوان"));
    QCOMPARE(page->permissions(), QStringList{QStringLiteral("acc.manage")});
    // The name comes with the signed-in actor; after signing out it must be empty again, as the
    // last check shows.
    QCOMPARE(m_bench->api().createdByName(), std::optional<QString>(QStringLiteral("مدير المطعم")));

    // A change of language keeps the sign-in and re-labels the page in place.
    controller().setLocale(AccLocale::ar);
    // The same page object must remain, which also keeps the signOut pointer valid for the checks
    // that follow.
    QCOMPARE(gate->currentPage(), page);
    QCOMPARE(signOut->text(), QStringLiteral("خروج"));
    QCOMPARE(page->layoutDirection(), Qt::RightToLeft);
    controller().setLocale(AccLocale::en);
    QCOMPARE(signOut->text(), QStringLiteral("Logout"));

    signOut->click();
    QTRY_VERIFY_WITH_TIMEOUT(gate->loginScreen(), answerMs);
    // A new login screen takes the shell's place, so page and signOut are not used from here on.
    // It must carry over no text, reason or busy state from the earlier sign-in.
    LoginScreen *fresh = gate->loginScreen();
    QVERIFY(fresh->loginIdField()->text().isEmpty());
    QVERIFY(fresh->passwordField()->text().isEmpty());
    QVERIFY(fresh->error().isEmpty());
    QVERIFY(!fresh->isBusy());
    // The logout must be the last request the service received, so nothing may follow it.
    QCOMPARE(m_bench->standin().last().path, QByteArray("/api/v1/accounting/auth/logout"));
    QVERIFY(!m_bench->api().createdByName());
}

// With no rights the shell has no page, but the language and the way out stay.
void TstLoginScreen::noRightsStillSignsOut()
{
    // AccJson::array() gives an empty list; empty braces would give null instead.
    m_bench->standin().scriptJson("POST", "/api/v1/accounting/auth/login", loginAnswer({{"name", "Diwan"}}, AccJson::array()));
    KorvaneAccountingApp window(controller());
    AccAuthGate *gate = openGate(window);
    QVERIFY(gate);
    QTest::keyClicks(gate->loginScreen()->loginIdField(), QStringLiteral("sara"));
    gate->loginScreen()->login();
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<AccShellScreen *>(gate->currentPage()), answerMs);
    auto *page = qobject_cast<AccShellScreen *>(gate->currentPage());
    // isVisible() is true only if the parents are shown too, so this means the notice can actually
    // be seen, not just that it exists.
    QVERIFY(page->findChild<QWidget *>(QStringLiteral("shellNoPermissions"))->isVisible());
    QVERIFY(page->findChild<AccLanguageButton *>()->isVisible());
    auto *signOut = page->findChild<QPushButton *>(QStringLiteral("shellLogoutButton"));
    QVERIFY(signOut && signOut->isVisible());

    signOut->click();
    QTRY_VERIFY_WITH_TIMEOUT(gate->loginScreen(), answerMs);
    QVERIFY(gate->loginScreen()->loginIdField()->text().isEmpty());
    QVERIFY(gate->loginScreen()->error().isEmpty());
    QCOMPARE(m_bench->standin().last().path, QByteArray("/api/v1/accounting/auth/logout"));
    // Signing out must clear the token in the client, not merely change the page.
    QCOMPARE(accRunTask(m_bench->client().getToken()), std::nullopt);
}

// The template for every screen: destroyed while its request is under way,
// nothing of it runs again. The sign-in is a write, so it still reaches its end.
void TstLoginScreen::destroyedWhileSigningIn()
{
    // Held back so that the screen can be destroyed at a known point, with the request received
    // but not yet answered.
    m_bench->standin().script("POST", "/api/v1/accounting/auth/login",
                              AccStandinReply::json(200, loginAnswer({{"name", "Diwan"}}, {"acc.manage"})).heldBack());
    openScreen();
    QSignalSpy signedIn(m_screen.get(), &LoginScreen::signedIn);
    m_screen->login();
    QVERIFY(accWaitUntil([this] { return m_bench->standin().heldCount() == 1; }, answerMs));

    m_screen.reset();
    // The request must still be open on the service's side, which shows that destroying the screen
    // did not cancel it.
    QCOMPARE(m_bench->standin().heldOpen(), 1);
    QCOMPARE(m_bench->standin().releaseHeld(), 1);
    QVERIFY(m_bench->settle());
    // The spy outlives the screen it watched, so its count can still be read; it must show that no
    // signal was sent.
    QCOMPARE(signedIn.count(), 0);
    // The service signed in; so does the facade, for whatever screen comes next.
    QVERIFY(accRunTask(m_bench->client().getToken()).has_value());
}

// Supplies main() with a QApplication, which widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TstLoginScreen)
#include "tst_acc_login_screen.moc"
