/*
 * Drives a real select in a shown window with simulated mouse and key input, then checks the list,
 * the field's text, the focus and what came back through the callback. init() makes a fresh window
 * for each test and data row, makeSelect() puts the select into it, and the callback appends to
 * m_reported, which the tests read. The window must be active before input is sent, because the
 * checks on focus hold only in an active window.
 */
#include "support/acc_test_runner.h"
#include "theme/acc_theme.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_search_select.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

// The type-ahead select: its list, Enter, the close delay, clearing.
class TestAccSearchSelect : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void listFollowsTheText();
    void enterChooses_data();
    void enterChooses();
    void emptyEnterKeepsTheChoice();
    void listClosesAbout280msAfterTheFocusLeaves();
    void clickOnAnEntryChoosesIt();
    void pressHeldInTheListKeepsItOpen();
    void clearShowsTheSearchButtonAndReportsNone();
    void newValueFromTheOwner();

private:
    // The window owns the select, so the returned pointer is good until cleanup() and callers only
    // borrow it.
    AccSearchSelect *makeSelect(std::vector<AccJson> items, std::optional<AccJson> value = std::nullopt);

    std::unique_ptr<QWidget> m_window;
    // A second place for the focus, owned by m_window: giving it the focus takes it away from the
    // select.
    QLineEdit *m_other = nullptr;
    // One element for each call of the callback, in order. An element without a value is a report
    // of "none", while an empty list means that nothing was reported.
    QList<std::optional<AccJson>> m_reported;
};

namespace {

const AccJson dinar = AccJson::parse(R"({"code": "IQD", "name": "Iraqi Dinar"})");
const AccJson dollar = AccJson::parse(R"({"code": "USD", "name": "US Dollar"})");

// A missing key counts as an empty string, so a row with only the code USD would read " (USD)".
QString currencyLabel(const AccJson &row)
{
    return QString::fromStdString(row.value("name", std::string())) + QStringLiteral(" (")
           + QString::fromStdString(row.value("code", std::string())) + QLatin1Char(')');
}

// The label function given to each select. The tests use both JSON rows and bare strings as
// entries, so it takes either; an entry must be an object or a string.
QString plainLabel(const AccJson &entry)
{
    return entry.is_object() ? currencyLabel(entry) : QString::fromStdString(entry.get<std::string>());
}

} // namespace

void TestAccSearchSelect::initTestCase()
{
    accApplyProgramLook(qApp);
}

void TestAccSearchSelect::init()
{
    // One test object runs all tests and data rows, so reports would otherwise carry over into the
    // next one.
    m_reported.clear();
    m_window = std::make_unique<QWidget>();
    m_window->resize(500, 500);
    auto *column = new QVBoxLayout(m_window.get());
    m_other = new QLineEdit(m_window.get());
    column->addWidget(m_other);
    // The stretch takes the spare height and keeps the fields at the top, with room below them.
    column->addStretch(1);
    m_window->show();
    // Being exposed would not do here: hasFocus() is true only in the active window.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestAccSearchSelect::cleanup()
{
    m_window.reset();
}

AccSearchSelect *TestAccSearchSelect::makeSelect(std::vector<AccJson> items, std::optional<AccJson> value)
{
    // The callback captures this, which outlives the select because cleanup() destroys the window
    // first.
    auto *select = new AccSearchSelect(std::move(items), plainLabel, std::move(value),
                                       [this](const std::optional<AccJson> &entry) { m_reported << entry; },
                                       QStringLiteral("Currency"), m_window.get());
    // The cast holds because init() gives the window a QVBoxLayout; index 0 places the select
    // above m_other.
    static_cast<QVBoxLayout *>(m_window->layout())->insertWidget(0, select);
    // A child added to a window already on screen stays hidden until it is shown, and the layout
    // runs from a posted event. Both must be done before a test clicks at positions in the select.
    select->show();
    QCoreApplication::processEvents();
    return select;
}

// Follows one select through typing: the empty field lists both entries, "DOL" leaves the dollar
// whatever the case, "DOLx" matches nothing and closes the list, and a backspace opens it again.
// Typing alone must report nothing.
void TestAccSearchSelect::listFollowsTheText()
{
    AccSearchSelect *select = makeSelect({dinar, dollar});
    QTest::mouseClick(select->edit(), Qt::LeftButton);
    QVERIFY(select->edit()->hasFocus());
    QCOMPARE(select->shownLabels(), QStringList({"Iraqi Dinar (IQD)", "US Dollar (USD)"}));
    // Under the field: 42 below its top, as wide as the field.
    const QRect list(select->list()->mapTo(m_window.get(), QPoint()), select->list()->size());
    // Both rectangles are mapped to the window's coordinates so that they can be compared. A field
    // whose top is at 9 wants the list's top at 51, give or take 2.
    const QRect field(select->mapTo(m_window.get(), QPoint()), select->size());
    QVERIFY(qAbs(list.top() - (field.top() + AccSearchSelect::listOffset)) <= 2);
    QVERIFY(qAbs(list.width() - field.width()) <= 2);

    QTest::keyClicks(select->edit(), QStringLiteral("DOL"));
    QCOMPARE(select->shownLabels(), QStringList({"US Dollar (USD)"}));
    QTest::keyClicks(select->edit(), QStringLiteral("x"));
    QVERIFY(!select->isListOpen());
    QTest::keyClick(select->edit(), Qt::Key_Backspace);
    QVERIFY(select->isListOpen());
    QCOMPARE(select->shownLabels(), QStringList({"US Dollar (USD)"}));
    QVERIFY(m_reported.isEmpty());
}

void TestAccSearchSelect::enterChooses_data()
{
    QTest::addColumn<QList<AccJson>>("items");
    QTest::addColumn<QString>("typed");
    // Otherwise the index in items of the entry that Enter must choose.
    QTest::addColumn<int>("chosen"); // -1: nothing

    const QList<AccJson> currencies{AccJson("Iraqi Dinar (IQD)"), AccJson("US Dollar (USD)")};
    QTest::newRow("the dollar's code in small letters: the one shown") << currencies << "usd" << 1;
    QTest::newRow("one letter: the first shown, the dinar") << currencies << "d" << 0;
    QTest::newRow("blanks and capitals around an exact label") << currencies << "  us dollar (usd) " << 1;
    QTest::newRow("nothing shown: nothing happens") << currencies << "eur" << -1;
    // "dinar" occurs in both labels, but only the second equals it, so the first shown must lose.
    QTest::newRow("an exact label beats the order")
        << QList<AccJson>{AccJson("Dinar Old"), AccJson("Dinar")} << "dinar" << 1;
    // The labels are "Dollar token (USDT)" and "Dollar (USD)". Neither equals "usd" or "dollar",
    // so the two rows below can pass only if the code and the name are compared by themselves.
    const AccJson tether = AccJson::parse(R"({"code": "USDT", "name": "Dollar token"})");
    const AccJson usd = AccJson::parse(R"({"code": "USD", "name": "Dollar"})");
    QTest::newRow("JSON: the code equal to the text beats one that begins with it")
        << QList<AccJson>{tether, usd} << "usd" << 1;
    QTest::newRow("JSON: the name equal to the text") << QList<AccJson>{tether, usd} << "dollar" << 1;
}

void TestAccSearchSelect::enterChooses()
{
    QFETCH(QList<AccJson>, items);
    QFETCH(QString, typed);
    QFETCH(int, chosen);

    AccSearchSelect *select = makeSelect(std::vector<AccJson>(items.begin(), items.end()));
    select->openList();
    QTest::keyClicks(select->edit(), typed);
    QTest::keyClick(select->edit(), Qt::Key_Return);
    // With no match Enter must leave the typed text as it is, where a choice would replace it with
    // the label.
    if (chosen < 0) {
        QVERIFY(m_reported.isEmpty());
        QVERIFY(!select->value());
        QCOMPARE(select->edit()->text(), typed);
        return;
    }
    // Catches a double report, and returns before first() could be called on an empty list.
    QCOMPARE(m_reported.size(), 1);
    QCOMPARE(m_reported.first(), std::optional(items.at(chosen)));
    QCOMPARE(select->value(), std::optional(items.at(chosen)));
    QCOMPARE(select->edit()->text(), plainLabel(items.at(chosen)));
    QVERIFY(!select->isListOpen());
    QVERIFY(!select->edit()->hasFocus());
    // The button's object name tells which of its two roles it has: clear with a value, search
    // without.
    QCOMPARE(select->button()->objectName(), QStringLiteral("accSearchSelectClear"));
}

// Emptying the field is not the same as clearing the choice: Enter closes the list and gives up
// the focus, but the dollar stays and nothing is reported.
void TestAccSearchSelect::emptyEnterKeepsTheChoice()
{
    AccSearchSelect *select = makeSelect({dinar, dollar}, dollar);
    select->openList();
    select->edit()->clear();
    QTest::keyClick(select->edit(), Qt::Key_Return);
    QVERIFY(m_reported.isEmpty());
    QCOMPARE(select->value(), std::optional(dollar));
    QVERIFY(!select->isListOpen());
    QVERIFY(!select->edit()->hasFocus());
}

void TestAccSearchSelect::listClosesAbout280msAfterTheFocusLeaves()
{
    AccSearchSelect *select = makeSelect({dinar, dollar});
    select->openList();
    QVERIFY(select->isListOpen());
    QElapsedTimer clock;
    // Started before the Tab, so the measured time covers the whole delay.
    clock.start();
    QTest::keyClick(select->edit(), Qt::Key_Tab);
    QVERIFY(!select->edit()->hasFocus());
    QVERIFY(select->isListOpen());
    QTRY_VERIFY_WITH_TIMEOUT(!select->isListOpen(), 2000);
    // This is the lower bound, with 10 ms for a timer that fires early: a delay of 280 needs at
    // least 270. The upper bound is the 2000 ms of the wait above.
    QVERIFY2(clock.elapsed() >= AccSearchSelect::closeDelayMs - 10, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(m_reported.isEmpty());
}

void TestAccSearchSelect::clickOnAnEntryChoosesIt()
{
    AccSearchSelect *select = makeSelect({dinar, dollar});
    QTest::mouseClick(select->button(), Qt::LeftButton);
    QVERIFY(select->edit()->hasFocus());
    QListView *list = select->list();
    QVERIFY(list);
    // visualRect() is in the viewport's coordinates, so the click has to go to the viewport and
    // not to the list itself.
    const QRect second = list->visualRect(list->model()->index(1, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    QCOMPARE(m_reported, QList<std::optional<AccJson>>({dollar}));
    QCOMPARE(select->edit()->text(), QStringLiteral("US Dollar (USD)"));
    QVERIFY(!select->isListOpen());
    QVERIFY(!select->edit()->hasFocus());
}

// Presses on an entry, moves the focus away and lets the close delay run out before the release.
// The list must outlast the delay, or the release would have no entry to choose.
void TestAccSearchSelect::pressHeldInTheListKeepsItOpen()
{
    AccSearchSelect *select = makeSelect({dinar, dollar});
    select->openList();
    QListView *list = select->list();
    QVERIFY(list);
    const QPoint first = list->visualRect(list->model()->index(0, 0)).center();
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, first);
    // The focus goes elsewhere while the button is held: the list stays.
    m_other->setFocus();
    // The list's close comes due while the button is held: it stays.
    QVERIFY(select->isClosing());
    // The check above shows that a close was pending; without it this wait could end at once and
    // prove nothing.
    QTRY_VERIFY(!select->isClosing());
    QVERIFY(select->isListOpen());
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, first);
    QCOMPARE(m_reported, QList<std::optional<AccJson>>({dinar}));
    QVERIFY(!select->isListOpen());
}

void TestAccSearchSelect::clearShowsTheSearchButtonAndReportsNone()
{
    AccSearchSelect *select = makeSelect({dinar, dollar}, dinar);
    QCOMPARE(select->edit()->text(), QStringLiteral("Iraqi Dinar (IQD)"));
    QCOMPARE(select->button()->objectName(), QStringLiteral("accSearchSelectClear"));
    // The focus is put elsewhere first so that the check below can show that clearing does not
    // draw it to the field.
    m_other->setFocus();
    QTest::mouseClick(select->button(), Qt::LeftButton);
    // Exactly one report, and it holds no value.
    QCOMPARE(m_reported, QList<std::optional<AccJson>>({std::nullopt}));
    QVERIFY(!select->value());
    QVERIFY(select->edit()->text().isEmpty());
    QCOMPARE(select->button()->objectName(), QStringLiteral("accSearchSelectSearch"));
    QVERIFY(!select->isListOpen());
    QVERIFY(m_other->hasFocus());
    // The search button now opens the list.
    QTest::mouseClick(select->button(), Qt::LeftButton);
    QVERIFY(select->isListOpen());
    QVERIFY(select->edit()->hasFocus());
}

// A value set from outside replaces the typed text only when it differs from the current one, and
// it is not reported back through the callback.
void TestAccSearchSelect::newValueFromTheOwner()
{
    AccSearchSelect *select = makeSelect({dinar, dollar}, dinar);
    select->edit()->setText(QStringLiteral("Ira"));
    select->setValue(dinar); // the same value: the typed text stays
    QCOMPARE(select->edit()->text(), QStringLiteral("Ira"));
    select->setValue(dollar);
    QCOMPARE(select->edit()->text(), QStringLiteral("US Dollar (USD)"));
    select->setValue(std::nullopt);
    QVERIFY(select->edit()->text().isEmpty());
    QCOMPARE(select->button()->objectName(), QStringLiteral("accSearchSelectSearch"));
    QVERIFY(m_reported.isEmpty());
}

// Creates the application object behind qApp; the include after it is needed because the Q_OBJECT
// class is declared in a source file.
QTEST_MAIN(TestAccSearchSelect)
#include "tst_acc_search_select.moc"
