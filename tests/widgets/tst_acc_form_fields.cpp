/*
 * Puts the form controls into a real, active window and checks them through clicks, key strokes,
 * focus changes and grabbed pixels. Each test starts with a fresh window, English as the language
 * and a spare line edit; a helper inserts the control under test above that edit. The table-driven
 * field tests go from the typed text to the text shown and then to the value read back, with an
 * invalid QVariant or a null string for no value. Language and clock are shared by the whole
 * program, so they are put back after each test.
 */
#include "l10n/acc_locale_controller.h"
#include "support/acc_pixels.h"
#include "support/acc_settle.h"
#include "support/acc_test_runner.h"
#include "support/acc_typing.h"
#include "theme/acc_icons.h"
#include "theme/acc_theme.h"
#include "utils/acc_clock.h"
#include "widgets/acc_date_picker.h"
#include "widgets/acc_dialog_actions.h"
#include "widgets/acc_elided_label.h"
#include "widgets/acc_form_kit.h"
#include "widgets/acc_labeled_field.h"
#include "widgets/acc_program_look.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

// The compact controls of the form kit: the two-choice selector, number and
// date fields, and the sizes and colours they share.
class TestAccFormFields : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void dualChoiceWithoutMatchSelectsNothing();
    void dualChoiceReportsTheTappedValue_data();
    void dualChoiceReportsTheTappedValue();
    void numberFieldFiltersReadsAndWrites_data();
    void numberFieldFiltersReadsAndWrites();
    void numberFieldKeepsAWrittenSign();
    void dateFieldFiltersAndNormalisesOnFocusLoss_data();
    void dateFieldFiltersAndNormalisesOnFocusLoss();
    void dateFieldCalendarWritesTheChosenDay_data();
    void dateFieldCalendarWritesTheChosenDay();
    void compactSizesAndColours();
    void fieldTextStartsAtTheFormsStart();
    void longHintReadsWholeUnderTheField();
    void dialogActionsSitAtTheEnd_data();
    void dialogActionsSitAtTheEnd();

private:
    // Puts `widget` into the test window, 320 wide, and returns it.
    template<typename W>
    W *place(W *widget);

    std::unique_ptr<QWidget> m_window;
    // Owned by m_window and valid from init() to cleanup(). It gives the focus somewhere to go
    // when a field under test has to lose it.
    QLineEdit *m_other = nullptr;
};

// Index 0 puts each new widget above those placed earlier, while m_other and the stretch stay
// below. The layout makes the window the parent, so the window deletes the widget and the caller
// must not. Events are processed so that the layout can run before a test measures or clicks.
template<typename W>
W *TestAccFormFields::place(W *widget)
{
    static_cast<QVBoxLayout *>(m_window->layout())->insertWidget(0, widget);
    QCoreApplication::processEvents();
    return widget;
}

void TestAccFormFields::initTestCase()
{
    accApplyProgramLook(qApp);
}

void TestAccFormFields::init()
{
    AccLocaleController::instance()->setLocale(AccLocale::en);
    m_window = std::make_unique<QWidget>();
    m_window->resize(320, 400);
    auto *column = new QVBoxLayout(m_window.get());
    m_other = new QLineEdit(m_window.get());
    column->addWidget(m_other);
    column->addStretch(1);
    m_window->show();
    // Waits for an active window, not just an exposed one, because widgets get the keyboard focus
    // only in an active window and many checks here depend on it.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestAccFormFields::cleanup()
{
    m_window.reset();
    // Drops the fixed time the calendar test installs, which would otherwise still be in force for
    // the tests after it.
    AccClock::set({});
    AccLocaleController::instance()->setLocale(AccLocale::en);
}

void TestAccFormFields::dualChoiceWithoutMatchSelectsNothing()
{
    auto *selector = place(AccFormKit::dualChoiceSelector(
        QStringLiteral("other"), {{QStringLiteral("menu"), QStringLiteral("Menu")}, {QStringLiteral("prep"), QStringLiteral("Prep")}},
        {}));
    // "other" is neither "menu" nor "prep". An unknown value is a permitted state with index -1;
    // the selector does not fall back to its first choice.
    QCOMPARE(selector->selectedIndex(), -1);
    QCOMPARE(selector->height(), 36);
    // Both segments white: neither shows the selected tint.
    const QImage image = selector->grab().toImage();
    for (int i = 0; i < 2; ++i)
        ACC_VERIFY_COLOUR(accPixelAt(image, selector, selector, selector->segmentRect(i).topLeft() + QPoint(4, 4)),
                          AccColors::surface);
    selector->setValue(QStringLiteral("prep"));
    QCOMPARE(selector->selectedIndex(), 1);
    // The tint need not be there in the first frame, so each try grabs a new picture until the
    // colour is no longer within a tolerance of 2 of the plain surface.
    QTRY_VERIFY(!accColourNear(accPixelAt(selector->grab().toImage(), selector, selector,
                                          selector->segmentRect(1).topLeft() + QPoint(4, 4)),
                               AccColors::surface, 2));
}

// "x" and the null value match neither choice, so a tap on either segment counts as a change. With
// true selected, segment 1 reports false, while segment 0 would change nothing and stays silent.
void TestAccFormFields::dualChoiceReportsTheTappedValue_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("rightToLeft");
    QTest::addColumn<int>("tapped");
    QTest::addColumn<QVariant>("reported"); // invalid: nothing reported

    QTest::newRow("no match, first") << QVariant(QStringLiteral("x")) << false << 0 << QVariant(true);
    QTest::newRow("no match, second") << QVariant(QStringLiteral("x")) << false << 1 << QVariant(false);
    QTest::newRow("the other one") << QVariant(true) << false << 1 << QVariant(false);
    QTest::newRow("the selected one reports nothing") << QVariant(true) << false << 0 << QVariant();
    QTest::newRow("right to left, the first is on the right") << QVariant() << true << 0 << QVariant(true);
}

void TestAccFormFields::dualChoiceReportsTheTappedValue()
{
    QFETCH(QVariant, value);
    QFETCH(bool, rightToLeft);
    QFETCH(int, tapped);
    QFETCH(QVariant, reported);

    QList<QVariant> seen;
    auto *selector = place(AccFormKit::dualChoiceSelector(
        value, {{true, QStringLiteral("Full return")}, {false, QStringLiteral("Partial return")}},
        [&seen](const QVariant &chosen) { seen << chosen; }));
    selector->setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    // Read after the direction is set, because the segments swap sides with it.
    const QRect segment = selector->segmentRect(tapped);
    // One comparison covers both directions. Left to right with segment 1, false == (1 == 0) is
    // true, so its centre must lie right of the middle; with segment 0, false == (0 == 0) is false
    // and it must not.
    QCOMPARE(segment.center().x() > selector->width() / 2, rightToLeft == (tapped == 0));
    QTest::mouseClick(selector, Qt::LeftButton, {}, segment.center());
    // Compares the whole list, so a value reported twice fails just like a missing one.
    QCOMPARE(seen, reported.isValid() ? QList<QVariant>{reported} : QList<QVariant>{});
    // The owner decides: the bar does not change by itself.
    QCOMPARE(selector->value(), value);
}

// Filtering and reading are two steps. The filter drops characters while they are entered; what
// passes it may still not be a number, and then the text stays and the value is empty. A comma is
// read as a group separator, so "1,500.5" is 1500.5, while "1,5" has no value and is not taken for
// 1.5.
void TestAccFormFields::numberFieldFiltersReadsAndWrites_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("value"); // invalid: none

    QTest::newRow("grouped") << "1,500.5" << "1,500.5" << QVariant(1500.5);
    QTest::newRow("letters and blanks dropped") << "1a,5 00x.5" << "1,500.5" << QVariant(1500.5);
    // Of the digits only the Latin ones pass, so the 3 is left alone and the value is 3, not 123.
    QTest::newRow("Arabic-Indic digits dropped") << QStringLiteral("١٢3") << "3" << QVariant(3.0);
    QTest::newRow("comma as decimal is unreadable") << "1,5" << "1,5" << QVariant();
    QTest::newRow("two points are unreadable") << "1.2.3" << "1.2.3" << QVariant();
    // Dropping the minus joins the digits on either side of it into 53; nothing is subtracted or
    // cut off.
    QTest::newRow("a minus inside is dropped") << "5-3" << "53" << QVariant(53.0);
}

void TestAccFormFields::numberFieldFiltersReadsAndWrites()
{
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(QVariant, value);

    AccNumberEdit *edit = place(AccFormKit::inlineNumberField(nullptr, QStringLiteral("Qty")));
    edit->setFocus();
    accTypeText(edit, typed);
    QCOMPARE(edit->text(), text);
    // QCOMPARE leaves the test on a mismatch, so the optional is dereferenced below only when it
    // holds a value.
    QCOMPARE(edit->value().has_value(), value.isValid());
    if (value.isValid())
        QCOMPARE(*edit->value(), value.toDouble());

    // Pasted text goes through the same filter.
    edit->clear();
    QGuiApplication::clipboard()->setText(typed);
    edit->paste();
    QCOMPARE(edit->text(), text);
}

// A minus written by setValue() has to survive later typing. The added 0 makes "-1250.5" into
// "-1250.50", so the filter must let the leading sign pass, and the value read back is still
// -1250.5.
void TestAccFormFields::numberFieldKeepsAWrittenSign()
{
    AccNumberEdit *edit = place(AccFormKit::inlineNumberField());
    // In doubles this sum is 0.30000000000000004. The field must write 0.3, not the full run of
    // digits.
    edit->setValue(0.1 + 0.2);
    QCOMPARE(edit->text(), QStringLiteral("0.3"));
    edit->setValue(-1250.5);
    QCOMPARE(edit->text(), QStringLiteral("-1250.5"));
    edit->setFocus();
    // Puts the cursor behind the last digit with nothing selected, so that the next key adds to
    // the text instead of replacing it.
    edit->end(false);
    accTypeText(edit, QStringLiteral("0"));
    QCOMPARE(edit->text(), QStringLiteral("-1250.50"));
    QCOMPARE(*edit->value(), -1250.5);
    // No value empties the field, and an empty field reads back as no value rather than as 0.
    edit->setValue(std::nullopt);
    QVERIFY(edit->text().isEmpty());
    QVERIFY(!edit->value());
}

// While the user types, the text is only filtered; it is padded when the focus leaves, as
// "2024-3-7" becomes "2024-03-07". Text that is no date is neither corrected nor cleared, and it
// yields no ISO date.
void TestAccFormFields::dateFieldFiltersAndNormalisesOnFocusLoss_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");   // while typing
    QTest::addColumn<QString>("after");   // after the focus left
    QTest::addColumn<QString>("isoDate"); // null: none

    QTest::newRow("one-digit parts") << "2024-3-7" << "2024-3-7" << "2024-03-07" << "2024-03-07";
    // The slash and the x go, the dashes stay: "2024/-x1-5" becomes "2024-1-5", which is then
    // padded like any other short date.
    QTest::newRow("letters and slashes dropped") << "2024/-x1-5" << "2024-1-5" << "2024-01-05" << "2024-01-05";
    // "2024-03-07" already fills the ten characters, so the four digits after it are lost.
    QTest::newRow("ten characters at most") << "2024-03-071234" << "2024-03-07" << "2024-03-07" << "2024-03-07";
    // February 2024 has 29 days. The text has the right form but names no day, and it is not moved
    // on to 1 March.
    QTest::newRow("not a date stays as typed") << "2024-02-30" << "2024-02-30" << "2024-02-30" << QString();
    QTest::newRow("incomplete stays as typed") << "2024-1" << "2024-1" << "2024-1" << QString();
    QTest::newRow("empty") << "" << "" << "" << QString();
}

void TestAccFormFields::dateFieldFiltersAndNormalisesOnFocusLoss()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, after);
    QFETCH(QString, isoDate);

    AccDateField *field = place(AccFormKit::dateField());
    QCOMPARE(field->edit()->placeholderText(), QStringLiteral("YYYY-MM-DD"));
    field->edit()->setFocus();
    accTypeText(field->edit(), typed);
    QCOMPARE(field->edit()->text(), shown);
    // Takes the focus from the date field. The text is expected to be rewritten within this call,
    // as no events are processed before the next check.
    m_other->setFocus();
    QCOMPARE(field->edit()->text(), after);
    QCOMPARE(field->isoDate().has_value(), !isoDate.isNull());
    if (!isoDate.isNull())
        QCOMPARE(*field->isoDate(), isoDate);
}

// The calendar opens at the field's date if the text is one, else at today, which the test fixes
// at 2025-06-15. The test then picks the 9th of the month on show: March 2024 gives "2024-03-09",
// June 2025 gives "2025-06-09".
void TestAccFormFields::dateFieldCalendarWritesTheChosenDay_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("opensAt");
    QTest::addColumn<bool>("choose");
    QTest::addColumn<QString>("after");

    QTest::newRow("at the field's date") << "2024-3-7" << QDate(2024, 3, 7) << true << "2024-03-09";
    QTest::newRow("today when the field holds none") << "2024-1" << QDate(2025, 6, 15) << true << "2025-06-09";
    // The 9th is selected in the calendar before the cancel button is pressed, so this row shows
    // that a selection alone does not reach the field.
    QTest::newRow("cancel leaves the text") << "2024-1" << QDate(2025, 6, 15) << false << "2024-1";
}

void TestAccFormFields::dateFieldCalendarWritesTheChosenDay()
{
    QFETCH(QString, text);
    QFETCH(QDate, opensAt);
    QFETCH(bool, choose);
    QFETCH(QString, after);

    // Installed before the calendar opens, so that "today" is the same day whenever the test is
    // run.
    AccClock::set([] { return QDateTime(QDate(2025, 6, 15), QTime(10, 0)); });
    AccDateField *field = place(AccFormKit::dateField(text));
    QSignalSpy picked(field, &AccDateField::datePicked);
    QDate shown;
    QDate first;
    QDate last;
    // Queued first, because accRunTask() below returns only after the dialog is answered. What the
    // picker shows is copied into locals here, as the picker is not to be touched once it has
    // closed.
    QTimer::singleShot(0, m_window.get(), [&] {
        auto *picker = m_window->findChild<AccDatePickerDialog *>();
        QVERIFY(picker);
        shown = picker->selectedDate();
        first = picker->calendar()->minimumDate();
        last = picker->calendar()->maximumDate();
        // Every month has a 9th, so the date is valid whatever month is shown.
        picker->calendar()->setSelectedDate(QDate(shown.year(), shown.month(), 9));
        (choose ? picker->buttons()->confirmButton() : picker->buttons()->cancelButton())->click();
    });
    accRunTask(field->pickDate(), 5000);
    QCOMPARE(shown, opensAt);
    QCOMPARE(first, QDate(2000, 1, 1));
    QCOMPARE(last, QDate(2100, 1, 1));
    QCOMPARE(field->edit()->text(), after);
    // The signal goes with a confirmed choice only; cancelling has to be silent.
    QCOMPARE(picked.count(), choose ? 1 : 0);
}

void TestAccFormFields::compactSizesAndColours()
{
    QLineEdit *text = place(AccFormKit::inlineTextField(nullptr, QStringLiteral("Note")));
    QLineEdit *readOnly = place(AccFormKit::inlineTextField(nullptr, {}, true));
    AccValueBox *value = place(AccFormKit::readOnlyValueBox(QStringLiteral("PUR-000123")));
    AccValueBox *grand = place(AccFormKit::amountValueBox(QStringLiteral("1,250,000"), true));
    AccTotalField *total = place(AccFormKit::inlineTotalField(true, QStringLiteral("IQD")));
    QToolButton *suffix = place(AccFormKit::suffixIconButton(AccIcons::search, {}));
    auto *compact = new QPushButton(QStringLiteral("Apply"));
    AccFormKit::compactButtonStyle(compact);
    place(compact);
    // The colours below come from a single grab that is not repeated, so the look has to be at
    // rest by now.
    QVERIFY(accLookSettled(m_window.get()));

    for (QWidget *widget : QList<QWidget *>{text, readOnly, value, grand, total})
        QCOMPARE(widget->height(), 36);
    QCOMPARE(suffix->size(), QSize(36, 36));
    QCOMPARE(compact->height(), 32);
    QCOMPARE(value->label()->style().color, AccColors::primary);

    const QImage image = m_window->grab().toImage();
    // 18 down is half of the 36 pixel height and 4 in lies just within the left side, so this
    // samples the fill. The next helper samples the middle of the topmost pixel row, which is the
    // frame.
    const auto inside = [&](QWidget *widget) { return accPixelAt(image, m_window.get(), widget, {4, 18}); };
    const auto edge = [&](QWidget *widget) { return accPixelAt(image, m_window.get(), widget, {widget->width() / 2, 0}); };
    ACC_VERIFY_COLOUR(inside(text), AccColors::surface);
    ACC_VERIFY_COLOUR(edge(text), AccColors::border);
    ACC_VERIFY_COLOUR(inside(readOnly), AccColors::readOnlyFill);
    ACC_VERIFY_COLOUR(inside(value), AccColors::readOnlyFill);
    ACC_VERIFY_COLOUR(inside(total), AccColors::totalFill);
    // The frame does not change with the focus.
    text->setFocus();
    // Without the focus the second picture would show the same state as the first and prove
    // nothing.
    QTRY_VERIFY(text->hasFocus());
    const QImage focused = m_window->grab().toImage();
    ACC_VERIFY_COLOUR(accPixelAt(focused, m_window.get(), text, {text->width() / 2, 0}), AccColors::border);
}

void TestAccFormFields::fieldTextStartsAtTheFormsStart()
{
    // Digits typed into an Arabic form start on the right like the form's
    // labels, and follow a change of language.
    AccLocaleController::instance()->setLocale(AccLocale::ar);
    AccNumberEdit *qty = place(AccFormKit::inlineNumberField());
    AccDateField *date = place(AccFormKit::dateField(QStringLiteral("2024-03-07")));
    qty->setValue(12.5);
    // Masks out the vertical part of the alignment, leaving just left or right to compare.
    const auto side = [](QLineEdit *edit) { return edit->alignment() & (Qt::AlignLeft | Qt::AlignRight); };
    QCOMPARE(side(qty), Qt::AlignRight);
    QCOMPARE(side(date->edit()), Qt::AlignRight);
    // The fields are not built again, so they have to follow the change themselves; the text in
    // them must stay as it is.
    AccLocaleController::instance()->setLocale(AccLocale::en);
    QCOMPARE(side(qty), Qt::AlignLeft);
    QCOMPARE(side(date->edit()), Qt::AlignLeft);
    QCOMPARE(qty->text(), QStringLiteral("12.5"));
}

// A hint longer than its field is not cut: it reads whole, wrapped, on a line
// under the field, and the placeholder is not drawn; a hint that fits stays
// the placeholder. Followed as the hint and the width change.
void TestAccFormFields::longHintReadsWholeUnderTheField()
{
    const QString longHint = QStringLiteral("Type the supplier's code, then Enter — or an empty Enter for the table");
    QLineEdit *edit = AccFormKit::inlineTextField(nullptr, longHint);
    AccLabeledField *field = place(AccFormKit::labeledField(QStringLiteral("Supplier"), edit));
    // The placeholder is hidden by painting it fully transparent while its text stays set, so the
    // alpha value tells whether it is drawn and placeholderText() does not.
    const auto placeholderDrawn = [edit] { return edit->palette().color(QPalette::PlaceholderText).alpha() != 0; };
    // hintWidget() may be null, so it is tested before its visibility is asked for.
    const auto hintShown = [field] { return field->hintWidget() && field->hintWidget()->isVisible(); };

    QTRY_VERIFY(hintShown());
    // U+200E is the left-to-right mark. In front of the hint it settles the direction of the line
    // whatever its first letter is.
    QCOMPARE(field->hintWidget()->text(), QChar(0x200E) + longHint);
    QVERIFY(field->hintWidget()->wordWrap());
    QVERIFY(field->hintWidget()->height() > field->hintWidget()->fontMetrics().height()); // wrapped
    // The edit's bottom edge is mapped into the labelled field, because the hint's geometry is
    // given in that field's coordinates.
    QVERIFY(field->hintWidget()->geometry().top() >= edit->mapTo(field, QPoint(0, edit->height())).y());
    QVERIFY(!placeholderDrawn());
    QCOMPARE(edit->placeholderText(), longHint);

    // A short hint is the placeholder again.
    edit->setPlaceholderText(QStringLiteral("Code"));
    QTRY_VERIFY(!hintShown());
    QVERIFY(placeholderDrawn());

    // Long again, then room enough for it.
    edit->setPlaceholderText(longHint);
    QTRY_VERIFY(hintShown());
    // Only the width changes, from 320 to 900. The hint is the same text, so the field must
    // measure it again when it is resized.
    m_window->resize(900, 400);
    QTRY_VERIFY(!hintShown());
    QVERIFY(placeholderDrawn());

    // A date's format code in a narrow field keeps whole on its line.
    AccDateField *date = AccFormKit::dateField(QString());
    date->edit()->setPlaceholderText(QStringLiteral("YYYY-MM-DD"));
    // Room for seven of the code's ten characters plus 36 pixels, measured in the edit's own font
    // so that the case does not depend on the platform's font.
    date->setFixedWidth(QFontMetrics(date->edit()->font()).horizontalAdvance(QStringLiteral("YYYY-MM")) + 36);
    AccLabeledField *dated = place(AccFormKit::labeledField(QStringLiteral("Date"), date));
    QTRY_VERIFY(dated->hintWidget() && dated->hintWidget()->isVisible());
    // U+2060, the word joiner, forbids a line break where it stands and so can hold the code
    // together at its dashes. It and U+200E are invisible and are removed before comparing.
    QCOMPARE(dated->hintWidget()->text().remove(QChar(0x2060)).remove(QChar(0x200E)), QStringLiteral("YYYY-MM-DD"));

    // In Arabic the line reads right to left from the right edge, the
    // format code whole inside it.
    AccLocaleController::instance()->setLocale(AccLocale::ar);
    // isRightToLeft() goes by the first character with a strong direction, so the line itself has
    // to start right to left although the code inside it is Latin.
    QTRY_VERIFY(dated->hintWidget()->text().isRightToLeft());
    QVERIFY(dated->hintWidget()->text().remove(QChar(0x2060)).contains(QStringLiteral("YYYY-MM-DD")));
}

void TestAccFormFields::dialogActionsSitAtTheEnd_data()
{
    QTest::addColumn<bool>("rightToLeft");
    QTest::newRow("left to right") << false;
    QTest::newRow("right to left") << true;
}

void TestAccFormFields::dialogActionsSitAtTheEnd()
{
    QFETCH(bool, rightToLeft);
    int confirmed = 0;
    AccDialogActions *actions = place(
        AccFormKit::dialogActions(QStringLiteral("Cancel"), QStringLiteral("Save"), {}, [&] { ++confirmed; }));
    actions->setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    QVERIFY(accLookSettled(m_window.get()));
    QPushButton *cancel = actions->cancelButton();
    QPushButton *confirm = actions->confirmButton();
    // Cancel was built with an empty function, and a button with nothing to run is disabled.
    QVERIFY(!cancel->isEnabled());
    QVERIFY(confirm->isEnabled());
    QCOMPARE(accButtonKind(confirm), AccButtonKind::filled);
    QCOMPARE(accButtonKind(cancel), AccButtonKind::outlined);
    QCOMPARE(confirm->height(), 32);
    // Cancel then confirm in reading order, both at the end side.
    if (rightToLeft) {
        QVERIFY(confirm->x() < cancel->x());
        QVERIFY(confirm->x() <= 2);
    } else {
        QVERIFY(cancel->x() < confirm->x());
        // right() is the last pixel inside the button, so a button flush with the end gives
        // width() - 1. Comparing with width() - 3 allows 2 pixels of slack, the same as x() <= 2
        // on the other side.
        QVERIFY(confirm->geometry().right() >= actions->width() - 3);
    }
    confirm->click();
    QCOMPARE(confirmed, 1);
    // Taking the function away later must disable the button at once, just as building it without
    // one does.
    actions->setOnConfirm({});
    QVERIFY(!confirm->isEnabled());
}

QTEST_MAIN(TestAccFormFields)
#include "tst_acc_form_fields.moc"
