#include "core/acc_failure_words.h"
#include "l10n/acc_locale_controller.h"
#include "screens/acc_auth_gate.h"
#include "screens/acc_korvane_accounting_app.h"
#include "screens/acc_lang_dialog.h"
#include "screens/acc_login_screen.h"
#include "widgets/acc_caption_bar.h"
#include "screens/acc_language_button.h"
#include "services/acc_api.h"
#include "support/acc_pixels.h"
#include "support/acc_service_bench.h"
#include "theme/acc_spinner.h"
#include "theme/acc_card.h"
#include "theme/acc_colors.h"
#include "theme/acc_theme.h"
#include "widgets/acc_program_look.h"

#include <QCursor>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QtTest>

#include <memory>

// The login screen in the window as a user sees it, in a right-to-left and a
// left-to-right language, wide and at the smallest window size. Each case is
// saved as a picture under ACC_TEST_OUTPUT for a look by eye.
class TstLoginScreenLook : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void loginScreen_data();
    void loginScreen();
    void busyButton_data();
    void busyButton();
    void languageDialog_data();
    void languageDialog();
};

void TstLoginScreenLook::initTestCase()
{
    accApplyProgramLook(qApp);
}

void TstLoginScreenLook::loginScreen_data()
{
    QTest::addColumn<AccLocale>("locale");
    QTest::addColumn<QSize>("size");
    // After a sign-in that could not reach the service ("failed"), or that
    // had an empty answer without a token ("no-token"); empty: none yet.
    QTest::addColumn<QString>("failure");
    QTest::newRow("ar-1280") << AccLocale(AccLocale::ar) << QSize(1280, 800) << QString();
    QTest::newRow("ar-360") << AccLocale(AccLocale::ar) << QSize(360, 640) << QString();
    QTest::newRow("en-1280") << AccLocale(AccLocale::en) << QSize(1280, 800) << QString();
    QTest::newRow("en-360") << AccLocale(AccLocale::en) << QSize(360, 640) << QString();
    QTest::newRow("ar-360-failed") << AccLocale(AccLocale::ar) << QSize(360, 640) << QStringLiteral("failed");
    QTest::newRow("en-360-failed") << AccLocale(AccLocale::en) << QSize(360, 640) << QStringLiteral("failed");
    QTest::newRow("ar-1280-no-token") << AccLocale(AccLocale::ar) << QSize(1280, 800) << QStringLiteral("no-token");
    QTest::newRow("en-1280-no-token") << AccLocale(AccLocale::en) << QSize(1280, 800) << QStringLiteral("no-token");
}

void TstLoginScreenLook::loginScreen()
{
    QFETCH(AccLocale, locale);
    QFETCH(QSize, size);
    QFETCH(QString, failure);
    AccLocaleController &controller = *AccLocaleController::instance();
    controller.setLocale(locale);
    AccServiceBench bench({.signedIn = false, .reachable = failure == QLatin1String("no-token")});
    if (failure == QLatin1String("no-token"))
        bench.standin().script("POST", "/api/v1/accounting/auth/login", 200, QByteArray());
    // No button under the pointer in the picture.
    QCursor::setPos(-100, -100);
    KorvaneAccountingApp window(controller);
    window.resize(size);
    window.run(bench.api());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(window.gate()->loginScreen());
    LoginScreen *login = window.gate()->loginScreen();
    if (!failure.isEmpty()) {
        login->loginIdField()->setText(QStringLiteral("sara@example.com"));
        login->passwordField()->setText(QStringLiteral("secret"));
        login->login();
        QTRY_VERIFY_WITH_TIMEOUT(!login->isBusy(), 20000);
        QVERIFY(login->errorLabel()->isVisible());
        if (failure == QLatin1String("no-token"))
            QCOMPARE(login->error(), AccFailureWords::text(AccFailureWords::Word::unexpectedAnswer, 200));
        const QRect inCard(login->errorLabel()->mapTo(login->findChild<AccCard *>(), QPoint(0, 0)),
                           login->errorLabel()->size());
        QVERIFY(login->findChild<AccCard *>()->rect().contains(inCard));
    }
    QCoreApplication::processEvents();

    const QImage image = window.grab().toImage();
    QVERIFY(image.save(accTestOutputFolder()
                       + QStringLiteral("/login-%1-%2%3.png")
                             .arg(locale.code())
                             .arg(size.width())
                             .arg(failure.isEmpty() ? QString() : QLatin1Char('-') + failure)));

    // The card: at most 520 wide, centred in the visible part of the page
    // (beside the scroll bar, when the window is too low), whole within it.
    auto *card = login->findChild<AccCard *>();
    QVERIFY(card);
    const QWidget *viewport = login->findChild<QScrollArea *>()->viewport();
    const QRect cardRect(card->mapTo(viewport, QPoint(0, 0)), card->size());
    QVERIFY(cardRect.width() <= LoginScreen::cardMaxWidth);
    QVERIFY(cardRect.left() >= 12);
    QVERIFY(cardRect.right() <= viewport->width() - 13);
    QVERIFY(qAbs(cardRect.left() - (viewport->width() - 1 - cardRect.right())) <= 1);
    if (size.width() >= 600)
        QCOMPARE(cardRect.width(), LoginScreen::cardMaxWidth);
    // Nothing inside the card is cut off at its sides.
    for (QWidget *child : {static_cast<QWidget *>(login->loginIdField()), static_cast<QWidget *>(login->passwordField()),
                           static_cast<QWidget *>(login->signInButton())}) {
        const QRect inCard(child->mapTo(card, QPoint(0, 0)), child->size());
        QVERIFY(card->rect().contains(inCard));
    }
    // The language button in the top left corner below the caption, in every language.
    const QPoint buttonAt = login->languageButton()->mapTo(&window, QPoint(0, 0));
    QVERIFY(buttonAt.x() < 20);
    QVERIFY(buttonAt.y() < AccCaptionBar::barHeight + 20);
    // The caption: its own grey, title on the left; the page white; the button red.
    ACC_VERIFY_COLOUR(accPixelAt(image, &window, window.captionBar(), {window.width() / 2, 2}),
                      KorvaneAccountingApp::background);
    QVERIFY(window.captionBar()->title()->mapTo(&window, QPoint(0, 0)).x() < 20);
    // (The page's own corner, beside the scroll bar when it shows.)
    ACC_VERIFY_COLOUR(accPixelAt(image, &window, viewport, {viewport->width() - 3, viewport->height() - 3}),
                      AccColors::surface);
    ACC_VERIFY_COLOUR(accPixelAt(image, &window, login->signInButton(), {login->signInButton()->width() / 2, 4}),
                      AccColors::primary);
    QCOMPARE(login->signInButton()->height(), LoginScreen::buttonHeight);
}

void TstLoginScreenLook::busyButton_data()
{
    QTest::addColumn<AccLocale>("locale");
    QTest::newRow("ar") << AccLocale(AccLocale::ar);
    QTest::newRow("en") << AccLocale(AccLocale::en);
}

void TstLoginScreenLook::busyButton()
{
    QFETCH(AccLocale, locale);
    AccLocaleController::instance()->setLocale(locale);
    // A service that answers once the picture is taken.
    AccServiceBench bench({.signedIn = false});
    bench.standin().script("POST", "/api/v1/accounting/auth/login",
                           AccStandinReply::json(422, {{"message", "No"}}).heldBack());
    LoginScreen login(bench.api(), *AccLocaleController::instance());
    login.resize(600, 700);
    login.show();
    QVERIFY(QTest::qWaitForWindowExposed(&login));
    login.login();
    QVERIFY(accWaitUntil([&] { return bench.standin().heldCount() == 1; }));

    const QImage image = login.grab().toImage();
    QVERIFY(image.save(accTestOutputFolder() + QStringLiteral("/login-busy-%1.png").arg(locale.code())));
    // A red button with the white spinner in its middle, no label.
    QPushButton *button = login.signInButton();
    QVERIFY(button->text().isEmpty());
    ACC_VERIFY_COLOUR(accPixelAt(image, &login, button, {6, button->height() / 2}), AccColors::primary);
    QCOMPARE(login.busySpinner()->geometry().center(), button->rect().center());
    QCOMPARE(bench.standin().releaseHeld(), 1);
    QVERIFY(bench.settle());
    QVERIFY(!login.isBusy());
}

void TstLoginScreenLook::languageDialog_data()
{
    QTest::addColumn<AccLocale>("locale");
    QTest::newRow("ar") << AccLocale(AccLocale::ar);
    QTest::newRow("en") << AccLocale(AccLocale::en);
}

void TstLoginScreenLook::languageDialog()
{
    QFETCH(AccLocale, locale);
    AccLocaleController &controller = *AccLocaleController::instance();
    controller.setLocale(locale);
    AccServiceBench unreachable({.signedIn = false, .reachable = false});
    KorvaneAccountingApp window(controller);
    window.resize(1280, 800);
    window.run(unreachable.api());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(window.gate()->loginScreen());
    window.gate()->loginScreen()->languageButton()->click();
    auto *dialog = window.findChild<LangDialog *>();
    QVERIFY(dialog);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QCoreApplication::processEvents();
    QVERIFY(dialog->grab().toImage().save(accTestOutputFolder() + QStringLiteral("/lang-dialog-%1.png").arg(locale.code())));
    QVERIFY(dialog->panel()->width() <= LangDialog::panelMaxWidth);
    dialog->reject();
    QTRY_VERIFY(!window.findChild<LangDialog *>());
}

QTEST_MAIN(TstLoginScreenLook)
#include "tst_acc_login_screen_look.moc"
