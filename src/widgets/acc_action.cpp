#include "widgets/acc_action.h"

#include "core/acc_async.h"
#include "l10n/acc_l10n.h"
#include "theme/acc_accessibility.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_confirm.h"
#include "widgets/acc_excel_button.h"
#include "widgets/acc_form_kit.h"

#include <QPushButton>
#include <QWidget>

AccQuestion AccActionQuestion::question() const
{
    QString text = count ? accTn(textKey, *count, textParams) : accT(textKey, textParams);
    if (!subject.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + subject;
    return {.title = accT(titleKey),
            .text = text,
            .choices = {accT(QStringLiteral("common.cancel")), accT(confirmKey.isEmpty() ? titleKey : confirmKey)},
            .destructive = destructive};
}

QCoro::Task<QString> AccActionDetail::withoutText(QCoro::Task<> task)
{
    co_await std::move(task);
    co_return QString();
}


// ---- the runner -----------------------------------------------------------------------

AccActionRunner::AccActionRunner(QObject *owner, AccHost *host) : QObject(owner), m_owner(owner), m_host(host)
{
    Q_ASSERT(owner && host);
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
    return !m_asking.contains(key) && !m_running.contains(key) && !isGroupBusy(group);
}

void AccActionRunner::release(const QString &key, const QString &group)
{
    m_asking.remove(key);
    m_running.remove(key);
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
    if (action.refuse) {
        if (const std::optional<QString> refusal = action.refuse()) {
            m_host->tell(*refusal);
            co_return;
        }
    }
    const QPointer<AccActionRunner> self(this);
    const QString key = action.key;
    const QString group = action.group;
    m_asking.insert(key);
    if (!group.isEmpty())
        ++m_groups[group];
    Q_EMIT changed();

    // (Closures are named, never built inside a co_await expression: g++ 12
    // destroys such temporaries twice.)
    const AccActionQuestion question = action.asking ? action.asking() : action.question;
    if (question.asked()) {
        bool yes = false;
        const auto ask = [host = m_host, asked = question.question()] { return accConfirmed(host, asked); };
        const auto answered = [&yes](bool answer) { yes = answer; };
        const auto dropped = [](const QString &) {};
        QCoro::Task<> asking = accRun(m_owner, ask, answered, dropped);
        co_await std::move(asking);
        if (!self)
            co_return;
        if (!yes) {
            release(key, group);
            co_return;
        }
    }

    m_asking.remove(key);
    m_running.insert(key);
    Q_EMIT changed();
    bool done = false;
    QString told;
    const auto start = [task = action.task, answer = action.answer] {
        return answer ? answer() : AccActionDetail::withoutText(task());
    };
    const auto ended = [&](QString text) {
        done = true;
        told = text.isEmpty() && !action.doneKey.isEmpty() ? accT(action.doneKey) : text;
    };
    const auto failed = [&](std::exception_ptr failure) {
        told = action.failureText ? action.failureText(failure) : accErrorText(failure);
    };
    QCoro::Task<> running = accRun(m_owner, start, ended, failed);
    co_await std::move(running);
    if (!self)
        co_return;
    release(key, group);
    m_host->tell(told);
    if (done && action.then)
        action.then();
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
    const QString key = action.key;
    connect(button, &QPushButton::clicked, this, [this, key] { trigger(key); });
    m_entries.append({std::move(action), button});
    refresh();
    return button;
}

AccBusyButton *AccActionButtons::add(std::function<AccAction<>()> make, std::function<bool()> pressable)
{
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
        button->setBusy(m_runner->isBusy(action.key));
        const bool enabled = m_runner->canStart(action.key, action.group) && (!action.enabled || action.enabled())
                             && (!entry.pressable || entry.pressable());
        // A focused button that rests hands the focus to its bar meanwhile.
        accSetEnabledKeepingFocus(button, enabled, button->parentWidget());
    }
}
