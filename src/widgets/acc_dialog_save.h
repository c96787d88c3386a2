#pragma once

#include "widgets/acc_action.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>

class AccDialogActions;
class AccDialogShell;
class AccHost;
class QWidget;

// The Save of a data-entry dialog, declared once as an action (AccAction) on
// the kit's runner: the dialog writes no busy flag, no catch block and no
// run-and-report of its own.
//
// It puts Cancel and Save in the dialog's footer ("common.cancel", and the
// action's label or "common.save", relabelled with the language); Cancel,
// the close button and Escape close the dialog without sending anything
// (asking first when the form holds changes, as the dialog frame does).
// A press of Save runs the action as the runner does: its refusal (a text
// told over the dialog, "" telling nothing, e.g. a field that shows its own
// error), its task while the dialog stays open, then its done text and its
// `then` (closing the dialog, accepted, when the action has none). A failure
// shows its text (the action's failureText, else the failure's own) and
// gives the input back for another try. Save rests while the action's
// `enabled` says no (refresh() reads it again) and while a save runs: one
// request at a time, a second press sends nothing.
//
// While the save runs the dialog's body takes no input and Cancel rests
// (unless cancelWhileSaving); how it shows depends on the look: the header's
// spinner with the close button gone and Escape doing nothing, or a small
// spinner in place of Save's text with the close button resting. The focus
// waits meanwhile on the dialog's panel (named as the dialog), never passing
// through a control on its way, and goes back to where it was when the
// dialog stays open.
//
//     m_save = new AccDialogSave(this, {.task = [this] { return m_save(body()); },
//                                       .failureText = [this](std::exception_ptr f) { return refusalText(f); }});
//     ...
//     bool isSaving() const { return m_save->busy(); }
class AccDialogSave : public QObject
{
    Q_OBJECT

public:
    enum class Look {
        // The header's spinner; the close button goes meanwhile.
        header,
        // A spinner in place of Save's text; the close button rests.
        button,
    };

    struct Options
    {
        Look look = Look::header;
        // Cancel stays usable while a save runs and closes the dialog without
        // waiting for it (the save goes on and ends by itself).
        bool cancelWhileSaving = false;
        // Where texts (and questions) go; the dialog itself when null.
        AccHost *host = nullptr;
        // Cancel's label; "common.cancel" when empty.
        QString cancelKey = {};
    };

    // A child of `dialog`; `save.key` is "save" when empty.
    AccDialogSave(AccDialogShell *dialog, AccAction<> save, Options options);
    AccDialogSave(AccDialogShell *dialog, AccAction<> save) : AccDialogSave(dialog, std::move(save), Options{}) {}
    ~AccDialogSave() override;

    AccDialogActions *actionsRow() const { return m_actions; }
    AccActionRunner *runner() const { return m_runner; }
    AccHost *host() const { return m_runner->host(); }
    // Runs Save as a press of its button does.
    QCoro::Task<> trigger();
    // A save runs.
    bool busy() const;
    // Reads the action's `enabled` again (call it when what it tests has
    // changed).
    void refresh();
    // What Cancel does, as Escape and the close button do: asks first when
    // the form holds changes (AccDialogShell::requestClose), then closes the
    // dialog without a result; nothing while a save runs that Cancel may not
    // interrupt (one it may goes on by itself, nothing asked).
    void dismiss();

private:
    // Closes the dialog without a result, nothing asked (what the close
    // button and Escape end with).
    void closeNow();
    void follow();
    void relabel();

    AccDialogShell *m_dialog;
    AccAction<> m_save;
    Options m_options;
    std::unique_ptr<AccHost> m_ownHost;
    AccActionRunner *m_runner = nullptr;
    AccDialogActions *m_actions = nullptr;
    // Where the focus was when a save started, while it waits on the panel.
    QPointer<QWidget> m_focusBefore;
};
