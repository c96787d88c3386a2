#include "widgets/acc_dialog_saving.h"

#include "widgets/acc_dialog_actions.h"
#include "widgets/acc_dialog_shell.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

void accSetDialogSaving(AccDialogShell *dialog, QWidget *form, AccDialogActions *actions, bool saving,
                        std::function<void()> save, std::function<void()> close)
{
    dialog->setLoading(saving);
    form->setEnabled(!saving);
    actions->setOnConfirm(saving ? std::function<void()>() : std::move(save));
    actions->setOnCancel(saving ? std::function<void()>() : close);
    dialog->setOnClose(saving ? std::function<void()>() : std::move(close));
}

void accDismissDialog(QDialog *dialog)
{
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    dialog->reject();
}
