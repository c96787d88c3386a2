#pragma once

class QDialog;

// Closes `dialog` without a result, the focus taken from its focused field
// first (so that no field reacts to losing it once the dialog is gone).
void accDismissDialog(QDialog *dialog);
