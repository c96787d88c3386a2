#pragma once

#include "widgets/acc_action.h"
#include "widgets/acc_host.h"

#include <QCoroTask>
#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class AccActionButtons;
class AccActionRunner;
class AccAdaptiveBar;
class AccBusyButton;
class AccEmptyState;
class AccFormBody;
class AccLabeledField;
class QEvent;
class QKeyEvent;
class QLabel;
class QObject;
class QResizeEvent;

// The lines section of a form, worked with the keyboard while its table
// holds it: Up and Down walk the lines shown (`step` by 1 or -1), Enter
// edits the selected line and Delete removes it, neither in view-only mode
// nor while an action of the bar runs. With no line shown no key is taken;
// with none selected Enter and Delete are taken and do nothing.
struct AccFormLines
{
    // The lines table; without it the form has no keys of its own.
    QWidget *table = nullptr;
    // The lines shown.
    std::function<int()> count = {};
    // The selected line as `edit` and `remove` take it; none when no line
    // shown is selected.
    std::function<std::optional<int>()> selected = {};
    std::function<void(int)> step = {};
    std::function<void(int)> edit = {};
    std::function<void(int)> remove = {};
    // The keypad's Enter edits as Return does; false: it passes on.
    bool keypadEnter = true;
    // A key held down acts again; false: only its first press does.
    bool repeats = true;
};

// The header fields laid out by the form's width: 3 a row from 720 (the
// width less twice `margin`), 2 from 480, else 1, `gap` between them; a
// hidden field takes no place.
struct AccFormHeaderGrid
{
    QList<AccLabeledField *> fields;
    int margin = 0;
    int gap = 0;
};

// What a document form declares: how its state loads and shows, how it is
// left, and the actions of its top bar.
struct AccDocumentForm
{
    // Loads the form; also the retry of the failed state.
    std::function<void()> load;
    std::function<bool()> loading;
    // Why the form cannot show, in the current language; none when it can.
    std::function<std::optional<QString>()> errorText;
    // Shown without editing: Back leaves at once and no editing action runs.
    std::function<bool()> viewOnly = {};
    // Whether leaving would drop typed work (false: Back leaves at once).
    std::function<bool()> hasChanges = {};
    // The action that stores the form before it is left (the one whose task
    // closes it once done); none: leaving with changes only asks.
    QString storeOnLeave = {};
    // Leaves the form (the list's form closer); it may destroy the page.
    std::function<void()> close = {};
    // The back button's tooltip.
    QString backTipKey = {};
    // What stands after the title in the top bar (a figure of the form);
    // the bar takes them, and they show while the title does.
    QList<QWidget *> besideTitle = {};
    // When storing on leaving does not end well, the discard question lets
    // the user leave anyway; false: the form stays open, its reason told.
    bool discardOnLeave = true;
    // The question before changes are dropped on leaving; the kit's discard
    // question when it asks nothing.
    AccActionQuestion leaveQuestion = {};
    // The keys of the lines.
    AccFormLines lines = {};
    // The header's fields, a row by width.
    AccFormHeaderGrid headerGrid = {};
};

// An action of a form's top bar: its button shows while the form is ready
// and `shown` says so (always when not set); one that `edits` is hidden in
// view-only mode; a `trailing` one stands at the bar's end.
//
// One that `opens` a dialog of the form (a line's) is no run of the bar: its
// task starts the dialog and the press is done, so the form is not busy
// meanwhile (its fields and its other actions stay as they are, the button
// does not turn); a second press while that dialog is open does nothing, and
// a failure of the task is told.
struct AccFormAction
{
    AccAction<> action;
    std::function<bool()> shown = {};
    bool edits = false;
    bool trailing = false;
    bool opens = false;
};

// The page of a document form. The form's state holds the document; the page
// declares its actions and draws the state, and this base gives it the top
// bar (back, the title, the actions run through the kit's runner), the body
// that shows loading, a failure with its retry or the form, view-only mode,
// leaving (Back and Escape) with its question, and what tests reach.
//
//   class AccStockIssueFormPage : public AccDocumentFormPage
//   {
//       AccStockIssueFormPage(AccStockIssueKind kind, AccRepositories repositories,
//                             AccStockIssueFormState::Options options, QWidget *parent)
//           : AccDocumentFormPage(accStockIssueKind(kind).objectStem, options.host, parent)
//       {
//           std::function<void()> close = std::exchange(options.onClose, {});
//           options.host = host();
//           m_state = new AccStockIssueFormState(kind, repositories, std::move(options), this);
//           ... build the header and the lines in content() ...
//           connect(m_state, &AccStockIssueFormState::changed, this, &AccDocumentFormPage::refresh);
//           setUpForm({.load = ..., .loading = ..., .errorText = ..., .close = close,
//                      .lines = {.table = m_table, .count = ..., .selected = ..., .step = ...,
//                                .edit = ..., .remove = ...}},
//                     {{.action = saveAction(), .edits = true}, ...}, m_header, m_linesBlock, nullptr);
//       }
//       void redraw() override;   // the fields from the state; the frame is the base's
//   };
//
// Leaving, by Back and by Escape alike: nothing while an action runs; a
// view-only form, one not ready (loading or failed) or one without changes
// closes at once; otherwise the `storeOnLeave` action runs (its own close
// ends the form) and when it does not end well (its reason told) the discard
// question decides, unless the form says not to ask (`discardOnLeave`: it
// stays); a form that stores nothing on leaving asks the discard question.
class AccDocumentFormPage : public QWidget
{
    Q_OBJECT

public:
    ~AccDocumentFormPage() override;

    // ---- the parts, for tests ------------------------------------------------------
    AccBusyButton *backButton() const { return m_back; }
    QLabel *titleLabel() const { return m_title; }
    // The button of the bar's action `key`.
    AccBusyButton *actionButton(const QString &key) const;
    AccFormBody *body() const { return m_body; }
    AccEmptyState *errorState() const;
    AccActionRunner *runner() const { return m_runner; }

    // Where the page's state and actions ask, tell and open.
    AccHost *host() const { return m_host; }
    // An action of the bar runs (the fields rest meanwhile).
    bool busy() const;
    bool viewOnly() const { return m_form.viewOnly && m_form.viewOnly(); }
    bool ready() const;

    // Runs the bar's action `key` as a press of its button does; whether its
    // task ended well (false when it was refused, declined or failed, or did
    // not start).
    QCoro::Task<bool> trigger(QString key);
    // Back and Escape.
    QCoro::Task<> leave();
    // A leave runs: its store or its question is under way.
    bool leaving() const { return m_leaves > 0; }

    // A key of the lines table (AccFormLines): whether it was taken.
    bool onLinesKey(QKeyEvent *event);
    // The header fields a row (AccFormHeaderGrid); 0 without them.
    int headerColumns() const { return m_headerColumns; }

public Q_SLOTS:
    // Draws the state again: the page's redraw(), then the frame.
    void refresh();

protected:
    // `name` names the parts ("acc<name>FormPage", "acc<name>FormTopBar",
    // "acc<name>FormBack"); without a `host` the page is its own (a test
    // gives a scripted one).
    AccDocumentFormPage(const QString &name, AccHost *host, QWidget *parent);

    // Where the page builds its sections.
    QWidget *content() const;
    // Declares the form, adds its actions to the bar after the title, lays
    // the sections out, draws and starts the load.
    void setUpForm(AccDocumentForm form, QList<AccFormAction> actions, QWidget *header, QWidget *lines,
                   QWidget *footer);

    // A page framed as a dialog: `bar` (its header) stands above the body in
    // place of the top bar, which hides with back and the title; the page
    // places the actions' buttons (actionButton()) itself and leaves through
    // leave(). Called before setUpForm, which then takes no header.
    void replaceTopBar(QWidget *bar);

    // The page's own parts from the state (the title's text too).
    virtual void redraw() = 0;
    // The page's own texts in the current language.
    virtual void relabel() {}

    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void drawFrame();
    void arrangeHeader();
    void close();
    // Runs the task of an action that opens a dialog, at most one per key.
    QCoro::Task<> openDialog(QString key, std::function<QCoro::Task<>()> task);
    std::optional<AccAction<>> declared(const QString &key) const;

    std::unique_ptr<AccWidgetHost> m_ownHost;
    AccHost *m_host = nullptr;
    AccDocumentForm m_form;
    QList<AccFormAction> m_actions;
    AccActionRunner *m_runner = nullptr;
    AccActionButtons *m_buttons = nullptr;
    AccAdaptiveBar *m_topBar = nullptr;
    AccBusyButton *m_back = nullptr;
    QLabel *m_title = nullptr;
    AccFormBody *m_body = nullptr;
    // The keys of the actions whose dialog is open.
    QSet<QString> m_opened;
    int m_headerColumns = 0;
    // The leaves under way.
    int m_leaves = 0;
};
