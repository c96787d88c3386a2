#pragma once

#include <functional>

class AccDialogActions;
class AccDialogShell;
class QDialog;
class QWidget;

// The state of a form dialog whose save runs while it stays open: busy (the
// header's spinner), `form` locked, Save, Cancel, the close button and Escape
// inactive, so that one request runs at a time and nothing closes the dialog
// under it; `saving` false gives them back, Save running `save` and Cancel,
// the close button and Escape running `close`.
//
//   void setSaving(bool saving) { m_saving = saving; accSetDialogSaving(this, m_form, m_actionsRow, saving,
//                                                                      [this] { save(); }, [this] { dismiss(); }); }
void accSetDialogSaving(AccDialogShell *dialog, QWidget *form, AccDialogActions *actions, bool saving,
                        std::function<void()> save, std::function<void()> close);

// Closes `dialog` without a result, the focus taken from its focused field
// first (so that no field reacts to losing it once the dialog is gone).
void accDismissDialog(QDialog *dialog);
