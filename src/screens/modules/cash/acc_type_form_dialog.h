#pragma once

#include "core/acc_json.h"
#include "screens/modules/cash/acc_type_form.h"
#include "widgets/acc_action.h"
#include "widgets/acc_dialog_shell.h"

#include <QCoroTask>
#include <QList>

#include <functional>
#include <optional>

class AccDialogActions;
class AccDialogSave;
class AccLabeledField;
class AccSwitchRow;
class AccTypeCategoryField;
class AccTypesSide;
class QLineEdit;

// The dialog that creates or edits an expense or receipt type, or a category
// (by `kind`): the code (capitals offered while typing), the names in
// English, Arabic and Kurdish, the active switch, and for a type its
// category (AccTypeCategoryField). A type's fields stand in rows of two, side
// by side from 600 wide and one above the other below (AccFormRow); a
// category's in one column.
//
// Save is enabled only when the form may be saved (AccTypeForm::canSave);
// while the code is one another loaded row has, the code field says so in
// red. Nothing else is shown for incomplete input. Save (the kit's dialog
// Save, AccDialogSave) runs `save` with the body while the dialog stays
// open: busy (the header's spinner), Save, Cancel and the close button
// inactive, the fields locked, so that one request runs at a time. When the save succeeds the dialog closes
// (accepted); when it fails the dialog shows the failure's text (a refusal
// of the service through accTypeSaveErrorMessage) and gives the input back.
// Enter in a field does not save; in the category field it resolves the
// typed category. Cancel, the close button and Escape close it without
// sending anything; a click outside does nothing.
//
// `rows` (the loaded types, or categories, for the duplicate test) and
// `categories` (the options of the category field) are the page's lists,
// read at each check: they must outlive the dialog. `save` is kept by the
// dialog and must not be a capturing lambda coroutine.
class AccTypeFormDialog : public AccDialogShell
{
    Q_OBJECT

public:
    enum class Kind { type, category };

    static constexpr qreal typeWidth = 720;
    static constexpr qreal categoryWidth = 480;
    static constexpr qreal dialogMaxHeight = 560;
    static constexpr int fieldGap = 12;
    static constexpr int switchGap = 8;

    using Save = std::function<QCoro::Task<>(AccJsonObject body)>;

    // `settle` settles a save whose answer was lost with the body it sent.
    AccTypeFormDialog(QWidget *parent, const AccTypesSide &side, Kind kind, std::optional<AccJsonObject> existing,
                      const QList<AccJsonObject> *rows, const QList<AccJsonObject> *categories, Save save,
                      AccBodySettle settle = {});

    Kind kind() const { return m_kind; }
    QLineEdit *codeField() const { return m_code; }
    AccLabeledField *codeLabel() const { return m_codeLabel; }
    QLineEdit *nameEnField() const { return m_nameEn; }
    QLineEdit *nameArField() const { return m_nameAr; }
    QLineEdit *nameKuField() const { return m_nameKu; }
    // Null for a category.
    AccTypeCategoryField *categoryField() const { return m_category; }
    AccSwitchRow *activeRow() const { return m_active; }
    AccDialogActions *actionsRow() const;

    // What the fields hold now.
    const AccTypeForm &form() const { return m_form; }
    bool isCodeTaken() const;
    bool canSave() const;
    bool isSaving() const;
    // Runs Save as a press of its button does (see above): nothing while a
    // save runs or while the form may not be saved.
    void save();

private:
    QWidget *textField(QLineEdit *&edit, AccLabeledField *&labeled, const QString &text);
    void refresh();
    void relabel();

    const AccTypesSide *m_side;
    Kind m_kind;
    std::optional<AccJsonObject> m_existing;
    std::optional<qint64> m_id;
    const QList<AccJsonObject> *m_rows;
    Save m_save;
    AccBodySettle m_settle;
    std::optional<AccJsonObject> m_sent;
    AccTypeForm m_form;

    QWidget *m_body = nullptr;
    QLineEdit *m_code = nullptr;
    QLineEdit *m_nameEn = nullptr;
    QLineEdit *m_nameAr = nullptr;
    QLineEdit *m_nameKu = nullptr;
    AccLabeledField *m_codeLabel = nullptr;
    AccLabeledField *m_nameEnLabel = nullptr;
    AccLabeledField *m_nameArLabel = nullptr;
    AccLabeledField *m_nameKuLabel = nullptr;
    AccTypeCategoryField *m_category = nullptr;
    AccLabeledField *m_activeLabel = nullptr;
    AccSwitchRow *m_active = nullptr;
    AccDialogSave *m_saveAction = nullptr;
};

// Opens the dialog over the window of `context` for `existing` (none: a new
// row) and waits for its end: true when it saved, false when it was closed
// without saving (or went away with its window).
QCoro::Task<bool> showAccTypeFormDialog(QWidget *context, const AccTypesSide *side, AccTypeFormDialog::Kind kind,
                                        std::optional<AccJsonObject> existing, const QList<AccJsonObject> *rows,
                                        const QList<AccJsonObject> *categories, AccTypeFormDialog::Save save,
                                        AccBodySettle settle = {});
