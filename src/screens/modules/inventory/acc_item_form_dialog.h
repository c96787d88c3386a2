#pragma once

#include "core/acc_json.h"
#include "models/acc_json_record.h"
#include "screens/modules/inventory/acc_item_form.h"
#include "widgets/acc_action.h"
#include "widgets/acc_dialog_shell.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class AccDialogActions;
class AccDialogSave;
class AccLabeledField;
class AccLookupField;
class AccSwitchRow;
class QLineEdit;
class QPlainTextEdit;

// Whether a save the item dialog sent is still under way, and whom to tell
// when it ends. The dialog may be closed (Cancel) while its save runs; the
// caller then learns of the save's end through this, whatever its answer.
struct AccItemSaveWatch
{
    bool running = false;
    std::function<void()> onEnded = {};
};

// How the item dialog ended: saved, or closed without a save having
// succeeded, with the watch of the save it had sent (if any).
struct AccItemFormOutcome
{
    bool saved = false;
    std::shared_ptr<AccItemSaveWatch> save = std::make_shared<AccItemSaveWatch>();
};

// The dialog that creates a stock item or edits one: SKU and unit, the names
// in English, Arabic and Kurdish, barcode, minimum stock and the active
// switch, then notes.
//
// Save checks the form (AccItemForm::problem: SKU, a name, a unit, each a
// snack bar over the dialog) and the minimum stock (unreadable text is
// reported under the field and nothing is sent), then (the kit's dialog Save,
// AccDialogSave) runs `save` with the nine-key body. While it runs the dialog
// is busy: the fields and Save rest,
// a second Save sends nothing; Cancel stays usable and closes the dialog
// without waiting (the page learns when the save ends, AccItemSaveWatch). A
// success closes the dialog (accepted); a refused SKU is shown under the SKU
// field until the SKU is edited; any other failure shows its text in a snack
// bar, the input kept.
//
// `save` makes the request; it must not be a capturing lambda coroutine
// (return the repository's task instead).
class AccItemFormDialog : public AccDialogShell
{
    Q_OBJECT

public:
    static constexpr qreal dialogWidth = 720;
    static constexpr qreal dialogMaxHeight = 640;
    static constexpr int rowGap = 12;

    using Save = std::function<QCoro::Task<>(AccJsonObject body)>;

    // `settle` settles a save whose answer was lost (AccAction::settle) with
    // the body it sent.
    AccItemFormDialog(QWidget *parent, std::optional<AccJsonRecord> existing, QList<AccJsonObject> units, Save save,
                      AccBodySettle settle = {});

    QLineEdit *skuField() const { return m_sku; }
    QLineEdit *nameEnField() const { return m_nameEn; }
    QLineEdit *nameArField() const { return m_nameAr; }
    QLineEdit *nameKuField() const { return m_nameKu; }
    QLineEdit *barcodeField() const { return m_barcode; }
    QLineEdit *minStockField() const { return m_minStock; }
    QPlainTextEdit *notesField() const { return m_notes; }
    AccLookupField *unitField() const { return m_unit; }
    AccSwitchRow *activeRow() const { return m_active; }
    AccDialogActions *actionsRow() const;
    // The texts under the SKU and minimum stock fields (none: no error).
    std::optional<QString> skuError() const;
    std::optional<QString> minStockError() const;

    AccItemForm form() const;
    bool isSaving() const;
    const std::shared_ptr<AccItemSaveWatch> &saveWatch() const { return m_watch; }
    // Runs Save as a press of its button does (see above): nothing while a
    // save runs.
    void save();
    // Cancel: closes without saving, also while a save runs.
    void cancel();

private:
    std::optional<QString> problem();
    QCoro::Task<> store();
    QString failureText(std::exception_ptr failure);
    void relabel();

    std::optional<AccJsonRecord> m_existing;
    QList<AccJsonObject> m_units;
    Save m_save;
    AccBodySettle m_settle;
    std::optional<AccJsonObject> m_sent;
    AccItemForm m_initial;
    std::optional<qint64> m_unitId;
    std::shared_ptr<AccItemSaveWatch> m_watch = std::make_shared<AccItemSaveWatch>();

    QWidget *m_form = nullptr;
    QLineEdit *m_sku = nullptr;
    QLineEdit *m_nameEn = nullptr;
    QLineEdit *m_nameAr = nullptr;
    QLineEdit *m_nameKu = nullptr;
    QLineEdit *m_barcode = nullptr;
    QLineEdit *m_minStock = nullptr;
    QPlainTextEdit *m_notes = nullptr;
    AccLookupField *m_unit = nullptr;
    AccLabeledField *m_skuLabel = nullptr;
    AccLabeledField *m_unitLabel = nullptr;
    AccLabeledField *m_nameEnLabel = nullptr;
    AccLabeledField *m_nameArLabel = nullptr;
    AccLabeledField *m_nameKuLabel = nullptr;
    AccLabeledField *m_barcodeLabel = nullptr;
    AccLabeledField *m_minStockLabel = nullptr;
    AccLabeledField *m_activeLabel = nullptr;
    AccLabeledField *m_notesLabel = nullptr;
    AccSwitchRow *m_active = nullptr;
    AccDialogSave *m_saveAction = nullptr;
};

// Opens the dialog over the window of `context` for `existing` (none: a new
// item) with the units to choose from, and waits for its end.
//
//   const AccItemFormOutcome outcome = co_await showAccItemFormDialog(this, item, units, save);
//   if (!self) co_return;
//   if (!outcome.saved && outcome.save->running)
//       outcome.save->onEnded = [self] { if (self) self->reload(); };
QCoro::Task<AccItemFormOutcome> showAccItemFormDialog(QWidget *context, std::optional<AccJsonRecord> existing,
                                                      QList<AccJsonObject> units, AccItemFormDialog::Save save,
                                                      AccBodySettle settle = {});
