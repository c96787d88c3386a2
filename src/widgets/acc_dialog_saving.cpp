/*
 * Clears whichever widget holds the application's focus, even outside the dialog, before
 * rejecting.
 */
#include "widgets/acc_dialog_saving.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

void accDismissDialog(QDialog *dialog)
{
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    dialog->reject();
}
