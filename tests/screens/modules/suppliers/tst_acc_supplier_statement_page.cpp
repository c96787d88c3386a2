/*
 * Drives the supplier statement page inside a bench window against a scripted service, and checks
 * what the page shows, what it asks of the service, and what it saves or prints. A typical test
 * builds the page with makePage(), lets show() type a period and choose a supplier, then acts on
 * the widgets and compares the page's state with the last recorded request. Long actions such as
 * export and print are coroutines: a test starts one, inspects the page while it is suspended,
 * answers its dialog and then runs it to the end. Locale, clock and question answerer are
 * process-wide, so init() and cleanup() set and clear them around each test. The export and print
 * tests also read back the written file or the printed PDF.
 */
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "printing/acc_pdf_tools.h"
#include "printing/preview/acc_print_preview_page.h"
#include "screens/modules/suppliers/acc_supplier_statement_page.h"
#include "screens/shared/acc_statement_state.h"
#include "screens/shared/acc_statement_tiles.h"
#include "services/acc_api.h"
#include "support/acc_fake_print_bridges.h"
#include "support/acc_page_bench.h"
#include "support/acc_scripted_file_dialogs.h"
#include "support/acc_standin.h"
#include "support/acc_test_runner.h"
#include "theme/acc_theme.h"
#include "utils/acc_clock.h"
#include "utils/acc_dates.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_action_bar.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_confirm.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_date_field.h"
#include "widgets/acc_date_picker.h"
#include "widgets/acc_dialog_actions.h"
#include "widgets/acc_filter_chip.h"
#include "widgets/acc_labeled_field.h"
#include "widgets/acc_print_period_dialog.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_question_dialog.h"
#include "widgets/acc_snack_bar.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// Request targets are compared whole, query included, so the order of the parameters after this
// prefix matters to the tests.
const QByteArray kSupplierPath = "/api/v1/accounting/suppliers/";

// The demo's movements are dated back from the real today.
QString daysAgo(int days)
{
    // This reads the system date, not AccClock, which init() pins to 15 June 2026. Periods built
    // with it therefore move with the day of the run, while the period chips and the fixed dates
    // do not.
    return formatIsoDate(QDate::currentDate().addDays(-days));
}

// The text must hold a JSON object at its top level.
AccJsonObject object(const char *text)
{
    // get_ref points into the temporary that parse returns. Returning by value copies the object
    // before that temporary dies; returning a reference here would dangle.
    return AccJson::parse(text).get_ref<const AccJsonObject &>();
}

} // namespace

// The supplier statement screen on the demo data: what the toolbar enables,
// the table's cells and keys, the summary tiles' layout, the export and the
// print.
class TestAccSupplierStatementPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest finds these slots by name: initTestCase() runs once before the tests, init() and
    // cleanup() run around each test and around each row of a data-driven one.
    void initTestCase();
    void init();
    void cleanup();

    void withoutASupplier();
    void cells();
    void keys();
    void keysPassOnWithoutRows();
    // The _data slot supplies the rows for the slot of the same name without the suffix, so the
    // two must be renamed together.
    void tilesByWidth_data();
    void tilesByWidth();
    void currencyChipsRedrawOnly();
    void calendarButtonPicksThroughThePage();
    void exportRequestAndName_data();
    void exportRequestAndName();
    void exportAsksBeforeReplacingACompletedName();
    void exportQueryLeavesOutEmptyDates();
    void printFetchesTheDialogsPeriod();
    void printFailureShowsItsText();
    void printNamesTheAskedPeriod();
    void followsALanguageChange();

private:
    AccSupplierStatementPage *makePage();
    // Usable only after makePage(), since m_page is null until then.
    AccStatementState *state() const { return m_page->state(); }
    // Chooses a demo supplier over `from`..`to` and waits for its statement.
    bool show(qint64 id, const QString &from, const QString &to);
    bool choose(const AccJsonObject &supplier);
    // Empty when no snack bar is up, so comparing with an empty QString checks that the page said
    // nothing.
    QString snackText() const
    {
        const AccSnackBar *bar = AccSnackBar::current(m_page);
        return bar ? bar->text() : QString();
    }
    // Gives -1 when no row carries the reference. Tests look rows up this way because positions
    // depend on the chosen period.
    int rowOf(const QString &reference) const;
    // The print dialog on show, once it is.
    AccQuestionDialog *printDialog() const;
    // True when the table used the key itself, false when it let the key go on to its parent.
    bool sendKey(int key);

    // Declared as a pointer so that each test can start with a new bench: init() builds it and
    // cleanup() destroys it.
    std::unique_ptr<AccPageBench> m_bench;
    // Not deleted by this class. init() sets it back to null, so a pointer from the previous
    // test's bench is not carried into the next one.
    AccSupplierStatementPage *m_page = nullptr;
};

void TestAccSupplierStatementPage::initTestCase()
{
    // Applied to the application once, before the first page exists, so the widgets built later
    // and the sizes measured on them start from the program's look.
    accApplyProgramLook(qApp);
}

void TestAccSupplierStatementPage::init()
{
    // Tests compare English texts. Setting the locale again here also covers a language test that
    // stopped halfway and left Arabic behind.
    AccLocaleController::instance()->setLocale(AccLocale::en);
    // Fixes the program's today, so that the "this month" chip gives 2026-06-01 to 2026-06-15
    // whatever the day of the run.
    AccClock::set([] { return QDateTime(QDate(2026, 6, 15), QTime(10, 0)); });
    m_bench = std::make_unique<AccPageBench>();
    m_page = nullptr;
}

// QtTest calls this after a failed test too, so what a test left set does not leak into the next
// one.
void TestAccSupplierStatementPage::cleanup()
{
    // An answerer may hold a reference to a local variable of the test that set it, as the one in
    // the replace test does, so it must not outlive that test.
    AccQuestionSeam::setAnswerer({});
    // The bench goes while the clock is still pinned; the real clock returns only afterwards.
    m_bench.reset();
    AccClock::set({});
}

// Needs the bench from init(). It returns before the first load has finished, so callers settle
// before they rely on the supplier list.
AccSupplierStatementPage *TestAccSupplierStatementPage::makePage()
{
    m_page = m_bench->host(
        new AccSupplierStatementPage(AccRepositories::load(m_bench->api()), QStringLiteral("مطعم الديوان")));
    return m_page;
}

// Takes the supplier as a JSON object, so a test can pass one with a name that the service's list
// does not hold.
bool TestAccSupplierStatementPage::choose(const AccJsonObject &supplier)
{
    state()->selectParty(supplier);
    // Settling alone is not enough: the page could come to rest without a statement, and that
    // counts as a failure here.
    return m_bench->settle() && state()->statement().has_value();
}

bool TestAccSupplierStatementPage::show(qint64 id, const QString &from, const QString &to)
{
    // The supplier list has to be loaded before it is searched below; on a page that has just been
    // built it may still be on its way.
    if (!m_bench->settle())
        return false;
    // As typed into the period fields.
    m_page->fromField()->edit()->setText(from);
    // Both fields are filled before the supplier is chosen, because the choice is what loads the
    // statement, and it does so for the period in the fields.
    m_page->toField()->edit()->setText(to);
    for (const AccJsonObject &supplier : state()->parties()) {
        if (supplier.at("id") == id)
            return choose(supplier);
    }
    // An id missing from the list is reported as false, which stops the calling test at its
    // QVERIFY.
    return false;
}

int TestAccSupplierStatementPage::rowOf(const QString &reference) const
{
    for (int row = 0; row < m_page->table()->rowCount(); ++row) {
        // Column 2 holds the reference. The cell tests also use 1 for the type, 3 for the notes, 4
        // for debit, 5 for credit and 6 for the balance.
        if (m_page->table()->cellAt(row, 2).text == reference)
            return row;
    }
    return -1;
}

// Returns null when the wait ends without such a dialog, so callers check the result before using
// it.
AccQuestionDialog *TestAccSupplierStatementPage::printDialog() const
{
    AccQuestionDialog *shown = nullptr;
    // The dialog opens from a running coroutine and may not be there yet when print() returns,
    // hence the wait instead of a single search.
    accWaitUntil([&] {
        for (AccQuestionDialog *dialog : m_bench->window()->findChildren<AccQuestionDialog *>()) {
            // Other questions may use the same dialog class; the period view inside is what marks
            // the print dialog. Visibility rules out one that is closed but not yet deleted.
            if (dialog->isVisible() && dialog->findChild<AccPrintPeriodView *>())
                shown = dialog;
        }
        return shown != nullptr;
    });
    return shown;
}

namespace {

// Counts the key presses that reach a widget.
class KeyWitness : public QObject
{
public:
    int seen = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        seen += event->type() == QEvent::KeyPress ? 1 : 0;
        // Returning false lets the event continue to the watched widget, so counting does not
        // change how the key is handled.
        return false;
    }
};

} // namespace

// Qt offers a key press that a widget ignores to its parent. A filter on the parent thus sees
// exactly what the table declined: no press seen means the table accepted the key.
bool TestAccSupplierStatementPage::sendKey(int key)
{
    // What the table leaves goes on to its parent.
    KeyWitness witness;
    m_page->table()->parentWidget()->installEventFilter(&witness);
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    // sendEvent delivers before it returns, so the event can live on the stack and the count is
    // final on the next line.
    QCoreApplication::sendEvent(m_page->table(), &event);
    m_page->table()->parentWidget()->removeEventFilter(&witness);
    return witness.seen == 0;
}

// No supplier: the hint, and neither export nor print.
void TestAccSupplierStatementPage::withoutASupplier()
{
    makePage();
    QVERIFY(!m_page->exportButton()->isEnabled());
    QVERIFY(!m_page->actions()->printButton()->isEnabled());
    // Refresh is off while the first load runs and comes on once it has settled, even with no
    // supplier chosen. Export and print stay off in both states.
    QVERIFY(!m_page->refreshButton()->isEnabled());
    QVERIFY(m_bench->settle());
    QCOMPARE(m_page->statementStack()->currentWidget(), m_page->hint());
    QVERIFY(!m_page->exportButton()->isEnabled());
    QVERIFY(!m_page->actions()->printButton()->isEnabled());
    QVERIFY(m_page->refreshButton()->isEnabled());
    // One row of controls, lined up at their bottom edges.
    const auto onPage = [this](const QWidget *widget) { return QRect(widget->mapTo(m_page, QPoint(0, 0)), widget->size()); };
    // The controls have different parents, so their own geometries cannot be compared; each is
    // mapped to page coordinates first. The first chip's bottom edge serves as the reference.
    const int bottom = onPage(m_page->periodChips().first()).bottom();
    QCOMPARE(onPage(m_page->fromField()->parentWidget()).bottom(), bottom);
    QCOMPARE(onPage(m_page->exportButton()).bottom(), bottom);
    QCOMPARE(onPage(m_page->currencyChips().last()).bottom(), bottom);
    // The box around the date field starts higher than the chips, so only bottom edges can line up
    // in this row, not tops or centres.
    QVERIFY(onPage(m_page->fromField()->parentWidget()).top() < onPage(m_page->periodChips().first()).top());
    QCOMPARE(m_page->fromField()->parentWidget()->width(), 168);
    // Called directly, past the disabled button, to check that the export guards itself: it ends
    // with a message and does not stay marked as exporting.
    accRunTask(m_page->exportExcel());
    QCOMPARE(snackText(), QStringLiteral("Select a supplier first"));
    QVERIFY(!m_page->isExporting());

    // Choosing a supplier on the same page must swap the hint for the statement and enable both
    // actions, without the page being rebuilt.
    QVERIFY(show(1, daysAgo(30), daysAgo(0)));
    QCOMPARE(m_page->statementStack()->currentWidget(), m_page->statementCard());
    QVERIFY(m_page->exportButton()->isEnabled());
    QVERIFY(m_page->actions()->printButton()->isEnabled());
}

// The type pill by type, a dash for a debit of 0, a balance of 0 as an amount.
void TestAccSupplierStatementPage::cells()
{
    makePage();
    QVERIFY(show(2, daysAgo(30), daysAgo(0)));
    AccDataTable *table = m_page->table();
    const int payment = rowOf(QStringLiteral("PAY-0033"));
    QVERIFY(payment >= 0);
    const AccTableCell debit = table->cellAt(payment, 4);
    QCOMPARE(debit.text, QStringLiteral("—"));
    QCOMPARE(debit.color, 0xFF6B7280u);
    const AccTableCell credit = table->cellAt(payment, 5);
    QCOMPARE(credit.text, accLtrIsolated(QStringLiteral("120,000 د.ع")));
    QCOMPARE(credit.color, 0xFF10B981u);
    // The payment settles the account, so its balance is 0. Unlike the empty debit in the same
    // row, that is real information and must read as an amount, not as a dash.
    QCOMPARE(table->cellAt(payment, 6).text, accLtrIsolated(QStringLiteral("0 د.ع")));
    const AccTableCell pill = table->cellAt(payment, 1);
    QCOMPARE(pill.kind, AccCellKind::pill);
    QCOMPARE(pill.text, QStringLiteral("Payment"));
    QCOMPARE(pill.color, 0xFF15803Du);
    QCOMPARE(pill.background, 0xFFF0FDF4u);
    const AccTableCell purchase = table->cellAt(rowOf(QStringLiteral("PUR-0115")), 4);
    QCOMPARE(purchase.color, 0xFFDC2626u);

    // A second load on the same page, for another supplier and only the last three days. The
    // lookups that follow find their rows in the new statement.
    QVERIFY(show(1, daysAgo(3), daysAgo(0)));
    const int adjustment = rowOf(QStringLiteral("ADJ-0002"));
    QVERIFY(adjustment >= 0);
    // An adjustment by its label, never the code "adjustment".
    const AccTableCell adjusted = table->cellAt(adjustment, 1);
    QCOMPARE(adjusted.text, QStringLiteral("Adjustment"));
    QCOMPARE(adjusted.color, 0xFF6D28D9u);
    QCOMPARE(adjusted.background, 0xFFF5F3FFu);
    // Notes as stored.
    QCOMPARE(table->cellAt(rowOf(QStringLiteral("PUR-0120")), 3).text, QStringLiteral("طحين"));
}

// Down with no row selects the first, Up the last; both stay within the rows
// and keep the row in view.
void TestAccSupplierStatementPage::keys()
{
    // The window is made low before the page is built so that the rows do not fit, which the
    // scrolling check further down depends on.
    m_bench->window()->resize(1280, 520);
    makePage();
    QVERIFY(show(1, daysAgo(120), daysAgo(0)));
    const int rows = m_page->table()->rowCount();
    // Enough rows are needed for the steps below, which select rows 0, 1, 2 and the last one and
    // expect the table to overflow.
    QVERIFY(rows >= 8);
    // The rows took the keyboard when they first showed.
    QCOMPARE(m_page->window()->focusWidget(), m_page->table());
    QVERIFY(sendKey(Qt::Key_Down));
    QCOMPARE(state()->selectedRow(), std::optional<int>(0));
    QCOMPARE(m_page->table()->activeRow(), 0);
    QVERIFY(sendKey(Qt::Key_Down));
    QCOMPARE(state()->selectedRow(), std::optional<int>(1));

    // Clears the selection so that Up starts from no row; with 8 rows it would then select row 7.
    state()->setSelectedRow(std::nullopt);
    QVERIFY(sendKey(Qt::Key_Up));
    QCOMPARE(state()->selectedRow(), std::optional<int>(rows - 1));
    // At the last row Down has nowhere to go, yet the table still takes the key; the selection
    // stays where it is instead of wrapping to the first row.
    QVERIFY(sendKey(Qt::Key_Down));
    QCOMPARE(state()->selectedRow(), std::optional<int>(rows - 1));
    // The last row is in view after the next frame.
    QScrollBar *bar = m_page->tableScroll()->verticalScrollBar();
    // Without this check the wait below would prove nothing: if the rows all fitted, value and
    // maximum would both be 0 and equal from the start.
    QVERIFY(bar->maximum() > 0);
    QVERIFY(accWaitUntil([bar] { return bar->value() == bar->maximum(); }));
    // The table has no use for Left, so the press must reach the parent.
    QVERIFY(!sendKey(Qt::Key_Left));

    // A press selects; a reload clears the selection.
    emit m_page->table()->rowPressed(2);
    QCOMPARE(state()->selectedRow(), std::optional<int>(2));
    QCOMPARE(m_page->table()->activeRow(), 2);
    // The fields still hold the same period, so this shows that the reload itself drops the
    // selection, not a change of dates.
    state()->applyPeriodFromFields();
    QVERIFY(m_bench->settle());
    QCOMPARE(state()->selectedRow(), std::nullopt);
    QCOMPARE(m_page->table()->activeRow(), -1);
}

void TestAccSupplierStatementPage::keysPassOnWithoutRows()
{
    makePage();
    // A period long before the demo's movements. The statement still loads, as show() requires
    // one, but it holds no rows.
    QVERIFY(show(1, QStringLiteral("2001-01-01"), QStringLiteral("2001-01-31")));
    QCOMPARE(m_page->table()->rowCount(), 0);
    QVERIFY(m_page->noRowsLabel()->isVisible());
    QCOMPARE(m_page->noRowsLabel()->text(), QStringLiteral("No transactions"));
    // With nothing to select, the arrow keys must go on to the parent instead of being swallowed,
    // and no selection may appear.
    QVERIFY(!sendKey(Qt::Key_Down));
    QVERIFY(!sendKey(Qt::Key_Up));
    QCOMPARE(state()->selectedRow(), std::nullopt);
}

// The widths sit on both sides of the two limits: 720 is the narrowest single line, 420 the
// narrowest pair of columns.
void TestAccSupplierStatementPage::tilesByWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("columns");
    QTest::newRow("720: one line") << 720 << 4;
    QTest::newRow("719: two columns") << 719 << 2;
    QTest::newRow("420: two columns") << 420 << 2;
    QTest::newRow("419: one column") << 419 << 1;
}

void TestAccSupplierStatementPage::tilesByWidth()
{
    QFETCH(int, width);
    QFETCH(int, columns);
    // The tiles are tested alone, without page or bench, so the width can be set to the pixel.
    AccStatementTiles tiles;
    tiles.setTiles({{QStringLiteral("Opening"), 0, 0xFFF8FAFC, 0xFF475569, QStringLiteral("1 د.ع")},
                    {QStringLiteral("Total debit"), 0, 0xFFFEF2F2, 0xFFDC2626, QStringLiteral("2 د.ع")},
                    {QStringLiteral("Total credit"), 0, 0xFFF0FDF4, 0xFF10B981, QStringLiteral("3 د.ع")},
                    {QStringLiteral("Period balance"), 0, 0x0FE9252E, 0xFFE9252E, QStringLiteral("4 د.ع")}});
    tiles.show();
    // No layout manages this widget, so its height for the width has to be applied by hand, as a
    // layout would do.
    tiles.resize(width, tiles.heightForWidth(width));
    const QList<QWidget *> boxes = tiles.tileWidgets();
    QCOMPARE(boxes.size(), 4);
    // The gaps between columns are taken off before the rest is shared: two columns have one gap,
    // four have three. Dividing as qreal keeps the fraction.
    const qreal tileWidth = (width - (columns - 1) * AccStatementTiles::spacing) / qreal(columns);
    const int tileHeight = boxes.first()->height();
    for (int i = 0; i < 4; ++i) {
        const QRect box = boxes.at(i)->geometry();
        // Geometry is in whole pixels while a share may be fractional, so a tile may differ from
        // it by one pixel.
        QVERIFY2(qAbs(box.width() - tileWidth) <= 1, qPrintable(QStringLiteral("%1 %2").arg(box.width()).arg(tileWidth)));
        QCOMPARE(box.top(), (i / columns) * (tileHeight + AccStatementTiles::spacing));
    }
    // 4 divides evenly by 4, 2 and 1, giving 1, 2 or 4 lines with one gap fewer than lines. One
    // column thus takes four tile heights and three gaps.
    QCOMPARE(tiles.height(), (4 / columns) * tileHeight + (4 / columns - 1) * AccStatementTiles::spacing);
}

// The display currency redraws the figures and asks nothing.
void TestAccSupplierStatementPage::currencyChipsRedrawOnly()
{
    makePage();
    QVERIFY(show(1, daysAgo(120), daysAgo(0)));
    // Counted after show() has settled, so a request added later can only come from the chip.
    const qsizetype requests = m_bench->standin().requests().size();
    QVERIFY(m_page->currencyChips().at(0)->isMarked());
    m_page->currencyChips().at(1)->click();
    QCOMPARE(state()->displayCurrency(), AccStatementCurrency::usd);
    QVERIFY(m_page->currencyChips().at(1)->isMarked());
    QVERIFY(!m_page->currencyChips().at(0)->isMarked());
    // The last tile is the closing balance. It is compared with the state's own figure and then
    // checked for the dollar sign, so a tile left in the old currency would fail.
    QCOMPARE(m_page->tiles()->tiles().last().value, accStatementAmountText(state()->summaryAmount("closing_balance")));
    QVERIFY(m_page->tiles()->tiles().last().value.endsWith(QStringLiteral(" $")));
    QCOMPARE(m_bench->standin().requests().size(), requests);
    // The period chips follow the fields.
    QVERIFY(!m_page->periodChips().at(0)->isMarked());
    // The chip fills the month up to the pinned today, so the end is the 15th and not the 30th. It
    // was unmarked before because the fields held a span of 120 days.
    m_page->periodChips().at(0)->click();
    QCOMPARE(m_page->fromField()->edit()->text(), QStringLiteral("2026-06-01"));
    QCOMPARE(m_page->toField()->edit()->text(), QStringLiteral("2026-06-15"));
    QVERIFY(m_page->periodChips().at(0)->isMarked());
}

// The calendar button of a period field picks the day for the page: the
// field shows it and the chosen supplier's statement reloads; Enter in a
// field reloads what is typed.
void TestAccSupplierStatementPage::calendarButtonPicksThroughThePage()
{
    makePage();
    QVERIFY(show(3, QStringLiteral("2026-06-01"), QStringLiteral("2026-06-15")));
    // Starts as an invalid date, so the comparison below fails if the picker was never reached.
    QDate shownAt;
    // Queued before the click so that it runs when the event loop next turns, by which time the
    // picker must be open. A QVERIFY that fails in here leaves only the lambda; the test itself
    // then stops at the wait below.
    QTimer::singleShot(0, m_page, [&] {
        auto *picker = m_page->window()->findChild<AccDatePickerDialog *>();
        QVERIFY(picker);
        // Read before the new day is set, to show that the picker opens on the date already in the
        // field.
        shownAt = picker->selectedDate();
        picker->calendar()->setSelectedDate(QDate(2026, 6, 9));
        picker->buttons()->confirmButton()->click();
    });
    m_page->toField()->calendarButton()->click();
    QVERIFY(accWaitUntil([&] { return state()->toText() == QStringLiteral("2026-06-09"); }));
    QCOMPARE(shownAt, QDate(2026, 6, 15));
    QCOMPARE(m_page->toField()->edit()->text(), QStringLiteral("2026-06-09"));
    QVERIFY(m_bench->settle());
    // Only the end date changed: the request keeps the typed start and carries the day picked in
    // the calendar.
    QCOMPARE(m_bench->standin().last().target, kSupplierPath + "3/statement?from=2026-06-01&to=2026-06-09");

    m_page->fromField()->edit()->setFocus();
    m_page->fromField()->edit()->setText(QStringLiteral("2026-06-05"));
    QTest::keyClick(m_page->fromField()->edit(), Qt::Key_Return);
    QVERIFY(m_bench->settle());
    QCOMPARE(m_bench->standin().last().target, kSupplierPath + "3/statement?from=2026-06-05&to=2026-06-09");
}

void TestAccSupplierStatementPage::exportRequestAndName_data()
{
    QTest::addColumn<QByteArray>("supplier");
    QTest::addColumn<QString>("fileName");
    // The slash, the run of two blanks and the colon each become one dash, giving "Al-Noor-Co-";
    // the dash before the dates then makes the double one in the file name.
    QTest::newRow("a name to clean") << QByteArray(R"({"id": 1, "name": "Al/Noor  Co:"})")
                                     << QStringLiteral("supplier-statement-Al-Noor-Co--2026-06-01-2026-06-30.xlsx");
    QTest::newRow("no name: the id") << QByteArray(R"({"id": 1, "name": null})")
                                     << QStringLiteral("supplier-statement-1-2026-06-01-2026-06-30.xlsx");
    // The JSON escape \t is a tab. A name of blanks alone counts as no name, so the id takes its
    // place.
    QTest::newRow("a blank name: the id") << QByteArray(R"({"id": 1, "name": " \t "})")
                                          << QStringLiteral("supplier-statement-1-2026-06-01-2026-06-30.xlsx");
    // After JSON unescaping the name is a\b/c:d*e?f"g<h>i|j with a blank at either end. The outer
    // blanks are trimmed rather than turned into dashes, and the nine signs between the letters
    // become one dash each.
    QTest::newRow("every forbidden sign") << QByteArray(R"({"id": 1, "name": " a\\b/c:d*e?f\"g<h>i|j "})")
                                          << QStringLiteral("supplier-statement-a-b-c-d-e-f-g-h-i-j-2026-06-01-2026-06-30.xlsx");
}

void TestAccSupplierStatementPage::exportRequestAndName()
{
    QFETCH(QByteArray, supplier);
    QFETCH(QString, fileName);
    makePage();
    QVERIFY(m_bench->settle());
    m_page->fromField()->edit()->setText(QStringLiteral("2026-06-01"));
    m_page->toField()->edit()->setText(QStringLiteral("2026-06-30"));
    // The export follows the display currency, so this choice must turn up as currency=USD in the
    // request.
    m_page->currencyChips().at(1)->click();
    // Passes the row's own object instead of one from the list, so the file name is built from the
    // name under test while the id stays 1.
    QVERIFY(choose(object(supplier.constData())));

    QTemporaryDir dir;
    AccScriptedFileDialogs dialogs;
    // The chosen path has no extension, and the file is looked for below as statement.xlsx, so the
    // export has to complete the name.
    dialogs.answerSave(dir.filePath(QStringLiteral("statement")));
    // A QCoro task starts running when called and returns at its first suspension. The checks that
    // follow therefore see the export under way.
    QCoro::Task<> exporting = m_page->exportExcel();
    QVERIFY(m_page->isExporting());
    QVERIFY(!m_page->exportButton()->isEnabled());
    QVERIFY(!m_page->actions()->printButton()->isEnabled());
    QVERIFY(m_page->exportButton()->isBusy());
    // Runs the rest of the export; the scripted dialog gives the path, and after this line the
    // file is on disk.
    accRunTask(std::move(exporting));
    QCOMPARE(m_bench->standin().last().target,
             kSupplierPath + "1/statement/export?from=2026-06-01&to=2026-06-30&currency=USD");
    QCOMPARE(dialogs.saveRequests().size(), 1);
    QCOMPARE(dialogs.saveRequests().constFirst().suggestedName, fileName);
    QCOMPARE(dialogs.saveRequests().constFirst().title, QStringLiteral("Export Excel"));
    QCOMPARE(dialogs.saveRequests().constFirst().extensions, QStringList{QStringLiteral("xlsx")});
    QFile saved(dir.filePath(QStringLiteral("statement.xlsx")));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // An xlsx file is a ZIP archive, and those begin with the letters PK.
    QVERIFY(saved.readAll().startsWith("PK"));
    QCOMPARE(snackText(), QStringLiteral("Excel file saved"));
    QVERIFY(!m_page->isExporting());
    QVERIFY(m_page->exportButton()->isEnabled());
}

// "report.xls" is saved as "report.xls.xlsx": when that exists, the user is
// asked first, and declining leaves it as it was.
void TestAccSupplierStatementPage::exportAsksBeforeReplacingACompletedName()
{
    makePage();
    QVERIFY(show(1, daysAgo(30), daysAgo(0)));
    QTemporaryDir dir;
    QFile older(dir.filePath(QStringLiteral("report.xls.xlsx")));
    QVERIFY(older.open(QIODevice::WriteOnly));
    older.write("older");
    older.close();
    QList<AccQuestion> asked;
    // Records the question and answers with choice 0, which here declines. The lambda holds a
    // reference to the local list; cleanup() drops it.
    AccQuestionSeam::setAnswerer([&asked](const AccQuestion &question) -> std::optional<int> {
        asked << question;
        return 0;
    });
    AccScriptedFileDialogs dialogs;
    // The path returned by the dialog does not exist yet, so the dialog had nothing to warn about;
    // only the completed name clashes.
    dialogs.answerSave(dir.filePath(QStringLiteral("report.xls")));
    accRunTask(m_page->exportExcel());
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.constFirst().title, QStringLiteral("Export Excel"));
    QVERIFY(asked.constFirst().text.contains(QStringLiteral("report.xls.xlsx")));
    QVERIFY(older.open(QIODevice::ReadOnly));
    QCOMPARE(older.readAll(), QByteArray("older"));
    // Declining must not fall back to writing under the name as it was typed.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("report.xls"))));
    QCOMPARE(snackText(), QString());
    QVERIFY(!m_page->isExporting());
}

// Calls the API directly, without a page, because the point is only how the query is put together.
void TestAccSupplierStatementPage::exportQueryLeavesOutEmptyDates()
{
    const QByteArray bytes = accRunTask(m_bench->api().exportSupplierStatement(1, {.currency = QStringLiteral("EUR")}));
    QVERIFY(bytes.startsWith("PK"));
    QCOMPARE(m_bench->standin().last().target, kSupplierPath + "1/statement/export?currency=EUR");
    // With only an end date the query is to=...&currency=IQD: the empty start is left out
    // altogether, not sent as from= with no value.
    accRunTask(m_bench->api().exportSupplierStatement(1, {.currency = QStringLiteral("IQD"), .to = QStringLiteral("2026-06-30")}));
    QCOMPARE(m_bench->standin().last().target, kSupplierPath + "1/statement/export?to=2026-06-30&currency=IQD");
}

// Print asks for its own period, fetches that statement and previews it in
// landscape; the page keeps its own period, statement and table.
void TestAccSupplierStatementPage::printFetchesTheDialogsPeriod()
{
    // The printed result is read back with external PDF tools, so the test fails here at once if
    // they are not installed.
    QVERIFY(accPdfToolsPresent());
    makePage();
    QVERIFY(show(1, daysAgo(30), daysAgo(0)));
    // The selection and the revision are noted before printing. A reload of the page's own
    // statement would clear the first, as keys() shows, and they are compared again once the
    // preview is up.
    state()->setSelectedRow(1);
    const quint64 revision = state()->statementRevision();
    const int rows = m_page->table()->rowCount();
    const QString firstReference = m_page->table()->cellAt(0, 2).text;

    // The task is kept, not run to its end: it stays suspended while the dialog and later the
    // preview are open, and is finished at the end of the test.
    QCoro::Task<> printing = m_page->actions()->print();
    AccQuestionDialog *dialog = printDialog();
    QVERIFY(dialog);
    auto *view = dialog->findChild<AccPrintPeriodView *>();
    QVERIFY(view);
    // The dialog starts from the page's period, here 30 days back, before the test overwrites it.
    QCOMPARE(view->fromField()->text(), daysAgo(30));
    // 50 to 22 days ago overlaps the page's 30 to 0 only in part, so some movements belong to one
    // period, some to the other and some to both. That lets the printed text show which period was
    // used.
    view->fromField()->setText(daysAgo(50));
    view->toField()->setText(daysAgo(22));
    // The print is under way from its press: its button turns.
    QVERIFY(m_page->actions()->isPrinting() && m_page->actions()->printButton()->isBusy());
    // The last button confirms the dialog.
    dialog->buttons().constLast()->click();

    AccPrintPreviewPage *preview = nullptr;
    // The statement is fetched before the preview opens, so it takes some turns of the event loop
    // to appear. The assignment inside the condition keeps the page that was found.
    QVERIFY(accWaitUntil([&] { return (preview = AccPrintPreviewPage::current(m_bench->window())) != nullptr; }));
    QVERIFY(m_page->actions()->isPrinting());
    QVERIFY(!m_page->actions()->printButton()->isEnabled());
    QVERIFY(!m_page->exportButton()->isEnabled());
    QCOMPARE(m_bench->standin().last().target, kSupplierPath + "1/statement?from=" + daysAgo(50).toLatin1() + "&to="
                                                   + daysAgo(22).toLatin1());
    QCOMPARE(preview->jobName(), QStringLiteral("supplier-1"));
    QCOMPARE(preview->title(), QStringLiteral("Supplier statement"));
    QCOMPARE(preview->pageFormat().orientation(), QPageLayout::Landscape);

    // The page is as it was.
    QCOMPARE(state()->from(), daysAgo(30));
    QCOMPARE(m_page->fromField()->edit()->text(), daysAgo(30));
    QCOMPARE(state()->statementRevision(), revision);
    QCOMPARE(m_page->table()->rowCount(), rows);
    QCOMPARE(m_page->table()->cellAt(0, 2).text, firstReference);
    QCOMPARE(state()->selectedRow(), std::optional<int>(1));

    // What prints is the dialog's period, on A4 landscape.
    AccFakePrintBridge printer;
    accRunTask(preview->printDocument());
    QCOMPARE(printer.printed().size(), 1);
    QCOMPARE(printer.jobs().constFirst().pageLayout.orientation(), QPageLayout::Landscape);
    const QString path = accPdfWriteOutput(QStringLiteral("supplier-statement-page-print.pdf"), printer.printed().first());
    // A4 is 297 by 210 mm; at 72 points to the inch that is 841.9 by 595.3, rounded to 842 by 595,
    // with the long side across.
    QCOMPARE(accPdfPageSize(path), QSizeF(842, 595));
    const QString words = accPdfWords(path);
    QVERIFY(words.contains(QStringLiteral("PUR-0101")));  // 40 days ago: the dialog's period only
    QVERIFY(words.contains(QStringLiteral("PUR-0107")));  // 25 days ago: both
    QVERIFY(!words.contains(QStringLiteral("PAY-0031"))); // 20 days ago: the page's only
    QVERIFY(words.contains(daysAgo(50)));
    // The header names the period asked for, never "All periods".
    QVERIFY(words.contains(daysAgo(22)));
    QVERIFY(!words.contains(QStringLiteral("Allperiods")));

    // The print counts as running until its preview closes. Only then can the task end and the
    // button be enabled again.
    preview->closePage();
    accRunTask(std::move(printing));
    QVERIFY(!m_page->actions()->isPrinting());
    QVERIFY(m_page->actions()->printButton()->isEnabled());
}

// A period the service refuses shows its text; a cancelled dialog does
// nothing.
void TestAccSupplierStatementPage::printFailureShowsItsText()
{
    makePage();
    QVERIFY(show(1, daysAgo(30), daysAgo(0)));
    // The baseline for both dialogs below; neither the cancelled one nor the reversed period may
    // add a request.
    const qsizetype requests = m_bench->standin().requests().size();
    QCoro::Task<> cancelled = m_page->actions()->print();
    AccQuestionDialog *dialog = printDialog();
    QVERIFY(dialog);
    dialog->reject();
    accRunTask(std::move(cancelled));
    QCOMPARE(m_bench->standin().requests().size(), requests);
    QVERIFY(!m_page->actions()->isPrinting());

    // A second print on the same page also shows that cancelling the first one left nothing
    // locked.
    QCoro::Task<> refused = m_page->actions()->print();
    dialog = printDialog();
    QVERIFY(dialog);
    auto *view = dialog->findChild<AccPrintPeriodView *>();
    view->fromField()->setText(QStringLiteral("2026-06-30"));
    view->toField()->setText(QStringLiteral("2026-06-01"));
    // The dialog itself refuses a reversed period: it stays, says why under
    // the end date, and nothing is asked of the service.
    dialog->buttons().constLast()->click();
    // Gives a close triggered by the click the chance to happen before the dialog is checked for
    // still being open.
    QCoreApplication::processEvents();
    QVERIFY(dialog->isVisible());
    const QList<AccLabeledField *> labels = view->findChildren<AccLabeledField *>();
    QCOMPARE(labels.size(), 2);
    // The start date's field comes first and the end date's second, so index 1 is where the
    // message belongs.
    QCOMPARE(labels.at(1)->errorText(), std::optional<QString>(accT(QStringLiteral("common.periodReversed"))));
    dialog->reject();
    accRunTask(std::move(refused));
    QCOMPARE(m_bench->standin().requests().size(), requests);
    QVERIFY(!m_page->actions()->isPrinting());
    QVERIFY(!AccPrintPreviewPage::current(m_bench->window()));
}

// An answer that names no period prints the period the dialog asked for,
// never "All periods".
void TestAccSupplierStatementPage::printNamesTheAskedPeriod()
{
    QVERIFY(accPdfToolsPresent());
    makePage();
    QVERIFY(show(1, daysAgo(30), daysAgo(0)));
    // The script answers this exact target only, so the dialog dates set below must match it. The
    // reply has no period and no transactions.
    m_bench->standin().script("GET", kSupplierPath + "1/statement?from=" + daysAgo(50).toLatin1() + "&to="
                                         + daysAgo(22).toLatin1(),
                              AccStandinReply::json(200, {{"supplier", {{"id", 1}, {"name", "Tigris"}}},
                                                          {"summary", {{"opening_balance", 0}, {"total_debit", 0},
                                                                       {"total_credit", 0}, {"closing_balance", 0}}},
                                                          {"transactions", AccJson::array()}}));
    QCoro::Task<> printing = m_page->actions()->print();
    AccQuestionDialog *dialog = printDialog();
    QVERIFY(dialog);
    auto *view = dialog->findChild<AccPrintPeriodView *>();
    view->fromField()->setText(daysAgo(50));
    view->toField()->setText(daysAgo(22));
    dialog->buttons().constLast()->click();
    AccPrintPreviewPage *preview = nullptr;
    QVERIFY(accWaitUntil([&] { return (preview = AccPrintPreviewPage::current(m_bench->window())) != nullptr; }));
    AccFakePrintBridge printer;
    accRunTask(preview->printDocument());
    QCOMPARE(printer.printed().size(), 1);
    const QString words =
        accPdfWords(accPdfWriteOutput(QStringLiteral("supplier-statement-asked-period.pdf"), printer.printed().first()));
    // With no rows in the reply, these dates cannot come from a movement, nor from the page's own
    // period of 30 to 0 days ago. They must have been carried over from the dialog.
    QVERIFY(words.contains(daysAgo(50)));
    QVERIFY(words.contains(daysAgo(22)));
    QVERIFY(!words.contains(QStringLiteral("Allperiods")));
    preview->closePage();
    accRunTask(std::move(printing));
}

// A change of language relabels the controls and the statement in place,
// keeping the supplier and its period.
void TestAccSupplierStatementPage::followsALanguageChange()
{
    makePage();
    QVERIFY(show(1, daysAgo(30), daysAgo(0)));
    AccLocaleController::instance()->setLocale(AccLocale::ar);
    // Lets relabelling that was posted to the event loop take place before the texts are read.
    QCoreApplication::processEvents();
    QStringList chips;
    for (const AccFilterChip *chip : m_page->periodChips() + m_page->currencyChips())
        chips << chip->text();
    QStringList expected;
    for (const char *key : {"suppliers.periodThisMonth", "suppliers.periodLastMonth", "suppliers.displayIqd",
                            "suppliers.displayUsd", "suppliers.displayEur"})
        expected << accT(QString::fromLatin1(key));
    // Compares the list in order: the two period chips first, then the three currency chips.
    QCOMPARE(chips, expected);
    QStringList labels;
    // Collected by type from the whole page and searched by text, so the order and nesting of the
    // fields do not matter here.
    for (const AccLabeledField *field : m_page->findChildren<AccLabeledField *>())
        labels << field->label();
    for (const char *key : {"suppliers.fieldName", "suppliers.fieldFrom", "suppliers.fieldTo"})
        QVERIFY2(labels.contains(accT(QString::fromLatin1(key))), key);
    QStringList texts;
    for (const QLabel *label : m_page->findChildren<QLabel *>())
        texts << label->text();
    QVERIFY(texts.contains(accT(QStringLiteral("suppliers.transactions"))));
    QCOMPARE(m_page->actions()->printButton()->text(), accT(QStringLiteral("suppliers.print")));
    QCOMPARE(m_page->statementStack()->currentWidget(), m_page->statementCard());
    QCOMPARE(state()->selectedId(), std::optional<qint64>(1));
    // The tiles: their labels in the new language, the first at the start of
    // the reading direction.
    const auto tileLabels = [this] {
        QStringList labels;
        for (const AccStatementTiles::Tile &tile : m_page->tiles()->tiles())
            labels << tile.label;
        return labels;
    };
    const auto expectedTiles = [] {
        QStringList labels;
        for (const char *key : {"suppliers.opening", "suppliers.totalDebit", "suppliers.totalCredit",
                                "suppliers.closing"})
            labels << accT(QString::fromLatin1(key));
        return labels;
    };
    // Compares the first tile with the last, which only tells the direction while they are in
    // different columns; stacked in a single column, both would have the same left edge.
    const auto firstTileLeft = [this] {
        return m_page->tiles()->tileWidgets().first()->geometry().left()
               < m_page->tiles()->tileWidgets().last()->geometry().left();
    };
    QCOMPARE(tileLabels(), expectedTiles());
    // Arabic reads from the right, so the first tile must lie to the right of the last.
    QVERIFY(!firstTileLeft());
    QCOMPARE(m_page->table()->headerText(0), accT(QStringLiteral("suppliers.fieldDate")));
    AccLocaleController::instance()->setLocale(AccLocale::en);
    QCoreApplication::processEvents();
    QCOMPARE(tileLabels(), expectedTiles());
    // A literal on purpose: the comparison above has accT on its expected side, so it alone would
    // not notice texts that stayed in the wrong language.
    QCOMPARE(tileLabels().first(), QStringLiteral("Opening"));
    QVERIFY(firstTileLeft());
}

// Supplies main() with a QApplication and runs the slots above. The moc file is included after it
// because a class with Q_OBJECT that is defined in a .cpp needs its generated code in the same
// translation unit.
QTEST_MAIN(TestAccSupplierStatementPage)
#include "tst_acc_supplier_statement_page.moc"
