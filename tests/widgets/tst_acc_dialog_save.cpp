/*
 * Presses the kit's Save against a save that the test itself holds open, so the dialog can be
 * checked before, during and after it. init() makes a new window and a new HeldSave for each run,
 * and open() builds the dialog and ties AccDialogSave to them and to a scripted host that collects
 * the messages. A press starts the heldSave coroutine, which counts itself and waits; the test
 * then calls end() and waits until busy() is false. end() has to follow the start of the save,
 * because a signal sent while nothing waits for it is lost.
 */
#include "core/acc_api_exception.h"
#include "core/acc_json.h"
#include "l10n/acc_locale_controller.h"
#include "support/acc_scripted_host.h"
#include "support/acc_test_runner.h"
#include "theme/acc_icons.h"
#include "theme/acc_spinner.h"
#include "theme/acc_theme.h"
#include "widgets/acc_action.h"
#include "widgets/acc_dialog_actions.h"
#include "widgets/acc_dialog_header.h"
#include "widgets/acc_dialog_save.h"
#include "widgets/acc_dialog_shell.h"
#include "widgets/acc_form_kit.h"
#include "widgets/acc_program_look.h"

#include <QCoroSignal>
#include <QDialog>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>

#include <memory>
#include <optional>

// The Save of a data-entry dialog on the kit's runner: the course of a press
// (refusal, the save while the dialog stays open, closing on success, the
// failure's text and the input given back), one save at a time, Cancel and
// the close button while it runs in either look, and Save resting while the
// dialog says it may not save.
namespace {

// A save held until the test lets it end, well or with a failure.
class HeldSave : public QObject
{
    Q_OBJECT

public:
    // Counts the saves that have begun; 0 after a press shows that the press was refused or
    // ignored.
    int started = 0;
    // Read by heldSave() when it resumes; without a value the save ends well.
    std::optional<QString> failure;

    void end(std::optional<QString> failing = std::nullopt)
    {
        failure = std::move(failing);
        // The failure is stored first and the signal comes from a later turn of the event loop, so
        // the coroutine resumes while the test is already waiting and not inside end(). The timer
        // is dropped if this object is deleted before.
        QTimer::singleShot(0, this, [this] { Q_EMIT released(); });
    }

Q_SIGNALS:
    void released();
};

QCoro::Task<> heldSave(HeldSave *held)
{
    // A QCoro task runs at once up to its first wait, so the count is already up when the click
    // that started it returns.
    ++held->started;
    co_await qCoro(held, &HeldSave::released);
    if (held->failure) {
        AccJsonObject answer;
        answer["message"] = held->failure->toStdString();
        // The exception leaves through the awaited task, as a refusal by the service would, and
        // carries the text given to end() as its message.
        throw AccApiException(422, answer);
    }
}

} // namespace

// QTest keeps the values of its columns as QVariant, and the "look" column below holds this enum.
Q_DECLARE_METATYPE(AccDialogSave::Look)

class TestAccDialogSave : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { accApplyProgramLook(qApp); }
    void init()
    {
        AccLocaleController::instance()->setLocale(AccLocale::en);
        m_window = std::make_unique<QWidget>();
        m_window->resize(1280, 800);
        m_window->show();
        m_held = std::make_unique<HeldSave>();
    }
    void cleanup()
    {
        // The dialog goes before the window it stands on and before the HeldSave its task uses.
        // The QPointer is null if the dialog is already gone, and deleting null does nothing.
        delete m_dialog;
        m_window.reset();
        m_held.reset();
    }

    void aPressGoesThroughItsCourse_data();
    void aPressGoesThroughItsCourse();
    void whileItRuns_data();
    void whileItRuns();
    void saveRestsWhileTheDialogSaysNo();

private:
    // Opens a dialog with one field and the kit's Save running `action`
    // (its task the held save unless set).
    void open(AccAction<> action, AccDialogSave::Options options = {});

    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<HeldSave> m_held;
    AccScriptedHost m_host;
    QPointer<AccDialogShell> m_dialog;
    // This pointer and m_save are set anew by each open() and are null before the first one.
    QLineEdit *m_field = nullptr;
    AccDialogSave *m_save = nullptr;
};

void TestAccDialogSave::open(AccAction<> action, AccDialogSave::Options options)
{
    // The host lives as long as the test object, so messages of an earlier run are dropped here.
    m_host.clear();
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    m_field = AccFormKit::inlineTextField();
    m_field->setText(QStringLiteral("typed"));
    column->addWidget(m_field);
    m_dialog = new AccDialogShell(m_window.get(), QStringLiteral("Unit"), AccIcons::payments, body, nullptr, {}, 480);
    // The held save is filled in only when the caller gave neither a task nor an answer. Rows that
    // set just refuse or failureText therefore still run it.
    if (!action.task && !action.answer)
        action.task = [held = m_held.get()] { return heldSave(held); };
    options.host = &m_host;
    m_save = new AccDialogSave(m_dialog, std::move(action), options);
    m_dialog->open();
}

void TestAccDialogSave::aPressGoesThroughItsCourse_data()
{
    // "started" tells a press refused by the form (0) from a save that began and then failed (1).
    // "told" lists the messages that reach the host.
    QTest::addColumn<QString>("course");
    QTest::addColumn<int>("started");
    QTest::addColumn<QStringList>("told");
    QTest::addColumn<bool>("closed");
    QTest::newRow("stored") << "store" << 1 << QStringList() << true;
    QTest::newRow("a problem of the form") << "refuse" << 0 << QStringList{"Enter the code"} << false;
    QTest::newRow("a problem shown on its field") << "quiet" << 0 << QStringList() << false;
    QTest::newRow("refused by the service") << "fail" << 1 << QStringList{"Code taken"} << false;
    QTest::newRow("a text of the dialog's own") << "own" << 1 << QStringList{"The code is in use"} << false;
}

void TestAccDialogSave::aPressGoesThroughItsCourse()
{
    QFETCH(QString, course);
    QFETCH(int, started);
    QFETCH(QStringList, told);
    QFETCH(bool, closed);
    AccAction<> action;
    if (course == QLatin1String("refuse"))
        action.refuse = [] { return std::optional<QString>(QStringLiteral("Enter the code")); };
    // An optional that holds a null text is still a refusal: no save starts, but no message is
    // told either.
    if (course == QLatin1String("quiet"))
        action.refuse = [] { return std::optional<QString>(QString()); };
    // The save fails with "Code taken" here too, and the dialog's own text must take its place in
    // the message.
    if (course == QLatin1String("own"))
        action.failureText = [](std::exception_ptr) { return QStringLiteral("The code is in use"); };
    open(action);
    m_save->actionsRow()->confirmButton()->click();
    QCOMPARE(m_held->started, started);
    // Only a save that began can be ended. Every course but "store" that gets this far fails with
    // the same text.
    if (started)
        m_held->end(course == QLatin1String("store") ? std::nullopt : std::optional<QString>(QStringLiteral("Code taken")));
    QVERIFY(accWaitUntil([this] { return !m_save->busy(); }));
    QTRY_COMPARE(m_host.told(), told);
    QCOMPARE(!m_dialog->isVisible(), closed);
    // A dialog that has not ended has the result 0, which is QDialog::Rejected, so the rows that
    // stay open compare equal as well.
    QCOMPARE(m_dialog->result(), closed ? int(QDialog::Accepted) : int(QDialog::Rejected));
    if (!closed) {
        // The input is given back for another try.
        QCOMPARE(m_field->text(), QStringLiteral("typed"));
        QVERIFY(m_dialog->body()->isEnabled());
        QVERIFY(m_save->actionsRow()->confirmButton()->isEnabled());
        QVERIFY(m_save->actionsRow()->cancelButton()->isEnabled());
    }
}

void TestAccDialogSave::whileItRuns_data()
{
    QTest::addColumn<AccDialogSave::Look>("look");
    QTest::addColumn<bool>("cancelWhileSaving");
    QTest::newRow("header spinner") << AccDialogSave::Look::header << false;
    QTest::newRow("spinner in Save") << AccDialogSave::Look::button << false;
    QTest::newRow("Cancel stays usable") << AccDialogSave::Look::header << true;
}

void TestAccDialogSave::whileItRuns()
{
    QFETCH(AccDialogSave::Look, look);
    QFETCH(bool, cancelWhileSaving);
    // The empty action makes open() put in the held save, which keeps the dialog in its saving
    // state for the checks below.
    open({}, {.look = look, .cancelWhileSaving = cancelWhileSaving});
    AccDialogActions *actions = m_save->actionsRow();
    QCOMPARE(actions->confirmButton()->text(), QStringLiteral("Save"));
    QTest::mouseClick(actions->confirmButton(), Qt::LeftButton);
    QVERIFY(m_save->busy());
    // One save at a time: a second press and a call send nothing.
    actions->confirmButton()->click();
    // A click on a disabled button does nothing in Qt, so it is this direct call that tests
    // whether AccDialogSave itself holds back a second save.
    m_save->trigger();
    QCOMPARE(m_held->started, 1);
    QVERIFY(!actions->confirmButton()->isEnabled());
    QVERIFY(!m_dialog->body()->isEnabled());
    QCOMPARE(actions->cancelButton()->isEnabled(), cancelWhileSaving);
    QToolButton *close = m_dialog->header()->closeButton();
    // In the header look the close button gives way to the spinner; in the button look it stays in
    // sight but disabled, and the spinner stands in Save.
    if (look == AccDialogSave::Look::header) {
        QVERIFY(m_dialog->isLoading());
        QVERIFY(!close->isVisible());
    } else {
        QVERIFY(!m_dialog->isLoading());
        QVERIFY(actions->isConfirmBusy() && actions->confirmSpinner()->isVisible());
        QVERIFY(close->isVisible() && !close->isEnabled());
    }
    // Escape leaves the dialog open during a save in all three rows, even in the one where Cancel
    // may be used.
    QTest::keyClick(m_dialog, Qt::Key_Escape);
    QVERIFY(m_dialog->isVisible());

    if (cancelWhileSaving) {
        // Closes at once; the save goes on and ends without reopening it.
        actions->cancelButton()->click();
        QVERIFY(!m_dialog->isVisible());
        // This save ends well, yet the result must stay Rejected: a late success does not turn the
        // cancelled dialog into an accepted one.
        m_held->end();
        QVERIFY(accWaitUntil([this] { return !m_save->busy(); }));
        QCOMPARE(m_dialog->result(), int(QDialog::Rejected));
        return;
    }
    // A failure is used because a save that ends well would close the dialog, and the controls
    // given back could not be checked.
    m_held->end(QStringLiteral("Code taken"));
    QVERIFY(accWaitUntil([this] { return !m_save->busy(); }));
    QVERIFY(!m_dialog->isLoading() && !actions->isConfirmBusy());
    QCOMPARE(actions->confirmButton()->text(), QStringLiteral("Save"));
    QVERIFY(close->isVisible() && close->isEnabled());
    QTest::keyClick(m_dialog, Qt::Key_Escape);
    QVERIFY(!m_dialog->isVisible());
}

void TestAccDialogSave::saveRestsWhileTheDialogSaysNo()
{
    bool may = false;
    open({.labelKey = QStringLiteral("common.add"), .enabled = [&may] { return may; }});
    QPushButton *save = m_save->actionsRow()->confirmButton();
    QCOMPARE(save->text(), QStringLiteral("Add"));
    QVERIFY(!save->isEnabled());
    // trigger() follows the same condition as the button, so no save starts while `may` is false.
    m_save->trigger();
    QCOMPARE(m_held->started, 0);
    may = true;
    // The button does not watch `may`; the condition is asked again when refresh() is called.
    m_save->refresh();
    QVERIFY(save->isEnabled());
    // Switched while the dialog is open, so the text of Cancel has to change in place. init() sets
    // English again for the next test.
    AccLocaleController::instance()->setLocale(AccLocale::ar);
    QCOMPARE(m_save->actionsRow()->cancelButton()->text(), QStringLiteral("إلغاء"));
    save->click();
    QCOMPARE(m_held->started, 1);
    m_held->end();
    QVERIFY(accWaitUntil([this] { return !m_dialog->isVisible(); }));
}

QTEST_MAIN(TestAccDialogSave)
#include "tst_acc_dialog_save.moc"
