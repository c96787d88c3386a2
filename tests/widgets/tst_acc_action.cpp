#include "core/acc_api_client.h"
#include "core/acc_settled.h"
#include "core/acc_json_coercion.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "support/acc_page_bench.h"
#include "support/acc_sample_list_page.h"
#include "support/acc_scripted_host.h"
#include "support/acc_standin.h"
#include "support/acc_test_runner.h"
#include "theme/acc_icons.h"
#include "theme/acc_theme.h"
#include "widgets/acc_action.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_confirm.h"
#include "widgets/acc_host.h"
#include "widgets/acc_data_table.h"
#include "widgets/acc_list_page.h"
#include "widgets/acc_pagination_bar.h"
#include "widgets/acc_program_look.h"
#include "widgets/acc_snack_bar.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QtTest>

#include <memory>
#include <stdexcept>

// Actions as the kit runs them: the course of a press (refusal, question,
// task, done text, what follows), a second press while one runs, groups that
// exclude each other, reads that end with their owner, the buttons that
// follow the runner, and the actions of a list on its rows.
namespace {

// Used both as the key a reply is scripted under and as the key requests are counted by, so a test
// and the coroutines below must share the one constant.
const QByteArray kPost = "/api/v1/accounting/sample/post";
const QByteArray kRead = "/api/v1/accounting/sample/read";

// Drops the answer, for actions that only need to know that the post succeeded. The client is held
// as a raw pointer across the wait, so the bench that owns it has to outlive the run.
QCoro::Task<> postVia(AccApiClient *client)
{
    co_await client->post(QString::fromLatin1(kPost), AccJsonObject());
}

// The same post with its answer kept, for actions that make a text from it or hand it on.
QCoro::Task<AccJsonObject> postAnswer(AccApiClient *client)
{
    co_return co_await client->post(QString::fromLatin1(kPost), AccJsonObject());
}

// Asks, as a task may do by itself, then posts on yes.
QCoro::Task<> askThenPost(AccHost *host, AccQuestion question, AccApiClient *client)
{
    // The question is a by-value parameter, so the coroutine keeps its own copy while it waits for
    // the reply to it.
    const bool yes = co_await accConfirmed(host, std::move(question));
    if (yes)
        co_await client->post(QString::fromLatin1(kPost), AccJsonObject());
}

// A read rather than a write, needed by readsEndWithTheOwner: there the request is expected to be
// aborted together with the runner's owner.
QCoro::Task<> readVia(AccApiClient *client)
{
    co_await client->get(QString::fromLatin1(kRead));
}

// A settle whose read fails.
QCoro::Task<AccSettled> failedSettle()
{
    throw std::runtime_error("no answer");
    // Not reached, but the co_return makes this function a coroutine. The exception is therefore
    // kept in the task and comes out where the settle is awaited, not at the call.
    co_return AccSettled::stored();
}

} // namespace

// Qt Test calls init() and cleanup() around every data row, so no row sees the requests, questions
// or unsure marks of another.
class TestAccAction : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once before the first test; the look belongs to the application, not to a single
    // window.
    void initTestCase() { accApplyProgramLook(qApp); }
    void init()
    {
        // Set again for each row because the expected texts are English and buttonsFollowTheRunner
        // switches to Arabic partway; a check failing there would leave the language changed for
        // the next test.
        AccLocaleController::instance()->setLocale(AccLocale::en);
        m_bench = std::make_unique<AccPageBench>();
        m_owner = new QObject;
        m_host = std::make_unique<AccScriptedHost>();
        m_runner = new AccActionRunner(m_owner, m_host.get());
    }
    void cleanup()
    {
        // Waits for the bench to come to rest first, since a run still under way would go on using
        // the pointers released below.
        QVERIFY(m_bench->settle());
        // Null after readsEndWithTheOwner, where deleting it does nothing. The owner goes before
        // the host, whose raw pointer the runner was given, and the bench goes last because the
        // tasks captured its client.
        delete m_owner;
        m_host.reset();
        m_bench.reset();
    }

    void aPressGoesThroughItsSteps_data()
    {
        // The name of the course decides which members the test sets on its action; the other
        // columns are the scripted reply to the question, the service's status and the expected
        // records.
        QTest::addColumn<QString>("course");
        // The index of the choice taken: 0 is the cancelling one, 1 the action's own, and an empty
        // value is a question closed without a choice.
        QTest::addColumn<std::optional<int>>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("posts");
        QTest::addColumn<QStringList>("told");
        QTest::addColumn<bool>("followed");
        const std::optional<int> yes = 1;
        QTest::newRow("refused") << "refuse" << yes << 200 << 0 << 0 << QStringList{"Posted ones cannot"} << false;
        // A refusal with an empty text still ends the press, but nothing is told.
        QTest::newRow("refused quietly") << "quiet" << yes << 200 << 0 << 0 << QStringList() << false;
        QTest::newRow("cancelled") << "ask" << std::optional<int>(0) << 200 << 1 << 0 << QStringList() << false;
        // No choice at all has to end the press just as choice 0 does, without a post or a text.
        QTest::newRow("dismissed") << "ask" << std::optional<int>() << 200 << 1 << 0 << QStringList() << false;
        QTest::newRow("done") << "ask" << yes << 200 << 1 << 1 << QStringList{"Purchase posted"} << true;
        QTest::newRow("a question made after the refusal") << "made" << yes << 200 << 1 << 1
                                                          << QStringList{"Purchase posted"} << true;
        QTest::newRow("done without a question") << "plain" << yes << 200 << 0 << 1 << QStringList{"Purchase posted"} << true;
        QTest::newRow("its answer's text") << "answer" << yes << 200 << 0 << 1 << QStringList{"3 linked"} << true;
        // The post counts as 1 here because the request did reach the service. Its message is told
        // in place of the done text, and the follow-up is left out.
        QTest::newRow("refused by the service") << "ask" << yes << 422 << 1 << 1 << QStringList{"Already posted"}
                                                << false;
        // The service answers "Already posted" in this row too, so the told "Code taken" shows
        // that the action's own failure text takes its place.
        QTest::newRow("a text of its own") << "own" << yes << 422 << 0 << 1 << QStringList{"Code taken"} << false;
    }
    void aPressGoesThroughItsSteps()
    {
        QFETCH(QString, course);
        QFETCH(std::optional<int>, answer);
        QFETCH(int, status);
        QFETCH(int, asked);
        QFETCH(int, posts);
        QFETCH(QStringList, told);
        QFETCH(bool, followed);
        AccStandin &standin = m_bench->standin();
        // Every 200 row gets the same body; only the "answer" course reads the 3 in it.
        standin.script("POST", kPost,
                       status == 200 ? AccStandinReply::json(200, {{"linked", 3}})
                                     : AccStandinReply::message(status, QStringLiteral("Already posted")));
        // Set even for rows that should ask nothing: a question asked by mistake would be answered
        // and then show up in the asked count.
        m_host->answer(answer);
        bool then = false;
        AccApiClient *client = &m_bench->service().client();
        // Designated initializers have to follow the order in which the members are declared.
        // `then` may be captured by reference because the run ends before this function returns.
        AccAction<> action{.key = QStringLiteral("post"), .doneKey = QStringLiteral("purchases.postSuccess"),
                           .then = [&then] { then = true; }};
        // Three results of a refusal are covered: a text stops the press and is told, an empty
        // text stops it silently, and no value (in the "made" course) lets it go on.
        if (course == u"refuse")
            action.refuse = [] { return std::optional<QString>(QStringLiteral("Posted ones cannot")); };
        if (course == u"quiet")
            action.refuse = [] { return std::optional<QString>(QString()); };
        // The two refusing courses get a question as well. Their expected count of 0 asked thus
        // proves that the refusal is looked at before the question.
        if (course != u"plain" && course != u"answer" && course != u"own" && course != u"made")
            action.question = {.titleKey = QStringLiteral("purchases.post"),
                               .textKey = QStringLiteral("purchases.postConfirm")};
        if (course == u"made") {
            // Made from what the refusal read: made before it, it asks nothing.
            auto read = std::make_shared<bool>(false);
            // Shared rather than captured by reference or by value: both lambdas are copied with
            // the action and must still see the same flag.
            action.refuse = [read] {
                *read = true;
                return std::optional<QString>();
            };
            // If this ran before the refusal, the flag would still be false, an empty question
            // would come back, and the row's expected count of 1 asked would not be met.
            action.asking = [read] {
                return *read ? AccActionQuestion{.titleKey = QStringLiteral("purchases.post"),
                                                 .textKey = QStringLiteral("purchases.postConfirm")}
                             : AccActionQuestion();
            };
        }
        // This course sets `answer` instead of `task`. For {"linked": 3} the lambda gives "3
        // linked", and that alone is told although the action also has a done text.
        if (course == u"answer")
            action.answer = [client] {
                return accAnswerText(postAnswer(client), [](const AccJsonObject &answer) {
                    return QString::number(asInt(answer, "linked").value_or(0)) + QStringLiteral(" linked");
                });
            };
        else
            action.task = [client] { return postVia(client); };
        // Receives the failure as an exception pointer; whatever it returns is told instead of the
        // service's message.
        if (course == u"own")
            action.failureText = [](std::exception_ptr) { return QStringLiteral("Code taken"); };

        accRunTask(m_runner->run(action));
        QCOMPARE(m_host->asked().size(), asked);
        // Guarded because first() may not be called on an empty list.
        if (asked) {
            QCOMPARE(m_host->asked().first().title, QStringLiteral("Post"));
            // The last choice is the action's own and is labelled like the title, which is why
            // index 1 means yes in the rows above.
            QCOMPARE(m_host->asked().first().choices.last(), QStringLiteral("Post"));
        }
        QCOMPARE(standin.requestsTo(kPost), posts);
        QCOMPARE(m_host->told(), told);
        QCOMPARE(then, followed);
        // Holds for every row: refused, cancelled and failed runs must free the key too, or the
        // button could not be pressed a second time.
        QVERIFY(!m_runner->isRunning(QStringLiteral("post")));
        QVERIFY(m_runner->canStart(QStringLiteral("post"), QString()));
    }

    // A task's answer reaches what follows, after its text is told; a
    // failure tells its text and hands nothing on.
    void anAnswerReachesWhatFollows_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("told");
        // A list rather than a number, so that nothing handed on differs from a handed 0, and a
        // follow-up called twice would show as two entries.
        QTest::addColumn<QList<qint64>>("handed");
        QTest::newRow("done") << 200 << QStringList{"3 linked"} << QList<qint64>{3};
        QTest::newRow("failed") << 422 << QStringList{"Already posted"} << QList<qint64>();
    }
    void anAnswerReachesWhatFollows()
    {
        QFETCH(int, status);
        QFETCH(QStringList, told);
        QFETCH(QList<qint64>, handed);
        m_bench->standin().script("POST", kPost,
                                  status == 200 ? AccStandinReply::json(200, {{"linked", 3}})
                                                : AccStandinReply::message(status, QStringLiteral("Already posted")));
        AccApiClient *client = &m_bench->service().client();
        QList<qint64> followed;
        AccAction<> action{.key = QStringLiteral("link")};
        // Fills the action from three parts: the task that yields an answer, the text made from
        // that answer, and the step that receives it afterwards. The template argument is the
        // answer's type.
        accThenAnswer<AccJsonObject>(
            action, [client] { return postAnswer(client); },
            [](const AccJsonObject &answer) {
                return QString::number(asInt(answer, "linked").value_or(0)) + QStringLiteral(" linked");
            },
            [&followed, this](AccJsonObject answer) {
                // One text already told at this point proves the order. A failing check returns
                // from the lambda only, but `followed` then stays empty and the last comparison
                // fails as well.
                QCOMPARE(m_host->told().size(), 1);
                followed << asInt(answer, "linked").value_or(0);
            });
        accRunTask(m_runner->run(action));
        QCOMPARE(m_host->told(), told);
        // With status 200 the 3 from the body arrives here; with 422 the list stays empty, since
        // the task threw before there was an answer.
        QCOMPARE(followed, handed);
    }

    // A write whose answer was lost is settled before anything more, as its
    // settle finds it: stored (told by its number, followed as after its
    // answer), not stored (the next press sends it without a question),
    // unsure (named, and the next press asks first: no sends nothing, yes
    // sends it once), the settle failing or missing (unsure, unnamed), or a
    // step of a longer press (told, the press's own follow-up left out).
    void aLostAnswerIsSettled_data()
    {
        // Names what the settle reports for the lost write. The value "missing" leaves the action
        // without a settle at all.
        QTest::addColumn<QString>("found");
        QTest::addColumn<QStringList>("told");
        QTest::addColumn<bool>("followed");
        QTest::addColumn<QString>("nextQuestion"); // "" : the next press asks nothing
        // The code points U+2066 and U+2069 isolate the number as left-to-right text, so it keeps
        // its order inside a right-to-left sentence. They are part of the string, and an expected
        // text without them would not match.
        QTest::newRow("stored") << "stored" << QStringList{"Saved as \u2066RCV-00022\u2069."} << true << "";
        // With no number to name, the text falls back to the action's own done text.
        QTest::newRow("stored without a number") << "done" << QStringList{"Purchase posted"} << true << "";
        // Tells the same text as the "stored" row but expects no follow-up; the difference comes
        // from `finished` being false.
        QTest::newRow("a step of the press") << "step" << QStringList{"Saved as \u2066RCV-00022\u2069."} << false
                                              << "";
        QTest::newRow("not stored") << "none"
                                    << QStringList{"The connection was lost and nothing was stored. You can try "
                                                   "again."}
                                    << false << "";
        QTest::newRow("two found")
            << "two"
            << QStringList{"The connection was lost before the answer. This may already be stored as "
                           "\u2066RCV-00022\u2069, \u2066RCV-00023\u2069."}
            << false << "This may already be stored as \u2066RCV-00022\u2069, \u2066RCV-00023\u2069. Save again?";
        // A settle that throws and one that is missing have to look alike: the same warning, and a
        // next question that names no document.
        QTest::newRow("the read failed") << "failed"
                                         << QStringList{"The connection was lost before the answer. The document may "
                                                        "have been saved: check the list before trying again."}
                                         << false << "This may already be stored. Save again?";
        QTest::newRow("no settle") << "missing"
                                   << QStringList{"The connection was lost before the answer. The document may "
                                                  "have been saved: check the list before trying again."}
                                   << false << "This may already be stored. Save again?";
        // Counts as settled although nothing is said to be stored, so the next press goes out
        // without a question.
        QTest::newRow("shown again") << "shown"
                                     << QStringList{"The connection was lost before the answer. What is shown now "
                                                    "is what the service holds."}
                                     << false << "";
    }
    void aLostAnswerIsSettled()
    {
        QFETCH(QString, found);
        QFETCH(QStringList, told);
        QFETCH(bool, followed);
        QFETCH(QString, nextQuestion);
        AccStandin &standin = m_bench->standin();
        // The scripted reply is a success. The loss is ordered separately below and hits one
        // write, which lets the later presses of the same action succeed.
        standin.script("POST", kPost, AccStandinReply::json(200, AccJson::object()));
        AccApiClient *client = &m_bench->service().client();
        // Counters rather than flags, so that a follow-up run twice would be noticed.
        int then = 0;
        int handedOn = 0;
        AccAction<> action{.key = QStringLiteral("save"), .task = [client] { return postVia(client); },
                           .doneKey = QStringLiteral("purchases.postSuccess"), .then = [&then] { ++then; }};
        if (found != u"missing") {
            // A plain lambda that returns a task and is no coroutine itself, so its captures are
            // read before anything is suspended.
            action.settle = [found, &handedOn]() -> QCoro::Task<AccSettled> {
                if (found == u"failed")
                    return failedSettle();
                AccSettled settled = AccSettled::shown();
                // Both rows carry the number and a callback of their own, which stands for handing
                // the lost answer on.
                if (found == u"stored" || found == u"step")
                    settled = AccSettled::stored(QStringLiteral("RCV-00022"), [&handedOn] { ++handedOn; });
                else if (found == u"done")
                    settled = AccSettled::stored();
                else if (found == u"none")
                    settled = AccSettled::notStored();
                else if (found == u"two")
                    settled = AccSettled::unsure({QStringLiteral("RCV-00022"), QStringLiteral("RCV-00023")});
                // False only for "step": the callback above still runs, so handedOn is 1, while
                // the press's `then` stays at 0.
                settled.finished = found != u"step";
                return accSettledAs(settled);
            };
        }
        // Has to be set before the run, as it applies to the next write only.
        standin.loseNextWriteAnswer();
        accRunTask(m_runner->run(action));
        // The request did arrive once and just its answer was lost; the runner must not send it
        // again by itself.
        QCOMPARE(standin.requestsTo(kPost), 1);
        QCOMPARE(m_host->told(), told);
        QCOMPARE(then, followed ? 1 : 0);
        QCOMPARE(handedOn, found == u"stored" || found == u"step" ? 1 : 0);
        // Settling asks nothing on its own; the question belongs to the press after it.
        QVERIFY(m_host->asked().isEmpty());
        QCOMPARE(m_runner->isUnsure(QStringLiteral("save")), !nextQuestion.isEmpty());

        // The next press: asked first when unsure; no sends nothing and asks again later.
        m_host->answer(0);
        accRunTask(m_runner->run(action));
        QCOMPARE(m_host->asked().size(), nextQuestion.isEmpty() ? 0 : 1);
        // Without a question the second press posts, giving 2. With one, the scripted 0 cancels it
        // and the count stays at 1.
        QCOMPARE(standin.requestsTo(kPost), nextQuestion.isEmpty() ? 2 : 1);
        if (nextQuestion.isEmpty())
            return;
        QCOMPARE(m_host->asked().first().text, nextQuestion);
        QCOMPARE(m_host->asked().first().choices, (QStringList{QStringLiteral("Cancel"), QStringLiteral("Save")}));
        // The third press is asked again, since a no leaves the action unsure. Answered yes it
        // posts, giving 2 requests, and the answer that now arrives clears the mark.
        m_host->answer(1);
        accRunTask(m_runner->run(action));
        QCOMPARE(standin.requestsTo(kPost), 2);
        QVERIFY(!m_runner->isUnsure(QStringLiteral("save")));
        // A fourth press checks that the mark is really gone: still 2 questions asked, but 3
        // requests sent.
        accRunTask(m_runner->run(action));
        QCOMPARE(m_host->asked().size(), 2);
        QCOMPARE(standin.requestsTo(kPost), 3);
    }

    // One task per action, and one per group: a second press of it, or of
    // another of its group, starts nothing while it runs.
    void aSecondPressStartsNothing()
    {
        AccStandin &standin = m_bench->standin();
        // Holding the reply keeps the first run open for as long as the test needs to press again.
        standin.script("POST", kPost, AccStandinReply::json(200, AccJson::object()).heldBack());
        AccApiClient *client = &m_bench->service().client();
        const AccAction<> post{.key = QStringLiteral("post"), .group = QStringLiteral("document"),
                               .task = [client] { return postVia(client); }};
        // A copy keeps the group and the task. With only the key changed, it can be stopped by
        // nothing but the shared group.
        AccAction<> remove = post;
        remove.key = QStringLiteral("delete");
        int changes = 0;
        connect(m_runner, &AccActionRunner::changed, this, [&changes] { ++changes; });

        // The task is kept in a variable because it cannot end before the reply is released;
        // running it to its end here would wait for that reply.
        QCoro::Task<> first = m_runner->run(post);
        QVERIFY(accWaitUntil([&] { return standin.heldCount() == 1; }));
        QVERIFY(m_runner->isRunning(QStringLiteral("post")));
        QVERIFY(m_runner->isGroupBusy(QStringLiteral("document")));
        // Both calls come back while the reply is still held, which they could not do if they had
        // posted and waited.
        accRunTask(m_runner->run(post));
        accRunTask(m_runner->run(remove));
        QCOMPARE(standin.requestsTo(kPost), 1);
        QVERIFY(!m_runner->isRunning(QStringLiteral("delete")));

        QCOMPARE(standin.releaseHeld(), 1);
        accRunTask(std::move(first));
        QVERIFY(!m_runner->isRunning(QStringLiteral("post")) && !m_runner->isGroupBusy(QStringLiteral("document")));
        // At least one signal for the start and one for the end of the run; how many more are sent
        // is left open.
        QVERIFY(changes >= 2);
        // Free again.
        standin.clearScripts();
        // The held reply had to be dropped first, or this run would wait as well. The count goes
        // from 1 to 2 although the key is another one, as the group is free.
        accRunTask(m_runner->run(remove));
        QCOMPARE(standin.requestsTo(kPost), 2);
    }

    // The reads of a task belong to its owner: they are aborted when it goes,
    // and nothing is told or followed.
    void readsEndWithTheOwner()
    {
        AccStandin &standin = m_bench->standin();
        standin.script("GET", kRead, AccStandinReply::json(200, AccJson::object()).heldBack());
        AccApiClient *client = &m_bench->service().client();
        bool then = false;
        QCoro::Task<> run = m_runner->run({.key = QStringLiteral("print"), .task = [client] { return readVia(client); },
                                           .doneKey = QStringLiteral("common.saved"),
                                           .then = [&then] { then = true; }});
        // The owner must go while the read is really open; deleted earlier, there would be no
        // request to abort.
        QVERIFY(accWaitUntil([&] { return standin.heldCount() == 1; }));
        delete m_owner;
        // Cleared so that cleanup() does not delete it a second time.
        m_owner = nullptr;
        // Reaches 0 once the client's side has closed the connection, which is how the abort shows
        // at the service.
        QVERIFY(accWaitUntil([&] { return standin.heldOpen() == 0; }));
        // The run has to end and not wait for ever, even though its answer will never come.
        accRunTask(std::move(run));
        // Nothing is left to release, so no late reply can bring the told text or the follow-up
        // about.
        QCOMPARE(standin.releaseHeld(), 0);
        QVERIFY(!then);
        QCOMPARE(m_host->told(), QStringList());
    }

    // A bar's buttons: labelled in the current language, resting while their
    // action cannot start or is not enabled, turning while it runs.
    void buttonsFollowTheRunner()
    {
        QWidget bar;
        auto *buttons = new AccActionButtons(m_runner, &bar);
        AccStandin &standin = m_bench->standin();
        standin.script("POST", kPost, AccStandinReply::json(200, AccJson::object()).heldBack());
        AccApiClient *client = &m_bench->service().client();
        // Read through the reference in the action's `enabled`, so the test can change it after
        // the button has been added.
        bool enabled = true;
        AccBusyButton *save = buttons->add({.key = QStringLiteral("save"), .labelKey = QStringLiteral("common.save"),
                                            .glyph = AccIcons::save, .kind = AccButtonKind::filled,
                                            .objectName = QStringLiteral("sampleSave"),
                                            .enabled = [&enabled] { return enabled; },
                                            .task = [client] { return postVia(client); }});
        QCOMPARE(buttons->button(QStringLiteral("save")), save);
        QCOMPARE(save->objectName(), QStringLiteral("sampleSave"));
        QCOMPARE(save->text(), QStringLiteral("Save"));
        QVERIFY(save->isEnabled() && !save->isBusy());
        // The button is not added again: the existing one has to take its new label from the key
        // when the language changes.
        AccLocaleController::instance()->setLocale(AccLocale::ar);
        QCOMPARE(save->text(), accT(QStringLiteral("common.save")));
        AccLocaleController::instance()->setLocale(AccLocale::en);

        // Clicked twice in a row without waiting. The single request counted further down shows
        // that the second click started nothing.
        save->click();
        save->click();
        QVERIFY(accWaitUntil([&] { return standin.heldCount() == 1; }));
        QVERIFY(save->isBusy() && !save->isEnabled());
        standin.releaseHeld();
        QVERIFY(accWaitUntil([&] { return !save->isBusy(); }));
        QVERIFY(save->isEnabled());
        QCOMPARE(standin.requestsTo(kPost), 1);
        enabled = false;
        // The flag is a plain local variable whose change nobody is told of; refresh() makes the
        // button look at it again.
        buttons->refresh();
        QVERIFY(!save->isEnabled());
    }

    // An action made at each press: its question carries the values of the
    // moment; `pressable` rests the button alone, a run still reaches the
    // action's refusal and tells it.
    void anActionMadeAtEachPress()
    {
        QWidget bar;
        auto *buttons = new AccActionButtons(m_runner, &bar);
        AccApiClient *client = &m_bench->service().client();
        int pending = 2;
        // Called anew for each press, so the subject is the number at that moment. The refusal
        // holds a reference instead and reads the number when it is asked.
        const auto make = [&pending, client] {
            return AccAction<>{.key = QStringLiteral("post"), .labelKey = QStringLiteral("purchases.post"),
                               .refuse = [&pending]() -> std::optional<QString> {
                                   if (pending > 0)
                                       return std::nullopt;
                                   return QStringLiteral("Nothing to post");
                               },
                               .question = {.titleKey = QStringLiteral("purchases.post"),
                                            .textKey = QStringLiteral("purchases.postConfirm"),
                                            .subject = QString::number(pending)},
                               .task = [client] { return postVia(client); }};
        };
        // The second argument decides only whether the button rests; it is not part of the action
        // that the maker returns.
        AccBusyButton *post = buttons->add(make, [&pending] { return pending > 0; });
        QCOMPARE(buttons->button(QStringLiteral("post")), post);
        QVERIFY(post->isEnabled());

        // Changed after the button was added and without a refresh. An action kept from that time
        // would ask about 2, while one made at the press asks about 5.
        pending = 5;
        m_host->answer(0);
        post->click();
        QVERIFY(accWaitUntil([&] { return m_host->asked().size() == 1; }));
        // The subject stands on a line of its own at the end of the question's text.
        QVERIFY(m_host->asked().first().text.endsWith(QStringLiteral("\n5")));

        pending = 0;
        buttons->refresh();
        QVERIFY(!post->isEnabled());
        // Called past the resting button. The refusal speaks before the question, so the asked
        // count remains 1 from the click above.
        accRunTask(buttons->trigger(QStringLiteral("post")));
        QCOMPARE(m_host->asked().size(), 1);
        QCOMPARE(m_host->told(), QStringList{QStringLiteral("Nothing to post")});
        // Neither press posts: the first was answered with 0, the second was refused.
        QCOMPARE(m_bench->standin().requestsTo(kPost), 0);
    }

    // A pressed button keeps the focus through its run, whatever the
    // outcome: while it rests disabled the focus waits on its bar, never in a
    // field (where Qt would pass it, text selected, for the next key to
    // replace), and comes back to it afterwards.
    void aPressedButtonKeepsTheFocus_data()
    {
        QTest::addColumn<int>("outcome"); // 0 stored, 1 refused, 2 service gone
        QTest::newRow("stored") << 0;
        QTest::newRow("refused") << 1;
        QTest::newRow("service stopped") << 2;
    }
    void aPressedButtonKeepsTheFocus()
    {
        QFETCH(int, outcome);
        AccStandin &standin = m_bench->standin();
        // A dropped connection cannot be held back: its run is not watched midway.
        const bool held = outcome != 2;
        // The two held replies let the test look at the button while it rests; the dropped
        // connection covers a run that ends without any answer.
        standin.script("POST", kPost,
                       outcome == 0   ? AccStandinReply::json(200, AccJson::object()).heldBack()
                       : outcome == 1 ? AccStandinReply::message(422, QStringLiteral("Refused")).heldBack()
                                      : AccStandinReply::droppedConnection());
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        // The only other place in the window where typed keys would leave a trace, so its text
        // serves as the probe: it must still read KITCHEN at the end.
        auto *field = new QLineEdit(QStringLiteral("KITCHEN"), &window);
        column->addWidget(field);
        auto *bar = new QWidget(&window);
        column->addWidget(bar);
        auto *row = new QHBoxLayout(bar);
        auto *buttons = new AccActionButtons(m_runner, bar);
        AccApiClient *client = &m_bench->service().client();
        AccBusyButton *save = buttons->add({.key = QStringLiteral("save"), .labelKey = QStringLiteral("common.save"),
                                            .glyph = AccIcons::save, .kind = AccButtonKind::filled,
                                            .task = [client] { return postVia(client); }});
        row->addWidget(save);
        window.show();
        // Focus is only given within an active window, so the checks on focusWidget() mean nothing
        // before this.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Given outright, so that the test does not depend on whether a click alone moves the
        // focus to the button.
        save->setFocus(Qt::MouseFocusReason);
        QTest::mouseClick(save, Qt::LeftButton);
        if (held) {
            QVERIFY(accWaitUntil([&] { return standin.heldCount() == 1; }));
            QVERIFY(!save->isEnabled());
            QVERIFY(QApplication::focusWidget() != field);
            // Types into whatever holds the focus, or into the window if nothing does. Had the
            // field received it with its text selected, KITCHEN would have become the typed
            // letter.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_X);
            standin.releaseHeld();
        }
        // Waited for first because the button is also idle and enabled before its run begins; the
        // next wait alone could pass too early.
        QVERIFY(accWaitUntil([&] { return standin.requestsTo(kPost) == 1; }));
        QVERIFY(accWaitUntil([&] { return !save->isBusy() && save->isEnabled(); }));
        QCOMPARE(QApplication::focusWidget(), save);
        // Typed once more after the run: with the focus back on the button, the letter must not
        // reach the field.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_X);
        QCOMPARE(field->text(), QStringLiteral("KITCHEN"));
    }

    // Whoever calls the runner, an action its button shows resting does not
    // run: not its button, not a page calling trigger() by itself, not a list
    // with a row it does not take.
    void aDisabledActionNeverRuns_data()
    {
        QTest::addColumn<QString>("caller");
        QTest::addColumn<bool>("enabled");
        // Three callers, each enabled and not, give six rows.
        for (const char *caller : {"runner", "buttons", "list"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, enabled").arg(QLatin1String(caller)))) << caller << true;
            QTest::newRow(qPrintable(QStringLiteral("%1, not enabled").arg(QLatin1String(caller)))) << caller << false;
        }
    }
    void aDisabledActionNeverRuns()
    {
        QFETCH(QString, caller);
        QFETCH(bool, enabled);
        AccStandin &standin = m_bench->standin();
        standin.script("POST", kPost, AccStandinReply::json(200, AccJson::object()));
        AccApiClient *client = &m_bench->service().client();
        // Every question would be answered yes, so a run that does not post can only have been
        // stopped by `enabled`.
        m_host->answer(1);
        const AccActionQuestion question{.titleKey = QStringLiteral("purchases.post")};
        if (caller == u"runner") {
            accRunTask(m_runner->run({.key = QStringLiteral("post"), .enabled = [enabled] { return enabled; },
                                      .question = question, .task = [client] { return postVia(client); }}));
        } else if (caller == u"buttons") {
            QWidget bar;
            auto *buttons = new AccActionButtons(m_runner, &bar);
            buttons->add({.key = QStringLiteral("post"), .enabled = [enabled] { return enabled; },
                          .question = question, .task = [client] { return postVia(client); }});
            // Goes through the bar by key and not by a click, which a disabled button would
            // swallow before the runner was reached.
            accRunTask(buttons->trigger(QStringLiteral("post")));
        } else {
            // The page is shown on the bench and is not given the scripted host, and its action
            // has no question.
            auto *page = m_bench->host(new AccListPage);
            page->setUp<AccItem>({
                .columns = {{.label = QStringLiteral("SKU"),
                             .cell = [](int, const AccItem &item) { return accTextCell(item.sku().value_or(QString())); }}},
                .load = [api = &m_bench->api()](AccListQuery query) {
                    return accListAnswer(api->listItemsPaged({.page = query.page, .perPage = 3}),
                                         &AccItemsListResult::items, &AccItemsListResult::meta);
                },
                .rowId = [](const AccItem &item) { return QString::number(item.id().value_or(0)); },
                .actions = {AccAction<AccItem>{.key = QStringLiteral("post"), .labelKey = QStringLiteral("purchases.post"),
                                               .inRows = true,
                                               .enabled = [enabled](const AccItem &) { return enabled; },
                                               .task = [client](AccItem) { return postVia(client); }}},
            });
            // The rows must be loaded before one can be selected or looked up by its index.
            page->reload();
            QVERIFY(m_bench->settle());
            page->setSelectedId(page->shownIds().first());
            // Acts on the selected row; the call below names its row itself and needs no
            // selection.
            accRunTask(page->trigger(QStringLiteral("post")));
            // Its row icon too.
            accRunTask(page->triggerOn<AccItem>(QStringLiteral("post"), *page->rowAt<AccItem>(1)));
        }
        QVERIFY(m_bench->settle());
        // The list branch starts two runs, one for the selected row and one for the row at index
        // 1; the other callers start one.
        const int runs = caller == u"list" ? 2 : 1;
        // Questions are compared only for the callers whose runner uses the scripted host.
        if (caller != u"list")
            QCOMPARE(m_host->asked().size(), enabled ? 1 : 0);
        QCOMPARE(standin.requestsTo(kPost), enabled ? runs : 0);
    }

    // An action's button turns only once its question has been answered yes,
    // never behind the open question: the runner's own question, or one its
    // task asks itself.
    void busyOnlyAfterYes_data()
    {
        // False gives the question to the action, for the runner to ask; true leaves it to the
        // task, which asks after it has already been started.
        QTest::addColumn<bool>("taskAsks");
        QTest::newRow("the action's question") << false;
        QTest::newRow("a question its task asks") << true;
    }
    void busyOnlyAfterYes()
    {
        QFETCH(bool, taskAsks);
        AccStandin &standin = m_bench->standin();
        standin.script("POST", kPost, AccStandinReply::json(200, AccJson::object()).heldBack());
        AccApiClient *client = &m_bench->service().client();
        QWidget *window = m_bench->window();
        // A host on a real window, in place of the scripted one: its questions reach the answerer
        // set below, which can look at the button at that very moment.
        AccWidgetHost host(window);
        auto *runner = new AccActionRunner(m_owner, &host);
        auto *buttons = new AccActionButtons(runner, window);
        QList<bool> busyWhileAsked;
        AccBusyButton *post = nullptr;
        // Refers to `post`, which is still null here. That holds because nothing asks before
        // trigger(), and the button has been assigned by then.
        AccQuestionSeam::setAnswerer([&](const AccQuestion &) {
            busyWhileAsked.append(post->isBusy());
            return std::optional<int>(1);
        });
        const AccQuestion asked{.title = QStringLiteral("Post"), .text = QString(), .choices = {QStringLiteral("Cancel"), QStringLiteral("Post")}};
        AccAction<> action{.key = QStringLiteral("post"), .labelKey = QStringLiteral("purchases.post")};
        if (taskAsks) {
            // The question is captured by value and copied again for each call, so askThenPost can
            // move from its own copy.
            action.task = [&host, asked, client]() { return askThenPost(&host, asked, client); };
        } else {
            action.question = {.titleKey = QStringLiteral("purchases.post")};
            action.task = [client] { return postVia(client); };
        }
        post = buttons->add(action);
        QVERIFY(!post->isBusy());
        QCoro::Task<> run = buttons->trigger(QStringLiteral("post"));
        // A held request means that the question has been answered and the post is under way, the
        // first moment at which the button should turn.
        QVERIFY(accWaitUntil([&] { return standin.heldCount() == 1; }));
        // The answerer is set through a static call and refers to this function's locals, so it is
        // taken away as soon as the question has been asked.
        AccQuestionSeam::setAnswerer({});
        // Exactly one entry: asked once, and the button not turning at that time.
        QCOMPARE(busyWhileAsked, QList<bool>{false});
        QVERIFY(post->isBusy() && !post->isEnabled());
        standin.releaseHeld();
        accRunTask(std::move(run));
        QVERIFY(!post->isBusy());
    }

    // A list's actions: a toolbar button for the selected row, an icon in each
    // row for its own row, the none text without a selection, and a reload
    // once a row has changed. The row numbers count across the pages.
    void actionsOfAList()
    {
        // Collects the id of each row the task was given, in order, which tells a toolbar press
        // from a row icon's.
        QList<qint64> acted;
        AccStandin &standin = m_bench->standin();
        standin.script("POST", kPost, AccStandinReply::json(200, AccJson::object()));
        AccApiClient *client = &m_bench->service().client();
        auto *page = new AccListPage;
        // The pages hold three rows both in the page's own setting and in the request; the row
        // numbers and the page turned to later depend on the two agreeing.
        page->setUp<AccItem>({
            .titleKey = QStringLiteral("nav.items"),
            .columns = {{.labelKey = QStringLiteral("items.colSku"), .width = 110,
                         .cell = [](int, const AccItem &item) { return accTextCell(item.sku().value_or(QString())); }}},
            .rowNumbers = true,
            .rowsPerPage = 3,
            .load = [api = &m_bench->api()](AccListQuery query) {
                return accListAnswer(api->listItemsPaged({.page = query.page, .perPage = 3}), &AccItemsListResult::items,
                                     &AccItemsListResult::meta);
            },
            .rowId = [](const AccItem &item) { return QString::number(item.id().value_or(0)); },
            .actions = {AccAction<AccItem>{.key = QStringLiteral("post"), .labelKey = QStringLiteral("purchases.post"),
                                           .glyph = AccIcons::publish, .inRows = true,
                                           .noneKey = QStringLiteral("purchases.selectToPost"),
                                           .enabled = [](const AccItem &item) { return item.id() != 2; },
                                           .task = [client, &acted](AccItem item) {
                                               acted.append(item.id().value_or(0));
                                               return postVia(client);
                                           },
                                           .doneKey = QStringLiteral("purchases.postSuccess"),
                                           .reloads = true}},
        });
        m_bench->host(page);
        page->reload();
        QVERIFY(m_bench->settle());
        AccBusyButton *post = page->actionButton(QStringLiteral("post"));
        // Nothing is selected yet, so the toolbar button rests.
        QVERIFY(post && !post->isEnabled());
        QCOMPARE(post->text(), QStringLiteral("Post"));
        // Column 0 holds the row number, put before the SKU column by `rowNumbers`.
        QCOMPARE(page->table()->cellAt(0, 0).text, QStringLiteral("1"));

        // Nothing selected: the none text, nothing sent.
        accRunTask(page->trigger(QStringLiteral("post")));
        QCOMPARE(accSnackText(), QStringLiteral("Select a purchase row to post"));
        QCOMPARE(standin.requestsTo(kPost), 0);

        // Not enabled for the second row; the third one posts and goes.
        page->setSelectedId(QStringLiteral("2"));
        // The action's `enabled` turns away id 2, so selecting that row keeps the button at rest.
        QVERIFY(!post->isEnabled());
        page->setSelectedId(QStringLiteral("3"));
        QVERIFY(post->isEnabled());
        // Forgets the first load, so that the count of list requests below holds only what the
        // press causes.
        standin.clearRequests();
        post->click();
        QVERIFY(m_bench->settle());
        QCOMPARE(acted, QList<qint64>{3});
        QCOMPARE(accSnackText(), QStringLiteral("Purchase posted"));
        QCOMPARE(page->selectedId(), QString());
        // One request for the list after the post: the single reload that `reloads` asks for.
        QCOMPARE(standin.requestsTo("/api/v1/accounting/items"), 1);

        // A row's icon acts on its row, selected or not.
        const int actions = page->table()->columnCount() - 1;
        // The row icons sit in the last column, after the number and the SKU.
        QCOMPARE(page->table()->cellAt(0, actions).actions.first().key, QStringLiteral("post"));
        // Sends the table's signal as a press on the icon in row 0 would. That row has id 1 and
        // nothing is selected at this point, so `acted` grows from 3 to 3, 1.
        Q_EMIT page->table()->actionTriggered(0, QStringLiteral("post"));
        QVERIFY(m_bench->settle());
        QCOMPARE(acted, (QList<qint64>{3, 1}));

        // Page 2 numbers its rows from 4.
        page->goToPage(2);
        QVERIFY(m_bench->settle());
        // With three rows to a page, the first row of page 2 is number 3 + 1 = 4.
        QCOMPARE(page->table()->cellAt(0, 0).text, QStringLiteral("4"));
    }

private:
    QString accSnackText() const;

    std::unique_ptr<AccPageBench> m_bench;
    // A raw pointer because the tests decide when it goes: usually in cleanup(), once in the
    // middle of a run.
    QObject *m_owner = nullptr;
    std::unique_ptr<AccScriptedHost> m_host;
    // Made with m_owner and the scripted host; cleanup() does not delete it by itself, and
    // readsEndWithTheOwner leaves it alone once the owner is gone.
    AccActionRunner *m_runner = nullptr;
};

// Gives an empty text when the window has no snack bar, so a missing message shows up as a failed
// comparison and not as a null pointer used.
QString TestAccAction::accSnackText() const
{
    AccSnackBar *bar = AccSnackBar::current(m_bench->window());
    return bar ? bar->text() : QString();
}

// Supplies main() with the application object that initTestCase() styles. The test class is
// declared in this source file, so its moc output has to be included after it.
QTEST_MAIN(TestAccAction)
#include "tst_acc_action.moc"
