/*
 * Drives the payroll dialogs as a user would, filling fields, saving and clicking, and compares
 * what they hand over with exact JSON text. The submit dialogs get a submit function that records
 * the values in a shared log and, when told to, fails with a 422 answer; the statement period has
 * no submit and is checked by what its opener returns. Before each data row init() builds a new
 * window and log, sets English and stops the clock at 15 March 2025, so default dates are known.
 * Dialogs are children of that window, which is how the slots find those opened by a function and
 * how cleanup() gets rid of them. Saving is asynchronous, so results are read only after the
 * dialog has stopped saving or its opener has returned.
 */
#include "core/acc_api_exception.h"
#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "screens/modules/payroll/acc_payroll_end_dialog.h"
#include "screens/modules/payroll/acc_payroll_print_dialog.h"
#include "screens/modules/payroll/acc_payroll_staff_dialog.h"
#include "screens/modules/payroll/acc_payroll_tx_dialog.h"
#include "support/acc_mouse.h"
#include "support/acc_pixels.h"
#include "support/acc_settle.h"
#include "support/acc_test_runner.h"
#include "support/acc_typing.h"
#include "theme/acc_theme.h"
#include "utils/acc_clock.h"
#include "widgets/acc_date_field.h"
#include "widgets/acc_date_picker.h"
#include "widgets/acc_dialog_actions.h"
#include "widgets/acc_labeled_field.h"
#include "widgets/acc_number_edit.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_question_dialog.h"
#include "widgets/acc_snack_bar.h"
#include "widgets/acc_value_box.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <memory>

namespace {

// What the dialogs handed their submit, and whether the next one is refused.
struct SubmitLog
{
    // One entry for each attempt, refused ones included, as recording comes before the refusal.
    QList<AccJsonObject> sent;
    bool refuse = false;
};

// Stands in for the request. Both parameters are taken by value, so the coroutine owns them for as
// long as it runs and does not depend on the caller's variables.
QCoro::Task<> recordSubmit(std::shared_ptr<SubmitLog> log, AccJsonObject values)
{
    log->sent.append(values);
    if (log->refuse) {
        AccJsonObject body;
        body["message"] = "الاسم مستخدم";
        // Thrown inside a coroutine, the exception is kept in the task and reaches the dialog
        // where it awaits the submit, like a refused request.
        throw AccApiException(422, body);
    }
    // Nothing is awaited here, so this statement is what makes the function a coroutine; without
    // it the throw would leave the call directly instead of through the task.
    co_return;
}

AccSubmitDialog::Submit submitTo(const std::shared_ptr<SubmitLog> &log)
{
    // The log is captured as a shared pointer, so a dialog's submit stays usable even if m_log is
    // replaced. The lambda only passes its capture on and is no coroutine itself, so its own
    // lifetime does not matter to the running task.
    return [log](AccJsonObject values) { return recordSubmit(log, std::move(values)); };
}

AccJsonObject object(const char *json)
{
    // The parsed value dies at the end of this statement; returning by value copies the object out
    // of it first.
    return AccJson::parse(json).get_ref<const AccJsonObject &>();
}

QString dumped(const AccJsonObject &object)
{
    // Comparing the written text also fixes the order of the keys and the form of numbers, such as
    // 1480.0 for a double.
    return QString::fromStdString(AccJson(object).dump());
}

QList<AccJsonObject> iqdAndUsd()
{
    // The order counts: IQD is first, and the first entry is the one a transaction falls back to.
    // IQD carries no exchange rate, USD has 1480.
    return {object(R"({"code":"IQD","symbol":"د.ع","is_default":true})"),
            object(R"({"code":"USD","symbol":"$","exchange_rate":1480})")};
}

} // namespace

// The payroll dialogs: the staff form and its bodies, a transaction, the end
// of an employment and the statement period.
class TestAccPayrollDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The program's look is applied once, before any dialog is built, so sizes and button places
    // are measured with it.
    void initTestCase() { accApplyProgramLook(qApp); }
    void init();
    void cleanup();
    void staffBodies_data();
    void staffBodies();
    void staffSave_data();
    void staffSave();
    void staffStoredRecord();
    void txStartCurrency_data();
    void txStartCurrency();
    void txFigures_data();
    void txFigures();
    void txAmount_data();
    void txAmount();
    void txSave();
    void endDialog();
    void refusalKeepsTheDialog();
    void statementPeriod();
    void statementPeriodKeys_data();
    void statementPeriodKeys();
    void pictures_data();
    void pictures();

private:
    // Opens a dialog built directly and waits until its window is on screen. It returns null when
    // that fails, as QVERIFY cannot be used in a function with a result; the caller makes the
    // check.
    template <typename Dialog>
    Dialog *opened(Dialog *dialog)
    {
        dialog->open();
        if (!QTest::qWaitForWindowExposed(dialog))
            return nullptr;
        return dialog;
    }
    // Saves and waits for the submit to end.
    void save(AccSubmitDialog *dialog);
    // The snack bar over the window or over an open dialog.
    QString snack() const
    {
        // A snack bar may hang on the window or on a dialog, so both are searched, the window
        // first. An empty text means that no bar was found.
        QList<QWidget *> anchors{m_window.get()};
        for (QDialog *dialog : m_window->findChildren<QDialog *>())
            anchors << dialog;
        for (QWidget *anchor : anchors) {
            if (AccSnackBar *bar = AccSnackBar::current(anchor))
                return bar->text();
        }
        return QString();
    }

    // Parent of the dialogs. Destroying it also deletes those that are still open when a slot ends
    // early.
    std::unique_ptr<QWidget> m_window;
    // Shared with the submit functions handed to the dialogs.
    std::shared_ptr<SubmitLog> m_log;
};

void TestAccPayrollDialogs::init()
{
    AccLocaleController::instance()->setLocale(AccLocale::en);
    // New employees, transactions and ends of employment start with today's date, so the fixed
    // time makes them all start with 2025-03-15.
    AccClock::set([] { return QDateTime(QDate(2025, 3, 15), QTime(10, 0)); });
    m_window = std::make_unique<QWidget>();
    m_window->resize(1280, 800);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // A new log for each data row, so a count of 1 means this row's save and no earlier one.
    m_log = std::make_shared<SubmitLog>();
}

void TestAccPayrollDialogs::cleanup()
{
    // The window goes first, together with its remaining dialogs, so none of them sees the clock
    // and language change below.
    m_window.reset();
    AccClock::set({});
    // Some slots end in Arabic or Kurdish; the language is shared by the whole program and has to
    // be put back.
    AccLocaleController::instance()->setLocale(AccLocale::en);
}

void TestAccPayrollDialogs::save(AccSubmitDialog *dialog)
{
    dialog->save();
    // save() returns before the submit has finished. A failed wait leaves only this helper, not
    // the slot that called it.
    QVERIFY(accWaitUntil([dialog] { return !dialog->isSaving(); }));
    // Lets events queued by the end of the save run before the slot looks at the dialog.
    QCoreApplication::processEvents();
}

void TestAccPayrollDialogs::staffBodies_data()
{
    QTest::addColumn<QString>("values");
    QTest::addColumn<QString>("create");
    QTest::addColumn<QString>("update");
    // Both bodies hold the same values, but job_title comes before the salary on create and after
    // the currency on update; the text comparison pins both orders.
    QTest::newRow("full") << R"({"name":"Ali","phone":"0750","job_title":"Chef","monthly_salary":1500.75,"hire_date":"2024-01-02","salary_currency":"USD"})"
                          << R"({"name":"Ali","phone":"0750","job_title":"Chef","monthly_salary":1500.75,"salary_currency":"USD","hire_date":"2024-01-02"})"
                          << R"({"name":"Ali","phone":"0750","monthly_salary":1500.75,"salary_currency":"USD","job_title":"Chef","hire_date":"2024-01-02"})";
    // Emptied fields differ by body: create leaves them out, while update sends null for phone and
    // hire_date and leaves job_title out. A salary of 0 is a value and is sent in both.
    QTest::newRow("emptied") << R"({"name":"Ali","phone":"","job_title":"","monthly_salary":0.0,"hire_date":"","salary_currency":"IQD"})"
                             << R"({"name":"Ali","monthly_salary":0.0,"salary_currency":"IQD"})"
                             << R"({"name":"Ali","phone":null,"monthly_salary":0.0,"salary_currency":"IQD","hire_date":null})";
}

void TestAccPayrollDialogs::staffBodies()
{
    QFETCH(QString, values);
    QFETCH(QString, create);
    QFETCH(QString, update);
    const AccJsonObject entered = object(values.toUtf8().constData());
    QCOMPARE(dumped(accPayrollStaffCreateBody(entered)), create);
    QCOMPARE(dumped(accPayrollStaffUpdateBody(entered)), update);
}

// Save sends once, or sends nothing and says why under each refused field.
void TestAccPayrollDialogs::staffSave_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("salary");
    // Used only by the rows that are sent; the refused rows hold 0.0 as a filler.
    QTest::addColumn<double>("value");       // what is sent
    QTest::addColumn<QString>("nameError");   // empty: none, and then
    QTest::addColumn<QString>("salaryError"); // both empty: sent
    const QString nameRequired = QStringLiteral("Enter the employee name");
    const QString salaryInvalid = QStringLiteral("Enter a valid salary");
    QTest::newRow("empty name") << "" << "100" << 0.0 << nameRequired << QString();
    QTest::newRow("blank name") << "   " << "100" << 0.0 << nameRequired << QString();
    QTest::newRow("salary below 0") << "Ali" << "-5" << 0.0 << QString() << salaryInvalid;
    // A comma is accepted only where it groups thousands: "1,5" is refused and not read as 1.5 or
    // 15, while "1,500" further down is 1500.
    QTest::newRow("unreadable salary") << "Ali" << "1,5" << 0.0 << QString() << salaryInvalid;
    // Twenty digits are refused although each character is a digit, so a readable number can still
    // be too long.
    QTest::newRow("twenty digits") << "Ali" << "12345678901234567890" << 0.0 << QString() << salaryInvalid;
    // Both fields get their error from one save; the check does not stop at the first.
    QTest::newRow("both at once") << " " << "-5" << 0.0 << nameRequired << salaryInvalid;
    QTest::newRow("salary 0") << "Ali" << "0" << 0.0 << QString() << QString();
    // The salary may be left empty and is then sent as 0, unlike the name.
    QTest::newRow("empty salary") << "Ali" << "" << 0.0 << QString() << QString();
    QTest::newRow("fraction") << "Ali" << "1500.75" << 1500.75 << QString() << QString();
    QTest::newRow("grouped") << "Ali" << "1,500" << 1500.0 << QString() << QString();
}

void TestAccPayrollDialogs::staffSave()
{
    QFETCH(QString, name);
    QFETCH(QString, salary);
    QFETCH(double, value);
    QFETCH(QString, nameError);
    QFETCH(QString, salaryError);
    // The row counts as sent when it expects no error, so a refused row needs no flag of its own.
    const bool sent = nameError.isEmpty() && salaryError.isEmpty();
    auto *dialog = opened(new AccPayrollStaffDialog(m_window.get(), iqdAndUsd(), QStringLiteral("payroll.addStaff"),
                                                    std::nullopt, submitTo(m_log)));
    QVERIFY(dialog);
    // A new employee: hired today, paid in IQD.
    QCOMPARE(dialog->hireField()->text(), QStringLiteral("2025-03-15"));
    QCOMPARE(dialog->currencyBox()->currentData().toString(), QStringLiteral("IQD"));
    dialog->nameField()->setText(name);
    dialog->salaryField()->setText(salary);
    save(dialog);
    QCOMPARE(m_log->sent.size(), sent ? 1 : 0);
    QCOMPARE(dialog->isVisible(), !sent);
    // Turns a missing error into an empty text, so that the empty columns of the table can be
    // compared directly.
    const auto shown = [](const AccLabeledField *field) { return field->errorText().value_or(QString()); };
    QCOMPARE(shown(dialog->nameLabel()), nameError);
    QCOMPARE(shown(dialog->salaryLabel()), salaryError);
    if (!sent) {
        // Field errors appear under their fields only; no snack bar repeats them.
        QVERIFY(snack().isEmpty());
        // The texts follow the language; each goes when its field is edited.
        AccLocaleController::instance()->setLocale(AccLocale::ar);
        if (!nameError.isEmpty())
            QCOMPARE(shown(dialog->nameLabel()), accT(QStringLiteral("payroll.nameRequired")));
        if (!salaryError.isEmpty())
            QCOMPARE(shown(dialog->salaryLabel()), accT(QStringLiteral("payroll.salaryInvalid")));
        accTypeText(dialog->nameField(), QStringLiteral("Ali"));
        QVERIFY(!dialog->nameLabel()->errorText());
        accTypeText(dialog->salaryField(), QStringLiteral("5"));
        QVERIFY(!dialog->salaryLabel()->errorText());
        // Nothing was sent in a refused row, so the log has no first entry to compare below.
        return;
    }
    // The salary is put in by the same JSON writer as the sent body, so 1500 is expected as 1500.0
    // and 0 as 0.0. Phone and job title, left untouched, are handed over as empty texts.
    QCOMPARE(dumped(m_log->sent.first()),
             QStringLiteral(R"({"name":"Ali","phone":"","job_title":"","monthly_salary":%1,"hire_date":"2025-03-15","salary_currency":"IQD"})")
                 .arg(QString::fromStdString(AccJson(value).dump())));
}

void TestAccPayrollDialogs::staffStoredRecord()
{
    // Paid in a currency the list lacks, without a hire date, salary as text.
    const AccJsonObject stored = object(R"({"id":5,"name":"Sara","phone":"0770","job_title":"Cashier","monthly_salary":"1250.50","salary_currency":"eur"})");
    auto *dialog = opened(new AccPayrollStaffDialog(m_window.get(), iqdAndUsd(), QStringLiteral("payroll.editStaff"),
                                                    stored, submitTo(m_log)));
    QVERIFY(dialog);
    // The stored text "1250.50" is read as a number and shown without the closing zero.
    QCOMPARE(dialog->salaryField()->text(), QStringLiteral("1250.5"));
    // The two offered currencies plus the stored one. Without the added entry, saving would
    // silently move the employee to another currency; the code is shown in capitals.
    QCOMPARE(dialog->currencyBox()->count(), 3);
    QCOMPARE(dialog->currencyBox()->currentText(), QStringLiteral("EUR"));
    // A stored record without a hire date stays without one; today's date is filled in for new
    // employees only.
    QVERIFY(dialog->hireField()->text().isEmpty());
    dialog->phoneField()->clear();
    dialog->jobField()->clear();
    save(dialog);
    QCOMPARE(m_log->sent.size(), 1);
    // The dialog hands over plain values and the body is made from them afterwards, so the cleared
    // phone and the missing date become null here and the cleared job title is left out.
    QCOMPARE(dumped(accPayrollStaffUpdateBody(m_log->sent.first())),
             QStringLiteral(R"({"name":"Sara","phone":null,"monthly_salary":1250.5,"salary_currency":"EUR","hire_date":null})"));
}

void TestAccPayrollDialogs::txStartCurrency_data()
{
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<bool>("offered");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<bool>("rateReadOnly");
    // The wanted code is matched without case. USD brings its own rate, which can be changed.
    QTest::newRow("usd in small letters") << "usd" << true << "USD" << "1480.0" << false;
    // EUR is not on offer, so the dialog takes the first currency, IQD, with the rate fixed at 1.
    QTest::newRow("no match: the first") << "EUR" << true << "IQD" << "1.0" << true;
    // Even with an empty list the dialog can save: it falls back to IQD at the rate 1.
    QTest::newRow("nothing offered") << "USD" << false << "IQD" << "1.0" << true;
}

void TestAccPayrollDialogs::txStartCurrency()
{
    QFETCH(QString, wanted);
    QFETCH(bool, offered);
    QFETCH(QString, code);
    QFETCH(QString, rate);
    QFETCH(bool, rateReadOnly);
    auto *dialog = opened(new AccPayrollTxDialog(m_window.get(), offered ? iqdAndUsd() : QList<AccJsonObject>(), wanted,
                                                 QStringLiteral("payroll.addPayment"), submitTo(m_log)));
    QVERIFY(dialog);
    QCOMPARE(dialog->rateField()->text(), rate);
    // One of the two widgets is visible at a time: the box for the fixed rate of IQD, the field
    // for a rate that can be edited. The field holds the rate in both cases, as the check above
    // reads it while hidden.
    QCOMPARE(dialog->rateBox()->isVisible(), rateReadOnly);
    QCOMPARE(dialog->rateField()->isVisible(), !rateReadOnly);
    dialog->amountField()->setText(QStringLiteral("250.5"));
    save(dialog);
    QCOMPARE(m_log->sent.size(), 1);
    QCOMPARE(asString(m_log->sent.first(), "currency_code"), std::optional<QString>(code));
    // Confirms that the fallback currency does not get in the way of a save and that the fraction
    // of the amount is kept.
    QCOMPARE(asDouble(m_log->sent.first(), "amount"), std::optional<double>(250.5));
}

void TestAccPayrollDialogs::txFigures_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("iqd");
    // The grouped amount is read as 1500, and 1500 times 1480 gives 2,220,000.
    QTest::newRow("grouped amount at 1480") << "USD" << "1,500" << "1480" << "2,220,000 د.ع";
    // 10.25 times 1480.5 is 15,175.125, shown without its fraction as 15,175.
    QTest::newRow("rounded to whole dinars") << "USD" << "10.25" << "1480.5" << "15,175 د.ع";
    // No rate, no equivalent: never the amount at the rate 1.
    QTest::newRow("cleared rate") << "USD" << "75" << "" << "\u2014";
    // A rate of 0 is treated like a missing one and gives the dash, not an equivalent of 0.
    QTest::newRow("rate 0") << "USD" << "75" << "0" << "\u2014";
    // The reverse case: the rate is good but the amount cannot be read, and the equivalent is 0
    // instead of the dash.
    QTest::newRow("unreadable amount") << "USD" << "1,5" << "1480" << "0 د.ع";
    QTest::newRow("IQD is the amount") << "IQD" << "250000" << "1.0" << "250,000 د.ع";
}

void TestAccPayrollDialogs::txFigures()
{
    QFETCH(QString, code);
    QFETCH(QString, amount);
    QFETCH(QString, rate);
    QFETCH(QString, iqd);
    auto *dialog = opened(new AccPayrollTxDialog(m_window.get(), iqdAndUsd(), code, QStringLiteral("payroll.addAdvance"),
                                                 submitTo(m_log)));
    QVERIFY(dialog);
    dialog->amountField()->setText(amount);
    // For IQD the rate is fixed at 1 and its field hidden, so the table's rate is not entered.
    if (code != u"IQD")
        dialog->rateField()->setText(rate);
    // Read without saving: the equivalent follows the two fields as they change.
    QCOMPARE(dialog->equivalentText(), iqd);
}

// An amount Save refuses shows its text under the amount and sends nothing;
// an amount above 0 sends once.
void TestAccPayrollDialogs::txAmount_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("sent");
    QTest::newRow("blank") << "  " << false;
    QTest::newRow("zero") << "0" << false;
    QTest::newRow("negative") << "-500" << false;
    QTest::newRow("comma not a grouping") << "1,5" << false;
    QTest::newRow("twenty digits") << "12345678901234567890" << false;
    // The smallest whole amount passes, while 0 is refused: the limit itself is not allowed.
    QTest::newRow("one") << "1" << true;
}

void TestAccPayrollDialogs::txAmount()
{
    QFETCH(QString, amount);
    QFETCH(bool, sent);
    auto *dialog = opened(new AccPayrollTxDialog(m_window.get(), iqdAndUsd(), QStringLiteral("IQD"),
                                                 QStringLiteral("payroll.addDeduction"), submitTo(m_log)));
    QVERIFY(dialog);
    // The error's line is kept: the buttons stay in place as it comes and goes.
    accSettleLayouts();
    // Taken before any error is shown; the two comparisons below measure against these places.
    const QList<QPoint> buttons = accButtonPlaces(dialog);
    dialog->amountField()->setText(amount);
    save(dialog);
    // Holds for both outcomes: a refused amount is explained under its field, and a successful
    // save brings no snack bar either.
    QVERIFY(snack().isEmpty());
    if (sent) {
        // Exactly one entry, so saving did not submit twice.
        QCOMPARE(m_log->sent.size(), 1);
        QCOMPARE(asDouble(m_log->sent.first(), "amount"), std::optional<double>(1));
        QVERIFY(!dialog->isVisible());
        return;
    }
    QVERIFY(m_log->sent.isEmpty());
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->amountLabel()->errorText(), std::optional<QString>(QStringLiteral("Enter a valid amount greater than zero")));
    accSettleLayouts();
    // With the error now visible the buttons must not have moved, or a second click could miss
    // them.
    QCOMPARE(accButtonPlaces(dialog), buttons);
    // An edit is enough to take the error away; the new text is not checked until the next save.
    accTypeText(dialog->amountField(), QStringLiteral("2"));
    QVERIFY(!dialog->amountLabel()->errorText());
    accSettleLayouts();
    QCOMPARE(accButtonPlaces(dialog), buttons);
    // Refused again, the error follows the language.
    dialog->amountField()->setText(amount);
    // The row's refused amount has replaced the typed text, so this save brings the error back for
    // the language check.
    save(dialog);
    AccLocaleController::instance()->setLocale(AccLocale::ku);
    // Nothing is saved again after the switch: the text already on show has to change by itself.
    QCOMPARE(dialog->amountLabel()->errorText(), std::optional<QString>(accT(QStringLiteral("payroll.amountInvalid"))));
}

void TestAccPayrollDialogs::txSave()
{
    // Rates Save refuses for a foreign currency, then what it sends.
    auto *dialog = opened(new AccPayrollTxDialog(m_window.get(), iqdAndUsd(), QStringLiteral("USD"),
                                                 QStringLiteral("payroll.addPayment"), submitTo(m_log)));
    QVERIFY(dialog);
    // A valid amount, so that the rate is the only thing that can be refused.
    dialog->amountField()->setText(QStringLiteral("100.25"));
    // Empty, zero, negative and unreadable: a foreign currency needs a rate above 0 and does not
    // fall back to 1.
    for (const QString &rate : {QString(), QStringLiteral("0"), QStringLiteral("-1"), QStringLiteral("abc")}) {
        dialog->rateField()->setText(rate);
        save(dialog);
        // The rate is given as the message, to show which pass of the loop failed.
        QVERIFY2(m_log->sent.isEmpty(), qPrintable(rate));
        // Unlike a refused amount, a refused rate is told in the snack bar.
        QCOMPARE(snack(), QStringLiteral("Invalid exchange rate"));
        QVERIFY(dialog->isVisible());
    }
    // The rate accepts grouped thousands as the amount does: "1,480" is sent as 1480.0.
    dialog->rateField()->setText(QStringLiteral("1,480"));
    save(dialog);
    // One entry in total, so none of the four refused attempts left anything behind.
    QCOMPARE(m_log->sent.size(), 1);
    // The date comes from the stopped clock, and untouched notes are sent as an empty text, not as
    // null.
    QCOMPARE(dumped(m_log->sent.first()),
             QStringLiteral(R"({"amount":100.25,"entry_date":"2025-03-15","notes":"","currency_code":"USD","exchange_rate":1480.0})"));
}

void TestAccPayrollDialogs::endDialog()
{
    auto *dialog = opened(new AccPayrollEndDialog(m_window.get(), submitTo(m_log)));
    QVERIFY(dialog);
    // Resigned is chosen from the start, so a save without touching the choice has a status.
    QVERIFY(dialog->resignedChoice()->isChecked());
    QCOMPARE(dialog->dateField()->text(), QStringLiteral("2025-03-15"));
    // Blank: nothing, no word. No date: the date's message.
    dialog->dateField()->setText(QStringLiteral("   "));
    save(dialog);
    QVERIFY(m_log->sent.isEmpty());
    // A blank date is refused without a message, while an impossible one gets a text under its
    // field.
    QVERIFY(!dialog->dateLabel()->errorText());
    // Written in the right form, but February has no 30th day, so the check has to go by the
    // calendar.
    dialog->dateField()->setText(QStringLiteral("2025-02-30"));
    save(dialog);
    QVERIFY(m_log->sent.isEmpty());
    QCOMPARE(dialog->dateLabel()->errorText(), std::optional<QString>(QStringLiteral("Enter a valid date")));
    // Typing keeps to a date's characters.
    dialog->dateField()->edit()->clear();
    accTypeText(dialog->dateField()->edit(), QStringLiteral("2025/4/1x2"));
    // Typing "2025/4/1x2" leaves 2025412: slashes and the letter are dropped while typing, and the
    // result is not turned into a date.
    QCOMPARE(dialog->dateField()->text(), QStringLiteral("2025412"));
    // Month and day may be written with one digit; the body below has them filled up to
    // 2025-04-01.
    dialog->dateField()->setText(QStringLiteral("2025-4-1"));
    // Choosing one and then the other must leave just the last choice, so the body says resigned.
    dialog->terminatedChoice()->click();
    dialog->resignedChoice()->click();
    dialog->notesField()->setPlainText(QStringLiteral("  moved away  "));
    save(dialog);
    QCOMPARE(m_log->sent.size(), 1);
    // The notes are sent without the blanks around them.
    QCOMPARE(dumped(m_log->sent.first()),
             QStringLiteral(R"({"employment_status":"resigned","end_date":"2025-04-01","separation_notes":"moved away"})"));
}

void TestAccPayrollDialogs::refusalKeepsTheDialog()
{
    // Each dialog through its opener: a refusal keeps it open with what was
    // typed; the next save goes through and closes it with what it sent.
    m_log->refuse = true;
    // The results are shared because a coroutine writes them when its dialog closes, which may be
    // after this slot has ended on a failed check.
    auto staff = std::make_shared<std::optional<AccJsonObject>>();
    auto tx = std::make_shared<std::optional<AccJsonObject>>();
    auto end = std::make_shared<std::optional<AccJsonObject>>();
    // Waits for an opener and stores what it returns. It captures nothing and takes both arguments
    // by value, so everything it uses lives in the coroutine itself.
    auto keep = [](QCoro::Task<std::optional<AccJsonObject>> task,
                   std::shared_ptr<std::optional<AccJsonObject>> into) -> QCoro::Task<> {
        *into = co_await std::move(task);
    };
    // One dialog of the loop: how to open it, where its result goes, which field is filled in and
    // with what.
    struct Case
    {
        std::function<QCoro::Task<std::optional<AccJsonObject>>()> open;
        std::shared_ptr<std::optional<AccJsonObject>> result;
        // Gets the dialog by its base class, as it is found in the window, and casts it to the
        // type that this case opens; the pairing of open and field must therefore be right.
        std::function<QLineEdit *(AccSubmitDialog *)> field;
        QString typed;
    };
    const QList<Case> cases = {
        {[this] { return showAccPayrollStaffDialog(m_window.get(), iqdAndUsd(), QStringLiteral("payroll.addStaff"),
                                                   std::nullopt, submitTo(m_log)); },
         staff, [](AccSubmitDialog *d) { return static_cast<AccPayrollStaffDialog *>(d)->nameField(); }, QStringLiteral("Ali")},
        {[this] { return showAccPayrollTxDialog(m_window.get(), iqdAndUsd(), QStringLiteral("IQD"),
                                                QStringLiteral("payroll.addAdvance"), submitTo(m_log)); },
         tx, [](AccSubmitDialog *d) { return static_cast<QLineEdit *>(static_cast<AccPayrollTxDialog *>(d)->amountField()); },
         QStringLiteral("50000")},
        {[this] { return showAccPayrollEndEmploymentDialog(m_window.get(), submitTo(m_log)); },
         end, [](AccSubmitDialog *d) { return static_cast<AccPayrollEndDialog *>(d)->dateField()->edit(); },
         QStringLiteral("2025-03-01")},
    };
    for (const Case &c : cases) {
        // The pass before has switched refusals off, so they are switched on again for each
        // dialog.
        m_log->refuse = true;
        // Emptied for each case, so the count below covers this dialog alone.
        m_log->sent.clear();
        // Not awaited: the opener gives control back while it waits for the user, and the slot
        // then plays the user.
        auto running = keep(c.open(), c.result);
        AccSubmitDialog *dialog = nullptr;
        // The search goes by the base class and would find any submit dialog, so the previous one
        // must be gone, which the end of each pass waits for.
        QVERIFY(accWaitUntil([&] { return (dialog = m_window->findChild<AccSubmitDialog *>()) && dialog->isVisible(); }));
        c.field(dialog)->setText(c.typed);
        save(dialog);
        QCOMPARE(m_log->sent.size(), 1);
        QVERIFY(dialog->isVisible());
        // The text is the message of the 422 answer, passed on as received even though the
        // language is English.
        QCOMPARE(snack(), QStringLiteral("الاسم مستخدم"));
        QCOMPARE(c.field(dialog)->text(), c.typed);
        // The button must be usable again after a refusal, otherwise the user could not try a
        // second time.
        QVERIFY(dialog->actionsRow()->confirmButton()->isEnabled());
        m_log->refuse = false;
        // Called directly and not through the helper: the dialog is deleted after closing, and the
        // helper would go on asking it whether it is saving.
        dialog->save();
        QVERIFY(accWaitUntil([&] { return c.result->has_value(); }));
        // The opener returns the values of the successful attempt, the last in the log. The two
        // stars go through the shared pointer and then the optional.
        QCOMPARE(dumped(**c.result), dumped(m_log->sent.last()));
        // The next pass looks for a submit dialog again and must not find this one on its way out.
        QVERIFY(accWaitUntil([&] { return !m_window->findChild<AccSubmitDialog *>(); }));
    }
}

void TestAccPayrollDialogs::statementPeriod()
{
    // 2024 is a leap year, so February ends on the 29th.
    QCOMPARE(accPayrollMonthRange(2024, 2), (AccPrintPeriod{QStringLiteral("2024-02-01"), QStringLiteral("2024-02-29")}));
    // The end of December has to stay in the same year.
    QCOMPARE(accPayrollMonthRange(2025, 12), (AccPrintPeriod{QStringLiteral("2025-12-01"), QStringLiteral("2025-12-31")}));
    // The outer optional tells whether the dialog has answered at all, the inner one whether it
    // answered with a period or was cancelled.
    auto outcome = std::make_shared<std::optional<std::optional<AccPrintPeriod>>>();
    auto keep = [](QCoro::Task<std::optional<AccPrintPeriod>> task,
                   std::shared_ptr<std::optional<std::optional<AccPrintPeriod>>> into) -> QCoro::Task<> {
        *into = co_await std::move(task);
    };
    auto running = keep(showAccPayrollStaffPrintDialog(m_window.get(), QStringLiteral("2025-03-01"), QString()), outcome);
    AccQuestionDialog *dialog = nullptr;
    QVERIFY(accWaitUntil([&] { return (dialog = m_window->findChild<AccQuestionDialog *>()); }));
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QCOMPARE(dialog->titleLabel()->text(), QStringLiteral("Statement period"));
    // The print button is the last of the question's buttons; its text is checked next.
    QPushButton *print = dialog->buttons().constLast();
    QCOMPARE(print->text(), QStringLiteral("Print employee statement"));
    // The to date is empty: Print does nothing until one is picked.
    print->click();
    QCoreApplication::processEvents();
    // No answer yet, neither a period nor a cancel, so the click has left the dialog waiting.
    QVERIFY(!outcome->has_value());
    auto *view = dialog->findChild<AccPrintPeriodView *>();
    // Queued before the click, so it runs even if the click does not return until the day picker
    // is closed.
    QTimer::singleShot(0, m_window.get(), [this] {
        auto *picker = m_window->findChild<AccDatePickerDialog *>();
        // A failed check here leaves only this function, not the slot; the picker would then stay
        // open and the wait below would fail.
        QVERIFY(picker);
        picker->calendar()->setSelectedDate(QDate(2025, 3, 5));
        picker->buttons()->confirmButton()->click();
    });
    QTest::mouseClick(view->toField()->edit(), Qt::LeftButton);
    // The field is read only after the picker has gone, when the picked day has been taken over.
    QVERIFY(accWaitUntil([this] { return !m_window->findChild<AccDatePickerDialog *>(); }));
    QCOMPARE(view->toField()->text(), QStringLiteral("2025-03-05"));
    print->click();
    // The same button that did nothing before now closes the dialog, as both dates are there.
    QVERIFY(accWaitUntil([&] { return outcome->has_value(); }));
    QCOMPARE(**outcome, (std::optional<AccPrintPeriod>(AccPrintPeriod{QStringLiteral("2025-03-01"), QStringLiteral("2025-03-05")})));
}

void TestAccPayrollDialogs::statementPeriodKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("prints");
    QTest::newRow("Enter prints") << int(Qt::Key_Return) << true;
    // The main Enter key and the one on the keypad have different key codes in Qt, so each gets a
    // row.
    QTest::newRow("Enter of the keypad prints") << int(Qt::Key_Enter) << true;
    QTest::newRow("Escape cancels") << int(Qt::Key_Escape) << false;
}

// From the field that holds the focus: Enter prints the period shown (no
// day picker opens), Escape closes without one.
void TestAccPayrollDialogs::statementPeriodKeys()
{
    QFETCH(int, key);
    QFETCH(bool, prints);
    // As in the slot before, the outer optional is needed to tell a cancel from a dialog that is
    // still open.
    auto outcome = std::make_shared<std::optional<std::optional<AccPrintPeriod>>>();
    auto keep = [](QCoro::Task<std::optional<AccPrintPeriod>> task,
                   std::shared_ptr<std::optional<std::optional<AccPrintPeriod>>> into) -> QCoro::Task<> {
        *into = co_await std::move(task);
    };
    auto running = keep(showAccPayrollStaffPrintDialog(m_window.get(), QStringLiteral("2025-03-01"),
                                                       QStringLiteral("2025-03-31")),
                        outcome);
    AccQuestionDialog *dialog = nullptr;
    QVERIFY(accWaitUntil([&] { return (dialog = m_window->findChild<AccQuestionDialog *>()); }));
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    auto *view = dialog->findChild<AccPrintPeriodView *>();
    view->fromField()->edit()->setFocus();
    // The key goes to the date's own edit, where a mouse click would open the day picker.
    QTest::keyClick(view->fromField()->edit(), Qt::Key(key));
    QVERIFY(accWaitUntil([&] { return outcome->has_value(); }));
    // Checked after the answer, so Enter did not open a picker on its way to the dialog.
    QVERIFY(!m_window->findChild<AccDatePickerDialog *>());
    // Escape gives an answer without a period, even though both dates were filled in.
    QCOMPARE(**outcome, prints ? std::optional<AccPrintPeriod>(AccPrintPeriod{QStringLiteral("2025-03-01"),
                                                                               QStringLiteral("2025-03-31")})
                               : std::nullopt);
}

void TestAccPayrollDialogs::pictures_data()
{
    QTest::addColumn<int>("locale");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QString>("dialog");
    // Shows whether a dialog that is already open takes on a new language, texts and direction
    // included.
    QTest::addColumn<bool>("switched"); // opened in the other language, then switched
    // Two languages by two sizes by four dialogs give 16 pictures, and the switched rows add three
    // for each language, 22 in all.
    for (const auto &[tag, locale] : {std::pair{"ar", AccLocale::ar}, std::pair{"en", AccLocale::en}}) {
        for (const auto &[size, window] : {std::pair{"wide", QSize(1366, 768)}, std::pair{"narrow", QSize(1024, 700)}}) {
            for (const char *dialog : {"staff", "tx", "end", "period"}) {
                // The tag, such as staff_ar_wide, also becomes part of the picture's file name, so
                // it has to be unique.
                QTest::newRow(qPrintable(QStringLiteral("%1_%2_%3").arg(QLatin1String(dialog), QLatin1String(tag), QLatin1String(size))))
                    << int(locale) << window << QString::fromLatin1(dialog) << false;
            }
        }
        for (const char *dialog : {"staff", "tx", "end"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1_%2_switched").arg(QLatin1String(dialog), QLatin1String(tag))))
                << int(locale) << QSize(1366, 768) << QString::fromLatin1(dialog) << true;
        }
    }
}

void TestAccPayrollDialogs::pictures()
{
    ACC_PICTURES_ONLY();
    QFETCH(int, locale);
    QFETCH(QSize, window);
    QFETCH(QString, dialog);
    QFETCH(bool, switched);
    const AccLocale shown(static_cast<AccLocale::Value>(locale));
    // For a switched row the dialog opens in the other language: an Arabic picture starts in
    // English, an English one in Arabic.
    const AccLocale first = switched ? AccLocale(shown == AccLocale::ar ? AccLocale::en : AccLocale::ar) : shown;
    AccLocaleController::instance()->setLocale(first);
    m_window->resize(window);
    QWidget *shot = nullptr;
    // The period itself is of no interest for a picture, so the answer is awaited and dropped.
    auto keepPeriod = [](QCoro::Task<std::optional<AccPrintPeriod>> task) -> QCoro::Task<> { co_await std::move(task); };
    if (dialog == u"staff") {
        auto *staff = opened(new AccPayrollStaffDialog(
            m_window.get(), iqdAndUsd(), QStringLiteral("payroll.editStaff"),
            object(R"({"name":"سارا أحمد","phone":"0770 123 4567","job_title":"كاشير","monthly_salary":750000,"salary_currency":"IQD","hire_date":"2024-06-01"})"),
            submitTo(m_log)));
        // Both refusals, each under its field.
        staff->nameField()->setText(QStringLiteral("  "));
        staff->salaryField()->setText(QStringLiteral("-5"));
        // This save is meant to be refused, as it is the refusal that brings up the texts under
        // the fields.
        save(staff);
        shot = staff;
    } else if (dialog == u"tx") {
        auto *tx = opened(new AccPayrollTxDialog(m_window.get(), iqdAndUsd(), QStringLiteral("USD"),
                                                 QStringLiteral("payroll.addPayment"), submitTo(m_log)));
        // An amount that cannot be read, so the picture shows the amount's error.
        tx->amountField()->setText(QStringLiteral("1,5"));
        tx->notesField()->setPlainText(QStringLiteral("راتب شهر آذار"));
        save(tx);
        shot = tx;
    } else if (dialog == u"end") {
        auto *end = opened(new AccPayrollEndDialog(m_window.get(), submitTo(m_log)));
        end->terminatedChoice()->click();
        // A day that does not exist, so the date's error is in the picture.
        end->dateField()->setText(QStringLiteral("2025-02-30"));
        save(end);
        shot = end;
    } else {
        auto running = keepPeriod(showAccPayrollStaffPrintDialog(m_window.get(), QStringLiteral("2025-03-01"),
                                                                 QStringLiteral("2025-03-31")));
        // This dialog comes from its opener and not from a constructor call, so it has to be
        // looked up in the window.
        QVERIFY(accWaitUntil([&] { return (shot = m_window->findChild<AccQuestionDialog *>()); }));
        QVERIFY(QTest::qWaitForWindowExposed(shot));
    }
    QVERIFY(shot);
    // The switch comes after the refusals, so the errors already on show have to be translated
    // along with the rest.
    if (switched)
        AccLocaleController::instance()->setLocale(shown);
    // The picture is taken only once the look has settled, otherwise it could catch a
    // half-finished layout.
    QVERIFY(accLookSettled(shot));
    const QString name = QStringLiteral("/payroll_dialog_%1.png").arg(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(shot->grab().save(accTestOutputFolder() + name));
    // Closes what is still open, so the period's opener gets its answer before cleanup() destroys
    // the window.
    for (QDialog *open : m_window->findChildren<QDialog *>())
        open->reject();
}

// Unlike a test of plain rules, this one needs the full application, as it shows windows and sends
// mouse and key events.
QTEST_MAIN(TestAccPayrollDialogs)
#include "tst_acc_payroll_dialogs.moc"
