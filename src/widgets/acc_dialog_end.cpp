/*
 * Merges a dialog's finished and destroyed signals into one ended signal, so that a waiting
 * coroutine resumes whichever comes first.
 */
#include "widgets/acc_dialog_end.h"

#include <QCoroSignal>
#include <QDialog>
#include <QPointer>

AccDialogEnd::AccDialogEnd(QDialog *dialog)
{
    connect(dialog, &QDialog::finished, this, &AccDialogEnd::settle);
    connect(dialog, &QObject::destroyed, this, [this] { settle(QDialog::Rejected); });
}

void AccDialogEnd::settle(int result)
{
    // A dialog that finishes and is deleted later sends both signals; the deletion must not report
    // a second end.
    if (m_done)
        return;
    m_done = true;
    Q_EMIT ended(result);
}

QCoro::Task<int> accOpenDialog(QDialog *dialog)
{
    QPointer<QDialog> guard(dialog);
    if (!guard)
        co_return QDialog::Rejected;
    AccDialogEnd end(dialog);
    dialog->open();
    co_return co_await qCoro(&end, &AccDialogEnd::ended);
}
