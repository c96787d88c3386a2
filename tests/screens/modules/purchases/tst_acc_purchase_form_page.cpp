/*
 * Drives the purchase invoice form in a real window over repositories that talk to a demo service,
 * and checks both what the widgets show and which requests reach the service. One service and one
 * set of repositories serve the whole run, while the page and the list of close calls are renewed
 * as the tests go. A test scripts the replies it needs, builds the page through `open()`, which
 * returns once the setup has ended, and then works on the page's state or sends keys and clicks.
 * Many results arrive through the event loop, so the tests wait for a condition before they check
 * it.
 */
#include "screens/modules/purchases/acc_purchase_form_page.h"

#include "screens/modules/purchases/acc_purchases_page.h"

#include "core/acc_json_coercion.h"
#include "domain/mappers/acc_dto_mappers.h"
#include "domain/repositories/acc_purchases_repository.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "screens/modules/purchases/acc_purchase_add_item_dialog.h"
#include "support/acc_form_test_bench.h"
#include "support/acc_pixels.h"
#include "support/acc_service_bench.h"
#include "support/acc_standin.h"
#include "theme/acc_theme.h"
#include "utils/acc_cash_by_currency.h"
#include "utils/acc_clock.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_confirm.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_date_field.h"
#include "widgets/acc_dialog_actions.h"
#include "widgets/acc_dialog_shell.h"
#include "widgets/acc_empty_state.h"
#include "widgets/acc_labeled_field.h"
#include "widgets/acc_lookup_field.h"
#include "widgets/acc_number_edit.h"
#include "widgets/acc_question_dialog.h"
#include "widgets/acc_snack_bar.h"
#include "widgets/acc_value_box.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QLabel>
#include <QtTest>

#include <memory>

using Text = AccPurchaseFormState::Text;

// The purchase invoice screen against the demo service: its layout by width,
// the top bar, the lines worked with the keyboard and through the add-item
// dialog, view-only mode and an invoice stored without a currency.
class TestAccPurchaseFormPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    // Qt Test runs init and cleanup around each data row as well, so every width of layoutByWidth
    // starts with a new page.
    void init();
    void cleanup();
    void cleanupTestCase();
    void layoutByWidth_data();
    void layoutByWidth();
    void addItemWaitsForTheChoices();
    void storedInvoiceWithoutCurrency();
    void linesKeys();
    void keysOnlyOnKeyDown();
    void viewOnlyChangesNothing();
    void addingAppendsSelectsAndScrolls();
    void editingReplacesInPlace();
    void failedSetupShowsItsTextAndRetries();
    void purchasesPageOpensTheForm();
    void freeInvoiceAsksOnTheScreen();
    void pictures_data();
    void pictures();

private:
    // A page over the demo service, `size` large, its setup loaded.
    AccPurchaseFormPage *open(QSize size, AccJson record = AccJson(), bool viewOnly = false);
    // Warehouse MAIN, the first supplier and `currency`, chosen on the state.
    void choose(const char *currency = "IQD");
    void addLines(int count);
    AccDialogShell *addItemDialog() const;
    QString snackText() const;

    // The order of these members matters: they are destroyed in reverse, so the page goes before
    // the repositories it was built on, and those before the bench.
    std::unique_ptr<AccServiceBench> m_bench;
    // Empty until `initTestCase()` fills it; `open()` dereferences it without a check.
    std::optional<AccRepositories> m_repositories;
    // Null until a test calls `open()`, so the helpers below that work on the page may be called
    // only after it.
    std::unique_ptr<AccPurchaseFormPage> m_page;
    // One entry for each call of the page's onClose; empty means the form has not asked to be
    // closed.
    QStringList m_closed;
};

namespace {

// What the amount and rate boxes show while no currency is chosen.
const QString kDash = QStringLiteral("\u2014");

// Returns a pointer into `records`, or null when no code matches. The callers pass it on within
// the same expression, which keeps even a temporary list alive long enough.
const AccJsonObject *byCode(const QList<AccJsonObject> &records, const char *code)
{
    // By reference: with a copy, the returned address would be that of the loop's own variable.
    for (const AccJsonObject &record : records) {
        if (asString(record, "code") == QLatin1String(code))
            return &record;
    }
    return nullptr;
}

// The rows the fields stand on, top to bottom, each with how many fields it holds.
QList<int> rowsOf(const QList<AccLabeledField *> &fields)
{
    // Keyed by the y position; a QMap iterates in key order, so the counts come out from the top
    // row down. Eight fields at three heights can give {3, 3, 2}.
    QMap<int, int> rows;
    // Positions are taken in the window, so fields with different parents can be compared. Fields
    // count as one row only when their tops are exactly equal.
    for (const AccLabeledField *field : fields)
        rows[field->mapTo(field->window(), QPoint(0, 0)).y()] += 1;
    return rows.values();
}

} // namespace

void TestAccPurchaseFormPage::initTestCase()
{
    accStartFormBench(m_bench, m_repositories);
}

void TestAccPurchaseFormPage::init()
{
    // The fixed time makes the invoice number predictable: 2026-06-15 09:30:00 becomes
    // PUR-2026-0615-093000 in purchasesPageOpensTheForm.
    accBeginFormTest(*m_bench, QDateTime(QDate(2026, 6, 15), QTime(9, 30, 0)));
    m_closed.clear();
}

void TestAccPurchaseFormPage::cleanup()
{
    // Dialogs go first, while the page they belong to still exists. The pointer is null after a
    // test that did not call `open()`.
    QVERIFY(accCloseFormDialogs(m_page.get()));
    // Lets the outstanding work of the service end while the page that may be waiting for it still
    // exists.
    QVERIFY(m_bench->settle(10000));
    m_page.reset();
    accEndFormTest();
}

void TestAccPurchaseFormPage::cleanupTestCase()
{
    accStopFormBench(m_bench, m_repositories);
}

// Returns null when the window does not appear or the setup does not end in time. QVERIFY returns
// without a value and cannot be used here, so each caller checks the pointer itself.
AccPurchaseFormPage *TestAccPurchaseFormPage::open(QSize size, AccJson record, bool viewOnly)
{
    AccPurchaseFormState::Options options;
    options.initialRecord = std::move(record);
    options.viewOnly = viewOnly;
    // The close call is only recorded. The page stays alive, so a test can still look at it
    // afterwards.
    options.onClose = [this] { m_closed << QStringLiteral("close"); };
    m_page = std::make_unique<AccPurchaseFormPage>(*m_repositories, std::move(options));
    m_page->resize(size);
    m_page->show();
    if (!QTest::qWaitForWindowExposed(m_page.get()))
        return nullptr;
    // A failed setup ends the loading too, so a page showing its error is also returned;
    // failedSetupShowsItsTextAndRetries relies on this.
    if (!accWaitUntil([this] { return !m_page->state()->loading(); }))
        return nullptr;
    // Lets posted layout events run before a test measures or presses anything.
    QCoreApplication::processEvents();
    return m_page.get();
}

void TestAccPurchaseFormPage::choose(const char *currency)
{
    AccPurchaseFormState *state = m_page->state();
    state->setWarehouse(byCode(state->warehouses(), "MAIN"));
    state->setSupplier(AccPurchaseFormState::findById(state->suppliers(), 1));
    // The code must be among the loaded currencies; `byCode()` gives null for any other.
    state->setCurrency(byCode(state->currencies(), currency));
}

void TestAccPurchaseFormPage::addLines(int count)
{
    // Line i gets SKU L-(i+1), quantity i+1 and a unit cost of 1000 IQD, while its item id cycles
    // through 1 to 5. Fourteen lines thus have a quantity of 105 in all and a subtotal of 105,000
    // IQD.
    for (int i = 0; i < count; ++i) {
        m_page->state()->applyAddedLine(AccPurchaseLineDraft(1 + i % 5, QStringLiteral("L-%1").arg(i + 1),
                                                             QStringLiteral("Line %1").arg(i + 1), i + 1, 1000,
                                                             QStringLiteral("KG")));
    }
    // Adding a line can move the selection, so it is cleared; the tests of the keys count on
    // starting with none.
    m_page->state()->setSelectedLineIndex(std::nullopt);
}

AccDialogShell *TestAccPurchaseFormPage::addItemDialog() const
{
    // A closed dialog can remain a child of the page until it is deleted, so only a visible one
    // counts, and only if it holds the add-item view.
    for (AccDialogShell *dialog : m_page->findChildren<AccDialogShell *>()) {
        if (dialog->isVisible() && dialog->findChild<AccPurchaseAddItemDialog *>())
            return dialog;
    }
    return nullptr;
}

QString TestAccPurchaseFormPage::snackText() const
{
    // An empty string stands for no snack bar, so a comparison with a message then simply fails.
    const AccSnackBar *bar = AccSnackBar::current(m_page.get());
    return bar ? bar->text() : QString();
}

void TestAccPurchaseFormPage::layoutByWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("headerColumns");
    QTest::addColumn<QList<int>>("headerRows");
    QTest::addColumn<QList<int>>("footerRows");
    QTest::addColumn<bool>("narrow");

    // In each row the header counts add up to eight fields and the footer counts to four; only
    // their split changes with the width.
    QTest::newRow("1016: four and one row") << 1016 << 4 << QList<int>{4, 4} << QList<int>{4} << false;
    // This width and the next lie on either side of a step: grids of 720 and 700, between which
    // the header drops from three columns to two and the footer goes from one row to two.
    QTest::newRow("736: three") << 736 << 3 << QList<int>{3, 3, 2} << QList<int>{4} << false;
    QTest::newRow("716: two and two") << 716 << 2 << QList<int>{2, 2, 2, 2} << QList<int>{2, 2} << false;
    QTest::newRow("500: two, scrolling") << 500 << 2 << QList<int>{2, 2, 2, 2} << QList<int>{2, 2} << true;
    QTest::newRow("400: one") << 400 << 1 << QList<int>{1, 1, 1, 1, 1, 1, 1, 1} << QList<int>{1, 1, 1, 1} << true;
}

void TestAccPurchaseFormPage::layoutByWidth()
{
    QFETCH(int, width);
    QFETCH(int, headerColumns);
    QFETCH(QList<int>, headerRows);
    QFETCH(QList<int>, footerRows);
    QFETCH(bool, narrow);
    // When wide, tall enough for the whole header above eight lines (a
    // shorter window scrolls the header).
    AccPurchaseFormPage *page = open(QSize(width, narrow ? 640 : 1200));
    QVERIFY(page);
    QVERIFY(page->content()->isVisible());
    QCOMPARE(page->headerColumns(), headerColumns);
    QCOMPARE(page->isNarrow(), narrow);
    // Retried, because the fields reach their final places only after the layout events have run.
    QTRY_COMPARE(rowsOf(page->headerFields()), headerRows);
    QTRY_COMPARE(rowsOf(page->footerFields()), footerRows);
    // Each header field takes its share of the grid (what a scroll bar
    // leaves of it), 12 apart.
    QTRY_VERIFY(page->headerScroll()->viewport()->width() <= width);
    // The 16 is the space beside the grid: a viewport of 1016 leaves 1000.
    const int grid = page->headerScroll()->viewport()->width() - 16;
    // True on both sides when wide, as the viewport then spans the window; false on both when
    // narrow, as the vertical scroll bar takes part of the width.
    QCOMPARE(grid == width - 16, !narrow);
    // At 1016 this is (1000 - 3 * 12) / 4 = 241, and at 736 it is (720 - 2 * 12) / 3 = 232. One
    // column has no gap and takes the whole grid.
    QCOMPARE(page->headerFields().first()->width(), (grid - (headerColumns - 1) * 12) / headerColumns);
    // The rate is one column wide and the notes take the rest; one column: both whole.
    const int rate = page->rateLabeled()->width();
    QCOMPARE(rate, headerColumns == 1 ? grid : page->headerFields().first()->width());
    // At 1016 the notes get 1000 - 241 - 12 = 747.
    QCOMPARE(page->notesLabeled()->width(), headerColumns == 1 ? grid : grid - rate - 12);

    QScrollArea *header = page->headerScroll();
    if (!narrow) {
        // The whole header, no scrolling.
        QTRY_COMPARE(header->verticalScrollBar()->maximum(), 0);
        QCOMPARE(header->height(), header->widget()->height());
        return;
    }
    // Two thirds of what the divider and the footer leave; the rest scrolls.
    const int free = page->content()->height() - 1 - page->footer()->height();
    QVERIFY2(qAbs(header->height() - free * 2 / 3) <= 2,
             qPrintable(QStringLiteral("%1 of %2").arg(header->height()).arg(free)));
    QVERIFY(header->verticalScrollBar()->maximum() > 0);
    QVERIFY(qAbs(page->linesBlock()->height() - free / 3) <= 2);
}

// Makes the three choices one at a time and checks that the button's tool tip names the next one
// missing; the button is enabled only after the last.
void TestAccPurchaseFormPage::addItemWaitsForTheChoices()
{
    AccPurchaseFormPage *page = open(QSize(1016, 640));
    QVERIFY(page);
    AccPurchaseFormState *state = page->state();
    const QStringList reasons = {QStringLiteral("Select a warehouse first"), QStringLiteral("Select a supplier first"),
                                 QStringLiteral("Select a currency first")};
    QCOMPARE(page->addItemButton()->toolTip(), accT(QStringLiteral("purchases.warehouseRequired")));
    QVERIFY(!page->addItemButton()->isEnabled());
    QVERIFY(!page->noLinesAddButton()->isEnabled());
    // The button in the empty lines area gives the same reason as the one in the top bar, so the
    // two must be updated together.
    QCOMPARE(page->noLinesAddButton()->toolTip(), page->addItemButton()->toolTip());
    state->setWarehouse(byCode(state->warehouses(), "MAIN"));
    QCOMPARE(page->addItemButton()->toolTip(), accT(QStringLiteral("purchases.supplierRequired")));
    state->setSupplier(AccPurchaseFormState::findById(state->suppliers(), 1));
    QCOMPARE(page->addItemButton()->toolTip(), accT(QStringLiteral("purchases.currencyRequired")));
    QVERIFY(!page->addItemButton()->isEnabled());
    // Without a currency there is no unit to write an amount in, so even an empty invoice shows a
    // dash and not 0.
    QCOMPARE(page->subtotalBox()->text(), kDash);
    QCOMPARE(page->rateBox()->text(), kDash);
    state->setCurrency(byCode(state->currencies(), "USD"));
    QVERIFY(page->addItemButton()->isEnabled());
    QVERIFY(page->noLinesAddButton()->isEnabled());
    QCOMPARE(page->addItemButton()->toolTip(), QStringLiteral("Add item"));
    QCOMPARE(page->subtotalBox()->text(), accLtrIsolated(QStringLiteral("0 USD")));
    QCOMPARE(page->cashAccountBox()->text(), AccCashByCurrency::label(state->linkedCashAccount(), AccLocale::en));
    QVERIFY(page->rateEdit()->isVisible());
    // The rate was filled in by choosing the dollar; nothing was typed.
    QCOMPARE(page->rateEdit()->text(), QStringLiteral("1480.0"));
    // While a save runs nothing of the top bar is pressed twice.
    state->applyAddedLine(AccPurchaseLineDraft(1, QStringLiteral("RICE-01"), QStringLiteral("Rice"), 1, 1480,
                                               QStringLiteral("KG")));
    // Scripted before the save starts, so that it ends as created, with id 41.
    m_bench->standin().script("POST", "/api/v1/accounting/purchases",
                              AccStandinReply::json(201, AccJson{{"purchase", {{"id", 41}}}}, 300));
    // The task runs at once up to its first wait and then returns, so the checks below see the
    // page in the middle of the save. Running the event loop before them could let the reply in.
    // `saving` must be kept, as it tells when the save is done.
    QCoro::Task<bool> saving = page->save(false);
    QVERIFY(!page->addItemButton()->isEnabled());
    QVERIFY(!page->saveButton()->isEnabled());
    QVERIFY(page->saveButton()->isBusy());
    QVERIFY(!page->postButton()->isEnabled());
    QVERIFY(!page->printButton()->isEnabled());
    QVERIFY(!page->backButton()->isEnabled());
    QVERIFY(accWaitUntil([&saving] { return saving.isReady(); }));
    QVERIFY(page->addItemButton()->isEnabled());
}

void TestAccPurchaseFormPage::storedInvoiceWithoutCurrency()
{
    // Stored in euros, which have no cash account: no currency is chosen.
    AccJson record = toDto(accRunTask(m_repositories->purchases().getPurchase(1))).toJson();
    // Changed only after the invoice was read, so its two lines and the rest stay as the service
    // holds them.
    record["currency_code"] = "EUR";
    AccPurchaseFormPage *page = open(QSize(1016, 640), record);
    QVERIFY(page);
    QCOMPARE(page->state()->lines().size(), 2);
    QVERIFY(!page->addItemButton()->isEnabled());
    QCOMPARE(page->addItemButton()->toolTip(), QStringLiteral("Select a currency first"));
    QCOMPARE(page->subtotalBox()->text(), kDash);
    QCOMPARE(page->grandTotalBox()->text(), kDash);
    // Neither a new line nor an edit: the reason shows instead of the dialog.
    accRunTask(page->openAddItem());
    QCOMPARE(snackText(), QStringLiteral("Select a currency first"));
    QVERIFY(!addItemDialog());
    page->linesTable()->setFocus();
    // Selects the first line, so that Return has something to edit and the missing currency is
    // what stops it.
    QTest::keyClick(page->linesTable(), Qt::Key_Down);
    QTest::keyClick(page->linesTable(), Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(snackText(), QStringLiteral("Select a currency first"));
    QVERIFY(!addItemDialog());
    // A line shows its item's name in the language; a line of an item the
    // form did not load, its stored name.
    page->state()->applyAddedLine(AccPurchaseLineDraft(99, QStringLiteral("OLD-01"), QStringLiteral("Old item"), 1, 10,
                                                       QStringLiteral("PCS")));
    // Column 2 holds the item's name. The stored lines are rows 0 and 1, so the line added with
    // item id 99 is row 2.
    QCOMPARE(page->linesTable()->cellAt(0, 2).text, QStringLiteral("Basmati rice"));
    QCOMPARE(page->linesTable()->cellAt(2, 2).text, QStringLiteral("Old item"));
    AccLocaleController::instance()->setLocale(AccLocale::ar);
    QCOMPARE(page->linesTable()->cellAt(0, 2).text, QStringLiteral("رز بسمتي"));
}

void TestAccPurchaseFormPage::linesKeys()
{
    AccPurchaseFormPage *page = open(QSize(1016, 640));
    QVERIFY(page);
    choose();
    addLines(4);
    AccPurchaseFormState *state = page->state();
    AccDataTable *table = page->linesTable();
    table->setFocus();
    // These keys go through the table as a user's would. The events built by hand further down go
    // straight to `onLinesKey()`, whose result tells whether the key was taken.
    const auto press = [table](Qt::Key key) { QTest::keyClick(table, key); };

    press(Qt::Key_Down); // none → the first
    QCOMPARE(state->selectedLineIndex(), std::optional<int>(0));
    QCOMPARE(table->selectedRows(), QSet<int>{0});
    state->setSelectedLineIndex(std::nullopt);
    press(Qt::Key_Up); // none → the last
    QCOMPARE(state->selectedLineIndex(), std::optional<int>(3));
    press(Qt::Key_Down); // the last stays
    QCOMPARE(state->selectedLineIndex(), std::optional<int>(3));
    press(Qt::Key_Up);
    press(Qt::Key_Up);
    press(Qt::Key_Up);
    press(Qt::Key_Up); // the first stays
    QCOMPARE(state->selectedLineIndex(), std::optional<int>(0));

    // Delete on a middle line: the next one takes its index.
    press(Qt::Key_Down);
    // L-2 is selected at index 1. When it goes, L-3 moves up to that index and the selection stays
    // there.
    press(Qt::Key_Delete);
    QCOMPARE(state->lines().size(), 3);
    QCOMPARE(state->selectedLineIndex(), std::optional<int>(1));
    QCOMPARE(state->lines()[1].sku(), QStringLiteral("L-3"));
    // Delete on the last: no selection.
    press(Qt::Key_Down);
    // L-4 was selected at index 2; with two lines left, no line has that index.
    press(Qt::Key_Delete);
    QCOMPARE(state->lines().size(), 2);
    QCOMPARE(state->selectedLineIndex(), std::nullopt);
    QCOMPARE(table->selectedRows(), QSet<int>{});

    // Enter and Delete without a selection are taken and do nothing.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QVERIFY(page->onLinesKey(&enter));
    QKeyEvent remove(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QVERIFY(page->onLinesKey(&remove));
    QCOMPARE(state->lines().size(), 2);
    QVERIFY(!addItemDialog());
    // Other keys pass on: Backspace, the keypad's Enter.
    QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QVERIFY(!page->onLinesKey(&backspace));
    QKeyEvent keypadEnter(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(!page->onLinesKey(&keypadEnter));

    // The icons of a row: delete removes that line.
    Q_EMIT table->actionTriggered(0, QStringLiteral("delete"));
    // L-1 and L-3 were left, and row 0 was L-1.
    QCOMPARE(state->lines().size(), 1);
    QCOMPARE(state->lines()[0].sku(), QStringLiteral("L-3"));
    // With no line no key is taken.
    Q_EMIT table->actionTriggered(0, QStringLiteral("delete"));
    QCOMPARE(state->lines().size(), 0);
    QVERIFY(page->noLinesBox()->isVisible());
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QVERIFY(!page->onLinesKey(&down));
}

void TestAccPurchaseFormPage::keysOnlyOnKeyDown()
{
    AccPurchaseFormPage *page = open(QSize(1016, 640));
    QVERIFY(page);
    choose();
    addLines(3);
    // The last argument marks the event as an auto-repeat, as sent while a key is held down.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString(), true);
    QVERIFY(!page->onLinesKey(&repeat));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
    QVERIFY(!page->onLinesKey(&release));
    QCOMPARE(page->state()->selectedLineIndex(), std::nullopt);
}

void TestAccPurchaseFormPage::viewOnlyChangesNothing()
{
    const AccJson record = toDto(accRunTask(m_repositories->purchases().getPurchase(2))).toJson();
    AccPurchaseFormPage *page = open(QSize(1016, 640), record, true);
    QVERIFY(page);
    AccPurchaseFormState *state = page->state();
    QCOMPARE(state->lines().size(), 2);
    // Only back and print.
    QVERIFY(page->backButton()->isVisible());
    QVERIFY(page->printButton()->isVisible());
    QVERIFY(!page->saveButton()->isVisible());
    QVERIFY(!page->postButton()->isVisible());
    QVERIFY(!page->addItemButton()->isVisible());
    QVERIFY(!page->noLinesAddButton()->isVisible());

    // Tab through the fields and type: nothing changes.
    const QString notes = state->notesText();
    const QString invoiceNo = state->supplierInvoiceNoText();
    page->invoiceDateField()->edit()->setFocus();
    // Follows the focus instead of naming the fields, so whatever twelve steps of Tab reach is
    // tried. All three inputs of a pass go to the widget that had the focus when the pass began.
    for (int i = 0; i < 12; ++i) {
        QWidget *focused = QApplication::focusWidget();
        QVERIFY(focused);
        QTest::keyClicks(focused, QStringLiteral("9"));
        QTest::keyClick(focused, Qt::Key_Delete);
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    QCOMPARE(state->invoiceDateText(), QStringLiteral("2026-05-20"));
    QCOMPARE(state->notesText(), notes);
    QCOMPARE(state->supplierInvoiceNoText(), invoiceNo);
    QCOMPARE(state->discountValueText(), QStringLiteral("0"));
    QVERIFY(page->warehouseField()->lineEdit()->isReadOnly());
    QVERIFY(!page->warehouseField()->tableButton()->isEnabled());
    QVERIFY(page->notesEdit()->isReadOnly());
    QVERIFY(page->discountValueEdit()->isReadOnly());
    QVERIFY(page->notesEdit()->isEnabled()); // legible, not greyed

    // Enter on an empty lookup opens no picker.
    page->warehouseField()->lineEdit()->setFocus();
    QTest::keyClick(page->warehouseField()->lineEdit(), Qt::Key_Return);
    QCoreApplication::processEvents();
    QVERIFY(page->findChildren<AccDialogShell *>().isEmpty());

    // The lines: arrows move, Enter, Delete, a double click and the row's
    // icons change nothing.
    AccDataTable *table = page->linesTable();
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Down);
    QCOMPARE(state->selectedLineIndex(), std::optional<int>(0));
    // A line is selected now, so Enter and Delete would have something to act on.
    QTest::keyClick(table, Qt::Key_Return);
    QTest::keyClick(table, Qt::Key_Delete);
    Q_EMIT table->rowDoubleTapped(0);
    Q_EMIT table->actionTriggered(0, QStringLiteral("delete"));
    Q_EMIT table->actionTriggered(0, QStringLiteral("edit"));
    // Asks for the edit directly, past keys and icons, to show that `openAddItem()` itself opens
    // nothing in view-only mode.
    accRunTask(page->openAddItem(0));
    QCoreApplication::processEvents();
    QCOMPARE(state->lines().size(), 2);
    QVERIFY(page->findChildren<AccDialogShell *>().isEmpty());
    QVERIFY(table->cellAt(0, 7).actions.isEmpty()); // no pencil or bin on a view-only line

    // Back closes without asking.
    QTest::mouseClick(page->backButton(), Qt::LeftButton);
    // A question would hold the close back and let this wait run out.
    QVERIFY(accWaitUntil([this] { return !m_closed.isEmpty(); }));
}

void TestAccPurchaseFormPage::addingAppendsSelectsAndScrolls()
{
    // Low enough that fourteen lines do not fit and the table has to scroll.
    AccPurchaseFormPage *page = open(QSize(1016, 560));
    QVERIFY(page);
    choose();
    addLines(14);
    AccDataTable *table = page->linesTable();
    // Still at the top, so the position checked at the end comes from the lines added through the
    // dialog.
    QCOMPARE(table->verticalScrollBar()->value(), 0);
    QVERIFY(table->verticalScrollBar()->maximum() > 0);

    QTest::mouseClick(page->addItemButton(), Qt::LeftButton);
    AccDialogShell *dialog = nullptr;
    // The dialog appears through the event loop; the condition also stores the pointer used below.
    QVERIFY(accWaitUntil([&] { return (dialog = addItemDialog()) != nullptr; }));
    auto *view = dialog->findChild<AccPurchaseAddItemDialog *>();
    QCOMPARE(dialog->title(), QStringLiteral("Add item"));
    // The lines hold items 1 to 5; the cola is not on the invoice.
    QTest::keyClicks(view->itemField()->lineEdit(), QStringLiteral("COLA-01"));
    // Return looks up the typed SKU. The quantity is entered only after the view has stopped
    // loading.
    QTest::keyClick(view->itemField()->lineEdit(), Qt::Key_Return);
    QVERIFY(accWaitUntil([view] { return !view->isLoading(); }));
    // Selected first, so that typing replaces the quantity already there instead of extending it.
    view->qtyField()->selectAll();
    QTest::keyClicks(view->qtyField(), QStringLiteral("3"));
    QTest::mouseClick(qobject_cast<AccDialogActions *>(dialog->actions())->confirmButton(), Qt::LeftButton);
    AccPurchaseFormState *state = page->state();
    QVERIFY(accWaitUntil([state] { return state->lines().size() == 15; }));
    QCOMPARE(state->lines().last().itemId(), qint64(7));
    QCOMPARE(state->lines().last().totalIqd(), 3 * 500.0);
    // The fourteen earlier lines have the indexes 0 to 13.
    QCOMPARE(state->selectedLineIndex(), std::optional<int>(14));
    // The dialog stays open, cleared, for the next item.
    QVERIFY(addItemDialog());
    QCOMPARE(view->itemField()->lineEdit()->text(), QString());

    // A duplicate is asked about; "Yes, add" appends it too.
    AccQuestionSeam::setAnswerer([](const AccQuestion &) -> std::optional<int> { return 1; });
    // RICE-01 is item 1, which L-1, L-6 and L-11 already use, so this add raises the question. The
    // answerer set above replies in code, with no dialog to press.
    QTest::keyClicks(view->itemField()->lineEdit(), QStringLiteral("RICE-01"));
    QTest::keyClick(view->itemField()->lineEdit(), Qt::Key_Return);
    QVERIFY(accWaitUntil([view] { return !view->isLoading(); }));
    view->qtyField()->selectAll();
    QTest::keyClicks(view->qtyField(), QStringLiteral("1"));
    QTest::mouseClick(qobject_cast<AccDialogActions *>(dialog->actions())->confirmButton(), Qt::LeftButton);
    QVERIFY(accWaitUntil([state] { return state->lines().size() == 16; }));
    QCOMPARE(state->selectedLineIndex(), std::optional<int>(15));
    QTest::mouseClick(qobject_cast<AccDialogActions *>(dialog->actions())->cancelButton(), Qt::LeftButton);
    QVERIFY(accWaitUntil([this] { return !addItemDialog(); }));

    // The newest line is in view and has the focus of the lines.
    QTRY_COMPARE(table->verticalScrollBar()->value(), table->verticalScrollBar()->maximum());
    // `page->focusWidget()` gives the focused child within the page even when its window is not
    // the active one, so the check does not depend on the desktop.
    QTRY_COMPARE(page->focusWidget(), static_cast<QWidget *>(table));
    QCOMPARE(table->selectedRows(), QSet<int>{15});
    // 105,000 for the fourteen lines, 3 * 500 for the cola and 2,000 for one rice make 108,500.
    QCOMPARE(page->subtotalBox()->text(), accLtrIsolated(QStringLiteral("108,500 IQD")));
}

void TestAccPurchaseFormPage::editingReplacesInPlace()
{
    AccPurchaseFormPage *page = open(QSize(1016, 640));
    QVERIFY(page);
    choose();
    addLines(3);
    AccPurchaseFormState *state = page->state();
    AccDataTable *table = page->linesTable();
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Down);
    // The second Down reaches index 1, the line with quantity 2.
    QTest::keyClick(table, Qt::Key_Down);
    QTest::keyClick(table, Qt::Key_Return);
    AccDialogShell *dialog = nullptr;
    QVERIFY(accWaitUntil([&] { return (dialog = addItemDialog()) != nullptr; }));
    auto *view = dialog->findChild<AccPurchaseAddItemDialog *>();
    QVERIFY(view->isEditing());
    QVERIFY(accWaitUntil([view] { return !view->isLoading(); }));
    QCOMPARE(view->qtyField()->text(), QStringLiteral("2"));
    view->qtyField()->selectAll();
    QTest::keyClicks(view->qtyField(), QStringLiteral("5"));
    QTest::mouseClick(qobject_cast<AccDialogActions *>(dialog->actions())->confirmButton(), Qt::LeftButton);
    QVERIFY(accWaitUntil([state] { return state->lines()[1].qty() == 5; }));
    // An edit ends with one confirm: the dialog closes, whereas after adding it stays open for the
    // next item.
    QVERIFY(!addItemDialog());
    // The count and both neighbours are unchanged, so the line was replaced where it stood and not
    // removed and appended.
    QCOMPARE(state->lines().size(), 3);
    QCOMPARE(state->lines()[1].qty(), 5.0);
    QCOMPARE(state->lines()[0].qty(), 1.0);
    QCOMPARE(state->lines()[2].qty(), 3.0);
    QCOMPARE(state->selectedLineIndex(), std::optional<int>(1));
    QCOMPARE(state->lines()[1].unitCostIqd(), 1000.0);
    QTRY_COMPARE(page->focusWidget(), static_cast<QWidget *>(table));

    // A double click and the row's pencil open the same line.
    Q_EMIT table->rowDoubleTapped(2);
    // `dialog` is found anew, because the old pointer belongs to the dialog that was closed and
    // may be gone.
    QVERIFY(accWaitUntil([&] { return (dialog = addItemDialog()) != nullptr; }));
    QCOMPARE(dialog->findChild<AccPurchaseAddItemDialog *>()->qtyField()->text(), QStringLiteral("3"));
    dialog->reject();
    QVERIFY(accWaitUntil([this] { return !addItemDialog(); }));
    QCOMPARE(state->lines().size(), 3);
}

void TestAccPurchaseFormPage::failedSetupShowsItsTextAndRetries()
{
    // Scripted before the page is built, because the setup asks for the warehouses while the form
    // opens.
    m_bench->standin().script("GET", "/api/v1/accounting/warehouses",
                              AccStandinReply::message(500, QStringLiteral("Warehouses are down")));
    AccPurchaseFormPage *page = open(QSize(800, 600));
    QVERIFY(page);
    QVERIFY(page->errorState()->isVisible());
    QVERIFY(page->errorState()->message().contains(QStringLiteral("Warehouses are down")));
    QVERIFY(page->backButton()->isVisible());
    QVERIFY(!page->printButton()->isVisible());
    QVERIFY(!page->saveButton()->isVisible());
    // Without the script the demo service answers by itself again, so the retry can succeed.
    m_bench->standin().clearScripts();
    QTest::mouseClick(page->errorState()->actionButton(), Qt::LeftButton);
    QVERIFY(accWaitUntil([page] { return page->content()->isVisible(); }));
    QVERIFY(page->saveButton()->isVisible());
    QCOMPARE(page->state()->warehouses().size(), 3);
}

void TestAccPurchaseFormPage::purchasesPageOpensTheForm()
{
    // Declared before the page, whose callback writes to it by reference, so it outlives the page
    // even when a failed check leaves the test early.
    QList<std::pair<bool, QString>> told;
    auto purchases = std::make_unique<AccPurchasesPage>(
        *m_repositories, QStringLiteral("Diwan"),
        AccFormOpenCallback([&told](bool open, const QString &title) { told.append({open, title}); }));
    purchases->resize(1016, 640);
    purchases->show();
    QVERIFY(QTest::qWaitForWindowExposed(purchases.get()));

    // A new invoice: the form in place of the list, its number told to the shell.
    purchases->openForm();
    auto *form = qobject_cast<AccPurchaseFormPage *>(purchases->form());
    QVERIFY(form);
    QVERIFY(accWaitUntil([form] { return !form->state()->loading(); }));
    // The form can be announced before its number is known, so the wait goes on until a title that
    // is not empty arrives.
    QVERIFY(accWaitUntil([&told] { return !told.isEmpty() && !told.last().second.isEmpty(); }));
    QCOMPARE(told.last(), std::make_pair(true, QStringLiteral("PUR-2026-0615-093000")));
    QTest::mouseClick(form->backButton(), Qt::LeftButton);
    QVERIFY(accWaitUntil([&purchases] { return !purchases->isFormOpen(); }));
    QCOMPARE(told.last().first, false);

    // A stored draft opens with its lines.
    accRunTask(purchases->editRow(AccPurchase::fromJson(AccJson{{"id", 1}, {"status", "draft"}})));
    // The first form was closed, so the pointer must be fetched again.
    form = qobject_cast<AccPurchaseFormPage *>(purchases->form());
    QVERIFY(form);
    QVERIFY(accWaitUntil([form] { return !form->state()->loading(); }));
    QCOMPARE(form->state()->invoiceId(), std::optional<qint64>(1));
    // The row passed in held only an id and a status, so these two lines were loaded by that id.
    QCOMPARE(form->linesTable()->rowCount(), 2);
    // This page is not `m_page`, and `cleanup()` does not destroy it, so the test waits for the
    // service and destroys it here.
    QVERIFY(m_bench->settle(10000));
    purchases.reset();
}

// Typed percent and discount through the footer's fields: the percent
// writes two decimals; a discount of the whole subtotal asks before Save
// sends anything, Cancel keeps the form as it is and Save stores it once.
void TestAccPurchaseFormPage::freeInvoiceAsksOnTheScreen()
{
    AccPurchaseFormPage *page = open(QSize(1180, 720));
    QVERIFY(page);
    choose("USD");
    page->state()->setText(Text::rate, QStringLiteral("1460"));
    // The unit cost is given in dinars: 65.98 * 1460, which the rate of 1460 turns back into 65.98
    // USD.
    page->state()->applyAddedLine(AccPurchaseLineDraft(1, QStringLiteral("RICE-01"), QStringLiteral("Rice"), 1,
                                                       65.98 * 1460, QStringLiteral("KG")));
    page->discountPercentEdit()->setText(QStringLiteral("10"));
    // Ten percent of 65.98 is 6.598, rounded to 6.60 and written without the closing zero.
    QCOMPARE(page->discountValueEdit()->text(), QStringLiteral("6.6"));
    page->discountValueEdit()->setText(QStringLiteral("65.98"));
    QCOMPARE(page->grandTotalBox()->text(), accLtrIsolated(QStringLiteral("0 USD")));
    // Forgets the requests of the setup, so the counts below are those of saving alone.
    m_bench->standin().clearRequests();

    const auto question = [page]() -> AccQuestionDialog * {
        AccQuestionDialog *shown = nullptr;
        // Waits until the dialog is visible and not merely created; the callers check the pointer.
        accWaitUntil([&] { return (shown = page->findChild<AccQuestionDialog *>()) && shown->isVisible(); });
        return shown;
    };
    QTest::mouseClick(page->saveButton(), Qt::LeftButton);
    AccQuestionDialog *dialog = question();
    QVERIFY(dialog);
    QCOMPARE(dialog->titleLabel()->text(), QStringLiteral("Save"));
    QVERIFY(!page->saveButton()->isBusy()); // busy only after a yes
    QCOMPARE(dialog->buttons().size(), 2);
    // Button 0 is Cancel and button 1 is the yes.
    QTest::mouseClick(dialog->buttons().at(0), Qt::LeftButton);
    // The dialog must be gone and not just hidden, or the next `question()` could find this one
    // again.
    QVERIFY(accWaitUntil([page] { return !page->findChild<AccQuestionDialog *>(); }));
    // Gives a request sent by mistake time to arrive, so that the count of 0 means something.
    QVERIFY(m_bench->settle());
    QCOMPARE(m_bench->standin().count(), 0);
    QCOMPARE(page->discountValueEdit()->text(), QStringLiteral("65.98"));
    QVERIFY(m_closed.isEmpty());

    QTest::mouseClick(page->saveButton(), Qt::LeftButton);
    dialog = question();
    QVERIFY(dialog);
    QTest::mouseClick(dialog->buttons().at(1), Qt::LeftButton);
    QVERIFY(accWaitUntil([this] { return !m_closed.isEmpty(); }));
    QVERIFY(m_bench->settle());
    QCOMPARE(m_bench->standin().count(), 1);
    QCOMPARE(m_bench->standin().last().verb, QByteArray("POST"));
    // Compared as the text written in the JSON, so a remainder of the conversion between dinars
    // and dollars, such as 65.98000000000001, would show.
    QCOMPARE(QString::fromStdString(m_bench->standin().last().json().at("discount").dump()), QStringLiteral("65.98"));
}

void TestAccPurchaseFormPage::pictures_data()
{
    QTest::addColumn<int>("locale");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("stored");
    // Two languages, two widths and two kinds of invoice give eight rows with tags such as
    // ar_wide_stored, which also name the picture files.
    for (const AccLocale language : {AccLocale(AccLocale::ar), AccLocale(AccLocale::en)}) {
        for (const bool wide : {true, false}) {
            for (const bool stored : {true, false}) {
                const QString tag =
                    QStringLiteral("%1_%2_%3")
                        .arg(language.code(), wide ? QStringLiteral("wide") : QStringLiteral("narrow"),
                             stored ? QStringLiteral("stored") : QStringLiteral("new"));
                QTest::newRow(qPrintable(tag))
                    << int(language) << (wide ? QSize(1180, 720) : QSize(480, 760)) << stored;
            }
        }
    }
    // Persian heads the row number with a word («ردیف»).
    QTest::newRow("fa_wide_stored") << int(AccLocale::fa) << QSize(1180, 720) << true;
}

// The form as the user sees it, saved as pictures to be looked at.
void TestAccPurchaseFormPage::pictures()
{
    ACC_PICTURES_ONLY();
    QFETCH(int, locale);
    QFETCH(QSize, size);
    QFETCH(bool, stored);
    // Set before the page is built, so the form is laid out in this language from the start.
    AccLocaleController::instance()->setLocale(AccLocale(static_cast<AccLocale::Value>(locale)));
    AccJson record;
    if (stored)
        record = toDto(accRunTask(m_repositories->purchases().getPurchase(1))).toJson();
    AccPurchaseFormPage *page = open(size, record);
    QVERIFY(page);
    if (stored) {
        // Puts a fractional quantity and a long unit name in the picture: 12.5 at 1480 * 0.75 =
        // 1110 IQD, 13,875 in total.
        page->state()->applyAddedLine(AccPurchaseLineDraft(5, QStringLiteral("FLR-01"), QStringLiteral("Flour"), 12.5,
                                                           1480 * 0.75, QStringLiteral("KG — Kilogram")));
    } else {
        // Only the warehouse is chosen, so a new invoice is pictured before its supplier and
        // currency are picked here.
        page->state()->setWarehouse(byCode(page->state()->warehouses(), "MAIN"));
    }
    QCoreApplication::processEvents();
    const QString name = QStringLiteral("/purchase_form_%1").arg(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(page->grab().save(accTestOutputFolder() + name + QStringLiteral(".png")));
    // A narrow header does not fit whole, so a second picture shows it scrolled to its end.
    if (page->isNarrow()) {
        QScrollBar *scroll = page->headerScroll()->verticalScrollBar();
        scroll->setValue(scroll->maximum());
        QCoreApplication::processEvents();
        QVERIFY(page->grab().save(accTestOutputFolder() + name + QStringLiteral("_scrolled.png")));
    }
}

// Supplies `main()` with the application object the widgets need. The class is defined in this
// source file, so its moc output is included after it.
QTEST_MAIN(TestAccPurchaseFormPage)
#include "tst_acc_purchase_form_page.moc"
