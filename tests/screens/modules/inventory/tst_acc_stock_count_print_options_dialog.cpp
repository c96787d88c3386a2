/*
 * Opens a print options dialog, drives it with simulated mouse and key input, and checks the
 * filter its coroutine hands back. Each test calls open(), which starts the coroutine and ties it
 * to a shared outcome; the test then clicks, waits for done and compares filter. init() builds a
 * new parent window for each data row, and cleanup() ends a dialog still open before that window
 * goes. The last test saves a picture of the dialog per locale.
 */
#include "l10n/acc_locale_controller.h"
#include "screens/modules/inventory/acc_stock_count_print_options_dialog.h"
#include "support/acc_pixels.h"
#include "support/acc_test_runner.h"
#include "theme/acc_theme.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_question_dialog.h"

#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QtTest>

#include <memory>

// QtTest keeps table values by metatype, so addColumn and QFETCH need this type registered.
Q_DECLARE_METATYPE(AccStockCountPrintFilter)

// How an opened dialog ended.
struct OptionsOutcome
{
    // Tells a dialog that ended without a choice from one still open; filter is empty in both
    // cases.
    bool done = false;
    std::optional<AccStockCountPrintFilter> filter;
};

// The print options of a stock count sheet: Print gives the choice, every
// other way out gives none.
class TestAccStockCountPrintOptionsDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void printGivesTheChoice_data();
    void printGivesTheChoice();
    void closingGivesNone_data();
    void closingGivesNone();
    void pictures_data();
    void pictures();

private:
    AccQuestionDialog *open();
    AccStockCountPrintOptionsView *options() const;

    std::unique_ptr<QWidget> m_window;
    // Shared with the coroutine in keep(), which may still write to it after open() has returned.
    std::shared_ptr<OptionsOutcome> m_outcome;
};

namespace {

// Clicks the round mark of `choice`, wherever the layout put it.
void clickChoice(QRadioButton *choice)
{
    // initFrom copies the button's rectangle and layout direction, so the style finds the mark in
    // a right-to-left layout too. The result is in the button's own coordinates, as mouseClick
    // expects.
    QStyleOptionButton option;
    option.initFrom(choice);
    const QRect mark = choice->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, choice);
    QTest::mouseClick(choice, Qt::LeftButton, {}, mark.center());
}

// Both parameters are taken by value so that the coroutine owns them: open() drops the returned
// task and leaves while the dialog is still up.
QCoro::Task<> keep(QCoro::Task<std::optional<AccStockCountPrintFilter>> dialog, std::shared_ptr<OptionsOutcome> outcome)
{
    // Written before done, so whoever sees done set reads the final filter.
    outcome->filter = co_await std::move(dialog);
    outcome->done = true;
}

} // namespace

void TestAccStockCountPrintOptionsDialog::initTestCase()
{
    accApplyProgramLook(qApp);
}

void TestAccStockCountPrintOptionsDialog::init()
{
    AccLocaleController::instance()->setLocale(AccLocale::en);
    m_window = std::make_unique<QWidget>();
    m_window->resize(1200, 800);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Starts as done, so cleanup() has nothing to wait for when a test ends before calling open().
    m_outcome = std::make_shared<OptionsOutcome>(OptionsOutcome{.done = true, .filter = std::nullopt});
}

void TestAccStockCountPrintOptionsDialog::cleanup()
{
    // A failed check can leave the dialog open; rejecting it lets the waiting coroutine finish.
    for (AccQuestionDialog *dialog : m_window->findChildren<AccQuestionDialog *>())
        dialog->reject();
    // Must come before the window is destroyed, so that the coroutine ends while the dialog's
    // parent still exists.
    QVERIFY(accWaitUntil([this] { return m_outcome->done; }));
    m_window.reset();
    AccLocaleController::instance()->setLocale(AccLocale::en);
}

AccQuestionDialog *TestAccStockCountPrintOptionsDialog::open()
{
    // Replaces the finished outcome from init() with one where done is false; keep() must receive
    // this new one.
    m_outcome = std::make_shared<OptionsOutcome>();
    // The task starts running at once, and the lookup below relies on the dialog existing when
    // this call returns.
    keep(showAccStockCountPrintOptionsDialog(m_window.get()), m_outcome);
    AccQuestionDialog *dialog = m_window->findChild<AccQuestionDialog *>();
    if (!dialog || !QTest::qWaitForWindowExposed(dialog))
        return nullptr;
    QCoreApplication::processEvents();
    return dialog;
}

AccStockCountPrintOptionsView *TestAccStockCountPrintOptionsDialog::options() const
{
    return m_window->findChild<AccStockCountPrintOptionsView *>();
}

void TestAccStockCountPrintOptionsDialog::printGivesTheChoice_data()
{
    QTest::addColumn<QList<int>>("clicks"); // the choices clicked, in order; none: untouched
    QTest::addColumn<AccStockCountPrintFilter>("filter");

    // No clicks, so this row checks the preselected filter.
    QTest::newRow("untouched") << QList<int>{} << AccStockCountPrintFilter::all;
    QTest::newRow("positive") << QList<int>{1} << AccStockCountPrintFilter::positive;
    QTest::newRow("negative") << QList<int>{2} << AccStockCountPrintFilter::negative;
    QTest::newRow("nonZero") << QList<int>{3} << AccStockCountPrintFilter::nonZero;
    // Clicks index 3, then index 0: nonZero is chosen first and all must replace it.
    QTest::newRow("back to all") << QList<int>{3, 0} << AccStockCountPrintFilter::all;
    QTest::newRow("the chosen one clicked again") << QList<int>{2, 2} << AccStockCountPrintFilter::negative;
}

void TestAccStockCountPrintOptionsDialog::printGivesTheChoice()
{
    QFETCH(QList<int>, clicks);
    QFETCH(AccStockCountPrintFilter, filter);
    AccQuestionDialog *dialog = open();
    QVERIFY(dialog);
    QVERIFY(options()->choice(AccStockCountPrintFilter::all)->isChecked());
    for (const int index : clicks) {
        clickChoice(options()->choice(kAccStockCountPrintFilters.at(std::size_t(index))));
    }
    // Counting over all filters catches two marks set together as well as none.
    int checked = 0;
    for (const AccStockCountPrintFilter each : kAccStockCountPrintFilters)
        checked += options()->choice(each)->isChecked() ? 1 : 0;
    QCOMPARE(checked, 1);
    QPushButton *print = dialog->buttons().constLast();
    QCOMPARE(print->text(), QStringLiteral("Print"));
    QVERIFY(!print->icon().isNull());
    QTest::mouseClick(print, Qt::LeftButton);
    QVERIFY(accWaitUntil([this] { return m_outcome->done; }));
    QCOMPARE(m_outcome->filter, std::optional<AccStockCountPrintFilter>(filter));
}

void TestAccStockCountPrintOptionsDialog::closingGivesNone_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel") << "cancel";
    QTest::newRow("click outside") << "outside";
    QTest::newRow("Escape") << "escape";
}

void TestAccStockCountPrintOptionsDialog::closingGivesNone()
{
    QFETCH(QString, how);
    AccQuestionDialog *dialog = open();
    QVERIFY(dialog);
    QRadioButton *negative = options()->choice(AccStockCountPrintFilter::negative);
    // Moves off the default first, so a choice that leaked through on closing would show up as
    // negative instead of none.
    clickChoice(negative);
    QVERIFY(negative->isChecked());
    if (how == u"cancel") {
        QCOMPARE(dialog->buttons().constFirst()->text(), QStringLiteral("Cancel"));
        QTest::mouseClick(dialog->buttons().constFirst(), Qt::LeftButton);
    } else if (how == u"outside") {
        // The point is in the dialog's own coordinates, so this row relies on the dialog widget
        // reaching beyond its visible panel at that corner.
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
    } else {
        QTest::keyClick(dialog, Qt::Key_Escape);
    }
    QVERIFY(accWaitUntil([this] { return m_outcome->done; }));
    QCOMPARE(m_outcome->filter, std::nullopt);
}

void TestAccStockCountPrintOptionsDialog::pictures_data()
{
    QTest::addColumn<int>("locale");
    QTest::newRow("ar") << int(AccLocale::ar);
    QTest::newRow("en") << int(AccLocale::en);
}

void TestAccStockCountPrintOptionsDialog::pictures()
{
    ACC_PICTURES_ONLY();
    QFETCH(int, locale);
    const AccLocale language(static_cast<AccLocale::Value>(locale));
    // Set before open() so that the dialog is built in this language; cleanup() puts English back.
    AccLocaleController::instance()->setLocale(language);
    AccQuestionDialog *dialog = open();
    QVERIFY(dialog);
    QCOMPARE(options()->choice(AccStockCountPrintFilter::nonZero)->text(),
             language == AccLocale::ar ? QStringLiteral("البنود التي فيها فرق فقط")
                                       : QStringLiteral("Lines with variance only"));
    clickChoice(options()->choice(AccStockCountPrintFilter::positive));
    QCoreApplication::processEvents();
    // The row tag keeps the files apart: row "ar" gives stock_count_print_options_ar.png.
    const QString name =
        QStringLiteral("/stock_count_print_options_%1.png").arg(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(dialog->grab().save(accTestOutputFolder() + name));
}

QTEST_MAIN(TestAccStockCountPrintOptionsDialog)
#include "tst_acc_stock_count_print_options_dialog.moc"
