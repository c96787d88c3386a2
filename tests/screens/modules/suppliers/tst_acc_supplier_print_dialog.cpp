/*
 * Opens the period dialog of a statement print inside a real window and works it with mouse clicks
 * and key presses. open() starts the dialog as a coroutine, keep() waits for its answer and stores
 * it in a PrintOutcome, and the tests poll that outcome while events run. pick() handles the date
 * picker that a field opens on top of the dialog. The language and the clock belong to the whole
 * process, so init() fixes both before each test and cleanup() puts them back after ending any
 * dialog still open.
 */
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "support/acc_pixels.h"
#include "support/acc_test_runner.h"
#include "theme/acc_theme.h"
#include "utils/acc_clock.h"
#include "widgets/acc_date_field.h"
#include "widgets/acc_date_picker.h"
#include "widgets/acc_dialog_actions.h"
#include "widgets/acc_labeled_field.h"
#include "widgets/acc_print_period_dialog.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_question_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

// How an opened dialog ended.
struct PrintOutcome
{
    // Kept apart from `period` because an empty period is also a valid answer: only this flag
    // tells a dialog that is still open from one closed without a print.
    bool done = false;
    // Means something only once `done` is true; until then it is empty whatever the user will
    // choose.
    std::optional<AccPrintPeriod> period;
};

// The period dialog of a statement print: Print gives both trimmed texts,
// as they are, once neither is empty; every other way out gives none.
class TestAccSupplierPrintDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void opensWithThePagesTexts_data();
    void opensWithThePagesTexts();
    void printGivesThePeriod_data();
    void printGivesThePeriod();
    void printRefuses_data();
    void printRefuses();
    void printWaitsForBothFields_data();
    void printWaitsForBothFields();
    void closingGivesNone_data();
    void closingGivesNone();
    void pickedDatesAreWritten();
    void pictures_data();
    void pictures();

private:
    // Starts the dialog and gives it back once it is on screen, or null if it never got there, so
    // each caller checks the result before touching a button.
    AccQuestionDialog *open(const QString &from, const QString &to);
    // Searches the window anew at each call, so it gives null while no dialog is open and must not
    // be used once the dialog has ended.
    AccPrintPeriodView *view() const { return m_window->findChild<AccPrintPeriodView *>(); }
    // Opens the picker from `field` by a click on its text, checks where it
    // opened and chooses `day` (invalid: cancels).
    void pick(AccDateField *field, QDate opensAt, QDate day);

    // Parent of the dialogs and the root of every lookup by findChild, so it has to outlive the
    // dialog under test.
    std::unique_ptr<QWidget> m_window;
    // Shared with the running keep() coroutine, which can still write its result after open() has
    // returned.
    std::shared_ptr<PrintOutcome> m_outcome;
};

namespace {

// Both parameters are taken by value: they then live in the coroutine frame and stay valid across
// the co_await, when the caller's own variables are gone. The period is stored before `done` is
// set, so whoever waits for `done` finds the answer complete.
QCoro::Task<> keep(QCoro::Task<std::optional<AccPrintPeriod>> dialog, std::shared_ptr<PrintOutcome> outcome)
{
    outcome->period = co_await std::move(dialog);
    outcome->done = true;
}

// The label text belongs to the AccLabeledField that is the direct parent of the date field. With
// any other parent this gives an empty string, and the comparison fails instead of crashing.
QString fieldLabel(AccDateField *field)
{
    auto *labeled = qobject_cast<AccLabeledField *>(field->parentWidget());
    return labeled ? labeled->label() : QString();
}

} // namespace

void TestAccSupplierPrintDialog::initTestCase()
{
    accApplyProgramLook(qApp);
}

void TestAccSupplierPrintDialog::init()
{
    AccLocaleController::instance()->setLocale(AccLocale::en);
    // "Today" is 15 June 2026 for every test; the picker opens on that day when a field holds no
    // date, and pick() is given the same day to compare with.
    AccClock::set([] { return QDateTime(QDate(2026, 6, 15), QTime(10, 0)); });
    m_window = std::make_unique<QWidget>();
    m_window->resize(1200, 800);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // Starts as done, so that cleanup() does not wait for a dialog in a test that ends before
    // open().
    m_outcome = std::make_shared<PrintOutcome>(PrintOutcome{.done = true, .period = std::nullopt});
}

void TestAccSupplierPrintDialog::cleanup()
{
    // A check that fails leaves its test at once with the dialog still open. Rejecting it here
    // lets the waiting coroutine finish while the window still exists.
    for (AccQuestionDialog *dialog : m_window->findChildren<AccQuestionDialog *>())
        dialog->reject();
    QVERIFY(accWaitUntil([this] { return m_outcome->done; }));
    m_window.reset();
    AccClock::set({});
    AccLocaleController::instance()->setLocale(AccLocale::en);
}

AccQuestionDialog *TestAccSupplierPrintDialog::open(const QString &from, const QString &to)
{
    // A fresh outcome for each dialog, with `done` false; the result of an earlier one cannot be
    // mistaken for this one's.
    m_outcome = std::make_shared<PrintOutcome>();
    // The call runs the coroutine up to its first suspension before it returns, and the lookup on
    // the next line relies on the dialog having been created by then.
    keep(showAccSupplierPrintDialog(m_window.get(), from, to), m_outcome);
    AccQuestionDialog *dialog = m_window->findChild<AccQuestionDialog *>();
    if (!dialog || !QTest::qWaitForWindowExposed(dialog))
        return nullptr;
    // Delivers what is still queued after the dialog appears, so that clicks meet its settled
    // layout.
    QCoreApplication::processEvents();
    return dialog;
}

void TestAccSupplierPrintDialog::pick(AccDateField *field, QDate opensAt, QDate day)
{
    QDate shownAt;
    bool opened = false;
    // The picker's part is queued on the event loop instead of following the click in line. The
    // lambda refers to locals of this function, so it has to run before pick() returns.
    QTimer::singleShot(0, m_window.get(), [&] {
        auto *picker = m_window->findChild<AccDatePickerDialog *>();
        QVERIFY(picker);
        // Set only once the picker was found. A failed QVERIFY leaves just the lambda, not the
        // test, so a missing picker shows up as a wait below that never succeeds.
        opened = true;
        // Read before a day is set, since afterwards it would be the chosen day and not the one
        // the picker opened at.
        shownAt = picker->selectedDate();
        QCOMPARE(picker->calendar()->minimumDate(), QDate(2000, 1, 1));
        QCOMPARE(picker->calendar()->maximumDate(), QDate(2100, 1, 1));
        if (day.isValid())
            picker->calendar()->setSelectedDate(day);
        (day.isValid() ? picker->buttons()->confirmButton() : picker->buttons()->cancelButton())->click();
    });
    // Later than a double click after the last press: the picker that closed
    // in between would keep a second press on its side.
    QTest::mouseClick(field->edit(), Qt::LeftButton, {}, QPoint(), QApplication::doubleClickInterval() + 10);
    // Both halves are needed: without `opened` the wait could end before the picker has appeared,
    // and without the lookup it could end while the picker still exists over the dialog.
    QVERIFY(accWaitUntil([&] { return opened && !m_window->findChild<AccDatePickerDialog *>(); }));
    QCoreApplication::processEvents();
    QCOMPARE(shownAt, opensAt);
}

void TestAccSupplierPrintDialog::opensWithThePagesTexts_data()
{
    QTest::addColumn<int>("locale");
    QTest::addColumn<QString>("cancel");
    // The language travels through the data table as a plain int and is cast back to
    // AccLocale::Value in the test.
    QTest::newRow("en") << int(AccLocale::en) << "Cancel";
    QTest::newRow("ar") << int(AccLocale::ar) << QStringLiteral("إلغاء");
}

void TestAccSupplierPrintDialog::opensWithThePagesTexts()
{
    QFETCH(int, locale);
    QFETCH(QString, cancel);
    // Set before the expected texts are looked up and before the dialog is built, so that both
    // sides use the same language.
    AccLocaleController::instance()->setLocale(AccLocale(static_cast<AccLocale::Value>(locale)));
    // The statement pages' own texts, in the current language.
    const QStringList texts = {accT(QStringLiteral("suppliers.printTitle")), accT(QStringLiteral("suppliers.fieldFrom")),
                               accT(QStringLiteral("suppliers.fieldTo")), cancel,
                               accT(QStringLiteral("suppliers.print"))};
    AccQuestionDialog *dialog = open(QStringLiteral("2026-06-01"), QStringLiteral("2026-06-30"));
    QVERIFY(dialog);
    QCOMPARE(dialog->titleLabel()->text(), texts.at(0));
    QCOMPARE(dialog->titleLabel()->font().weight(), QFont::Bold);
    QCOMPARE(fieldLabel(view()->fromField()), texts.at(1));
    QCOMPARE(fieldLabel(view()->toField()), texts.at(2));
    // Cancel comes first and Print last; the other tests rely on this order when they click
    // constFirst() or constLast().
    QCOMPARE(dialog->buttons().size(), 2);
    QCOMPARE(dialog->buttons().constFirst()->text(), texts.at(3));
    QCOMPARE(dialog->buttons().constLast()->text(), texts.at(4));
    QVERIFY(!dialog->buttons().constLast()->icon().isNull());
    QCOMPARE(view()->fromField()->edit()->text(), QStringLiteral("2026-06-01"));
    QCOMPARE(view()->toField()->edit()->text(), QStringLiteral("2026-06-30"));
    // The texts cannot be typed over, so a user changes them through the picker alone; setText()
    // remains open to code.
    QVERIFY(view()->fromField()->edit()->isReadOnly());
    QVERIFY(view()->toField()->edit()->isReadOnly());
    QVERIFY(view()->width() <= 360);
}

void TestAccSupplierPrintDialog::printGivesThePeriod_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("sentFrom");
    QTest::addColumn<QString>("sentTo");
    QTest::newRow("as opened") << "2026-06-01" << "2026-06-30" << "2026-06-01" << "2026-06-30";
    QTest::newRow("trimmed") << " 2026-06-01 " << "\t2026-06-30" << "2026-06-01" << "2026-06-30";
    // The result is the date written anew and not the raw text: "2026-6-1" comes back as
    // "2026-06-01".
    QTest::newRow("one-digit month written out") << "2026-6-1" << "2026-6-30" << "2026-06-01" << "2026-06-30";
    // A period of a single day is accepted; only an end before the start is refused.
    QTest::newRow("one same day") << "2026-06-30" << "2026-06-30" << "2026-06-30" << "2026-06-30";
}

// A period that is no period prints nothing: the dialog stays, and the field
// at fault says why.
void TestAccSupplierPrintDialog::printRefuses_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("fromError");
    QTest::addColumn<QString>("toError");
    // Both texts are real dates, but 15 January comes before 1 February, so the fault is put on
    // the end field and the start field stays without an error.
    QTest::newRow("last day before the first") << "2028-02-01" << "2028-01-15" << QString()
                                               << "The end date is before the start date";
    QTest::newRow("not a date") << "yesterday" << "2026-06-30" << "Enter a valid date" << QString();
    // The text has the right shape, yet February 2026 ends on the 28th, so it names no day.
    QTest::newRow("no 30 February") << "2026-02-01" << "2026-02-30" << QString() << "Enter a valid date";
}

// Clicks Print on a bad period, checks that the dialog stays open with its error on the right
// field, then cancels to show that a refusal does not block the way out.
void TestAccSupplierPrintDialog::printRefuses()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, fromError);
    QFETCH(QString, toError);
    AccQuestionDialog *dialog = open(from, to);
    QVERIFY(dialog);
    QTest::mouseClick(dialog->buttons().constLast(), Qt::LeftButton);
    QCoreApplication::processEvents();
    QVERIFY(dialog->isVisible());
    QVERIFY(!m_outcome->done);
    // findChildren() lists the start field before the end field, and the indexes below depend on
    // that. An absent error and an empty one compare as equal here.
    const QList<AccLabeledField *> labels = view()->findChildren<AccLabeledField *>();
    QCOMPARE(labels.size(), 2);
    QCOMPARE(labels.at(0)->errorText().value_or(QString()), fromError);
    QCOMPARE(labels.at(1)->errorText().value_or(QString()), toError);
    QTest::mouseClick(dialog->buttons().constFirst(), Qt::LeftButton);
    QVERIFY(accWaitUntil([this] { return m_outcome->done; }));
    QCOMPARE(m_outcome->period, std::nullopt);
}

// Prints straight from the opening texts, without the picker, so the difference between `from` and
// `sentFrom` comes from the dialog's own handling of the text.
void TestAccSupplierPrintDialog::printGivesThePeriod()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, sentFrom);
    QFETCH(QString, sentTo);
    AccQuestionDialog *dialog = open(from, to);
    QVERIFY(dialog);
    QTest::mouseClick(dialog->buttons().constLast(), Qt::LeftButton);
    QVERIFY(accWaitUntil([this] { return m_outcome->done; }));
    QCOMPARE(m_outcome->period, std::optional<AccPrintPeriod>(AccPrintPeriod{sentFrom, sentTo}));
}

// With a field empty or blank, Print does nothing and says nothing; once the
// picker fills it, Print gives the period.
void TestAccSupplierPrintDialog::printWaitsForBothFields_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("blank from") << "   " << "2026-06-30";
    QTest::newRow("empty to") << "2026-06-01" << "";
    QTest::newRow("both empty (a page without a period)") << "" << "";
}

void TestAccSupplierPrintDialog::printWaitsForBothFields()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    AccQuestionDialog *dialog = open(from, to);
    QVERIFY(dialog);
    QPushButton *print = dialog->buttons().constLast();
    QTest::mouseClick(print, Qt::LeftButton);
    QCoreApplication::processEvents();
    QVERIFY(!m_outcome->done);
    QVERIFY(dialog->isVisible());
    // Still one dialog of this type: Print has not put a question or a message on top.
    QCOMPARE(m_window->findChildren<AccQuestionDialog *>().size(), 1);

    // text() has to be empty for the three blanks of "blank from" too; otherwise nothing would be
    // picked and the second Print would not end the dialog.
    if (view()->fromField()->text().isEmpty())
        pick(view()->fromField(), QDate(2026, 6, 15), QDate(2026, 6, 2));
    if (view()->toField()->text().isEmpty())
        pick(view()->toField(), QDate(2026, 6, 15), QDate(2026, 6, 20));
    QTest::mouseClick(print, Qt::LeftButton);
    QVERIFY(accWaitUntil([this] { return m_outcome->done; }));
    QVERIFY(m_outcome->period);
    // A field that began blank must hold the picked day, the other one its opening text: "blank
    // from" gives 2026-06-02 to 2026-06-30, "both empty" gives 2026-06-02 to 2026-06-20.
    QCOMPARE(m_outcome->period->from, from.trimmed().isEmpty() ? QStringLiteral("2026-06-02") : from.trimmed());
    QCOMPARE(m_outcome->period->to, to.trimmed().isEmpty() ? QStringLiteral("2026-06-20") : to.trimmed());
}

void TestAccSupplierPrintDialog::closingGivesNone_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel") << "cancel";
    QTest::newRow("click outside") << "outside";
    QTest::newRow("Escape") << "escape";
}

void TestAccSupplierPrintDialog::closingGivesNone()
{
    QFETCH(QString, how);
    AccQuestionDialog *dialog = open(QStringLiteral("2026-06-01"), QStringLiteral("2026-06-30"));
    QVERIFY(dialog);
    // The click outside goes to the dialog widget itself at (5, 5), near its corner and away from
    // the panel.
    if (how == u"cancel")
        QTest::mouseClick(dialog->buttons().constFirst(), Qt::LeftButton);
    else if (how == u"outside")
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
    else
        QTest::keyClick(dialog, Qt::Key_Escape);
    QVERIFY(accWaitUntil([this] { return m_outcome->done; }));
    QCOMPARE(m_outcome->period, std::nullopt);
}

// A click on a field opens the picker at its date (today when it holds
// none); the chosen day is written as yyyy-MM-dd, a cancelled picker leaves
// the field; a "to" picked before "from" is refused until mended.
void TestAccSupplierPrintDialog::pickedDatesAreWritten()
{
    AccQuestionDialog *dialog = open(QStringLiteral("2026-06-10"), QStringLiteral("soon"));
    QVERIFY(dialog);
    // An invalid day makes pick() cancel, so the field must still hold 10 June afterwards.
    pick(view()->fromField(), QDate(2026, 6, 10), QDate());
    QCOMPARE(view()->fromField()->text(), QStringLiteral("2026-06-10"));
    // "soon" is no date, so the picker starts at the fixed today, 15 June. The chosen 3 May lies
    // before 10 June, which sets up the refusal below.
    pick(view()->toField(), QDate(2026, 6, 15), QDate(2026, 5, 3));
    QCOMPARE(view()->toField()->text(), QStringLiteral("2026-05-03"));
    QVERIFY(dialog->isVisible());
    QVERIFY(!m_outcome->done);
    QTest::mouseClick(dialog->buttons().constLast(), Qt::LeftButton);
    QCoreApplication::processEvents();
    QVERIFY(!m_outcome->done);
    // 12 June is after 10 June, so the same dialog now accepts Print without being reopened.
    view()->toField()->setText(QStringLiteral("2026-06-12"));
    dialog->buttons().constLast()->click();
    QVERIFY(accWaitUntil([this] { return m_outcome->done; }));
    QCOMPARE(m_outcome->period, std::optional<AccPrintPeriod>(AccPrintPeriod{"2026-06-10", "2026-06-12"}));
}

void TestAccSupplierPrintDialog::pictures_data()
{
    QTest::addColumn<int>("locale");
    QTest::addColumn<QSize>("size");
    QTest::newRow("ar") << int(AccLocale::ar) << QSize(1200, 800);
    QTest::newRow("en") << int(AccLocale::en) << QSize(1200, 800);
    QTest::newRow("ar_narrow") << int(AccLocale::ar) << QSize(360, 640);
    QTest::newRow("en_narrow") << int(AccLocale::en) << QSize(360, 640);
}

void TestAccSupplierPrintDialog::pictures()
{
    ACC_PICTURES_ONLY();
    QFETCH(int, locale);
    QFETCH(QSize, size);
    AccLocaleController::instance()->setLocale(AccLocale(static_cast<AccLocale::Value>(locale)));
    // Resized before the dialog opens, so that it is laid out for the size of the picture.
    m_window->resize(size);
    QCoreApplication::processEvents();
    AccQuestionDialog *dialog = open(QStringLiteral("2026-06-01"), QStringLiteral("2026-06-30"));
    QVERIFY(dialog);
    QVERIFY(view()->width() <= 360);
    // The lower right corner of the fields, in the dialog's coordinates, must lie within the
    // panel; in the 360 by 640 window this catches content that runs over the edge.
    QVERIFY(dialog->panel()->geometry().contains(view()->mapTo(dialog, view()->rect().bottomRight())));
    // The row's tag is part of the file name, as in supplier_print_dialog_ar_narrow.png, so tags
    // must stay distinct or one picture replaces another.
    const QString name =
        QStringLiteral("/supplier_print_dialog_%1.png").arg(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(dialog->grab().save(accTestOutputFolder() + name));
}

// Creates the QApplication that widgets need. The moc file is included below because the Q_OBJECT
// class is declared in this source file and not in a header.
QTEST_MAIN(TestAccSupplierPrintDialog)
#include "tst_acc_supplier_print_dialog.moc"
