#pragma once

#include "core/acc_json.h"
#include "widgets/acc_action.h"
#include "widgets/acc_dialog_shell.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

class AccDialogActions;
class AccDialogSave;
class QWidget;

// A form dialog whose Save (the kit's AccDialogSave) hands the entered values
// to the caller's submit while the dialog stays open: busy (the header's
// spinner), the form locked, Save, Cancel, the close button and Escape
// inactive, so that one request runs at a time. Success closes the dialog
// (accepted) and keeps the values sent (submitted()); a failure shows its
// text in a snack bar over the dialog (the service's message for a refusal)
// and gives the input back for another try. Cancel, the close button and
// Escape close it without sending anything.
//
// A dialog derives from it, builds its form, calls setForm() and answers
// checkedValues(): the values to send, or none when a check keeps the dialog
// open (the dialog shows why, or nothing). `submit` must not be a capturing
// lambda coroutine (return the request's task instead).
//
// A submit whose answer was lost is settled by `settle` (setSettle) with the
// values it sent (AccAction::settle): stored, the dialog closes as after a
// save; not stored, it stays for Save to send them once; without a settle,
// or unsure, the next Save asks first.
//
//   const std::optional<AccJsonObject> sent = co_await accOpenSubmitDialog(dialog, dialog->nameField());
//   if (!self || !sent) co_return;
class AccSubmitDialog : public AccDialogShell
{
    Q_OBJECT

public:
    using Submit = std::function<QCoro::Task<>(AccJsonObject values)>;

    AccSubmitDialog(QWidget *parent, char16_t icon, qreal width, qreal maxHeight, Submit submit);

    AccDialogActions *actionsRow() const;
    bool isSaving() const;
    // The values the last successful submit took; none before.
    const std::optional<AccJsonObject> &submitted() const { return m_submitted; }
    // The Save button: checks, then submits (see above). Nothing while a
    // submit runs.
    void save();
    // What settles a submit whose answer was lost (see above).
    void setSettle(AccBodySettle settle) { m_settle = std::move(settle); }

protected:
    // Places `form` as the body and the Cancel and Save row under it; Save
    // reads `saveKey` ("common.save" when empty).
    void setForm(QWidget *form, const QString &saveKey = {});
    QWidget *form() const { return m_form; }
    virtual std::optional<AccJsonObject> checkedValues() = 0;

private:
    Submit m_submit;
    AccBodySettle m_settle;
    QWidget *m_form = nullptr;
    AccDialogSave *m_save = nullptr;
    // The values of the press being sent.
    std::optional<AccJsonObject> m_sending;
    std::optional<AccJsonObject> m_submitted;
};

// Opens `dialog` over its window, gives `focus` the keyboard (when set) and
// waits for its end: the values submitted, or none when it closed without
// (or went away with its window). The dialog is deleted afterwards.
QCoro::Task<std::optional<AccJsonObject>> accOpenSubmitDialog(AccSubmitDialog *dialog, QWidget *focus = nullptr);
