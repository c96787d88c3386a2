#pragma once

#include "core/acc_json.h"
#include "models/acc_json_record.h"
#include "screens/modules/inventory/acc_unit_form.h"
#include "widgets/acc_action.h"
#include "widgets/acc_dialog_shell.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

class AccDialogActions;
class AccDialogSave;
class AccLabeledField;
class AccSwitchRow;
class AccUnitsState;
class QLineEdit;

// The dialog that creates or edits a unit, or a warehouse (by the kind of
// `state`): the code (capitals offered while typing), the names in English,
// Arabic and Kurdish, a warehouse's department, and the active switch.
//
// Save checks the form (AccUnitForm::problem, the duplicate test asked of
// `state`) and shows what fails in a snack bar over the dialog, which stays
// open with its input. Then it (the kit's dialog Save, AccDialogSave) runs
// `save` with the body while the dialog stays open: busy (the header's
// spinner), Save, Cancel and the close button inactive, the fields locked, so
// that one request runs at a time. When the
// save succeeds the dialog closes (accepted); when it fails the dialog shows
// the failure's text (state.saveErrorMessage() for a refusal of the service)
// and gives the input back for another try. Enter in a field does not save.
// Cancel, the close button and Escape close it without sending anything.
//
// `save` makes the request; it is kept by the dialog and must not be a
// capturing lambda coroutine (return the repository's task instead).
// `state` must outlive the dialog (the page owns both).
class AccUnitFormDialog : public AccDialogShell
{
    Q_OBJECT

public:
    static constexpr qreal dialogWidth = 480;
    static constexpr int fieldGap = 12;
    static constexpr int switchGap = 8;

    using Save = std::function<QCoro::Task<>(AccJsonObject body)>;

    // `settle` settles a save whose answer was lost with the body it sent.
    AccUnitFormDialog(QWidget *parent, const AccUnitsState &state, std::optional<AccJsonRecord> existing, Save save,
                      AccBodySettle settle = {});

    QLineEdit *codeField() const { return m_code; }
    QLineEdit *nameEnField() const { return m_nameEn; }
    QLineEdit *nameArField() const { return m_nameAr; }
    QLineEdit *nameKuField() const { return m_nameKu; }
    // Null for units.
    QLineEdit *departmentField() const { return m_department; }
    AccSwitchRow *activeRow() const { return m_active; }
    AccDialogActions *actionsRow() const;

    // What the fields hold now.
    AccUnitForm form() const;
    bool isSaving() const;
    // Runs Save as a press of its button does: checks, then saves (see
    // above). Nothing while a save runs.
    void save();

private:
    std::optional<QString> problem() const;
    void relabel();

    const AccUnitsState *m_state;
    std::optional<AccJsonRecord> m_existing;
    Save m_save;
    AccBodySettle m_settle;
    std::optional<AccJsonObject> m_sent;

    QWidget *m_form = nullptr;
    QLineEdit *m_code = nullptr;
    QLineEdit *m_nameEn = nullptr;
    QLineEdit *m_nameAr = nullptr;
    QLineEdit *m_nameKu = nullptr;
    QLineEdit *m_department = nullptr;
    AccLabeledField *m_codeLabel = nullptr;
    AccLabeledField *m_nameEnLabel = nullptr;
    AccLabeledField *m_nameArLabel = nullptr;
    AccLabeledField *m_nameKuLabel = nullptr;
    AccLabeledField *m_departmentLabel = nullptr;
    AccSwitchRow *m_active = nullptr;
    AccDialogSave *m_saveAction = nullptr;
};

// Opens the dialog over the window of `context` for `existing` (none: a new
// row) and waits for its end: true when it saved, false when it was closed
// without saving (or went away with its window).
//
//   const bool saved = co_await showAccUnitFormDialog(this, &m_state, unit, [repositories, kind](AccJsonObject body) {
//       return kind->create(repositories, std::move(body));
//   });
//   if (!self || !saved) co_return;
QCoro::Task<bool> showAccUnitFormDialog(QWidget *context, const AccUnitsState *state,
                                        std::optional<AccJsonRecord> existing, AccUnitFormDialog::Save save,
                                        AccBodySettle settle = {});
