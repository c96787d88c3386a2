/*
 * Opens the date picker and answers it from inside the event loop, then checks the date that comes
 * back, the dialog's texts and the field it was opened from. Most dialog tests go through pick(),
 * which queues a callback first and then waits on the awaited picker; the callback finds the
 * dialog below its parent widget and must end it, or the wait goes on. The field tests queue a
 * callback of their own in the same way. The language is shared through one AccLocaleController,
 * so tests whose dialog texts or direction depend on it set it before they open the dialog.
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
#include "widgets/acc_program_look.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <functional>

// Qt Test runs the private slots in the order of their declaration. A slot ending in _data fills
// the table for the slot of the same name, which then runs once for each row.
class TestAccDatePicker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void choose_data();
    void choose();
    void parentGoesAway();
    void kitShell_data();
    void kitShell();
    void openedFromTheField_data();
    void openedFromTheField();
    void storedDatesShowWhole_data();
    void storedDatesShowWhole();
    void titles_data();
    void titles();
    void screenshot_data();
    void screenshot();
};

namespace {

AccDatePickerDialog *openDialog(QWidget *parent)
{
    // The search goes through the whole tree below the parent and gives null when no picker is
    // there, so callers check the pointer before they use it.
    return parent->findChild<AccDatePickerDialog *>();
}

// Runs showAccDatePicker while `act` works on the open dialog.
std::optional<QDate> pick(QWidget *parent, QDate initial, QDate first, QDate last,
                          std::function<void(AccDatePickerDialog *)> act)
{
    // The callback has to be queued before the wait begins, because accRunTask holds this function
    // until the picker has ended. The delay of 0 runs it on a later turn of the event loop. With
    // parent as its context it is dropped if parent is deleted first.
    QTimer::singleShot(0, parent, [parent, act] {
        AccDatePickerDialog *dialog = openDialog(parent);
        // A failed check returns from this callback only: act is then not run and pick() itself
        // goes on waiting.
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        act(dialog);
    });
    return accRunTask(showAccDatePicker(parent, initial, first, last), 5000);
}

bool hasOnlyEnglishDigits(const QString &text)
{
    // QChar::isDigit is true for the decimal digits of other scripts too. The Arabic-Indic three,
    // U+0663, is a digit above '9' and gives false here, while letters and spaces pass. An empty
    // text gives true.
    for (const QChar c : text) {
        if (c.isDigit() && (c < QLatin1Char('0') || c > QLatin1Char('9')))
            return false;
    }
    return true;
}

} // namespace

void TestAccDatePicker::initTestCase()
{
    accApplyProgramLook(qApp);
}

void TestAccDatePicker::choose_data()
{
    // A null date in "click" means that no day is clicked, and a null date in "expected" means
    // that the picker must give no date.
    QTest::addColumn<QDate>("initial");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<QDate>("shown");
    QTest::addColumn<QDate>("click");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QDate>("expected");

    const QDate jan1(2026, 1, 1), dec31(2026, 12, 31);
    QTest::newRow("keep the initial date") << QDate(2026, 3, 15) << jan1 << dec31 << QDate(2026, 3, 15) << QDate()
                                           << true << QDate(2026, 3, 15);
    QTest::newRow("choose another") << QDate(2026, 3, 15) << jan1 << dec31 << QDate(2026, 3, 15)
                                    << QDate(2026, 4, 2) << true << QDate(2026, 4, 2);
    QTest::newRow("cancel") << QDate(2026, 3, 15) << jan1 << dec31 << QDate(2026, 3, 15) << QDate(2026, 4, 2)
                            << false << QDate();
    // An initial date outside the bounds moves to the nearer one: 2025-06-01 opens on 2026-01-01,
    // and in the next row 2027-06-01 opens on 2026-12-31. OK without a click then gives that
    // bound.
    QTest::newRow("initial before first") << QDate(2025, 6, 1) << jan1 << dec31 << jan1 << QDate() << true << jan1;
    QTest::newRow("initial after last") << QDate(2027, 6, 1) << jan1 << dec31 << dec31 << QDate() << true << dec31;
}

void TestAccDatePicker::choose()
{
    QFETCH(QDate, initial);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(QDate, shown);
    QFETCH(QDate, click);
    QFETCH(bool, accept);
    QFETCH(QDate, expected);

    QWidget parent;
    parent.show();
    QDate seen;
    const auto result = pick(&parent, initial, first, last, [&](AccDatePickerDialog *dialog) {
        // Read before the click below, so it holds the day the dialog opened on and not the one
        // chosen later.
        seen = dialog->selectedDate();
        if (click.isValid())
            dialog->calendar()->setSelectedDate(click);
        AccDialogActions *buttons = dialog->buttons();
        (accept ? buttons->confirmButton() : buttons->cancelButton())->click();
    });
    QCOMPARE(seen, shown);
    // Whether there is a date is compared first. A mismatch returns here, so the result is read
    // below only when it holds one.
    QCOMPARE(result.has_value(), expected.isValid());
    if (expected.isValid())
        QCOMPARE(*result, expected);
}

void TestAccDatePicker::parentGoesAway()
{
    // Made on the heap because the queued callback deletes it while the picker is being awaited.
    // The task must still end, and without a date, although its dialog has lost its parent.
    auto *parent = new QWidget;
    parent->show();
    QTimer::singleShot(0, parent, [parent] { delete parent; });
    const auto result = accRunTask(showAccDatePicker(parent, QDate(2026, 3, 15), QDate(), QDate()), 5000);
    QVERIFY(!result.has_value());
}

// The picker opens over the window in the kit's dialog shell, with its
// title and its Cancel and OK in the language of the moment.
void TestAccDatePicker::kitShell_data()
{
    // The language travels as an int, so the column needs no metatype of its own. The test casts
    // it back to AccLocale::Value.
    QTest::addColumn<int>("locale");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("ok");
    QTest::newRow("ar") << int(AccLocale::ar) << QStringLiteral("إلغاء") << QStringLiteral("موافق");
    QTest::newRow("ku") << int(AccLocale::ku) << QStringLiteral("هەڵوەشاندنەوە") << QStringLiteral("باشە");
    QTest::newRow("tr") << int(AccLocale::tr) << QStringLiteral("İptal") << QStringLiteral("Tamam");
    QTest::newRow("en") << int(AccLocale::en) << QStringLiteral("Cancel") << QStringLiteral("OK");
}

void TestAccDatePicker::kitShell()
{
    QFETCH(int, locale);
    QFETCH(QString, cancel);
    QFETCH(QString, ok);
    // Set before the dialog opens, since the title and the button texts are compared in this
    // language.
    AccLocaleController::instance()->setLocale(AccLocale(static_cast<AccLocale::Value>(locale)));
    QWidget window;
    window.resize(1024, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    pick(&window, QDate(2026, 3, 15), QDate(), QDate(), [&](AccDatePickerDialog *dialog) {
        // The cast gives null unless the picker is an AccDialogShell or derives from it.
        QVERIFY(qobject_cast<AccDialogShell *>(dialog));
        // Over the window, without a frame of its own.
        QVERIFY(dialog->windowFlags() & Qt::FramelessWindowHint);
        // The expected title is looked up in the current language, whereas the two button texts
        // are compared with the words in the row.
        QCOMPARE(dialog->title(), accT(QStringLiteral("common.pickDate")));
        QCOMPARE(dialog->buttons()->cancelButton()->text(), cancel);
        QCOMPARE(dialog->buttons()->confirmButton()->text(), ok);
        // Escape closes it at once: choosing a day is no typed work.
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    // The controller is shared by the whole program, so English is set again for the tests that
    // follow.
    AccLocaleController::instance()->setLocale(AccLocale::en);
}

// The calendar button opens on the field's day; on today when the text is
// no calendar day, never on the day it would roll over to, and the field is
// then marked invalid.
void TestAccDatePicker::openedFromTheField_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("shown");
    QTest::addColumn<bool>("marked");
    const QDate today = AccClock::today();
    QTest::newRow("a day") << "2026-03-05" << QDate(2026, 3, 5) << false;
    QTest::newRow("one-digit month") << "2026-3-5" << QDate(2026, 3, 5) << false;
    QTest::newRow("eight digits") << "20260305" << QDate(2026, 3, 5) << false;
    QTest::newRow("empty") << "" << today << false;
    // February 2026 has 28 days, so rolling over would give 2 March; month 13 would give 1 January
    // 2027. Both rows expect today and the mark. The empty text opens on today as well, but is not
    // marked.
    QTest::newRow("30 February") << "2026-02-30" << today << true;
    QTest::newRow("month 13") << "2026-13-01" << today << true;
}

void TestAccDatePicker::openedFromTheField()
{
    QFETCH(QString, typed);
    QFETCH(QDate, shown);
    QFETCH(bool, marked);
    QWidget window;
    window.resize(800, 600);
    window.show();
    // The window owns the field and deletes it when the test ends.
    auto *field = new AccDateField(QString(), &window);
    field->edit()->setText(typed);
    QDate seen;
    bool markedWhileOpen = false;
    // The callback captures the locals by reference. They outlive it because accRunTask below does
    // not let this function go on before the field's task has ended.
    QTimer::singleShot(0, &window, [&] {
        auto *dialog = window.findChild<AccDatePickerDialog *>();
        QVERIFY(dialog);
        seen = dialog->selectedDate();
        // The mark is read while the dialog is still open. A property that was never set reads as
        // false.
        markedWhileOpen = field->property("accError").toBool();
        dialog->reject();
    });
    accRunTask(field->pickDate(), 5000);
    QCOMPARE(seen, shown);
    QCOMPARE(markedWhileOpen, marked);
    // Cancelled: the text stays as typed.
    QCOMPARE(field->edit()->text(), typed);
}

// A stored date that comes in another form shows as yyyy-MM-dd, never
// stripped by the field's input rule.
void TestAccDatePicker::storedDatesShowWhole_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    // The day comes first: 12/06/2026 is 12 June, not 6 December.
    QTest::newRow("day first with slashes") << "12/06/2026" << "2026-06-12";
    QTest::newRow("day first with points") << "1.6.2026" << "2026-06-01";
    QTest::newRow("date and time") << "2026-06-12T10:00:00" << "2026-06-12";
    QTest::newRow("eight digits") << "20260612" << "2026-06-12";
    QTest::newRow("as the field writes it") << "2026-06-12" << "2026-06-12";
    // This text already has year, month and day in the field's order, and it is not padded to
    // 2026-06-12.
    QTest::newRow("one-digit month stays") << "2026-6-12" << "2026-6-12";
}

void TestAccDatePicker::storedDatesShowWhole()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    // The same text goes in by three ways that must agree: the constructor, setText() on an empty
    // field, and setText() once the field is set to pick only.
    AccDateField field(stored);
    QCOMPARE(field.edit()->text(), shown);
    AccDateField later;
    later.setText(stored);
    QCOMPARE(later.edit()->text(), shown);
    later.setPickOnly();
    later.setText(stored);
    QCOMPARE(later.edit()->text(), shown);
}

void TestAccDatePicker::titles_data()
{
    QTest::addColumn<int>("locale");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("day");

    QTest::newRow("ar") << int(AccLocale::ar) << QStringLiteral("يناير 2026") << QStringLiteral("الأربعاء 14 يناير");
    // Kurdish expects the same words as the Arabic row, because the names come from
    // materialLocale() and not from the language itself.
    QTest::newRow("ku uses Arabic") << int(AccLocale::ku) << QStringLiteral("يناير 2026")
                                    << QStringLiteral("الأربعاء 14 يناير");
    // The month's name differs between the two titles: the day title has an added mark on its last
    // letter, so one text can't be cut out of the other.
    QTest::newRow("fa") << int(AccLocale::fa) << QStringLiteral("ژانویه 2026")
                        << QStringLiteral("چهارشنبه 14 ژانویهٔ");
    QTest::newRow("tr") << int(AccLocale::tr) << QStringLiteral("Ocak 2026") << QStringLiteral("Çarşamba 14 Ocak");
    QTest::newRow("en") << int(AccLocale::en) << QStringLiteral("January 2026")
                        << QStringLiteral("Wednesday 14 January");
}

void TestAccDatePicker::titles()
{
    QFETCH(int, locale);
    // Both title functions are static and take the locale as an argument, so no dialog is opened
    // and the program's language stays as it is.
    const QLocale names = AccLocale(static_cast<AccLocale::Value>(locale)).materialLocale();
    const QString month = AccDatePickerDialog::monthTitle(names, 2026, 1);
    const QString day = AccDatePickerDialog::dayTitle(names, QDate(2026, 1, 14));
    QVERIFY(hasOnlyEnglishDigits(month));
    QVERIFY(hasOnlyEnglishDigits(day));
    // QTEST compares with the row's value in the named column, which is why month and day are not
    // fetched above.
    QTEST(month, "month");
    QTEST(day, "day");
}

void TestAccDatePicker::screenshot_data()
{
    QTest::addColumn<int>("locale");
    QTest::newRow("ar") << int(AccLocale::ar);
    QTest::newRow("en") << int(AccLocale::en);
}

void TestAccDatePicker::screenshot()
{
    ACC_PICTURES_ONLY();
    QFETCH(int, locale);
    const AccLocale language(static_cast<AccLocale::Value>(locale));
    AccLocaleController::instance()->setLocale(language);
    QWidget parent;
    parent.resize(1024, 700);
    parent.show();
    QImage image;
    QString headline;
    pick(&parent, QDate(2026, 3, 15), QDate(2020, 1, 1), QDate(2030, 12, 31), [&](AccDatePickerDialog *dialog) {
        QCOMPARE(dialog->layoutDirection(), language.textDirection());
        QCOMPARE(dialog->calendar()->locale().language(), language.materialLocale().language());
        // The picture is taken inside the callback, while the dialog is open and before reject()
        // ends it.
        image = dialog->grab().toImage();
        dialog->reject();
    });
    // The image is still null if a check in the callback failed, since that leaves the callback
    // before the grab.
    QVERIFY(!image.isNull());
    const QString folder = accTestOutputFolder();
    // The language code in the name keeps the pictures of the two rows apart.
    QVERIFY(image.save(folder + QStringLiteral("/date_picker_%1.png").arg(language.code())));
}

QTEST_MAIN(TestAccDatePicker)
#include "tst_acc_date_picker.moc"
