/*
 * Opens the real supplier form over a bare window, types and clicks in it as a user would, and
 * checks both the widgets and the value that its coroutine hands back. open() starts the form and
 * leaves keep() waiting for its end; keep() then fills the shared outcome that the tests and
 * cleanup() wait on. The test for duplicate codes is supplied from here, so its rule and the
 * number of its calls are under the tests' control. A form must be opened before shell() or
 * saveButton() is of use, and cleanup() closes what a test left open before the window is
 * destroyed.
 */
#include "screens/modules/suppliers/acc_supplier_form_dialog.h"

#include "l10n/acc_locale_controller.h"
#include "support/acc_pixels.h"
#include "support/acc_scripted_questions.h"
#include "support/acc_test_runner.h"
#include "support/acc_typing.h"
#include "theme/acc_theme.h"
#include "widgets/acc_dialog_actions.h"
#include "widgets/acc_dialog_header.h"
#include "widgets/acc_dialog_shell.h"
#include "widgets/acc_elided_label.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_switch.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QtTest>

#include <memory>

// Lets the struct be the type of a data column, which prefill_data() needs. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(AccSupplierFields)

// How an opened form ended.
struct FormOutcome
{
    // Starts as true so that cleanup() does not wait in vain after a test that opened no form;
    // open() puts an unfinished outcome in its place.
    bool done = true;
    // Empty once `done` is true means that the form was closed without saving.
    std::optional<AccSupplierFields> fields;
};

// The supplier form: its checks while typing, what it gives back, closing it,
// prefilling it from a supplier, the switch row, and how it looks.
class TestAccSupplierFormDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void checks_data();
    void checks();
    void duplicateLineFollowsEveryKeystroke();
    void savesTheTrimmedFields();
    void disabledSaveDoesNothing();
    void prefill_data();
    void prefill();
    void closingGivesNothing_data();
    void closingGivesNothing();
    void switchRow();
    void changeOfLanguageKeepsTheEntries();
    void pictures_data();
    void pictures();

private:
    // Opens the form over the window with the codes of other suppliers.
    AccSupplierFormDialog *open(const QStringList &otherCodes, std::optional<AccJsonObject> existing = std::nullopt,
                                const QString &titleKey = QStringLiteral("suppliers.add"));
    AccDialogShell *shell() const;
    QPushButton *saveButton() const;

    std::unique_ptr<QWidget> m_window;
    // Shared with the coroutine in keep(), which may finish after the test body has returned.
    std::shared_ptr<FormOutcome> m_outcome;
    // Number of times the form has asked whether a code is taken, counted inside the test that
    // open() passes to it.
    int m_codeTests = 0;
};

namespace {

// Both parameters are taken by value, so they live in the coroutine's frame while it is suspended;
// references could dangle once open() returns. The fields are stored before `done` is set, because
// those who wait for `done` read the fields next.
QCoro::Task<> keep(QCoro::Task<std::optional<AccSupplierFields>> form, std::shared_ptr<FormOutcome> outcome)
{
    outcome->fields = co_await std::move(form);
    outcome->done = true;
}

// The text must hold an object at its top level. The result is returned by value, which copies it
// out of the local parsed value before that is destroyed.
AccJsonObject object(const char *text)
{
    const AccJson value = AccJson::parse(text);
    return value.get_ref<const AccJsonObject &>();
}

// Tigris Meat's record as the list holds it.
const char *kTigris = R"({"id": 2, "code": "S-002", "name": "مخازن دجلة للحوم", "phone": "07809876543",
                          "address": "الموصل", "pay_on_purchase": true, "balance": -250000})";

} // namespace

void TestAccSupplierFormDialog::initTestCase()
{
    accApplyProgramLook(qApp);
}

void TestAccSupplierFormDialog::init()
{
    // The tests compare English texts, so the language is set before any form is built.
    AccLocaleController::instance()->setLocale(AccLocale::en);
    m_window = std::make_unique<QWidget>();
    m_window->resize(1100, 760);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_outcome = std::make_shared<FormOutcome>();
    m_codeTests = 0;
}

void TestAccSupplierFormDialog::cleanup()
{
    // Ends the forms still open, such as those of tests that only type and compare. The wait comes
    // before the window is reset, so that keep() has stored its outcome while the form's parent
    // still exists.
    for (AccDialogShell *open : m_window->findChildren<AccDialogShell *>())
        open->reject();
    QVERIFY(accWaitUntil([this] { return m_outcome->done; }));
    m_window.reset();
    AccLocaleController::instance()->setLocale(AccLocale::en);
}

// Returns null when no form appears or its window is not exposed in time, so callers verify the
// pointer first. A new outcome is made for each form instead of clearing the old one, so an
// earlier coroutine can never write into the outcome of a later form.
AccSupplierFormDialog *TestAccSupplierFormDialog::open(const QStringList &otherCodes,
                                                       std::optional<AccJsonObject> existing, const QString &titleKey)
{
    m_outcome = std::make_shared<FormOutcome>(FormOutcome{.done = false, .fields = std::nullopt});
    // The page's test: trimmed and in upper case, against the other suppliers.
    const auto isDuplicate = [this, otherCodes](const QString &code) {
        // The list of codes is captured by value because the form goes on calling this test after
        // open() has returned.
        ++m_codeTests;
        const QString wanted = code.trimmed().toUpper();
        // A blank code counts as no code, so several suppliers may go without one. Without this
        // check a blank entry among the other codes would match it.
        if (wanted.isEmpty())
            return false;
        for (const QString &other : otherCodes) {
            if (other.trimmed().toUpper() == wanted)
                return true;
        }
        return false;
    };
    // The returned task is dropped on purpose of the flow: the coroutine runs at once up to its
    // first suspension and goes on by itself later, so the dialog can be looked up on the next
    // line.
    keep(showAccSupplierFormDialog(m_window.get(), isDuplicate, titleKey, std::move(existing)), m_outcome);
    AccDialogShell *dialog = shell();
    if (!dialog || !QTest::qWaitForWindowExposed(dialog))
        return nullptr;
    QCoreApplication::processEvents();
    return dialog->findChild<AccSupplierFormDialog *>();
}

AccDialogShell *TestAccSupplierFormDialog::shell() const
{
    // Hidden shells are passed over, so a form that has closed but is not yet deleted no longer
    // counts; savesTheTrimmedFields() relies on this when it waits for shell() to be null. Shells
    // without a supplier form are ignored as well.
    for (AccDialogShell *dialog : m_window->findChildren<AccDialogShell *>()) {
        if (dialog->isVisible() && dialog->findChild<AccSupplierFormDialog *>())
            return dialog;
    }
    return nullptr;
}

QPushButton *TestAccSupplierFormDialog::saveButton() const
{
    // Needs a visible form, since the result of shell() is used directly.
    return qobject_cast<AccDialogActions *>(shell()->actions())->confirmButton();
}

void TestAccSupplierFormDialog::checks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("duplicate");
    QTest::addColumn<bool>("canSave");

    // The expected values follow from two rules: a name that is not blank is required, and the
    // code may be blank but not taken. The only other codes are "AB1 " and "S-002".
    QTest::newRow("empty form") << "" << "" << false << false;
    QTest::newRow("a name of blanks") << "   " << "" << false << false;
    QTest::newRow("name, no code") << "Al Noor" << "" << false << true;
    QTest::newRow("Arabic name") << "مخازن دجلة" << "N-1" << false << true;
    // Both sides are trimmed and put in upper case: "ab1" becomes "AB1", and so does the stored
    // "AB1 " with its trailing blank, so they match.
    QTest::newRow("code of another in other case") << "Al Noor" << "ab1" << true << false;
    QTest::newRow("code with blanks around") << "Al Noor" << "  AB1 " << true << false;
    QTest::newRow("duplicate and no name") << "" << "ab1" << true << false;
    QTest::newRow("a code of blanks") << "Al Noor" << "   " << false << true;
    // Whole codes are compared, not beginnings: "AB12" differs from "AB1".
    QTest::newRow("a longer code") << "Al Noor" << "AB12" << false << true;
}

void TestAccSupplierFormDialog::checks()
{
    QFETCH(QString, name);
    QFETCH(QString, code);
    QFETCH(bool, duplicate);
    QFETCH(bool, canSave);
    AccSupplierFormDialog *form = open({QStringLiteral("AB1 "), QStringLiteral("S-002")});
    QVERIFY(form);
    // Nothing has been typed yet, so the missing name alone must keep Save disabled.
    QVERIFY(!saveButton()->isEnabled());
    accTypeText(form->nameField(), name);
    accTypeText(form->codeField(), code);
    QCOMPARE(form->codeDuplicate(), duplicate);
    QCOMPARE(form->duplicateLine()->isVisible(), duplicate);
    // Compared in every row, including those where the line is hidden: its text is set all along
    // and only its visibility changes.
    QCOMPARE(form->duplicateLine()->text(), QStringLiteral("Another supplier already uses this code"));
    QCOMPARE(form->canSave(), canSave);
    QCOMPARE(saveButton()->isEnabled(), canSave);
}

void TestAccSupplierFormDialog::duplicateLineFollowsEveryKeystroke()
{
    AccSupplierFormDialog *form = open({QStringLiteral("AB1 ")});
    QVERIFY(form);
    // With the name filled in, the code alone decides whether Save is enabled.
    accTypeText(form->nameField(), QStringLiteral("Al Noor"));
    QList<bool> shown;
    QList<bool> enabled;
    for (const QString &key : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("1"), QStringLiteral("2")}) {
        accTypeText(form->codeField(), key);
        shown << form->duplicateLine()->isVisible();
        enabled << saveButton()->isEnabled();
    }
    QTest::keyClick(form->codeField(), Qt::Key_Backspace);
    shown << form->duplicateLine()->isVisible();
    enabled << saveButton()->isEnabled();
    QTest::keyClick(form->codeField(), Qt::Key_Backspace);
    shown << form->duplicateLine()->isVisible();
    enabled << saveButton()->isEnabled();
    // The codes after each key are a, ab, ab1, ab12, then ab1 and ab after the two backspaces.
    // Only ab1 matches "AB1 ", at the third and fifth places, and Save is the exact opposite at
    // each step.
    QCOMPARE(shown, (QList<bool>{false, false, true, false, true, false}));
    QCOMPARE(enabled, (QList<bool>{true, true, false, true, false, true}));
    // The phone and the address do not ask for the code again.
    const int tests = m_codeTests;
    accTypeText(form->phoneField(), QStringLiteral("0770"));
    accTypeText(form->addressField(), QStringLiteral("Karrada"));
    QCOMPARE(m_codeTests, tests);
}

void TestAccSupplierFormDialog::savesTheTrimmedFields()
{
    AccSupplierFormDialog *form = open({QStringLiteral("S-002")});
    QVERIFY(form);
    accTypeText(form->nameField(), QStringLiteral("  مخازن دجلة  "));
    accTypeText(form->codeField(), QStringLiteral(" n-7 "));
    accTypeText(form->phoneField(), QStringLiteral(" 0770 123 "));
    accTypeText(form->addressField(), QStringLiteral("\n Baghdad, Karrada \n"));
    // The point lies near the start of the row, on its texts and not on the switch.
    QTest::mouseClick(form->payOnPurchaseRow(), Qt::LeftButton, {}, QPoint(20, 12));
    QVERIFY(form->payOnPurchaseRow()->isChecked());
    QTest::mouseClick(saveButton(), Qt::LeftButton);
    QVERIFY(accWaitUntil([this] { return m_outcome->done; }));
    // Only the outer blanks and line breaks go: the blank inside "0770 123" stays, and "n-7" keeps
    // its lower case although codes are compared in upper case.
    const AccSupplierFields expected{QStringLiteral("مخازن دجلة"), QStringLiteral("n-7"), QStringLiteral("0770 123"),
                                     QStringLiteral("Baghdad, Karrada"), true};
    QVERIFY(m_outcome->fields);
    QCOMPARE(*m_outcome->fields, expected);
    // The outcome may arrive before the dialog has gone from the screen, so its closing is waited
    // for separately.
    QVERIFY(accWaitUntil([this] { return !shell(); }));
}

void TestAccSupplierFormDialog::disabledSaveDoesNothing()
{
    AccSupplierFormDialog *form = open({QStringLiteral("AB1")});
    QVERIFY(form);
    accTypeText(form->nameField(), QStringLiteral("Al Noor"));
    accTypeText(form->codeField(), QStringLiteral("ab1"));
    QTest::mouseClick(saveButton(), Qt::LeftButton);
    // Enter in a field presses nothing either.
    QTest::keyClick(form->codeField(), Qt::Key_Return);
    // Gives a form that was wrongly accepted the chance to finish, so that the checks below would
    // notice it.
    QCoreApplication::processEvents();
    QVERIFY(!m_outcome->done);
    QVERIFY(shell());
    QCOMPARE(form->codeField()->text(), QStringLiteral("ab1"));
}

void TestAccSupplierFormDialog::prefill_data()
{
    QTest::addColumn<QString>("existing");
    QTest::addColumn<AccSupplierFields>("shown");
    QTest::addColumn<bool>("duplicate");

    // The id and the balance in the record have no counterpart in the form's fields.
    QTest::newRow("every field") << kTigris
                                 << AccSupplierFields{QStringLiteral("مخازن دجلة للحوم"), QStringLiteral("S-002"),
                                                      QStringLiteral("07809876543"), QStringLiteral("الموصل"), true}
                                 << false;
    // Numeric code and phone are shown as their digits, but the text "true" does not turn the
    // switch on; the number 1 in the next row does not either.
    QTest::newRow("numbers written out, flag as text")
        << R"({"id": 4, "code": 1001, "name": "Kirkuk Dairy", "phone": 7501112233, "pay_on_purchase": "true"})"
        << AccSupplierFields{QStringLiteral("Kirkuk Dairy"), QStringLiteral("1001"), QStringLiteral("7501112233"),
                             QString(), false}
        << false;
    QTest::newRow("nulls and missing keys") << R"({"id": 5, "name": null, "code": null, "pay_on_purchase": 1})"
                                            << AccSupplierFields{} << false;
    // Whatever the caller's test says about the code as it stands.
    QTest::newRow("a code another supplier took since")
        << R"({"id": 6, "name": "Old", "code": "ab1"})"
        << AccSupplierFields{QStringLiteral("Old"), QStringLiteral("ab1")} << true;
}

void TestAccSupplierFormDialog::prefill()
{
    QFETCH(QString, existing);
    QFETCH(AccSupplierFields, shown);
    QFETCH(bool, duplicate);
    AccSupplierFormDialog *form =
        open({QStringLiteral("AB1")}, object(existing.toUtf8().constData()), QStringLiteral("suppliers.edit"));
    QVERIFY(form);
    QCOMPARE(shell()->title(), QStringLiteral("Edit supplier"));
    QCOMPARE(form->fields(), shown);
    QCOMPARE(form->duplicateLine()->isVisible(), duplicate);
    // Nothing is typed here, so the checks must already have run on the prefilled values. The row
    // with nulls has no name and the row with "ab1" a taken code, so both start with Save
    // disabled.
    QCOMPARE(saveButton()->isEnabled(), !shown.name.isEmpty() && !duplicate);
}

void TestAccSupplierFormDialog::closingGivesNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("cancel") << "cancel";
    QTest::newRow("close button") << "close";
    QTest::newRow("escape") << "escape";
    QTest::newRow("click beside the panel") << "beside";
}

void TestAccSupplierFormDialog::closingGivesNothing()
{
    QFETCH(QString, how);
    AccSupplierFormDialog *form = open({}, object(kTigris), QStringLiteral("suppliers.edit"));
    QVERIFY(form);
    // Clearing the phone and adding to the name make the form differ from its record, so there is
    // work to lose and a question is due.
    form->phoneField()->clear();
    accTypeText(form->nameField(), QStringLiteral(" changed"));
    AccDialogShell *dialog = shell();
    // Typed work is asked about before it goes, on Cancel as on Escape and
    // the close button: Discard (the second choice) lets the form close.
    AccScriptedQuestions questions;
    // The scripted answers are set up before the click or key that raises the question, and stay
    // in force until the test returns.
    if (how == u"cancel") {
        QTest::mouseClick(qobject_cast<AccDialogActions *>(dialog->actions())->cancelButton(), Qt::LeftButton);
    } else if (how == u"close") {
        QToolButton *close = dialog->header()->closeButton();
        QVERIFY(close);
        QTest::mouseClick(close, Qt::LeftButton);
    } else if (how == u"escape") {
        QTest::keyClick(form->nameField(), Qt::Key_Escape);
    } else {
        // The point is in the corner of the shell, outside the panel. This case must leave the
        // form open, so it returns before the wait for the end, and cleanup() closes the form.
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(8, 8));
        QCoreApplication::processEvents();
        QVERIFY2(!m_outcome->done, "a click beside the form closed it");
        return;
    }
    QVERIFY(accWaitUntil([this] { return m_outcome->done; }));
    // The edited record must not come back, not even in its original state, and the user must have
    // been asked exactly once.
    QVERIFY(!m_outcome->fields);
    QCOMPARE(questions.asked().size(), 1);
}

void TestAccSupplierFormDialog::switchRow()
{
    AccSupplierFormDialog *form = open({});
    QVERIFY(form);
    AccSwitchRow *row = form->payOnPurchaseRow();
    AccSwitch *control = row->switchButton();
    QSignalSpy toggled(row, &AccSwitchRow::toggled);
    QCOMPARE(row->title(), QStringLiteral("Pay on purchase posting"));
    QCOMPARE(row->subtitle(), QStringLiteral("Posting a purchase records the payment and takes the amount from cash"));
    QVERIFY(!row->isChecked());
    // The switch, its texts (the start of the row) and Space toggle it.
    QTest::mouseClick(control, Qt::LeftButton);
    QVERIFY(row->isChecked());
    // Ten pixels above the bottom edge, so the lower part of the row is shown to react as well as
    // the switch itself.
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(20, row->height() - 10));
    QVERIFY(!row->isChecked());
    control->setFocus();
    QTest::keyClick(control, Qt::Key_Space);
    QVERIFY(row->isChecked());
    // One signal for each of the three ways: the row went on, off and on again. It is therefore
    // checked when it is disabled, and the last click must leave it so.
    QCOMPARE(toggled.size(), 3);
    row->setEnabled(false);
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(20, 12));
    QVERIFY(row->isChecked());
}

void TestAccSupplierFormDialog::changeOfLanguageKeepsTheEntries()
{
    AccSupplierFormDialog *form = open({QStringLiteral("AB1")});
    QVERIFY(form);
    accTypeText(form->nameField(), QStringLiteral("Al Noor"));
    accTypeText(form->codeField(), QStringLiteral("ab1"));
    accTypeText(form->addressField(), QStringLiteral("Karrada"));
    AccLocaleController::instance()->setLocale(AccLocale::ar);
    // Lets the widgets handle the change of language while the form stays open.
    QCoreApplication::processEvents();
    QCOMPARE(shell()->title(), QStringLiteral("مورد جديد"));
    QCOMPARE(form->duplicateLine()->text(), QStringLiteral("هذا الرمز مستخدم لمورد آخر"));
    QCOMPARE(saveButton()->text(), QStringLiteral("حفظ"));
    // The phone was never typed, so it is expected empty. The whole struct is compared, so a field
    // lost or reset by the relabelling would show.
    QCOMPARE(form->fields(), (AccSupplierFields{QStringLiteral("Al Noor"), QStringLiteral("ab1"), QString(),
                                                QStringLiteral("Karrada"), false}));
    QVERIFY(form->duplicateLine()->isVisible());
    QVERIFY(!saveButton()->isEnabled());
}

void TestAccSupplierFormDialog::pictures_data()
{
    QTest::addColumn<int>("locale");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<bool>("edit");

    // The new form is pictured wide and the edited one narrow, in each language. The locale
    // travels as an int and is cast back in pictures().
    QTest::newRow("ar_new_wide") << int(AccLocale::ar) << QSize(1280, 800) << false;
    QTest::newRow("ar_edit_narrow") << int(AccLocale::ar) << QSize(390, 700) << true;
    QTest::newRow("en_new_wide") << int(AccLocale::en) << QSize(1280, 800) << false;
    QTest::newRow("en_edit_narrow") << int(AccLocale::en) << QSize(390, 700) << true;
}

void TestAccSupplierFormDialog::pictures()
{
    ACC_PICTURES_ONLY();
    QFETCH(int, locale);
    QFETCH(QSize, window);
    QFETCH(bool, edit);
    AccLocaleController::instance()->setLocale(AccLocale(static_cast<AccLocale::Value>(locale)));
    // The window takes its size before the form opens over it, so the form is laid out for that
    // width from the start.
    m_window->resize(window);
    QCoreApplication::processEvents();
    std::optional<AccJsonObject> existing;
    if (edit)
        existing = object(kTigris);
    AccSupplierFormDialog *form =
        open({QStringLiteral("AB1")}, existing, edit ? QStringLiteral("suppliers.edit") : QStringLiteral("suppliers.add"));
    QVERIFY(form);
    if (!edit) {
        // A new supplier typed with a code another one uses.
        accTypeText(form->nameField(), QStringLiteral("Al Noor"));
        // Matches "AB1", so the picture includes the line about a code in use.
        accTypeText(form->codeField(), QStringLiteral("ab1"));
        accTypeText(form->phoneField(), QStringLiteral("07701234567"));
    }
    AccDialogShell *dialog = shell();
    // The panel grows with the duplicate line (wide, nothing scrolls); the
    // switch row is as high as its wrapped texts.
    QScrollArea *scroll = dialog->scrollArea();
    // Layout may need several passes of the event loop, so the heights are polled instead of read
    // once.
    QTRY_VERIFY(scroll->widget()->height() >= scroll->widget()->minimumSizeHint().height());
    // Of the sizes used, only 1280 passes this limit. At 390 the content may be taller than the
    // viewport and scroll, so equal heights are not demanded there.
    if (window.width() >= 900)
        QTRY_COMPARE(scroll->viewport()->height(), scroll->widget()->height());
    AccSwitchRow *row = form->payOnPurchaseRow();
    QTRY_COMPARE(row->height(), row->heightForWidth(row->width()));
    const QImage image = dialog->grab().toImage();
    // Every field inside the panel, none cut at its side.
    const QRect panel = dialog->panel()->geometry();
    for (QWidget *field : {static_cast<QWidget *>(form->nameField()), static_cast<QWidget *>(form->addressField()),
                           static_cast<QWidget *>(form->payOnPurchaseRow())}) {
        // The field is mapped into the shell's coordinates for comparison with the panel. Only its
        // left edge and width are used, on a strip one pixel high just inside the panel's top, so
        // a field scrolled out of sight still passes. With a panel covering x from 40 to 339, a
        // field at 60 fits with a width of 280 and fails with 281.
        const QRect place(field->mapTo(dialog, QPoint(0, 0)), field->size());
        QVERIFY2(panel.contains(QRect(place.left(), panel.top() + 1, place.width(), 1)),
                 qPrintable(QStringLiteral("%1 sticks out").arg(field->objectName())));
    }
    const QString name = QStringLiteral("/supplier_form_%1.png").arg(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(image.save(accTestOutputFolder() + name));
}

QTEST_MAIN(TestAccSupplierFormDialog)
#include "tst_acc_supplier_form_dialog.moc"
