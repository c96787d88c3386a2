#pragma once

#include "core/acc_json.h"
#include "models/acc_text_map.h"
#include "widgets/acc_action.h"
#include "widgets/acc_dialog_shell.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class AccDialogActions;
class AccDialogSave;
class AccLabeledField;
class AccSwitchRow;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

// The dialog that enters a new debt account or changes one: its name, its
// type (the service's types, or person, company and owner), its notes and,
// for an existing account, the active switch.
//
// Save (the kit's dialog Save, AccDialogSave; enabled while the trimmed name
// is not empty) runs `save` with the entered values while the dialog stays
// open: busy, the fields locked, Save,
// Cancel, the close button and Escape inactive, so that one request runs at a
// time. Success closes the dialog (accepted); a failure shows its text (a
// refusal's message) and gives the input back. Enter in the name does not
// save; a click outside the dialog does nothing; Cancel, the close button and
// Escape close it without sending anything.
//
// The values are a map of four keys in this order: "name" (trimmed), "type"
// (the chosen key), "notes" (trimmed, possibly empty) and "is_active" (true
// for a new account). `save` builds the request from them; it is kept by the
// dialog and must not be a capturing lambda coroutine.
class AccDebtAccountFormDialog : public AccDialogShell
{
    Q_OBJECT

public:
    static constexpr qreal dialogWidth = 480;
    static constexpr qreal dialogMaxHeight = 520;
    static constexpr int fieldGap = 12;

    using Save = std::function<QCoro::Task<>(AccJsonObject values)>;

    // `settle` settles a save whose answer was lost with the values it sent.
    AccDebtAccountFormDialog(QWidget *parent, QString titleKey, AccTextMap types,
                             std::optional<AccJsonObject> existing, Save save, AccBodySettle settle = {});

    // The type keys offered: the service's in its order, or person, company
    // and owner when it sent none.
    static QStringList typeOptions(const AccTextMap &types);
    // A key's label: the service's, else the label of owner or company, else
    // the label of person.
    static QString typeLabel(const AccTextMap &types, const QString &key);
    // The type the form starts with: the stored type when the options offer it
    // (a type of the service's own is kept), else "person" when offered, else
    // the first option.
    static QString startType(const AccTextMap &types, const std::optional<AccJsonObject> &existing);

    QLineEdit *nameField() const { return m_name; }
    QComboBox *typeBox() const { return m_type; }
    QPlainTextEdit *notesField() const { return m_notes; }
    // Null for a new account.
    AccSwitchRow *activeRow() const { return m_active; }
    AccDialogActions *actionsRow() const;

    // What the fields hold now, as the map described above.
    AccJsonObject values() const;
    bool canSave() const;
    bool isSaving() const;
    // Runs Save as a press of its button does: nothing while the name is
    // blank or a save runs.
    void save();

private:
    void relabel();

    QString m_titleKey;
    AccTextMap m_types;
    std::optional<AccJsonObject> m_existing;
    Save m_save;
    AccBodySettle m_settle;
    std::optional<AccJsonObject> m_sent;

    QWidget *m_form = nullptr;
    QLineEdit *m_name = nullptr;
    QComboBox *m_type = nullptr;
    QPlainTextEdit *m_notes = nullptr;
    AccLabeledField *m_nameLabel = nullptr;
    AccLabeledField *m_typeLabel = nullptr;
    AccLabeledField *m_notesLabel = nullptr;
    AccSwitchRow *m_active = nullptr;
    AccDialogSave *m_saveAction = nullptr;
};

// Opens the dialog over the window of `context` and waits for its end: true
// when it saved, false when it was closed without saving (or went away with
// its window).
QCoro::Task<bool> showAccDebtAccountFormDialog(QWidget *context, QString titleKey, AccTextMap types,
                                               std::optional<AccJsonObject> existing,
                                               AccDebtAccountFormDialog::Save save, AccBodySettle settle = {});
