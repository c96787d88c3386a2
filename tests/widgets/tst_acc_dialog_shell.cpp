/*
 * Opens the dialog shell over a real window and checks its place, dragging, header, closing,
 * height and colours. init() makes a window of 1200 by 800, and openShell() builds the dialog
 * through AccFormKit and waits until it is on screen and laid out, since sizes read earlier would
 * not be final. The shell covers the whole window and only its panel moves inside it, so positions
 * are compared through panelRect(). Window widths of 600 and 900 are where the form changes. The
 * language and the layout direction are shared by the program, so they are put back after a test
 * changes them.
 */
#include "l10n/acc_locale_controller.h"
#include "support/acc_mouse.h"
#include "support/acc_pixels.h"
#include "support/acc_scripted_questions.h"
#include "support/acc_test_runner.h"
#include "theme/acc_icons.h"
#include "theme/acc_spinner.h"
#include "theme/acc_theme.h"
#include "widgets/acc_dialog_end.h"
#include "widgets/acc_dialog_header.h"
#include "widgets/acc_dual_choice_selector.h"
#include "widgets/acc_elided_label.h"
#include "widgets/acc_form_kit.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_search_select.h"
#include "widgets/acc_switch.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPlainTextEdit>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

// The dialog frame: its two forms by window width, dragging, the header's
// parts and its size.
class TestAccDialogShell : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void formFollowsTheWindowWidth_data();
    void formFollowsTheWindowWidth();
    void headerDragsWithoutBound();
    void bodyStartsNoDrag();
    void narrowFormDoesNotDrag();
    void dragStartClosesSelectListsAndDropsTheCursor();
    void crossing900SwitchesFormsAndCentres();
    void headerParts_data();
    void headerParts();
    void closeActionAndEscape();
    void closingAsksOnlyWhenTheFormHoldsChanges_data();
    void closingAsksOnlyWhenTheFormHoldsChanges();
    void closeToolTipFollowsTheLanguage();
    void heightFollowsTheContent();
    void bodyIsWhite();
    void awaitsItsResult();

private:
    // Opens a dialog over the window with a small body and the two buttons.
    AccDialogShell *openShell(qreal maxWidth = 560, QWidget *body = nullptr);

    std::unique_ptr<QWidget> m_window;
    // Turns null when the dialog is deleted by another owner, so cleanup() can't delete it twice.
    QPointer<AccDialogShell> m_shell;
};

namespace {

QWidget *labelBody(const QString &text = QStringLiteral("Body"))
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(text, body);
    // bodyStartsNoDrag() finds the label by this name.
    label->setObjectName(QStringLiteral("bodyLabel"));
    column->addWidget(label);
    return body;
}

QWidget *actions()
{
    // Both buttons get functions that do nothing, which is not the same as no function:
    // awaitsItsResult() shows that a button without one is disabled.
    return AccFormKit::dialogActions(QStringLiteral("Cancel"), QStringLiteral("Save"), [] {}, [] {});
}

// The panel's place in the dialog (the covered window's coordinates).
QRect panelRect(AccDialogShell *shell)
{
    return shell->panel()->geometry();
}

} // namespace

void TestAccDialogShell::initTestCase()
{
    accApplyProgramLook(qApp);
    AccLocaleController::instance()->setLocale(AccLocale::en);
}

void TestAccDialogShell::init()
{
    // At 1200 wide the dialog opens in its draggable form, so tests of the other form resize the
    // window first.
    m_window = std::make_unique<QWidget>();
    m_window->resize(1200, 800);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestAccDialogShell::cleanup()
{
    delete m_shell.data();
    m_window.reset();
    // headerParts() may have set right to left for the whole application.
    QApplication::setLayoutDirection(Qt::LeftToRight);
}

AccDialogShell *TestAccDialogShell::openShell(qreal maxWidth, QWidget *body)
{
    // The close action given here does nothing, so a test that wants the dialog to close sets its
    // own.
    m_shell = AccFormKit::dialogShell(m_window.get(), QStringLiteral("Receipt"), AccIcons::payments,
                                         body ? body : labelBody(), actions(), [] {}, maxWidth);
    m_shell->open();
    // A null result lets the caller's check fail in its own test.
    if (!QTest::qWaitForWindowExposed(m_shell))
        return nullptr;
    QCoreApplication::processEvents(); // the queued layout of the body
    return m_shell;
}

void TestAccDialogShell::formFollowsTheWindowWidth_data()
{
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<qreal>("maxWidth");
    QTest::addColumn<bool>("draggable");
    QTest::addColumn<int>("panelWidth");

    // The panel gets the smaller of the asked width and the window's width less both insets. 899 -
    // 32 = 867, 900 - 48 = 852 and 599 - 16 = 583 are all below the 1000 asked for, while 560 fits
    // into 1400 and 700 uncut.
    QTest::newRow("899: fixed, cut to the insets of 16") << 899 << 1000.0 << false << 899 - 2 * 16;
    QTest::newRow("900: draggable, cut to the insets of 24") << 900 << 1000.0 << true << 900 - 2 * 24;
    QTest::newRow("599: fixed, insets of 8") << 599 << 1000.0 << false << 599 - 2 * 8;
    QTest::newRow("wide window keeps the asked width") << 1400 << 560.0 << true << 560;
    QTest::newRow("medium window keeps the asked width") << 700 << 560.0 << false << 560;
}

void TestAccDialogShell::formFollowsTheWindowWidth()
{
    QFETCH(int, windowWidth);
    QFETCH(qreal, maxWidth);
    QFETCH(bool, draggable);
    QFETCH(int, panelWidth);

    // Resized before the dialog opens, so the form is chosen for this width from the start;
    // crossing900SwitchesFormsAndCentres() covers a change while it is open.
    m_window->resize(windowWidth, 800);
    AccDialogShell *shell = openShell(maxWidth);
    QVERIFY(shell);
    // Both are top-level windows, so both rectangles are in screen coordinates and equal ones mean
    // that the dialog covers the window exactly.
    QCOMPARE(shell->geometry(), m_window->geometry());
    QCOMPARE(shell->isDraggable(), draggable);
    QCOMPARE(shell->header()->isDraggable(), draggable);
    QCOMPARE(shell->header()->cursor().shape(), draggable ? Qt::OpenHandCursor : Qt::ArrowCursor);
    const QRect panel = panelRect(shell);
    QCOMPARE(panel.width(), panelWidth);
    // Centred.
    QVERIFY(qAbs(panel.center().x() - shell->rect().center().x()) <= 1);
    // A difference of 1 is allowed because QRect::center() gives whole pixels and rounds for even
    // sizes.
    QVERIFY(qAbs(panel.center().y() - shell->rect().center().y()) <= 1);
}

void TestAccDialogShell::headerDragsWithoutBound()
{
    AccDialogShell *shell = openShell();
    QVERIFY(shell);
    const QRect start = panelRect(shell);
    // A press on the title (an empty part of the header for the mouse) and a
    // drag far beyond the window's right and bottom edges.
    accDragBy(shell->header()->titleLabel(), QPoint(5, 5), QPoint(1500, 900));
    QCOMPARE(shell->dragOffset(), QPointF(1500, 900));
    QCOMPARE(panelRect(shell), start.translated(1500, 900));
    // The window is 1200 wide, so a panel moved 1500 to the right lies wholly outside it. Nothing
    // holds it at the edge.
    QVERIFY(!shell->rect().intersects(panelRect(shell)));
    // And back the other way, past the left edge.
    accDragBy(shell->header(), QPoint(5, 5), QPoint(-3000, -900));
    // The second drag adds to the first: 1500 - 3000 = -1500 across and 900 - 900 = 0 down.
    QCOMPARE(panelRect(shell), start.translated(-1500, 0));
}

void TestAccDialogShell::bodyStartsNoDrag()
{
    AccDialogShell *shell = openShell();
    QVERIFY(shell);
    const QRect start = panelRect(shell);
    accDragBy(shell->findChild<QLabel *>(QStringLiteral("bodyLabel")), QPoint(3, 3), QPoint(200, 100));
    // The footer belongs to the panel just as the header does, but a drag on it must not move the
    // panel either.
    accDragBy(shell->footer(), QPoint(3, 3), QPoint(200, 100));
    QCOMPARE(panelRect(shell), start);
    QCOMPARE(shell->dragOffset(), QPointF());
}

void TestAccDialogShell::narrowFormDoesNotDrag()
{
    // 700 is below 900, so the same drag on the header that moves a wide dialog has no effect.
    m_window->resize(700, 800);
    AccDialogShell *shell = openShell();
    QVERIFY(shell);
    const QRect start = panelRect(shell);
    accDragBy(shell->header(), QPoint(5, 5), QPoint(200, 100));
    QCOMPARE(panelRect(shell), start);
}

void TestAccDialogShell::dragStartClosesSelectListsAndDropsTheCursor()
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    const std::vector<AccJson> rows{AccJson("Iraqi Dinar (IQD)"), AccJson("US Dollar (USD)")};
    auto *first = new AccSearchSelect(rows, {}, std::nullopt, {}, QStringLiteral("Currency"));
    auto *second = new AccSearchSelect(rows, {}, std::nullopt, {}, QStringLiteral("Currency"));
    column->addWidget(first);
    column->addWidget(second);
    AccDialogShell *shell = openShell(560, body);
    QVERIFY(shell);
    // Keyboard focus exists only in the active window, and the checks on hasFocus() below rest on
    // it.
    QVERIFY(QTest::qWaitForWindowActive(shell));
    // The first list stays open for a moment after the second field takes
    // the focus.
    first->openList();
    second->openList();
    QVERIFY(first->isListOpen());
    QVERIFY(second->isListOpen());
    QVERIFY(second->edit()->hasFocus());

    // A press alone starts no drag.
    accSendMouse(shell->header(), QEvent::MouseButtonPress, QPoint(5, 5));
    QVERIFY(second->isListOpen());
    QVERIFY(second->edit()->hasFocus());
    // The local point stays at (5, 5) while the global one goes 35 pixels to the right, as it does
    // when the header moves along with the mouse.
    accSendMouse(shell->header(), QEvent::MouseMove, QPoint(5, 5), shell->header()->mapToGlobal(QPoint(40, 5)));
    QVERIFY(!first->isListOpen());
    QVERIFY(!second->isListOpen());
    QVERIFY(!second->edit()->hasFocus());
    // The focus is dropped altogether and not handed on to another widget.
    QCOMPARE(QApplication::focusWidget(), nullptr);
    // Ends the drag, so that the header is not left with a pressed button.
    accSendMouse(shell->header(), QEvent::MouseButtonRelease, QPoint(5, 5));
}

void TestAccDialogShell::crossing900SwitchesFormsAndCentres()
{
    AccDialogShell *shell = openShell();
    QVERIFY(shell);
    // Taken before the drag as the centre to which the panel must return at the end.
    const QPoint centre = panelRect(shell).center();
    accDragBy(shell->header(), QPoint(5, 5), QPoint(150, 80));
    QCOMPARE(panelRect(shell).center(), centre + QPoint(150, 80));

    m_window->resize(800, 700);
    // The dialog learns of the new window size through events, so the check is repeated until it
    // holds.
    QTRY_VERIFY(!shell->isDraggable());
    QCOMPARE(shell->geometry(), m_window->geometry());
    QVERIFY(qAbs(panelRect(shell).center().x() - shell->rect().center().x()) <= 1);
    QVERIFY(qAbs(panelRect(shell).center().y() - shell->rect().center().y()) <= 1);
    QCOMPARE(shell->header()->cursor().shape(), Qt::ArrowCursor);

    m_window->resize(1200, 800);
    QTRY_VERIFY(shell->isDraggable());
    // The offset of (150, 80) is forgotten on the way through the narrow form: back at the first
    // size the panel stands in the centre again, not where it had been dragged.
    QCOMPARE(shell->dragOffset(), QPointF());
    QCOMPARE(panelRect(shell).center(), centre);
}

void TestAccDialogShell::headerParts_data()
{
    QTest::addColumn<bool>("rightToLeft");
    QTest::newRow("left to right") << false;
    QTest::newRow("right to left") << true;
}

void TestAccDialogShell::headerParts()
{
    QFETCH(bool, rightToLeft);
    // Set before the dialog is built, so that its header is laid out in this direction from the
    // start.
    QApplication::setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    AccDialogShell *shell = openShell();
    QVERIFY(shell);
    AccDialogHeader *header = shell->header();
    QVERIFY(!header->spinner()->isVisible());
    QVERIFY(header->closeButton()->isVisible());

    shell->setLoading(true);
    QTRY_VERIFY(header->spinner()->isVisible());
    // In reading order: title, spinner, close button.
    const auto start = [rightToLeft](QWidget *w) { return rightToLeft ? -w->geometry().right() : w->x(); };
    // For right to left the helper negates the right edge, so that the part read first has the
    // smallest value: right edges at 500, 300 and 100 become -500, -300 and -100.
    QVERIFY(start(header->titleLabel()) < start(header->spinner()));
    QVERIFY(start(header->spinner()) < start(header->closeButton()));
    QCOMPARE(header->spinner()->color(), QColor(Qt::white));

    // An empty close action takes the close button away, while the spinner does not depend on it
    // and stays.
    shell->setOnClose({});
    QTRY_VERIFY(!header->closeButton()->isVisible());
    QVERIFY(header->spinner()->isVisible());
}

void TestAccDialogShell::closeActionAndEscape()
{
    AccDialogShell *shell = openShell();
    QVERIFY(shell);
    QVERIFY(QTest::qWaitForWindowActive(shell));
    int closes = 0;
    // The new action replaces the one given by openShell(). Both the button and Escape must run
    // it, once each.
    shell->setOnClose([&closes] { ++closes; });
    shell->header()->closeButton()->click();
    QCOMPARE(closes, 1);
    QTest::keyClick(shell, Qt::Key_Escape);
    QCOMPARE(closes, 2);
    // The action only counts, and the shell does not close by itself: it leaves that to the
    // action.
    QVERIFY(shell->isVisible());

    // Without a close action Escape leaves the dialog open.
    shell->setOnClose({});
    QTest::keyClick(shell, Qt::Key_Escape);
    QVERIFY(shell->isVisible());
    QCOMPARE(closes, 2);

    // The usual close action: the dialog ends without an answer.
    QPointer<AccDialogShell> guard(shell);
    // The QPointer does not keep the dialog alive; it lets the stored function refer to the dialog
    // without owning it.
    shell->setOnClose([guard] { guard->reject(); });
    QTest::keyClick(shell, Qt::Key_Escape);
    QVERIFY(!shell->isVisible());
    QCOMPARE(shell->result(), int(QDialog::Rejected));
}

// Escape and the close button throw typed work away only when asked: a form
// whose inputs hold what they held when the user first touched the dialog
// closes at once; one that holds changes asks "Discard your changes?" and
// closes on Discard only. What the dialog writes by itself before the user
// touches it is no change; a picker never asks.
void TestAccDialogShell::closingAsksOnlyWhenTheFormHoldsChanges_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("trigger");
    // The number is the place of the choice in the question: 0 is "Keep editing", 1 is "Discard",
    // and -1 dismisses the question without a choice. Where nothing is asked the number has no
    // effect, so some of those rows hold 0 and still close.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("closed");
    QTest::newRow("untouched") << "none" << "escape" << 1 << false << true;
    QTest::newRow("typed, keep editing") << "line" << "escape" << 0 << true << false;
    QTest::newRow("typed, discard") << "line" << "escape" << 1 << true << true;
    QTest::newRow("typed, dismissed") << "line" << "escape" << -1 << true << false;
    QTest::newRow("typed, close button, discard") << "line" << "button" << 1 << true << true;
    QTest::newRow("typed and erased") << "back" << "escape" << 1 << false << true;
    QTest::newRow("notes typed") << "notes" << "escape" << 0 << true << false;
    QTest::newRow("drop-down moved") << "combo" << "escape" << 0 << true << false;
    QTest::newRow("switch turned") << "switch" << "button" << 0 << true << false;
    QTest::newRow("choice changed") << "choice" << "escape" << 0 << true << false;
    QTest::newRow("filled by the dialog first") << "program" << "escape" << 0 << false << true;
    QTest::newRow("a picker") << "picker" << "escape" << 0 << false << true;
    // A picker opened from the form holds its own search: not the form's.
    QTest::newRow("another window's input") << "window" << "escape" << 0 << false << true;
}

void TestAccDialogShell::closingAsksOnlyWhenTheFormHoldsChanges()
{
    QFETCH(QString, edit);
    QFETCH(QString, trigger);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, closed);
    AccScriptedQuestions questions;
    // The answer is laid ready before the dialog is closed, because the question is asked and
    // answered within the closing.
    questions.answer(answer < 0 ? std::nullopt : std::optional<int>(answer));

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    auto *name = new QLineEdit(QStringLiteral("Salt"), body);
    auto *notes = new QPlainTextEdit(body);
    auto *unit = new QComboBox(body);
    unit->addItems({QStringLiteral("kg"), QStringLiteral("g"), QStringLiteral("piece")});
    auto *active = new AccSwitch(body);
    // Declared before it is made, because its own callback needs the pointer. The callback
    // captures the variable by reference and so sees the value assigned after the constructor has
    // returned.
    AccDualChoiceSelector *kind = nullptr;
    kind = new AccDualChoiceSelector(QStringLiteral("menu"),
                                     {{QStringLiteral("menu"), QStringLiteral("Menu")},
                                      {QStringLiteral("prep"), QStringLiteral("Prep")}},
                                     [&kind](const QVariant &value) { kind->setValue(value); }, body);
    for (QWidget *input : std::initializer_list<QWidget *>{name, notes, unit, active, kind})
        column->addWidget(input);
    AccDialogShell *shell = openShell(560, body);
    QPointer<AccDialogShell> guard(shell);
    shell->setOnClose([guard] { guard->reject(); });
    // This row types the same letter as the "line" rows, so only the setting here can keep the
    // question away.
    if (edit == u"picker")
        shell->setAsksBeforeDiscarding(false);
    QVERIFY(QTest::qWaitForWindowActive(shell));

    if (edit == u"program") {
        // These changes come from code, without a key or a mouse press. The Escape below is then
        // the user's first touch, and the values it finds count as the starting ones.
        name->setText(QStringLiteral("Sea salt"));
        unit->setCurrentIndex(2);
    } else if (edit == u"line" || edit == u"picker") {
        // The cursor stands behind the text given to the constructor, so "Salt" becomes "Salty".
        QTest::keyClicks(name, QStringLiteral("y"));
    } else if (edit == u"window") {
        // The click is the first touch and fixes the starting values. The input added afterwards
        // is below the body in the object tree but stands in a window of its own, so it must not
        // count as a change.
        QTest::mouseClick(name, Qt::LeftButton);
        auto *picker = new QDialog(body);
        new QLineEdit(QStringLiteral("Hummus"), picker);
    } else if (edit == u"back") {
        // The text is "Salt" again after the Backspace: what counts is the value held at closing,
        // not that something was typed.
        QTest::keyClicks(name, QStringLiteral("y"));
        QTest::keyClick(name, Qt::Key_Backspace);
    } else if (edit == u"notes") {
        QTest::keyClicks(notes, QStringLiteral("Fragile"));
    } else if (edit == u"combo") {
        // The list starts on its first entry, so one press of Down goes from 0 to 1, from "kg" to
        // "g".
        QTest::keyClick(unit, Qt::Key_Down);
        QCOMPARE(unit->currentIndex(), 1);
    } else if (edit == u"switch") {
        QTest::mouseClick(active, Qt::LeftButton);
        QVERIFY(active->isChecked());
    } else if (edit == u"choice") {
        // Segment 1 is the second choice, "prep"; the selector starts on "menu".
        QTest::mouseClick(kind, Qt::LeftButton, {}, kind->segmentRect(1).center());
        QCOMPARE(kind->value(), QVariant(QStringLiteral("prep")));
    }
    if (trigger == u"escape")
        QTest::keyClick(shell, Qt::Key_Escape);
    else
        shell->header()->closeButton()->click();
    // Lets queued work of the closing run before the questions are counted.
    QCoreApplication::processEvents();

    // Exactly one question may come from one attempt to close, and none where the form holds no
    // change.
    QCOMPARE(questions.asked().size(), asked ? 1 : 0);
    if (asked) {
        const AccQuestion &question = questions.asked().first();
        QCOMPARE(question.title, QStringLiteral("Discard your changes?"));
        // The order matters as well as the words, since the answer is given by its place in this
        // list.
        QCOMPARE(question.choices, QStringList({QStringLiteral("Keep editing"), QStringLiteral("Discard")}));
    }
    QCOMPARE(!shell->isVisible(), closed);
    // Kept: what was typed is still there.
    if (!closed && edit == u"line")
        QCOMPARE(name->text(), QStringLiteral("Salty"));
}

void TestAccDialogShell::closeToolTipFollowsTheLanguage()
{
    AccDialogShell *shell = openShell();
    QVERIFY(shell);
    QToolButton *close = shell->header()->closeButton();
    QCOMPARE(close->toolTip(), QStringLiteral("Close"));
    // The dialog stays open and the same button is read again, so its text has to change in place.
    AccLocaleController::instance()->setLocale(AccLocale::ar);
    const QString arabic = close->toolTip();
    // English comes back before the checks, because a failed check returns at once and would leave
    // Arabic to the tests that follow.
    AccLocaleController::instance()->setLocale(AccLocale::en);
    QVERIFY(!arabic.isEmpty());
    QVERIFY2(arabic != QStringLiteral("Close"), qPrintable(arabic));
    QCOMPARE(close->toolTip(), QStringLiteral("Close"));
}

void TestAccDialogShell::heightFollowsTheContent()
{
    AccDialogShell *shell = openShell();
    QVERIFY(shell);
    const int shortHeight = panelRect(shell).height();
    // One label and two buttons need little height, so the panel must stay well under its limit
    // and show no scroll bar.
    QVERIFY(shortHeight < 200);
    QVERIFY(!shell->scrollArea()->verticalScrollBar()->isVisible());

    // Content taller than the limit: the panel stops at maxHeight (400) and
    // the body scrolls.
    auto *column = static_cast<QVBoxLayout *>(shell->body()->layout());
    // Thirty fields need far more than 400 pixels, so from here on the limit and not the content
    // sets the height.
    for (int i = 0; i < 30; ++i)
        column->addWidget(AccFormKit::inlineTextField(nullptr, QStringLiteral("Field %1").arg(i)));
    QTRY_COMPARE(panelRect(shell).height(), 400);
    QTRY_VERIFY(shell->scrollArea()->verticalScrollBar()->isVisible());

    // A low window: at most 88% of its height.
    m_window->resize(1200, 420);
    // 420 * 0.88 = 369.6 is cut to 369, which is below 400, so the share of the window takes over
    // as the limit.
    QTRY_COMPARE(panelRect(shell).height(), int(420 * 0.88));
    // Below 600 wide, 94%.
    m_window->resize(500, 420);
    // 420 * 0.94 = 394.8 is cut to 394, and the window less two insets of 8 leaves 404, so the
    // smaller value of 394 is expected.
    QTRY_COMPARE(panelRect(shell).height(), qMin(int(420 * 0.94), 420 - 2 * 8));
}

void TestAccDialogShell::bodyIsWhite()
{
    AccDialogShell *shell = openShell();
    QVERIFY(shell);
    // Beside the label, in the body's padding and in its free width: the
    // panel's white, not the window's grey.
    const QImage image = shell->grab().toImage();
    // The scroll area's own widget is wider than the label in it. Its corner and its right side
    // are tested first, and the body's right edge after them.
    QWidget *content = shell->scrollArea()->widget();
    ACC_VERIFY_COLOUR(accPixelAt(image, shell, content, {4, 4}), AccColors::surface);
    ACC_VERIFY_COLOUR(accPixelAt(image, shell, content, {content->width() - 4, content->height() / 2}),
                      AccColors::surface);
    ACC_VERIFY_COLOUR(accPixelAt(image, shell, shell->body(), {shell->body()->width() - 2, 2}), AccColors::surface);
}

void TestAccDialogShell::awaitsItsResult()
{
    QPointer<AccDialogShell> shell;
    // Queued before the wait begins, as accRunTask does not return until the dialog has ended. The
    // callback presses the confirm button in place of the user.
    QTimer::singleShot(0, m_window.get(), [this, &shell] {
        shell = m_window->findChild<AccDialogShell *>();
        QVERIFY(shell);
        // The cast rests on the row being the one made by AccFormKit::dialogActions() below, which
        // is handed to the shell as its actions.
        auto *actions = static_cast<AccDialogActions *>(shell->actions());
        actions->confirmButton()->click();
    });
    auto *dialogActions = AccFormKit::dialogActions(QStringLiteral("Cancel"), QStringLiteral("Save"), {}, {});
    m_shell = AccFormKit::dialogShell(m_window.get(), QStringLiteral("Receipt"), 0, labelBody(), dialogActions,
                                         {}, 560);
    QPointer<AccDialogShell> dialog = m_shell;
    // The confirm action needs the dialog, and the dialog is built with the row already in it, so
    // the action can only be set afterwards.
    dialogActions->setOnConfirm([dialog] { dialog->accept(); });
    // Cancel was given an empty function and gets none later, so it is disabled.
    QVERIFY(!dialogActions->cancelButton()->isEnabled());
    // The dialog is not opened before this: accOpenDialog() shows it and gives its result, which
    // accept() sets when the button is pressed.
    QCOMPARE(accRunTask(accOpenDialog(m_shell), 5000), int(QDialog::Accepted));
    // The dialog that the callback found below the window is the same one that was awaited.
    QCOMPARE(shell.data(), m_shell.data());
}

QTEST_MAIN(TestAccDialogShell)
#include "tst_acc_dialog_shell.moc"
