/*
 * Drives an update gate, a widget that wraps a screen and puts a closable banner above it or a
 * blocking card over it, according to the status it is given. Each test builds a bench that joins
 * a real gate to a plain child widget, a hand-fired countdown, a recheck counter and a list of
 * opened addresses. Statuses go in through the constructor or setStatus, ticks through the fake
 * timer, and input through simulated keys and clicks. Results are read from the gate's getters and
 * from child widgets found by object name, so those names are part of what is tested.
 */
#include "l10n/acc_locale_controller.h"
#include "screens/acc_app_update_gate.h"
#include "services/acc_app_update_check.h"
#include "support/acc_tab_order.h"
#include "theme/acc_theme.h"
#include "widgets/acc_program_look.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPoint>
#include <QPushButton>
#include <QRect>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

// Qt Test runs the private slots in declaration order, with initTestCase once before the rest. A
// slot with the suffix _data fills the table for the slot of the same name, which then runs once
// per row.
class TestAccAppUpdateGate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void shows_data();
    void shows();
    void countdownRecomputesTheText();
    void rechecksAtZeroAndEveryTickAfter();
    void countdownStarts_data();
    void countdownStarts();
    void sameStatusKeepsTheCountdown();
    void closedBannerStaysClosedUntilForced();
    void bannerBuiltLaterStandsInPlace_data();
    void bannerBuiltLaterStandsInPlace();
    void forcedGateBlocksAllInput();
    void buttons();
    void relabelsInPlace();
};

namespace {

// Ticks only when the test says so.
class FakeCountdown : public AccCountdownTimer
{
public:
    // Keeps the callback instead of running a clock. A second start would replace the callback and
    // raise the count, which is how tests notice an unwanted restart.
    void start(int intervalMs, std::function<void()> onTick) override
    {
        ++starts;
        interval = intervalMs;
        m_onTick = std::move(onTick);
    }
    // Turns true at the first start and stays so, like a repeating timer that is still running.
    bool isActive() const override { return starts > 0; }
    // Valid only after start: until then the stored function is empty, and calling it throws
    // std::bad_function_call.
    void fire() { m_onTick(); }

    int starts = 0;
    int interval = 0;

private:
    std::function<void()> m_onTick;
};

// Seconds come before the message here because most callers give only seconds; the status
// constructor takes them the other way round. The version is repeated in the expected body texts
// and the address in the download test, so a change here must be made there too.
AccAppUpdateStatus status(bool available, const char *phase, std::optional<qint64> seconds = std::nullopt,
                          std::optional<QString> message = std::nullopt)
{
    return AccAppUpdateStatus(available, QString::fromLatin1(phase), QStringLiteral("1.4.0"),
                              QStringLiteral("https://example.com/setup.exe?a=1&b=2"), message, seconds);
}

AccAppUpdateStatus grace(std::optional<qint64> seconds, std::optional<QString> message = std::nullopt)
{
    return status(true, "grace", seconds, message);
}

AccAppUpdateStatus forced(std::optional<QString> message = std::nullopt)
{
    // Passes zero seconds, not an absent value, so the forced rows also cover a status whose time
    // has run out.
    return status(true, "forced", 0, message);
}

// A gate over a plain child, with a countdown the test ticks and a count of rechecks.
struct GateBench
{
    // Starts from an ok status by default, so a test can bring in the banner or card later through
    // setStatus.
    explicit GateBench(const AccAppUpdateStatus &initial = AccAppUpdateStatus::ok())
    {
        auto countdown = std::make_unique<FakeCountdown>();
        // The raw pointer is taken before the timer is moved into the gate; afterwards the local
        // unique_ptr is empty. It can be used only as long as the gate keeps the timer alive.
        timer = countdown.get();
        child = new QWidget;
        // Both callbacks capture this, so a bench must stay at the address where it was built. The
        // counter and list they write to are already initialised, since member initialisers run
        // before the constructor body.
        gate = std::make_unique<AccAppUpdateGate>(
            child, [this] { ++rechecks; }, [this](const QUrl &url) { opened.append(url.toString()); }, initial,
            std::move(countdown));
        gate->resize(800, 600);
    }

    // Gives an empty string for a missing or hidden label as well as for an empty one. Visibility
    // is judged relative to the gate, so texts can be read even when the gate itself was not
    // shown.
    QString text(const char *name) const
    {
        auto *label = gate->findChild<QLabel *>(QString::fromLatin1(name));
        return label && label->isVisibleTo(gate.get()) ? label->text() : QString();
    }
    // Whether the part `name` is on show; a part not built yet is not.
    bool shown(const char *name) const
    {
        auto *part = gate->findChild<QWidget *>(QString::fromLatin1(name));
        // Unlike the text lookup, this needs the gate to be on screen, since isVisible is false
        // while an ancestor is hidden.
        return part && part->isVisible();
    }
    template<typename Button>
    Button *button(const char *name) const
    {
        // Finds a part by object name and type, and gives null if there is none. With QWidget as
        // the type it serves for any part, not just buttons.
        return gate->findChild<Button *>(QString::fromLatin1(name));
    }

    FakeCountdown *timer = nullptr;
    QWidget *child = nullptr;
    std::unique_ptr<AccAppUpdateGate> gate;
    int rechecks = 0;
    QStringList opened;
};

// Types as the user does: through the window, to whatever has the focus.
void type(QWidget *window, const char *keys)
{
    // The window must have been shown first, because windowHandle is null until the native window
    // exists. Sending to the window lets Qt pick the focused widget and match shortcuts, which a
    // key sent straight to one widget would not test.
    for (const char *key = keys; *key; ++key)
        QTest::keyClick(window->windowHandle(), *key);
}

void press(QWidget *window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(window->windowHandle(), key, modifiers);
}

const QString graceBody = QStringLiteral("A new update (1.4.0) is available. You can continue for now, but must update later.");
const QString forcedBody = QStringLiteral("The update grace period ended. Install version 1.4.0 to continue.");

} // namespace

void TestAccAppUpdateGate::initTestCase()
{
    // The look is set for the whole application before any gate is built, and the locale is fixed
    // to English because the expected texts are literal English strings.
    accApplyProgramLook(qApp);
    AccLocaleController::instance()->setLocale(AccLocale::en);
}

void TestAccAppUpdateGate::shows_data()
{
    QTest::addColumn<AccAppUpdateStatus>("given");
    QTest::addColumn<bool>("banner");
    QTest::addColumn<bool>("blocking");
    QTest::addColumn<QString>("body");      // banner or card
    QTest::addColumn<QString>("remaining"); // banner only

    QTest::newRow("ok") << AccAppUpdateStatus::ok() << false << false << QString() << QString();
    // An update must be available for anything to show: this row and the next have a phase that
    // would otherwise bring up the banner or the card.
    QTest::newRow("grace without update") << status(false, "grace", 7260) << false << false << QString() << QString();
    QTest::newRow("forced without update") << status(false, "forced") << false << false << QString() << QString();
    QTest::newRow("update in phase ok") << status(true, "ok", 7260) << false << false << QString() << QString();
    // 7260 s is 2 * 3600 + 60, hence 2h 1m.
    QTest::newRow("grace 7260 s") << grace(7260) << true << false << graceBody
                                  << QStringLiteral("Time left before lock: 2h 1m");
    // Less than a minute still reads 1m, while the next row shows that seconds are otherwise
    // dropped: 3599 s is 59 min 59 s and reads 59m.
    QTest::newRow("grace 45 s shows a minute") << grace(45) << true << false << graceBody
                                               << QStringLiteral("Time left before lock: 1m");
    QTest::newRow("grace 59 min") << grace(3599) << true << false << graceBody
                                  << QStringLiteral("Time left before lock: 59m");
    // With zero or absent seconds the banner stays but its remaining line is empty.
    QTest::newRow("grace 0 s") << grace(0) << true << false << graceBody << QString();
    QTest::newRow("grace without seconds") << grace(std::nullopt) << true << false << graceBody << QString();
    // A given message replaces the standard body with its outer blanks trimmed and its tags left
    // as they are; one made only of blanks, as in the next row, falls back to the standard body.
    QTest::newRow("grace with message") << grace(600, QStringLiteral("  Please update <b>today</b>  ")) << true
                                        << false << QStringLiteral("Please update <b>today</b>")
                                        << QStringLiteral("Time left before lock: 10m");
    QTest::newRow("grace with blank message") << grace(600, QStringLiteral(" \t ")) << true << false << graceBody
                                              << QStringLiteral("Time left before lock: 10m");
    // With an update available, a phase the gate does not know is treated as grace: a banner, and
    // no block.
    QTest::newRow("unknown phase") << status(true, "beta", 120) << true << false << graceBody
                                   << QStringLiteral("Time left before lock: 2m");
    QTest::newRow("forced") << forced() << false << true << forcedBody << QString();
    QTest::newRow("forced with message") << forced(QStringLiteral("Call support")) << false << true
                                         << QStringLiteral("Call support") << QString();
}

void TestAccAppUpdateGate::shows()
{
    QFETCH(AccAppUpdateStatus, given);
    QFETCH(bool, banner);
    QFETCH(bool, blocking);
    QFETCH(QString, body);
    QFETCH(QString, remaining);

    // Once as the first status, once as a later one.
    for (const bool later : {false, true}) {
        // The later pass begins with ok, where nothing is shown, so the banner or card has to come
        // from setStatus alone. Both passes must end in the same state.
        GateBench bench(later ? AccAppUpdateStatus::ok() : given);
        if (later)
            bench.gate->setStatus(given);
        bench.gate->show();
        QCOMPARE(bench.gate->isBannerShown(), banner);
        QCOMPARE(bench.shown("updateBanner"), banner);
        QCOMPARE(bench.gate->isBlocking(), blocking);
        QCOMPARE(bench.shown("updateOverlay"), blocking);
        // A block disables the child but leaves it visible behind the overlay.
        QCOMPARE(bench.child->isEnabled(), !blocking);
        QCOMPARE(bench.child->isVisible(), true);
        QCOMPARE(bench.text("updateBannerBody"), banner ? body : QString());
        QCOMPARE(bench.text("updateCardBody"), blocking ? body : QString());
        QCOMPARE(bench.text("updateBannerRemaining"), banner ? remaining : QString());
        if (banner)
            QCOMPARE(bench.text("updateBannerTitle"), QStringLiteral("Update available"));
        if (blocking)
            QCOMPARE(bench.text("updateCardTitle"), QStringLiteral("Update required"));
    }
}

void TestAccAppUpdateGate::countdownRecomputesTheText()
{
    GateBench bench(grace(7260));
    QCOMPARE(bench.timer->starts, 1);
    QCOMPARE(bench.timer->interval, 30000);
    QCOMPARE(bench.gate->remainingText(), QStringLiteral("Time left before lock: 2h 1m"));

    // One tick takes off the 30 s of the interval: 7260 - 30 = 7230, which is 2h 0m 30s and reads
    // 2h 0m. The gate is not shown in this test.
    bench.timer->fire();
    QCOMPARE(bench.gate->remainingSeconds(), 7230);
    QCOMPARE(bench.text("updateBannerRemaining"), QStringLiteral("Time left before lock: 2h 0m"));
    QCOMPARE(bench.rechecks, 0);
}

void TestAccAppUpdateGate::rechecksAtZeroAndEveryTickAfter()
{
    GateBench bench(grace(60));
    bench.gate->show();
    bench.timer->fire();
    QCOMPARE(bench.gate->remainingSeconds(), 30);
    QCOMPARE(bench.rechecks, 0);

    // 60 s lasts two ticks, 60 to 30 to 0. The recheck comes with the tick that reaches zero, not
    // one tick later.
    bench.timer->fire();
    QCOMPARE(bench.gate->remainingSeconds(), 0);
    QCOMPARE(bench.rechecks, 1);
    QCOMPARE(bench.text("updateBannerRemaining"), QString());

    // The service keeps answering the same: asked again on every tick.
    bench.gate->setStatus(grace(60));
    // The same 60 s given again does not refill the countdown; otherwise an unchanged answer would
    // put off the lock each time.
    QCOMPARE(bench.gate->remainingSeconds(), 0);
    bench.timer->fire();
    QCOMPARE(bench.rechecks, 2);
    bench.timer->fire();
    QCOMPARE(bench.rechecks, 3);
    QCOMPARE(bench.gate->remainingSeconds(), 0);
    // The timer started at the beginning runs on past zero, which is what keeps the rechecks
    // coming.
    QCOMPARE(bench.timer->starts, 1);
}

void TestAccAppUpdateGate::countdownStarts_data()
{
    QTest::addColumn<AccAppUpdateStatus>("first");
    QTest::addColumn<AccAppUpdateStatus>("second");
    QTest::addColumn<bool>("counting");

    // No row counts down on its first status, so where a start is expected it must come from the
    // second.
    QTest::newRow("ok") << AccAppUpdateStatus::ok() << AccAppUpdateStatus::ok() << false;
    QTest::newRow("grace after ok") << AccAppUpdateStatus::ok() << grace(600) << true;
    QTest::newRow("grace at 0") << grace(0) << grace(0) << false;
    QTest::newRow("grace without seconds") << grace(std::nullopt) << grace(std::nullopt) << false;
    QTest::newRow("grace without update") << status(false, "grace", 600) << status(false, "grace", 600) << false;
    QTest::newRow("forced") << forced() << forced() << false;
    QTest::newRow("forced, then grace") << forced() << grace(600) << true;
}

void TestAccAppUpdateGate::countdownStarts()
{
    QFETCH(AccAppUpdateStatus, first);
    QFETCH(AccAppUpdateStatus, second);
    QFETCH(bool, counting);

    GateBench bench(first);
    bench.gate->setStatus(second);
    QCOMPARE(bench.gate->isCountingDown(), counting);
    // Checks the timer as well as the gate's own answer: exactly one start when counting, none
    // otherwise.
    QCOMPARE(bench.timer->starts, counting ? 1 : 0);
}

void TestAccAppUpdateGate::sameStatusKeepsTheCountdown()
{
    GateBench bench(grace(7260));
    bench.timer->fire();
    bench.timer->fire();
    QCOMPARE(bench.gate->remainingSeconds(), 7200);

    // Same phase and seconds: the countdown goes on; the new message shows.
    bench.gate->setStatus(grace(7260, QStringLiteral("Soon")));
    // The seconds are compared with those last given, 7260, not with the 7200 left after two
    // ticks, so the repeated status leaves the countdown alone.
    QCOMPARE(bench.gate->remainingSeconds(), 7200);
    QCOMPARE(bench.gate->bodyText(), QStringLiteral("Soon"));

    // Other seconds: the countdown takes them; the running timer is kept.
    bench.gate->setStatus(grace(900));
    QCOMPARE(bench.gate->remainingSeconds(), 900);
    QCOMPARE(bench.timer->starts, 1);
}

void TestAccAppUpdateGate::closedBannerStaysClosedUntilForced()
{
    GateBench bench(grace(7260));
    bench.gate->show();
    QVERIFY(bench.gate->isBannerShown());
    QTest::mouseClick(bench.button<QToolButton>("updateBannerClose"), Qt::LeftButton);
    QVERIFY(bench.gate->isDismissed());
    QVERIFY(!bench.gate->findChild<QWidget *>(QStringLiteral("updateBanner"))->isVisible());

    // Neither other seconds, nor an ok in between, nor a return to the first status brings a
    // closed banner back.
    for (const AccAppUpdateStatus &next : {grace(100), AccAppUpdateStatus::ok(), grace(7260)}) {
        bench.gate->setStatus(next);
        QVERIFY(!bench.gate->isBannerShown());
    }

    // Only the forced phase clears the dismissal, so the grace status that follows shows the
    // banner again.
    bench.gate->setStatus(forced());
    QVERIFY(bench.gate->isBlocking());
    QVERIFY(!bench.gate->isDismissed());
    bench.gate->setStatus(grace(600));
    QVERIFY(!bench.gate->isBlocking());
    QVERIFY(bench.gate->isBannerShown());
    QVERIFY(bench.gate->findChild<QWidget *>(QStringLiteral("updateBanner"))->isVisible());
}

void TestAccAppUpdateGate::bannerBuiltLaterStandsInPlace_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("wide") << 800;
    QTest::newRow("narrow") << 480;
}

// A banner built when the grace period comes stands where one built with the
// gate does: above the screen, its texts and download arranged for the width,
// and first in the Tab order, before the screen's own stops.
void TestAccAppUpdateGate::bannerBuiltLaterStandsInPlace()
{
    QFETCH(int, width);
    GateBench early(grace(600));
    GateBench late;
    QVERIFY(!late.gate->findChild<QWidget *>(QStringLiteral("updateBanner"))); // nothing to show yet
    // Both gates get the same content and size and are shown before the late one receives its
    // grace status, so its banner has to be fitted into a window already laid out.
    for (GateBench *bench : {&early, &late}) {
        auto *column = new QVBoxLayout(bench->child);
        column->addWidget(new QLineEdit(bench->child));
        bench->gate->resize(width, 600);
        bench->gate->show();
    }
    late.gate->setStatus(grace(600));

    const auto place = [](const GateBench &bench, const char *name) {
        // Position is mapped to the gate, since parts may sit in different parents. A missing part
        // gives a null rectangle.
        const QWidget *part = bench.button<QWidget>(name);
        return part ? QRect(part->mapTo(bench.gate.get(), QPoint(0, 0)), part->size()) : QRect();
    };
    // Retries because layouts settle only once the event loop has run.
    for (const char *name : {"updateBanner", "updateBannerTitle", "updateBannerBody", "updateBannerRemaining",
                             "updateBannerDownload", "updateBannerClose"})
        QTRY_COMPARE(place(late, name), place(early, name));
    QCOMPARE(late.child->geometry(), early.child->geometry());
    for (const GateBench *bench : {&early, &late}) {
        const QList<QWidget *> stops{bench->button<QWidget>("updateBannerDownload"),
                                     bench->button<QWidget>("updateBannerClose"), bench->child->findChild<QLineEdit *>()};
        QCOMPARE(accTabStopsAfter(bench->gate.get(), 3), stops);
    }
}

// The screen behind the forced card takes no input at all: no typing, no
// shortcut, no click; the focus is on the card. Once the block is lifted the
// screen works again.
void TestAccAppUpdateGate::forcedGateBlocksAllInput()
{
    GateBench bench;
    auto *column = new QVBoxLayout(bench.child);
    auto *edit = new QLineEdit(bench.child);
    auto *save = new QPushButton(QStringLiteral("Save"), bench.child);
    column->addWidget(edit);
    column->addWidget(save);
    column->addStretch(1);
    int saves = 0;
    int shortcuts = 0;
    connect(save, &QPushButton::clicked, this, [&saves] { ++saves; });
    auto *windowShortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), bench.child);
    connect(windowShortcut, &QShortcut::activated, this, [&shortcuts] { ++shortcuts; });
    // Set to application context, this shortcut does not depend on where the focus is, so moving
    // the focus to the card would not be enough to silence it. The other one has the default
    // window context.
    auto *appShortcut = new QShortcut(QKeySequence(Qt::Key_F5), edit);
    appShortcut->setContext(Qt::ApplicationShortcut);
    connect(appShortcut, &QShortcut::activated, this, [&shortcuts] { ++shortcuts; });

    bench.gate->show();
    bench.gate->activateWindow();
    // Keyboard focus is given only in an active window, so the focus checks below depend on this
    // wait.
    QVERIFY(QTest::qWaitForWindowActive(bench.gate.get()));
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());

    // Before the block everything reaches the screen.
    type(bench.gate.get(), "ab");
    press(bench.gate.get(), Qt::Key_S, Qt::ControlModifier);
    press(bench.gate.get(), Qt::Key_F5);
    QCOMPARE(edit->text(), QStringLiteral("ab"));
    QCOMPARE(shortcuts, 2);

    bench.gate->setStatus(forced());
    QVERIFY(bench.gate->isBlocking());
    QWidget *card = bench.gate->findChild<QWidget *>(QStringLiteral("updateCard"));
    // The focus may be nowhere for a moment while it moves, hence the null check before asking the
    // card.
    QTRY_VERIFY(QApplication::focusWidget() && card->isAncestorOf(QApplication::focusWidget()));

    type(bench.gate.get(), "cd");
    QTest::keyClicks(edit, QStringLiteral("ef")); // straight at the field, too
    press(bench.gate.get(), Qt::Key_S, Qt::ControlModifier);
    press(bench.gate.get(), Qt::Key_F5);
    // Tab must not lead out of the card to the screen behind it.
    press(bench.gate.get(), Qt::Key_Tab);
    press(bench.gate.get(), Qt::Key_Tab);
    QVERIFY(card->isAncestorOf(QApplication::focusWidget()));
    // Space presses a focused push button, so this aims at the save button directly, past the
    // window's focus handling.
    QTest::keyClick(save, Qt::Key_Space);
    QCOMPARE(edit->text(), QStringLiteral("ab"));
    QCOMPARE(shortcuts, 2);
    QCOMPARE(saves, 0);

    // What lies under the pointer over the screen is the overlay, not the screen.
    const QPoint overSave = save->mapTo(bench.gate.get(), save->rect().center());
    QWidget *hit = bench.gate->childAt(overSave);
    QVERIFY(hit);
    QVERIFY(!bench.child->isAncestorOf(hit) && hit != bench.child);
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(saves, 0);

    // Answered otherwise: the screen works again, with the focus where it was.
    bench.gate->setStatus(AccAppUpdateStatus::ok());
    QVERIFY(!bench.gate->isBlocking());
    // The focus returns without the test setting it, and the next typed letter goes on from the
    // old text: ab becomes abg.
    QTRY_VERIFY(edit->hasFocus());
    type(bench.gate.get(), "g");
    QCOMPARE(edit->text(), QStringLiteral("abg"));
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(saves, 1);
}

void TestAccAppUpdateGate::buttons()
{
    GateBench bench(grace(600));
    const QStringList &opened = bench.opened;
    bench.gate->show();
    QTest::mouseClick(bench.button<QPushButton>("updateBannerDownload"), Qt::LeftButton);
    bench.gate->setStatus(forced());
    QTest::mouseClick(bench.button<QPushButton>("updateCardDownload"), Qt::LeftButton);
    // Two equal entries, one from the banner and one from the card. The query with its ampersand
    // must come through unchanged.
    QCOMPARE(opened, QStringList(2, QStringLiteral("https://example.com/setup.exe?a=1&b=2")));

    QCOMPARE(bench.rechecks, 0);
    QTest::mouseClick(bench.button<QPushButton>("updateCardRecheck"), Qt::LeftButton);
    QCOMPARE(bench.rechecks, 1);

    // Without an address the download opens nothing.
    bench.gate->setStatus(AccAppUpdateStatus(true, QStringLiteral("forced"), std::nullopt, std::nullopt,
                                             std::nullopt, std::nullopt));
    QTest::mouseClick(bench.button<QPushButton>("updateCardDownload"), Qt::LeftButton);
    QCOMPARE(opened.size(), 2);
}

void TestAccAppUpdateGate::relabelsInPlace()
{
    GateBench bench(grace(7260));
    bench.gate->show();
    // A tick first, so that the time left, 7230 s, differs from the 7260 s given; a relabel that
    // started again from the status would show here.
    bench.timer->fire();
    AccLocaleController::instance()->setLocale(AccLocale::ar);
    QCOMPARE(bench.text("updateBannerTitle"), QStringLiteral("تحديث متوفر"));
    QCOMPARE(bench.text("updateBannerRemaining"), QStringLiteral("الوقت المتبقي قبل القفل: 2 س و 0 د"));
    QCOMPARE(bench.button<QPushButton>("updateBannerDownload")->text(), QStringLiteral("تحميل التحديث"));
    QCOMPARE(bench.gate->remainingSeconds(), 7230);
    // The locale controller is shared by the whole program, so English is put back for whatever
    // runs next.
    AccLocaleController::instance()->setLocale(AccLocale::en);
    QCOMPARE(bench.text("updateBannerTitle"), QStringLiteral("Update available"));
}

// Supplies main with the application object that widgets need. The moc include after it is
// required because a Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(TestAccAppUpdateGate)
#include "tst_acc_app_update_gate.moc"
