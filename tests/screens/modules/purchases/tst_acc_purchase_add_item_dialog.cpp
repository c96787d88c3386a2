/*
 * Drives the add-item dialog of a purchase invoice through real key presses and mouse clicks, and
 * checks its texts and the lines it hands on. One service bench with demo data serves the whole
 * run, while each test row gets a fresh window, clean request and script lists, and a new outcome
 * record. A test opens the dialog with open(), fills it with choose() and type(), presses
 * confirm(), and then reads either the lines added while the dialog is open or the line it
 * returned. Statistics arrive asynchronously, so open() and choose() wait for loading to end, and
 * the tests about overlapping answers avoid that wait on purpose. The cleanup closes whatever is
 * still open and lets the coroutine and the requests finish before the window goes.
 */
#include "core/acc_json_coercion.h"
#include "data/repositories/acc_repositories.h"
#include "l10n/acc_locale_controller.h"
#include "screens/modules/purchases/acc_purchase_add_item_dialog.h"
#include "support/acc_mouse.h"
#include "support/acc_pixels.h"
#include "support/acc_service_bench.h"
#include "theme/acc_theme.h"
#include "utils/acc_number_format.h"
#include "utils/acc_typed_number.h"
#include "widgets/acc_confirm.h"
#include "widgets/acc_dialog_actions.h"
#include "widgets/acc_dialog_header.h"
#include "widgets/acc_lookup_field.h"
#include "widgets/acc_number_edit.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_snack_bar.h"
#include "widgets/acc_stat_panel.h"
#include "widgets/acc_table_picker_dialog.h"
#include "widgets/acc_total_field.h"
#include "widgets/acc_value_box.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>

#include <memory>

// How an opened dialog ended, and the lines it handed on while open.
struct AddItemOutcome
{
    // Tells a dialog that closed without a line from one still open, since `line` is empty in both
    // cases.
    bool done = false;
    std::optional<AccPurchaseLineDraft> line = std::nullopt;
    // Filled by the callback that open() passes in. It stays empty when the dialog is opened
    // without one, and the confirmed line then arrives in `line`.
    QList<AccPurchaseLineDraft> added = {};
};

// The purchase invoice's add-item dialog against the stand-in's demo items:
// quantity, price and total in step and in the invoice currency, the checks
// of Confirm, the gift, suggested prices from the statistics and their
// overlapping answers, duplicates, editing, closing and the item table.
class TestAccPurchaseAddItemDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs these slots in the order of their declaration, with init() and cleanup() around
    // each data row, so no test may lean on what an earlier one left in the window.
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void formatInput_data();
    void formatInput();
    void totalDecidesTheCost_data();
    void totalDecidesTheCost();
    void checksRunItemQtyCost_data();
    void checksRunItemQtyCost();
    void giftMakesTheCostZero();
    void lineTotalBeyondTheLimitIsRefused();
    void retypedPriceIsNoLongerTheFilledOne();
    void suggestedPriceAndFigures_data();
    void suggestedPriceAndFigures();
    void lateStatisticsAreDropped();
    void failedStatisticsKeepTheFigures();
    void duplicateItemAsksFirst_data();
    void duplicateItemAsksFirst();
    void addingWithoutCallbackCloses();
    void editedLineComesBackUnchanged_data();
    void editedLineComesBackUnchanged();
    void editingAnotherItemKeepsTheEntries();
    void closingReturnsNone_data();
    void closingReturnsNone();
    void itemTableShowsTheWarehouseStock_data();
    void itemTableShowsTheWarehouseStock();
    void pictures_data();
    void pictures();

private:
    // The defaults describe a new dinar line in warehouse 1 with a callback. Tests name just what
    // differs, and designated initialisers have to keep the order of these fields.
    struct Open
    {
        QString currency = QStringLiteral("IQD");
        // Dinars for one unit of the currency: a price of 1.25 at 1480 is a unit cost of 1850
        // dinars.
        double rate = 1;
        std::optional<AccPurchaseLineDraft> edit = std::nullopt;
        // With a callback, Confirm adds the line and the dialog stays open for the next one;
        // without it, Confirm closes the dialog and returns the line.
        bool withCallback = true;
        // Item ids for which the dialog's duplicate check gets the answer yes.
        QList<qint64> onInvoice = {};
        qint64 warehouseId = 1;
    };
    // Opens the dialog over the window; its body on show.
    AccPurchaseAddItemDialog *open(const Open &how);
    // An overload instead of a default argument, because the field initialisers of Open cannot be
    // used until the enclosing class is complete.
    AccPurchaseAddItemDialog *open() { return open(Open()); }
    AccDialogShell *shell() const;
    // Needs an open dialog, as the result of shell() is used without a check.
    AccDialogActions *actions() const;
    // Types `sku` into the item field, presses Enter and waits for the figures.
    void choose(AccPurchaseAddItemDialog *view, const QString &sku);
    void type(QLineEdit *edit, const QString &text);
    void confirm();
    QString snackText() const;
    bool settle();

    std::unique_ptr<AccServiceBench> m_bench;
    // Borrowed from m_bench, which owns it.
    AccStandin *m_standin = nullptr;
    // Built on the bench's api, so it has to be released before m_bench.
    std::optional<AccRepositories> m_repositories;
    // Copies of the demo rows in the order of the collection. Index 1 is the oil, which one test
    // picks by that index.
    QList<AccJsonObject> m_items;
    std::unique_ptr<QWidget> m_window;
    // Shared with the running coroutine and the add callback, so a dialog that ends late writes to
    // its own record even if the test has moved on to another.
    std::shared_ptr<AddItemOutcome> m_outcome;
};

namespace {

// Waits for the dialog's result and stores it. Both parameters are taken by value because they
// have to live in the coroutine's frame across the suspension; references would dangle once open()
// returns. The returned task is dropped there, and QCoro lets the coroutine run on to its end.
QCoro::Task<> keep(QCoro::Task<std::optional<AccPurchaseLineDraft>> dialog, std::shared_ptr<AddItemOutcome> outcome)
{
    outcome->line = co_await std::move(dialog);
    // Set after `line`, so whoever waits for `done` finds the result already in place.
    outcome->done = true;
}

// What a figure without a value shows.
const QString kDash = QStringLiteral("\u2014");

// The panel wraps its figures in a left-to-right isolate so that they read correctly in Arabic
// too, but leaves the dash bare. The expected texts have to carry the same invisible marks or the
// comparison fails.
QString shown(const QString &figure)
{
    return figure == kDash ? figure : accLtrIsolated(figure);
}

} // namespace

void TestAccPurchaseAddItemDialog::initTestCase()
{
    // Applied once, before the first window exists, so that each dialog is laid out with the
    // program's own look.
    accApplyProgramLook(qApp);
    AccLocaleController::instance()->setLocale(AccLocale::en);
    m_bench = std::make_unique<AccServiceBench>(AccServiceBenchOptions{.demo = true});
    m_standin = &m_bench->standin();
    m_repositories.emplace(AccRepositories::load(m_bench->api()));
    for (const AccJson &row : m_standin->collection("items").rows())
        m_items.append(row.get_ref<const AccJsonObject &>());
}

void TestAccPurchaseAddItemDialog::init()
{
    AccLocaleController::instance()->setLocale(AccLocale::en);
    m_standin->clearRequests();
    m_standin->clearScripts();
    m_window = std::make_unique<QWidget>();
    m_window->resize(1200, 800);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Starts as done because cleanup() waits for `done`: a test that opens no dialog, such as
    // formatInput(), would otherwise run into that wait's time limit. open() replaces the record.
    m_outcome = std::make_shared<AddItemOutcome>(AddItemOutcome{.done = true});
}

void TestAccPurchaseAddItemDialog::cleanup()
{
    // Comes first because the answerers hold references to locals of the test function, which has
    // returned by now. A question raised while the dialogs close must not reach them.
    AccQuestionSeam::setAnswerer({});
    // Catches dialogs a test leaves open, either because lines were added through the callback or
    // because a check failed halfway.
    const QList<AccDialogShell *> shells = m_window->findChildren<AccDialogShell *>();
    for (AccDialogShell *open : shells)
        open->reject();
    // The coroutine has to end before its window is destroyed, and the requests under way are
    // waited for next for the same reason.
    QVERIFY(accWaitUntil([this] { return m_outcome->done; }));
    QVERIFY(settle());
    m_window.reset();
    // pictures() switches to Arabic, and this puts the shared controller back.
    AccLocaleController::instance()->setLocale(AccLocale::en);
}

void TestAccPurchaseAddItemDialog::cleanupTestCase()
{
    // The order matters: the repositories work on the bench's api, and the borrowed pointer is
    // cleared before its owner goes.
    m_repositories.reset();
    m_standin = nullptr;
    m_bench.reset();
}

// Starts the dialog and returns its body once it is on show and idle. The result is null if the
// dialog does not appear, is not exposed or keeps loading past the wait, so callers check it
// before use.
AccPurchaseAddItemDialog *TestAccPurchaseAddItemDialog::open(const Open &how)
{
    // A new record for each dialog, captured below by value, so lines from an earlier one cannot
    // mix in.
    m_outcome = std::make_shared<AddItemOutcome>();
    AccPurchaseAddItemDialog::LineCallback onAdd;
    if (how.withCallback)
        onAdd = [outcome = m_outcome](const AccPurchaseLineDraft &line) { outcome->added.append(line); };
    // Copied into a local so that the lambda owns its list: `how` is often a temporary that is
    // gone while the dialog still asks about duplicates.
    const QList<qint64> onInvoice = how.onInvoice;
    // Returns as soon as the dialog waits for the user, which is why the shell can be looked up on
    // the next line.
    keep(showAccPurchaseAddItemDialog(
             m_window.get(), how.currency, how.edit, [onInvoice](qint64 id) { return onInvoice.contains(id); },
             m_items, onAdd, how.rate, *m_repositories, how.warehouseId),
         m_outcome);
    AccDialogShell *dialog = shell();
    if (!dialog || !QTest::qWaitForWindowExposed(dialog))
        return nullptr;
    QCoreApplication::processEvents();
    auto *view = dialog->findChild<AccPurchaseAddItemDialog *>();
    // An edited line has its statistics fetched at opening. Without this wait the tests would read
    // the panel before the answer is in.
    if (view && !accWaitUntil([view] { return !view->isLoading(); }))
        return nullptr;
    return view;
}

// Skips shells that are hidden or hold another body, since a closed dialog may still be a child of
// the window. Null therefore means that no add-item dialog is open, and the tests use it that way.
AccDialogShell *TestAccPurchaseAddItemDialog::shell() const
{
    const QList<AccDialogShell *> shells = m_window->findChildren<AccDialogShell *>();
    for (AccDialogShell *dialog : shells) {
        if (dialog->isVisible() && dialog->findChild<AccPurchaseAddItemDialog *>())
            return dialog;
    }
    return nullptr;
}

AccDialogActions *TestAccPurchaseAddItemDialog::actions() const
{
    return qobject_cast<AccDialogActions *>(shell()->actions());
}

// Picks an item as a user would, by its code and Enter. Dropping the old item first also makes
// choosing the same code again a fresh choice, with its statistics fetched and its price filled
// anew.
void TestAccPurchaseAddItemDialog::choose(AccPurchaseAddItemDialog *view, const QString &sku)
{
    QLineEdit *edit = view->itemField()->lineEdit();
    // Emptying the field drops the item; then the code is typed afresh.
    type(edit, QString());
    QTest::keyClicks(edit, sku);
    QTest::keyClick(edit, Qt::Key_Return);
    // QVERIFY leaves this helper and not the calling test, so after a failure here the test goes
    // on with its next step.
    QVERIFY(accWaitUntil([view] { return !view->isLoading(); }));
}

// Replaces the content with key events, so the field reports edits by the user, which setText()
// would not do through textEdited.
void TestAccPurchaseAddItemDialog::type(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    // Deleted on its own because an empty `text` sends no keys at all; without this, emptying a
    // field would leave the old content there.
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Clicks and handles the pending events once. That is enough for a snack bar or an added line, but
// a test that expects the dialog to close still waits for `done`.
void TestAccPurchaseAddItemDialog::confirm()
{
    QTest::mouseClick(actions()->confirmButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
}

// Empty when the dialog shows no snack bar, so a missing message fails the comparison with the
// expected text.
QString TestAccPurchaseAddItemDialog::snackText() const
{
    const AccSnackBar *bar = AccSnackBar::current(shell());
    return bar ? bar->text() : QString();
}

// Waits for the bench to become idle, then handles the events its last answers have queued. False
// means it was still busy when the time ran out.
bool TestAccPurchaseAddItemDialog::settle()
{
    const bool idle = m_bench->settle(10000);
    QCoreApplication::processEvents();
    return idle;
}

// Whole values show no decimals in either currency. Otherwise dinars keep two, so 2.5 gives
// "2.50", while dollars below 1000 lose trailing zeros, so 12.5 stays "12.5", and from 1000 on
// they keep two again.
void TestAccPurchaseAddItemDialog::formatInput_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("iqd");
    QTest::addColumn<QString>("text");

    QTest::newRow("dinar, two decimals") << 2.5 << true << "2.50";
    QTest::newRow("dinar, whole") << 1500.0 << true << "1500";
    QTest::newRow("dinar, rounded") << 10.0 / 3 << true << "3.33";
    QTest::newRow("dinar, negative") << -2.5 << true << "-2.50";
    QTest::newRow("dollar, a third") << 10.0 / 3 << false << "3.33";
    QTest::newRow("dollar, trailing zero dropped") << 12.5 << false << "12.5";
    // Wholeness is judged after rounding to four places: 2.99999 becomes 3.0000 and shows as "3",
    // and 0.00004 in the next row becomes "0".
    QTest::newRow("dollar, whole after four places") << 2.99999 << false << "3";
    QTest::newRow("dollar, tiny") << 0.00004 << false << "0";
    QTest::newRow("dollar, 1000 or more") << 1234.5 << false << "1234.50";
    QTest::newRow("dollar, large whole") << 2000.0 << false << "2000";
    QTest::newRow("zero") << 0.0 << false << "0";
    // A value that is not finite gives an empty text, so no "nan" or "inf" reaches a field.
    QTest::newRow("not a number") << qQNaN() << true << "";
    QTest::newRow("infinite") << qInf() << false << "";
}

void TestAccPurchaseAddItemDialog::formatInput()
{
    QFETCH(double, value);
    QFETCH(bool, iqd);
    QFETCH(QString, text);
    QCOMPARE(AccPurchaseAddItemDialog::formatInput(value, iqd), text);
}

// Of price and total, the one typed last decides and the other is worked out from it. The typed
// field keeps its text as typed, and the derived one is written in the currency's format.
void TestAccPurchaseAddItemDialog::totalDecidesTheCost_data()
{
    QTest::addColumn<QString>("currency");
    QTest::addColumn<double>("rate");
    QTest::addColumn<QString>("qty");
    QTest::addColumn<QString>("price"); // typed first, empty: not typed
    QTest::addColumn<QString>("total"); // typed last, empty: not typed
    QTest::addColumn<QString>("shownPrice");
    QTest::addColumn<QString>("shownTotal");
    QTest::addColumn<double>("unitCostIqd");

    // 10 / 4 = 2.5, which is written as "2.50" because dinars show two decimals.
    QTest::newRow("dinar: total 10 over 4") << "IQD" << 1.0 << "4" << "" << "10" << "2.50" << "10" << 2.5;
    // The cost comes from the total and not from the rounded price on show: 10 / 3 × 1310 is about
    // 4366.67, while 3.33 × 1310 would give 4362.30.
    QTest::newRow("dollar: total 10 over 3") << "USD" << 1310.0 << "3" << "" << "10" << "3.33" << "10"
                                             << 10.0 / 3 * 1310;
    QTest::newRow("dinar: price writes the total") << "IQD" << 1.0 << "3" << "2.5" << "" << "2.5" << "7.50" << 2.5;
    // The currency code is in small letters here and still has to count as dollars: 2 × 1.25 is
    // written "2.5", not "2.50".
    QTest::newRow("dollar: price writes the total") << "usd" << 1480.0 << "2" << "1.25" << "" << "1.25" << "2.5"
                                                    << 1.25 * 1480;
    // A comma between groups of three digits is accepted: 1,000 / 4 = 250.
    QTest::newRow("grouped total") << "IQD" << 1.0 << "4" << "" << "1,000" << "250" << "1,000" << 250.0;
    // A cost of 0 is allowed for a normal line, and the line does not turn into a gift by it.
    QTest::newRow("total of 0 is a free line") << "IQD" << 1.0 << "5" << "" << "0" << "0" << "0" << 0.0;
}

void TestAccPurchaseAddItemDialog::totalDecidesTheCost()
{
    QFETCH(QString, currency);
    QFETCH(double, rate);
    QFETCH(QString, qty);
    QFETCH(QString, price);
    QFETCH(QString, total);
    QFETCH(QString, shownPrice);
    QFETCH(QString, shownTotal);
    QFETCH(double, unitCostIqd);
    // Opened without a callback so that Confirm returns the line, which is checked below field by
    // field.
    AccPurchaseAddItemDialog *view = open({.currency = currency, .rate = rate, .withCallback = false});
    QVERIFY(view);
    choose(view, QStringLiteral("SUG-01")); // never bought: no price is suggested
    QCOMPARE(view->priceField()->text(), QString());
    // The quantity goes in first, so that the price or total typed after it has something to be
    // multiplied or divided by.
    type(view->qtyField(), qty);
    if (!price.isEmpty())
        type(view->priceField(), price);
    if (!total.isEmpty())
        type(view->totalEdit(), total);
    QCOMPARE(view->priceField()->text(), shownPrice);
    QCOMPARE(view->totalEdit()->text(), shownTotal);
    confirm();
    QVERIFY(accWaitUntil([this] { return m_outcome->done; }));
    QVERIFY(m_outcome->line);
    const AccPurchaseLineDraft &line = *m_outcome->line;
    // QCOMPARE allows doubles a relative difference of about 10^-12. That absorbs rounding in the
    // arithmetic but not a cost taken from a price of two decimals.
    QCOMPARE(line.unitCostIqd(), unitCostIqd);
    QCOMPARE(line.qty(), accParseTypedNumber(qty).value());
    QCOMPARE(line.itemId(), qint64(6));
    QCOMPARE(line.sku(), QStringLiteral("SUG-01"));
    QCOMPARE(line.name(), QStringLiteral("Sugar"));
    QCOMPARE(line.unitLabel(), QStringLiteral("KG — Kilogram"));
    QCOMPARE(line.isGift(), false);
    // Without an earlier purchase the line carries no last price, which is not the same as a price
    // of 0.
    QCOMPARE(line.lastPurchasePrice(), std::nullopt);
}

void TestAccPurchaseAddItemDialog::checksRunItemQtyCost_data()
{
    QTest::addColumn<QString>("sku"); // empty: no item
    QTest::addColumn<QString>("qty");
    QTest::addColumn<QString>("total"); // empty: not typed
    QTest::addColumn<QString>("snack");

    // Item and quantity are both missing and the message is about the item, which shows that the
    // item is checked first.
    QTest::newRow("no item, no quantity either") << "" << "0" << "" << "Select item";
    QTest::newRow("quantity 0") << "RICE-01" << "0" << "" << "Invalid quantity";
    QTest::newRow("empty quantity") << "RICE-01" << "" << "" << "Invalid quantity";
    // The comma stands before one digit and not three, so the text is unreadable; it must pass
    // neither for 1.5 nor for 15.
    QTest::newRow("decimal comma") << "RICE-01" << "1,5" << "" << "Invalid quantity";
    QTest::newRow("two points") << "RICE-01" << "1.2.3" << "" << "Invalid quantity";
    QTest::newRow("negative quantity") << "RICE-01" << "-2" << "" << "Invalid quantity";
    // The quantity is valid, and -10 / 2 writes a price of -5, so the check of the cost is the one
    // that stops the line.
    QTest::newRow("negative total makes the price negative") << "RICE-01" << "2" << "-10" << "Invalid unit cost";
    QTest::newRow("unreadable total and price") << "RICE-01" << "2" << "1,5" << "Invalid unit cost";
    // Twenty nines are readable as a number but lie beyond the limit of 10^15.
    QTest::newRow("quantity beyond 10^15") << "RICE-01" << "99999999999999999999" << "" << "Invalid quantity";
}

void TestAccPurchaseAddItemDialog::checksRunItemQtyCost()
{
    QFETCH(QString, sku);
    QFETCH(QString, qty);
    QFETCH(QString, total);
    QFETCH(QString, snack);
    // The callback is set, so a line that slipped through a check would show up in `added`.
    AccPurchaseAddItemDialog *view = open();
    QVERIFY(view);
    if (!sku.isEmpty())
        choose(view, sku);
    type(view->qtyField(), qty);
    if (!total.isEmpty())
        type(view->totalEdit(), total);
    // Read just before Confirm, so the comparison below shows that a refused line leaves the price
    // alone.
    const QString price = view->priceField()->text();
    confirm();
    QCOMPARE(snackText(), snack);
    // Nothing was handed on, and every entry stays as it was.
    QVERIFY(m_outcome->added.isEmpty());
    // The dialog is still open after the refusal.
    QVERIFY(shell());
    QCOMPARE(view->qtyField()->text(), qty);
    QCOMPARE(view->priceField()->text(), price);
    // -10 / 2 = -5.
    if (total == u"-10")
        QCOMPARE(price, QStringLiteral("-5"));
    if (total == u"1,5")
        QCOMPARE(price, QString()); // an unreadable total writes no price
}

void TestAccPurchaseAddItemDialog::giftMakesTheCostZero()
{
    AccPurchaseAddItemDialog *view = open();
    QVERIFY(view);
    choose(view, QStringLiteral("RICE-01"));
    type(view->qtyField(), QStringLiteral("4"));
    // The suggested price survives typing a quantity, and the total follows it: 4 × 2000 = 8000.
    QCOMPARE(view->priceField()->text(), QStringLiteral("2000"));
    QCOMPARE(view->totalEdit()->text(), QStringLiteral("8000"));
    QVERIFY(view->autoFilledNote()->isVisibleTo(view));

    view->giftBox()->click();
    QVERIFY(view->isGift());
    QCOMPARE(view->priceField()->text(), QStringLiteral("0"));
    QCOMPARE(view->totalEdit()->text(), QStringLiteral("0"));
    // Both fields are locked during a gift, because a typed price or total would contradict the
    // cost of 0.
    QVERIFY(view->priceField()->isReadOnly());
    QVERIFY(view->totalEdit()->isReadOnly());
    // A price of 0 did not come from the last purchase, so the note goes as well.
    QVERIFY(!view->autoFilledNote()->isVisibleTo(view));

    // Clearing the gift brings the suggested price and its total back.
    view->giftBox()->click();
    QVERIFY(!view->isGift());
    QCOMPARE(view->priceField()->text(), QStringLiteral("2000"));
    QCOMPARE(view->totalEdit()->text(), QStringLiteral("8000"));
    QVERIFY(!view->priceField()->isReadOnly());

    // A gift costs nothing whatever was typed before.
    type(view->priceField(), QStringLiteral("2500"));
    // The price is now one the user typed, 2500 instead of the suggested 2000, and the gift has to
    // override it just the same.
    view->giftBox()->click();
    confirm();
    QCOMPARE(m_outcome->added.size(), 1);
    QCOMPARE(m_outcome->added[0].unitCostIqd(), 0.0);
    QCOMPARE(m_outcome->added[0].isGift(), true);
    QCOMPARE(m_outcome->added[0].qty(), 4.0);
    // The item's purchase history travels with the line even though the gift itself costs nothing.
    QCOMPARE(m_outcome->added[0].lastPurchasePrice(), std::optional<double>(2000));
    QCOMPARE(m_outcome->added[0].avgPurchasePrice(), std::optional<double>(1950));
    QCOMPARE(m_outcome->added[0].lastPurchaseQty(), std::optional<double>(40));
    // Cleared for the next item.
    QVERIFY(!view->isGift());
    QVERIFY(!view->giftBox()->isChecked());
}

// 1,000,000 × 99,999,999,999,999 passes 10^15: no total is shown (never
// "99,999,999,999,999,000,576"), the total field says why, and nothing is added.
void TestAccPurchaseAddItemDialog::lineTotalBeyondTheLimitIsRefused()
{
    AccPurchaseAddItemDialog *view = open();
    QVERIFY(view);
    choose(view, QStringLiteral("RICE-01"));
    // Each entry alone is within the limit of 10^15, since the price is just under 10^14; only
    // their product is beyond it.
    type(view->qtyField(), QStringLiteral("1,000,000"));
    type(view->priceField(), QStringLiteral("99,999,999,999,999"));
    QCOMPARE(view->totalEdit()->text(), QString());
    const QString tooLarge = QStringLiteral("The figure is too large: amounts and totals go up to 1,000,000,000,000,000");
    // Found by its object name and kept, because the same label is checked again once the figures
    // are back within the limit.
    auto *error = view->findChild<QLabel *>(QStringLiteral("accFieldError"));
    QVERIFY(error && error->isVisibleTo(view));
    QCOMPARE(error->text(), tooLarge);
    confirm();
    QCOMPARE(snackText(), tooLarge);
    QVERIFY(m_outcome->added.isEmpty());
    // At the limit itself the line is taken.
    type(view->qtyField(), QStringLiteral("10"));
    type(view->priceField(), QStringLiteral("100,000,000,000,000"));
    // 10 × 10^14 is exactly 10^15, so the limit itself is included.
    QCOMPARE(view->totalEdit()->text(), QStringLiteral("1000000000000000"));
    QVERIFY(!error->isVisibleTo(view));
    confirm();
    QCOMPARE(m_outcome->added.size(), 1);
    // 10^15 lies below 2^53, so a double holds it exactly.
    QCOMPARE(m_outcome->added[0].totalIqd(), 1e15);
}

// "Price filled from the last purchase" goes once the user types a price or
// a total of their own, and comes back with the next item's filled price. Its
// line stays reserved: Confirm stays under the pointer as it goes.
void TestAccPurchaseAddItemDialog::retypedPriceIsNoLongerTheFilledOne()
{
    AccPurchaseAddItemDialog *view = open();
    QVERIFY(view);
    choose(view, QStringLiteral("RICE-01"));
    QCOMPARE(view->priceField()->text(), QStringLiteral("2000"));
    QVERIFY(view->autoFilledNote()->isVisibleTo(view));
    // The layouts are settled before both measurements; otherwise the places compared could be
    // those of a layout still pending.
    accSettleLayouts();
    const QList<QPoint> buttons = accButtonPlaces(shell());
    type(view->priceField(), QStringLiteral("2100"));
    QVERIFY(!view->autoFilledNote()->isVisibleTo(view));
    accSettleLayouts();
    QCOMPARE(accButtonPlaces(shell()), buttons);
    choose(view, QStringLiteral("RICE-01"));
    QVERIFY(view->autoFilledNote()->isVisibleTo(view));
    type(view->qtyField(), QStringLiteral("2"));
    // 4500 / 2 makes the price 2250. A typed total changes the price as well, so the note has to
    // go here too.
    type(view->totalEdit(), QStringLiteral("4500"));
    QVERIFY(!view->autoFilledNote()->isVisibleTo(view));
}

void TestAccPurchaseAddItemDialog::suggestedPriceAndFigures_data()
{
    QTest::addColumn<QString>("currency");
    QTest::addColumn<double>("rate");
    QTest::addColumn<qint64>("warehouse");
    QTest::addColumn<QString>("sku");
    QTest::addColumn<QString>("price");
    // Stock comes first, the last quantity bought third, then the last price and the average
    // price. Amounts are in the invoice currency, quantities are not converted.
    QTest::addColumn<QStringList>("figures"); // the panel's rows in order

    QTest::newRow("rice in the main store")
        << "IQD" << 1.0 << qint64(1) << "RICE-01" << "2000"
        << QStringList{"125.5", "0", "40", "2,000", "1,950", "1,900", "1,960.5"};
    // At a rate of 1000 the last price of 2000 dinars becomes 2, and 1,960.5 becomes 1.9605, shown
    // as 1.96. The stock is that of warehouse 2, while the purchase figures match those of
    // warehouse 1.
    QTest::newRow("rice in the kitchen, in dollars")
        << "USD" << 1000.0 << qint64(2) << "RICE-01" << "2"
        << QStringList{"12.5", "0", "40", "2", "1.95", "1.9", "1.96"};
    // A last price of 0 does not serve as a suggestion, so the average of 1500 is filled in
    // instead.
    QTest::newRow("last price 0, average 1500")
        << "IQD" << 1.0 << qint64(1) << "FLR-01" << "1500"
        << QStringList{"200", "0", "50", "0", "1,500", "850", "875"};
    // Stock and the second row show 0, while the figures about purchases show a dash: nothing
    // bought is not the same as bought for 0. The price stays empty and the note stays away.
    QTest::newRow("never bought") << "IQD" << 1.0 << qint64(1) << "SUG-01" << ""
                                  << QStringList{"0", "0", kDash, kDash, kDash, kDash, kDash};
    QTest::newRow("a piece") << "IQD" << 1.0 << qint64(1) << "COLA-01" << "500"
                             << QStringList{"240", "0", "48", "500", "480", "450", "480"};
}

void TestAccPurchaseAddItemDialog::suggestedPriceAndFigures()
{
    QFETCH(QString, currency);
    QFETCH(double, rate);
    QFETCH(qint64, warehouse);
    QFETCH(QString, sku);
    QFETCH(QString, price);
    QFETCH(QStringList, figures);
    AccPurchaseAddItemDialog *view = open({.currency = currency, .rate = rate, .warehouseId = warehouse});
    QVERIFY(view);
    // Before an item is chosen, the rows from the third on have no value.
    for (AccStatRow *row : view->statRows().mid(2))
        QCOMPARE(row->value(), kDash);
    choose(view, sku);
    // The request has to name both the chosen item and the invoice's warehouse, as the stock
    // depends on the two together.
    QCOMPARE(m_standin->last().target,
             QStringLiteral("/api/v1/accounting/purchases/item-stats?item_id=%1&warehouse_id=%2")
                 .arg(asInt(*view->item(), "id").value())
                 .arg(warehouse)
                 .toUtf8());
    QCOMPARE(view->priceField()->text(), price);
    QCOMPARE(view->autoFilledNote()->isVisibleTo(view), !price.isEmpty());
    // Choosing an item fills in the price but no quantity, so the total stays 0 as well.
    QCOMPARE(view->qtyField()->text(), QStringLiteral("0"));
    QCOMPARE(view->totalEdit()->text(), QStringLiteral("0"));
    QStringList rows;
    for (AccStatRow *row : view->statRows())
        rows << row->value();
    QStringList expected;
    // A size of 1 means that the second row is being added. Its 0 is shown bare, while a 0 in
    // another row, such as the last price of FLR-01, is isolated like the rest.
    for (const QString &figure : std::as_const(figures))
        expected << (figure == u"0" && expected.size() == 1 ? figure : shown(figure));
    QCOMPARE(rows, expected);
    // The row of the average price.
    QVERIFY(view->statRows()[4]->isHighlighted());
}

void TestAccPurchaseAddItemDialog::lateStatisticsAreDropped()
{
    AccPurchaseAddItemDialog *view = open();
    QVERIFY(view);
    // The reply is held back until it is released. Its 9999 differs from the demo data, so an
    // outdated answer that got through would show at once.
    m_standin->script("GET", "/api/v1/accounting/purchases/item-stats?item_id=1&warehouse_id=1",
                      AccStandinReply::json(200, {{"stats", {{"last_purchase_price", 9999}, {"available_qty", 1}}}})
                          .heldBack());
    QLineEdit *edit = view->itemField()->lineEdit();
    // Typed by hand because choose() waits for loading to end, which a held reply would prevent.
    QTest::keyClicks(edit, QStringLiteral("RICE-01"));
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(view->isLoading());
    QVERIFY(shell()->isLoading());
    // The second choice replaces the first while its request is still open. Loading then ends with
    // the oil's answer and does not wait for the rice's.
    choose(view, QStringLiteral("OIL-01"));
    QVERIFY(!shell()->isLoading());
    QCOMPARE(view->priceField()->text(), QStringLiteral("3500"));
    QCOMPARE(view->statRows()[0]->value(), shown(QStringLiteral("48")));
    // The rice's answer arrives last and changes nothing.
    QCOMPARE(m_standin->releaseHeld(), 1);
    QVERIFY(settle());
    QCOMPARE(view->priceField()->text(), QStringLiteral("3500"));
    QCOMPARE(view->statRows()[0]->value(), shown(QStringLiteral("48")));
    QCOMPARE(view->stats()->lastPurchasePrice, std::optional<double>(3500));
    QVERIFY(!view->isLoading());

    // So is one still under way when a confirmed line clears the dialog.
    m_standin->clearScripts();
    m_standin->script("GET", "/api/v1/accounting/purchases/item-stats?item_id=4&warehouse_id=1",
                      AccStandinReply::json(200, {{"stats", {{"last_purchase_price", 9999}}}}).heldBack());
    // The oil is still chosen, so this confirms an oil line and clears the dialog for the
    // tomatoes.
    type(view->qtyField(), QStringLiteral("2"));
    confirm();
    QCOMPARE(m_outcome->added.size(), 1);
    QTest::keyClicks(edit, QStringLiteral("TOM-01"));
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(view->isLoading());
    type(view->qtyField(), QStringLiteral("1"));
    // No price has been suggested yet, as the statistics are outstanding. The typed total supplies
    // it, 700 / 1, so the line can be confirmed while loading.
    type(view->totalEdit(), QStringLiteral("700"));
    confirm();
    QCOMPARE(m_outcome->added.size(), 2);
    QVERIFY(!view->isLoading());
    // The request may still be on its way, and releasing before it is held would return 0 and
    // leave nothing to test.
    QVERIFY(accWaitUntil([this] { return m_standin->heldCount() == 1; }));
    QCOMPARE(m_standin->releaseHeld(), 1);
    QVERIFY(settle());
    // The late answer must neither bring the item back nor write its price into the cleared form.
    QCOMPARE(view->item(), std::nullopt);
    QCOMPARE(view->stats(), std::nullopt);
    QCOMPARE(view->priceField()->text(), QString());

    // And one under way when the item is typed over.
    m_standin->script("GET", "/api/v1/accounting/purchases/item-stats?item_id=2&warehouse_id=1",
                      AccStandinReply::json(200, {{"stats", {{"last_purchase_price", 9999}}}}).heldBack());
    QTest::keyClicks(edit, QStringLiteral("OIL-01"));
    QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(view->isLoading());
    // One more key changes the code, which drops the item and ends the loading at once instead of
    // when the answer comes.
    QTest::keyClick(edit, Qt::Key_X);
    QCOMPARE(view->item(), std::nullopt);
    QVERIFY(!view->isLoading());
    QVERIFY(!shell()->isLoading());
    QVERIFY(accWaitUntil([this] { return m_standin->heldCount() == 1; }));
    QCOMPARE(m_standin->releaseHeld(), 1);
    QVERIFY(settle());
    QCOMPARE(view->stats(), std::nullopt);
    QCOMPARE(view->priceField()->text(), QString());
}

void TestAccPurchaseAddItemDialog::failedStatisticsKeepTheFigures()
{
    AccPurchaseAddItemDialog *view = open();
    QVERIFY(view);
    choose(view, QStringLiteral("RICE-01"));
    // Only the oil's request fails; the rice has been loaded normally before.
    m_standin->script("GET", "/api/v1/accounting/purchases/item-stats?item_id=2&warehouse_id=1",
                      AccStandinReply::message(500, QStringLiteral("down")));
    // The oil chosen in the item table, over the rice.
    view->setItem(m_items[1]);
    // Loading starts within setItem() itself, so it is visible without handling events first.
    QVERIFY(shell()->isLoading());
    QVERIFY(accWaitUntil([view] { return !view->isLoading(); }));
    QVERIFY(!shell()->isLoading());
    // The panel goes on showing the rice's last price of 2,000, while code and description are
    // already the oil's. A failed request ends the loading but does not empty the figures.
    QCOMPARE(view->statRows()[3]->value(), shown(QStringLiteral("2,000")));
    QCOMPARE(view->itemField()->lineEdit()->text(), QStringLiteral("OIL-01"));
    QCOMPARE(view->descriptionBox()->text(), QStringLiteral("Sunflower oil"));
}

void TestAccPurchaseAddItemDialog::duplicateItemAsksFirst_data()
{
    // The index of the chosen button in the question's `choices`: 0 is Cancel and 1 is "Yes, add".
    QTest::addColumn<int>("answer"); // -1: dismissed
    QTest::newRow("Cancel keeps the dialog filled") << 0;
    QTest::newRow("dismissed is no") << -1;
    QTest::newRow("Yes, add appends and clears") << 1;
}

void TestAccPurchaseAddItemDialog::duplicateItemAsksFirst()
{
    QFETCH(int, answer);
    QList<AccQuestion> asked;
    // Stands in for the user and records each question. It refers to locals of this test, which is
    // why cleanup() removes it.
    AccQuestionSeam::setAnswerer([&](const AccQuestion &question) -> std::optional<int> {
        asked << question;
        return answer < 0 ? std::nullopt : std::optional<int>(answer);
    });
    // Item 1, the rice, counts as already on the invoice.
    AccPurchaseAddItemDialog *view = open({.onInvoice = {1}});
    QVERIFY(view);
    // Another item goes on without a question.
    choose(view, QStringLiteral("OIL-01"));
    type(view->qtyField(), QStringLiteral("1"));
    confirm();
    QCOMPARE(m_outcome->added.size(), 1);
    QVERIFY(asked.isEmpty());

    choose(view, QStringLiteral("RICE-01"));
    type(view->qtyField(), QStringLiteral("3"));
    confirm();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked[0].title, QStringLiteral("Add item"));
    QCOMPARE(asked[0].text,
             QStringLiteral("This item is already on the invoice. Are you sure you want to add it again?"));
    // The order is part of the check, since the answers are indexes into this list.
    QCOMPARE(asked[0].choices, (QStringList{QStringLiteral("Cancel"), QStringLiteral("Yes, add")}));
    QVERIFY(shell());
    QVERIFY(!m_outcome->done);
    // Cancelled or dismissed, the dialog keeps the item, the quantity and the total of 3 × 2000 =
    // 6000, so the user can correct the entry.
    if (answer != 1) {
        QCOMPARE(m_outcome->added.size(), 1);
        QCOMPARE(view->itemField()->lineEdit()->text(), QStringLiteral("RICE-01"));
        QCOMPARE(view->qtyField()->text(), QStringLiteral("3"));
        QCOMPARE(view->totalEdit()->text(), QStringLiteral("6000"));
        return;
    }
    QCOMPARE(m_outcome->added.size(), 2);
    QCOMPARE(m_outcome->added[1].itemId(), qint64(1));
    QCOMPARE(m_outcome->added[1].qty(), 3.0);
    QCOMPARE(m_outcome->added[1].unitCostIqd(), 2000.0);
    // From here on the form has to look like a newly opened one, with the focus back in the item
    // field for the next code.
    QCOMPARE(view->item(), std::nullopt);
    QCOMPARE(view->itemField()->lineEdit()->text(), QString());
    QCOMPARE(view->descriptionBox()->text(), kDash);
    QCOMPARE(view->qtyField()->text(), QStringLiteral("0"));
    QCOMPARE(view->priceField()->text(), QString());
    QCOMPARE(view->totalEdit()->text(), QStringLiteral("0"));
    QCOMPARE(view->statRows()[3]->value(), kDash);
    QVERIFY(view->itemField()->lineEdit()->hasFocus());
}

void TestAccPurchaseAddItemDialog::addingWithoutCallbackCloses()
{
    AccPurchaseAddItemDialog *view = open({.withCallback = false});
    QVERIFY(view);
    choose(view, QStringLiteral("RICE-01"));
    type(view->qtyField(), QStringLiteral("2"));
    confirm();
    QVERIFY(accWaitUntil([this] { return m_outcome->done; }));
    QVERIFY(m_outcome->line);
    // 2 × the suggested 2000.
    QCOMPARE(m_outcome->line->totalIqd(), 4000.0);
}

void TestAccPurchaseAddItemDialog::editedLineComesBackUnchanged_data()
{
    QTest::addColumn<QString>("currency");
    QTest::addColumn<double>("rate");
    QTest::addColumn<double>("qty");
    QTest::addColumn<double>("unitCostIqd");
    QTest::addColumn<bool>("gift");
    QTest::addColumn<QString>("shownQty");
    QTest::addColumn<QString>("shownPrice");
    QTest::addColumn<QString>("shownTotal");

    QTest::newRow("three decimals stay") << "IQD" << 1.0 << 0.125 << 1000.0 << false << "0.125" << "1000" << "125";
    // An edited price is shown with up to nine decimals, unlike the two that a derived price gets:
    // 3.33 would lose part of the cost just by opening and confirming the line.
    QTest::newRow("a third of a dollar") << "USD" << 1310.0 << 3.0 << 10.0 / 3 * 1310 << false << "3"
                                         << "3.333333333" << "10";
    // 0.1 + 0.2 is 0.30000000000000004 as a double. The field shows 0.3, and the total is 375.
    QTest::newRow("binary noise") << "IQD" << 1.0 << 0.1 + 0.2 << 1250.0 << false << "0.3" << "1250" << "375";
    QTest::newRow("gift") << "IQD" << 1.0 << 6.0 << 0.0 << true << "6" << "0" << "0";
}

void TestAccPurchaseAddItemDialog::editedLineComesBackUnchanged()
{
    QFETCH(QString, currency);
    QFETCH(double, rate);
    QFETCH(double, qty);
    QFETCH(double, unitCostIqd);
    QFETCH(bool, gift);
    QFETCH(QString, shownQty);
    QFETCH(QString, shownPrice);
    QFETCH(QString, shownTotal);
    // Its own purchase figures, 1800, 1850 and 30, differ from those of the service, so the checks
    // can tell which of the two the dialog uses.
    const AccPurchaseLineDraft edited(1, QStringLiteral("RICE-01"), QStringLiteral("Basmati rice"), qty, unitCostIqd,
                                      QStringLiteral("KG — Kilogram"), gift, 1800.0, 1850.0, 30.0);
    // The line's own item is on the invoice, as it is in real editing, and Confirm has to finish
    // all the same although no answerer is set for a question.
    AccPurchaseAddItemDialog *view =
        open({.currency = currency, .rate = rate, .edit = edited, .onInvoice = {1}});
    QVERIFY(view);
    QCOMPARE(view->itemField()->lineEdit()->text(), QStringLiteral("RICE-01"));
    QCOMPARE(view->descriptionBox()->text(), QStringLiteral("Basmati rice"));
    QCOMPARE(view->qtyField()->text(), shownQty);
    QCOMPARE(view->priceField()->text(), shownPrice);
    QCOMPARE(view->totalEdit()->text(), shownTotal);
    QCOMPARE(view->isGift(), gift);
    // Only the gift has its price locked.
    QCOMPARE(view->priceField()->isReadOnly(), gift);
    QVERIFY(view->qtyField()->hasFocus());
    // The service's figures replace the line's; no price is filled in.
    QCOMPARE(view->stats()->availableQty, std::optional<double>(125.5));
    QCOMPARE(view->priceField()->text(), shownPrice);
    confirm();
    QVERIFY(accWaitUntil([this] { return m_outcome->done; }));
    QVERIFY(m_outcome->line);
    QVERIFY(m_outcome->added.isEmpty());
    QCOMPARE(m_outcome->line->qty(), qty);
    // The tolerance is relative, with a floor for the gift's cost of 0. For the third of a dollar
    // it is about 0.0000044 dinars; the nine decimals on show are off by about 0.0000004, while a
    // price of 3.33 would be off by more than 4.
    QVERIFY2(qAbs(m_outcome->line->unitCostIqd() - unitCostIqd) <= 1e-9 * qMax(1.0, unitCostIqd),
             qPrintable(QString::number(m_outcome->line->unitCostIqd(), 'g', 17)));
    QCOMPARE(m_outcome->line->isGift(), gift);
    // The service's 2000 and not the 1800 that the line came with.
    QCOMPARE(m_outcome->line->lastPurchasePrice(), std::optional<double>(2000));
}

void TestAccPurchaseAddItemDialog::editingAnotherItemKeepsTheEntries()
{
    // An item the form did not load shows what the line knows of it.
    const AccPurchaseLineDraft edited(99, QStringLiteral("OLD-01"), QStringLiteral("Old item"), 2, 700,
                                      QStringLiteral("PCS"));
    // Scripted before opening, because an edited line asks for its statistics right away.
    m_standin->script("GET", "/api/v1/accounting/purchases/item-stats?item_id=99&warehouse_id=1",
                      AccStandinReply::json(200, {{"stats", {{"available_qty", 3}}}}));
    AccPurchaseAddItemDialog *view = open({.edit = edited});
    QVERIFY(view);
    QCOMPARE(view->itemField()->lineEdit()->text(), QStringLiteral("OLD-01"));
    QCOMPARE(view->descriptionBox()->text(), QStringLiteral("Old item"));
    QCOMPARE(view->statRows()[0]->value(), shown(QStringLiteral("3")));
    choose(view, QStringLiteral("OIL-01"));
    // While editing, another item does not bring its suggested price: the entered 2 × 700 = 1400
    // stays, although the panel now shows the oil's last price of 3,500.
    QCOMPARE(view->qtyField()->text(), QStringLiteral("2"));
    QCOMPARE(view->priceField()->text(), QStringLiteral("700"));
    QCOMPARE(view->totalEdit()->text(), QStringLiteral("1400"));
    QCOMPARE(view->statRows()[3]->value(), shown(QStringLiteral("3,500")));
    confirm();
    QVERIFY(accWaitUntil([this] { return m_outcome->done; }));
    // Identity and unit come from the new item, quantity and cost from the edited line.
    QCOMPARE(m_outcome->line->itemId(), qint64(2));
    QCOMPARE(m_outcome->line->unitCostIqd(), 700.0);
    QCOMPARE(m_outcome->line->unitLabel(), QStringLiteral("L — Litre"));
}

void TestAccPurchaseAddItemDialog::closingReturnsNone_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("typed"); // a new quantity typed first: asked before it goes
    QTest::newRow("Close") << "close" << false;
    QTest::newRow("header's close") << "header" << false;
    QTest::newRow("Escape") << "escape" << false;
    QTest::newRow("header's close, typed") << "header" << true;
    QTest::newRow("Escape, typed") << "escape" << true;
    QTest::newRow("a click beside it does nothing") << "beside" << false;
}

void TestAccPurchaseAddItemDialog::closingReturnsNone()
{
    QFETCH(QString, how);
    QFETCH(bool, typed);
    AccPurchaseAddItemDialog *view = open({.edit = AccPurchaseLineDraft(1, QStringLiteral("RICE-01"),
                                                                         QStringLiteral("Basmati rice"), 2, 2000,
                                                                         QStringLiteral("KG"))});
    QVERIFY(view);
    // Black with an alpha of 0x61, which is 97 of 255 or about 38 percent.
    QCOMPARE(shell()->barrierColor(), QRgb(0x61000000));
    QCOMPARE(shell()->title(), QStringLiteral("Add item"));
    QCOMPARE(actions()->cancelButton()->text(), QStringLiteral("Close"));
    QCOMPARE(actions()->confirmButton()->text(), QStringLiteral("Confirm"));
    QList<AccQuestion> asked;
    std::optional<int> answer = 0; // Keep editing, then Discard
    // `answer` is captured by reference, so setting it to 1 further down changes the reply to the
    // next question.
    AccQuestionSeam::setAnswerer([&](const AccQuestion &question) {
        asked << question;
        return answer;
    });
    const auto closeIt = [&] {
        if (how == u"header")
            QTest::mouseClick(shell()->header()->closeButton(), Qt::LeftButton);
        else
            QTest::keyClick(view->qtyField(), Qt::Key_Escape);
        QCoreApplication::processEvents();
    };
    if (typed) {
        view->qtyField()->setFocus();
        // Typed into the existing text without clearing it. The result is read back below rather
        // than assumed, as it depends on the cursor and the selection.
        QTest::keyClicks(view->qtyField(), QStringLiteral("5"));
        const QString quantity = view->qtyField()->text();
        closeIt();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().title, QStringLiteral("Discard your changes?"));
        // Keep editing leaves the dialog open with the typed quantity intact, and the second
        // attempt is answered with Discard.
        QVERIFY(shell() && !m_outcome->done);
        QCOMPARE(view->qtyField()->text(), quantity);
        answer = 1;
        closeIt();
        QCOMPARE(asked.size(), 2);
    } else if (how == u"close") {
        QTest::mouseClick(actions()->cancelButton(), Qt::LeftButton);
    } else if (how == u"header" || how == u"escape") {
        closeIt();
        // An unchanged line closes without a question.
        QVERIFY(asked.isEmpty());
    } else {
        // A point in the corner of the shell, away from the dialog's content. This row ends with
        // the dialog open, and cleanup() closes it.
        QTest::mouseClick(shell(), Qt::LeftButton, {}, QPoint(4, 4));
        QCoreApplication::processEvents();
        QVERIFY(shell());
        QVERIFY(!m_outcome->done);
        return;
    }
    QVERIFY(accWaitUntil([this] { return m_outcome->done; }));
    // Discarding hands back no line at all, not the edited line as it was.
    QCOMPARE(m_outcome->line, std::nullopt);
    // No visible widget keeps the focus once the dialog has closed.
    QVERIFY(!QApplication::focusWidget() || !QApplication::focusWidget()->isVisible());
}

void TestAccPurchaseAddItemDialog::itemTableShowsTheWarehouseStock_data()
{
    QTest::addColumn<bool>("stockFails");
    QTest::newRow("stock of the kitchen") << false;
    QTest::newRow("stock unavailable") << true;
}

void TestAccPurchaseAddItemDialog::itemTableShowsTheWarehouseStock()
{
    QFETCH(bool, stockFails);
    if (stockFails)
        m_standin->script("GET", "/api/v1/accounting/inventory", AccStandinReply::message(500, QStringLiteral("no")));
    AccPurchaseAddItemDialog *view = open({.warehouseId = 2});
    QVERIFY(view);
    // Twice: the stock is asked for each time the table opens.
    for (int round = 0; round < 2; ++round) {
        // Makes the first recorded request below the one of this round.
        m_standin->clearRequests();
        // Enter in an empty item field opens the table.
        QTest::keyClick(view->itemField()->lineEdit(), Qt::Key_Return);
        AccTablePickerView *picker = nullptr;
        QVERIFY(accWaitUntil([&] {
            // Looked up again at each try, because the table is created some time after the key
            // press.
            picker = m_window->findChild<AccTablePickerView *>();
            return picker && picker->isVisible();
        }));
        // The stock is that of the invoice's warehouse, here 2.
        QCOMPARE(m_standin->requests().first().target, QByteArray("/api/v1/accounting/inventory?warehouse_id=2"));
        QCOMPARE(picker->table()->cellAt(0, 1).text, QStringLiteral("Basmati rice"));
        // Without the stock every item shows a grey 0.
        QCOMPARE(picker->table()->cellAt(0, 3).text,
                 stockFails ? QStringLiteral("0") : accLtrIsolated(QStringLiteral("12.5")));
        if (round == 0) {
            QTest::keyClick(picker->searchField(), Qt::Key_Escape);
            // Waits until the old table is destroyed, since the second round would otherwise find
            // it instead of the new one.
            QVERIFY(accWaitUntil([&] { return !m_window->findChild<AccTablePickerView *>(); }));
            continue;
        }
        // Emits the table's signal for the second row, the oil, in place of a click on the cell.
        Q_EMIT picker->table()->rowTapped(1);
        QVERIFY(accWaitUntil([&] { return view->item().has_value() && !view->isLoading(); }));
    }
    QCOMPARE(view->itemField()->lineEdit()->text(), QStringLiteral("OIL-01"));
    // The oil's stock in warehouse 2. It comes from the statistics request, so it is there even
    // when the inventory request fails.
    QCOMPARE(view->statRows()[0]->value(), shown(QStringLiteral("6")));
}

void TestAccPurchaseAddItemDialog::pictures_data()
{
    QTest::addColumn<int>("locale");
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QSize>("window");
    for (const AccLocale language : {AccLocale(AccLocale::ar), AccLocale(AccLocale::en)}) {
        for (const bool edit : {false, true}) {
            for (const bool wide : {true, false}) {
                // The tag also names the picture file, as in "ar_edit_wide", so it has to be
                // different for each combination.
                const QString tag = QStringLiteral("%1_%2_%3")
                                        .arg(language.code(), edit ? QStringLiteral("edit") : QStringLiteral("new"),
                                             wide ? QStringLiteral("wide") : QStringLiteral("narrow"));
                QTest::newRow(qPrintable(tag))
                    << int(language) << edit << (wide ? QSize(1280, 800) : QSize(480, 800));
            }
        }
    }
}

// The dialog as the user sees it, saved as pictures to be looked at.
void TestAccPurchaseAddItemDialog::pictures()
{
    ACC_PICTURES_ONLY();
    QFETCH(int, locale);
    QFETCH(bool, edit);
    QFETCH(QSize, window);
    const AccLocale language(static_cast<AccLocale::Value>(locale));
    AccLocaleController::instance()->setLocale(language);
    m_window->resize(window);
    Open how{.currency = QStringLiteral("USD"), .rate = 1480};
    if (edit)
        how.edit.emplace(4, QStringLiteral("TOM-01"), QStringLiteral("Tomatoes"), 12.5, 1850, QStringLiteral("KG"));
    AccPurchaseAddItemDialog *view = open(how);
    QVERIFY(view);
    if (!edit) {
        choose(view, QStringLiteral("RICE-01"));
        type(view->qtyField(), QStringLiteral("25"));
    }
    // The statistics panel moves below the fields in windows narrower than 600, so of the two
    // widths 480 has it below and 1280 beside them.
    QCOMPARE(view->isPanelBelow(), window.width() < 600);
    QCoreApplication::processEvents();
    AccDialogShell *dialog = shell();
    // Wide, the dialog grows to its content, the price note included: no scrolling.
    if (!view->isPanelBelow())
        QTRY_VERIFY(!dialog->scrollArea()->verticalScrollBar()->isVisible());
    const QImage image = dialog->grab().toImage();
    QCOMPARE(dialog->title(), language == AccLocale::ar ? QStringLiteral("إضافة مادة") : QStringLiteral("Add item"));
    const QString name = QStringLiteral("/purchase_add_item_%1").arg(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(image.save(accTestOutputFolder() + name + QStringLiteral(".png")));
    if (view->isPanelBelow()) {
        QScrollBar *scroll = dialog->scrollArea()->verticalScrollBar();
        // The narrow dialog can be longer than the window, so a second picture shows its lower
        // end.
        scroll->setValue(scroll->maximum());
        QCoreApplication::processEvents();
        QVERIFY(dialog->grab().save(accTestOutputFolder() + name + QStringLiteral("_scrolled.png")));
    }
}

// Supplies main() with the application object that widgets need. The .moc file has to be included
// after the class, because a class with Q_OBJECT declared in a source file gets its generated code
// this way.
QTEST_MAIN(TestAccPurchaseAddItemDialog)
#include "tst_acc_purchase_add_item_dialog.moc"
