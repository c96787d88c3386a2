/*
 * Drives a full-page form from callbacks and a list of actions handed over in setUpForm(), which
 * has to come before the page is of use. Button presses and trigger() go through one shared
 * runner; each change it reports leads to refresh(), which redraws the form, its frame and its
 * header columns from the callbacks' current answers. Leaving by the back button or Escape goes
 * through leave(), which may store the form or ask before it calls the form's close callback. Keys
 * pressed in the lines table are caught by an event filter and turned into row commands.
 */
#include "widgets/acc_document_form_page.h"

#include "l10n/acc_l10n.h"
#include "l10n/acc_locale_controller.h"
#include "theme/acc_text.h"
#include "widgets/acc_action.h"
#include "widgets/acc_adaptive_bar.h"
#include "widgets/acc_busy_button.h"
#include "widgets/acc_confirm.h"
#include "widgets/acc_discard_question.h"
#include "widgets/acc_empty_state.h"
#include "widgets/acc_form_body.h"
#include "widgets/acc_form_lines.h"
#include "widgets/acc_labeled_field.h"

#include "core/acc_async.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

AccDocumentFormPage::AccDocumentFormPage(const QString &name, AccHost *host, QWidget *parent) : QWidget(parent)
{
    accSetFormSurface(this, QStringLiteral("acc") + name + QStringLiteral("FormPage"));
    // Without a host the page makes and owns one on itself, so the runner and the leave question
    // have somewhere to show their texts.
    if (!host) {
        m_ownHost = std::make_unique<AccWidgetHost>(this);
        host = m_ownHost.get();
    }
    m_host = host;
    m_runner = new AccActionRunner(this, m_host);

    m_topBar = accFormTopBar(QStringLiteral("acc") + name + QStringLiteral("FormTopBar"), this);
    m_back = accFormBackButton(QStringLiteral("acc") + name + QStringLiteral("FormBack"), m_topBar);
    connect(m_back, &QPushButton::clicked, this, [this] { leave(); });
    m_title = new QLabel(m_topBar);
    m_title->setTextFormat(Qt::PlainText);
    AccText::section.applyTo(m_title);
    m_buttons = new AccActionButtons(m_runner, m_topBar);

    // The callback looks up m_form.load when it is called, not now: the form arrives only later,
    // in setUpForm().
    m_body = new AccFormBody(
        [this] {
            if (m_form.load)
                m_form.load();
        },
        this);
    m_body->placeUnder(m_topBar);
    connect(m_runner, &AccActionRunner::changed, this, &AccDocumentFormPage::refresh);
}

AccDocumentFormPage::~AccDocumentFormPage() = default;

// The old bar is hidden, not deleted, because the back button, the title and the action buttons
// live on it and drawFrame() keeps updating them.
void AccDocumentFormPage::replaceTopBar(QWidget *bar)
{
    m_topBar->hide();
    if (auto *column = qobject_cast<QVBoxLayout *>(layout()))
        column->insertWidget(0, bar);
}

QWidget *AccDocumentFormPage::content() const
{
    return m_body->content();
}

AccEmptyState *AccDocumentFormPage::errorState() const
{
    return m_body->errorState();
}

AccBusyButton *AccDocumentFormPage::actionButton(const QString &key) const
{
    return m_buttons->button(key);
}

// The actions are wrapped before the buttons are added, so buttons and trigger() both get the
// guarded versions. Loading comes last, when the buttons and sections that a refresh touches are
// in place.
void AccDocumentFormPage::setUpForm(AccDocumentForm form, QList<AccFormAction> actions, QWidget *header,
                                    QWidget *lines, QWidget *footer)
{
    m_form = std::move(form);
    m_actions = std::move(actions);
    // An action runs only on a ready form; one that edits never in view-only
    // mode, whoever asks for it.
    for (AccFormAction &declared : m_actions) {
        // The action's own test is moved into the wrapper and asked last. For an editing action in
        // view-only mode the answer is false without asking it.
        declared.action.enabled = [this, own = std::move(declared.action.enabled), edits = declared.edits] {
            return ready() && !(edits && viewOnly()) && (!own || own());
        };
        if (declared.opens && declared.action.task) {
            // The runner's run ends with the press; the dialog goes on by itself.
            declared.action.task = [this, key = declared.action.key, task = std::move(declared.action.task)] {
                openDialog(key, task);
                return accDone();
            };
        }
    }
    QList<QWidget *> leading{m_back, m_title};
    leading.append(m_form.besideTitle);
    QList<QWidget *> trailing;
    // The buttons keep the order of the declared actions within their group, either after the
    // title or at the trailing end.
    for (const AccFormAction &declared : std::as_const(m_actions))
        (declared.trailing ? trailing : leading).append(m_buttons->add(declared.action));
    m_topBar->setGroups(leading, trailing);
    m_body->setSections(header, lines, footer);
    if (m_form.lines.table)
        m_form.lines.table->installEventFilter(this);

    accOnLocaleChanged(this, [this] {
        if (!m_form.backTipKey.isEmpty())
            m_back->setToolTip(accT(m_form.backTipKey));
        relabel();
        refresh();
    });
    if (!m_form.backTipKey.isEmpty())
        m_back->setToolTip(accT(m_form.backTipKey));
    relabel();
    refresh();
    if (m_form.load)
        m_form.load();
}

// Actions that open a dialog are left out, so an open dialog does not disable the back button or
// stop the user from leaving.
bool AccDocumentFormPage::busy() const
{
    for (const AccFormAction &declared : m_actions) {
        if (!declared.opens && m_runner->isRunning(declared.action.key))
            return true;
    }
    return false;
}

// The key and the task are taken by value because the coroutine outlives the call that started it.
// While a key is in m_opened, a second press of the same action does nothing; actions with other
// keys can still open theirs. The key is removed once the run ends, if the page still exists.
QCoro::Task<> AccDocumentFormPage::openDialog(QString key, std::function<QCoro::Task<>()> task)
{
    if (m_opened.contains(key))
        co_return;
    const QPointer<AccDocumentFormPage> self(this);
    m_opened.insert(key);
    const auto told = [this](const QString &text) { m_host->tell(text); };
    QCoro::Task<> running = accRun(this, task, [] {}, told);
    co_await std::move(running);
    if (self)
        m_opened.remove(key);
}

// A callback that is not set counts as not loading or as no error, so a form with neither is ready
// at once. An error text that is present but empty still counts as an error.
bool AccDocumentFormPage::ready() const
{
    const bool loading = m_form.loading && m_form.loading();
    return !loading && !(m_form.errorText && m_form.errorText());
}

// arrangeHeader() comes last because it skips hidden fields, and redraw() may have changed which
// ones are hidden.
void AccDocumentFormPage::refresh()
{
    redraw();
    drawFrame();
    arrangeHeader();
}

void AccDocumentFormPage::drawFrame()
{
    const bool shown = ready();
    const bool onlyViewed = viewOnly();
    m_body->showState(m_form.loading && m_form.loading(),
                      m_form.errorText ? m_form.errorText() : std::optional<QString>());
    m_title->setVisible(shown);
    for (QWidget *beside : std::as_const(m_form.besideTitle))
        beside->setVisible(shown);
    // Disabling the back button also turns off Escape, since keyPressEvent() tests the button.
    m_back->setEnabled(!busy());
    for (const AccFormAction &declared : std::as_const(m_actions)) {
        const bool visible = shown && !(declared.edits && onlyViewed) && (!declared.shown || declared.shown());
        m_buttons->button(declared.action.key)->setVisible(visible);
    }
    m_buttons->refresh();
}

// Returns a copy, so trigger() can replace its follow-up without changing the declared action.
std::optional<AccAction<>> AccDocumentFormPage::declared(const QString &key) const
{
    for (const AccFormAction &declared : m_actions) {
        if (declared.action.key == key)
            return declared.action;
    }
    return std::nullopt;
}

// Runs a declared action and tells whether it ended well. An unknown key, a refusal or a failed
// task gives false, since none of them reaches the follow-up. The flag is shared with the
// follow-up, so it stays valid however long the runner keeps that callback.
QCoro::Task<bool> AccDocumentFormPage::trigger(QString key)
{
    std::optional<AccAction<>> action = declared(key);
    if (!action)
        co_return false;
    // Whether the task ended well shows in its follow-up, which runs only then.
    auto done = std::make_shared<bool>(false);
    action->then = [then = std::move(action->then), done] {
        *done = true;
        if (then)
            then();
    };
    QCoro::Task<> running = m_runner->run(std::move(*action));
    co_await std::move(running);
    co_return *done;
}

// Closes at once when there is nothing to lose: a view-only page, a form that is not ready or one
// without changes. Otherwise it first tries to store, if the form names an action for that, and
// then asks. Other actions can start or the page can go during each wait, so both are checked
// again after it.
QCoro::Task<> AccDocumentFormPage::leave()
{
    if (busy())
        co_return;
    if (viewOnly() || !ready() || !(m_form.hasChanges && m_form.hasChanges())) {
        close();
        co_return;
    }
    const QPointer<AccDocumentFormPage> self(this);
    ++m_leaves;
    // Counted down however the leave ends, unless the page went with it.
    const std::shared_ptr<void> counted(nullptr, [self](void *) {
        if (self)
            --self->m_leaves;
    });
    if (!m_form.storeOnLeave.isEmpty()) {
        // Leaving stores the form; when that is refused or fails its reason
        // has been told, and the user may still leave without it.
        QCoro::Task<bool> storing = trigger(m_form.storeOnLeave);
        const bool stored = co_await std::move(storing);
        // A stored form returns here without calling close(). One that was not stored goes on to
        // the question only if the form allows discarding on leave.
        if (!self || stored || busy() || !m_form.discardOnLeave)
            co_return;
    }
    const AccQuestion question = m_form.leaveQuestion.asked() ? m_form.leaveQuestion.question() : accDiscardQuestion();
    QCoro::Task<bool> asking = accConfirmed(m_host, question);
    const bool discard = co_await std::move(asking);
    if (self && discard && !busy())
        close();
}

void AccDocumentFormPage::close()
{
    // A copy: closing may destroy the page from inside it.
    const std::function<void()> closing = m_form.close;
    if (closing)
        closing();
}

void AccDocumentFormPage::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && m_back->isEnabled()) {
        leave();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AccDocumentFormPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrangeHeader();
}

// A page 1000 wide with a margin of 16 has 968 for its fields; a page narrower than both margins
// counts as 0. isHidden() is true only for fields hidden themselves, whereas isVisible() would be
// false for all of them until the page is shown.
void AccDocumentFormPage::arrangeHeader()
{
    const AccFormHeaderGrid &grid = m_form.headerGrid;
    if (grid.fields.isEmpty())
        return;
    const int available = std::max(width() - 2 * grid.margin, 0);
    m_headerColumns = accFormHeaderColumnsFor(available);
    QList<AccLabeledField *> shown;
    for (AccLabeledField *field : grid.fields) {
        if (!field->isHidden())
            shown.append(field);
    }
    accSetFieldColumns(shown, available, m_headerColumns, grid.gap);
}

// Returns true when the key is used up and must not reach the table. With no lines, or for a held
// key when the form does not take repeats, the table handles it itself.
bool AccDocumentFormPage::onLinesKey(QKeyEvent *event)
{
    const AccFormLines &lines = m_form.lines;
    if (event->type() != QEvent::KeyPress || !lines.count || lines.count() == 0)
        return false;
    if (event->isAutoRepeat() && !lines.repeats)
        return false;
    const bool enter = event->key() == Qt::Key_Return || (lines.keypadEnter && event->key() == Qt::Key_Enter);
    // Used up even without a step callback, so the table's own navigation does not move the
    // selection.
    if (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up) {
        if (lines.step)
            lines.step(event->key() == Qt::Key_Down ? 1 : -1);
        return true;
    }
    if (!enter && event->key() != Qt::Key_Delete)
        return false;
    // With row 2 selected, Return calls edit(2) and Delete calls remove(2). In view-only mode,
    // while busy or without a selection nothing is called, yet the key is still used up.
    const std::optional<int> selected = lines.selected ? lines.selected() : std::nullopt;
    if (selected && !viewOnly() && !busy()) {
        const std::function<void(int)> &act = enter ? lines.edit : lines.remove;
        if (act)
            act(*selected);
    }
    return true;
}

bool AccDocumentFormPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_form.lines.table && event->type() == QEvent::KeyPress
        && onLinesKey(static_cast<QKeyEvent *>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}
