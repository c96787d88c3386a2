#include "widgets/acc_document_form_page.h"

#include "l10n/acc_locale_controller.h"
#include "support/acc_test_runner.h"
#include "theme/acc_theme.h"
#include "widgets/acc_action.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_confirm.h"
#include "widgets/acc_empty_state.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_snack_bar.h"

#include <QApplication>
#include <QCoroSignal>
#include <QCoroTask>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

// The kit's document form as a page meets it: actions busy only after a
// yes, a failure's text shown, leaving with and without changes, view-only
// mode, a failed load with its retry, and the keys of the lines.
namespace {

// Opens once a test lets the task it holds go on.
class Gate : public QObject
{
    Q_OBJECT

Q_SIGNALS:
    void opened();
};

QCoro::Task<> through(QPointer<Gate> gate)
{
    if (gate)
        co_await qCoro(gate.data(), &Gate::opened);
}

QCoro::Task<> refusedByTheService(QString text)
{
    throw std::runtime_error(text.toStdString());
    co_return;
}

// A document that loads in a moment, failing with the texts queued.
class SampleState : public QObject
{
    Q_OBJECT

public:
    bool loading = false;
    std::optional<QString> failure;
    QStringList failures;
    bool changes = false;
    bool viewOnly = false;
    int loads = 0;

    void load()
    {
        ++loads;
        loading = true;
        failure.reset();
        Q_EMIT changed();
        QTimer::singleShot(5, this, [this] {
            loading = false;
            if (!failures.isEmpty())
                failure = failures.takeFirst();
            Q_EMIT changed();
        });
    }

Q_SIGNALS:
    void changed();
};

// A form of the sample document: Remove (asked) holds on the gate, Save
// (which edits) fails with `saveFailure` when set, else closes the form;
// Send asks about the `subject` of the press; Add opens a dialog (held on
// the gate), refusing as a line dialog does while the form is busy.
class SamplePage : public AccDocumentFormPage
{
    Q_OBJECT

public:
    SamplePage(SampleState *state, Gate *gate, QString storeOnLeave, std::function<void()> close,
               bool discardOnLeave = true, AccFormLines linesRule = {})
        : AccDocumentFormPage(QStringLiteral("Sample"), nullptr, nullptr), m_state(state)
    {
        state->setParent(this);
        field = new QLineEdit(content());
        lines = new QWidget(content());
        lines->setFocusPolicy(Qt::StrongFocus);
        connect(state, &SampleState::changed, this, &SamplePage::refresh);
        const QPointer<Gate> held(gate);
        AccAction<> remove{.key = QStringLiteral("remove"), .labelKey = QStringLiteral("common.delete"),
                           .question = {.titleKey = QStringLiteral("common.delete"), .destructive = true},
                           .task =
                               [this, held] {
                                   ++removes;
                                   return through(held);
                               },
                           .doneKey = QStringLiteral("manufacturingIssue.deleted")};
        AccAction<> save{.key = QStringLiteral("save"), .labelKey = QStringLiteral("common.save"),
                         .task = [this] { return saveFailure.isEmpty() ? accDone() : refusedByTheService(saveFailure); },
                         .doneKey = QStringLiteral("common.saved"),
                         .then = close};
        setUpForm({.load = [state] { state->load(); },
                   .loading = [state] { return state->loading; },
                   .errorText = [state] { return state->failure; },
                   .viewOnly = [state] { return state->viewOnly; },
                   .hasChanges = [state] { return state->changes; },
                   .storeOnLeave = std::move(storeOnLeave),
                   .close = close,
                   .discardOnLeave = discardOnLeave,
                   .lines = {.table = lines,
                             .count = [this] { return lineCount; },
                             .selected = [this] { return selectedLine; },
                             .step = [this](int step) { lineKeys << QStringLiteral("step %1").arg(step); },
                             .edit = [this](int index) { lineKeys << QStringLiteral("edit %1").arg(index); },
                             .remove = [this](int index) { lineKeys << QStringLiteral("remove %1").arg(index); },
                             .keypadEnter = linesRule.keypadEnter,
                             .repeats = linesRule.repeats}},
                  {{.action = remove},
                   {.action = save, .edits = true},
                   {.action = {.key = QStringLiteral("send"), .labelKey = QStringLiteral("common.save"),
                               .asking = [this] {
                                   return AccActionQuestion{.titleKey = QStringLiteral("common.save"),
                                                            .textKey = QStringLiteral("common.save"),
                                                            .subject = subject};
                               },
                               .task = [this] {
                                   ++sends;
                                   return accDone();
                               }}},
                   {.action = {.key = QStringLiteral("add"), .labelKey = QStringLiteral("common.add"),
                               .task =
                                   [this, held] {
                                       if (busy())
                                           return accDone();
                                       ++adds;
                                       return addDialog(held);
                                   }},
                    .edits = true,
                    .opens = true}},
                  field, lines, nullptr);
    }

    QLineEdit *field = nullptr;
    // The lines: how many show, the selected one, what their keys did.
    QWidget *lines = nullptr;
    int lineCount = 3;
    std::optional<int> selectedLine = 1;
    QStringList lineKeys;
    QString saveFailure;
    QString subject;
    int removes = 0;
    int sends = 0;
    int adds = 0;
    int addsEnded = 0;

protected:
    void redraw() override { titleLabel()->setText(QStringLiteral("Sample")); }

private:
    QCoro::Task<> addDialog(QPointer<Gate> gate)
    {
        co_await through(gate);
        ++addsEnded;
    }

public:

private:
    SampleState *m_state;
};

} // namespace

class TestAccDocumentFormPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        accApplyProgramLook(qApp);
        AccLocaleController::instance()->setLocale(AccLocale::en);
    }
    void cleanup()
    {
        AccQuestionSeam::setAnswerer({});
        m_page.reset();
    }
    void busyOnlyAfterYes();
    void opensADialogWithoutBusy();
    void failureShowsItsText();
    void leave_data();
    void leave();
    void questionMadeAtPress();
    void viewOnly();
    void retryAfterFailedLoad();
    void linesKeys_data();
    void linesKeys();

private:
    SamplePage *open(QString storeOnLeave = {}, bool viewOnly = false, QStringList failures = {},
                     bool discardOnLeave = true, AccFormLines linesRule = {});
    QString told() const;

    std::unique_ptr<Gate> m_gate;
    SampleState *m_state = nullptr;
    std::unique_ptr<SamplePage> m_page;
    int m_closed = 0;
};

SamplePage *TestAccDocumentFormPage::open(QString storeOnLeave, bool viewOnly, QStringList failures,
                                          bool discardOnLeave, AccFormLines linesRule)
{
    m_closed = 0;
    m_gate = std::make_unique<Gate>();
    m_state = new SampleState;
    m_state->viewOnly = viewOnly;
    m_state->failures = std::move(failures);
    m_page = std::make_unique<SamplePage>(m_state, m_gate.get(), std::move(storeOnLeave), [this] { ++m_closed; },
                                          discardOnLeave, std::move(linesRule));
    m_page->resize(900, 600);
    m_page->show();
    if (!QTest::qWaitForWindowExposed(m_page.get()) || !accWaitUntil([this] { return !m_state->loading; }))
        return nullptr;
    return m_page.get();
}

QString TestAccDocumentFormPage::told() const
{
    const AccSnackBar *bar = AccSnackBar::current(m_page.get());
    return bar ? bar->text() : QString();
}

// While the question is open nothing turns; no runs nothing; after a yes the
// button turns, Back rests and a second press starts nothing until the task
// ends and its done text shows.
void TestAccDocumentFormPage::busyOnlyAfterYes()
{
    SamplePage *page = open();
    QVERIFY(page);
    AccBusyButton *remove = page->actionButton(QStringLiteral("remove"));
    QVERIFY(remove->isVisible() && remove->isEnabled());
    bool busyWhileAsked = true;
    int answer = 0;
    AccQuestionSeam::setAnswerer([&](const AccQuestion &) -> std::optional<int> {
        busyWhileAsked = page->busy() || remove->isBusy();
        return answer;
    });
    QVERIFY(!accRunTask(page->trigger(QStringLiteral("remove"))));
    QVERIFY(!busyWhileAsked);
    QCOMPARE(page->removes, 0);

    answer = 1;
    QTest::mouseClick(remove, Qt::LeftButton);
    QVERIFY(accWaitUntil([page] { return page->busy(); }));
    QVERIFY(!busyWhileAsked);
    QVERIFY(remove->isBusy());
    QVERIFY(!page->backButton()->isEnabled());
    QVERIFY(!accRunTask(page->trigger(QStringLiteral("remove"))));
    QTest::keyClick(page, Qt::Key_Escape);
    QCOMPARE(page->removes, 1);
    QCOMPARE(m_closed, 0);

    Q_EMIT m_gate->opened();
    QVERIFY(accWaitUntil([page] { return !page->busy(); }));
    QVERIFY(!remove->isBusy());
    QVERIFY(page->backButton()->isEnabled());
    QCOMPARE(told(), QStringLiteral("Draft deleted"));
}

// An action that opens a dialog is no run of the bar: its task finds the
// form idle (the stock count's Add item once returned at once, finding its own
// press busy), nothing turns or rests meanwhile, and a second press while the
// dialog is open opens no second one.
void TestAccDocumentFormPage::opensADialogWithoutBusy()
{
    SamplePage *page = open();
    QVERIFY(page);
    AccBusyButton *add = page->actionButton(QStringLiteral("add"));
    QTest::mouseClick(add, Qt::LeftButton);
    QVERIFY(accWaitUntil([page] { return page->adds == 1; }));
    QVERIFY(!page->busy());
    QVERIFY(!add->isBusy());
    QVERIFY(page->backButton()->isEnabled());
    QVERIFY(page->actionButton(QStringLiteral("remove"))->isEnabled());
    QTest::mouseClick(add, Qt::LeftButton);
    QVERIFY(accRunTask(page->trigger(QStringLiteral("add"))));
    QCOMPARE(page->adds, 1);
    // Once the dialog has closed the next press opens it again.
    Q_EMIT m_gate->opened();
    QVERIFY(accWaitUntil([page] { return page->addsEnded == 1; }));
    QTest::mouseClick(add, Qt::LeftButton);
    QCOMPARE(page->adds, 2);
    Q_EMIT m_gate->opened();
    QVERIFY(accWaitUntil([page] { return page->addsEnded == 2; }));
}

// A failed task shows the failure's own text, leaves nothing busy and the
// form open.
void TestAccDocumentFormPage::failureShowsItsText()
{
    SamplePage *page = open();
    QVERIFY(page);
    page->saveFailure = QStringLiteral("The warehouse is closed");
    QVERIFY(!accRunTask(page->trigger(QStringLiteral("save"))));
    QCOMPARE(told(), QStringLiteral("The warehouse is closed"));
    QVERIFY(!page->busy());
    QVERIFY(page->actionButton(QStringLiteral("save"))->isEnabled());
    QCOMPARE(m_closed, 0);
}

void TestAccDocumentFormPage::leave_data()
{
    QTest::addColumn<bool>("escape"); // Escape rather than Back: the same in every case
    QTest::addColumn<bool>("changes");
    QTest::addColumn<QString>("store");  // "": only asks; "fails"; "works"; "fails, kept": fails, never discards
    QTest::addColumn<int>("answer");     // to the discard question: 0 keep editing, 1 discard, -1 dismissed
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QString>("told");

    for (const bool escape : {false, true}) {
        const auto row = [escape](const char *name) -> QTestData & {
            return QTest::addRow("%s, %s", escape ? "escape" : "back", name) << escape;
        };
        row("no changes") << false << "" << 0 << false << true << "";
        row("changes, keep editing") << true << "" << 0 << true << false << "";
        row("changes, discard") << true << "" << 1 << true << true << "";
        row("changes, dismissed") << true << "" << -1 << true << false << "";
        row("stored first") << true << "works" << 0 << false << true << "Saved";
        row("store fails, discard") << true << "fails" << 1 << true << true << "The service is down";
        row("store fails, stay") << true << "fails" << 0 << true << false << "The service is down";
        row("store fails, form keeps it") << true << "fails, kept" << 1 << false << false << "The service is down";
    }
}

// Back (and Escape, alike) with nothing typed leaves at once; with changes
// it stores them first where the form does, and asks whether to discard them
// when that fails or the form cannot store them; a form that keeps unstored
// work stays.
void TestAccDocumentFormPage::leave()
{
    QFETCH(bool, escape);
    QFETCH(bool, changes);
    QFETCH(QString, store);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, closed);
    QFETCH(QString, told);
    SamplePage *page = open(store.isEmpty() ? QString() : QStringLiteral("save"), false, {}, store != u"fails, kept");
    QVERIFY(page);
    m_state->changes = changes;
    if (store.startsWith(u"fails"))
        page->saveFailure = QStringLiteral("The service is down");
    QStringList questions;
    AccQuestionSeam::setAnswerer([&](const AccQuestion &question) -> std::optional<int> {
        questions << question.title;
        return answer < 0 ? std::nullopt : std::optional<int>(answer);
    });
    if (escape)
        QTest::keyClick(page->field, Qt::Key_Escape);
    else
        QTest::mouseClick(page->backButton(), Qt::LeftButton);
    // The leave has run to its end: nothing it does comes later.
    QVERIFY(accWaitUntil([&] { return !page->leaving(); }));
    QCOMPARE(questions, asked ? QStringList{QStringLiteral("Discard your changes?")} : QStringList());
    QCOMPARE(m_closed, closed ? 1 : 0);
    QCOMPARE(this->told(), told);
}

// A question made at the press reads what holds then, for a press of the
// button and for trigger() alike; no runs nothing.
void TestAccDocumentFormPage::questionMadeAtPress()
{
    SamplePage *page = open();
    QVERIFY(page);
    QStringList asked;
    int answer = 1;
    AccQuestionSeam::setAnswerer([&](const AccQuestion &question) -> std::optional<int> {
        asked << question.text;
        return answer;
    });
    page->subject = QStringLiteral("CNT-1");
    QTest::mouseClick(page->actionButton(QStringLiteral("send")), Qt::LeftButton);
    QVERIFY(accWaitUntil([page] { return page->sends == 1; }));
    page->subject = QStringLiteral("CNT-2");
    QVERIFY(accRunTask(page->trigger(QStringLiteral("send"))));
    answer = 0;
    QVERIFY(!accRunTask(page->trigger(QStringLiteral("send"))));
    QCOMPARE(asked, (QStringList{QStringLiteral("Save\nCNT-1"), QStringLiteral("Save\nCNT-2"),
                                 QStringLiteral("Save\nCNT-2")}));
    QCOMPARE(page->sends, 2);
}

// A view-only form shows no editing action and runs none when asked, and
// Escape (as Back) leaves at once even with changes.
void TestAccDocumentFormPage::viewOnly()
{
    SamplePage *page = open(QStringLiteral("save"), true);
    QVERIFY(page);
    m_state->changes = true;
    page->refresh();
    QVERIFY(!page->actionButton(QStringLiteral("save"))->isVisible());
    QVERIFY(page->actionButton(QStringLiteral("remove"))->isVisible());
    QVERIFY(!accRunTask(page->trigger(QStringLiteral("save"))));
    QVERIFY(told().isEmpty());
    QTest::keyClick(page, Qt::Key_Escape);
    QVERIFY(accWaitUntil([this] { return m_closed == 1; }));
}

// A load that fails shows its text and a retry instead of the form (no
// action shows, none runs, Back leaves at once); the retry loads again and the form
// shows.
void TestAccDocumentFormPage::retryAfterFailedLoad()
{
    SamplePage *page = open({}, false, {QStringLiteral("The draft could not be read")});
    QVERIFY(page);
    QVERIFY(page->errorState()->isVisible());
    QCOMPARE(page->errorState()->message(), QStringLiteral("The draft could not be read"));
    QVERIFY(!page->titleLabel()->isVisible());
    QVERIFY(!page->actionButton(QStringLiteral("save"))->isVisible());
    QVERIFY(!accRunTask(page->trigger(QStringLiteral("save"))));
    m_state->changes = true;
    accRunTask(page->leave());
    QCOMPARE(m_closed, 1);
    QVERIFY(page->errorState()->actionButton());
    QTest::mouseClick(page->errorState()->actionButton(), Qt::LeftButton);
    QVERIFY(accWaitUntil([this] { return m_state->loads == 2 && !m_state->loading; }));
    QVERIFY(!page->errorState()->isVisible());
    QVERIFY(page->field->isVisible());
    QVERIFY(page->actionButton(QStringLiteral("save"))->isVisible());
}

void TestAccDocumentFormPage::linesKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("keypad");
    QTest::addColumn<bool>("repeat");
    // The form's rule: the keypad's Enter edits, a held key acts again.
    QTest::addColumn<bool>("keypadEnter");
    QTest::addColumn<bool>("repeats");
    QTest::addColumn<QString>("form");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QStringList>("did");
    const QStringList nothing;
    QTest::newRow("down") << int(Qt::Key_Down) << false << false << true << true << "" << true
                          << QStringList{"step 1"};
    QTest::newRow("up") << int(Qt::Key_Up) << false << false << true << true << "" << true << QStringList{"step -1"};
    QTest::newRow("return edits") << int(Qt::Key_Return) << false << false << true << true << "" << true
                                  << QStringList{"edit 1"};
    QTest::newRow("keypad enter edits") << int(Qt::Key_Enter) << true << false << true << true << "" << true
                                        << QStringList{"edit 1"};
    QTest::newRow("keypad enter passes on") << int(Qt::Key_Enter) << true << false << false << true << "" << false
                                            << nothing;
    QTest::newRow("delete removes") << int(Qt::Key_Delete) << false << false << true << true << "" << true
                                    << QStringList{"remove 1"};
    QTest::newRow("held down walks") << int(Qt::Key_Down) << false << true << true << true << "" << true
                                     << QStringList{"step 1"};
    QTest::newRow("held down once") << int(Qt::Key_Down) << false << true << true << false << "" << false << nothing;
    QTest::newRow("other keys pass on") << int(Qt::Key_Backspace) << false << false << true << true << "" << false
                                        << nothing;
    QTest::newRow("no selection") << int(Qt::Key_Delete) << false << false << true << true << "unselected" << true
                                  << nothing;
    QTest::newRow("no line") << int(Qt::Key_Down) << false << false << true << true << "empty" << false << nothing;
    QTest::newRow("view-only walks") << int(Qt::Key_Down) << false << false << true << true << "viewonly" << true
                                     << QStringList{"step 1"};
    QTest::newRow("view-only keeps") << int(Qt::Key_Delete) << false << false << true << true << "viewonly" << true
                                     << nothing;
    QTest::newRow("busy keeps") << int(Qt::Key_Return) << false << false << true << true << "busy" << true << nothing;
}

// The keys of the lines table: the arrows walk, Enter edits and Delete
// removes the selected line, as the form's rule says.
void TestAccDocumentFormPage::linesKeys()
{
    QFETCH(int, key);
    QFETCH(bool, keypad);
    QFETCH(bool, repeat);
    QFETCH(bool, keypadEnter);
    QFETCH(bool, repeats);
    QFETCH(QString, form);
    QFETCH(bool, taken);
    QFETCH(QStringList, did);
    SamplePage *page = open({}, form == u"viewonly", {}, true, {.keypadEnter = keypadEnter, .repeats = repeats});
    QVERIFY(page);
    if (form == u"unselected")
        page->selectedLine.reset();
    if (form == u"empty")
        page->lineCount = 0;
    if (form == u"busy") {
        // Remove holds on the gate.
        AccQuestionSeam::setAnswerer([](const AccQuestion &) { return std::optional<int>(1); });
        page->trigger(QStringLiteral("remove"));
        QVERIFY(accWaitUntil([page] { return page->busy(); }));
    }
    QKeyEvent press(QEvent::KeyPress, key, keypad ? Qt::KeypadModifier : Qt::NoModifier, QString(), repeat);
    QCOMPARE(page->onLinesKey(&press), taken);
    QCOMPARE(page->lineKeys, did);
    // A key reaches them from the table itself; a release does nothing.
    if (!repeat && taken && form.isEmpty()) {
        page->lineKeys.clear();
        QTest::keyClick(page->lines, Qt::Key(key), keypad ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(page->lineKeys, did);
    }
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QVERIFY(!page->onLinesKey(&release));
    if (form == u"busy") {
        Q_EMIT m_gate->opened();
        QVERIFY(accWaitUntil([page] { return !page->busy(); }));
    }
}

QTEST_MAIN(TestAccDocumentFormPage)
#include "tst_acc_document_form_page.moc"
