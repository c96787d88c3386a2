#include "widgets/acc_dialog_end.h"

#include <QDialog>

AccDialogEnd::AccDialogEnd(QDialog *dialog)
{
    connect(dialog, &QDialog::finished, this, &AccDialogEnd::settle);
    connect(dialog, &QObject::destroyed, this, [this] { settle(QDialog::Rejected); });
}

void AccDialogEnd::settle(int result)
{
    if (m_done)
        return;
    m_done = true;
    Q_EMIT ended(result);
}
