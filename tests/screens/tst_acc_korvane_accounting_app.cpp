/*
 * Drives the main window on the test platform: its geometry and titles, the caption bar, dragging
 * by caption and grips, maximising, and the first steps of signing in. Mouse input is made by
 * sendMouse() and strung into gestures by drag(), so the window's own handlers do the moving and
 * resizing that the tests then measure. The limits on size and position are also checked as plain
 * arithmetic through two static functions that need no window. All tests share the one locale
 * controller, whose language outlives each window, so cleanup() puts it back to Turkish between
 * them.
 */
#include "core/acc_api_exception.h"
#include "core/acc_settings.h"
#include "l10n/acc_locale_controller.h"
#include "screens/acc_auth_gate.h"
#include "screens/acc_korvane_accounting_app.h"
#include "screens/acc_login_screen.h"
#include "services/acc_api.h"
#include "support/acc_service_bench.h"
#include "widgets/acc_caption_bar.h"
#include "widgets/acc_resize_grip.h"
#include "widgets/acc_window_drag.h"

#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QGuiApplication>
#include <QScreen>
#include <QtTest>

#include <memory>

// The window: its options, its caption bar, moving and resizing it by hand
// where the window system declines, and the sign-in state at start.
class TstKorvaneAccountingApp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs these slots in the order declared. optionsAndTitleInTheLoadedLanguage() stays
    // first because only there is the language still the one read from the settings; afterwards
    // cleanup() has set it.
    void initTestCase();
    void cleanup();
    void optionsAndTitleInTheLoadedLanguage();
    void captionStaysLeftToRight_data();
    void captionStaysLeftToRight();
    void languageChangeRetitlesInPlace();
    void requestBeforeSignInIsRefusedUnsent();
    void runShowsSpinnerThenLogin();
    void captionDragMovesTheWindow();
    void captionDoubleClickMaximises();
    void gripDragResizesNoSmallerThanTheMinimum_data();
    void gripDragResizesNoSmallerThanTheMinimum();
    void draggedGeometry_data();
    void draggedGeometry();
    void maximiseButtonTogglesAndHidesTheGrips();
    void openedMaximisedMakesTheGripsOnRestore();
    void opensWithinTheFreeArea_data();
    void opensWithinTheFreeArea();

private:
    static AccLocaleController &controller() { return *AccLocaleController::instance(); }
};

namespace {

// Delivers the event synchronously, so the widget's handler has finished when this returns.
// `buttons` is the state after the event: the left button for a press or a move, none for a
// release.
void sendMouse(QWidget *widget, QEvent::Type type, QPoint local, Qt::MouseButtons buttons)
{
    const QPointF global = widget->mapToGlobal(QPointF(local));
    QMouseEvent event(type, QPointF(local), global, Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Presses the left button at `from` in `widget`, drags by `delta` and lets go.
void drag(QWidget *widget, QPoint from, QPoint delta)
{
    sendMouse(widget, QEvent::MouseButtonPress, from, Qt::LeftButton);
    // The widget may have moved with the window: aim at the global point.
    const QPoint global = widget->mapToGlobal(from) + delta;
    // The local point is worked out anew for the move and again for the release, since handling
    // the move can shift the widget. With a caption pressed at (200, 12) and dragged by (50, 30),
    // the move arrives at (250, 42); once the window has followed, the same global point is (200,
    // 12) again.
    sendMouse(widget, QEvent::MouseMove, widget->mapFromGlobal(global), Qt::LeftButton);
    sendMouse(widget, QEvent::MouseButtonRelease, widget->mapFromGlobal(global), Qt::NoButton);
}

// The edges must match exactly: asking for the bottom edge does not find the bottom-right grip.
// Returns null when there is no such grip, as in a window that has only been shown maximised, so
// callers check before using it where that matters.
AccResizeGrip *grip(const KorvaneAccountingApp &window, Qt::Edges edges)
{
    for (AccResizeGrip *grip : window.findChildren<AccResizeGrip *>())
        if (grip->edges() == edges)
            return grip;
    return nullptr;
}

} // namespace

void TstKorvaneAccountingApp::initTestCase()
{
    // The language the start-up loads is the remembered one.
    const auto settings = AccSettings::open();
    settings->setValue(AccLocaleController::preferenceKey(), QStringLiteral("tr"));
    // Writes the value out now, so that it is in the store before the first test asks the
    // controller for its language.
    settings->sync();
}

void TstKorvaneAccountingApp::cleanup()
{
    // Also runs after each data row, so every row of captionStaysLeftToRight() builds its window
    // in Turkish and meets its own language as a change.
    controller().setLocale(AccLocale::tr);
}

void TstKorvaneAccountingApp::optionsAndTitleInTheLoadedLanguage()
{
    QCOMPARE(controller().locale(), AccLocale(AccLocale::tr));
    KorvaneAccountingApp window(controller());
    QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(window.isWindow());
    QCOMPARE(window.minimumSize(), QSize(360, 640));
    // 1280 by 800 at most, within the screen's free area.
    QCOMPARE(window.geometry(),
             KorvaneAccountingApp::initialGeometry(QGuiApplication::primaryScreen()->availableGeometry()));
    QCOMPARE(window.windowTitle(), QStringLiteral("Korvane Muhasebe"));
    QCOMPARE(window.captionBar()->title()->text(), QStringLiteral("Korvane Muhasebe"));
    QCOMPARE(window.palette().color(QPalette::Window), QColor(0xF3, 0xF3, 0xF3));
    QCOMPARE(window.captionBar()->height(), 32);

    window.showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.captionBar()->geometry(), QRect(0, 0, window.width(), 32));
    QCOMPARE(window.body()->geometry().top(), 32);
    // It cannot be made smaller than the minimum once it leaves the maximised state.
    window.showNormal();
    // Qt bounds a resize by the widget's minimum size, so 100 by 100 ends as 360 by 640.
    window.resize(100, 100);
    QCOMPARE(window.size(), QSize(360, 640));
}

void TstKorvaneAccountingApp::captionStaysLeftToRight_data()
{
    // `body` is the direction expected below the caption. The window is built in left-to-right
    // Turkish, so the first three rows need the body to turn round while open, and the English row
    // needs it to stay.
    QTest::addColumn<AccLocale>("locale");
    QTest::addColumn<Qt::LayoutDirection>("body");
    QTest::newRow("Arabic") << AccLocale(AccLocale::ar) << Qt::RightToLeft;
    QTest::newRow("Kurdish") << AccLocale(AccLocale::ku) << Qt::RightToLeft;
    QTest::newRow("Persian") << AccLocale(AccLocale::fa) << Qt::RightToLeft;
    QTest::newRow("English") << AccLocale(AccLocale::en) << Qt::LeftToRight;
}

void TstKorvaneAccountingApp::captionStaysLeftToRight()
{
    QFETCH(AccLocale, locale);
    QFETCH(Qt::LayoutDirection, body);
    KorvaneAccountingApp window(controller());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Switched while the window is open, as the language button does.
    controller().setLocale(locale);

    AccCaptionBar *caption = window.captionBar();
    QCOMPARE(caption->layoutDirection(), Qt::LeftToRight);
    QCOMPARE(window.body()->layoutDirection(), body);
    // QRect::right() is the last pixel inside the rectangle, so a strict "less than" means that
    // neighbours do not share even one pixel column. The order checked is title, minimise,
    // maximise, close.
    QVERIFY(caption->title()->geometry().right() < caption->minimizeButton()->geometry().left());
    QVERIFY(caption->minimizeButton()->geometry().right() < caption->maximizeButton()->geometry().left());
    QVERIFY(caption->maximizeButton()->geometry().right() < caption->closeButton()->geometry().left());
    // The last column of a caption of width w is w - 1, so the close button reaches the window's
    // edge with no gap.
    QCOMPARE(caption->closeButton()->geometry().right(), caption->width() - 1);
}

void TstKorvaneAccountingApp::languageChangeRetitlesInPlace()
{
    KorvaneAccountingApp window(controller());
    QLabel *title = window.captionBar()->title();
    controller().setLocale(AccLocale::en);
    QCOMPARE(title->text(), QStringLiteral("Korvane Accounting"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Korvane Accounting"));
    controller().setLocale(AccLocale::ar);
    QCOMPARE(title->text(), QStringLiteral("Korvane محاسبة"));
    // The same label must survive both changes; a caption rebuilt for each language would leave
    // `title` pointing to a deleted object.
    QCOMPARE(window.captionBar()->title(), title);
}

void TstKorvaneAccountingApp::requestBeforeSignInIsRefusedUnsent()
{
    // A token held before the start-up's clearing never reaches a request.
    AccServiceBench bench;
    // With an answer ready, a request that did go out would succeed and reach QFAIL, so the 401
    // can only pass as a refusal made before sending. The count of zero at the end confirms it.
    bench.standin().scriptJson("GET", "/api/v1/accounting/bootstrap", AccJson::object());
    accRunTask(bench.api().saveToken(std::nullopt));
    try {
        accRunTask(bench.api().bootstrap());
        QFAIL("the request was not refused");
    } catch (const AccApiException &error) {
        QCOMPARE(error.statusCode(), 401);
        QCOMPARE(error.message(), QStringLiteral("يجب تسجيل الدخول"));
    }
    QCOMPARE(bench.standin().count(), 0);
}

void TstKorvaneAccountingApp::runShowsSpinnerThenLogin()
{
    AccServiceBench unreachable({.signedIn = false, .reachable = false});
    KorvaneAccountingApp window(controller());
    // There is no gate until run(). It must then exist and be loading straight away, before the
    // event loop turns; the login screen may only come later, once the unreachable service has
    // failed to answer.
    QVERIFY(!window.gate());
    window.run(unreachable.api());
    AccAuthGate *gate = window.gate();
    QVERIFY(gate);
    QVERIFY(gate->isLoading());
    QVERIFY(!gate->loginScreen());
    QVERIFY(accWaitUntil([gate] { return gate->loginScreen() != nullptr; }));
    QVERIFY(!gate->isLoading());
    // A second run() keeps the existing gate instead of building another and starting the sign-in
    // again.
    window.run(unreachable.api());
    QCOMPARE(window.gate(), gate);
}

void TstKorvaneAccountingApp::captionDragMovesTheWindow()
{
    KorvaneAccountingApp window(controller());
    window.setGeometry(100, 100, 800, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Read after the window is exposed, so the check compares with where the platform really put
    // it, not with the position asked for.
    const QPoint before = window.pos();
    // The offscreen platform declines a system move: the caption moves it by hand.
    drag(window.captionBar(), QPoint(200, 12), QPoint(50, 30));
    QCOMPARE(window.pos(), before + QPoint(50, 30));
    QCOMPARE(window.size(), QSize(800, 700));
    // The buttons are not a handle.
    drag(window.captionBar()->minimizeButton(), QPoint(5, 5), QPoint(40, 40));
    // Still the position after the first drag. The release falls at (45, 45) in the button, below
    // the 32-pixel caption, so it does not count as a click and the window is not minimised.
    QCOMPARE(window.pos(), before + QPoint(50, 30));
}

// A press on the caption starts no move until the pointer travels (a move
// the window system took over would swallow the second press): a double
// click maximises, another restores.
void TstKorvaneAccountingApp::captionDoubleClickMaximises()
{
    KorvaneAccountingApp window(controller());
    window.setGeometry(100, 100, 800, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    AccCaptionBar *caption = window.captionBar();
    const auto *drag = caption->findChild<AccWindowDrag *>();
    QVERIFY(drag);
    // The first pass maximises from the normal state, the second restores. Each sends the full
    // sequence Qt gives for a double click: press, release, double click, release, with a
    // one-pixel jitter that must not start a move.
    for (const bool maximised : {true, false}) {
        sendMouse(caption, QEvent::MouseButtonPress, QPoint(200, 12), Qt::LeftButton);
        QVERIFY(!drag->isManual());
        sendMouse(caption, QEvent::MouseMove, QPoint(201, 13), Qt::LeftButton);
        QVERIFY(!drag->isManual());
        sendMouse(caption, QEvent::MouseButtonRelease, QPoint(201, 13), Qt::NoButton);
        sendMouse(caption, QEvent::MouseButtonDblClick, QPoint(201, 13), Qt::LeftButton);
        sendMouse(caption, QEvent::MouseButtonRelease, QPoint(201, 13), Qt::NoButton);
        // The window state may change only after events are processed, hence the retrying compare.
        QTRY_COMPARE(window.isMaximized(), maximised);
    }
}

void TstKorvaneAccountingApp::gripDragResizesNoSmallerThanTheMinimum_data()
{
    QTest::addColumn<Qt::Edges>("edges");
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<QRect>("expected");
    // Only the named edge follows the pointer: the 99 pixels downwards are ignored, and the width
    // goes from 800 to 840.
    QTest::newRow("right edge wider") << Qt::Edges(Qt::RightEdge) << QPoint(40, 99) << QRect(100, 100, 840, 700);
    QTest::newRow("bottom-right smaller") << (Qt::BottomEdge | Qt::RightEdge) << QPoint(-100, -20)
                                          << QRect(100, 100, 700, 680);
    QTest::newRow("bottom-right past the minimum") << (Qt::BottomEdge | Qt::RightEdge) << QPoint(-1000, -1000)
                                                   << QRect(100, 100, 360, 640);
    // The opposite corner stays put when the minimum is reached. The right side is at 100 + 800 =
    // 900 and the bottom at 100 + 700 = 800, so the left stops at 900 - 360 = 540 and the top at
    // 800 - 640 = 160.
    QTest::newRow("top-left past the minimum") << (Qt::TopEdge | Qt::LeftEdge) << QPoint(1000, 1000)
                                               << QRect(540, 160, 360, 640);
    QTest::newRow("left edge wider") << Qt::Edges(Qt::LeftEdge) << QPoint(-30, 5) << QRect(70, 100, 830, 700);
}

void TstKorvaneAccountingApp::gripDragResizesNoSmallerThanTheMinimum()
{
    QFETCH(Qt::Edges, edges);
    QFETCH(QPoint, delta);
    QFETCH(QRect, expected);
    KorvaneAccountingApp window(controller());
    window.setGeometry(100, 100, 800, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    AccResizeGrip *handle = grip(window, edges);
    QVERIFY(handle);
    QVERIFY(handle->isVisible());
    drag(handle, QPoint(1, 1), delta);
    QCOMPARE(window.geometry(), expected);
}

void TstKorvaneAccountingApp::draggedGeometry_data()
{
    QTest::addColumn<Qt::Edges>("edges");
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<QRect>("expected");
    // No edges means a move: the position shifts by the delta and the size is kept.
    QTest::newRow("move") << Qt::Edges() << QPoint(-5, 7) << QRect(5, 17, 500, 800);
    QTest::newRow("top grows") << Qt::Edges(Qt::TopEdge) << QPoint(0, -10) << QRect(10, 0, 500, 810);
    // The bottom stays at 10 + 800 = 810, so the top stops at 810 - 640 = 170 instead of following
    // the pointer to 510.
    QTest::newRow("top stops at the minimum") << Qt::Edges(Qt::TopEdge) << QPoint(0, 500) << QRect(10, 170, 500, 640);
    QTest::newRow("right stops at the minimum") << Qt::Edges(Qt::RightEdge) << QPoint(-300, 0)
                                                << QRect(10, 10, 360, 800);
    // Each axis is handled by itself: the left edge moves in by 20, giving 500 - 20 = 480 wide,
    // while the bottom moves out by 20, giving 820 high.
    QTest::newRow("bottom-left") << (Qt::BottomEdge | Qt::LeftEdge) << QPoint(20, 20) << QRect(30, 10, 480, 820);
}

void TstKorvaneAccountingApp::draggedGeometry()
{
    QFETCH(Qt::Edges, edges);
    QFETCH(QPoint, delta);
    QFETCH(QRect, expected);
    // Tests the arithmetic alone, without a window or mouse events. The start rectangle is 500 by
    // 800 at (10, 10).
    QCOMPARE(AccWindowDrag::dragged(QRect(10, 10, 500, 800), edges, delta, QSize(360, 640)), expected);
}

void TstKorvaneAccountingApp::maximiseButtonTogglesAndHidesTheGrips()
{
    KorvaneAccountingApp window(controller());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    AccResizeGrip *corner = grip(window, Qt::BottomEdge | Qt::RightEdge);
    QVERIFY(corner->isVisible());
    QCOMPARE(corner->geometry().bottomRight(), window.rect().bottomRight());

    window.captionBar()->maximizeButton()->click();
    QTRY_VERIFY(window.isMaximized());
    QVERIFY(!corner->isVisible());
    const QPoint maximisedAt = window.pos();
    // A maximised window must ignore a caption drag, so its position is compared with the one just
    // read.
    drag(window.captionBar(), QPoint(200, 12), QPoint(50, 30));
    QCOMPARE(window.pos(), maximisedAt);

    window.captionBar()->maximizeButton()->click();
    QTRY_VERIFY(!window.isMaximized());
    QVERIFY(corner->isVisible());
}

// A window that opens maximised, as the program's does, has no edges to
// drag: its grips are made when it is first restored.
void TstKorvaneAccountingApp::openedMaximisedMakesTheGripsOnRestore()
{
    KorvaneAccountingApp window(controller());
    window.showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Relies on the window never having been shown in its normal state; a plain show() first would
    // already have made the grips.
    QVERIFY(window.findChildren<AccResizeGrip *>().isEmpty());

    window.captionBar()->maximizeButton()->click();
    QTRY_VERIFY(!window.isMaximized());
    QCOMPARE(window.findChildren<AccResizeGrip *>().size(), 8);
    AccResizeGrip *corner = grip(window, Qt::BottomEdge | Qt::RightEdge);
    QVERIFY(corner->isVisible());
    QCOMPARE(corner->geometry().bottomRight(), window.rect().bottomRight());
}

void TstKorvaneAccountingApp::opensWithinTheFreeArea_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("expected");
    // The size is the smaller of 1280 by 800 and the free area, centred in what is left: (1920 -
    // 1280) / 2 = 320 and (1040 - 800) / 2 = 120.
    QTest::newRow("large screen: 1280 by 800, centred") << QRect(0, 0, 1920, 1040) << QRect(320, 120, 1280, 800);
    QTest::newRow("1366 by 768 under a panel") << QRect(0, 0, 1366, 740) << QRect(43, 0, 1280, 740);
    QTest::newRow("1024 by 700 with a top panel") << QRect(0, 27, 1024, 673) << QRect(0, 27, 1024, 673);
    // Centring counts from the area's own corner: 1920 + (1366 - 1280) / 2 = 1963.
    QTest::newRow("second screen at an offset") << QRect(1920, 0, 1366, 768) << QRect(1963, 0, 1280, 768);
    // The minimum wins over the free area. The window then starts at the area's top-left corner
    // and runs 40 pixels past its right and bottom, rather than being centred with its caption off
    // the top.
    QTest::newRow("smaller than the minimum") << QRect(0, 20, 320, 600) << QRect(0, 20, 360, 640);
}

void TstKorvaneAccountingApp::opensWithinTheFreeArea()
{
    QFETCH(QRect, available);
    QFETCH(QRect, expected);
    QCOMPARE(KorvaneAccountingApp::initialGeometry(available), expected);
}

QTEST_MAIN(TstKorvaneAccountingApp)
#include "tst_acc_korvane_accounting_app.moc"
