#pragma once

#include <QCoroTask>
#include <QObject>

class QDialog;

// Reports the end of a dialog once: its result when it finishes, or
// QDialog::Rejected when it is destroyed first (its window went away). Await
// it, not the dialog's own signal, so that a dialog deleted on closing still
// resumes the waiting task:
//
//   AccDialogEnd end(dialog);
//   dialog->open();
//   const int result = co_await qCoro(&end, &AccDialogEnd::ended);
class AccDialogEnd : public QObject
{
    Q_OBJECT

public:
    explicit AccDialogEnd(QDialog *dialog);

Q_SIGNALS:
    void ended(int result);

private:
    void settle(int result);

    bool m_done = false;
};

// Opens `dialog` with open() and waits for its end: its result, or
// QDialog::Rejected when it is destroyed first. The dialog may be gone when
// this returns: keep it in a QPointer.
QCoro::Task<int> accOpenDialog(QDialog *dialog);
