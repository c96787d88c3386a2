/*
 * Takes an action from press to told result and keeps its buttons in step. A press reaches the
 * runner through the trigger of the button bar; the runner marks the key as asking, puts the
 * questions, moves the key to running, awaits the work, settles a write whose answer was lost,
 * then releases the key and tells the text. The key sets and group counts are the shared state:
 * the runner signals when they change, and the bar then reads them again to rest or turn its
 * buttons. The runner may be destroyed during a wait, so its members are touched again only after
 * a check.
 */
#include "widgets/acc_action.h"

#include "core/acc_async.h"
#include "core/acc_settled.h"
#include "core/acc_transport_exception.h"
#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "utils/acc_number_format.h"
#include "widgets/acc_accessibility.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_confirm.h"
#include "widgets/acc_excel_button.h"
#include "widgets/acc_form_kit.h"

#include <QList>
#include <QPushButton>
#include <QWidget>

AccQuestion AccActionQuestion::question() const
{
    QString text = count ? accTn(textKey, *count, textParams) : accT(textKey, textParams);
    // The line break goes in only after a text: "Post it?" with subject RCV-00022 gives two lines,
    // while an empty text gives the subject alone.
    if (!subject.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + subject;
    // Cancel stands first and the confirm second; without a confirmKey the confirm button repeats
    // the title.
    return {.title = accT(titleKey),
            .text = text,
            .choices = {accT(QStringLiteral("common.cancel")), accT(confirmKey.isEmpty() ? titleKey : confirmKey)},
            .destructive = destructive};
}

QCoro::Task<QString> AccActionDetail::withoutText(QCoro::Task<> task)
{
    // A failure of the task passes through this await to the caller. The empty string returned on
    // success is what lets the runner fall back to the action's doneKey.
    co_await std::move(task);
    co_return QString();
}

QCoro::Task<AccSettled> accSettledAs(AccSettled settled)
{
    co_return settled;
}

QCoro::Task<AccSettled> accSettleBody(const AccBodySettle &settle, AccJsonObject body)
{
    // Not a coroutine itself: it hands back the task that settle made, so body is moved on and no
    // reference to settle is kept across a wait.
    return settle ? settle(std::move(body)) : accSettledAs(AccSettled::unsure());
}

namespace {

// Whether `failure` is a write that went out and lost its answer.
bool outcomeUnknown(std::exception_ptr failure)
{
    // The type of an exception_ptr can only be tested by rethrowing it. A null pointer skips the
    // throw and counts as a known outcome, as does an exception of another type.
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const AccOutcomeUnknownException &) {
        return true;
    } catch (...) {
    }
    return false;
}

// The numbers of a settled write as one text, each a left-to-right run,
// apart by the comma of the interface's script.
QString numbersText(const QStringList &numbers)
{
    // Each number is isolated on its own, so that right-to-left text around it cannot reorder its
    // parts, and the separators stay outside the runs.
    QStringList runs;
    for (const QString &number : numbers)
        runs.append(accLtrIsolated(number));
    return runs.join(accLanguage().isRightToLeft() ? QStringLiteral("\u060C ") : QStringLiteral(", "));
}

// What is told once a lost write is settled; `failed` is the failure's own text.
QString settledText(const AccSettled &settled, const AccAction<> &action, const QString &failed)
{
    const AccLabelParams number{{QStringLiteral("number"), numbersText(settled.numbers)}};
    // A text the settle brings itself wins over the outcome; it gets the numbers too, as an empty
    // string when there are none.
    if (!settled.textKey.isEmpty())
        return accT(settled.textKey, number);
    switch (settled.outcome) {
    case AccSettled::Outcome::stored:
        if (!settled.numbers.isEmpty())
            return accT(QStringLiteral("common.savedAs"), number);
        return accT(action.doneKey.isEmpty() ? QStringLiteral("common.saved") : action.doneKey);
    case AccSettled::Outcome::notStored:
        return accT(QStringLiteral("common.lostNotStored"));
    case AccSettled::Outcome::unsure:
        // With no number to name, the text of the original failure stands.
        return settled.numbers.isEmpty() ? failed : accT(QStringLiteral("common.lostMaybeStored"), number);
    case AccSettled::Outcome::shown:
        return accT(QStringLiteral("common.lostShown"));
    }
    return failed;
}

// The question before a write that may already be stored goes again.
AccQuestion unsureQuestion(const AccAction<> &action, const QStringList &numbers)
{
    const QString saveKey = QStringLiteral("common.save");
    // An action without a label counts as a save, so the question and its confirm button always
    // have a wording.
    const bool saves = action.labelKey.isEmpty() || action.labelKey == saveKey;
    const QString label = accT(saves ? saveKey : action.labelKey);
    QString text;
    if (!numbers.isEmpty())
        text = accT(saves ? QStringLiteral("common.maybeStoredAs") : QStringLiteral("common.maybeDoneAs"),
                    {{QStringLiteral("number"), numbersText(numbers)}});
    else
        text = accT(saves ? QStringLiteral("common.maybeStored") : QStringLiteral("common.maybeDone"));
    return {.title = label, .text = text, .choices = {accT(QStringLiteral("common.cancel")), label}};
}

} // namespace


// ---- the runner -----------------------------------------------------------------------

AccActionRunner::AccActionRunner(QObject *owner, AccHost *host) : QObject(owner), m_owner(owner), m_host(host)
{
    Q_ASSERT(owner && host);
    // isBusy depends on the count of open questions, which changes without the runner doing
    // anything. Passing the signal on makes the buttons stop or resume turning; with no task
    // running the answer could not differ.
    connect(AccOpenQuestions::instance(), &AccOpenQuestions::changed, this, [this] {
        if (!m_running.isEmpty())
            Q_EMIT changed();
    });
}

bool AccActionRunner::isBusy(const QString &key) const
{
    return m_running.contains(key) && AccOpenQuestions::instance()->count() == 0;
}

bool AccActionRunner::canStart(const QString &key, const QString &group) const
{
    // An action that asks or runs also holds its own group, so either check blocks its second
    // press; an action with an empty group is blocked by its key alone.
    return !m_asking.contains(key) && !m_running.contains(key) && !isGroupBusy(group);
}

void AccActionRunner::release(const QString &key, const QString &group)
{
    m_asking.remove(key);
    m_running.remove(key);
    // The entry must go at zero, since isGroupBusy only looks whether the group is present. One
    // action holds a group at a time, so the count goes from 1 to 0 here.
    if (!group.isEmpty() && --m_groups[group] <= 0)
        m_groups.remove(group);
    Q_EMIT changed();
}

QCoro::Task<> AccActionRunner::run(AccAction<> action)
{
    // Whoever calls it: an action its button would show resting does not run.
    if ((!action.task && !action.answer) || !canStart(action.key, action.group)
        || (action.enabled && !action.enabled()))
        co_return;
    // Refused before anything is marked, so this way out needs no release.
    if (action.refuse) {
        if (const std::optional<QString> refusal = action.refuse()) {
            m_host->tell(*refusal);
            co_return;
        }
    }
    // Guards each return from a wait: the owner, and the runner as its child, may be gone by then.
    const QPointer<AccActionRunner> self(this);
    const QString key = action.key;
    const QString group = action.group;
    // Marked before the first wait, so a press arriving while a question is open finds canStart
    // false.
    m_asking.insert(key);
    if (!group.isEmpty())
        ++m_groups[group];
    Q_EMIT changed();

    // The questions, in turn: whether a write of this action that may be
    // stored already goes again, then the action's own. No to either ends
    // the press.
    QList<AccQuestion> questions;
    const bool unsure = m_unsure.contains(key);
    if (unsure)
        questions.append(unsureQuestion(action, m_unsure.value(key)));
    // Made after the refusal let the press through but before the first question shows, so its
    // figures do not change with the time the user takes to answer.
    const AccActionQuestion question = action.asking ? action.asking() : action.question;
    if (question.asked())
        questions.append(question.question());
    for (qsizetype i = 0; i < questions.size(); ++i) {
        // (Closures are named, never built inside a co_await expression:
        // g++ 12 destroys such temporaries twice.)
        bool yes = false;
        const auto ask = [host = m_host, asked = questions.at(i)] { return accConfirmed(host, asked); };
        const auto answered = [&yes](bool answer) { yes = answer; };
        // A question that fails leaves yes false and so ends the press like a cancel.
        const auto dropped = [](const QString &) {};
        QCoro::Task<> asking = accRun(m_owner, ask, answered, dropped);
        co_await std::move(asking);
        if (!self)
            co_return;
        if (!yes) {
            // Leaves m_unsure as it is: a user who cancels is asked again at the next press.
            release(key, group);
            co_return;
        }
    }
    // Cleared only once every question got a yes. The mark returns below if this run loses its
    // answer too and cannot be settled.
    if (unsure)
        m_unsure.remove(key);

    // The key changes sets without a signal between, and the group stays held throughout, so no
    // listener sees the action as free to start.
    m_asking.remove(key);
    m_running.insert(key);
    Q_EMIT changed();
    bool done = false;
    bool lost = false;
    QString told;
    // When both are set, answer wins over task. The functions are copied into the closure, and a
    // plain task is wrapped so that both end with a text.
    const auto start = [task = action.task, answer = action.answer] {
        return answer ? answer() : AccActionDetail::withoutText(task());
    };
    const auto ended = [&](QString text) {
        done = true;
        // A text from the answer comes first: "3 linked" is told as it is, while an empty one
        // gives the doneKey text, or stays empty without a doneKey.
        told = text.isEmpty() && !action.doneKey.isEmpty() ? accT(action.doneKey) : text;
    };
    const auto failed = [&](std::exception_ptr failure) {
        lost = outcomeUnknown(failure);
        told = action.failureText ? action.failureText(failure) : accErrorText(failure);
    };
    QCoro::Task<> running = accRun(m_owner, start, ended, failed);
    co_await std::move(running);
    if (!self)
        co_return;
    AccSettled settled = AccSettled::unsure();
    if (lost) {
        // The service may hold the write: read it before anything more.
        QCoro::Task<AccSettled> settling = settle(action);
        // The key is still in m_running during this read, so a second press stays refused.
        settled = co_await std::move(settling);
        if (!self)
            co_return;
        told = settled.quiet ? QString() : settledText(settled, action, told);
        // Only a stored write goes on as a success. One found not stored leaves done false and no
        // unsure mark, so the next press sends it without the extra question.
        done = settled.outcome == AccSettled::Outcome::stored;
        if (settled.outcome == AccSettled::Outcome::unsure)
            m_unsure.insert(key, settled.numbers);
    }
    // Released before the text and the follow-ups, so that a follow-up may start this action or
    // another of its group.
    release(key, group);
    m_host->tell(told);
    // A write settled as stored runs the action's own follow-up only when the settle reports it
    // finished; the settle's follow-up below does not depend on that.
    if (done && action.then && (!lost || settled.finished))
        action.then();
    // What the settle hands on, unless the follow-up ended the runner's owner.
    if (lost && done && settled.then && self)
        settled.then();
}

QCoro::Task<AccSettled> AccActionRunner::settle(AccAction<> action)
{
    // Unsure is the starting value and stays when there is no settle or when its read fails, as
    // the failure handler drops the error.
    AccSettled settled = AccSettled::unsure();
    if (!action.settle)
        co_return settled;
    const auto start = [settle = action.settle] { return settle(); };
    const auto read = [&settled](AccSettled value) { settled = std::move(value); };
    const auto unread = [](std::exception_ptr) {};
    QCoro::Task<> settling = accRun(m_owner, start, read, unread);
    co_await std::move(settling);
    co_return settled;
}

// ---- buttons ----------------------------------------------------------------------------

AccBusyButton *accActionButton(const AccAction<> &action, QWidget *parent)
{
    AccBusyButton *button = nullptr;
    switch (action.look) {
    case AccActionLook::sheet:
        button = new AccExcelButton(action.glyph, action.labelKey, false, parent);
        accSetButtonKind(button, action.kind);
        break;
    case AccActionLook::compact:
        button = new AccBusyButton(action.glyph, parent);
        AccFormKit::compactButtonStyle(button, action.kind == AccButtonKind::filled);
        // A compact button is outlined or filled unless its action says else.
        accSetButtonKind(button, action.kind);
        // The key is copied into the closure because action is only a reference and the button
        // outlives this call.
        accOnLocaleChanged(button, [button, key = action.labelKey] { button->setText(accT(key)); });
        break;
    case AccActionLook::bar:
        button = new AccBusyButton(action.glyph, parent);
        accSetButtonKind(button, action.kind);
        button->setCursor(Qt::PointingHandCursor);
        accOnLocaleChanged(button, [button, key = action.labelKey] { button->setText(accT(key)); });
        break;
    }
    if (action.kind == AccButtonKind::filled) {
        button->setGlyphColors(Qt::white, Qt::white);
        button->setSpinnerColorKeptDisabled(true);
    }
    // In a dialog, an auto-default button could be pressed by Return typed in another field.
    button->setAutoDefault(false);
    if (!action.objectName.isEmpty())
        button->setObjectName(action.objectName);
    return button;
}

AccActionButtons::AccActionButtons(AccActionRunner *runner, QWidget *parent)
    : QObject(parent), m_runner(runner), m_parent(parent)
{
    connect(m_runner, &AccActionRunner::changed, this, &AccActionButtons::refresh);
}

AccBusyButton *AccActionButtons::add(AccAction<> action)
{
    AccBusyButton *button = accActionButton(action, m_parent);
    // Copied before the action is moved into the entry below.
    const QString key = action.key;
    // The press looks its action up by key, so the closure holds no pointer into m_entries, which
    // may move as it grows. Dropping the returned task does not stop the run.
    connect(button, &QPushButton::clicked, this, [this, key] { trigger(key); });
    m_entries.append({std::move(action), button});
    refresh();
    return button;
}

AccBusyButton *AccActionButtons::add(std::function<AccAction<>()> make, std::function<bool()> pressable)
{
    // This first make gives the look, the key and the enabled test that refresh reads. Each press
    // makes a fresh action, whose own enabled the runner tests.
    AccAction<> looks = make();
    AccBusyButton *button = accActionButton(looks, m_parent);
    const QString key = looks.key;
    connect(button, &QPushButton::clicked, this, [this, key] { trigger(key); });
    m_entries.append({std::move(looks), button, std::move(make), std::move(pressable)});
    refresh();
    return button;
}

AccBusyButton *AccActionButtons::button(const QString &key) const
{
    for (const Entry &entry : m_entries) {
        if (entry.action.key == key)
            return entry.button;
    }
    return nullptr;
}

QCoro::Task<> AccActionButtons::trigger(const QString &key)
{
    // With a duplicate key the first entry added runs. pressable is not asked here, so a call from
    // code can still reach the action's refusal.
    for (const Entry &entry : std::as_const(m_entries)) {
        if (entry.action.key == key)
            return m_runner->run(entry.make ? entry.make() : entry.action);
    }
    return accDone();
}

void AccActionButtons::refresh()
{
    for (const Entry &entry : std::as_const(m_entries)) {
        const AccAction<> &action = entry.action;
        AccBusyButton *button = entry.button;
        // While its question is open a button rests without turning; while its task runs it rests
        // and turns; after the release it is enabled again if its own tests agree.
        button->setBusy(m_runner->isBusy(action.key));
        const bool enabled = m_runner->canStart(action.key, action.group) && (!action.enabled || action.enabled())
                             && (!entry.pressable || entry.pressable());
        // A focused button that rests hands the focus to its bar meanwhile.
        accSetEnabledKeepingFocus(button, enabled, button->parentWidget());
    }
}
